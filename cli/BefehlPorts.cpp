#include "BefehlPorts.h"

#include "BefehlHilfen.h"
#include "base/Texte.h"
#include "connection/DravixTexte.h"
#include "dxlink32.h"

#include <dxlink32_portmap.h>

namespace {

// The rule that packaging/udev installs as an example, and where udev reads it from.
constexpr const char* kLatenzRegel =
    R"(ACTION=="add", SUBSYSTEM=="usb-serial", DRIVER=="ftdi_sio", ATTR{latency_timer}="1")";
constexpr const char* kRegelDatei = "/etc/udev/rules.d/99-ventolo-ftdi-latency.rules";
constexpr const char* kRegelBeispiel = "/usr/share/doc/ventolo/examples/99-ventolo-ftdi-latency.rules";

// Above this the driver holds the end of every reply back noticeably.
constexpr int kSchnellerTimerMs = 1;

} // namespace

void ListePorts(const std::map<int, std::string>& ports, const std::string& usbGeraete, Ausgaben& a) {
    bool regelZeigen = false;
    for (const auto& [nummer, pfad] : ports) {
        a.aus << nummer << '\t' << pfad;
        const dx::UsbSerial usb = dx::usbSerialWhenOpen(pfad, usbGeraete);
        if (usb.usb) {
            a.aus << '\t' << (usb.driver.empty() ? "?" : usb.driver);
            if (usb.latencyTimerMs > kSchnellerTimerMs) {
                a.aus << '\t' << StdText(LadeText(581).arg(usb.latencyTimerMs));
                a.fehler << StdText(LadeText(582).arg(QStringLiteral("COM%1").arg(nummer),
                                                      QString::fromStdString(pfad),
                                                      QString::number(usb.latencyTimerMs)))
                         << '\n';
                regelZeigen = true;
            } else if (usb.latencyTimerMs >= 0) {
                a.aus << '\t' << StdText(LadeText(580).arg(usb.latencyTimerMs));
            }
        }
        a.aus << '\n';
    }
    if (regelZeigen) {
        a.fehler << StdText(LadeText(583).arg(QString::fromLatin1(kLatenzRegel),
                                              QString::fromLatin1(kRegelDatei),
                                              QString::fromLatin1(kRegelBeispiel)))
                 << '\n';
    }
}

// ports: the serial port numbers that exist, with their device paths, and what
// the kernel tells of the USB serial devices among them.
int BefehlPorts(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    if (!LeseBefehlszeile(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    std::vector<std::int16_t> nummern(DXLINK32_MAX_PORT + 1, 0);
    std::int16_t anzahl = 0;
    const std::int16_t st = SearchForComPorts(nummern.data(), &anzahl);
    if (st < 0) {
        a.fehler << StdText(FehlerText(st)) << '\n';
        return CliFehlschlag;
    }
    const dx::PortMap karte = dx::PortMap::fromEnvironment();
    std::map<int, std::string> ports;
    for (int i = 0; i < anzahl; ++i) {
        const int nummer = nummern[static_cast<std::size_t>(i)];
        ports[nummer] = karte.path(nummer);
    }
    ListePorts(ports, dx::kUsbSerialDevices, a);
    if (anzahl == 0) {
        a.fehler << "no serial port found\n";
    }
    return CliErfolg;
}
