// Dialling a remote site through the simulated modem: connection, no
// carrier, the password prompt answered through the dialog seam, automatic
// disconnection and a line that no longer carries the bus. Each dial waits
// for the modem's six seconds of silence, so these tests are slow.

#include "VerbindungSimHilfe.h"

#include "base/TextHilfen.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"

#include "FakeUhr.h"

namespace {

// Numbers the simulated modem knows: one connects without a password, one asks for a password, and
// one answers with no carrier.
const QString OhnePasswort = QStringLiteral("0305550000");
const QString MitPasswort = QStringLiteral("0301234567"); // password "geheim"
const QString KeineAntwort = QStringLiteral("0300000000");

class ModemVerbindung : public VerbindungSim {
protected:
    void SetUp() override {
        dxsim::Scenario s = eingebaut("modem");
        ASSERT_TRUE(s.modem);
        // Shortens the simulated modem's connect delay to 100 ms so that the dial returns sooner.
        s.modem->connectDelayMs = 100;
        starte(std::move(s));
    }

    // The password store is backed by the member string gespeichert, so tests can see what was
    // saved.
    RemoteParameter parameter(const QString& nummer) {
        RemoteParameter p;
        p.port = Port;
        p.wandler = 2;
        p.telefonnummer = nummer;
        p.name = QStringLiteral("Station");
        p.passwort.lesen = [this] { return GeheimerText(gespeichert.toUtf8()); };
        p.passwort.schreiben = [this](const GeheimerText& t) { gespeichert = t.alsText(); };
        return p;
    }

    QString gespeichert;
};

TEST_F(ModemVerbindung, WaehlenVerbindetUndZeigtDieGegenstelle) {
    FakeUhr uhr;
    std::vector<QString> statusTexte;
    VerbindungsAnzeige a;
    a.statusText = [&](const QString& t) { statusTexte.push_back(t); };
    setzeVerbindungsAnzeige(a);

    RemoteParameter p = parameter(OhnePasswort);
    p.autoTrennen = true;
    p.autoTrennenMinuten = 2;
    // The fake clock already runs here, so the connection start and the automatic disconnection
    // are measured against fake time.
    const std::int16_t status = VerbindungOeffnenRemote(p);
    ASSERT_GE(status, 0) << FehlerText(status).toStdString();
    const auto& v = verbindung();
    EXPECT_TRUE(v.VerbindungOffen);
    EXPECT_TRUE(v.VerbindungRemote);
    EXPECT_EQ(v.VerbindungText, QStringLiteral("COM86"));
    EXPECT_EQ(v.RemoteName, QStringLiteral("Station"));
    EXPECT_TRUE(v.LetzteVerbindungText.startsWith(QStringLiteral("Last connection ")));
    EXPECT_TRUE(v.LetzteVerbindungText.contains(QStringLiteral("CONNECT")))
        << v.LetzteVerbindungText.toStdString();
    // Two minutes of automatic disconnection are stored as 2 × 60 = 120 seconds.
    EXPECT_EQ(v.AutoTrennenSekunden, 120);
    // The connection counts from three seconds before the dial returned.
    EXPECT_EQ(StatusleistenText(), LadeText(269) + QStringLiteral("Station: ") + ZeitText(3.0 / 86400.0));
    ASSERT_FALSE(statusTexte.empty());
    // The last text sent to the status hook matches what the status bar shows now.
    EXPECT_EQ(statusTexte.back(), StatusleistenText());
    EXPECT_TRUE(meldungen.protokoll().empty());

    // Bus traffic runs over the line.
    std::int32_t id = 0;
    EXPECT_EQ(LeseID(1, id), 0);
    EXPECT_EQ(IDText(id), QStringLiteral("05212345"));

    // The line is up: ending asks, and No keeps it.
    meldungen.antworte(Meldungen::AntwortNein);
    VerbindungBeenden();
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(733));
    EXPECT_EQ(meldungen.meldungenNur()[0].knoepfe, Meldungen::JaNein);
    EXPECT_TRUE(v.VerbindungOffen);
    EXPECT_TRUE(v.VerbindungRemote);
    EXPECT_EQ(LeseID(3, id), 0) << "the line still carries the bus";

    // Two idle minutes and a second later the line is dropped.
    meldungen.leeren();
    // Activity is marked first, so the idle count starts here and not at the dial.
    MerkeAktivitaet();
    uhr.vorstellen(120000);
    EXPECT_FALSE(AutoTrennenPruefen());
    // At exactly 120 s idle the line stays up, and the countdown shows zero seconds.
    EXPECT_EQ(AutoTrennenText(), LadeText(409) + DauerText(0));
    uhr.vorstellen(1000);
    EXPECT_TRUE(AutoTrennenPruefen());
    EXPECT_FALSE(v.VerbindungRemote);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_TRUE(meldungen.meldungenNur()[0].text.startsWith(LadeText(792)));
    EXPECT_TRUE(portFrei());
}

