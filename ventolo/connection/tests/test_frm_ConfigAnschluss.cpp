#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "ScriptedMeldungen.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/LoggerFensterHost.h"
#include "connection/frm_ConfigAnschluss.h"
#include "shell/MDI.h"

namespace {

// Counts what the dialog asks of the main window; opens no windows.
struct ZaehlenderHost : LoggerFensterHost {
    int pruefungen = 0;
    bool oeffneLiveLoggerFenster(const QString&, std::int16_t) override { return false; }
    bool aktiviereLiveLoggerFenster(std::int16_t) override { return false; }
    void schliesseLiveLoggerFenster() override {}
    void pruefeVerbindung() override { ++pruefungen; }
    std::vector<LiveLoggerFenster*> liveLoggerFenster() override { return {}; }
};

// A temporary profile whose connection list holds the given (name, converter) entries.
class Verbindungsdialog : public ::testing::Test {
protected:
    void SetUp() override {
        setzeEinstellungsOrdner(ordner.path());
        setzeSprachbasis(BasisEnglisch);
        verbindung() = Verbindungszustand{};
        // The entries name port 1; it must never reach a real serial port of the machine.
        portsVorher_ = qgetenv("DXLINK_PORTS");
        qputenv("DXLINK_PORTS", "1=/nonexistent/ventolo-test-port");
    }
    void TearDown() override {
        setzeEinstellungsOrdner(QString());
        verbindung() = Verbindungszustand{};
        if (portsVorher_.isNull()) {
            qunsetenv("DXLINK_PORTS");
        } else {
            qputenv("DXLINK_PORTS", portsVorher_);
        }
    }
    QByteArray portsVorher_;

    void liste(const std::vector<std::pair<QString, int>>& eintraege) {
        QSettings s(verbindungsSpeicherDatei(), QSettings::IniFormat);
        s.setValue(QStringLiteral("List/Count"), QString::number(eintraege.size()));
        for (std::size_t i = 0; i < eintraege.size(); ++i) {
            const QString n = QString::number(i + 1);
            s.setValue(QStringLiteral("List/Name") + n, eintraege[i].first);
            s.setValue(QStringLiteral("List/Port") + n, QStringLiteral("1"));
            s.setValue(QStringLiteral("List/Converter") + n, QString::number(eintraege[i].second));
            s.setValue(QStringLiteral("List/ConnectionIsRemote") + n, QStringLiteral("0"));
            s.setValue(QStringLiteral("List/AdditionalDelay") + n, QStringLiteral("0"));
        }
        if (!eintraege.empty()) {
            s.setValue(QStringLiteral("Selected/Name"), eintraege[0].first);
            s.setValue(QStringLiteral("Selected/Converter"), QString::number(eintraege[0].second));
            s.setValue(QStringLiteral("Selected/Port"), QStringLiteral("1"));
        }
    }

    std::unique_ptr<frm_ConfigAnschluss> dialog() {
        Connections::Optionen o;
        o.speicherPfad = verbindungsSpeicherDatei();
        o.passwoerter = portlist::dateiPasswortSpeicher(ordner.filePath(QStringLiteral("pw")));
        return std::make_unique<frm_ConfigAnschluss>(o, nullptr);
    }

    // Shows the dialog modally; `waehrend` runs once it is up (unless it closed itself already).
    static int zeige(frm_ConfigAnschluss& d, std::function<void()> waehrend = {}) {
        QTimer::singleShot(50, &d, [&d, waehrend]() {
            if (d.isVisible() && waehrend) {
                waehrend();
            }
            if (d.isVisible()) {
                d.reject();
            }
        });
        return d.exec();
    }

