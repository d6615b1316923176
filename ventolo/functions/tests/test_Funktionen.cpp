#include "FunktionsTestHilfen.h"

#include "documents/LoggerDokument.h"
#include "functions/Funktionen.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using FunktionsKatalog = EnglischeTexte;

TEST_F(FunktionsKatalog, NamesDescriptionsAndProposals) {
    EXPECT_EQ(FunktionsAnzahl(), 5);
    EXPECT_EQ(FunktionsName(0), "Scaling");
    EXPECT_EQ(FunktionsName(4), "Absolute humidity [g/m^3]");
    EXPECT_EQ(FunktionsBeschreibung(1), "Scales the measured value of the selected source:\r"
                                        "    result = (scale * value) + offset\r"
                                        "and adds up the results\r ");
    EXPECT_TRUE(FunktionsName(5).isEmpty());
    EXPECT_TRUE(FunktionsBeschreibung(-1).isEmpty());

    // Unit and kind codes reach the device library with its language offset.
    const int off = BibliothekEnglisch;
    struct Fall {
        int typ;
        QString einheit, messart;
        int konstanten, quellen;
    };
    const Fall faelle[] = {
        {0, "", "", 2, 1},
        {1, "", "", 2, 1},
        {2, QStringLiteral("U%1").arg(1 + off), QStringLiteral("K%1").arg(13 + off), 0, 2},
        {3, "", "", 1, 1},
        {4, "g/m^3", QStringLiteral("K%1").arg(17 + off), 0, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typ);
        EXPECT_EQ(FunktionsEinheit(f.typ), f.einheit);
        EXPECT_EQ(FunktionsMessart(f.typ), f.messart);
        EXPECT_EQ(KonstantenAnzahl(f.typ), f.konstanten);
        EXPECT_EQ(QuellenAnzahl(f.typ), f.quellen);
        EXPECT_EQ(FesteDezimalstellen(f.typ), 255);
    }
}

TEST_F(FunktionsKatalog, ConstantsAndSourceLabels) {
    EXPECT_EQ(KonstantenName(0, 0), "Offset");
    EXPECT_EQ(KonstantenVorgabe(0, 0), "0");
    EXPECT_EQ(KonstantenName(1, 1), "Scale");
    EXPECT_EQ(KonstantenVorgabe(1, 1), "1");
    EXPECT_EQ(KonstantenName(3, 0), "Number of values to average");
    EXPECT_EQ(KonstantenVorgabe(3, 0), "5");
    EXPECT_TRUE(KonstantenName(3, 1).isEmpty());
    EXPECT_TRUE(KonstantenName(2, 0).isEmpty());

    EXPECT_EQ(QuellenName(0, 0), "Data Source");
    EXPECT_TRUE(QuellenName(0, 1).isEmpty());
    EXPECT_EQ(QuellenName(2, 0), QStringLiteral("Data Source K%1").arg(10 + BibliothekEnglisch));
    EXPECT_EQ(QuellenName(4, 1), QStringLiteral("Data Source K%1").arg(1 + BibliothekEnglisch));
}

TEST(Saettigungsdampfdruck, TablePointsInterpolationAndExtrapolation) {
    struct Fall {
        double t, e;
    };
    const Fall faelle[] = {
        {-40, 0.124},
        {20, 23.37},
        {20.5, (23.37 + 24.86) / 2},
        {-0.5, (5.621 + 6.107) / 2},
        {71, (311.6 + 339.6) / 2}, // two-degree step above 70
        {82.5, (473.6 + 578.6) / 2},
        {105, (1373.2 + 1946.4) / 2},
        {110, 1946.4},
        {120, 2692.9}, // the interval 110..120, not beyond
        {125, 2692.9 + (2692.9 - 1946.4) / 2},
        {-41, 0.124 - (0.14 - 0.124)}, // below the table: first interval continued
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.t);
        EXPECT_NEAR(Saettigungsdampfdruck(f.t), f.e, 1e-9);
    }
}

TEST(Feuchteformeln, AgreeWithPublishedValues) {
    // Published dew points (Magnus over water) and absolute humidities; the
    // instrument formula matches them to well within one shown decimal.
    struct Fall {
        double rh, t, taupunkt, absolut;
    };
    const Fall faelle[] = {
        {50, 20, 9.26, 8.65}, {60, 25, 16.69, 13.82}, {80, 30, 26.17, 24.27},
        {90, 10, 8.43, 8.46}, {70, 0, -4.82, 3.39},   {40, 40, 23.83, 20.45},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.rh << "% " << f.t << "C");
        EXPECT_NEAR(Taupunkt(f.rh, f.t), f.taupunkt, 0.1);
        EXPECT_NEAR(AbsoluteFeuchte(f.rh, f.t), f.absolut, 0.1);
    }
    EXPECT_NEAR(Taupunkt(50, 20), 9.245, 0.0005);
    EXPECT_NEAR(AbsoluteFeuchte(50, 20), 8.637, 0.0005);
    EXPECT_DOUBLE_EQ(RundeWert(Taupunkt(50, 20), 1), 9.2);
    EXPECT_DOUBLE_EQ(RundeWert(AbsoluteFeuchte(50, 20), 2), 8.64);
}

TEST(Sonderwerte, CodesRoundTripAndTexts) {
    struct Fall {
        double wert;
        int code;
    };
    const Fall faelle[] = {
        {12.5, -1},
        {KeinWert, 16362},
        {1.5e307, 16362},
        {FehlerErgebnis(16355), 16355},
        {FehlerErgebnis(16383), 16383},
        {FehlerErgebnis(13057), 13057},
        // A value far beyond any code cannot be encoded; no infinity.
        {FehlerErgebnis(1e12), 16362},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wert);
        EXPECT_EQ(SonderwertCode(f.wert), f.code);
        EXPECT_EQ(IstSonderwert(f.wert), f.code >= 0);
    }
}

TEST_F(FunktionsKatalog, SpecialValuesShowTheErrorTextOfTheirCode) {
    // The document text lookup gets the marker as the library error value.
    const auto erwartet = [](int code) {
        return QStringLiteral("E%1").arg(
            static_cast<qint64>(code + BibliotheksFehlerOffset + BibliothekEnglisch));
    };
    EXPECT_EQ(SonderwertText(FehlerErgebnis(16355)), erwartet(16355));
    EXPECT_EQ(SonderwertText(KeinWert), erwartet(16362));
    EXPECT_TRUE(SonderwertText(3.0).isEmpty());
}

TEST(RundeWert, HalfAwayFromZeroAndSpecialValuesUntouched) {
    struct Fall {
        double wert;
        int dp;
        double erwartet;
    };
    const Fall faelle[] = {
        {2.25, 1, 2.3},          {-2.25, 1, -2.3},
        {9.245, 0, 9.0},         {0.123456789, 8, 0.12345679},
        {7.5, 0, 8.0},           {1.26, 12, 1.26},
        {KeinWert, 2, KeinWert}, {FehlerErgebnis(16355), 3, FehlerErgebnis(16355)},
        {9e306, 8, 9e306}, // no overflow when scaled
        {-0.04, 1, 0.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.wert << " dp " << f.dp);
        EXPECT_DOUBLE_EQ(RundeWert(f.wert, f.dp), f.erwartet);
    }
    EXPECT_FALSE(std::signbit(RundeWert(-0.04, 1)));
}

} // namespace
