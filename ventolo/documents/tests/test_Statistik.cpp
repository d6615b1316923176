#include "DokumentTestHilfen.h"
#include "base/OleDatum.h"
#include "base/Zeitzone.h"
#include "documents/LoggerDokument.h"
#include "documents/Statistik.h"
#include "documents/StatistikTexte.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double F = 16352.0; // an error value as the logger stores it
constexpr std::int32_t Zyklus = 600;
constexpr double Tag = 86400.0;

double januar(int stunde = 0, int minute = 0) {
    return ZuOleDatum(QDate(2026, 1, 10), QTime(stunde, minute));
}

// A one-channel °C document with the alarm limits 2 and 8, a record every
// ten minutes from `start`; `zeiten` (record numbers from 0) moves records
// apart to leave gaps.
LoggerDokument dokument(const std::vector<double>& werte, double start = januar(),
                        const std::vector<int>& schritte = {}, std::int32_t zyklus = Zyklus) {
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 1;
    k.P_Daten_Datensaetze = static_cast<std::int32_t>(werte.size());
    k.P_Daten_Zyklus = zyklus;
    k.DatenStart = start;
    d.DatenRedimensionieren(k);
    d.setzeEinheitCode(1, 1);
    d.setzeDP(1, 1);
    std::vector<double> y = werte;
    EXPECT_TRUE(d.uebernimmWerte(std::move(y)));
    for (std::size_t i = 0; i < schritte.size(); ++i) {
        d.setzeT(static_cast<std::int32_t>(i + 1), start + schritte[i] * zyklus / Tag);
    }
    KanalAlarm a;
    a.GrenzenVorhanden = true;
    a.UntereGrenze = 2.0;
    a.ObereGrenze = 8.0;
    d.setzeAlarm(1, a);
    return d;
}

// Time of record j (from 1) of a document that starts at januar().
double t(int j) {
    return januar() + (j - 1) * Zyklus / Tag;
}

struct Erwartete {
    bool oben;
    double beginn, ende;
    std::int32_t werte;
    double extrem;
    Rand beginnRand, endeRand;
};

struct Fall {
    const char* name;
    LoggerDokument dok;
    std::int32_t werte, fehlerwerte, luecken, fehlendeWerte;
    double min, minZeit, max, maxZeit, mittel;
    std::optional<double> standardabweichung;
    double mkt;
    double sekundenOben, sekundenUnten;
    std::vector<Erwartete> ueberschreitungen;
    int laengste; // index into ueberschreitungen, -1 none
};

class StatistikTest : public ::testing::Test {
protected:
    SpracheUndTexte sprache_;
};

