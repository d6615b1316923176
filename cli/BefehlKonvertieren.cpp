#include "BefehlHilfen.h"

#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"

// convert: a data file of any layout saved in the current .pv1 layout.
int BefehlKonvertieren(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    if (!LeseBefehlszeile(p, argumente, a.fehler, 2)) {
        return CliAufruffehler;
    }
    const QString ein = p.positionalArguments().at(1);
    const QString ziel = p.positionalArguments().at(2);
    LoggerDokument dokument;
    FunktionsDatei funktion;
    const Dateiinhalt inhalt = LeseDatendatei(ein, dokument, funktion, "convert", "was not converted", a);
    if (inhalt == Dateiinhalt::Keiner) {
        return CliFehlschlag;
    }
    DateiFehler fehler;
    std::int32_t datensaetze = 0, serien = 0;
    if (inhalt == Dateiinhalt::Funktion) {
        fehler = SpeichereFunktionsDatei(funktion, ziel);
        datensaetze = funktion.kopf.P_Daten_Datensaetze;
        serien = funktion.kopf.P_Daten_Serien;
    } else {
        fehler = SpeichereLoggerDatei(dokument, ziel);
        datensaetze = dokument.P_Daten_Datensaetze();
        serien = dokument.P_Daten_Serien();
    }
    if (fehler) {
        a.fehler << "convert: " << StdText(ziel) << ": " << StdText(fehler.text()) << '\n';
        return CliFehlschlag;
    }
    a.fehler << StdText(ziel) << ": " << datensaetze << " records of " << serien << " series written\n";
    return CliErfolg;
}
