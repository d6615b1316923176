#include "BefehlHilfen.h"

#include "autoread/Autoread.h"
#include "autoread/AutoreadLauf.h"
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/Zeitzone.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerBefehle.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"
#include "documents/LoggerDokument.h"

#include <QDir>
#include <QFileInfo>

#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

// The reading on a terminal: a progress line that rewrites itself, none when
// the output goes elsewhere.
class CliLeseBegleitung : public LeseBegleitung {
public:
    CliLeseBegleitung(std::ostream& aus, bool zeilen) : aus_(aus), zeilen_(zeilen) {}
    void einstellungenLesen(LiveLogger& live) override { EinstellungenVorDemLesen(live); }
    void beginnen(const QString& beschriftung) override { titel_ = beschriftung; }
    void fortschritt(int prozent, const QString& rest) override {
        if (zeilen_) {
            aus_ << '\r' << StdText(titel_) << ' ' << prozent << " %  " << StdText(rest) << "\x1b[K"
                 << std::flush;
            offen_ = true;
        }
    }
    bool abbruchGewuenscht() override { return g_unterbrochen != 0; }
    void beenden() override {
        if (offen_) {
            aus_ << '\n' << std::flush;
            offen_ = false;
        }
    }

private:
    std::ostream& aus_;
    bool zeilen_;
    bool offen_ = false;
    QString titel_;
};

// What the command line asks to read, and where to.
struct LeseAuftrag {
    QString ziel;
    bool alle = false;
    std::optional<int> adresse;
    std::optional<int> aufzeichnung;
    std::optional<double> von; // local times; none for the start or end of the memory
    std::optional<double> bis;
};

// The options of read, checked; false after a message when they are wrong.
bool leseOptionen(const QCommandLineParser& p, LeseAuftrag& auftrag, Ausgaben& a) {
    auftrag.alle = p.isSet(QStringLiteral("all"));
    if (auftrag.alle == p.isSet(QStringLiteral("address"))) {
        a.fehler << "read needs either --address or --all\n";
        return false;
    }
    if (!p.isSet(QStringLiteral("out")) || p.value(QStringLiteral("out")).isEmpty()) {
        a.fehler << "missing --out\n";
        return false;
    }
    auftrag.ziel = p.value(QStringLiteral("out"));
    if (!auftrag.alle) {
        auftrag.adresse = GanzeZahl(p, QStringLiteral("address"), std::nullopt, 1, 239, a.fehler);
        if (!auftrag.adresse) {
            return false;
        }
    }
    if (p.isSet(QStringLiteral("recording"))) {
        auftrag.aufzeichnung = GanzeZahl(p, QStringLiteral("recording"), std::nullopt, 1, 65535, a.fehler);
        if (!auftrag.aufzeichnung) {
            return false;
        }
    }
    const auto von = ZeitOption(p, QStringLiteral("from"), a.fehler);
    const auto bis = ZeitOption(p, QStringLiteral("to"), a.fehler);
    if (!von || !bis) {
        return false;
    }
    auftrag.von = p.isSet(QStringLiteral("from")) ? von : std::nullopt;
    auftrag.bis = p.isSet(QStringLiteral("to")) ? bis : std::nullopt;
    if (auftrag.von && auftrag.bis && *auftrag.von > *auftrag.bis) {
        a.fehler << "--from is later than --to\n";
        return false;
    }
    if (auftrag.alle && !QFileInfo(auftrag.ziel).isDir()) {
        a.fehler << "--out must name an existing folder with --all\n";
        return false;
    }
    return true;
}

// How one logger's reading went: its exit status and the line that says so
// (what was written, or what went wrong), without its line break.
struct LoggerErgebnis {
    int status = CliErfolg;
    std::string zeile;
};

LoggerErgebnis ergebnis(int status, std::ostringstream& zeile) {
    return {status, zeile.str()};
}