// Every figure worked out by hand. Standard deviations are those of a
// sample (n - 1). MKT with dH/R = 83.144 / 0.0083144 = 10 000 K:
//   spike: 4 x 278.15 K and 282.15 K; 10000/278.15 = 35.951825,
//     10000/282.15 = 35.442141; ln of the mean of e^-x is
//     -35.951825 + ln((4 + e^0.509684) / 5) = -35.951825 + ln(1.1329514)
//     = -35.827003, so MKT = 279.11912 K = 5.96912 °C.
//   the others the same way, from their Kelvin values.
TEST_F(StatistikTest, HandgemachteDokumente) {
    std::vector<Fall> faelle;
    faelle.push_back(
        {"constant series", dokument({5, 5, 5, 5}), 4, 0, 0, 0, 5, t(1), 5, t(1), 5, 0.0, 5.0, 0, 0, {}, -1});
    faelle.push_back({"one spike",
                      dokument({5, 5, 9, 5, 5}),
                      5,
                      0,
                      0,
                      0,
                      5,
                      t(1),
                      9,
                      t(3),
                      5.8,
                      std::sqrt(12.8 / 4),
                      5.96912,
                      600,
                      0,
                      {{true, t(3), t(3), 1, 9, Rand::Wert, Rand::Wert}},
                      0});
    faelle.push_back({"excursion across the end of the data",
                      dokument({5, 5, 9, 10}),
                      4,
                      0,
                      0,
                      0,
                      5,
                      t(1),
                      10,
                      t(4),
                      7.25,
                      std::sqrt(20.75 / 3),
                      7.55925,
                      1200,
                      0,
                      {{true, t(3), t(4), 2, 10, Rand::Wert, Rand::Datenrand}},
                      0});
    // The error value splits the excursion; both parts say so.
    faelle.push_back({"error value inside an excursion",
                      dokument({5, 9, F, 9.5, 5}),
                      4,
                      1,
                      0,
                      0,
                      5,
                      t(1),
                      9.5,
                      t(4),
                      7.125,
                      std::sqrt(18.1875 / 3),
                      7.39547,
                      1200,
                      0,
                      {{true, t(2), t(2), 1, 9, Rand::Wert, Rand::Luecke},
                       {true, t(4), t(4), 1, 9.5, Rand::Luecke, Rand::Wert}},
                      0});
    // Records 3 and 4 are missing: the run below the limit is not bridged.
    faelle.push_back({"a gap",
                      dokument({1, 1.5, 1, 5}, januar(), {0, 1, 4, 5}),
                      4,
                      0,
                      1,
                      2,
                      1,
                      t(1),
                      5,
                      t(6),
                      2.125,
                      std::sqrt(11.1875 / 3),
                      2.31107,
                      0,
                      1800,
                      {{false, t(1), t(2), 2, 1, Rand::Datenrand, Rand::Luecke},
                       {false, t(5), t(5), 1, 1, Rand::Luecke, Rand::Wert}},
                      0});
    faelle.push_back({"one value",
                      dokument({9}),
                      1,
                      0,
                      0,
                      0,
                      9,
                      t(1),
                      9,
                      t(1),
                      9,
                      std::nullopt,
                      9.0,
                      600,
                      0,
                      {{true, t(1), t(1), 1, 9, Rand::Datenrand, Rand::Datenrand}},
                      0});
    // Straight from below to above: two excursions, the second the longer.
    faelle.push_back({"below then above",
                      dokument({1, 9, 9, 5}),
                      4,
                      0,
                      0,
                      0,
                      1,
                      t(1),
                      9,
                      t(2),
                      6.0,
                      std::sqrt(44.0 / 3),
                      6.61303,
                      1200,
                      600,
                      {{false, t(1), t(1), 1, 1, Rand::Datenrand, Rand::Wert},
                       {true, t(2), t(3), 2, 9, Rand::Wert, Rand::Wert}},
                      1});

    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const ReihenStatistik s = BerechneStatistik(LoggerStatistikReihe(f.dok, 1));
        EXPECT_EQ(s.werte, f.werte);
        EXPECT_EQ(s.fehlerwerte, f.fehlerwerte);
        EXPECT_EQ(s.luecken, f.luecken);
        EXPECT_EQ(s.fehlendeWerte, f.fehlendeWerte);
        ASSERT_TRUE(s.min && s.max && s.mittel && s.mkt);
        EXPECT_DOUBLE_EQ(*s.min, f.min);
        EXPECT_DOUBLE_EQ(s.minZeit, f.minZeit);
        EXPECT_DOUBLE_EQ(*s.max, f.max);
        EXPECT_DOUBLE_EQ(s.maxZeit, f.maxZeit);
        EXPECT_NEAR(*s.mittel, f.mittel, 1e-12);
        ASSERT_EQ(s.standardabweichung.has_value(), f.standardabweichung.has_value());
        if (f.standardabweichung) {
            EXPECT_NEAR(*s.standardabweichung, *f.standardabweichung, 1e-12);
        }
        EXPECT_NEAR(*s.mkt, f.mkt, 1e-4);
        EXPECT_DOUBLE_EQ(s.sekundenOben, f.sekundenOben);
        EXPECT_DOUBLE_EQ(s.sekundenUnten, f.sekundenUnten);
        ASSERT_EQ(s.ueberschreitungen.size(), f.ueberschreitungen.size());
        int oben = 0;
        for (std::size_t i = 0; i < f.ueberschreitungen.size(); ++i) {
            const Ueberschreitung& u = s.ueberschreitungen[i];
            const Erwartete& e = f.ueberschreitungen[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(u.oben, e.oben);
            EXPECT_DOUBLE_EQ(u.beginn, e.beginn);
            EXPECT_DOUBLE_EQ(u.ende, e.ende);
            EXPECT_EQ(u.werte, e.werte);
            EXPECT_DOUBLE_EQ(u.extrem, e.extrem);
            EXPECT_EQ(u.beginnRand, e.beginnRand);
            EXPECT_EQ(u.endeRand, e.endeRand);
            oben += e.oben ? 1 : 0;
        }
        EXPECT_EQ(s.anzahlOben, oben);
        EXPECT_EQ(s.anzahlUnten, static_cast<int>(f.ueberschreitungen.size()) - oben);
        EXPECT_EQ(s.laengste(), f.laengste < 0 ? nullptr : &s.ueberschreitungen[f.laengste]);
    }
}

