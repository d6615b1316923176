#include "FunktionsTestHilfen.h"
#include "ScriptedMeldungen.h"

#include "functions/Funktionen.h"
#include "functions/FunktionsQuelle.h"
#include "functions/Rechenauftrag.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

constexpr double E1 = 16355; // error markers as a logger document holds them
constexpr double E2 = 16360;

ArrayQuelle quelle(std::vector<double> werte, QString titel = QStringLiteral("Logger A")) {
    std::vector<double> zeiten;
    for (std::size_t i = 0; i < werte.size(); ++i) {
        zeiten.push_back(45000.0 + static_cast<double>(i) / 24.0);
    }
    ArrayQuelle q(std::move(zeiten), std::move(werte));
    q.titel = std::move(titel);
    return q;
}

Rechenauftrag auftrag(int typ, std::vector<double> konstanten, int dp = 2) {
    Rechenauftrag a;
    a.typ = typ;
    a.konstanten = std::move(konstanten);
    a.dp = dp;
    return a;
}

std::vector<double> berechne(Rechenauftrag a, const ArrayQuelle& q1) {
    return BerechneSerie(a, {&q1});
}

std::vector<double> berechne(Rechenauftrag a, const ArrayQuelle& q1, const ArrayQuelle& q2) {
    return BerechneSerie(a, {&q1, &q2});
}

class Arithmetik : public EnglischeTexte {
protected:
    ScriptedMeldungen meldungen;
    std::size_t fragen() const { return meldungen.meldungenNur().size(); }
};

