#include "Cli.h"

#include "CliMeldungen.h"
#include "autoread/AutoreadBus.h"
#include "autoread/AutoreadDiagramm.h"
#include "autoread/AutoreadLauf.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/BusSuche.h"
#include "connection/BusZugang.h"
#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerBefehle.h"
#include "connection/PortZugriff.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"
#include "diagrams/DiagrammReihe.h"
#include "documents/AtomareDatei.h"
#include "documents/Codepage.h"
#include "documents/Datendatei.h"
#include "documents/Export.h"
#include "documents/LoggerDokument.h"
#include "dxlink32.h"
#include "functions/FunktionsDefinition.h"
#include "functions/FunktionsFenster.h"
#include "reports/Bericht.h"

#include <plotctl/Diagram.h>

#include <QPageSize>
#include <QPdfWriter>
#include <dxlink32_portmap.h>
#include <ventolo_version.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <array>
#include <atomic>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string s(const QString& text) {
    return text.toStdString();
}

const char* const kHilfe = R"(Usage: ventolo-cli [--yes] [--language DEU|ENG|CZ|FRA] COMMAND [ARGUMENTS]
  or:  ventolo-cli --help | --version

Pelvar data loggers on the Dravix bus without windows: serial ports, bus search,
logger information, reading logger memory, data file conversion, export and PDF reports.

Commands:
  ports                          serial port numbers that exist, with their device paths
  search --port N [--baud B] [--converter C] [--full] [--all-addresses]
                                 search the bus for loggers: address scan (stops at the first
                                 silent address unless --all-addresses), or --full: search
                                 over all module IDs after a bus reset (also done by itself
                                 when the scan meets a collision). Converter 0 (Varnok)
                                 reads the addresses 1 to 9; converter 1 (Tessik) always
                                 scans addresses
  info --port N --address A [--baud B] [--converter C]
                                 identity, state, interval, battery and channels of a logger
  convert IN OUT.pv1             read a data file (.pvf, or .pv1 of a logger or of derived
                                 series) and save it in the current .pv1 layout
  export IN OUT [--separator comma|tab|semicolon|blank] [--decimal point|comma]
         [--dates text|unix|number] [--no-line-end]
                                 export a data file (.pv1 or .pvf) as delimited text;
                                 options not given come from the program's export settings
  report IN --pdf OUT.pdf [--table] [--diagram] [--from N] [--to N]
                                 print a data file (.pv1 of a logger or of derived series,
                                 or .pvf) as a PDF report: the table of records N..N
                                 (default all) and/or a page with the diagram of all its
                                 series (default: the table); margins and options come
                                 from the program's print settings

  read --port N [--baud B] [--converter C] (--address A | --all) [--from TIME] [--to TIME]
       [--recording K] --out PATH
                                 read a logger's memory into a data file (.pv1): all of it,
                                 or from/to TIME (local time, 2026-12-01T06:00[:ss]); K is
                                 the recording of a logger that keeps several (from 1,
                                 default the last). --all reads every logger found on the
                                 bus into the folder PATH, one file per logger named as
                                 automatic reading names them. A progress line shows on a
                                 terminal; Ctrl-C stops and keeps what was read in the file.
  autoread [--once] [--job NAME] run the program's due automatic-reading jobs without windows:
                                 the same jobs, files and report lines as the program's own
                                 pass; jobs on different ports run at the same time, one
                                 port at a time each. Diagrams go to the default printer,
                                 or to PDF files beside the data files when there is none.
                                 Without --once it keeps checking every 30 seconds until
                                 stopped (Ctrl-C); --job looks at that job only. Nothing
                                 runs while automatic reading is switched off in the
                                 program. Never runs beside the program's pass or another
                                 autoread: the second one says so and ends with status 1
  help, --help                   this text
  --version                      the program version and the device library's version

Defaults: --baud 9600, --converter 2 (plain level converter without echo).
Port numbers map to device paths as the device library maps them (DXLINK_PORTS,
~/.config/Ventolo/ports.conf, then /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*).
--yes answers questions of the program with yes instead of no.
Exit status: 0 success, 1 the operation failed, 2 wrong command line.
)";

struct Ausgaben {
    std::ostream& aus;
    std::ostream& fehler;
};

// A number option that must be present (or has a default) and lie in a range.
std::optional<int> ganzeZahl(const QCommandLineParser& p, const QString& name, std::optional<int> vorgabe,
                             int min, int max, std::ostream& fehler) {
    if (!p.isSet(name)) {
        if (!vorgabe) {
            fehler << "missing --" << s(name) << '\n';
        }
        return vorgabe;
    }
    bool ok = false;
    const int wert = p.value(name).trimmed().toInt(&ok);
    if (!ok || wert < min || wert > max) {
        fehler << "--" << s(name) << " must be a whole number from " << min << " to " << max << ", not \""
               << s(p.value(name)) << "\"\n";
        return std::nullopt;
    }
    return wert;
}

// Parses a subcommand's options; false after a message when they are wrong.
bool parse(QCommandLineParser& p, const QStringList& argumente, std::ostream& fehler, qsizetype positionale) {
    if (!p.parse(argumente)) {
        fehler << s(p.errorText()) << '\n';
        return false;
    }
    // The first positional argument is the command itself.
    if (p.positionalArguments().size() != positionale + 1) {
        fehler << "wrong number of arguments for " << s(argumente.value(1)) << "; see ventolo-cli help\n";
        return false;
    }
    return true;
}

// ---- ports -------------------------------------------------------------------------------------

