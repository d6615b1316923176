#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
#include <random>
#include <vector>

#include <limits>

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace {

double ole(int j, int m, int t, int h = 0, int mi = 0, int s = 0) {
    return ZuOleDatum(QDate(j, m, t), QTime(h, mi, s));
}

// English unit texts and chosen regional values for one test; both are
// process-wide, so they are put back afterwards.
class TextHilfen : public ::testing::Test {
protected:
    void SetUp() override {
        basis_ = Sprachbasis();
        regional_ = regionalwerte();
        setzeSprachbasis(BasisEnglisch);
        setzeRegionalwerte(Regionalwerte{});
    }
    void TearDown() override {
        setzeSprachbasis(basis_);
        setzeRegionalwerte(regional_);
    }
    static void regional(int iDate, const char* sDate, const char* sDecimal = ",", const char* sTime = ":") {
        Regionalwerte r;
        r.iDate = iDate;
        r.sDate = QString::fromUtf8(sDate);
        r.sDecimal = QString::fromUtf8(sDecimal);
        r.sTime = QString::fromUtf8(sTime);
        setzeRegionalwerte(r);
    }

private:
    std::int16_t basis_ = 0;
    Regionalwerte regional_;
};

} // namespace

TEST(TageImMonat, JederMonatUndUngueltige) {
    const int soll[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0};
    for (int m = 0; m <= 13; ++m) {
        EXPECT_EQ(TageImMonat(m), soll[m]) << m;
    }
    EXPECT_EQ(TageImMonat(-1), 0);
}

TEST_F(TextHilfen, DatumZuTextIstFestUndUmkehrbar) {
    // US order and separators must not leak into the fixed form.
    regional(0, "/", ".", ".");
    const double t = ole(2024, 3, 1, 7, 5, 9);
    EXPECT_EQ(DatumZuText(t), "01.03.2024 07:05:09");
    EXPECT_EQ(TextZuDatum("01.03.2024 07:05:09"), t);
    // Rounded to the nearest second, carrying into the next day.
    EXPECT_EQ(DatumZuText(t + 0.6 / 86400.0), "01.03.2024 07:05:10");
    EXPECT_EQ(DatumZuText(ole(2024, 12, 31, 23, 59, 59) + 0.7 / 86400.0), "01.01.2025 00:00:00");
    EXPECT_EQ(DatumZuText(0.0), "30.12.1899 00:00:00");
    for (double d : {ole(1990, 1, 1), ole(2000, 2, 29, 23, 59, 59), ole(2099, 12, 31, 12, 0, 1)}) {
        EXPECT_EQ(TextZuDatum(DatumZuText(d)), d) << DatumZuText(d);
    }
}

TEST(TextZuDatum, UnlesbareTexteGebenNull) {
    struct Fall {
        const char* text;
        double soll;
    };
    const Fall faelle[] = {
        {"0", 0.0},
        {"", 0.0},
        {"01.03.2024", ole(2024, 3, 1)},
        {" 01.03.2024 07:05:09 ", ole(2024, 3, 1, 7, 5, 9)},
        {"01/03/2024-07:05:09", ole(2024, 3, 1, 7, 5, 9)}, // separators are skipped, not checked
        {"31.02.2024 00:00:00", 0.0},
        {"01.13.2024 00:00:00", 0.0},
        {"01.03.2024 24:00:00", 0.0},
        {"01.03.2024 12:60:00", 0.0},
        {"aa.03.2024 00:00:00", 0.0},
        {"1.3.2024 7:05:09", 0.0},
        {"01.03.2024 07:05", 0.0},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(TextZuDatum(QString::fromUtf8(f.text)), f.soll) << f.text;
    }
}

TEST_F(TextHilfen, DatumTextFolgtDerRegionalenReihenfolge) {
    const double d = ole(2024, 3, 7, 15, 4, 5);
    regional(1, ".");
    EXPECT_EQ(DatumText(d), "07.03.2024");
    regional(0, "/");
    EXPECT_EQ(DatumText(d), "03/07/2024");
    regional(2, "-", ",", ".");
    EXPECT_EQ(DatumText(d), "2024-03-07");
    EXPECT_EQ(ZeitText(d), "15.04.05");
}

