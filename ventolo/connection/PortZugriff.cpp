#include "connection/PortZugriff.h"

#include "base/Texte.h"

#include <dxlink32_portmap.h>

QString PortZugriffText(std::int16_t port) {
    const std::string pfad = dx::PortMap::fromEnvironment().path(port);
    const dx::DeviceAccess zugriff = dx::deviceAccess(pfad);
    if (zugriff.kind != dx::DeviceAccess::Kind::NoPermission) {
        return QString();
    }
    const QString portText = QStringLiteral("COM") + QString::number(port);
    const QString geraet = QString::fromStdString(pfad);
    const QString gruppe = QString::fromStdString(zugriff.group);
    const QString benutzer = QString::fromStdString(zugriff.user);
    if (!zugriff.groupMayUse || gruppe.isEmpty()) {
        return LadeText(563).arg(portText, geraet);
    }
    if (zugriff.memberAfterLogin) {
        return LadeText(562).arg(portText, geraet, gruppe);
    }
    return LadeText(560).arg(portText, geraet, gruppe) + QLatin1Char('\n') +
           LadeText(561).arg(gruppe, benutzer.isEmpty() ? QStringLiteral("$USER") : benutzer);
}