// Points the reading at the recording asked for, or checks that the logger
// has data; CliErfolg (and no line) when the reading can go on.
LoggerErgebnis waehleAufzeichnung(LiveLogger& live, LoggerDokument& dokument, std::int16_t adresse,
                                  std::optional<int> aufzeichnung) {
    std::ostringstream z;
    z << "address " << adresse << ": ";
    if (dokument.Info_LoggerMehrfach && dokument.Info_LMA_Anzahl > 0) {
        if (!LLS_AufzeichnungenLesen(live)) {
            z << "its recordings could not be listed";
            return ergebnis(CliFehlschlag, z);
        }
        const int k = aufzeichnung.value_or(dokument.Info_LMA_Anzahl);
        if (k < 1 || k > dokument.Info_LMA_Anzahl) {
            z << "--recording must be from 1 to " << dokument.Info_LMA_Anzahl;
            return ergebnis(CliAufruffehler, z);
        }
        dokument.Info_LMA_AufzeichnungsIndex = static_cast<std::int16_t>(k - 1);
        if (LLS_SetzeFileZeiger(live) < 0) {
            z << "recording " << k << " could not be chosen";
            return ergebnis(CliFehlschlag, z);
        }
    } else if (aufzeichnung && *aufzeichnung != 1) {
        z << "the logger keeps one recording; --recording must be 1";
        return ergebnis(CliAufruffehler, z);
    } else if (dokument.P_Datensaetze <= 0) {
        z << "the logger holds no data";
        return ergebnis(CliFehlschlag, z);
    }
    return {};
}

// Saves what a reading brought into `ziel` and says how it went.
LoggerErgebnis speichereGelesenes(const LoggerDokument& dokument, std::int16_t adresse, const QString& ziel) {
    const Lesezustand& z = lesezustand();
    std::ostringstream zeile;
    const std::int32_t n = dokument.DatenGeladen ? dokument.P_Daten_Datensaetze() : 0;
    if (n <= 0) {
        zeile << "address " << adresse << ": no values read";
        if (z.LeseFehlercode != 0) {
            zeile << ": " << StdText(FehlerText(z.LeseFehlercode));
        }
        return ergebnis(CliFehlschlag, zeile);
    }
    if (const DateiFehler fehler = SpeichereLoggerDatei(dokument, ziel)) {
        zeile << "read: " << StdText(ziel) << ": " << StdText(fehler.text());
        return ergebnis(CliFehlschlag, zeile);
    }
    zeile << StdText(ziel) << ": " << n << " records of " << dokument.P_Daten_Serien() << " series written";
    if (z.VomBenutzerAbgebrochen) {
        zeile << " (interrupted: the values read so far)";
        return ergebnis(CliFehlschlag, zeile);
    }
    if (z.LeseAbgebrochen) {
        zeile << " (the reading failed";
        if (z.LeseFehlercode != 0) {
            zeile << ": " << StdText(FehlerText(z.LeseFehlercode));
        }
        zeile << "; the values read before are kept)";
        return ergebnis(CliFehlschlag, zeile);
    }
    return ergebnis(CliErfolg, zeile);
}

