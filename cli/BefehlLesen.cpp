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

// Points the reading at the recording asked for, or checks that the logger
// has data; the exit status, CliErfolg when the reading can go on.
int waehleAufzeichnung(LiveLogger& live, LoggerDokument& dokument, std::int16_t adresse,
                       std::optional<int> aufzeichnung, Ausgaben& a) {
    if (dokument.Info_LoggerMehrfach && dokument.Info_LMA_Anzahl > 0) {
        if (!LLS_AufzeichnungenLesen(live)) {
            return CliFehlschlag;
        }
        const int k = aufzeichnung.value_or(dokument.Info_LMA_Anzahl);
        if (k < 1 || k > dokument.Info_LMA_Anzahl) {
            a.fehler << "address " << adresse << ": --recording must be from 1 to "
                     << dokument.Info_LMA_Anzahl << '\n';
            return CliAufruffehler;
        }
        dokument.Info_LMA_AufzeichnungsIndex = static_cast<std::int16_t>(k - 1);
        if (LLS_SetzeFileZeiger(live) < 0) {
            return CliFehlschlag;
        }
    } else if (aufzeichnung && *aufzeichnung != 1) {
        a.fehler << "address " << adresse << ": the logger keeps one recording; --recording must be 1\n";
        return CliAufruffehler;
    } else if (dokument.P_Datensaetze <= 0) {
        a.fehler << "address " << adresse << ": the logger holds no data\n";
        return CliFehlschlag;
    }
    return CliErfolg;
}

// Saves what a reading brought into `ziel` and says how it went; the exit
// status of that logger.
int speichereGelesenes(const LoggerDokument& dokument, std::int16_t adresse, const QString& ziel,
                       Ausgaben& a) {
    const Lesezustand& z = lesezustand();
    const std::int32_t n = dokument.DatenGeladen ? dokument.P_Daten_Datensaetze() : 0;
    if (n <= 0) {
        a.fehler << "address " << adresse << ": no values read";
        if (z.LeseFehlercode != 0) {
            a.fehler << ": " << StdText(FehlerText(z.LeseFehlercode));
        }
        a.fehler << '\n';
        return CliFehlschlag;
    }
    if (const DateiFehler fehler = SpeichereLoggerDatei(dokument, ziel)) {
        a.fehler << "read: " << StdText(ziel) << ": " << StdText(fehler.text()) << '\n';
        return CliFehlschlag;
    }
    a.fehler << StdText(ziel) << ": " << n << " records of " << dokument.P_Daten_Serien()
             << " series written";
    if (z.VomBenutzerAbgebrochen) {
        a.fehler << " (interrupted: the values read so far)\n";
        return CliFehlschlag;
    }
    if (z.LeseAbgebrochen) {
        a.fehler << " (the reading failed";
        if (z.LeseFehlercode != 0) {
            a.fehler << ": " << StdText(FehlerText(z.LeseFehlercode));
        }
        a.fehler << "; the values read before are kept)\n";
        return CliFehlschlag;
    }
    a.fehler << '\n';
    return CliErfolg;
}

// One logger into one file; the exit status of its part.
int leseLogger(std::int16_t adresse, const QString& ziel, const LeseAuftrag& auftrag, Ausgaben& a) {
    LoggerDokument dokument(adresse);
    LiveLogger live(dokument);
    live.titel = QStringLiteral("address %1").arg(adresse);
    if (!live.Oeffnen(adresse)) {
        a.fehler << "address " << adresse << ": the logger could not be opened\n";
        return CliFehlschlag;
    }
    live.titel = dokument.P_LoggerTyp.trimmed() + QLatin1Char(' ') + IDText(dokument.ID);
    if (const int st = waehleAufzeichnung(live, dokument, adresse, auftrag.aufzeichnung, a);
        st != CliErfolg) {
        return st;
    }
    double start = auftrag.von ? LokalZuLoggerzeit(*auftrag.von) : dokument.P_LoggerStart();
    double stopp = auftrag.bis ? LokalZuLoggerzeit(*auftrag.bis) : dokument.P_LoggerStopp();
    if (start > stopp) {
        a.fehler << "--from is later than --to\n";
        return CliAufruffehler;
    }
    lesezustand().RestWerte =
        std::int64_t(std::max(LLS_CalcNrOfValuesWanted(dokument, std::max(start, dokument.P_LoggerStart()),
                                                       std::min(stopp, dokument.P_LoggerStopp())),
                              0)) *
        dokument.P_Serien;
    CliLeseBegleitung begleitung(a.aus, isatty(STDOUT_FILENO) != 0 && &a.aus == &std::cout);
    LLS_LeseLoggerspeicher(live, begleitung, start, stopp);
    return speichereGelesenes(dokument, adresse, ziel, a);
}

// --all: every logger the bus search finds, each into a file of its own in
// the folder, named as automatic reading names them.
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
        const int einer = leseLogger(f.adresse, datei, auftrag, a);
        // A logger that keeps one recording needs no --recording: only its
        // own failures count.
        if (einer != CliErfolg && !(einer == CliAufruffehler && auftrag.aufzeichnung)) {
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
    status = auftrag.alle ? leseAlle(port, auftrag, a)
                          : leseLogger(static_cast<std::int16_t>(*auftrag.adresse), auftrag.ziel, auftrag, a);
    verbindung().VerbindungOffen = false;
    return status;
}