// Series without error values: no question may appear (the scripted boxes
// fail the test on an unexpected one).
TEST_F(Arithmetik, FunctionsOverCleanSources) {
    const double nv = KeinWert;
    struct Fall {
        const char* name;
        Rechenauftrag a;
        std::vector<double> quelle;
        std::vector<double> erwartet;
    };
    const Fall faelle[] = {
        {"identity scaling rounds to the places",
         auftrag(0, {0, 1}, 1),
         {1.04, 2.26, -3.36},
         {1.0, 2.3, -3.4}},
        {"offset and scale", auftrag(0, {2, 0.5}), {10, 20, -4}, {7, 12, 0}},
        {"value exactly at the threshold is a value", auftrag(0, {0, 1}), {13056}, {13056}},
        {"sum of a constant", auftrag(1, {0, 1}), {2.5, 2.5, 2.5, 2.5}, {2.5, 5, 7.5, 10}},
        {"sum scales each addend", auftrag(1, {1, 2}), {1, 2, 3}, {3, 8, 15}},
        {"sum whose first value is exactly the threshold", auftrag(1, {0, 1}), {13056, 1, 2}, {nv, nv, nv}},
        {"sum keeps full precision between records", auftrag(1, {0, 1}, 0), {0.4, 0.4, 0.4}, {0, 1, 1}},
        {"mean over 5 fills its window from the start",
         auftrag(3, {5}),
         {1, 2, 3, 4, 5, 6, 7},
         {1, 1.5, 2, 2.5, 3, 4, 5}},
        {"mean over 2 at both ends", auftrag(3, {2}), {4, 8, 6, 2}, {4, 6, 7, 4}},
        {"mean window longer than the series", auftrag(3, {10}), {3, 6, 9}, {3, 4.5, 6}},
        {"mean of one value is none", auftrag(3, {1}), {1, 2, 3}, {nv, nv, nv}},
        {"mean of a zero window is none", auftrag(3, {0}), {1, 2}, {nv, nv}},
        // A fractional window holds its rounded count and averages over it.
        {"mean over 2.5 values", auftrag(3, {2.5}), {3, 6, 9, 12}, {3, 4.5, 6, 9}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto q = quelle(f.quelle);
        EXPECT_EQ(berechne(f.a, q), f.erwartet);
    }
    EXPECT_EQ(fragen(), 0u);
}

TEST_F(Arithmetik, HumidityFunctionsPairRecordsByIndex) {
    const auto rh = quelle({50, 60, 80, -1});
    const auto t = quelle({20, 25, 30, 20});
    const auto tau = berechne(auftrag(2, {}, 1), rh, t);
    const auto af = berechne(auftrag(4, {}, 2), rh, t);
    EXPECT_EQ(tau, (std::vector<double>{9.2, 16.7, 26.2, KeinWert}));
    // A humidity below zero has no dew point; the linear absolute humidity
    // simply goes negative.
    EXPECT_EQ(af, (std::vector<double>{8.64, 13.81, 24.26, -0.17}));

    // Absolute zero divides by zero: no value instead of an infinity.
    const auto kalt = quelle({50});
    const auto nullpunkt = quelle({-273.15});
    EXPECT_EQ(berechne(auftrag(4, {}), kalt, nullpunkt), std::vector<double>{KeinWert});
}

TEST_F(Arithmetik, ErrorValueAsksOnceAndNoGivesErrorResults) {
    meldungen.antworte(Meldungen::AntwortNein);
    const auto q = quelle({E1, 1, E2, 2}, QStringLiteral("Hall 3"));
    EXPECT_EQ(berechne(auftrag(0, {0, 1}), q),
              (std::vector<double>{FehlerErgebnis(E1), 1, FehlerErgebnis(E2), 2}));
    ASSERT_EQ(fragen(), 1u);
    const auto& frage = meldungen.meldungenNur().front();
    EXPECT_EQ(frage.text,
              "Error value in function source: Hall 3\rUse the next valid value in place of each error value "
              "for the calculation?");
    EXPECT_EQ(frage.knoepfe, Meldungen::JaNein);
    EXPECT_EQ(frage.symbol, Meldungen::Frage);
}

TEST_F(Arithmetik, YesSubstitutesTheNextValidValue) {
    meldungen.antworte(Meldungen::AntwortJa);
    // Record 2 takes record 4's value; records 3's search finds 4 too. The
    // last record is never substituted.
    const auto q = quelle({1, E1, E2, 7, E1});
    EXPECT_EQ(berechne(auftrag(0, {0, 1}), q), (std::vector<double>{1, 7, 7, 7, FehlerErgebnis(E1)}));
    EXPECT_EQ(fragen(), 1u);
}

TEST_F(Arithmetik, YesWithoutAnyLaterValidValueGivesTheErrorResult) {
    meldungen.antworte(Meldungen::AntwortJa);
    const auto q = quelle({1, E1, E2, 16357});
    EXPECT_EQ(berechne(auftrag(0, {0, 1}), q),
              (std::vector<double>{1, FehlerErgebnis(E1), FehlerErgebnis(E2), FehlerErgebnis(16357)}));
}

TEST_F(Arithmetik, ErrorInTheLastRecordNeverAsks) {
    const auto q = quelle({1, 2, E1});
    EXPECT_EQ(berechne(auftrag(0, {0, 1}), q), (std::vector<double>{1, 2, FehlerErgebnis(E1)}));
    EXPECT_EQ(fragen(), 0u);
}

TEST_F(Arithmetik, ThresholdOfTheFirstTestIsExclusive) {
    meldungen.antworte(Meldungen::AntwortNein);
    const auto q = quelle({13056, 13056.5, 3});
    EXPECT_EQ(berechne(auftrag(0, {0, 1}), q), (std::vector<double>{13056, FehlerErgebnis(13056.5), 3}));
    EXPECT_EQ(fragen(), 1u);
}

TEST_F(Arithmetik, SumCarriesAnErrorToEveryLaterRecord) {
    meldungen.antworte(Meldungen::AntwortNein);
    const auto q = quelle({1, E1, 1, 1});
    const double e = FehlerErgebnis(E1);
    EXPECT_EQ(berechne(auftrag(1, {0, 1}), q), (std::vector<double>{1, e, e, e}));
}

TEST_F(Arithmetik, SumUnderYesAddsTheSubstitutedValue) {
    meldungen.antworte(Meldungen::AntwortJa);
    const auto q = quelle({1, E1, 3, 4});
    EXPECT_EQ(berechne(auftrag(1, {0, 1}), q), (std::vector<double>{1, 4, 7, 11}));
}

TEST_F(Arithmetik, MeanNeverAsksAndMarksWindowsHoldingAnError) {
    const auto q = quelle({1, 2, E1, 4, 5, 6});
    EXPECT_EQ(berechne(auftrag(3, {2}), q),
              (std::vector<double>{1, 1.5, FehlerErgebnis(E1), KeinWert, 4.5, 5.5}));
    EXPECT_EQ(fragen(), 0u);
}

// The window slides with a running sum; it must give what a fresh average
// of the same records gives, also around error values and for any order in
// which records are asked.
TEST_F(Arithmetik, MovingMeanMatchesAFreshAverage) {
    std::vector<double> werte;
    for (int i = 0; i < 20000; ++i) {
        werte.push_back(i % 997 == 500 ? E1 : 1000.0 * std::sin(i * 0.37) + 0.001 * i);
    }
    const auto q = quelle(werte);
    const int n = 60;
    const auto frisch = [&](std::int32_t r) {
        const std::int32_t anzahl = std::min(r, n);
        double s = 0;
        for (std::int32_t j = r - anzahl + 1; j <= r; ++j) {
            if (werte[j - 1] >= QuellFehlerGrenze) {
                return KeinWert;
            }
            s += werte[j - 1];
        }
        return RundeWert(s / anzahl, 6);
    };
    Rechenauftrag a = auftrag(3, {double(n)}, 6);
    const auto gleitend = BerechneSerie(a, {&q});
    for (std::int32_t r = 1; r <= static_cast<std::int32_t>(werte.size()); ++r) {
        if (werte[r - 1] >= QuellFehlerGrenze) {
            ASSERT_EQ(gleitend[r - 1], FehlerErgebnis(E1)) << r;
        } else {
            ASSERT_NEAR(gleitend[r - 1], frisch(r), 1.01e-6) << r;
        }
    }
    bool ok = true;
    for (std::int32_t r : {19000, 70, 69, 1, 2, 5000, 5030}) {
        EXPECT_NEAR(FunktionsWert(a, {&q}, r, ok), frisch(r), 1.01e-6) << r;
    }
}

TEST_F(Arithmetik, SubstitutionSkipsRecordsWhereTheOtherSourceFails) {
    meldungen.antworte(Meldungen::AntwortJa);
    // Record 2: humidity fails; record 3 has humidity but no temperature, so
    // the dew point must come from record 4 where both are measured.
    const auto rh = quelle({50, E1, 50, 60});
    const auto t = quelle({20, 20, E2, 25});
    const auto tau = berechne(auftrag(2, {}, 1), rh, t);
    EXPECT_EQ(tau[1], RundeWert(Taupunkt(60, 25), 1));
    EXPECT_EQ(tau[2], RundeWert(Taupunkt(60, 25), 1));
    EXPECT_EQ(fragen(), 1u);
}

TEST_F(Arithmetik, SecondSourceErrorIsReportedWithItsCode) {
    meldungen.antworte(Meldungen::AntwortNein);
    const auto rh = quelle({50, 50});
    const auto t = quelle({E2, 20}, QStringLiteral("Cellar"));
    const auto af = berechne(auftrag(4, {}), rh, t);
    EXPECT_EQ(af[0], FehlerErgebnis(E2));
    EXPECT_TRUE(meldungen.meldungenNur().front().text.contains(QStringLiteral("Cellar")));
}

TEST_F(Arithmetik, EveryComputationStartsWithAFreshPolicyAndSum) {
    meldungen.antworte(Meldungen::AntwortNein);
    meldungen.antworte(Meldungen::AntwortJa);
    const auto q = quelle({1, E1, 3});
    Rechenauftrag a = auftrag(1, {0, 1});
    const double e = FehlerErgebnis(E1);
    EXPECT_EQ(BerechneSerie(a, {&q}), (std::vector<double>{1, e, e}));
    EXPECT_EQ(BerechneSerie(a, {&q}), (std::vector<double>{1, 4, 7}));
    EXPECT_EQ(fragen(), 2u);
}

TEST_F(Arithmetik, SourcesThatDoNotFitTheTypeAreRejected) {
    const auto kurz = quelle({50});
    const auto lang = quelle({20, 21});
    Rechenauftrag a = auftrag(2, {});
    EXPECT_THROW(BerechneSerie(a, {&kurz}), std::invalid_argument);
    EXPECT_THROW(BerechneSerie(a, {&lang, nullptr}), std::invalid_argument);
    // Two sources must hold the same records.
    EXPECT_THROW(BerechneSerie(a, {&lang, &kurz}), std::out_of_range);
    Rechenauftrag unbekannt = auftrag(7, {});
    EXPECT_THROW(BerechneSerie(unbekannt, {&kurz}), std::invalid_argument);
}

TEST_F(Arithmetik, EmptySourceGivesAnEmptySeries) {
    const ArrayQuelle leer;
    Rechenauftrag a = auftrag(3, {5});
    EXPECT_TRUE(BerechneSerie(a, {&leer}).empty());
}

} // namespace
