// Starting and stopping recordings as a user does it, offscreen against the
// demo bus: two logger windows, the toolbar's start key and its dialog, then
// the stop key and its dialog. The simulated loggers are asked afterwards
// what they really do.

#include "MdiDemoBus.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "choicectl/Logger.h"
#include "connection/LoggerStart.h"
#include "connection/frm_Logger.h"
#include "connection/frm_LoggerLoeschen.h"
#include "connection/frm_LoggerStarten.h"
#include "connection/frm_LoggerStoppen.h"
#include "dxlink32.h"
#include "dxsim/Simulator.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

class LoggerStartenStoppen : public MdiAufDemoBus {
protected:
    LoggerStartenStoppen() : MdiAufDemoBus(89) {}

    void nachDemHauptfenster() override { ASSERT_GT(DXOpenCom(Port, 9600, 2), 0); }
    void nachDemSchliessen() override { DXCloseCom(); }

    // Runs `handeln` on the dialog of type T once it is up, while the code
    // that showed it waits in its event loop.
    template <class T> void sobaldOffen(std::function<void(T*)> handeln) {
        auto* bediener = new QTimer(mdi.get());
        QObject::connect(bediener, &QTimer::timeout, [bediener, handeln] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<T*>(w); d != nullptr && d->isVisible()) {
                    bediener->stop();
                    bediener->deleteLater();
                    handeln(d);
                    return;
                }
            }
        });
        bediener->start(20);
    }

    QAction* taste(const char* name) const { return mdi->findChild<QAction*>(QString::fromLatin1(name)); }

    dxsim::LoggerSnapshot imLogger(int adresse) {
        auto s = sim->loggerSnapshot(adresse);
        EXPECT_TRUE(s) << adresse;
        return s ? *s : dxsim::LoggerSnapshot{};
    }
};

