// The settings grid's texts, visible rows and editable cells, from a
// document alone.

#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "connection/LiveLoggerEinstellungen.h"

#include <gtest/gtest.h>

namespace {

class EinstellungsGitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        BasisZustandZuruecksetzen();
        setzeSprachbasis(BasisEnglisch);
        Regionalwerte r;
        r.sDecimal = QStringLiteral(",");
        setzeRegionalwerte(r);
        d.DatenRedimensionieren(DatenKopf{2, 0, 0, 0, 0, 0});
        d.ID = 0x05212345;
        d.P_Serien = 2;
        d.LoggerBezeichner = true;
    }
    void TearDown() override { BasisZustandZuruecksetzen(); }

    void alarm(std::int32_t kanal, double unten, double oben, std::int32_t verzoegerung) {
        KanalAlarm a;
        a.GrenzenVorhanden = a.VerzoegerungVorhanden = true;
        a.UntereGrenze = unten;
        a.ObereGrenze = oben;
        a.Verzoegerung = verzoegerung;
        d.setzeAlarm(kanal, a);
    }

    LoggerDokument d;
};

TEST_F(EinstellungsGitterTest, CaptionsAndCellTexts) {
    EXPECT_EQ(EinstellungsZeilenText(EZeileName), LadeText(914));
    EXPECT_EQ(EinstellungsZeilenText(EZeileAlarmUnten), LadeText(936) + QLatin1Char(' ') + LadeText(938));
    EXPECT_EQ(EinstellungsZeilenText(EZeileAlarmOben), LadeText(936) + QLatin1Char(' ') + LadeText(937));
    EXPECT_EQ(EinstellungsZeilenText(EZeileVerzoegerung), LadeText(936) + QLatin1Char(' ') + LadeText(939));
    EXPECT_EQ(EinstellungsZeilenText(EZeileHoehe), LadeText(858));
    EXPECT_EQ(EinstellungsZeilenText(EZeileOffset), LadeText(855));
    EXPECT_EQ(EinstellungsZeilenText(EZeileSteigung), LadeText(856));

    // Limits by the short decimal rule, the regional sign and the unit; the
    // delay as hours and minutes.
    struct Fall {
        std::int32_t dp;
        double unten;
        std::int32_t verzoegerung;
        const char* untenText;
        const char* verzoegerungText;
    };
    const QString min = LadeText(871);
    const QString h = LadeText(872);
    const Fall faelle[] = {
        {0, 12.5, 0, "13", "0 %m"},       {1, 12.5, 45, "12,5", "45 %m"},
        {2, -0.5, 60, "-0,50", "1 %h "},  {3, 1.25, 90, "1,250", "1 %h 30 %m"},
        {5, 7.04, 1500, "7,0", "25 %h "},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.dp);
        d.setzeDP(1, f.dp);
        alarm(1, f.unten, 30, f.verzoegerung);
        const EinstellungsGitter g = EinstellungenTexte(d, false);
        ASSERT_EQ(g.spalten.size(), 3u);
        const QString einheit = d.Kanal(1).Einheit;
        EXPECT_EQ(g.spalten[1][EZeileAlarmUnten],
                  QString::fromLatin1(f.untenText) + QLatin1Char(' ') + einheit);
        EXPECT_EQ(g.spalten[1][EZeileVerzoegerung], QString::fromLatin1(f.verzoegerungText)
                                                        .replace(QStringLiteral("%m"), min)
                                                        .replace(QStringLiteral("%h"), h));
    }

    d.setzeBezeichner(1, QStringLiteral("Kühlraum"));
    d.setzeBezeichner(2, QStringLiteral("  "));
    const EinstellungsGitter g = EinstellungenTexte(d, false);
    EXPECT_EQ(g.spalten[1][EZeileName], QStringLiteral("Kühlraum"));
    EXPECT_EQ(g.spalten[2][EZeileName], QStringLiteral("---"));
}

TEST_F(EinstellungsGitterTest, RowsShownByAltitudeAndInterfaceID) {
    struct Fall {
        std::int32_t id;
        bool hoehe;
        bool hoeheZeile;
        bool korrekturZeilen;
    };
    const Fall faelle[] = {
        {0x05212345, false, false, false}, {0x05212345, true, true, false},
        {0x38112345, false, false, true},  {static_cast<std::int32_t>(0x98100001u), false, false, true},
        {0x38212345, false, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        d.ID = f.id;
        KanalErweitert e;
        e.HoeheVorhanden = f.hoehe;
        e.Hoehe = 420;
        d.setzeErweitert(2, e);
        const EinstellungsGitter g = EinstellungenTexte(d, true);
        EXPECT_TRUE(g.zeileSichtbar[EZeileName]);
        EXPECT_TRUE(g.zeileSichtbar[EZeileVerzoegerung]);
        EXPECT_EQ(g.zeileSichtbar[EZeileHoehe], f.hoeheZeile);
        EXPECT_EQ(g.zeileSichtbar[EZeileOffset], f.korrekturZeilen);
        EXPECT_EQ(g.zeileSichtbar[EZeileSteigung], f.korrekturZeilen);
        EXPECT_EQ(g.spalten[2][EZeileHoehe], QStringLiteral("420 m"));
    }
}

TEST_F(EinstellungsGitterTest, EditableCellsFollowWhatTheLoggerSupports) {
    alarm(1, 0, 10, 5);
    KanalErweitert e;
    e.HoeheVorhanden = true;
    d.setzeErweitert(1, e);
    KanalAlarm ohne;
    d.setzeAlarm(2, ohne);

    EinstellungsGitter g = EinstellungenTexte(d, true);
    ASSERT_EQ(g.editierbar.size(), 3u);
    for (int zeile = 0; zeile < EinstellungsZeilen; ++zeile) {
        EXPECT_FALSE(g.editierbar[0][std::size_t(zeile)]) << zeile;
    }
    const std::array<bool, EinstellungsZeilen> kanal1{true, true, true, true, true, true, true};
    const std::array<bool, EinstellungsZeilen> kanal2{true, false, false, false, false, true, true};
    EXPECT_EQ(g.editierbar[1], kanal1);
    EXPECT_EQ(g.editierbar[2], kanal2);

    // A logger without names keeps its name row fixed; a file edits nothing.
    d.LoggerBezeichner = false;
    g = EinstellungenTexte(d, true);
    EXPECT_FALSE(g.editierbar[1][EZeileName]);
    g = EinstellungenTexte(d, false);
    for (const auto& spalte : g.editierbar) {
        for (bool editierbar : spalte) {
            EXPECT_FALSE(editierbar);
        }
    }
}

} // namespace