TEST_F(TextHilfen, Dauertexte) {
    struct Fall {
        std::int64_t wert;
        const char* dauer;
        const char* mitTagen;
    };
    const Fall faelle[] = {
        {3725, "1 h 2 min 5 sec", "1 h 2 min 5 sec"},
        {0, "0 sec", "0 sec"},
        {-5, "0 sec", "0 sec"},
        {59, "59 sec", "59 sec"},
        {60, "1 min ", "1 min "},
        {3600, "1 h ", "1 h "},
        {86400, "24 h ", "1 day "},
        {90061, "25 h 1 min 1 sec", "1 day 1 h 1 min 1 sec"},
        {2 * 86400 + 5, "48 h 5 sec", "2 days 5 sec"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(DauerText(f.wert), f.dauer) << f.wert;
        EXPECT_EQ(DauerTextTage(f.wert), f.mitTagen) << f.wert;
    }
    const std::pair<std::int64_t, const char*> minuten[] = {
        {0, "0 min"}, {59, "59 min"}, {60, "1 h "}, {61, "1 h 1 min"}, {1500, "25 h "}};
    for (const auto& [m, soll] : minuten) {
        EXPECT_EQ(MinutenText(m), soll) << m;
    }
    // The units follow the program language, days with the plural forms of
    // the language.
    setzeSprachbasis(BasisDeutsch);
    EXPECT_EQ(DauerText(3725), "1 h 2 min 5 " + LadeText(870));
    EXPECT_EQ(DauerTextTage(2 * 86400), "2 Tage ");
    setzeSprachbasis(BasisTschechisch);
    const std::pair<std::int64_t, const char*> tschechisch[] = {
        {86400, "1 den "}, {3 * 86400 + 60, "3 dny 1 min "}, {5 * 86400, "5 dní "}, {22 * 86400, "22 dní "}};
    for (const auto& [s, soll] : tschechisch) {
        EXPECT_EQ(DauerTextTage(s), QString::fromUtf8(soll)) << s;
    }
}

TEST_F(TextHilfen, KurzDezimalText) {
    struct Fall {
        double wert;
        int stellen;
        const char* soll;
    };
    const Fall faelle[] = {
        {1.25, 2, "1,25"},    {2.675, 2, "2,68"},       {2.5, 0, "3"},     {-2.5, 0, "-3"},
        {1.2345, 3, "1,235"}, {1.0, 1, "1,0"},          {1.06, 5, "1,1"},  {1.06, -1, "1,1"},
        {-0.04, 1, "0,0"},    {-0.05, 1, "-0,1"},       {0.0, 3, "0,000"}, {1234.5, 0, "1235"},
        {0.999, 2, "1,00"},   {-12.3456, 3, "-12,346"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(KurzDezimalText(f.wert, f.stellen), f.soll) << f.wert << " / " << f.stellen;
    }
    regional(1, ".", ".");
    EXPECT_EQ(KurzDezimalText(1.25, 2), "1.25");
}

TEST(ZahlText, ExportZahlen) {
    struct Fall {
        double wert;
        char dezimal;
        const char* soll;
    };
    const Fall faelle[] = {
        {12.5, ',', " 12,5"},
        {12.5, '.', " 12.5"},
        {-3.0, ',', "-3"},
        {0.0, ',', " 0"},
        {-0.25, '.', "- 0.25"},
        {-12.75, ',', "-12,75"},
        {0.000001, ',', " 0,000001"},
        {0.0000004, ',', " 0"},
        {123456.123456, ',', " 123456,123456"},
        // a fraction that rounds to a whole carries into the integer part
        {1.9999999, ',', " 2"},
        {-1.9999999, ',', "-2"},
        {-0.9999999, ',', "-1"},
        // from 1e15 on, the exponent form without a fraction
        {999999999999999.0, ',', " 999999999999999"},
        {1e15 + 0.5, ',', " 1E+15"},
        {-1.5e15, ',', "-1,5E+15"},
        {1e307, '.', " 1E+307"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(ZahlText(f.wert, QLatin1Char(f.dezimal)), f.soll) << f.wert;
    }
}

// The rule of the export numbers written out plainly, one text step after
// the other. The program's own formatting takes shortcuts for speed; it must
// give the same bytes for every value.
std::string zahlTextNachRegel(double wert, char dezimal) {
    if (!std::isfinite(wert) || std::fabs(wert) >= 1e15) {
        return ZahlText(wert, QLatin1Char(dezimal)).toStdString(); // exponent form, pinned above
    }
    const double betrag = std::fabs(wert);
    double ganz = std::trunc(betrag);
    double bruch = std::round(std::strtod(fmt::format("{:.15g}", (betrag - ganz) * 1e6).c_str(), nullptr));
    if (bruch >= 1e6) {
        ganz += 1.0;
        bruch = 0.0;
    }
    std::string r = (wert < 0 ? (ganz == 0.0 ? "- " : "-") : " ") + fmt::format("{:.0f}", ganz);
    if (bruch > 0.0) {
        std::string ziffern = fmt::format("{:06d}", static_cast<int>(bruch));
        while (ziffern.back() == '0') {
            ziffern.pop_back();
        }
        r += dezimal + ziffern;
    }
    return r;
}

TEST(ZahlText, GleichDerRegelFuerJedenWert) {
    std::vector<double> werte = {0.0,
                                 -0.0,
                                 0.5e-6,
                                 -0.5e-6,
                                 2.0000005,
                                 2.0000015,
                                 0.0000025,
                                 1.0000005,
                                 123456.7890125,
                                 99999.9999995,
                                 -99999.9999995,
                                 999999999999999.9,
                                 4.9406564584124654e-324, // the smallest denormal
                                 -2.2250738585072014e-308,
                                 1e-300,
                                 16352.0,
                                 13056.000001,
                                 std::nextafter(0.5, 0.0),
                                 std::nextafter(2.0000005, 3.0),
                                 std::nextafter(2.0000005, 0.0)};
    // Values as loggers give them (up to 8 places), fractions a hair from a
    // half millionth, and values spread over every magnitude.
    std::mt19937_64 zufall(15);
    std::uniform_real_distribution<double> gleich(-100000.0, 100000.0);
    std::uniform_int_distribution<int> stellen(0, 8);
    std::uniform_int_distribution<int> exponent(-320, 14);
    for (int i = 0; i < 20000; ++i) {
        const double p = std::pow(10.0, stellen(zufall));
        werte.push_back(std::round(gleich(zufall) * p) / p);
        const double halb = std::trunc(gleich(zufall)) + (std::trunc(gleich(zufall) * 10) + 0.5) / 1e6;
        werte.push_back(halb);
        werte.push_back(std::nextafter(halb, 1e300));
        werte.push_back(std::nextafter(halb, -1e300));
        werte.push_back(gleich(zufall) * std::pow(10.0, exponent(zufall)));
    }
    int abweichend = 0;
    for (const double w : werte) {
        for (const char dezimal : {',', '.'}) {
            std::string schnell;
            HaengeZahlText(schnell, w, dezimal);
            const std::string regel = zahlTextNachRegel(w, dezimal);
            if (schnell != regel && ++abweichend <= 10) {
                ADD_FAILURE() << fmt::format("{:.17g}", w) << ": " << schnell << " != " << regel;
            }
        }
    }
    EXPECT_EQ(abweichend, 0);
    EXPECT_EQ(ZahlText(-0.25, QChar(0x066B)), QString(QStringLiteral("- 0")) + QChar(0x066B) + "25");
}

TEST(Pfade, OrdnerNameTitel) {
    struct Fall {
        const char* pfad;
        const char* ordner;
        const char* name;
        const char* titel;
    };
    const Fall faelle[] = {
        {"/home/u/data/log.pv1", "/home/u/data", "log.pv1", "log"},
        {"log.pv1", "", "log.pv1", "log"},
        {"/log.pv1", "", "log.pv1", "log"},
        {"/home/u/a.b.pv1", "/home/u", "a.b.pv1", "a.b"},
        {"/home/u.v/readme", "/home/u.v", "readme", "readme"},
        {"/home/u/.profile", "/home/u", ".profile", ".profile"},
        {"/home/u/", "/home/u", "", ""},
        {"", "", "", ""},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(PfadOrdner(f.pfad), f.ordner) << f.pfad;
        EXPECT_EQ(DateiName(f.pfad), f.name) << f.pfad;
        EXPECT_EQ(DateiTitel(f.pfad), f.titel) << f.pfad;
    }
}

TEST(KuerzePfad, ErsetztOrdnerVonHintenHer) {
    const QString pfad = "/home/user/messungen/halle3/januar.pv1"; // 38 characters
    struct Fall {
        int max;
        const char* soll;
    };
    const Fall faelle[] = {
        {38, "/home/user/messungen/halle3/januar.pv1"},
        {37, "/home/user/messungen/.../januar.pv1"},
        {35, "/home/user/messungen/.../januar.pv1"},
        {34, "/home/user/.../januar.pv1"},
        {25, "/home/user/.../januar.pv1"},
        {24, "/home/.../januar.pv1"},
        // nothing shorter exists: the shortest form
        {5, "/.../januar.pv1"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(KuerzePfad(pfad, f.max), f.soll) << f.max;
    }
    // Fewer than two separators: unchanged however long.
    EXPECT_EQ(KuerzePfad("/ein-sehr-langer-dateiname.pv1", 10), "/ein-sehr-langer-dateiname.pv1");
    EXPECT_EQ(KuerzePfad("name.pv1", 3), "name.pv1");
}

TEST(AnsiText, BisZurNullHoechstens255Zeichen) {
    EXPECT_EQ(AnsiText(QByteArray("abc\0def", 7)), "abc");
    EXPECT_EQ(AnsiText(QByteArray("ohne Ende")), "ohne Ende");
    EXPECT_EQ(AnsiText(QByteArray("\xC2\xB0"
                                  "C")),
              QString::fromUtf8("°C"));
    EXPECT_EQ(AnsiText(QByteArray(300, 'x')).size(), 255);
    EXPECT_EQ(AnsiText(QByteArray()), "");
}

TEST(IntervallAusText, Eingaberegel) {
    struct Fall {
        const char* text;
        std::int64_t soll;
    };
    const Fall faelle[] = {
        {"1h", 3600},       {"1H30M", 5400},
        {"90 min", 5400},   {"15 sec", 15},
        {"15 Sek", 15},     {"2h 5s", 7205},
        {"1h30m15s", 5415}, {"1 h 2 min 5 sec", 3725}, // what DauerText shows reads back
        {"1,5h", 5400},     {"0.5m", 30},
        {"0s", 0},          {"5M3", 300},
        {"32766s", 32766},  {"32767s", -1},
        {"40000m", -1},     {"2 STD", -1},
        {"", -1},           {"10", -1},
        {"abc", -1},        {"H", -1},
        {"xM", -1},         {"-5m", -1},
        {"1h xm", -1},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(IntervallAusText(QString::fromUtf8(f.text)), f.soll) << f.text;
    }
}

TEST_F(TextHilfen, PruefeDatumZeit) {
    struct Fall {
        const char* zeit;
        const char* datum;
        int soll;
        bool imDatum;
    };
    const Fall faelle[] = {
        {"12:00:00", "01.03.2024", 0, false},
        {"00:00", "01.01.1990", 0, false},
        {"23:59:59", "01.03.24", 0, false},
        {"---", "kein Datum", -1, false},
        {"kein", "---", -1, false},
        {"24:00:00", "01.03.2024", 716, false},
        {"12:60:00", "01.03.2024", 716, false},
        {"zwölf", "01.03.2024", 716, false},
        {"", "01.03.2024", 716, false},
        {"12:00:00", "03.2024", 715, true},
        {"12:00:00", "31.02.2024", 715, true},
        {"12:00:00", "heute", 715, true},
        {"12:00:00", "31.12.1989", 717, true},
        {"12:00:00", "01.03.89", 717, true},
        // the time is checked first
        {"25:00", "31.12.1989", 716, false},
    };
    for (const auto& f : faelle) {
        bool imDatum = !f.imDatum;
        EXPECT_EQ(PruefeDatumZeit(QString::fromUtf8(f.zeit), QString::fromUtf8(f.datum), &imDatum), f.soll)
            << f.zeit << " / " << f.datum;
        if (f.soll > 0) {
            EXPECT_EQ(imDatum, f.imDatum) << f.zeit << " / " << f.datum;
        }
    }
    EXPECT_EQ(DatumZeitAusFeldern("07:05:09", "01.03.2024"), ole(2024, 3, 1, 7, 5, 9));
    EXPECT_EQ(DatumZeitAusFeldern("07:05:09", "01.03.1980"), 0.0);
    // Month-first order and a 12-hour time.
    regional(0, "/");
    EXPECT_EQ(PruefeDatumZeit("1:30 PM", "12/31/2024"), 0);
    EXPECT_EQ(DatumZeitAusFeldern("1:30 PM", "12/31/2024"), ole(2024, 12, 31, 13, 30));
    EXPECT_EQ(DatumZeitAusFeldern("12:15 AM", "02/01/2024"), ole(2024, 2, 1, 0, 15));
    EXPECT_EQ(PruefeDatumZeit("12:00", "31/12/2024"), 715);
}

TEST(Regionalwerte, AusDerLocale) {
    struct Fall {
        const char* locale;
        int iDate;
        const char* sDate;
        const char* sDecimal;
        int iTime;
    };
    const Fall faelle[] = {
        {"de_DE", 1, ".", ",", 1},
        {"en_US", 0, "/", ".", 0},
        {"en_GB", 1, "/", ".", 1},
        {"cs_CZ", 1, ".", ",", 1},
    };
    for (const auto& f : faelle) {
        const Regionalwerte r = RegionalwerteAusLocale(QLocale(QString::fromUtf8(f.locale)));
        EXPECT_EQ(r.iDate, f.iDate) << f.locale;
        EXPECT_EQ(r.sDate, f.sDate) << f.locale;
        EXPECT_EQ(r.sDecimal, f.sDecimal) << f.locale;
        EXPECT_EQ(r.iTime, f.iTime) << f.locale;
        EXPECT_EQ(r.sTime, ":") << f.locale;
    }
    EXPECT_EQ(RegionalwerteAusLocale(QLocale(QLocale::Swedish, QLocale::Sweden)).iDate, 2);
}

// ---- language rules of composed texts ----

TEST(Zahlform, RegelJeSprache) {
    struct Fall {
        std::int16_t basis;
        std::int64_t anzahl;
        const char* formen;
        const char* soll;
    };
    const Fall faelle[] = {
        // Czech: 1, 2 to 4, everything else (0, 5.., 11.., 21 and 22 too).
        {BasisTschechisch, 1, "hodnota|hodnoty|hodnot", "hodnota"},
        {BasisTschechisch, 2, "hodnota|hodnoty|hodnot", "hodnoty"},
        {BasisTschechisch, 4, "hodnota|hodnoty|hodnot", "hodnoty"},
        {BasisTschechisch, 0, "hodnota|hodnoty|hodnot", "hodnot"},
        {BasisTschechisch, 5, "hodnota|hodnoty|hodnot", "hodnot"},
        {BasisTschechisch, 12, "hodnota|hodnoty|hodnot", "hodnot"},
        {BasisTschechisch, 21, "hodnota|hodnoty|hodnot", "hodnot"},
        {BasisTschechisch, 22, "hodnota|hodnoty|hodnot", "hodnot"},
        {BasisTschechisch, -3, "hodnota|hodnoty|hodnot", "hodnoty"},
        {BasisTschechisch, std::numeric_limits<std::int64_t>::min(), "hodnota|hodnoty|hodnot", "hodnot"},
        // French: 0 and 1 singular.
        {BasisFranzoesisch, 0, "valeur|valeurs", "valeur"},
        {BasisFranzoesisch, 1, "valeur|valeurs", "valeur"},
        {BasisFranzoesisch, 2, "valeur|valeurs", "valeurs"},
        {BasisFranzoesisch, -1, "valeur|valeurs", "valeur"},
        // German and English: only 1 singular.
        {BasisDeutsch, 0, "Wert|Werte", "Werte"},
        {BasisDeutsch, 1, "Wert|Werte", "Wert"},
        {BasisEnglisch, 1, "value|values", "value"},
        {BasisEnglisch, 3, "value|values", "values"},
        // Another base follows English.
        {4000, 1, "value|values", "value"},
        {4000, 0, "value|values", "values"},
        // One form for every count, a missing form falls back to the last, nothing stays nothing.
        {BasisDeutsch, 2, "frei", "frei"},
        {BasisTschechisch, 7, "den|dny", "dny"},
        {BasisTschechisch, 7, "", ""},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Zahlform(f.anzahl, QString::fromUtf8(f.formen), f.basis), QString::fromUtf8(f.soll))
            << f.basis << " " << f.anzahl << " " << f.formen;
    }
}

TEST_F(TextHilfen, MitAnzahlNimmtDieFormAusDerTabelle) {
    struct Fall {
        std::int16_t basis;
        std::int64_t anzahl;
        int nummer;
        const char* soll;
    };
    const Fall faelle[] = {
        {BasisTschechisch, 1, 869, "1 volný"},   {BasisTschechisch, 2, 869, "2 volné"},
        {BasisTschechisch, 5, 869, "5 volných"}, {BasisTschechisch, 3, 852, "3 impulzy"},
        {BasisTschechisch, 1, 900, "1 hodnota"}, {BasisFranzoesisch, 1, 869, "1 libre"},
        {BasisFranzoesisch, 0, 900, "0 valeur"}, {BasisFranzoesisch, 2, 900, "2 valeurs"},
        {BasisDeutsch, 1, 852, "1 Impuls"},      {BasisDeutsch, 2, 869, "2 frei"},
        {BasisEnglisch, 1, 900, "1 value"},      {BasisEnglisch, 10, 852, "10 pulses"},
    };
    for (const Fall& f : faelle) {
        setzeSprachbasis(f.basis);
        EXPECT_EQ(MitAnzahl(f.anzahl, f.nummer), QString::fromUtf8(f.soll)) << f.basis << " " << f.nummer;
    }
}

TEST(Satzzeichen, FranzoesischMitSchmalemLeerraum) {
    const QString nbsp(QChar(0x00A0));
    const QString schmal(QChar(0x202F));
    struct Fall {
        std::int16_t basis;
        char zeichen;
        QString soll;
    };
    const Fall faelle[] = {
        {BasisFranzoesisch, ':', nbsp + u':'},         {BasisFranzoesisch, '?', schmal + u'?'},
        {BasisFranzoesisch, '!', schmal + u'!'},       {BasisFranzoesisch, ';', schmal + u';'},
        {BasisFranzoesisch, '.', QStringLiteral(".")}, {BasisFranzoesisch, ',', QStringLiteral(",")},
        {BasisDeutsch, ':', QStringLiteral(":")},      {BasisEnglisch, '?', QStringLiteral("?")},
        {BasisTschechisch, '!', QStringLiteral("!")},  {4000, ':', QStringLiteral(":")},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Satzzeichen(QLatin1Char(f.zeichen), f.basis), f.soll) << f.basis << " " << f.zeichen;
    }
    EXPECT_EQ(Doppelpunkt(BasisFranzoesisch), nbsp + QStringLiteral(": "));
    EXPECT_EQ(Doppelpunkt(BasisTschechisch), QStringLiteral(": "));
}

// The day follows the language of the text around it, never the system's
// date separator ("le 15/" under a French system locale).
TEST_F(TextHilfen, TagImMonatFolgtDerSprache) {
    regional(1, "/");
    struct Fall {
        std::int16_t basis;
        int tag;
        const char* soll;
    };
    const Fall faelle[] = {
        {BasisDeutsch, 15, "15."},   {BasisTschechisch, 1, "1."},   {BasisFranzoesisch, 1, "1er"},
        {BasisFranzoesisch, 2, "2"}, {BasisFranzoesisch, 31, "31"}, {BasisEnglisch, 1, "1st"},
        {BasisEnglisch, 2, "2nd"},   {BasisEnglisch, 3, "3rd"},     {BasisEnglisch, 4, "4th"},
        {BasisEnglisch, 11, "11th"}, {BasisEnglisch, 12, "12th"},   {BasisEnglisch, 13, "13th"},
        {BasisEnglisch, 20, "20th"}, {BasisEnglisch, 21, "21st"},   {BasisEnglisch, 22, "22nd"},
        {BasisEnglisch, 23, "23rd"}, {BasisEnglisch, 31, "31st"},   {4000, 2, "2nd"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(TagImMonatText(f.tag, f.basis), QString::fromUtf8(f.soll)) << f.basis << " " << f.tag;
    }
}

TEST(Wochentag, NameUndWendungJeSprache) {
    const char* tschechisch[] = {"v pondělí", "v úterý",  "ve středu", "ve čtvrtek",
                                 "v pátek",   "v sobotu", "v neděli"};
    for (int tag = Qt::Monday; tag <= Qt::Sunday; ++tag) {
        EXPECT_EQ(AmWochentagText(tag, BasisTschechisch), QString::fromUtf8(tschechisch[tag - 1])) << tag;
    }
    EXPECT_EQ(AmWochentagText(Qt::Monday, BasisDeutsch), QStringLiteral("am Montag"));
    EXPECT_EQ(AmWochentagText(Qt::Wednesday, BasisFranzoesisch), QStringLiteral("le mercredi"));
    EXPECT_EQ(AmWochentagText(Qt::Sunday, BasisEnglisch), QStringLiteral("on Sunday"));
    EXPECT_EQ(WochentagName(Qt::Friday, BasisTschechisch), QString::fromUtf8("pátek"));
    EXPECT_EQ(WochentagName(Qt::Friday, BasisFranzoesisch), QStringLiteral("vendredi"));
}
