/*
 * Builds the default Umgebung, whose callables reach the dxlink32 library and Qt for port search,
 * a test open of a port, a permission check of a device, error texts and a warning dialog.
 */
#include "portlist/Umgebung.h"

#include <QMessageBox>
#include <array>
#include <dxlink32.h>
#include <dxlink32_portmap.h>
#include <vector>

namespace portlist {

Umgebung Umgebung::standard() {
    Umgebung u;
    u.suchePorts = [] {
        std::vector<int16_t> ports(DXLINK32_MAX_PORT + 1);
        int16_t anzahl = 0;
        QList<int> liste;
        if (SearchForComPorts(ports.data(), &anzahl) < 0) {
            return liste;
        }
        // The count is capped at the buffer size, DXLINK32_MAX_PORT + 1; a negative search result
        // gives an empty list.
        for (int i = 0; i < anzahl && i < static_cast<int>(ports.size()); ++i) {
            liste.append(ports[i]);
        }
        return liste;
    };
    u.testePort = [](int port) {
        const int16_t status = DXOpenCom(static_cast<int16_t>(port), 4800, 6);
        // Only a successful open (status 0 or more) is closed again; the status is returned either
        // way.
        if (status >= 0) {
            DXCloseCom();
        }
        return static_cast<int>(status);
    };
    u.gesperrt = [](int port) -> std::optional<Sperre> {
        const std::string pfad = dx::PortMap::fromEnvironment().path(port);
        const dx::DeviceAccess zugriff = dx::deviceAccess(pfad);
        // Only a missing permission yields a Sperre; any other access result counts as not
        // blocked.
        if (zugriff.kind != dx::DeviceAccess::Kind::NoPermission) {
            return std::nullopt;
        }
        return Sperre{QString::fromStdString(pfad), QString::fromStdString(zugriff.group),
                      QString::fromStdString(zugriff.user)};
    };
    u.fehlerText = [](int code) {
        std::array<char, 512> puffer{};
        const int laenge = GetErrorMessageRet(static_cast<int16_t>(code), puffer.data());
        // The length is clamped to 0..511, so 600 gives 511 and -1 an empty text.
        return QString::fromUtf8(puffer.data(), qBound(0, laenge, static_cast<int>(puffer.size()) - 1));
    };
    u.warnung = [](QWidget* eltern, const QString& titel, const QString& text) {
        QMessageBox::warning(eltern, titel, text);
    };
    return u;
}

} // namespace portlist