// One logger into one file.
LoggerErgebnis leseLogger(std::int16_t adresse, const QString& ziel, const LeseAuftrag& auftrag,
                          Ausgaben& a) {
    LoggerDokument dokument(adresse);
    LiveLogger live(dokument);
    live.titel = QStringLiteral("address %1").arg(adresse);
    if (!live.Oeffnen(adresse)) {
        return {CliFehlschlag, "address " + std::to_string(adresse) + ": the logger could not be opened"};
    }
    live.titel = dokument.P_LoggerTyp.trimmed() + QLatin1Char(' ') + IDText(dokument.ID);
    if (LoggerErgebnis e = waehleAufzeichnung(live, dokument, adresse, auftrag.aufzeichnung);
        e.status != CliErfolg) {
        return e;
    }
    double start = auftrag.von ? LokalZuLoggerzeit(*auftrag.von) : dokument.P_LoggerStart();
    double stopp = auftrag.bis ? LokalZuLoggerzeit(*auftrag.bis) : dokument.P_LoggerStopp();
    if (start > stopp) {
        return {CliAufruffehler, "address " + std::to_string(adresse) + ": --from is later than --to"};
    }
    lesezustand().RestWerte =
        std::int64_t(std::max(LLS_CalcNrOfValuesWanted(dokument, std::max(start, dokument.P_LoggerStart()),
                                                       std::min(stopp, dokument.P_LoggerStopp())),
                              0)) *
        dokument.P_Serien;
    CliLeseBegleitung begleitung(a.aus, isatty(STDOUT_FILENO) != 0 && &a.aus == &std::cout);
    LLS_LeseLoggerspeicher(live, begleitung, start, stopp);
    return speichereGelesenes(dokument, adresse, ziel);
}

// --all: every logger the bus search finds, each into a file of its own in
// the folder, named as automatic reading names them; each logger's line goes
// to standard output, so that a log of the run names every logger.
int leseAlle(const OffenerPort& port, const LeseAuftrag& auftrag, Ausgaben& a) {
    const auto funde = SucheBusModule(port.wandler(), false, false, a);
    if (!funde) {
        return CliFehlschlag;
    }
    AutoreadAuftrag namen;
    namen.datei = QDir(auftrag.ziel).absolutePath() + QLatin1Char('/');
    int status = CliErfolg;
    int gelesen = 0;
    for (const BusFund& f : *funde) {
        if (g_unterbrochen != 0) {
            break;
        }
        std::int32_t kanaele = 1;
        if (!IstLogger(f.id) || (LeseKanalzahl(f.adresse, kanaele) >= 0 && kanaele == SekundaerKanal)) {
            continue;
        }
        const QString datei = AutoreadDateiname(namen, std::uint32_t(f.id), JetztOle()).datei;
        const LoggerErgebnis einer = leseLogger(f.adresse, datei, auftrag, a);
        a.aus << einer.zeile << std::endl;
        // A logger that keeps one recording needs no --recording: only its
        // own failures count.
        if (einer.status != CliErfolg && !(einer.status == CliAufruffehler && auftrag.aufzeichnung)) {
            status = CliFehlschlag;
        }
        ++gelesen;
    }
    if (gelesen == 0) {
        a.fehler << "no logger found\n";
        return CliFehlschlag;
    }
    return status;
}

} // namespace

// read: a logger's memory (or every logger's) into data files.
int BefehlLesen(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    BusOptionen(p);
    p.addOption({QStringLiteral("address"), {}, QStringLiteral("a")});
    p.addOption(QCommandLineOption(QStringLiteral("all")));
    p.addOption({QStringLiteral("from"), {}, QStringLiteral("time")});
    p.addOption({QStringLiteral("to"), {}, QStringLiteral("time")});
    p.addOption({QStringLiteral("recording"), {}, QStringLiteral("k")});
    p.addOption({QStringLiteral("out"), {}, QStringLiteral("path")});
    if (!LeseBefehlszeile(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    LeseAuftrag auftrag;
    if (!leseOptionen(p, auftrag, a)) {
        return CliAufruffehler;
    }
    OffenerPort port;
    int status = CliErfolg;
    if (!OeffnePort(p, port, a, status)) {
        return status;
    }
    verbindung().Pegelwandler = static_cast<std::int16_t>(port.wandler());
    verbindung().VerbindungOffen = true;
    Unterbrechung unterbrechung;
    if (auftrag.alle) {
        status = leseAlle(port, auftrag, a);
    } else {
        const LoggerErgebnis e =
            leseLogger(static_cast<std::int16_t>(*auftrag.adresse), auftrag.ziel, auftrag, a);
        a.fehler << e.zeile << '\n';
        status = e.status;
    }
    verbindung().VerbindungOffen = false;
    return status;
}