TEST_F(ModemVerbindung, KeinTraegerMeldetDieModemantwortUndSchliesst) {
    const std::int16_t status = VerbindungOeffnenRemote(parameter(KeineAntwort));
    // The modem's NO CARRIER reply is returned as status -53. It is kept in the last-connection
    // text and also in the message, which ends with the matching error text and uses the
    // exclamation symbol.
    EXPECT_EQ(status, -53);
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_FALSE(verbindung().VerbindungRemote);
    EXPECT_TRUE(verbindung().LetzteVerbindungText.contains(QStringLiteral("NO CARRIER")));
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    const auto m = meldungen.meldungenNur()[0];
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("\n") + FehlerText(-53))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("NO CARRIER")));
    EXPECT_EQ(m.symbol, Meldungen::Ausrufezeichen);
    EXPECT_TRUE(portFrei());
}

TEST_F(ModemVerbindung, PasswortUeberDenDialogUndDanachGespeichert) {
    int gefragt = 0;
    // Replaces the password dialog. It counts the prompts and enters "geheim" with saving turned
    // on.
    setzePasswortAbfrage([&](const PasswortZugang& z) {
        ++gefragt;
        EXPECT_TRUE(GespeichertesPasswort(z).isEmpty()) << "nothing saved yet";
        return PasswortEingeben(GeheimerText("geheim"), true, z) == 0;
    });
    const std::int16_t status = VerbindungOeffnenRemote(parameter(MitPasswort));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(verbindung().VerbindungRemote);
    EXPECT_EQ(gespeichert, QStringLiteral("geheim"));
    std::int32_t id = 0;
    EXPECT_EQ(LeseID(1, id), 0);
    VerbindungSchliessen();
    EXPECT_TRUE(portFrei());

    // Automatic reading sends the saved password without asking.
    RemoteParameter p = parameter(MitPasswort);
    // With the stored password used and messages turned off, the dial sends "geheim" without
    // prompting again (gefragt stays 1) and shows nothing.
    p.gespeichertesPasswort = true;
    p.meldungenZeigen = false;
    EXPECT_EQ(VerbindungOeffnenRemote(p), 0);
    EXPECT_EQ(gefragt, 1);
    EXPECT_TRUE(verbindung().VerbindungRemote);
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(ModemVerbindung, AbgebrochenerOderFalscherLoginLaesstDenPortZu) {
    struct Fall {
        const char* was;
        std::optional<QString> passwort; // nullopt: Cancel
    };
    for (const Fall& f : {Fall{"cancel", std::nullopt}, Fall{"wrong password", QStringLiteral("falsch")}}) {
        SCOPED_TRACE(f.was);
        meldungen.leeren();
        setzePasswortAbfrage([&](const PasswortZugang& z) {
            if (!f.passwort) {
                PasswortAbbrechen();
                return false;
            }
            return PasswortEingeben(GeheimerText(f.passwort->toUtf8()), false, z) == 0;
        });
        // Both a cancelled prompt and a wrong password end the dial with -57 and free the port.
        // Only the wrong password also shows an error starting with -59.
        EXPECT_EQ(VerbindungOeffnenRemote(parameter(MitPasswort)), -57);
        EXPECT_FALSE(verbindung().VerbindungOffen);
        EXPECT_FALSE(verbindung().VerbindungRemote);
        EXPECT_TRUE(portFrei());
        if (f.passwort) {
            ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
            EXPECT_TRUE(meldungen.meldungenNur()[0].text.startsWith(QStringLiteral("Error -59")))
                << meldungen.meldungenNur()[0].text.toStdString();
        }
    }
}

TEST_F(ModemVerbindung, VerstummterBusBeiStehenderLeitungFragtVorDemTrennen) {
    ASSERT_GE(VerbindungOeffnenRemote(parameter(OhnePasswort)), 0);
    dxsim::FaultConfig stumm;
    // A loss rate of 1.0 drops every bus telegram while the modem itself still answers.
    stumm.lossRate = 1.0;
    sim->setFaults(stumm);
    meldungen.antworte(Meldungen::AntwortOk);
    // The user is asked before disconnecting; answering OK closes the connection and frees the
    // port.
    EXPECT_TRUE(PruefeVerloreneLeitung());
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(842))
        << "the modem still answers, only the bus is silent";
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_TRUE(portFrei());
}

} // namespace
