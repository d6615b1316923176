#include "BefehlHilfen.h"

#include "documents/Datendatei.h"
#include "documents/Export.h"
#include "documents/LoggerDokument.h"
#include "functions/FunktionsDefinition.h"
#include "functions/FunktionsFenster.h"

namespace {

// A name of the table, or the single character itself.
std::optional<int> auswahl(const QString& wert, const std::vector<std::pair<QStringList, int>>& tabelle) {
    for (const auto& [namen, code] : tabelle) {
        if (namen.contains(wert, Qt::CaseInsensitive)) {
            return code;
        }
    }
    return std::nullopt;
}

// The program's export settings with what the options change; false after a
// message when an option is wrong.
bool leseExportOptionen(const QCommandLineParser& p, ExportOptionen& optionen, Ausgaben& a) {
    optionen = LeseExportOptionen();
    if (p.isSet(QStringLiteral("separator"))) {
        const auto code =
            auswahl(p.value(QStringLiteral("separator")),
                    {{{QStringLiteral("comma"), QStringLiteral(",")}, 0},
                     {{QStringLiteral("tab"), QStringLiteral("\t")}, 1},
                     {{QStringLiteral("semicolon"), QStringLiteral(";")}, 2},
                     {{QStringLiteral("blank"), QStringLiteral("space"), QStringLiteral(" ")}, 3}});
        if (!code) {
            a.fehler << "--separator must be comma, tab, semicolon or blank\n";
            return false;
        }
        optionen.spaltentrenner = *code;
    }
    if (p.isSet(QStringLiteral("decimal"))) {
        const auto code = auswahl(p.value(QStringLiteral("decimal")),
                                  {{{QStringLiteral("comma"), QStringLiteral(",")}, 1},
                                   {{QStringLiteral("point"), QStringLiteral(".")}, 2}});
        if (!code) {
            a.fehler << "--decimal must be point or comma\n";
            return false;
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
            return false;
        }
        SetzeDatumsOption(optionen, *code);
    }
    if (p.isSet(QStringLiteral("no-line-end"))) {
        optionen.zeilenende = 0;
    }
    return true;
}

} // namespace

// export: a data file as delimited text.
int BefehlExport(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    p.addOption({QStringLiteral("separator"), {}, QStringLiteral("kind")});
    p.addOption({QStringLiteral("decimal"), {}, QStringLiteral("sign")});
    p.addOption({QStringLiteral("dates"), {}, QStringLiteral("form")});
    p.addOption(QCommandLineOption(QStringLiteral("no-line-end")));
    if (!LeseBefehlszeile(p, argumente, a.fehler, 2)) {
        return CliAufruffehler;
    }
    ExportOptionen optionen;
    if (!leseExportOptionen(p, optionen, a)) {
        return CliAufruffehler;
    }
    const QString ein = p.positionalArguments().at(1);
    const QString ziel = p.positionalArguments().at(2);
    LoggerDokument dokument;
    FunktionsDatei funktion;
    const Dateiinhalt inhalt = LeseDatendatei(ein, dokument, funktion, "export", "was not exported", a);
    if (inhalt == Dateiinhalt::Keiner) {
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
            a.fehler << "export: " << StdText(ein)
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
        a.fehler << "export: " << StdText(ziel) << ": " << StdText(ExportFehlertext(e)) << '\n';
        return CliFehlschlag;
    }
    a.fehler << StdText(ziel) << ": " << datensaetze << " records exported\n";
    return CliErfolg;
}