    static QPushButton* knopf(const QWidget& d, const char* name) {
        return d.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QTemporaryDir ordner;
    ScriptedMeldungen meldungen;
};

TEST_F(Verbindungsdialog, ModesSetCaptionsButtonsAndEditing) {
    liste({{QStringLiteral("Labor"), 2}, {QStringLiteral("Halle"), 3}});
    struct Fall {
        bool oeffnen, autoread;
        int titel, ok;
        bool abbrechen, bearbeiten;
    };
    for (const Fall& f : {Fall{false, false, 21, 200, true, true}, Fall{true, false, 20, 220, true, false},
                          Fall{true, true, 22, 200, false, false}}) {
        auto d = dialog();
        d->ShowForOpeningLogger = f.oeffnen;
        d->LoggerFuerAutoread = f.autoread;
        zeige(*d, [&]() {
            EXPECT_EQ(d->windowTitle(), LadeText(f.titel));
            EXPECT_EQ(knopf(*d, "btn_Ok")->text(), LadeText(f.ok));
            EXPECT_EQ(knopf(*d, "btn_Cancel")->isVisible(), f.abbrechen);
            EXPECT_EQ(d->Connections1()->EditButtons(), f.bearbeiten);
            EXPECT_TRUE(knopf(*d, "btn_Ok")->isEnabled());
            if (f.abbrechen) {
                // OK stands above Cancel.
                EXPECT_LT(knopf(*d, "btn_Ok")->geometry().bottom(),
                          knopf(*d, "btn_Cancel")->geometry().top());
            }
        });
    }
    EXPECT_FALSE(versionstexte().Anschlussliste.isEmpty());
}

TEST_F(Verbindungsdialog, ConfigureWithAnEmptyListAllowsOnlyCancel) {
    auto d = dialog();
    const int ergebnis = zeige(*d, [&]() {
        EXPECT_FALSE(knopf(*d, "btn_Ok")->isEnabled());
        knopf(*d, "btn_Cancel")->click();
    });
    EXPECT_EQ(ergebnis, QDialog::Rejected);
    EXPECT_FALSE(verbindung().VerbindungOffen);
}

// Cancel asks the owner of the connection to check whether anything still
// uses it, but only when there is a connection it could concern.
TEST_F(Verbindungsdialog, CancelAsksForTheConnectionCheckOnlyWithConnections) {
    for (const bool mitEintrag : {false, true}) {
        liste(mitEintrag ? std::vector<std::pair<QString, int>>{{QStringLiteral("Labor"), 4}}
                         : std::vector<std::pair<QString, int>>{});
        auto d = dialog();
        ZaehlenderHost host;
        d->Host = &host;
        zeige(*d, [&]() { knopf(*d, "btn_Cancel")->click(); });
        EXPECT_EQ(host.pruefungen, mitEintrag ? 1 : 0) << (mitEintrag ? "one connection" : "empty list");
    }
}

TEST_F(Verbindungsdialog, OpeningWithASingleConnectionTakesItWithoutWaiting) {
    liste({{QStringLiteral("Labor"), 4}});
    auto d = dialog();
    d->ShowForOpeningLogger = true;
    bool gewartet = false;
    const int ergebnis = zeige(*d, [&]() { gewartet = true; });
    EXPECT_FALSE(gewartet);
    EXPECT_EQ(ergebnis, QDialog::Accepted);
    EXPECT_EQ(verbindung().Pegelwandler, 4);
}

TEST_F(Verbindungsdialog, OpeningWithSeveralConnectionsWaitsForTheChoice) {
    liste({{QStringLiteral("Labor"), 4}, {QStringLiteral("Halle"), 2}});
    auto d = dialog();
    d->ShowForOpeningLogger = true;
    bool gewartet = false;
    const int ergebnis = zeige(*d, [&]() {
        gewartet = true;
        knopf(*d, "btn_Ok")->click();
    });
    EXPECT_TRUE(gewartet);
    EXPECT_EQ(ergebnis, QDialog::Accepted);
}

TEST_F(Verbindungsdialog, OpeningWhileALiveLoggerIsOpenLeavesTheDialogAtOnce) {
    liste({{QStringLiteral("Labor"), 4}, {QStringLiteral("Halle"), 2}});
    MDI mdi;
    mdi.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    fensterregister().zuruecksetzen();
    mdi.OeffneLoggerFenster(QStringLiteral("Live"), 3, false);
    auto d = dialog();
    d->ShowForOpeningLogger = true;
    bool gewartet = false;
    const int ergebnis = zeige(*d, [&]() { gewartet = true; });
    EXPECT_FALSE(gewartet);
    EXPECT_EQ(ergebnis, QDialog::Rejected);
    fensterregister().zuruecksetzen();
}

TEST_F(Verbindungsdialog, AutoreadModeKeepsTheChosenName) {
    liste({{QStringLiteral("Labor"), 4}, {QStringLiteral("Halle"), 2}});
    auto d = dialog();
    d->ShowForOpeningLogger = true;
    d->LoggerFuerAutoread = true;
    EXPECT_EQ(zeige(*d, [&]() { knopf(*d, "btn_Ok")->click(); }), QDialog::Accepted);
    EXPECT_EQ(d->AutoreadAnschlussName, QStringLiteral("Labor"));
}

TEST_F(Verbindungsdialog, DeletingOrRenamingAConnectionMovesItsRecentLoggers) {
    liste({{QStringLiteral("Labor"), 4}});
    LetzterLogger l;
    l.adresse = 3;
    l.id = 12345;
    l.namen = {QStringLiteral("Kühlraum")};
    ASSERT_TRUE(SpeichereLetzteLogger({l}, 1, QStringLiteral("Labor")));
    auto d = dialog();
    QVector<LetzterLogger> gelesen;

    emit d->Connections1()->ItemChangeName(QStringLiteral("Labor"), QStringLiteral("Keller"));
    EXPECT_EQ(GetRecentLoggers(QStringLiteral("Labor"), gelesen), -1);
    EXPECT_EQ(GetRecentLoggers(QStringLiteral("Keller"), gelesen), 1);

    emit d->Connections1()->ItemDelete(QStringLiteral("Keller"));
    EXPECT_EQ(GetRecentLoggers(QStringLiteral("Keller"), gelesen), -1);
}

} // namespace
