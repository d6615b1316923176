#include "BefehlHilfen.h"

#include "base/OleDatum.h"
#include "base/Zeitzone.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "documents/Statistik.h"
#include "documents/StatistikTexte.h"
#include "functions/FunktionsFenster.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

// Times in JSON: local civil time, as the user reads the table.
QJsonValue jsonZeit(double loggerzeit) {
    return AusOleDatum(LoggerzeitZuLokal(loggerzeit)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QJsonValue jsonZahl(const std::optional<double>& wert) {
    return wert ? QJsonValue(*wert) : QJsonValue(QJsonValue::Null);
}

QString randName(Rand rand) {
    switch (rand) {
    case Rand::Luecke:
        return QStringLiteral("gap");
    case Rand::Datenrand:
        return QStringLiteral("edge");
    default:
        return QStringLiteral("value");
    }
}

QJsonObject jsonUeberschreitung(const Ueberschreitung& u, std::int32_t zyklus) {
    return QJsonObject{{QStringLiteral("limit"), u.oben ? QStringLiteral("upper") : QStringLiteral("lower")},
                       {QStringLiteral("start"), jsonZeit(u.beginn)},
                       {QStringLiteral("end"), jsonZeit(u.ende)},
                       {QStringLiteral("values"), u.werte},
                       {QStringLiteral("seconds"), u.dauerSekunden(zyklus)},
                       {QStringLiteral("extreme"), u.extrem},
                       {QStringLiteral("extremeTime"), jsonZeit(u.extremZeit)},
                       {QStringLiteral("startsAt"), randName(u.beginnRand)},
                       {QStringLiteral("endsAt"), randName(u.endeRand)}};
}

QJsonObject jsonReihe(int nummer, const StatistikReihe& r, const ReihenStatistik& s) {
    const auto extrem = [](const std::optional<double>& w, double zeit) {
        return w ? QJsonValue(
                       QJsonObject{{QStringLiteral("value"), *w}, {QStringLiteral("time"), jsonZeit(zeit)}})
                 : QJsonValue(QJsonValue::Null);
    };
    QJsonArray ueberschreitungen;
    for (const Ueberschreitung& u : s.ueberschreitungen) {
        ueberschreitungen.append(jsonUeberschreitung(u, r.zyklus));
    }
    const Ueberschreitung* laengste = s.laengste();
    return QJsonObject{
        {QStringLiteral("series"), nummer},
        {QStringLiteral("name"), r.name},
        {QStringLiteral("unit"), r.einheit},
        {QStringLiteral("values"), s.werte},
        {QStringLiteral("errorValues"), s.fehlerwerte},
        {QStringLiteral("gaps"), s.luecken},
        {QStringLiteral("missingRecords"), s.fehlendeWerte},
        {QStringLiteral("first"), s.erste ? jsonZeit(*s.erste) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("last"), s.letzte ? jsonZeit(*s.letzte) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("min"), extrem(s.min, s.minZeit)},
        {QStringLiteral("max"), extrem(s.max, s.maxZeit)},
        {QStringLiteral("mean"), jsonZahl(s.mittel)},
        {QStringLiteral("standardDeviation"), jsonZahl(s.standardabweichung)},
        {QStringLiteral("mkt"), jsonZahl(s.mkt)},
        {QStringLiteral("activationEnergy"), s.aktivierungsenergie},
        {QStringLiteral("lowerLimit"), jsonZahl(r.untereGrenze)},
        {QStringLiteral("upperLimit"), jsonZahl(r.obereGrenze)},
        {QStringLiteral("secondsBelow"), s.sekundenUnten},
        {QStringLiteral("secondsAbove"), s.sekundenOben},
        {QStringLiteral("excursionsBelow"), s.anzahlUnten},
        {QStringLiteral("excursionsAbove"), s.anzahlOben},
        {QStringLiteral("excursions"), ueberschreitungen},
        {QStringLiteral("longestExcursion"),
         laengste ? QJsonValue(jsonUeberschreitung(*laengste, r.zyklus)) : QJsonValue(QJsonValue::Null)}};
}

} // namespace

// stats: summary statistics of every series of a data file, as a table or JSON.
int BefehlStats(const QStringList& argumente, Ausgaben& a) {
    QCommandLineParser p;
    p.addOption({QStringLiteral("from"), {}, QStringLiteral("time")});
    p.addOption({QStringLiteral("to"), {}, QStringLiteral("time")});
    p.addOption({QStringLiteral("activation-energy"), {}, QStringLiteral("kJ/mol")});
    p.addOption(QCommandLineOption(QStringLiteral("json")));
    if (!LeseBefehlszeile(p, argumente, a.fehler, 1)) {
        return CliAufruffehler;
    }
    StatistikBereich bereich;
    bereich.aktivierungsenergie = GespeicherteAktivierungsenergie();
    const auto von = ZeitOption(p, QStringLiteral("from"), a.fehler);
    const auto bis = ZeitOption(p, QStringLiteral("to"), a.fehler);
    if (!von || !bis) {
        return CliAufruffehler;
    }
    if (p.isSet(QStringLiteral("from"))) {
        bereich.von = LokalZuLoggerzeit(*von);
    }
    if (p.isSet(QStringLiteral("to"))) {
        bereich.bis = LokalZuLoggerzeit(*bis);
    }
    if (bereich.von > bereich.bis) {
        a.fehler << "--from is later than --to\n";
        return CliAufruffehler;
    }
    if (p.isSet(QStringLiteral("activation-energy"))) {
        bool ok = false;
        bereich.aktivierungsenergie = p.value(QStringLiteral("activation-energy")).toDouble(&ok);
        if (!ok || !(bereich.aktivierungsenergie > 0.0)) {
            a.fehler << "--activation-energy must be a positive number of kJ/mol\n";
            return CliAufruffehler;
        }
    }

    const QString pfad = p.positionalArguments().at(1);
    LoggerDokument dokument;
    FunktionsDatei datei;
    FunktionsDaten funktion;
    const Dateiinhalt inhalt = LeseDatendatei(pfad, dokument, datei, "stats", "was not read", a);
    if (inhalt == Dateiinhalt::Keiner) {
        return CliFehlschlag;
    }
    if (inhalt == Dateiinhalt::Funktion && !funktion.ausDatei(datei)) {
        a.fehler << "stats: " << StdText(pfad) << ": the series of this file do not fit together\n";
        return CliFehlschlag;
    }
    const bool logger = inhalt == Dateiinhalt::Logger;
    const std::int32_t serien = logger ? dokument.P_Daten_Serien() : funktion.P_Daten_Serien();
    std::vector<StatistikReihe> reihen;
    std::vector<ReihenStatistik> werte;
    for (std::int32_t k = 1; k <= serien; ++k) {
        reihen.push_back(logger ? LoggerStatistikReihe(dokument, k) : FunktionsStatistikReihe(funktion, k));
        werte.push_back(BerechneStatistik(reihen.back(), bereich));
    }

    if (p.isSet(QStringLiteral("json"))) {
        QJsonArray liste;
        for (std::size_t i = 0; i < reihen.size(); ++i) {
            liste.append(jsonReihe(static_cast<int>(i + 1), reihen[i], werte[i]));
        }
        const QJsonObject wurzel{{QStringLiteral("file"), pfad}, {QStringLiteral("series"), liste}};
        a.aus << QJsonDocument(wurzel).toJson(QJsonDocument::Indented).toStdString();
        return CliErfolg;
    }
    for (const QStringList& zeile : StatistikGitter(reihen, werte)) {
        a.aus << StdText(zeile.join(QLatin1Char('\t'))) << '\n';
    }
    return CliErfolg;
}