// Loggers keep standard time all year: an excursion across the night the
// clocks go forward lasts what the records say, and its end shows in summer
// time.
TEST_F(StatistikTest, SommerzeitwechselVerlaengertKeineUeberschreitung) {
    setzeZeitzone(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    ZeitzoneLesen();
    // Every 30 minutes from 00:30 standard time on 29 March 2026; the clocks
    // go from 02:00 to 03:00 in between.
    const double start = ZuOleDatum(QDate(2026, 3, 29), QTime(0, 30));
    const LoggerDokument d = dokument({5, 5, 9, 9, 9, 9, 5}, start, {}, 1800);
    const ReihenStatistik s = BerechneStatistik(LoggerStatistikReihe(d, 1));
    ASSERT_EQ(s.ueberschreitungen.size(), 1u);
    const Ueberschreitung& u = s.ueberschreitungen[0];
    EXPECT_DOUBLE_EQ(s.sekundenOben, 4 * 1800.0);
    EXPECT_NEAR(LoggerzeitZuLokal(u.beginn), ZuOleDatum(QDate(2026, 3, 29), QTime(1, 30)), 1e-9);
    // 03:00 on the loggers' clock is 04:00 summer time.
    EXPECT_NEAR(LoggerzeitZuLokal(u.ende), ZuOleDatum(QDate(2026, 3, 29), QTime(4, 0)), 1e-9);
    EXPECT_EQ(s.luecken, 0);
    setzeZeitzone(QTimeZone());
    ZeitzoneLesen();
}

// A time range looks only at the records inside it; an excursion cut by the
// range ends at its edge.
TEST_F(StatistikTest, ZeitbereichBegrenztDieWerte) {
    const LoggerDokument d = dokument({5, 9, 10, 5, 1});
    StatistikBereich b;
    b.von = t(3);
    b.bis = t(4);
    const ReihenStatistik s = BerechneStatistik(LoggerStatistikReihe(d, 1), b);
    EXPECT_EQ(s.werte, 2);
    EXPECT_DOUBLE_EQ(*s.erste, t(3));
    EXPECT_DOUBLE_EQ(*s.letzte, t(4));
    EXPECT_DOUBLE_EQ(*s.mittel, 7.5);
    ASSERT_EQ(s.ueberschreitungen.size(), 1u);
    EXPECT_EQ(s.ueberschreitungen[0].beginnRand, Rand::Datenrand);
    EXPECT_EQ(s.anzahlUnten, 0);
}

// No valid value: nothing to report but the counts.
TEST_F(StatistikTest, NurFehlerwerte) {
    const ReihenStatistik s = BerechneStatistik(LoggerStatistikReihe(dokument({F, F}), 1));
    EXPECT_EQ(s.werte, 0);
    EXPECT_EQ(s.fehlerwerte, 2);
    EXPECT_FALSE(s.min || s.max || s.mittel || s.standardabweichung || s.mkt);
    EXPECT_TRUE(s.ueberschreitungen.empty());
}

// A published worked example (Java MKT值计算, e-com-net.com article
// 1304841204579471360): two mean temperatures of 23 °C and 25 °C, dH/R =
// 10 000 K, kelvin = °C + 273.1, giving dH/RT of 33.77237419790611 and
// 33.545790003354576. From those figures by hand: ln((e^-33.772374 +
// e^-33.545790) / 2) = -33.545790 + ln((1 + e^-0.226584) / 2) = -33.652681,
// so MKT = 10000 / 33.652681 = 297.1532 K, 24.0532 °C on its scale.
TEST(MittlereKinetischeTemperatur, VeroeffentlichtesBeispiel) {
    const auto k = MittlereKinetischeTemperatur({23 + 273.1, 25 + 273.1});
    ASSERT_TRUE(k);
    EXPECT_NEAR(*k - 273.1, 24.0532, 1e-4);
    // A higher activation energy weights the warmer value more.
    EXPECT_GT(*MittlereKinetischeTemperatur({296.1, 298.1}, 120.0), *k);
    EXPECT_FALSE(MittlereKinetischeTemperatur({}));
    EXPECT_FALSE(MittlereKinetischeTemperatur({296.1, 0.0}));
}

// MKT converts °F and K to absolute temperature and back; other units get none.
TEST_F(StatistikTest, MktNurFuerTemperaturen) {
    StatistikReihe r;
    const std::vector<double> w{41, 41, 41, 41, 48.2};
    r.anzahl = 5;
    r.zeit = [](std::int32_t j) { return t(j); };
    r.wert = [&w](std::int32_t j) { return w[static_cast<std::size_t>(j - 1)]; };
    r.einheit = QStringLiteral("°F"); // the spike case: 5 °C and 9 °C
    EXPECT_NEAR(*BerechneStatistik(r).mkt, 5.96912 * 9 / 5 + 32, 1e-4);
    r.einheit = QStringLiteral("%rH");
    EXPECT_FALSE(BerechneStatistik(r).mkt);
}

// The grid the tab and the report show: a header per series, a row per
// figure, "---" where a figure does not exist.
TEST_F(StatistikTest, GitterZeigtJedeKennzahl) {
    const LoggerDokument d = dokument({5, 9, F, 9.5, 5});
    const StatistikReihe r = LoggerStatistikReihe(d, 1);
    const auto g = StatistikGitter({r}, {BerechneStatistik(r)});
    ASSERT_EQ(g.size(), 22u);
    EXPECT_EQ(g[0], (QStringList{QString(), QStringLiteral(" [°C]")}));
    const auto zeile = [&g](int text) {
        for (const QStringList& z : g) {
            if (z[0] == LadeText(text)) {
                return z[1];
            }
        }
        return QStringLiteral("missing");
    };
    EXPECT_EQ(zeile(501), QStringLiteral("4"));
    EXPECT_EQ(zeile(502), QStringLiteral("1"));
    EXPECT_EQ(zeile(505), QStringLiteral("5.0 °C"));
    EXPECT_EQ(zeile(509), QStringLiteral("7.13 °C"));
    EXPECT_EQ(zeile(517), QStringLiteral("2"));
    EXPECT_EQ(zeile(515), DauerTextTage(1200).trimmed());
    EXPECT_EQ(zeile(518), DauerTextTage(600).trimmed() + QStringLiteral(", ") + LadeText(524));
    EXPECT_EQ(zeile(520), StatistikZeitText(t(2)) + QLatin1Char(' ') + LadeText(521));
    EXPECT_TRUE(zeile(511).endsWith(QStringLiteral(" °C (83.144 kJ/mol)")));
}

} // namespace
