#include "BefehlHilfen.h"

#include "connection/DravixTexte.h"
#include "dxlink32.h"

#include <dxlink32_portmap.h>

// ports: the serial port numbers that exist, with their device paths.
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
    for (int i = 0; i < anzahl; ++i) {
        a.aus << nummern[static_cast<std::size_t>(i)] << '\t'
              << karte.path(nummern[static_cast<std::size_t>(i)]) << '\n';
    }
    if (anzahl == 0) {
        a.fehler << "no serial port found\n";
    }
    return CliErfolg;
}
