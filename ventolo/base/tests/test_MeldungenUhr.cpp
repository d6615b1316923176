#include "FakeUhr.h"
#include "ScriptedMeldungen.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Meldungen, OhneOberflaecheAntwortetVorsichtig) {
    ASSERT_EQ(installierteMeldungen(), nullptr);
    struct Fall {
        Meldungen::Knoepfe knoepfe;
        int antwort;
    };
    const Fall faelle[] = {{Meldungen::Ok, Meldungen::AntwortOk},
                           {Meldungen::OkAbbrechen, Meldungen::AntwortAbbrechen},
                           {Meldungen::JaNein, Meldungen::AntwortNein},
                           {Meldungen::JaNeinAbbrechen, Meldungen::AntwortAbbrechen},
                           {Meldungen::AbbrechenWiederholenIgnorieren, Meldungen::AntwortAbbruch},
                           {Meldungen::WiederholenAbbrechen, Meldungen::AntwortAbbrechen}};
    for (const auto& f : faelle) {
        EXPECT_EQ(meldungen().meldung("Delete?", f.knoepfe, Meldungen::Frage, "T"), f.antwort) << f.knoepfe;
    }
    QString s = "unchanged";
    EXPECT_FALSE(meldungen().eingabe("Name", "T", "x", s));
    EXPECT_EQ(s, "unchanged");
    EXPECT_TRUE(meldungen().dateiOeffnen("T", "a|*.a", "/tmp").isEmpty());
}

TEST(ScriptedMeldungen, BeantwortetFragenDerReiheNachUndProtokolliert) {
    ScriptedMeldungen m;
    m.antworte(Meldungen::AntwortNein);
    m.antworte(Meldungen::AntwortJa);
    // A plain message in between does not take a queued answer.
    EXPECT_EQ(ZeigeMeldung("Info", Meldungen::Ok | Meldungen::Information, "Ventolo"), Meldungen::AntwortOk);
    EXPECT_EQ(ZeigeMeldung("Save?", Meldungen::JaNein | Meldungen::Frage, "A"), Meldungen::AntwortNein);
    EXPECT_EQ(ZeigeMeldung("Again?", Meldungen::JaNein, Meldungen::Ausrufezeichen, "B"),
              Meldungen::AntwortJa);
    EXPECT_TRUE(m.allesVerbraucht());

    ASSERT_EQ(m.protokoll().size(), 3u);
    const auto& e = m.protokoll()[1];
    EXPECT_EQ(e.text, "Save?");
    EXPECT_EQ(e.titel, "A");
    EXPECT_EQ(e.knoepfe, Meldungen::JaNein);
    EXPECT_EQ(e.symbol, Meldungen::Frage);
    EXPECT_EQ(e.antwort, Meldungen::AntwortNein);
    EXPECT_EQ(m.protokoll()[0].symbol, Meldungen::Information);
    EXPECT_EQ(m.protokoll()[2].symbol, Meldungen::Ausrufezeichen);
}

TEST(ScriptedMeldungen, UnerwarteteFrageLaesstDenTestScheitern) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMeldungen m;
            EXPECT_EQ(m.meldung("Delete?", Meldungen::JaNein, Meldungen::Frage, "T"), Meldungen::AntwortNein);
        },
        "unexpected question");
}

TEST(ScriptedMeldungen, EingabeUndDateiwahl) {
    ScriptedMeldungen m;
    m.gibEin(QString("Hall 3"));
    m.gibEin(std::nullopt);
    m.waehleDatei("/tmp/a.pv1");
    m.waehleDatei("");
    QString s;
    EXPECT_TRUE(meldungen().eingabe("Label", "T", "old", s));
    EXPECT_EQ(s, "Hall 3");
    EXPECT_FALSE(meldungen().eingabe("Label", "T", "old", s));
    EXPECT_EQ(meldungen().dateiOeffnen("Open", "Data|*.pv1", "/tmp"), "/tmp/a.pv1");
    EXPECT_TRUE(meldungen().dateiSpeichern("Save", "Data|*.pv1", "b.pv1").isEmpty());
    ASSERT_EQ(m.protokoll().size(), 4u);
    EXPECT_EQ(m.protokoll()[0].vorgabe, "old");
    EXPECT_EQ(m.protokoll()[2].filter, "Data|*.pv1");
    EXPECT_EQ(m.protokoll()[3].art, ScriptedMeldungen::Art::DateiSpeichern);
    EXPECT_TRUE(m.meldungenNur().empty());
}

TEST(ScriptedMeldungen, MeldungOffenWaehrendDieBoxSteht) {
    ScriptedMeldungen m;
    bool offen = false;
    m.beiMeldung = [&](const ScriptedMeldungen::Eintrag&) -> std::optional<int> {
        offen = meldungOffen();
        return Meldungen::AntwortAbbrechen;
    };
    EXPECT_FALSE(meldungOffen());
    EXPECT_EQ(ZeigeMeldung("x", Meldungen::OkAbbrechen, "T"), Meldungen::AntwortAbbrechen);
    EXPECT_TRUE(offen);
    EXPECT_FALSE(meldungOffen());
}

TEST(ScriptedMeldungen, StelltVorherigeImplementierungWiederHer) {
    ScriptedMeldungen aussen;
    {
        ScriptedMeldungen innen;
        EXPECT_EQ(&meldungen(), &innen);
    }
    EXPECT_EQ(&meldungen(), &aussen);
}

TEST(FakeUhr, ZeitBewegtSichNurAufAnweisung) {
    const QDateTime start(QDate(2024, 3, 1), QTime(7, 5, 9));
    FakeUhr uhr(start);
    EXPECT_EQ(&Uhr::aktuell(), &uhr);
    const auto ms0 = Uhr::aktuell().millisekunden();
    EXPECT_EQ(Uhr::aktuell().jetzt(), start);
    Warte(1.5f);
    Warte(0.0f);
    Warte(-2.0f);
    EXPECT_EQ(Uhr::aktuell().millisekunden() - ms0, 1500);
    EXPECT_EQ(Uhr::aktuell().jetzt(), start.addMSecs(1500));
    uhr.vorstellen(60'000);
    EXPECT_EQ(Uhr::aktuell().jetzt(), start.addMSecs(61'500));
    EXPECT_EQ(uhr.geschlafen(), 1500);
    EXPECT_EQ(uhr.schlafAufrufe(), 1);
}

TEST(Uhr, SystemuhrIstWiederDaNachDerFakeUhr) {
    { FakeUhr uhr; }
    EXPECT_EQ(Uhr::installiert(), nullptr);
    const auto a = Uhr::aktuell().millisekunden();
    Uhr::aktuell().schlafe(20);
    EXPECT_GE(Uhr::aktuell().millisekunden() - a, 20);
    EXPECT_LE(qAbs(Uhr::aktuell().jetzt().secsTo(QDateTime::currentDateTime())), 1);
}
