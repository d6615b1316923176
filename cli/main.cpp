#include "Cli.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>
#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    // A report paints text and a chart, which needs the GUI part of Qt; it
    // renders offscreen, so it runs without a display.
    bool bericht = false;
    for (int i = 1; i < argc; ++i) {
        // Automatic reading prints diagrams too.
        if (std::strcmp(argv[i], "report") == 0 || std::strcmp(argv[i], "autoread") == 0) {
            bericht = true;
        }
    }
    std::unique_ptr<QCoreApplication> app;
    if (bericht) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Ventolo"));
    QCoreApplication::setApplicationName(QStringLiteral("ventolo-cli"));
    QStringList argumente = QCoreApplication::arguments();
    argumente.removeFirst();
    return FuehreCliAus(argumente, std::cout, std::cerr);
}
