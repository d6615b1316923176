#include <QApplication>

#include "shell/MDI.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ventolo"));
    QApplication::setOrganizationName(QStringLiteral("Ventolo"));
    MDI window;
    window.show();
    return app.exec();
}
