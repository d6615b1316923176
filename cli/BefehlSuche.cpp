#include "BefehlHilfen.h"

#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"

#include <set>

namespace {

// Two modules answering at one address garble each other's replies; the
// address assignment that cures it is the program's. True after a line for
// each address that more than one module answers at.
bool meldeKollisionen(const std::vector<BusFund>& funde, Ausgaben& a) {
    std::set<std::int16_t> adressen, kollisionen;
    for (const BusFund& f : funde) {
        if (!adressen.insert(f.adresse).second) {
            kollisionen.insert(f.adresse);
        }
    }
    for (const std::int16_t k : kollisionen) {
        a.fehler << "collision: several modules answer at address " << k << '\n';
    }
    return !kollisionen.empty();
}

// The table of the loggers found, one line each, with a line per failed
// question. Returns the number of loggers; `fehlerfrei` turns false when a
// question failed.
int listeLogger(const std::vector<BusFund>& funde, Ausgaben& a, bool& fehlerfrei) {
    a.aus << "Address\tID\tType\tChannels\tName\n";
    int logger = 0;
    for (const BusFund& f : funde) {
        if (!IstLogger(f.id)) {
            continue;
        }
        std::int32_t kanaele = 1;
        const std::int16_t stKanaele = LeseKanalzahl(f.adresse, kanaele);
        // The further channels of a multi-channel logger are modules of their
        // own on the bus; they belong to the logger listed with its first.
        if (stKanaele >= 0 && kanaele == SekundaerKanal) {
            continue;
        }
        QString name;
        const std::int16_t stName = LeseName(f.adresse, name);
        a.aus << f.adresse << '\t' << StdText(IDText(f.id)) << '\t' << StdText(TypText(f.id)) << '\t';
        if (stKanaele < 0) {
            a.aus << (IstNichtUnterstuetzt(stKanaele) ? "1" : "?");
        } else {
            a.aus << kanaele;
        }
        a.aus << '\t'
              << (stName >= 0 ? StdText(name.trimmed())
                              : std::string(IstNichtUnterstuetzt(stName) ? "---" : "?"))
              << '\n';
        if (stKanaele < 0 && !IstNichtUnterstuetzt(stKanaele)) {
            a.fehler << "address " << f.adresse << ": channel count: " << StdText(FehlerText(stKanaele))
                     << '\n';
            fehlerfrei = false;
        }
        if (stName < 0 && !IstNichtUnterstuetzt(stName)) {
            a.fehler << "address " << f.adresse << ": name: " << StdText(FehlerText(stName)) << '\n';
            fehlerfrei = false;
        }
        ++logger;
    }
    return logger;
}

} // namespace

// search: the loggers on the bus.
int BefehlSuche(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    BusOptionen(p);
    p.addOption(QCommandLineOption(QStringLiteral("full")));
    p.addOption(QCommandLineOption(QStringLiteral("all-addresses")));
    if (!LeseBefehlszeile(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    OffenerPort port;
    int status = CliErfolg;
    if (!OeffnePort(p, port, a, status)) {
        return status;
    }
    const auto funde = SucheBusModule(port.wandler(), p.isSet(QStringLiteral("full")),
                                      p.isSet(QStringLiteral("all-addresses")), a);
    if (!funde) {
        return CliFehlschlag;
    }
    if (meldeKollisionen(*funde, a)) {
        return CliFehlschlag;
    }
    bool fehlerfrei = true;
    const int logger = listeLogger(*funde, a, fehlerfrei);
    a.fehler << logger << (logger == 1 ? " logger found\n" : " loggers found\n");
    return fehlerfrei ? CliErfolg : CliFehlschlag;
}
