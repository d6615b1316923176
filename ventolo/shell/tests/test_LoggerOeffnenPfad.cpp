// The first half of the program's main job, offscreen, against the demo bus
// of the simulator: Logger > Open -> connection dialog -> open-loggers dialog
// (search) -> OK -> one window per logger with its device tab; live values
// after timer ticks; closing the last window closes the connection.

#include "MdiDemoBus.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "base/frm_WaitProgress.h"
#include "choicectl/Logger.h"
#include "connection/frm_Logger.h"
#include "connection/frm_LoggerLesen.h"
#include "connection/frm_LoggerOeffnen.h"
#include "dxsim/Simulator.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QShortcut>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

class LoggerOeffnenPfad : public MdiAufDemoBus {
protected:
    LoggerOeffnenPfad() : MdiAufDemoBus(88) {}

    static QString zelle(frm_Logger* f, const char* gitter, int zeile, int spalte) {
        auto* g = f->findChild<QTableWidget*>(QString::fromLatin1(gitter));
        const QTableWidgetItem* item = g ? g->item(zeile, spalte) : nullptr;
        return item ? item->text() : QString();
    }
};

TEST_F(LoggerOeffnenPfad, FromTheMenuToThreeLiveWindowsAndBack) {
    // While the open-loggers dialog is up: once its search has filled the
    // list, note what it shows and press OK.
    QStringList gesehen;
    bool gesucht = false;
    QTimer bediener;
    QObject::connect(&bediener, &QTimer::timeout, [&] {
        frm_LoggerOeffnen* d = frm_LoggerOeffnen::offen();
        if (d == nullptr || !d->isVisible()) {
            return;
        }
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("btn_Ok"));
        if (ok == nullptr || !ok->isEnabled()) {
            return;
        }
        gesucht = true;
        for (const LetzterLogger& l : d->liste()) {
            gesehen << QString::number(l.adresse);
        }
        bediener.stop();
        ok->click();
    });
    bediener.start(50);
    mdi->findChild<QAction*>(QStringLiteral("mnu_LOeffnen"))->trigger();

    ASSERT_TRUE(gesucht);
    gesehen.sort();
    EXPECT_EQ(gesehen, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_TRUE(meldungen.protokoll().empty())
        << (meldungen.letzte() ? meldungen.letzte()->text.toStdString() : "");
    EXPECT_TRUE(verbindung().VerbindungOffen);
    EXPECT_EQ(frm_LoggerOeffnen::offen(), nullptr);

    // The list is stored for the connection: the next opening needs no search.
    QVector<LetzterLogger> gespeichert;
    EXPECT_EQ(GetRecentLoggers(QStringLiteral("Demo"), gespeichert), 3);

    const auto fenster = loggerFenster();
    ASSERT_EQ(fenster.size(), 3u);
    for (frm_Logger* f : fenster) {
        const LoggerDokument& d = f->dokument();
        SCOPED_TRACE(f->windowTitle().toStdString());
        EXPECT_TRUE(
            f->windowTitle().endsWith(f->findChild<QLabel*>(QStringLiteral("lbl_ID"))->text().left(8)));
        EXPECT_FALSE(f->findChild<QLabel*>(QStringLiteral("lbl_Type"))->text().isEmpty());
        EXPECT_FALSE(f->findChild<QLabel*>(QStringLiteral("lbl_LoggerMeldung"))->text().isEmpty());
        EXPECT_EQ(zelle(f, "grd_Logger", 1, 0), LadeText(956));
        EXPECT_FALSE(zelle(f, "grd_Logger", 1, 1).isEmpty());
        EXPECT_GT(d.P_Zykluszeit, 0);
    }

    // A few ticks of the main window's timer poll the live values.
    for (int i = 0; i < 12; ++i) {
        mdi->Timer1_Timer();
        QCoreApplication::processEvents();
    }
    for (frm_Logger* f : fenster) {
        SCOPED_TRACE(f->windowTitle().toStdString());
        EXPECT_FALSE(zelle(f, "grd_Messungen", 1, 1).isEmpty());
    }

    // Closing the last window that uses the connection closes it.
    for (QMdiSubWindow* sub : mdi->mdiArea()->subWindowList()) {
        sub->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_TRUE(loggerFenster().empty());
}

// Cancel in the open-loggers dialog leaves no connection behind that nothing uses.
TEST_F(LoggerOeffnenPfad, CancellingTheOpenLoggersDialogClosesTheConnection) {
    QTimer bediener;
    QObject::connect(&bediener, &QTimer::timeout, [&] {
        frm_LoggerOeffnen* d = frm_LoggerOeffnen::offen();
        if (d == nullptr || !d->isVisible() ||
            !d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->isEnabled()) {
            return;
        }
        bediener.stop();
        d->findChild<QPushButton*>(QStringLiteral("btn_Cancel"))->click();
    });
    bediener.start(50);
    mdi->findChild<QAction*>(QStringLiteral("mnu_LOeffnen"))->trigger();
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_TRUE(loggerFenster().empty());
}

// The second half: two loggers opened, both read in full from the toolbar,
// then again over a range; the tables fill with what the loggers recorded.
TEST_F(LoggerOeffnenPfad, ReadingTwoLoggersAllDataAndThenARange) {
    QTimer bediener;
    QObject::connect(&bediener, &QTimer::timeout, [&] {
        frm_LoggerOeffnen* d = frm_LoggerOeffnen::offen();
        if (d == nullptr || !d->isVisible() ||
            !d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->isEnabled()) {
            return;
        }
        if (d->liste().size() < 3) {
            return;
        }
        bediener.stop();
        // The multi-recording logger (address 4) stays closed.
        auto* liste = d->findChild<Logger*>(QStringLiteral("Logger1"));
        for (int i = 0; i < d->liste().size(); ++i) {
            liste->setItem(i + 1, d->liste()[i].adresse != 4);
        }
        d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    bediener.start(50);
    mdi->findChild<QAction*>(QStringLiteral("mnu_LOeffnen"))->trigger();
    const auto fenster = loggerFenster();
    ASSERT_EQ(fenster.size(), 2u);
    meldungen.leeren();

    QAction* lesen = mdi->findChild<QToolBar*>(QStringLiteral("Toolbar1"))
                         ->findChild<QAction*>(QStringLiteral("read"), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(lesen->isVisible());

    // The read dialog: note what it lists and which option it offers, then
    // press OK; meanwhile watch the progress window.
    QStringList gelistet;
    bool warteGesehen = false;
    std::function<void(frm_LoggerLesen&)> imDialog;
    QTimer dialogBediener;
    // A timer does not fire again while its own slot runs the reading: the
    // progress window is watched by a second one.
    QTimer beobachter;
    QObject::connect(&beobachter, &QTimer::timeout, [&] {
        if (frm_WaitProgress::vorhanden() && frm_WaitProgress::instanz().isVisible()) {
            warteGesehen = true;
        }
    });
    beobachter.start(1);
    QObject::connect(&dialogBediener, &QTimer::timeout, [&] {
        auto* d = qobject_cast<frm_LoggerLesen*>(QApplication::activeModalWidget());
        if (d == nullptr || !d->isVisible()) {
            return;
        }
        gelistet.clear();
        for (LiveLoggerFenster* f : d->gelistet()) {
            gelistet << f->titel();
        }
        imDialog(*d);
        d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    dialogBediener.start(20);

    imDialog = [](frm_LoggerLesen& d) {
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("opt_Bereich_0"))->isChecked());
        EXPECT_FALSE(d.findChild<QLabel*>(QStringLiteral("lbl_LoadInfo"))->text().isEmpty());
    };
    lesen->trigger();
    EXPECT_EQ(gelistet.size(), 2);
    EXPECT_TRUE(warteGesehen) << "the progress window shows while values come";
    EXPECT_FALSE(frm_WaitProgress::instanz().isVisible()) << "and closes after";
    EXPECT_FALSE(beschaeftigt().LeseAktiv);
    EXPECT_TRUE(meldungen.protokoll().empty())
        << (meldungen.letzte() ? meldungen.letzte()->text.toStdString() : "");

    for (frm_Logger* f : fenster) {
        SCOPED_TRACE(f->windowTitle().toStdString());
        const LoggerDokument& d = f->dokument();
        ASSERT_GT(d.P_Daten_Datensaetze(), 0);
        EXPECT_TRUE(d.Geaendert);
        for (std::int32_t k = 1; k <= d.P_Daten_Serien(); ++k) {
            const std::vector<double> soll = sim->recordedValues(d.Kanal(1).Adresse, k - 1);
            ASSERT_GE(soll.size(), std::size_t(d.P_Daten_Datensaetze()));
            for (std::int32_t j = 1; j <= d.P_Daten_Datensaetze(); ++j) {
                ASSERT_EQ(d.P_Daten_Y(k, j), LoggerDokument::AusBibliothekswert(soll[std::size_t(j - 1)]))
                    << "channel " << k << " record " << j;
            }
        }
        auto* tabelle = f->findChild<QTableView*>(QStringLiteral("grd_Daten"));
        EXPECT_TRUE(tabelle->isVisibleTo(f));
        EXPECT_GT(tabelle->model()->rowCount(), 2);
        EXPECT_EQ(zelle(f, "grd_DatenInfo", 0, 1), QString::number(d.P_Daten_Datensaetze()));
        EXPECT_EQ(f->findChild<QTabWidget*>(QStringLiteral("Register"))->currentIndex(), 2);
    }

    // Again, over the last hour both loggers hold; the data read before are
    // not saved, and the user does not want to save them.
    imDialog = [](frm_LoggerLesen& d) {
        d.findChild<QRadioButton*>(QStringLiteral("opt_Bereich_1"))->click();
        const double ende =
            DatumZeitAusFeldern(d.findChild<QLineEdit*>(QStringLiteral("txb_StoppTime"))->text(),
                                d.findChild<QLineEdit*>(QStringLiteral("txb_StoppDate"))->text());
        const double anfang = ende - 1.0 / 24.0;
        d.findChild<QLineEdit*>(QStringLiteral("txb_StartDate"))->setText(DatumText(anfang));
        d.findChild<QLineEdit*>(QStringLiteral("txb_StartTime"))->setText(ZeitText(anfang));
    };
    meldungen.antworte(Meldungen::AntwortNein);
    lesen->trigger();
    dialogBediener.stop();
    ASSERT_FALSE(meldungen.meldungenNur().empty());
    EXPECT_EQ(meldungen.meldungenNur().front().text, LadeText(722));
    for (frm_Logger* f : fenster) {
        SCOPED_TRACE(f->windowTitle().toStdString());
        const LoggerDokument& d = f->dokument();
        // An hour of 15-minute values is 5, of 5-minute values 12 or 13
        // (their grid need not meet the hour's ends).
        if (d.P_Zykluszeit == 900) {
            EXPECT_EQ(d.P_Daten_Datensaetze(), 5);
        } else {
            EXPECT_GE(d.P_Daten_Datensaetze(), 12);
            EXPECT_LE(d.P_Daten_Datensaetze(), 13);
        }
        EXPECT_EQ(zelle(f, "grd_DatenInfo", 0, 1), QString::number(d.P_Daten_Datensaetze()));
    }
}

// The recordings tab of the multi-recording logger: showing it reads the
// list, a double click reads that recording into the data tab.
TEST_F(LoggerOeffnenPfad, DoubleClickOnARecordingReadsIt) {
    QTimer bediener;
    QObject::connect(&bediener, &QTimer::timeout, [&] {
        frm_LoggerOeffnen* d = frm_LoggerOeffnen::offen();
        if (d == nullptr || !d->isVisible() ||
            !d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->isEnabled()) {
            return;
        }
        // The search must have found all three before the ticks are set.
        if (d->liste().size() < 3) {
            return;
        }
        bediener.stop();
        auto* liste = d->findChild<Logger*>(QStringLiteral("Logger1"));
        for (int i = 0; i < d->liste().size(); ++i) {
            liste->setItem(i + 1, d->liste()[i].adresse == 4);
        }
        d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    bediener.start(50);
    mdi->findChild<QAction*>(QStringLiteral("mnu_LOeffnen"))->trigger();
    const auto fenster = loggerFenster();
    ASSERT_EQ(fenster.size(), 1u) << (meldungen.letzte() ? meldungen.letzte()->text.toStdString() : "");
    frm_Logger* f = fenster.front();
    meldungen.leeren();

    auto* reiter = f->findChild<QTabWidget*>(QStringLiteral("Register"));
    reiter->setCurrentIndex(1);
    auto* liste = f->findChild<QTableWidget*>(QStringLiteral("grd_Aufzeichnungen"));
    ASSERT_EQ(liste->rowCount(), 3) << "two finished recordings and the running one";
    EXPECT_EQ(liste->item(0, 1)->text(), QStringLiteral("1440"));
    EXPECT_EQ(liste->item(1, 1)->text(), QStringLiteral("336"));

    // F5 on the tab reads the list from the logger again.
    QShortcut* neuLesen = nullptr;
    for (QShortcut* s : reiter->widget(1)->findChildren<QShortcut*>()) {
        if (s->key() == QKeySequence(Qt::Key_F5)) {
            neuLesen = s;
        }
    }
    ASSERT_NE(neuLesen, nullptr);
    liste->setRowCount(0);
    emit neuLesen->activated();
    ASSERT_EQ(liste->rowCount(), 3);
    EXPECT_EQ(liste->item(1, 1)->text(), QStringLiteral("336"));

    emit liste->cellDoubleClicked(1, 0);
    const LoggerDokument& d = f->dokument();
    EXPECT_TRUE(meldungen.protokoll().empty())
        << (meldungen.letzte() ? meldungen.letzte()->text.toStdString() : "");
    EXPECT_EQ(d.P_Daten_Datensaetze(), 336);
    EXPECT_EQ(d.Kopf().P_Daten_Zyklus, 600);
    EXPECT_EQ(d.DatenAufzeichnung, 1);
    EXPECT_EQ(reiter->currentIndex(), 2);
    EXPECT_EQ(zelle(f, "grd_DatenInfo", 0, 1),
              QStringLiteral("336 (") + LadeText(600) + QStringLiteral(" #02)"));
    EXPECT_FALSE(beschaeftigt().LeseAktiv);
}

} // namespace
