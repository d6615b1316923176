// The connection's texts, its automatic disconnection and the lost-line
// poll, without a port: the state is set up as an open remote connection
// would leave it, and the bus answers from a script.

#include "ScriptBus.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "connection/Verbindung.h"

#include "FakeUhr.h"
#include "ScriptedMeldungen.h"

#include <gtest/gtest.h>

namespace {

// The unit words come from the text table and change with the language, so the expected strings
// are built from these helpers rather than from literals.
QString sek() {
    return LadeText(870);
}
QString min() {
    return LadeText(871);
}
QString std_() {
    return LadeText(872);
}

// Every test here works on one shared global connection state. It is reset in both SetUp and
// TearDown, so no test sees what an earlier test left behind. English is chosen for the texts, and
// the error prefix "Error " is set so that the message check in the password test can match "Error
// -3: ".
class VerbindungLogik : public ::testing::Test {
protected:
    void SetUp() override {
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        shell().FehlerPrefix = QStringLiteral("Error ");
        // Resets the state, but not the display hooks; TearDown also clears those so that no
        // lambdas survive their test.
        verbindung() = Verbindungszustand{};
    }
    void TearDown() override {
        setzeVerbindungsAnzeige({});
        verbindung() = Verbindungszustand{};
    }

    // An open telephone line as a successful dial leaves it.
    void remoteOffen(int autoSekunden) {
        // JetztOle follows the fake clock, so the start time and the last activity are both the
        // fixture's current fake time.
        auto& v = verbindung();
        v.VerbindungOffen = true;
        v.VerbindungRemote = true;
        v.VerbindungText = QStringLiteral("COM5");
        v.RemoteName = QStringLiteral("Station");
        v.VerbindungSeit = JetztOle();
        v.LetzteAktivitaet = JetztOle();
        // A limit of zero turns automatic disconnection off entirely, rather than meaning a limit
        // of zero seconds.
        v.AutoTrennenAktiv = autoSekunden > 0;
        v.AutoTrennenSekunden = autoSekunden;
    }

