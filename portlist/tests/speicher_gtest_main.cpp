#include <gtest/gtest.h>

#include <QCoreApplication>

// The keyring jobs of the password store wait on an event loop, which needs an application
// object; the store itself needs no widgets, so neither do its tests.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