TEST_F(LoggerStartenStoppen, TwoDemoLoggersStartedFromTheDialogAndStoppedFromTheToolbar) {
    ASSERT_TRUE(mdi->oeffneLiveLoggerFenster(QStringLiteral("Lager"), 1));
    ASSERT_TRUE(mdi->oeffneLiveLoggerFenster(QStringLiteral("Kuehlraum"), 3));
    EXPECT_TRUE(taste("start")->isVisible());
    EXPECT_TRUE(taste("stop")->isVisible());
    const auto vorher1 = imLogger(1);

    // Start: every logger ticked, a 10 minute interval, memory that stops when full.
    bool gesehen = false;
    sobaldOffen<frm_LoggerStarten>([&](frm_LoggerStarten* d) {
        gesehen = true;
        auto* liste = d->findChild<Logger*>(QStringLiteral("Logger1"));
        EXPECT_TRUE(liste->isVisible());
        EXPECT_EQ(liste->Loggercount(), 2);
        EXPECT_TRUE(liste->Item(1) && liste->Item(2));
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("txb_CycleTime"))->text(), DauerText(900));
        EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("opt_Start_0"))->isChecked());
        d->findChild<QLineEdit*>(QStringLiteral("txb_CycleTime"))->setText(QStringLiteral("10 min"));
        d->findChild<QRadioButton*>(QStringLiteral("opt_Memory_1"))->setChecked(true);
        meldungen.antworte(Meldungen::AntwortJa); // 744: the loggers record
        d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    taste("start")->trigger();
    ASSERT_TRUE(gesehen);
    ASSERT_FALSE(meldungen.protokoll().empty());
    EXPECT_EQ(meldungen.protokoll()[0].text, LadeText(744));
    EXPECT_TRUE(meldungen.allesVerbraucht());

    for (int a : {1, 3}) {
        SCOPED_TRACE(a);
        const auto s = imLogger(a);
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.interval, 600);
        EXPECT_FALSE(s.ringMemory);
        EXPECT_LE(s.storedValues, 1);
    }
    EXPECT_GT(vorher1.storedValues, imLogger(1).storedValues);
    for (frm_Logger* f : {mdi->loggerFenster(1), mdi->loggerFenster(2)}) {
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->dokument().LoggerAktiv);
        EXPECT_EQ(f->dokument().P_Zykluszeit, 600);
        EXPECT_FALSE(f->dokument().LoggerRingMemory);
    }
    EXPECT_TRUE(taste("stop")->isVisible());

    // Stop from the toolbar: both listed, each asked for.
    meldungen.leeren();
    gesehen = false;
    sobaldOffen<frm_LoggerStoppen>([&](frm_LoggerStoppen* d) {
        gesehen = true;
        EXPECT_EQ(d->findChild<Logger*>(QStringLiteral("Logger1"))->Loggercount(), 2);
        meldungen.antworte(Meldungen::AntwortJa);
        meldungen.antworte(Meldungen::AntwortJa);
        d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    taste("stop")->trigger();
    ASSERT_TRUE(gesehen);
    const auto fragen = meldungen.meldungenNur();
    ASSERT_EQ(fragen.size(), 2u);
    EXPECT_EQ(fragen[0].text, LadeText(780)) << "the logger with clock";
    EXPECT_EQ(fragen[1].text, LadeText(779) + QLatin1Char('\n') + LadeText(780));
    EXPECT_EQ(fragen[0].knoepfe, Meldungen::JaNeinAbbrechen);
    EXPECT_EQ(imLogger(1).state, 0);
    EXPECT_EQ(imLogger(3).state, 0);
    EXPECT_FALSE(taste("stop")->isVisible());
    EXPECT_FALSE(mdi->loggerFenster(1)->findChild<QAction*>(QStringLiteral("mnu_LStop"))->isVisible());
    EXPECT_TRUE(mdi->loggerFenster(1)->findChild<QAction*>(QStringLiteral("mnu_LStart"))->isVisible());
}

TEST_F(LoggerStartenStoppen, LoggerKeysFollowTheWindowsAndRestWhileMemoryIsRead) {
    // No logger window: nothing to start, stop or clear.
    EXPECT_FALSE(taste("start")->isVisible());
    EXPECT_FALSE(taste("stop")->isVisible());
    EXPECT_FALSE(taste("clear")->isEnabled());
    EXPECT_FALSE(taste("mnu_LStart")->isVisible());

    // A recording logger can be started and stopped; it is cleared only once halted.
    ASSERT_TRUE(mdi->oeffneLiveLoggerFenster(QStringLiteral("Transport"), 4));
    EXPECT_TRUE(taste("start")->isVisible());
    EXPECT_TRUE(taste("stop")->isVisible());
    EXPECT_TRUE(taste("mnu_LStop")->isVisible());
    EXPECT_FALSE(taste("clear")->isEnabled());
    EXPECT_FALSE(taste("mnu_LLoeschen")->isEnabled());

    beschaeftigt().LeseAktiv = true;
    mdi->CheckMDIMenues();
    for (const char* k : {"start", "stop", "read", "clear", "mnu_LStart", "mnu_LStop", "mnu_LLoeschen"}) {
        EXPECT_FALSE(taste(k)->isEnabled()) << k;
    }
    beschaeftigt().LeseAktiv = false;
    mdi->CheckMDIMenues();
    EXPECT_TRUE(taste("start")->isEnabled());
}

TEST_F(LoggerStartenStoppen, TheClearDialogWithOneLoggerOnlyAsksAndCancelKeepsTheData) {
    ASSERT_TRUE(mdi->oeffneLiveLoggerFenster(QStringLiteral("Lager"), 1));
    const auto vorher = imLogger(1);
    frm_LoggerLoeschen dialog(*mdi, mdi.get());
    ASSERT_EQ(dialog.logger().size(), 1u);
    meldungen.antworte(Meldungen::AntwortAbbrechen);
    // One live logger: OK is pressed as soon as the dialog shows.
    dialog.exec();
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(603));
    EXPECT_EQ(meldungen.meldungenNur()[0].knoepfe, Meldungen::OkAbbrechen);
    const auto s = imLogger(1);
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.recordings, vorher.recordings);
    EXPECT_GE(s.storedValues, vorher.storedValues);
}

TEST_F(LoggerStartenStoppen, APassedStartTimeMovesOnUntilTheUserTypesOne) {
    ASSERT_TRUE(mdi->oeffneLiveLoggerFenster(QStringLiteral("Kuehlraum"), 3));
    frm_LoggerStarten dialog(*mdi, mdi.get());
    auto* datum = dialog.findChild<QLineEdit*>(QStringLiteral("txb_StartDate"));
    auto* zeit = dialog.findChild<QLineEdit*>(QStringLiteral("txb_StartTime"));
    // One logger: no list; the external start is offered for it.
    EXPECT_FALSE(dialog.findChild<Logger*>(QStringLiteral("Logger1"))->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("opt_Start_2"))->isVisibleTo(&dialog));

    const double gestern = JetztAufMinute() - 1.0;
    datum->setText(DatumText(gestern));
    dialog.StartTimer_Timer();
    // The current minute (a minute may have begun meanwhile).
    EXPECT_NEAR(DatumZeitAusFeldern(zeit->text(), datum->text()), JetztAufMinute(), 1.5 / 1440);

    // What the user typed stays, even in the past.
    datum->clear();
    QTest::keyClicks(datum, DatumText(gestern));
    dialog.StartTimer_Timer();
    EXPECT_EQ(datum->text(), DatumText(gestern));
}

} // namespace
