// The connection dialog in open-logger mode opens the chosen connection:
// a one-entry list on the simulated demo bus, accepted by itself.

#include "VerbindungSimHilfe.h"

#include "base/Einstellungen.h"
#include "connection/frm_ConfigAnschluss.h"

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Each test runs against the built-in demo scenario on the simulated bus, with a temporary folder
// for the settings.
class VerbindungsdialogSim : public VerbindungSim {
protected:
    void SetUp() override {
        starte(eingebaut("demo"));
        setzeEinstellungsOrdner(ordner.path());
    }
    void TearDown() override {
        setzeEinstellungsOrdner(QString());
        VerbindungSim::TearDown();
    }

    // Writes a one-entry connection list to the INI store and selects that entry by its name, as
    // the dialog would read it.
    void eintrag(int port, int wandler) {
        QSettings s(verbindungsSpeicherDatei(), QSettings::IniFormat);
        s.setValue(QStringLiteral("List/Count"), QStringLiteral("1"));
        s.setValue(QStringLiteral("List/Name1"), QStringLiteral("Demo"));
        s.setValue(QStringLiteral("List/Port1"), QString::number(port));
        s.setValue(QStringLiteral("List/Converter1"), QString::number(wandler));
        s.setValue(QStringLiteral("List/ConnectionIsRemote1"), QStringLiteral("0"));
        s.setValue(QStringLiteral("List/AdditionalDelay1"), QStringLiteral("0"));
        s.setValue(QStringLiteral("Selected/Name"), QStringLiteral("Demo"));
    }

    int zeige(bool oeffnen) {
        Connections::Optionen o;
        o.speicherPfad = verbindungsSpeicherDatei();
        // Passwords go to a file inside the temporary folder, so nothing is written outside the
        // test.
        o.passwoerter = portlist::dateiPasswortSpeicher(ordner.filePath(QStringLiteral("pw")));
        frm_ConfigAnschluss d(o, nullptr);
        d.ShowForOpeningLogger = oeffnen;
        // A dialog that did not go by itself gets OK clicked (configure mode).
        QTimer::singleShot(200, &d, [&d] {
            if (d.isVisible())
                d.findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
            if (d.isVisible())
                d.reject();
        });
        return d.exec();
    }

    QTemporaryDir ordner;
};

TEST_F(VerbindungsdialogSim, OkImOeffnenModusOeffnetDieGewaehlteVerbindung) {
    eintrag(Port, 0);
    // Accepting in open mode leaves the port open, so portFrei reports it as taken.
    EXPECT_EQ(zeige(true), QDialog::Accepted);
    EXPECT_TRUE(verbindung().VerbindungOffen);
    EXPECT_FALSE(verbindung().VerbindungRemote);
    EXPECT_EQ(verbindung().VerbindungText, QStringLiteral("COM86 (Varnok)"));
    EXPECT_EQ(verbindung().Pegelwandler, 0);
    EXPECT_FALSE(portFrei());
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(VerbindungsdialogSim, KonfigurierenOeffnetNichts) {
    // Converter 2 is stored, but configure mode only saves the choice and leaves the port free.
    eintrag(Port, 2);
    EXPECT_EQ(zeige(false), QDialog::Accepted);
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_TRUE(portFrei());
}

TEST_F(VerbindungsdialogSim, FehlgeschlagenesOeffnenWirdGemeldet) {
    // The next port number has no simulated device behind it, so opening fails and one error
    // message is shown.
    eintrag(Port + 1, 2);
    zeige(true);
    EXPECT_FALSE(verbindung().VerbindungOffen);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_TRUE(meldungen.meldungenNur()[0].text.startsWith(LadeText(718)));
}

} // namespace