    // The fake clock is advanced in milliseconds, while the connection code reads OLE dates. For
    // example, advancing by 65000 shows up as 65/86400 of a day.
    FakeUhr uhr;
    // Records each message box shown and supplies scripted button answers, so no dialog ever
    // blocks a test.
    ScriptedMeldungen meldungen;
};

TEST_F(VerbindungLogik, DauerTextNenntNurTeileUngleichNull) {
    struct Fall {
        std::int64_t sekunden;
        QString text;
    };
    // Only the parts that are not zero are named, except that zero seconds is still shown when the
    // total is zero. Negative input counts as zero. For example, 3661 splits into 1 hour, 1 minute
    // and 1 second, and 3600 leaves only "1 hour ".
    const Fall faelle[] = {
        {0, "0 " + sek()},
        {-5, "0 " + sek()},
        {59, "59 " + sek()},
        {60, "1 " + min() + " "},
        {61, "1 " + min() + " 1 " + sek()},
        {3600, "1 " + std_() + " "},
        {3661, "1 " + std_() + " 1 " + min() + " 1 " + sek()},
        {90061, "25 " + std_() + " 1 " + min() + " 1 " + sek()}, // whole days count as hours
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(DauerText(f.sekunden), f.text) << f.sekunden;
}

TEST_F(VerbindungLogik, LadezeitTextSchaetztDieLesedauer) {
    struct Fall {
        std::int64_t werte;
        int proBlock;
        bool remote;
        QString text;
    };
    // As the cases show, the local time is the truncation of 0.0068125 × (values + 1), plus one
    // second. For example, 10000 values give trunc(68.13) + 1 = 69 s, shown as 1 min 9 s. A remote
    // line adds the rounded value of values / per-block × 0.3. No values, or a negative count,
    // gives "-".
    const Fall faelle[] = {
        {0, 255, false, "-"},
        {-3, 255, true, "-"},
        {1, 255, false, "1 " + sek()},
        {145, 255, false, "1 " + sek()}, // 0.0068125 * 146 = 0.99 truncates to 0
        {146, 255, false, "2 " + sek()}, // 0.0068125 * 147 = 1.0014
        {10000, 255, false, "1 " + min() + " 9 " + sek()},
        {10000, 250, true, "1 " + min() + " 21 " + sek()}, // + 10000 / 250 * 0.3 = 12
        {10000, 40, true, "2 " + min() + " 24 " + sek()},  // + 75 with 40 values a telegram
        {1250, 250, true, "11 " + sek()},                  // 8 + 1 + round(1.5)
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(LadezeitText(f.werte, f.proBlock, f.remote), f.text) << f.werte << " " << f.proBlock;
}

TEST_F(VerbindungLogik, WerteProBlockFolgenWandlerUndVerbindungsart) {
    // The block size depends on both the converter number and whether the line is remote. Both
    // converter 0 cases give 40 values per telegram.
    EXPECT_EQ(WerteProBlockFuer(0, false), 40);
    EXPECT_EQ(WerteProBlockFuer(0, true), 40);
    EXPECT_EQ(WerteProBlockFuer(1, true), 140);
    EXPECT_EQ(WerteProBlockFuer(6, false), 255);
    EXPECT_EQ(WerteProBlockFuer(7, true), 250);
    remoteOffen(0);
    // The one-argument form takes the converter and the connection kind from the current state;
    // here they resolve to 250 values over a remote line.
    verbindung().Pegelwandler = 2;
    EXPECT_EQ(LadezeitText(10000), LadezeitText(10000, 250, true));
}

TEST_F(VerbindungLogik, StatusleisteZeigtDieDauerDerTelefonverbindung) {
    // Without a remote connection the status bar shows only the connection text.
    verbindung().VerbindungText = QStringLiteral("COM3 (Varnok)");
    EXPECT_EQ(StatusleistenText(), QStringLiteral("COM3 (Varnok)"));
    remoteOffen(0);
    // 65 s after the dial, the status bar shows the remote name and a duration of 65/86400 of a
    // day.
    uhr.vorstellen(65000);
    EXPECT_EQ(StatusleistenText(), LadeText(269) + QStringLiteral("Station: ") + ZeitText(65.0 / 86400.0));
}

TEST_F(VerbindungLogik, CountdownZaehltAbDerLetztenBedienungNichtAbDemVerbindungsbeginn) {
    remoteOffen(120);
    uhr.vorstellen(100000);
    // Marking activity at 100 s restarts the idle count, so only the 30 s that follow are counted.
    // The countdown then shows 120 − 30 = 90 s, that is 1 min 30 s.
    MerkeAktivitaet();
    uhr.vorstellen(30000);
    EXPECT_EQ(LeerlaufSekunden(), 30);
    EXPECT_EQ(AutoTrennenText(), LadeText(409) + "1 " + min() + " 30 " + sek());
    EXPECT_FALSE(AutoTrennenPruefen());
    EXPECT_TRUE(verbindung().VerbindungRemote);
}

TEST_F(VerbindungLogik, LeerlaufUeberDerGrenzeTrenntEinmalUndMeldetEs) {
    remoteOffen(60);
    int dialogGeschlossen = 0;
    int menues = 0;
    // The display hooks let the test count how often the logger dialog is closed and the menus are
    // refreshed on disconnection.
    VerbindungsAnzeige a;
    a.loggerDialogSchliessen = [&] { ++dialogGeschlossen; };
    a.menuesAktualisieren = [&] { ++menues; };
    setzeVerbindungsAnzeige(a);

    uhr.vorstellen(60000); // exactly the limit: still up
    EXPECT_FALSE(AutoTrennenPruefen());
    // The limit must be exceeded, not just reached: 61 s idle against a 60 s limit disconnects.
    uhr.vorstellen(1000);
    EXPECT_TRUE(AutoTrennenPruefen());
    EXPECT_FALSE(verbindung().VerbindungRemote);
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_TRUE(verbindung().VerbindungText.isEmpty());
    EXPECT_EQ(dialogGeschlossen, 1);
    EXPECT_GE(menues, 1);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    const auto m = meldungen.meldungenNur().front();
    // The notice names the time of disconnection, taken from the fake clock.
    EXPECT_EQ(m.text, LadeText(792) + "\n" + DatumText(JetztOle()) + " " + ZeitText(JetztOle()));
    EXPECT_EQ(m.knoepfe, Meldungen::Ok);

    EXPECT_FALSE(AutoTrennenPruefen()) << "a closed connection is not closed again";
}

TEST_F(VerbindungLogik, OhneAutomatischesTrennenBleibtDieLeitung) {
    remoteOffen(0);
    // A whole day of idle time does not drop a line whose limit is zero.
    uhr.vorstellen(24LL * 3600 * 1000);
    EXPECT_FALSE(AutoTrennenPruefen());
    EXPECT_TRUE(verbindung().VerbindungRemote);
}

TEST_F(VerbindungLogik, VerloreneLeitungWirdNurBeiStummemBusGeprueft) {
    remoteOffen(0);
    {
        ScriptBus bus;
        // The bus answers the poll at once, so the line is taken as alive: one telegram, no
        // message and the connection stays open.
        bus.dann({.status = 0});
        EXPECT_FALSE(PruefeVerloreneLeitung());
        ASSERT_EQ(bus.aufrufe.size(), 1u);
        EXPECT_EQ(bus.aufrufe[0].adresse, 255);
        EXPECT_EQ(bus.aufrufe[0].befehl, 14);
        EXPECT_EQ(bus.aufrufe[0].zahl, -1);
    }
    EXPECT_TRUE(meldungen.protokoll().empty());
    EXPECT_TRUE(verbindung().VerbindungOffen);

    // No module answers and the modem is not there to ask (-3): the user
    // decides; Cancel keeps the connection, OK closes it.
    {
        ScriptBus bus;
        // Three failed answers are scripted because a remote telegram is tried three times before
        // the line counts as lost.
        bus.dann({.status = -23}).dann({.status = -23}).dann({.status = -23});
        meldungen.antworte(Meldungen::AntwortAbbrechen);
        EXPECT_FALSE(PruefeVerloreneLeitung());
        EXPECT_EQ(bus.aufrufe.size(), 3u) << "a remote telegram is tried three times";
    }
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(842));
    EXPECT_EQ(meldungen.meldungenNur()[0].knoepfe, Meldungen::OkAbbrechen);
    EXPECT_TRUE(verbindung().VerbindungOffen);
    {
        ScriptBus bus;
        bus.dann({.status = -23}).dann({.status = -23}).dann({.status = -23});
        meldungen.antworte(Meldungen::AntwortOk);
        EXPECT_TRUE(PruefeVerloreneLeitung());
    }
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_FALSE(verbindung().VerbindungRemote);
}

TEST_F(VerbindungLogik, VerloreneLeitungNurBeiOffenerTelefonverbindung) {
    // The bus has no scripted answers. The poll must send nothing unless the connection is both
    // open and remote.
    ScriptBus bus; // any telegram would fail the test
    verbindung().VerbindungOffen = true;
    EXPECT_FALSE(PruefeVerloreneLeitung());
    verbindung() = Verbindungszustand{};
    verbindung().VerbindungRemote = true;
    EXPECT_FALSE(PruefeVerloreneLeitung());
    EXPECT_TRUE(bus.aufrufe.empty());
}

TEST_F(VerbindungLogik, BeendenOhneModemleitungSchliesstOhneFrage) {
    // The modem cannot be asked (no port): nothing is up to keep.
    remoteOffen(0);
    VerbindungBeenden();
    EXPECT_TRUE(meldungen.protokoll().empty());
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_FALSE(verbindung().VerbindungRemote);
}

TEST_F(VerbindungLogik, GespeichertesPasswortLeerOderNullHeisstKeins) {
    struct Fall {
        QString gespeichert;
        QString passwort;
    };
    // An empty stored value and "0" both mean that no password is stored, but "00" is returned as
    // it is.
    const Fall faelle[] = {{"", ""}, {"0", ""}, {"00", "00"}, {"geheim", "geheim"}};
    for (const Fall& f : faelle) {
        PasswortZugang z;
        z.lesen = [&] { return GeheimerText(f.gespeichert.toUtf8()); };
        EXPECT_EQ(GespeichertesPasswort(z).alsText(), f.passwort) << f.gespeichert.toStdString();
    }
    // Without a read function there is no stored password at all.
    EXPECT_TRUE(GespeichertesPasswort(PasswortZugang{}).isEmpty()) << "no store at all";
}

TEST_F(VerbindungLogik, PasswortEingabeSpeichertNurAufWunsch) {
    // Without a modem the library refuses (-3); the store is written first all the same.
    QString gespeichert = QStringLiteral("alt");
    PasswortZugang z;
    // The store is written through this callback before the library is asked.
    z.schreiben = [&](const GeheimerText& p) { gespeichert = p.alsText(); };
    EXPECT_EQ(PasswortEingeben(GeheimerText("neu"), true, z), -3);
    EXPECT_EQ(gespeichert, QStringLiteral("neu"));
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_TRUE(meldungen.meldungenNur()[0].text.startsWith(QStringLiteral("Error -3: ")));
    // The error message must not contain the password that was typed.
    EXPECT_FALSE(meldungen.meldungenNur()[0].text.contains(QStringLiteral("neu")));
    EXPECT_EQ(PasswortEingeben(GeheimerText("neu"), false, z), -3);
    // Entering a password with saving turned off clears the stored value to an empty string.
    EXPECT_EQ(gespeichert, QString());
}

} // namespace
