#include <gtest/gtest.h>

#include <QMdiArea>

#include "shell/MDI.h"

namespace {

TEST(MDI, OpensCaptionedVentoloAndClosesCleanly) {
    MDI window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ventolo"));
    EXPECT_NE(window.findChild<QMdiArea*>(QStringLiteral("mdiArea")), nullptr);
    EXPECT_TRUE(window.close());
}

} // namespace
