#include "BefehlHilfen.h"

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"
#include "documents/LoggerDokument.h"

namespace {

QString zustandsText(const LoggerZustand& z) {
    switch (z.zustand) {
    case LoggerZustandCode::Gestoppt:
        return LadeText(670);
    case LoggerZustandCode::Aufzeichnung:
        return LadeText(671);
    case LoggerZustandCode::StartNachAlarm:
        return LadeText(673);
    case LoggerZustandCode::StartExtern:
        return LadeText(674);
    case LoggerZustandCode::StartZeit:
        return LadeText(678).trimmed();
    case LoggerZustandCode::Angehalten:
        return LadeText(679);
    default:
        return QStringLiteral("state %1").arg(z.zustand);
    }
}

QString zeitText(double loggerzeit) {
    const double lokal = LoggerzeitZuLokal(loggerzeit);
    return DatumText(lokal) + QLatin1Char(' ') + ZeitText(lokal);
}

// The line for a question the logger at `adresse` failed to answer.
int fehlschlag(std::int16_t adresse, const char* was, std::int16_t st, Ausgaben& a) {
    a.fehler << "address " << adresse << ": " << was << ": " << StdText(FehlerText(st)) << '\n';
    return CliFehlschlag;
}

// The logger's own lines, from ID to the number of channels; the exit
// status, CliErfolg when all of them could be read.
int zeigeLogger(std::int16_t adresse, std::int32_t id, std::int32_t kanaele, Ausgaben& a) {
    a.aus << "ID\t" << StdText(IDText(id)) << '\n';
    a.aus << "Type\t" << StdText(TypText(id)) << '\n';
    Programmkennung prog;
    if (const auto st = LeseProgrammkennung(adresse, prog); st >= 0) {
        a.aus << "Version\t" << StdText(LoggerDokument::VersionText(prog.version)) << '\n';
    }
    QString name;
    const std::int16_t stName = LeseName(adresse, name);
    if (stName >= 0) {
        a.aus << "Name\t" << StdText(name.trimmed()) << '\n';
    } else if (!IstNichtUnterstuetzt(stName)) {
        return fehlschlag(adresse, "name", stName, a);
    }
    LoggerZustand zustand;
    if (const auto st = LeseZustand(adresse, zustand); st < 0) {
        return fehlschlag(adresse, "state", st, a);
    }
    a.aus << "State\t" << StdText(zustandsText(zustand)) << '\n';
    std::int32_t intervall = 0;
    if (const auto st = LeseIntervall(adresse, intervall); st < 0) {
        return fehlschlag(adresse, "interval", st, a);
    }
    a.aus << "Interval\t" << StdText(DauerText(intervall).trimmed()) << '\n';
    std::int32_t datensaetze = 0;
    if (const auto st = LeseDatensaetze(adresse, datensaetze); st < 0) {
        return fehlschlag(adresse, "data sets", st, a);
    }
    a.aus << "Data sets\t" << datensaetze << '\n';
    bool ring = false;
    if (LeseRingspeicher(adresse, ring) >= 0) {
        a.aus << "Memory\t" << StdText(LadeText(ring ? 958 : 959)) << '\n';
    }
    std::int32_t batterie = 0;
    if (const auto st = LeseBatterie(adresse, batterie); st < 0) {
        return fehlschlag(adresse, "battery", st, a);
    }
    a.aus << "Battery\t" << batterie << " %\n";
    double uhr = 0;
    if (LeseUhr(adresse, uhr) >= 0) {
        a.aus << "Clock\t" << StdText(zeitText(uhr)) << '\n';
    }
    std::int32_t aufzeichnungen = 0;
    // Only loggers that keep several recordings answer this.
    if (const auto st = LeseAufzeichnungsanzahl(adresse, aufzeichnungen); st >= 0) {
        a.aus << "Recordings\t" << aufzeichnungen << '\n';
    } else if (!IstNichtUnterstuetzt(st)) {
        return fehlschlag(adresse, "recordings", st, a);
    }
    a.aus << "Channels\t" << kanaele << '\n';
    return CliErfolg;
}

// A line per channel: its address, ID, name, unit and decimal places.
int zeigeKanaele(std::int16_t adresse, std::int32_t id, std::int32_t kanaele, Ausgaben& a) {
    for (int k = 1; k <= kanaele; ++k) {
        std::int16_t kanalAdresse = adresse;
        const std::int32_t kanalId = KanalID(id, k);
        if (k > 1) {
            if (const auto st = LeseAdresseZuID(kanalId, kanalAdresse); st < 0) {
                a.fehler << "channel " << k << " (ID " << StdText(IDText(kanalId))
                         << "): " << StdText(FehlerText(st)) << '\n';
                return CliFehlschlag;
            }
        }
        QString kanalName;
        const std::int16_t stKanalName = LeseName(kanalAdresse, kanalName);
        std::int32_t einheit = 0;
        const std::int16_t stEinheit = LeseEinheit(kanalAdresse, einheit);
        std::int32_t dp = 0;
        const std::int16_t stDp = LeseDezimalpunkt(kanalAdresse, dp);
        if (stEinheit < 0 && !IstNichtUnterstuetzt(stEinheit)) {
            return fehlschlag(adresse, "unit", stEinheit, a);
        }
        if (stDp < 0) {
            return fehlschlag(adresse, "decimal places", stDp, a);
        }
        a.aus << "Channel " << k << '\t' << kanalAdresse << '\t' << StdText(IDText(kanalId)) << '\t'
              << (stKanalName >= 0 ? StdText(kanalName.trimmed()) : std::string()) << '\t'
              << (stEinheit >= 0 ? StdText(EinheitText(einheit)) : std::string("---")) << '\t' << dp << '\n';
    }
    return CliErfolg;
}

} // namespace

// info: identity, state, interval, battery and channels of one logger.
int BefehlInfo(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    BusOptionen(p);
    p.addOption({QStringLiteral("address"), {}, QStringLiteral("a")});
    if (!LeseBefehlszeile(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    const auto adresseOpt = GanzeZahl(p, QStringLiteral("address"), std::nullopt, 0, 239, a.fehler);
    if (!adresseOpt) {
        return CliAufruffehler;
    }
    OffenerPort port;
    int status = CliErfolg;
    if (!OeffnePort(p, port, a, status)) {
        return status;
    }
    const auto adresse = static_cast<std::int16_t>(*adresseOpt);
    std::int32_t id = 0;
    if (const auto st = LeseID(adresse, id); st < 0) {
        return fehlschlag(adresse, "ID", st, a);
    }
    std::int32_t kanaele = 1;
    if (const auto st = LeseKanalzahl(adresse, kanaele); st < 0) {
        return fehlschlag(adresse, "channel count", st, a);
    }
    if (kanaele == SekundaerKanal) {
        a.fehler << "address " << adresse
                 << " is a further channel of a multi-channel logger; ask for the logger's first channel\n";
        return CliFehlschlag;
    }
    if (const int st = zeigeLogger(adresse, id, kanaele, a); st != CliErfolg) {
        return st;
    }
    return zeigeKanaele(adresse, id, kanaele, a);
}