int ports(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    if (!parse(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    std::vector<std::int16_t> nummern(DXLINK32_MAX_PORT + 1, 0);
    std::int16_t anzahl = 0;
    const std::int16_t st = SearchForComPorts(nummern.data(), &anzahl);
    if (st < 0) {
        a.fehler << s(FehlerText(st)) << '\n';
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

// ---- the bus -------------------------------------------------------------------------------------

// The port stays open for the life of the object.
class OffenerPort {
public:
    ~OffenerPort() {
        if (offen_) {
            DXCloseCom();
        }
    }
    std::int16_t oeffne(int port, int baud, int wandler) {
        // The library takes 38400 as the code 3840, the other rates as they are.
        const auto code = static_cast<std::int16_t>(baud == 38400 ? 3840 : baud);
        const std::int16_t st =
            DXOpenCom(static_cast<std::int16_t>(port), code, static_cast<std::int16_t>(wandler));
        offen_ = st >= 0;
        wandler_ = wandler;
        return st;
    }
    int wandler() const { return wandler_; }

private:
    bool offen_ = false;
    int wandler_ = 0;
};

void busOptionen(QCommandLineParser& p) {
    p.addOption({QStringLiteral("port"), {}, QStringLiteral("n")});
    p.addOption({QStringLiteral("baud"), {}, QStringLiteral("rate")});
    p.addOption({QStringLiteral("converter"), {}, QStringLiteral("type")});
}

// Opens the port the options name; a message and false when that fails.
bool oeffnePort(const QCommandLineParser& p, OffenerPort& port, Ausgaben& a, int& status) {
    const auto nummer = ganzeZahl(p, QStringLiteral("port"), std::nullopt, 1, DXLINK32_MAX_PORT, a.fehler);
    const auto baud = ganzeZahl(p, QStringLiteral("baud"), 9600, 0, 38400, a.fehler);
    const auto wandler = ganzeZahl(p, QStringLiteral("converter"), 2, 0, 10, a.fehler);
    if (!nummer || !baud || !wandler) {
        status = CliAufruffehler;
        return false;
    }
    if (*baud != 4800 && *baud != 9600 && *baud != 19200 && *baud != 38400) {
        a.fehler << "--baud must be 4800, 9600, 19200 or 38400\n";
        status = CliAufruffehler;
        return false;
    }
    const std::int16_t st = port.oeffne(*nummer, *baud, *wandler);
    if (st < 0) {
        // A device this user may not open comes back as "in use" (-2): say what it is.
        const QString zugriff = st == -2 ? PortZugriffText(static_cast<std::int16_t>(*nummer)) : QString();
        a.fehler << "port " << *nummer << ": " << s(zugriff.isEmpty() ? FehlerText(st) : zugriff) << '\n';
        status = CliFehlschlag;
        return false;
    }
    return true;
}

// The search of the open-loggers dialog; nullopt after a message when it failed.
std::optional<std::vector<BusFund>> sucheModule(int wandler, bool voll, bool alleAdressen, Ausgaben& a) {
    if (voll) {
        // As the open-loggers dialog does before a search without "fast".
        SendeBusRuecksetzen();
    }
    const BusSuchErgebnis e = SucheModule({wandler, voll, alleAdressen});
    if (e.tessikFehlt) {
        a.fehler << s(LadeText(748)) << '\n';
        return std::nullopt;
    }
    if (e.tessik) {
        // A Tessik system unit needs its own converter type; searching through
        // it as a plain bus would find nothing sensible.
        a.fehler << s(LadeText(747)) << " (use --converter 1)\n";
        return std::nullopt;
    }
    if (!e.ok()) {
        a.fehler << "search: ";
        if (e.fehlerAdresse > 0) {
            a.fehler << "address " << e.fehlerAdresse << ": ";
        }
        a.fehler << s(FehlerText(e.status)) << '\n';
        return std::nullopt;
    }
    return e.funde;
}

int search(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    busOptionen(p);
    p.addOption(QCommandLineOption(QStringLiteral("full")));
    p.addOption(QCommandLineOption(QStringLiteral("all-addresses")));
    if (!parse(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    OffenerPort port;
    int status = CliErfolg;
    if (!oeffnePort(p, port, a, status)) {
        return status;
    }
    const auto funde = sucheModule(port.wandler(), p.isSet(QStringLiteral("full")),
                                   p.isSet(QStringLiteral("all-addresses")), a);
    if (!funde) {
        return CliFehlschlag;
    }
    // Two modules answering at one address garble each other's replies; the
    // address assignment that cures it is the program's, so stop here.
    std::set<std::int16_t> adressen, kollisionen;
    for (const BusFund& f : *funde) {
        if (!adressen.insert(f.adresse).second) {
            kollisionen.insert(f.adresse);
        }
    }
    for (const std::int16_t k : kollisionen) {
        a.fehler << "collision: several modules answer at address " << k << '\n';
    }
    if (!kollisionen.empty()) {
        return CliFehlschlag;
    }

    a.aus << "Address\tID\tType\tChannels\tName\n";
    int logger = 0;
    bool fehlerfrei = true;
    for (const BusFund& f : *funde) {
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
        a.aus << f.adresse << '\t' << s(IDText(f.id)) << '\t' << s(TypText(f.id)) << '\t';
        if (stKanaele < 0) {
            a.aus << (IstNichtUnterstuetzt(stKanaele) ? "1" : "?");
        } else {
            a.aus << kanaele;
        }
        a.aus << '\t'
              << (stName >= 0 ? s(name.trimmed()) : std::string(IstNichtUnterstuetzt(stName) ? "---" : "?"))
              << '\n';
        if (stKanaele < 0 && !IstNichtUnterstuetzt(stKanaele)) {
            a.fehler << "address " << f.adresse << ": channel count: " << s(FehlerText(stKanaele)) << '\n';
            fehlerfrei = false;
        }
        if (stName < 0 && !IstNichtUnterstuetzt(stName)) {
            a.fehler << "address " << f.adresse << ": name: " << s(FehlerText(stName)) << '\n';
            fehlerfrei = false;
        }
        ++logger;
    }
    a.fehler << logger << (logger == 1 ? " logger found\n" : " loggers found\n");
    return fehlerfrei ? CliErfolg : CliFehlschlag;
}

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

int info(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    busOptionen(p);
    p.addOption({QStringLiteral("address"), {}, QStringLiteral("a")});
    if (!parse(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    const auto adresseOpt = ganzeZahl(p, QStringLiteral("address"), std::nullopt, 0, 239, a.fehler);
    if (!adresseOpt) {
        return CliAufruffehler;
    }
    OffenerPort port;
    int status = CliErfolg;
    if (!oeffnePort(p, port, a, status)) {
        return status;
    }
    const auto adresse = static_cast<std::int16_t>(*adresseOpt);
    auto fehlschlag = [&](const char* was, std::int16_t st) {
        a.fehler << "address " << adresse << ": " << was << ": " << s(FehlerText(st)) << '\n';
        return CliFehlschlag;
    };

    std::int32_t id = 0;
    if (const auto st = LeseID(adresse, id); st < 0) {
        return fehlschlag("ID", st);
    }
    std::int32_t kanaele = 1;
    if (const auto st = LeseKanalzahl(adresse, kanaele); st < 0) {
        return fehlschlag("channel count", st);
    }
    if (kanaele == SekundaerKanal) {
        a.fehler << "address " << adresse
                 << " is a further channel of a multi-channel logger; ask for the logger's first channel\n";
        return CliFehlschlag;
    }
    a.aus << "ID\t" << s(IDText(id)) << '\n';
    a.aus << "Type\t" << s(TypText(id)) << '\n';
    Programmkennung prog;
    if (const auto st = LeseProgrammkennung(adresse, prog); st >= 0) {
        a.aus << "Version\t" << s(LoggerDokument::VersionText(prog.version)) << '\n';
    }
    QString name;
    const std::int16_t stName = LeseName(adresse, name);
    if (stName >= 0) {
        a.aus << "Name\t" << s(name.trimmed()) << '\n';
    } else if (!IstNichtUnterstuetzt(stName)) {
        return fehlschlag("name", stName);
    }
    LoggerZustand zustand;
    if (const auto st = LeseZustand(adresse, zustand); st < 0) {
        return fehlschlag("state", st);
    }
    a.aus << "State\t" << s(zustandsText(zustand)) << '\n';
    std::int32_t intervall = 0;
    if (const auto st = LeseIntervall(adresse, intervall); st < 0) {
        return fehlschlag("interval", st);
    }
    a.aus << "Interval\t" << s(DauerText(intervall).trimmed()) << '\n';
    std::int32_t datensaetze = 0;
    if (const auto st = LeseDatensaetze(adresse, datensaetze); st < 0) {
        return fehlschlag("data sets", st);
    }
    a.aus << "Data sets\t" << datensaetze << '\n';
    bool ring = false;
    if (LeseRingspeicher(adresse, ring) >= 0) {
        a.aus << "Memory\t" << s(LadeText(ring ? 958 : 959)) << '\n';
    }
    std::int32_t batterie = 0;
    if (const auto st = LeseBatterie(adresse, batterie); st < 0) {
        return fehlschlag("battery", st);
    }
    a.aus << "Battery\t" << batterie << " %\n";
    double uhr = 0;
    if (LeseUhr(adresse, uhr) >= 0) {
        a.aus << "Clock\t" << s(zeitText(uhr)) << '\n';
    }
    std::int32_t aufzeichnungen = 0;
    // Only loggers that keep several recordings answer this.
    if (const auto st = LeseAufzeichnungsanzahl(adresse, aufzeichnungen); st >= 0) {
        a.aus << "Recordings\t" << aufzeichnungen << '\n';
    } else if (!IstNichtUnterstuetzt(st)) {
        return fehlschlag("recordings", st);
    }
    a.aus << "Channels\t" << kanaele << '\n';

    for (int k = 1; k <= kanaele; ++k) {
        std::int16_t kanalAdresse = adresse;
        const std::int32_t kanalId = KanalID(id, k);
        if (k > 1) {
            if (const auto st = LeseAdresseZuID(kanalId, kanalAdresse); st < 0) {
                a.fehler << "channel " << k << " (ID " << s(IDText(kanalId)) << "): " << s(FehlerText(st))
                         << '\n';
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
            return fehlschlag("unit", stEinheit);
        }
        if (stDp < 0) {
            return fehlschlag("decimal places", stDp);
        }
        a.aus << "Channel " << k << '\t' << kanalAdresse << '\t' << s(IDText(kanalId)) << '\t'
              << (stKanalName >= 0 ? s(kanalName.trimmed()) : std::string()) << '\t'
              << (stEinheit >= 0 ? s(EinheitText(einheit)) : std::string("---")) << '\t' << dp << '\n';
    }
    return CliErfolg;
}

// ---- read -------------------------------------------------------------------------------------------

DateiFehler schreibeAtomar(const QString& ziel, const QByteArray& bytes);

volatile std::sig_atomic_t g_unterbrochen = 0;

extern "C" void unterbrechen(int) {
    g_unterbrochen = 1;
}

// Ctrl-C during a reading stops it after the block under way.
class Unterbrechung {
public:
    Unterbrechung() {
        g_unterbrochen = 0;
        vorher_ = std::signal(SIGINT, unterbrechen);
    }
    ~Unterbrechung() { std::signal(SIGINT, vorher_); }
    Unterbrechung(const Unterbrechung&) = delete;
    Unterbrechung& operator=(const Unterbrechung&) = delete;

private:
    void (*vorher_)(int) = SIG_DFL;
};

// The reading on a terminal: a progress line that rewrites itself, none when
// the output goes elsewhere.
class CliLeseBegleitung : public LeseBegleitung {
public:
    CliLeseBegleitung(std::ostream& aus, bool zeilen) : aus_(aus), zeilen_(zeilen) {}
    void einstellungenLesen(LiveLogger& live) override { EinstellungenVorDemLesen(live); }
    void beginnen(const QString& beschriftung) override { titel_ = beschriftung; }
    void fortschritt(int prozent, const QString& rest) override {
        if (zeilen_) {
            aus_ << '\r' << s(titel_) << ' ' << prozent << " %  " << s(rest) << "\x1b[K" << std::flush;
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

std::optional<double> zeitOption(const QCommandLineParser& p, const QString& name, std::ostream& fehler) {
    if (!p.isSet(name)) {
        return 0.0;
    }
    const QString text = p.value(name).trimmed();
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2})?$"));
    if (!t.isValid() || !form.match(text).hasMatch()) {
        fehler << "--" << s(name)
               << " must be a local time like 2026-12-01T06:00 or 2026-12-01T06:00:30, not \"" << s(text)
               << "\"\n";
        return std::nullopt;
    }
    return ZuOleDatum(t);
}

// One logger into one file; the exit status of its part.
int leseLogger(std::int16_t adresse, const QString& ziel, std::optional<double> von,
               std::optional<double> bis, std::optional<int> aufzeichnung, Ausgaben& a) {
    LoggerDokument dokument(adresse);
    LiveLogger live(dokument);
    live.titel = QStringLiteral("address %1").arg(adresse);
    if (!live.Oeffnen(adresse)) {
        a.fehler << "address " << adresse << ": the logger could not be opened\n";
        return CliFehlschlag;
    }
    live.titel = dokument.P_LoggerTyp.trimmed() + QLatin1Char(' ') + IDText(dokument.ID);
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
    double start = von ? LokalZuLoggerzeit(*von) : dokument.P_LoggerStart();
    double stopp = bis ? LokalZuLoggerzeit(*bis) : dokument.P_LoggerStopp();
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
    const Lesezustand& z = lesezustand();
    const std::int32_t n = dokument.DatenGeladen ? dokument.P_Daten_Datensaetze() : 0;
    if (n <= 0) {
        a.fehler << "address " << adresse << ": no values read";
        if (z.LeseFehlercode != 0) {
            a.fehler << ": " << s(FehlerText(z.LeseFehlercode));
        }
        a.fehler << '\n';
        return CliFehlschlag;
    }
    DateiFehler fehler;
    const QByteArray bytes = LoggerDatenBytes(dokument, DateiCodepage(), &fehler);
    if (!fehler) {
        fehler = schreibeAtomar(ziel, bytes);
    }
    if (fehler) {
        a.fehler << "read: " << s(ziel) << ": " << s(fehler.text()) << '\n';
        return CliFehlschlag;
    }
    a.fehler << s(ziel) << ": " << n << " records of " << dokument.P_Daten_Serien() << " series written";
    if (z.VomBenutzerAbgebrochen) {
        a.fehler << " (interrupted: the values read so far)\n";
        return CliFehlschlag;
    }
    if (z.LeseAbgebrochen) {
        a.fehler << " (the reading failed";
        if (z.LeseFehlercode != 0) {
            a.fehler << ": " << s(FehlerText(z.LeseFehlercode));
        }
        a.fehler << "; the values read before are kept)\n";
        return CliFehlschlag;
    }
    a.fehler << '\n';
    return CliErfolg;
}

int read(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    busOptionen(p);
    p.addOption({QStringLiteral("address"), {}, QStringLiteral("a")});
    p.addOption(QCommandLineOption(QStringLiteral("all")));
    p.addOption({QStringLiteral("from"), {}, QStringLiteral("time")});
    p.addOption({QStringLiteral("to"), {}, QStringLiteral("time")});
    p.addOption({QStringLiteral("recording"), {}, QStringLiteral("k")});
    p.addOption({QStringLiteral("out"), {}, QStringLiteral("path")});
    if (!parse(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    const bool alle = p.isSet(QStringLiteral("all"));
    if (alle == p.isSet(QStringLiteral("address"))) {
        a.fehler << "read needs either --address or --all\n";
        return CliAufruffehler;
    }
    if (!p.isSet(QStringLiteral("out")) || p.value(QStringLiteral("out")).isEmpty()) {
        a.fehler << "missing --out\n";
        return CliAufruffehler;
    }
    const QString ziel = p.value(QStringLiteral("out"));
    std::optional<int> adresse;
    if (!alle) {
        adresse = ganzeZahl(p, QStringLiteral("address"), std::nullopt, 1, 239, a.fehler);
        if (!adresse) {
            return CliAufruffehler;
        }
    }
    std::optional<int> aufzeichnung;
    if (p.isSet(QStringLiteral("recording"))) {
        aufzeichnung = ganzeZahl(p, QStringLiteral("recording"), std::nullopt, 1, 65535, a.fehler);
        if (!aufzeichnung) {
            return CliAufruffehler;
        }
    }
    const auto von = zeitOption(p, QStringLiteral("from"), a.fehler);
    const auto bis = zeitOption(p, QStringLiteral("to"), a.fehler);
    if (!von || !bis) {
        return CliAufruffehler;
    }
    const std::optional<double> vonWert = p.isSet(QStringLiteral("from")) ? von : std::nullopt;
    const std::optional<double> bisWert = p.isSet(QStringLiteral("to")) ? bis : std::nullopt;
    if (vonWert && bisWert && *vonWert > *bisWert) {
        a.fehler << "--from is later than --to\n";
        return CliAufruffehler;
    }
    if (alle && !QFileInfo(ziel).isDir()) {
        a.fehler << "--out must name an existing folder with --all\n";
        return CliAufruffehler;
    }

    OffenerPort port;
    int status = CliErfolg;
    if (!oeffnePort(p, port, a, status)) {
        return status;
    }
    verbindung().Pegelwandler = static_cast<std::int16_t>(port.wandler());
    verbindung().VerbindungOffen = true;
    Unterbrechung unterbrechung;

    if (!alle) {
        status = leseLogger(static_cast<std::int16_t>(*adresse), ziel, vonWert, bisWert, aufzeichnung, a);
        verbindung().VerbindungOffen = false;
        return status;
    }
    const auto funde = sucheModule(port.wandler(), false, false, a);
    if (!funde) {
        verbindung().VerbindungOffen = false;
        return CliFehlschlag;
    }
    AutoreadAuftrag auftrag;
    auftrag.datei = QDir(ziel).absolutePath() + QLatin1Char('/');
    int gelesen = 0;
    for (const BusFund& f : *funde) {
        if (g_unterbrochen != 0) {
            break;
        }
        std::int32_t kanaele = 1;
        if (!IstLogger(f.id) || (LeseKanalzahl(f.adresse, kanaele) >= 0 && kanaele == SekundaerKanal)) {
            continue;
        }
        const QString datei = AutoreadDateiname(auftrag, std::uint32_t(f.id), JetztOle()).datei;
        const int einer = leseLogger(f.adresse, datei, vonWert, bisWert, aufzeichnung, a);
        // A logger that keeps one recording needs no --recording: only its
        // own failures count.
        if (einer != CliErfolg && !(einer == CliAufruffehler && aufzeichnung)) {
            status = CliFehlschlag;
        }
        ++gelesen;
    }
    verbindung().VerbindungOffen = false;
    if (gelesen == 0) {
        a.fehler << "no logger found\n";
        return CliFehlschlag;
    }
    return status;
}

// ---- files -----------------------------------------------------------------------------------------

enum class Dateiinhalt { Keiner, Logger, Funktion };

// Reads a data file the way the program opens one: a file of derived series
// (a function window's) into `funktion`, any other as a logger file into
// `dokument`. What went wrong has been printed by the messages when it
// returns Keiner.
Dateiinhalt leseDatendatei(const QString& pfad, LoggerDokument& dokument, FunktionsDatei& funktion,
                           Ausgaben& a) {
    if (!QFileInfo(pfad).isFile()) {
        a.fehler << s(pfad) << ": no such file\n";
        return Dateiinhalt::Keiner;
    }
    QFile f(pfad);
    const bool funktionsDatei =
        f.open(QIODevice::ReadOnly) && DateiArtAusKopf(f.read(50), pfad) == DateiFunktion;
    f.close();
    if (funktionsDatei) {
        return FunktionsDateiLesen(pfad, funktion) ? Dateiinhalt::Funktion : Dateiinhalt::Keiner;
    }
    dokument.Filename = pfad;
    return DateiLesen(dokument) ? Dateiinhalt::Logger : Dateiinhalt::Keiner;
}

// Writes bytes to a file so that a failure leaves an old file as it was.
DateiFehler schreibeAtomar(const QString& ziel, const QByteArray& bytes) {
    AtomareDatei datei(ziel);
    if (datei.schreibe(bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
        datei.abschliessen();
    }
    return datei.fehler();
}

int convert(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    if (!parse(p, argumente, a.fehler, 2)) {
        return CliAufruffehler;
    }
    const QString ein = p.positionalArguments().at(1);
    const QString ziel = p.positionalArguments().at(2);
    LoggerDokument dokument;
    FunktionsDatei funktion;
    const Dateiinhalt inhalt = leseDatendatei(ein, dokument, funktion, a);
    if (inhalt == Dateiinhalt::Keiner) {
        a.fehler << "convert: " << s(ein) << " was not converted\n";
        return CliFehlschlag;
    }
    DateiFehler fehler;
    std::int32_t datensaetze = 0, serien = 0;
    if (inhalt == Dateiinhalt::Funktion) {
        fehler = SpeichereFunktionsDatei(funktion, ziel);
        datensaetze = funktion.kopf.P_Daten_Datensaetze;
        serien = funktion.kopf.P_Daten_Serien;
    } else {
        const QByteArray bytes = LoggerDatenBytes(dokument, DateiCodepage(), &fehler);
        if (!fehler) {
            fehler = schreibeAtomar(ziel, bytes);
        }
        datensaetze = dokument.P_Daten_Datensaetze();
        serien = dokument.P_Daten_Serien();
    }
    if (fehler) {
        a.fehler << "convert: " << s(ziel) << ": " << s(fehler.text()) << '\n';
        return CliFehlschlag;
    }
    a.fehler << s(ziel) << ": " << datensaetze << " records of " << serien << " series written\n";
    return CliErfolg;
}

// A name of the table, or the single character itself.
std::optional<int> auswahl(const QString& wert, const std::vector<std::pair<QStringList, int>>& tabelle) {
    for (const auto& [namen, code] : tabelle) {
        if (namen.contains(wert, Qt::CaseInsensitive)) {
            return code;
        }
    }
    return std::nullopt;
}

int exportiere(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    p.addOption({QStringLiteral("separator"), {}, QStringLiteral("kind")});
    p.addOption({QStringLiteral("decimal"), {}, QStringLiteral("sign")});
    p.addOption({QStringLiteral("dates"), {}, QStringLiteral("form")});
    p.addOption(QCommandLineOption(QStringLiteral("no-line-end")));
    if (!parse(p, argumente, a.fehler, 2)) {
        return CliAufruffehler;
    }
    ExportOptionen optionen = LeseExportOptionen();
    if (p.isSet(QStringLiteral("separator"))) {
        const auto code =
            auswahl(p.value(QStringLiteral("separator")),
                    {{{QStringLiteral("comma"), QStringLiteral(",")}, 0},
                     {{QStringLiteral("tab"), QStringLiteral("\t")}, 1},
                     {{QStringLiteral("semicolon"), QStringLiteral(";")}, 2},
                     {{QStringLiteral("blank"), QStringLiteral("space"), QStringLiteral(" ")}, 3}});
        if (!code) {
            a.fehler << "--separator must be comma, tab, semicolon or blank\n";
            return CliAufruffehler;
        }
        optionen.spaltentrenner = *code;
    }
    if (p.isSet(QStringLiteral("decimal"))) {
        const auto code = auswahl(p.value(QStringLiteral("decimal")),
                                  {{{QStringLiteral("comma"), QStringLiteral(",")}, 1},
                                   {{QStringLiteral("point"), QStringLiteral(".")}, 2}});
        if (!code) {
            a.fehler << "--decimal must be point or comma\n";
            return CliAufruffehler;
        }
        optionen.dezimalpunkt = *code;
    }
    if (p.isSet(QStringLiteral("dates"))) {
        // The options dialog's numbering: 0 unix, 1 text, 2 number.
        const auto code = auswahl(
            p.value(QStringLiteral("dates")),
            {{{QStringLiteral("unix")}, 0}, {{QStringLiteral("text")}, 1}, {{QStringLiteral("number")}, 2}});
        if (!code) {
            a.fehler << "--dates must be text, unix or number\n";
            return CliAufruffehler;
        }
        SetzeDatumsOption(optionen, *code);
    }
    if (p.isSet(QStringLiteral("no-line-end"))) {
        optionen.zeilenende = 0;
    }
    const QString ein = p.positionalArguments().at(1);
    const QString ziel = p.positionalArguments().at(2);
    LoggerDokument dokument;
    FunktionsDatei funktion;
    const Dateiinhalt inhalt = leseDatendatei(ein, dokument, funktion, a);
    if (inhalt == Dateiinhalt::Keiner) {
        a.fehler << "export: " << s(ein) << " was not exported\n";
        return CliFehlschlag;
    }
    ExportErgebnis e;
    std::int32_t datensaetze = 0;
    if (inhalt == Dateiinhalt::Funktion) {
        // A function file exports as the window that shows it: the times are
        // rebuilt from start and interval, the title is the stored name.
        FunktionsDaten daten;
        const bool gueltig = daten.ausDatei(funktion);
        const FunktionsReihen reihen(daten, funktion.name.trimmed().isEmpty() ? ein : funktion.name.trimmed(),
                                     funktion.kommentar);
        if (!gueltig) {
            a.fehler << "export: " << s(ein)
                     << ": the series of this file do not fit together; not exported\n";
            return CliFehlschlag;
        }
        e = SchreibeFunktionsExport(reihen, optionen, ziel);
        datensaetze = reihen.datensaetze();
    } else {
        LoggerExportFenster fenster;
        // A logger window showing a file carries the file's path as its caption.
        fenster.titel = ein;
        e = SchreibeLoggerExport(dokument, fenster, optionen, ziel);
        datensaetze = dokument.P_Daten_Datensaetze();
    }
    if (!e.ok) {
        a.fehler << "export: " << s(ziel) << ": " << s(ExportFehlertext(e)) << '\n';
        return CliFehlschlag;
    }
    a.fehler << s(ziel) << ": " << datensaetze << " records exported\n";
    return CliErfolg;
}

// ---- report ---------------------------------------------------------------------------------------

int bericht(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    p.addOption({QStringLiteral("pdf"), {}, QStringLiteral("file")});
    p.addOption(QCommandLineOption(QStringLiteral("table")));
    p.addOption(QCommandLineOption(QStringLiteral("diagram")));
    p.addOption({QStringLiteral("from"), {}, QStringLiteral("record")});
    p.addOption({QStringLiteral("to"), {}, QStringLiteral("record")});
    if (!parse(p, argumente, a.fehler, 1)) {
        return CliAufruffehler;
    }
    const QString ziel = p.value(QStringLiteral("pdf"));
    if (ziel.isEmpty()) {
        a.fehler << "report: --pdf OUT.pdf is required\n";
        return CliAufruffehler;
    }
    const bool diagramm = p.isSet(QStringLiteral("diagram"));
    const bool tabelle = p.isSet(QStringLiteral("table")) || !diagramm;
    const QString ein = p.positionalArguments().at(1);
    LoggerDokument dokument;
    FunktionsDatei datei;
    FunktionsDaten funktion;
    const Dateiinhalt inhalt = leseDatendatei(ein, dokument, datei, a);
    if (inhalt == Dateiinhalt::Keiner) {
        a.fehler << "report: " << s(ein) << " was not printed\n";
        return CliFehlschlag;
    }
    if (inhalt == Dateiinhalt::Funktion && !funktion.ausDatei(datei)) {
        a.fehler << "report: " << s(ein) << ": the series of this file do not fit together; not printed\n";
        return CliFehlschlag;
    }
    const bool logger = inhalt == Dateiinhalt::Logger;
    const std::int32_t n = logger ? dokument.P_Daten_Datensaetze() : funktion.P_Daten_Datensaetze();
    const std::int32_t serien = logger ? dokument.P_Daten_Serien() : funktion.P_Daten_Serien();
    if (n <= 0 || serien <= 0) {
        a.fehler << "report: " << s(ein) << " holds no records; not printed\n";
        return CliFehlschlag;
    }
    const auto von = ganzeZahl(p, QStringLiteral("from"), 1, 1, n, a.fehler);
    const auto bis = ganzeZahl(p, QStringLiteral("to"), n, 1, n, a.fehler);
    if (!von || !bis) {
        return CliAufruffehler;
    }
    if (*bis < *von) {
        a.fehler << "report: --to must not be below --from\n";
        return CliAufruffehler;
    }

    // What the windows would print: a data file's window has its path as caption.
    DruckAuftrag tabellenAuftrag;
    tabellenAuftrag.caption = ein;
    if (logger) {
        tabellenAuftrag.art = BerichtLogger;
        tabellenAuftrag.myName = dokument.MyName();
        tabellenAuftrag.logger = LoggerKopfAus(dokument, ein);
        tabellenAuftrag.tabelle = LoggerTabelle(dokument);
    } else {
        tabellenAuftrag.art = BerichtFunktion;
        tabellenAuftrag.myName = datei.name.trimmed().isEmpty() ? ein : datei.name.trimmed();
        tabellenAuftrag.tabelle = FunktionsTabelle(funktion);
    }

    DruckOptionen o;
    QPageSize papier;
    bool quer = false;
    if (const int text = GespeicherteDruckOptionen(o, papier, quer); text != 0) {
        a.fehler << "report: the stored page margins are not usable: " << s(LadeText(text)) << '\n';
        return CliFehlschlag;
    }

    // The chart of all series, drawn as the diagram window would print it.
    std::unique_ptr<plotctl::Diagram> chart;
    DruckAuftrag diagrammAuftrag;
    if (diagramm) {
        chart = std::make_unique<plotctl::Diagram>();
        chart->SetLanguage(Sprachbasis());
        chart->resize(1000, 700);
        chart->setUpdating(true);
        for (std::int32_t k = 1; k <= serien; ++k) {
            const DiagrammReihe r =
                logger ? LoggerReihe(dokument, 1, k) : FunktionsReihe(funktion, ein, 1, k);
            chart->AddSeries(r.name, r.quellArt, r.quellSlot, r.quellSerie, r.zeiten, r.werte, r.einheit,
                             r.messart, r.bereich, r.bereichMin, r.bereichMax);
        }
        chart->setUpdating(false);
        chart->ZoomAll();
        diagrammAuftrag.art = BerichtDiagramm;
        diagrammAuftrag.caption = ein;
        diagrammAuftrag.myName = tabellenAuftrag.myName.isEmpty() ? DateiName(ein) : tabellenAuftrag.myName;
        if (logger) {
            diagrammAuftrag.quellen.push_back(LoggerKopfAus(dokument, ein));
        } else {
            LoggerKopf k;
            k.caption = ein;
            k.logger = false;
            diagrammAuftrag.quellen.push_back(k);
        }
        plotctl::Diagram* c = chart.get();
        diagrammAuftrag.diagramm = [c](QPainter& painter, double l, double t, double b, double h) {
            return c->PrintToDestination(&painter, l, t, b, h);
        };
    }

    // Written beside the target and renamed over it once complete.
    const QString teil = ziel + QStringLiteral(".part");
    bool ok = false;
    QString fehler;
    int seiten = 0;
    {
        QPdfWriter pdf(teil);
        pdf.setCreator(QStringLiteral("Ventolo"));
        pdf.setTitle(tabellenAuftrag.myName.isEmpty() ? DateiName(ein) : tabellenAuftrag.myName);
        pdf.setResolution(1200);
        pdf.setPageSize(papier);
        pdf.setPageOrientation(quer ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        Bericht b(pdf, o);
        ok = b.beginnen();
        if (ok && tabelle) {
            ok = b.Drucke(tabellenAuftrag, *von, *bis);
        }
        if (ok && diagramm) {
            ok = b.Drucke(diagrammAuftrag, 0, 0);
        }
        fehler = b.fehler();
        seiten = b.seiten();
        b.beenden();
    }
    if (ok) {
        QFile::remove(ziel);
        ok = QFile::rename(teil, ziel);
        if (!ok) {
            fehler = QStringLiteral("could not be written");
        }
    }
    if (!ok) {
        QFile::remove(teil);
        a.fehler << "report: " << s(ziel) << ": " << s(fehler) << '\n';
        return CliFehlschlag;
    }
    a.fehler << s(ziel) << ": " << seiten << (seiten == 1 ? " page" : " pages") << " written\n";
    return CliErfolg;
}

// ---- autoread --------------------------------------------------------------------------------------

// Charts are widgets: a diagram printout asked for on a port's thread is
// drawn on the main thread, which waits for the ports meanwhile.
AutoreadDiagrammDruck aufHauptfaden(AutoreadDiagrammDruck druck) {
    return [druck](const LoggerDokument& d, const QString& datei, int serie, const QString& titel,
                   QString& fehler) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || QThread::currentThread() == app->thread()) {
            return druck(d, datei, serie, titel, fehler);
        }
        bool ok = false;
        QMetaObject::invokeMethod(
            app, [&] { ok = druck(d, datei, serie, titel, fehler); }, Qt::BlockingQueuedConnection);
        return ok;
    };
}

// One pass over the chosen due jobs: those of one port one after another on
// a thread of their own (the device library keeps a port per thread), the
// ports side by side. Returns the jobs run.
int autoreadDurchgang(const std::function<bool(int)>& gewaehlt, Ausgaben& a) {
    const double jetzt = JetztOle();
    const AutoreadZustand& z = autoread();
    std::vector<int> auftraege;
    for (const int i : FaelligeAutoreadAuftraege(jetzt)) {
        if (gewaehlt(i)) {
            auftraege.push_back(i);
        }
    }
    if (auftraege.empty()) {
        return 0;
    }
    // The connection list (and a saved password from the keyring) is read
    // here on the main thread, once per connection; the ports' threads look
    // their entries up in this copy.
    auto verbindungen = std::make_shared<std::map<QString, std::optional<AutoreadVerbindung>>>();
    for (const int i : auftraege) {
        const QString& name = z.auftraege[i].anschluss;
        if (verbindungen->count(name) == 0) {
            (*verbindungen)[name] = AutoreadVerbindungAusListe(name);
        }
    }
    const AutoreadVerbindungsliste liste = [verbindungen](const QString& name) {
        const auto it = verbindungen->find(name);
        return it == verbindungen->end() ? std::nullopt : it->second;
    };
    // Jobs whose connection is not in the list go on a line of their own:
    // their pass only reports that it could not connect.
    std::map<int, std::vector<int>> nachPort;
    int ohnePort = -1;
    for (const int i : auftraege) {
        const auto v = liste(z.auftraege[i].anschluss);
        nachPort[v ? v->port : ohnePort--].push_back(i);
        a.fehler << "job " << s(z.auftraege[i].name) << ": " << z.auftraege[i].logger.size()
                 << (z.auftraege[i].logger.size() == 1 ? " logger" : " loggers") << " on "
                 << (v ? "port " + std::to_string(v->port) : std::string("an unknown connection")) << '\n';
    }
    const AutoreadDiagrammDruck druck = aufHauptfaden(AutoreadDiagrammDrucker(true));
    auto port = [&](const std::vector<int>& seine) {
        AutoreadBusUmgebung umgebung(liste, druck);
        AutoreadPruefen(
            umgebung, [&](int i) { return std::find(seine.begin(), seine.end(), i) != seine.end(); }, jetzt);
        VerbindungSchliessen();
    };
    if (nachPort.size() == 1) {
        port(nachPort.begin()->second);
    } else {
        QEventLoop warten;
        std::atomic<int> offen{static_cast<int>(nachPort.size())};
        std::vector<std::thread> faeden;
        for (const auto& [nummer, seine] : nachPort) {
            faeden.emplace_back([&, seine = seine] {
                port(seine);
                if (--offen == 0) {
                    QMetaObject::invokeMethod(
                        &warten, [&warten] { warten.quit(); }, Qt::QueuedConnection);
                }
            });
        }
        if (offen > 0) {
            warten.exec();
        }
        for (std::thread& f : faeden) {
            f.join();
        }
    }
    return static_cast<int>(auftraege.size());
}

int autoreadBefehl(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    p.addOption(QCommandLineOption(QStringLiteral("once")));
    p.addOption({QStringLiteral("job"), {}, QStringLiteral("name")});
    if (!parse(p, argumente, a.fehler, 0)) {
        return CliAufruffehler;
    }
    AutoreadSperre sperre;
    if (!sperre.nehmen()) {
        a.fehler << "automatic reading is already running";
        if (const qint64 pid = sperre.halter(); pid > 0) {
            a.fehler << " (process " << pid << ")";
        }
        a.fehler << "; nothing was done\n";
        return CliFehlschlag;
    }
    if (!LeseAutoreadAuftraege()) {
        return CliFehlschlag;
    }
    const AutoreadZustand& z = autoread();
    int nurAuftrag = -1;
    if (p.isSet(QStringLiteral("job"))) {
        const QString name = p.value(QStringLiteral("job"));
        for (int i = 0; i < z.anzahl && i < MaxAutoreadAuftraege; ++i) {
            if (z.auftraege[i].name == name) {
                nurAuftrag = i;
            }
        }
        if (nurAuftrag < 0) {
            a.fehler << "no automatic-reading job is named \"" << s(name) << "\"\n";
            return CliFehlschlag;
        }
    }
    if (!z.aktiv) {
        a.fehler << "automatic reading is switched off in the program; nothing to do\n";
        return CliErfolg;
    }
    // Failures go to the report file, not to message boxes.
    VerbindungsAnzeige anzeige;
    anzeige.fehlerVerschweigen = [] { return true; };
    setzeVerbindungsAnzeige(anzeige);
    Unterbrechung unterbrechung;
    // A service manager stops the runner with SIGTERM: as after Ctrl-C, the
    // pass under way is finished (its files and times stay consistent) and no
    // further one starts.
    const auto vorherTerm = std::signal(SIGTERM, unterbrechen);
    const bool einmal = p.isSet(QStringLiteral("once"));
    int gelaufen = 0;
    for (;;) {
        gelaufen += autoreadDurchgang([&](int i) { return nurAuftrag < 0 || i == nurAuftrag; }, a);
        if (einmal || g_unterbrochen != 0) {
            break;
        }
        // The next look at the schedule in 30 s, sooner when stopped.
        for (int i = 0; i < 300 && g_unterbrochen == 0; ++i) {
            QThread::msleep(100);
        }
        if (g_unterbrochen != 0) {
            break;
        }
    }
    std::signal(SIGTERM, vorherTerm);
    setzeVerbindungsAnzeige({});
    a.fehler << (gelaufen == 0 ? "no job was due"
                               : std::to_string(gelaufen) + (gelaufen == 1 ? " job run" : " jobs run"));
    if (!z.protokoll.isEmpty()) {
        a.fehler << "; report: " << s(z.protokoll);
    }
    a.fehler << '\n';
    return CliErfolg;
}

} // namespace

int FuehreCliAus(const QStringList& argumenteIn, std::ostream& aus, std::ostream& fehler) {
    Ausgaben a{aus, fehler};
    QStringList argumente = argumenteIn;
    bool ja = false;
    std::optional<QString> sprache;
    // Global options stand before the command.
    while (!argumente.isEmpty() && argumente.front().startsWith(QLatin1String("--"))) {
        const QString o = argumente.takeFirst();
        if (o == QLatin1String("--yes")) {
            ja = true;
        } else if (o == QLatin1String("--help")) {
            aus << kHilfe;
            return CliErfolg;
        } else if (o == QLatin1String("--version")) {
            aus << "ventolo-cli " VENTOLO_VERSION "\n" << s(DllVersionText(GetVersionNumber())) << '\n';
            return CliErfolg;
        } else if (o == QLatin1String("--language") && !argumente.isEmpty()) {
            sprache = argumente.takeFirst().toUpper();
        } else {
            fehler << "unknown option " << s(o) << "\n\n" << kHilfe;
            return CliAufruffehler;
        }
    }
    if (argumente.isEmpty()) {
        fehler << kHilfe;
        return CliAufruffehler;
    }
    const QString befehl = argumente.front();
    if (befehl == QLatin1String("help") || argumente.contains(QLatin1String("--help")) ||
        argumente.contains(QLatin1String("-h"))) {
        aus << kHilfe;
        return CliErfolg;
    }

    CliMeldungen meldungen(fehler, ja);
    // The program's stored language and regional values, as the windows use them;
    // nothing is asked when no language is stored yet (English then).
    LeseRegionalwerte();
    LeseSprache({});
    if (sprache) {
        static const std::array<QString, 4> codes{QStringLiteral("DEU"), QStringLiteral("ENG"),
                                                  QStringLiteral("CZ"), QStringLiteral("FRA")};
        if (std::find(codes.begin(), codes.end(), *sprache) == codes.end()) {
            fehler << "--language must be DEU, ENG, CZ or FRA\n";
            return CliAufruffehler;
        }
        setzeSprachbasis(SprachbasisAusCode(*sprache));
    }
    setzeBibliothekssprache(BibliotheksspracheAusBasis(Sprachbasis()));
    ZeitzoneLesen();
    // Export files name the program version that wrote them, as the windows do.
    shell().VersionText = VersionsText(ProgrammVersion());
    shell().FehlerPrefix = LadeText(702) + QLatin1Char(' ');

    // QCommandLineParser expects a program name in front.
    argumente.prepend(QStringLiteral("ventolo-cli"));
    using Befehlsfunktion = int (*)(const QStringList&, Ausgaben&);
    const std::vector<std::pair<QString, Befehlsfunktion>> befehle{
        {QStringLiteral("ports"), ports},     {QStringLiteral("search"), search},
        {QStringLiteral("info"), info},       {QStringLiteral("read"), read},
        {QStringLiteral("convert"), convert}, {QStringLiteral("export"), exportiere},
        {QStringLiteral("report"), bericht},  {QStringLiteral("autoread"), autoreadBefehl}};
    for (const auto& [name, funktion] : befehle) {
        if (befehl == name) {
            const int status = funktion(argumente, a);
            aus.flush();
            fehler.flush();
            return status;
        }
    }
    fehler << "unknown command " << s(befehl) << "\n\n" << kHilfe;
    return CliAufruffehler;
}
