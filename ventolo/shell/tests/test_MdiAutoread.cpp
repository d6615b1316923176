// The main window's automatic reading, offscreen, against the demo bus of the
// simulator: the timer runs a due job (toolbar hidden and panel 5 showing the
// run meanwhile), asks first while the connection is in use, and leaves the
// jobs to another runner that holds the lock.

#include "MdiDemoBus.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "autoread/Autoread.h"
#include "autoread/AutoreadBus.h"
#include "autoread/frm_AutoreadQuest.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/Texte.h"
#include "connection/Verbindung.h"
#include "dxsim/Simulator.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class MdiAutoreadTest : public MdiAufDemoBus {
protected:
    MdiAutoreadTest() : MdiAufDemoBus(73) {}

    void vorDemHauptfenster() override {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ausgabe = ordner.path() + QStringLiteral("/daten");
        QDir().mkpath(ausgabe);
        // A daily job at midnight over two loggers, due since today 00:00.
        AutoreadAuftrag a;
        a.name = QStringLiteral("Nightly");
        a.anschluss = QStringLiteral("Demo");
        a.datei = ausgabe + QStringLiteral("/cold");
        a.zyklus = ZyklusTaeglich;
        const double gestern = std::floor(JetztOle()) - 1.0;
        a.logger = {{0x05212345, 1, gestern, 0.0}, {0x00254321, 3, gestern, 0.0}};
        autoread().aktiv = true;
        autoread().protokoll = ausgabe + QStringLiteral("/report.txt");
        FuegeAutoreadAuftragHinzu(a);
        ASSERT_TRUE(SpeichereAutoreadAuftraege());
        autoread() = AutoreadZustand{};
    }
    void nachDemHauptfenster() override {
        // Start-up is over: its countdown would ask first.
        shell().StartCountdown = 0;
    }
    void vorDemSchliessen() override { VerbindungSchliessen(); }

    QTimer* timer() const { return mdi->findChild<QTimer*>(QStringLiteral("Timer1")); }
    QString panel() const { return mdi->findChild<QLabel*>(QStringLiteral("autoread"))->text(); }
    QToolBar* toolbar() const { return mdi->findChild<QToolBar*>(QStringLiteral("Toolbar1")); }

    QStringList bericht() const {
        QFile f(ausgabe + QStringLiteral("/report.txt"));
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString ausgabe;
};

TEST_F(MdiAutoreadTest, DerTimerLiestEinenFaelligenAuftragUndZeigtDenLaufAn) {
    ASSERT_EQ(panel(), LadeText(974));
    // What the window shows while the run reads (the progress window lets
    // events through between blocks).
    bool waehrendVersteckt = false;
    QString waehrendText;
    QTimer beobachter;
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        if (autoread().laeuft) {
            waehrendVersteckt = waehrendVersteckt || !toolbar()->isVisible();
            waehrendText = panel();
        }
    });
    beobachter.start(5);

    mdi->Timer1_Timer();

    EXPECT_TRUE(waehrendVersteckt);
    EXPECT_EQ(waehrendText, LadeText(976));
    const QStringList zeilen = bericht();
    ASSERT_EQ(zeilen.size(), 2) << zeilen.join('\n').toStdString();
    EXPECT_TRUE(zeilen[0].contains(QStringLiteral("Demo\\05212345: ") + LadeText(884)));
    EXPECT_TRUE(zeilen[1].contains(QStringLiteral("Demo\\00254321: ") + LadeText(884)));
    EXPECT_EQ(QDir(ausgabe).entryList({QStringLiteral("*.pv1")}, QDir::Files).size(), 2);
    EXPECT_TRUE(toolbar()->isVisible());
    EXPECT_EQ(panel(), LadeText(974));
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_TRUE(meldungen.meldungenNur().empty());

    // Nothing is due any more.
    mdi->Timer1_Timer();
    EXPECT_EQ(bericht().size(), 2);
}

TEST_F(MdiAutoreadTest, MitOffenerVerbindungFragtDerCountdownZuerstUndAbbrechenVerschiebt) {
    ASSERT_GE(VerbindungOeffnenLokal(Port, 2), 0);
    verbindung().AnschlussName = QStringLiteral("Demo");
    QString frage;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<frm_AutoreadQuest*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        frage = dialog->findChild<QLabel*>(QStringLiteral("Message"))->text();
        dialog->findChild<QPushButton*>(QStringLiteral("btn_Cancel"))->click();
    });

    mdi->Timer1_Timer();

    EXPECT_TRUE(frage.startsWith(LadeText(816))) << frage.toStdString();
    EXPECT_TRUE(bericht().isEmpty());
    EXPECT_GT(autoread().verschoben, 0.0);
    // The user's connection was left as it was.
    EXPECT_TRUE(verbindung().VerbindungOffen);
    EXPECT_EQ(panel(), LadeText(974));
    EXPECT_TRUE(toolbar()->isVisible());
    // Within five minutes the timer asks nothing again.
    mdi->Timer1_Timer();
    EXPECT_TRUE(bericht().isEmpty());
}

TEST_F(MdiAutoreadTest, EinAndererLaeuferMitDerSperreLaesstDemFensterNichtsZuTun) {
    AutoreadSperre sperre;
    ASSERT_TRUE(sperre.nehmen());

    mdi->Timer1_Timer();

    EXPECT_TRUE(bericht().isEmpty());
    EXPECT_FALSE(autoread().laeuft);
    EXPECT_TRUE(toolbar()->isVisible());
}

} // namespace
