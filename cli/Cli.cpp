#include "Cli.h"

#include "BefehlHilfen.h"
#include "Befehle.h"
#include "CliMeldungen.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "dxlink32.h"

#include <ventolo_version.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// The entry point: global options, the program's settings, then the command.
// Each command lives in a file of its own (Befehl*.cpp).

namespace {

const char* const kHilfe = R"(Usage: ventolo-cli [--yes] [--language DEU|ENG|CZ|FRA] COMMAND [ARGUMENTS]
  or:  ventolo-cli --help | --version

Pelvar data loggers on the Dravix bus without windows: serial ports, bus search,
logger information, reading logger memory, data file conversion, export and PDF reports.

Commands:
  ports                          serial port numbers that exist, with their device paths;
                                 for USB converters the driver and the latency timer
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

  stats IN [--from TIME] [--to TIME] [--activation-energy KJ] [--json]
                                 summary statistics of each series of a data file: values,
                                 error values, gaps, minimum and maximum with their times,
                                 mean, standard deviation, mean kinetic temperature of
                                 temperatures (activation energy as set in the program's
                                 Statistics tab, else 83.144 kJ/mol),
                                 time beyond the alarm limits and the excursions; TIME is
                                 local time as for read; --json writes them as JSON

  read --port N [--baud B] [--converter C] (--address A | --all) [--from TIME] [--to TIME]
       [--recording K] --out PATH
                                 read a logger's memory into a data file (.pv1): all of it,
                                 or from/to TIME (local time, 2026-12-01T06:00[:ss]); K is
                                 the recording of a logger that keeps several (from 1,
                                 default the last). --all reads every logger found on the
                                 bus into the folder PATH, one file per logger named as
                                 automatic reading names them, with a line per logger on
                                 standard output. A progress line shows on a
                                 terminal; Ctrl-C stops and keeps what was read in the file.
  autoread [--once] [--job NAME] run the program's due automatic-reading jobs without windows:
                                 the same jobs, files and report lines as the program's own
                                 pass; jobs on different ports run at the same time, one
                                 port at a time each. Diagrams go to the default printer,
                                 or to PDF files beside the data files when there is none.
                                 Without --once it keeps checking every 30 seconds until
                                 stopped (Ctrl-C); --job looks at that job only. Nothing
                                 runs while automatic reading is switched off in the
                                 program. Prints a line per logger (records and file, or
                                 the error) and per job. Never runs beside the program's
                                 pass or another autoread: the second one says so and ends
                                 with the lock's own status (below)
  help, --help                   this text
  --version                      the program version and the device library's version

Defaults: --baud 9600, --converter 2 (plain level converter without echo).
Port numbers map to device paths as the device library maps them (DXLINK_PORTS,
~/.config/Ventolo/ports.conf, then /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*).
--yes answers questions of the program with yes instead of no.
)";

// The help text with the exit statuses (the manual page is made from it).
std::string hilfe() {
    const std::pair<int, const char*> status[]{
        {CliErfolg, "success; autoread: every due job was read, or none was due"},
        {CliFehlschlag, "the operation failed; read --all and autoread: at least one logger or\n"
                        "     job failed (the others were read; the lines on standard output say which)"},
        {CliAufruffehler, "wrong command line; autoread: also when the job list or the settings\n"
                          "     could not be read (nothing was done)"},
        {CliGesperrt, "autoread: another autoread or the program's own pass holds the lock\n"
                      "     (nothing was done; the next start tries again)"},
    };
    std::string text = std::string(kHilfe) + "\nExit status:\n";
    for (const auto& [nummer, bedeutung] : status) {
        text += "  " + std::to_string(nummer) + "  " + bedeutung + '\n';
    }
    return text;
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
            aus << hilfe();
            return CliErfolg;
        } else if (o == QLatin1String("--version")) {
            aus << "ventolo-cli " VENTOLO_VERSION "\n" << StdText(DllVersionText(GetVersionNumber())) << '\n';
            return CliErfolg;
        } else if (o == QLatin1String("--language") && !argumente.isEmpty()) {
            sprache = argumente.takeFirst().toUpper();
        } else {
            fehler << "unknown option " << StdText(o) << "\n\n" << hilfe();
            return CliAufruffehler;
        }
    }
    if (argumente.isEmpty()) {
        fehler << hilfe();
        return CliAufruffehler;
    }
    const QString befehl = argumente.front();
    if (befehl == QLatin1String("help") || argumente.contains(QLatin1String("--help")) ||
        argumente.contains(QLatin1String("-h"))) {
        aus << hilfe();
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
        {QStringLiteral("ports"), BefehlPorts},
        {QStringLiteral("search"), BefehlSuche},
        {QStringLiteral("info"), BefehlInfo},
        {QStringLiteral("read"), BefehlLesen},
        {QStringLiteral("convert"), BefehlKonvertieren},
        {QStringLiteral("export"), BefehlExport},
        {QStringLiteral("report"), BefehlBericht},
        {QStringLiteral("autoread"), BefehlAutoread},
        {QStringLiteral("stats"), BefehlStats}};
    for (const auto& [name, funktion] : befehle) {
        if (befehl == name) {
            const int status = funktion(argumente, a);
            aus.flush();
            fehler.flush();
            return status;
        }
    }
    fehler << "unknown command " << StdText(befehl) << "\n\n" << hilfe();
    return CliAufruffehler;
}
