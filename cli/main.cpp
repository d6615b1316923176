#include "Cli.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ventolo"));
    QCoreApplication::setApplicationName(QStringLiteral("ventolo-cli"));
    QStringList argumente = QCoreApplication::arguments();
    argumente.removeFirst();
    return FuehreCliAus(argumente, std::cout, std::cerr);
}
