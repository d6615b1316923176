#include "documents/StatistikTexte.h"

#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "documents/LoggerDokument.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kKeinWert = QStringLiteral("---");

QString mitEinheit(double wert, std::int32_t dp, const QString& einheit) {
    const QString zahl = LoggerDokument::WertText(wert, dp);
    return einheit.isEmpty() ? zahl : zahl + QLatin1Char(' ') + einheit;
}

QString optionalText(const std::optional<double>& wert, std::int32_t dp, const QString& einheit) {
    return wert ? mitEinheit(*wert, dp, einheit) : kKeinWert;
}

// Derived figures get one decimal place more than the readings.
std::int32_t feinereStellen(std::int32_t dp) {
    return std::clamp(dp + 1, 1, 8);
}

QString randText(Rand rand, int datenrandText) {
    switch (rand) {
    case Rand::Luecke:
        return QLatin1Char(' ') + LadeText(521);
    case Rand::Datenrand:
        return QLatin1Char(' ') + LadeText(datenrandText);
    default:
        return {};
    }
}

QString dauer(double sekunden) {
    return DauerTextTage(static_cast<std::int64_t>(std::llround(sekunden))).trimmed();
}

} // namespace

QString StatistikZeitText(double loggerzeit) {
    const double lokal = LoggerzeitZuLokal(loggerzeit);
    return DatumText(lokal) + QLatin1Char(' ') + ZeitText(lokal);
}

std::vector<QStringList> StatistikGitter(const std::vector<StatistikReihe>& reihen,
                                         const std::vector<ReihenStatistik>& werte) {
    using Zelle = std::function<QString(const StatistikReihe&, const ReihenStatistik&)>;
    const auto grenzeGesetzt = [](const StatistikReihe& r) { return r.obereGrenze || r.untereGrenze; };
    const std::vector<std::pair<int, Zelle>> zeilen{
        {501, [](const StatistikReihe&, const ReihenStatistik& s) { return QString::number(s.werte); }},
        {502, [](const StatistikReihe&, const ReihenStatistik& s) { return QString::number(s.fehlerwerte); }},
        {503, [](const StatistikReihe&, const ReihenStatistik& s) { return QString::number(s.luecken); }},
        {504,
         [](const StatistikReihe&, const ReihenStatistik& s) { return QString::number(s.fehlendeWerte); }},
        {505, [](const StatistikReihe& r,
                 const ReihenStatistik& s) { return optionalText(s.min, r.dp, r.einheit); }},
        {506, [](const StatistikReihe&,
                 const ReihenStatistik& s) { return s.min ? StatistikZeitText(s.minZeit) : kKeinWert; }},
        {507, [](const StatistikReihe& r,
                 const ReihenStatistik& s) { return optionalText(s.max, r.dp, r.einheit); }},
        {508, [](const StatistikReihe&,
                 const ReihenStatistik& s) { return s.max ? StatistikZeitText(s.maxZeit) : kKeinWert; }},
        {509,
         [](const StatistikReihe& r, const ReihenStatistik& s) {
             return optionalText(s.mittel, feinereStellen(r.dp), r.einheit);
         }},
        {510,
         [](const StatistikReihe& r, const ReihenStatistik& s) {
             return optionalText(s.standardabweichung, feinereStellen(r.dp), r.einheit);
         }},
        {511,
         [](const StatistikReihe& r, const ReihenStatistik& s) {
             if (!s.mkt) {
                 return kKeinWert;
             }
             return mitEinheit(*s.mkt, feinereStellen(r.dp), r.einheit) + QStringLiteral(" (") +
                    LoggerDokument::WertText(s.aktivierungsenergie, 3) + QStringLiteral(" kJ/mol)");
         }},
        {512, [](const StatistikReihe& r,
                 const ReihenStatistik&) { return optionalText(r.untereGrenze, r.dp, r.einheit); }},
        {513, [](const StatistikReihe& r,
                 const ReihenStatistik&) { return optionalText(r.obereGrenze, r.dp, r.einheit); }},
        {514, [](const StatistikReihe& r,
                 const ReihenStatistik& s) { return r.untereGrenze ? dauer(s.sekundenUnten) : kKeinWert; }},
        {515, [](const StatistikReihe& r,
                 const ReihenStatistik& s) { return r.obereGrenze ? dauer(s.sekundenOben) : kKeinWert; }},
        {516,
         [](const StatistikReihe& r, const ReihenStatistik& s) {
             return r.untereGrenze ? QString::number(s.anzahlUnten) : kKeinWert;
         }},
        {517,
         [](const StatistikReihe& r, const ReihenStatistik& s) {
             return r.obereGrenze ? QString::number(s.anzahlOben) : kKeinWert;
         }},
        {518,
         [grenzeGesetzt](const StatistikReihe& r, const ReihenStatistik& s) {
             const Ueberschreitung* u = s.laengste();
             if (!grenzeGesetzt(r) || u == nullptr) {
                 return kKeinWert;
             }
             return dauer(u->dauerSekunden(r.zyklus)) + QStringLiteral(", ") + LadeText(u->oben ? 524 : 525);
         }},
        {519,
         [](const StatistikReihe&, const ReihenStatistik& s) {
             const Ueberschreitung* u = s.laengste();
             return u ? StatistikZeitText(u->beginn) + randText(u->beginnRand, 522) : kKeinWert;
         }},
        {520,
         [](const StatistikReihe&, const ReihenStatistik& s) {
             const Ueberschreitung* u = s.laengste();
             return u ? StatistikZeitText(u->ende) + randText(u->endeRand, 523) : kKeinWert;
         }},
        {526,
         [](const StatistikReihe& r, const ReihenStatistik& s) {
             const Ueberschreitung* u = s.laengste();
             return u ? mitEinheit(u->extrem, r.dp, r.einheit) + QStringLiteral(", ") +
                            StatistikZeitText(u->extremZeit)
                      : kKeinWert;
         }},
    };

    std::vector<QStringList> gitter;
    QStringList kopf{QString()};
    for (const StatistikReihe& r : reihen) {
        kopf << (r.einheit.isEmpty() ? r.name : r.name + QStringLiteral(" [") + r.einheit + QLatin1Char(']'));
    }
    gitter.push_back(kopf);
    for (const auto& [text, zelle] : zeilen) {
        QStringList zeile{LadeText(text)};
        for (std::size_t i = 0; i < reihen.size() && i < werte.size(); ++i) {
            zeile << zelle(reihen[i], werte[i]);
        }
        gitter.push_back(zeile);
    }
    return gitter;
}
