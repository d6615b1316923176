// The first half of the program's main job, offscreen, against the demo bus
// of the simulator: Logger > Open -> connection dialog -> open-loggers dialog
// (search) -> OK -> one window per logger with its device tab; live values
// after timer ticks; closing the last window closes the connection.

#include "ScriptedMeldungen.h"
#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/frm_LoggerOeffnen.h"
#include "documents/frm_Logger.h"
#include "dxsim/Simulator.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Port = 88;

class LoggerOeffnenPfad : public ::testing::Test {
protected:
    void SetUp() override {
        std::string fehler;
        sim = dxsim::Simulator::builtIn("demo", &fehler);
        ASSERT_TRUE(sim) << fehler;
        ASSERT_TRUE(sim->start(&fehler)) << fehler;
        setenv("DXLINK_PORTS", (std::to_string(Port) + "=" + sim->slavePath()).c_str(), 1);
        setenv("XDG_STATE_HOME", ordner.path().toUtf8().constData(), 1);

        ProgrammZustandZuruecksetzen();
        setzeEinstellungsOrdner(ordner.path());
        QSettings(einstellungsDatei(), QSettings::IniFormat)
            .setValue(QStringLiteral("International/Language"), QStringLiteral("ENG"));
        // One connection, so the connection dialog takes it without waiting.
        QSettings s(verbindungsSpeicherDatei(), QSettings::IniFormat);
        s.setValue(QStringLiteral("List/Count"), QStringLiteral("1"));
        s.setValue(QStringLiteral("List/Name1"), QStringLiteral("Demo"));
        s.setValue(QStringLiteral("List/Port1"), QString::number(Port));
        s.setValue(QStringLiteral("List/Converter1"), QStringLiteral("2"));
        s.setValue(QStringLiteral("List/ConnectionIsRemote1"), QStringLiteral("0"));
        s.setValue(QStringLiteral("List/AdditionalDelay1"), QStringLiteral("0"));
        s.setValue(QStringLiteral("Selected/Name"), QStringLiteral("Demo"));
        s.sync();

        setzeSprachbasis(BasisEnglisch);
        mdi = std::make_unique<MDI>();
        mdi->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        mdi->Laden();
        mdi->show();
        meldungen.leeren();
    }

    void TearDown() override {
        if (mdi) {
            for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
                if (frm_Logger* f = mdi->loggerFenster(i)) {
                    f->Entladen();
                }
            }
            mdi->close();
            mdi.reset();
        }
        ProgrammZustandZuruecksetzen();
        setzeEinstellungsOrdner(QString());
        unsetenv("DXLINK_PORTS");
        if (sim) {
            sim->stop();
        }
    }

    QList<frm_Logger*> loggerFenster() const {
        QList<frm_Logger*> liste;
        for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
            if (frm_Logger* f = mdi->loggerFenster(i)) {
                liste << f;
            }
        }
        return liste;
    }

    static QString zelle(frm_Logger* f, const char* gitter, int zeile, int spalte) {
        auto* g = f->findChild<QTableWidget*>(QString::fromLatin1(gitter));
        const QTableWidgetItem* item = g ? g->item(zeile, spalte) : nullptr;
        return item ? item->text() : QString();
    }

    QTemporaryDir ordner;
    std::unique_ptr<dxsim::Simulator> sim;
    ScriptedMeldungen meldungen;
    std::unique_ptr<MDI> mdi;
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

    const QList<frm_Logger*> fenster = loggerFenster();
    ASSERT_EQ(fenster.size(), 3);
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
    EXPECT_TRUE(loggerFenster().isEmpty());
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
    EXPECT_TRUE(loggerFenster().isEmpty());
}

} // namespace
