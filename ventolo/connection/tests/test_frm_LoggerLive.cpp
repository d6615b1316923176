// The logger window on a live logger, offscreen, against the bus simulator:
// opening behind the wait window, the device tab, the info tab, the clock
// button, and the main window's poll closing a window whose logger is gone.

#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/TextHilfen.h"
#include "base/frm_WaitProgress.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"
#include "connection/Speicherlesen.h"
#include "connection/frm_Logger.h"
#include "documents/DateiOperationen.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

#include "LiveLoggerSimHilfe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The live windows open no files.
class KeineDateien : public DateiFensterHost {
public:
    bool aktiviereLoggerFenster(const QString&) override { return false; }
    bool aktiviereFunktionsFenster(const QString&) override { return false; }
    bool oeffneLoggerDatei(const QString&) override { return false; }
    bool oeffneFunktionsDatei(const QString&) override { return false; }
    bool anderesDateiFensterZeigt(const QString&, int) override { return false; }
};

class LiveFenster : public LiveSimBus {
protected:
    using LiveSimBus::LiveSimBus;

    void TearDown() override {
        for (const QPointer<frm_Logger>& f : fenster) {
            if (f) {
                f->Entladen();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LiveSimBus::TearDown();
    }

    // A window in a logger slot, as the main window makes one.
    frm_Logger* neuesFenster(std::int16_t adresse) {
        auto* f = new frm_Logger(dateien);
        const int slot = FreierLoggerPlatz();
        fensterregister().logger.satz(slot).Quelladresse = adresse;
        fensterregister().logger.setzeFenster(slot, f);
        f->MyIndex = slot;
        f->setWindowTitle(QStringLiteral("Logger an ") + QString::number(adresse));
        f->show();
        fenster.push_back(f);
        return f;
    }

    template <class T> static T* kind(frm_Logger* f, const char* name) {
        T* w = f->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString zelle(frm_Logger* f, const char* gitter, int zeile, int spalte) {
        const QTableWidgetItem* item = kind<QTableWidget>(f, gitter)->item(zeile, spalte);
        return item ? item->text() : QString();
    }

    KeineDateien dateien;
    std::vector<QPointer<frm_Logger>> fenster;
};

TEST_F(LiveFenster, TheDeviceTabShowsIdentityStateIntervalAndLiveValues) {
    starte("demo");
    frm_Logger* f = neuesFenster(1);
    ASSERT_TRUE(f->LoggerOeffnen());
    EXPECT_TRUE(meldungen.protokoll().empty());
    EXPECT_FALSE(frm_WaitProgress::instanz().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(beschaeftigt().Startup);

    EXPECT_EQ(kind<QLabel>(f, "lbl_ID")->text(), QStringLiteral("05212345 - 05212346"));
    EXPECT_EQ(kind<QLabel>(f, "lbl_Type")->text(), TypText(0x05212345));
    EXPECT_EQ(kind<QLabel>(f, "lbl_Version")->text(), LadeText(935) + QStringLiteral(": 6.3"));
    EXPECT_EQ(kind<QLabel>(f, "lbl_MyName")->text(), QStringLiteral("Lager rF - Lager Temp"));
    EXPECT_EQ(kind<QLabel>(f, "lbl_LoggerMeldung")->text(), LadeText(671));
    auto* reiter = kind<QTabWidget>(f, "Register");
    EXPECT_EQ(reiter->currentIndex(), 0);
    EXPECT_EQ(reiter->tabText(2), LadeText(970));
    EXPECT_FALSE(reiter->isTabVisible(1)) << "one recording only";

    auto* logger = kind<QTableWidget>(f, "grd_Logger");
    ASSERT_EQ(logger->rowCount(), 6);
    EXPECT_EQ(zelle(f, "grd_Logger", 1, 0), LadeText(956));
    EXPECT_EQ(zelle(f, "grd_Logger", 1, 1), DauerText(900));
    EXPECT_EQ(zelle(f, "grd_Logger", 5, 1), LadeText(958));
    EXPECT_TRUE(zelle(f, "grd_Logger", 2, 1).endsWith(QStringLiteral(" (max.16000)")));

    auto* messungen = kind<QTableWidget>(f, "grd_Messungen");
    ASSERT_EQ(messungen->columnCount(), 3);
    EXPECT_FALSE(messungen->isRowHidden(0));
    EXPECT_EQ(zelle(f, "grd_Messungen", 0, 0), LadeText(914));
    EXPECT_EQ(zelle(f, "grd_Messungen", 0, 1), QStringLiteral("Lager rF"));
    EXPECT_EQ(zelle(f, "grd_Messungen", 2, 2), f->dokument().Kanal(2).Messart);
    EXPECT_TRUE(kind<QPushButton>(f, "btn_Clock")->isVisibleTo(f));
    EXPECT_EQ(kind<QProgressBar>(f, "pb_Batterie")->value(), 82);
    EXPECT_EQ(kind<QLabel>(f, "lbl_Batterie")->text(), QStringLiteral("82%"));
    EXPECT_EQ(kind<QLabel>(f, "lbl_cBatterie")->text(), LadeText(903));

    // The values come with the polls of the main window's timer.
    for (int spalte : {1, 2}) {
        messungen->item(1, spalte)->setText(QString());
        messungen->item(3, spalte)->setText(QString());
    }
    uhr.vorstellen(2000);
    ASSERT_TRUE(f->LeseEchtzeit());
    ASSERT_TRUE(f->ZeigeMesswerte());
    EXPECT_EQ(zelle(f, "grd_Logger", 0, 1),
              DatumText(JetztOle()) + QStringLiteral(", ") + ZeitText(JetztOle()));
    for (int spalte : {1, 2}) {
        EXPECT_TRUE(zelle(f, "grd_Messungen", 1, spalte)
                        .endsWith(QLatin1Char(' ') + f->dokument().Kanal(spalte).Einheit));
        EXPECT_EQ(zelle(f, "grd_Messungen", 3, spalte), QStringLiteral("ok"));
    }
    EXPECT_TRUE(messungen->item(1, 1)->font().bold());
}

TEST_F(LiveFenster, ALoggerWithoutClockOrNamesHidesTheClockButtonAndTheNameRow) {
    starte();
    meldungen.antworte(Meldungen::AntwortNein); // its system error stays
    frm_Logger* f = neuesFenster(12);
    ASSERT_TRUE(f->LoggerOeffnen());
    EXPECT_FALSE(kind<QPushButton>(f, "btn_Clock")->isVisibleTo(f));
    EXPECT_TRUE(kind<QTableWidget>(f, "grd_Messungen")->isRowHidden(0));
    EXPECT_EQ(zelle(f, "grd_Logger", 5, 1), LadeText(958)) << "flag 49 is not answered";
    EXPECT_EQ(zelle(f, "grd_Messungen", 1, 1), LadeText(702));
    EXPECT_EQ(kind<QTableWidget>(f, "grd_Messungen")->item(3, 1)->foreground().color(), QColor(Qt::red));

    // Every fourth poll reads the count, and the data tab says how to read it.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(f->LeseEchtzeit());
    }
    EXPECT_EQ(kind<QLabel>(f, "lbl_KeineDaten")->text(),
              LadeText(778) + QLatin1Char('\n') + LadeText(782) + QLatin1Char('\n') + LadeText(783));
}

TEST_F(LiveFenster, AWindowOpenedOnASecondaryChannelTakesTheFirstChannelsSlot) {
    starte("demo");
    frm_Logger* f = neuesFenster(2);
    ASSERT_TRUE(f->LoggerOeffnen());
    EXPECT_EQ(fensterregister().logger.satz(f->MyIndex).Quelladresse, 1);
    EXPECT_EQ(f->dokument().P_Basisadresse(), 1);
}

TEST_F(LiveFenster, AFailedOpeningIsReportedAndAsksForTheWindowToGo) {
    starte();
    frm_Logger* f = neuesFenster(30);
    EXPECT_FALSE(f->LoggerOeffnen());
    EXPECT_TRUE(f->dokument().FormSollEntladenWerden);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, FehlerText(-23));
    EXPECT_FALSE(frm_WaitProgress::instanz().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(beschaeftigt().Startup);
}

// The automatic reading ends a read of the user's the way its Cancel button
// does: through LeseAbbrechen, after the block under way, keeping what came.
// A request left from before does not stop the next read.
TEST_F(LiveFenster, AReadEndsAfterItsBlockWhenAskedToAndOnlyThen) {
    starte("demo");
    frm_Logger* f = neuesFenster(1);
    ASSERT_TRUE(f->LoggerOeffnen());
    // The last four days: several blocks, a fraction of the memory.
    const double stopp = f->dokument().LoggerStopp;
    const auto lese = [&] {
        double start = stopp - 4.0;
        double stop = stopp;
        lesezustand().RestWerte = 0;
        f->speicherLesen(start, stop);
        EXPECT_FALSE(frm_WaitProgress::instanz().isVisible());
        return f->dokument().P_Daten_Datensaetze();
    };
    const std::int32_t ganz = lese();
    ASSERT_FALSE(lesezustand().LeseAbgebrochen);
    ASSERT_GT(ganz, 2 * lesezustand().WerteProBlock);

    // A request left from before does not stop the next read.
    beschaeftigt().LeseAbbrechen = true;
    EXPECT_EQ(lese(), ganz);
    EXPECT_FALSE(lesezustand().LeseAbgebrochen);

    // A request while reading ends it after the block under way, which stays.
    QTimer::singleShot(0, [] { beschaeftigt().LeseAbbrechen = true; });
    const std::int32_t teil = lese();
    EXPECT_TRUE(lesezustand().LeseAbgebrochen);
    EXPECT_GT(teil, 0);
    EXPECT_LT(teil, ganz);
    beschaeftigt().LeseAbbrechen = false;
}

TEST_F(LiveFenster, TheInfoTabReadsTheExtendedInformationWhenFirstShown) {
    starte("demo");
    frm_Logger* f = neuesFenster(3);
    ASSERT_TRUE(f->LoggerOeffnen());
    auto* reiter = kind<QTabWidget>(f, "Register");
    bus.leeren();
    reiter->setCurrentIndex(5);
    EXPECT_EQ(bus.anzahl(Befehl::MessbereichEinheit), 1);
    auto* info = kind<QTableWidget>(f, "grd_Info");
    ASSERT_EQ(info->columnCount(), 3);
    EXPECT_EQ(zelle(f, "grd_Info", 0, 1), LadeText(860));
    EXPECT_EQ(zelle(f, "grd_Info", 0, 2), QStringLiteral("3"));
    EXPECT_EQ(zelle(f, "grd_Info", 1, 2), QStringLiteral("00254321"));
    EXPECT_FALSE(info->isRowHidden(4)) << "its measuring range differs from the display range";

    reiter->setCurrentIndex(0);
    reiter->setCurrentIndex(5);
    EXPECT_EQ(bus.anzahl(Befehl::MessbereichEinheit), 1) << "read once";
}

TEST_F(LiveFenster, TheClockButtonSetsTheLoggerClock) {
    starte("demo", -1200);
    meldungen.antworte(Meldungen::AntwortNein); // twenty minutes off: not now
    frm_Logger* f = neuesFenster(1);
    ASSERT_TRUE(f->LoggerOeffnen());
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    bus.leeren();
    auto* knopf = kind<QPushButton>(f, "btn_Clock");
    // An icon alone: the tooltip names what it does.
    EXPECT_EQ(knopf->toolTip(), LadeText(585));
    auto* gestellt = kind<QLabel>(f, "lbl_UhrGestellt");
    EXPECT_TRUE(gestellt->isHidden());
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(bus.anzahl(Befehl::UhrStellen), 1);
    // Afterwards the window says so beside the key.
    EXPECT_FALSE(gestellt->isHidden());
    EXPECT_EQ(gestellt->text(), LadeText(586).arg(ZeitText(JetztOle())));
    double uhrzeit = 0;
    ASSERT_EQ(LeseUhr(1, uhrzeit), 0);
    EXPECT_NEAR(uhrzeit, JetztOle(), 2.0 / 86400);
}

TEST_F(LiveFenster, AnEditedLimitIsWrittenToTheLoggerAndShown) {
    starte("demo");
    frm_Logger* f = neuesFenster(1);
    ASSERT_TRUE(f->LoggerOeffnen());
    auto* reiter = kind<QTabWidget>(f, "Register");
    reiter->setCurrentIndex(4);
    ASSERT_TRUE(f->dokument().EinstellungenGeladen);
    EXPECT_TRUE(meldungen.protokoll().empty());

    auto* gitter = kind<QTableWidget>(f, "grd_Einstellungen");
    const QString einheit = f->dokument().Kanal(2).Einheit;
    EXPECT_EQ(zelle(f, "grd_Einstellungen", 1, 0), LadeText(936) + QLatin1Char(' ') + LadeText(938));
    EXPECT_EQ(zelle(f, "grd_Einstellungen", 1, 2), KurzDezimalText(5, 1) + QLatin1Char(' ') + einheit);
    EXPECT_TRUE(gitter->isRowHidden(4)) << "no altitude";
    EXPECT_TRUE(gitter->isRowHidden(5));
    const QColor editierbar = kind<QPlainTextEdit>(f, "txb_Kommentar")->palette().color(QPalette::Base);
    EXPECT_EQ(gitter->item(1, 2)->background().color(), editierbar);
    EXPECT_NE(gitter->item(1, 0)->background().color(), editierbar);

    // A click on the lower limit of channel 2, the new value, Enter.
    const auto klicke = [&](int zeile, int spalte) {
        QTest::mouseClick(gitter->viewport(), Qt::LeftButton, {},
                          gitter->visualItemRect(gitter->item(zeile, spalte)).center());
    };
    klicke(1, 2);
    auto* edit = kind<QLineEdit>(f, "txb_Edit");
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), zelle(f, "grd_Einstellungen", 1, 2));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("12.5") + einheit);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_DOUBLE_EQ(sim->channelSettings(1, 1)->alarmLow, 12.5);
    EXPECT_EQ(zelle(f, "grd_Einstellungen", 1, 2), KurzDezimalText(12.5, 1) + QLatin1Char(' ') + einheit);
    EXPECT_TRUE(meldungen.protokoll().empty());

    // A click on a caption hides the box; leaving the tab hides it unwritten.
    klicke(2, 2);
    ASSERT_TRUE(edit->isVisible());
    klicke(2, 0);
    EXPECT_FALSE(edit->isVisible());
    klicke(2, 2);
    edit->setText(QStringLiteral("33"));
    reiter->setCurrentIndex(0);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_DOUBLE_EQ(sim->channelSettings(1, 1)->alarmHigh, 30.0);
}

TEST_F(LiveFenster, ARenamedChannelIsWrittenOnLeavingTheBoxAndShownOnTheDeviceTab) {
    starte();
    frm_Logger* f = neuesFenster(11); // stopped, without data: its name can change at once
    ASSERT_TRUE(f->LoggerOeffnen());
    QApplication::setActiveWindow(f);
    kind<QTabWidget>(f, "Register")->setCurrentIndex(4);
    auto* gitter = kind<QTableWidget>(f, "grd_Einstellungen");
    const auto klicke = [&](int zeile, int spalte) {
        QTest::mouseClick(gitter->viewport(), Qt::LeftButton, {},
                          gitter->visualItemRect(gitter->item(zeile, spalte)).center());
    };
    klicke(0, 1);
    auto* edit = kind<QLineEdit>(f, "txb_Edit");
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("Regal"));
    edit->setFocus();
    edit->setText(QStringLiteral("Regal 2"));
    // Another cell takes the focus: the name is written.
    klicke(1, 1);
    EXPECT_EQ(sim->channelSettings(11, 0)->name, "Regal 2");
    EXPECT_EQ(zelle(f, "grd_Einstellungen", 0, 1), QStringLiteral("Regal 2"));
    EXPECT_EQ(zelle(f, "grd_Messungen", 0, 1), QStringLiteral("Regal 2"));
    EXPECT_TRUE(edit->isVisible()) << "the clicked cell has the box now";
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(LiveFenster, ANameChangeOnALoggerRecordingDataIsRefusedByThePreparation) {
    starte("demo");
    frm_Logger* f = neuesFenster(1); // records and holds data
    ASSERT_TRUE(f->LoggerOeffnen());
    kind<QTabWidget>(f, "Register")->setCurrentIndex(4);
    auto* gitter = kind<QTableWidget>(f, "grd_Einstellungen");
    QTest::mouseClick(gitter->viewport(), Qt::LeftButton, {},
                      gitter->visualItemRect(gitter->item(0, 1)).center());
    auto* edit = kind<QLineEdit>(f, "txb_Edit");
    ASSERT_TRUE(edit->isVisible());
    meldungen.leeren();
    bus.leeren();
    edit->setText(QStringLiteral("Neu"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_TRUE(meldungen.letzte()->text.startsWith(LadeText(772)));
    EXPECT_EQ(bus.anzahl(TextBefehl::NameSchreiben), 0);
    EXPECT_EQ(sim->channelSettings(1, 0)->name, "Lager rF");
    EXPECT_EQ(zelle(f, "grd_Einstellungen", 0, 1), QStringLiteral("Lager rF"));
}

// The main window's timer polls the window; a logger that stopped answering
// closes it after one message.
class LiveFensterImHauptfenster : public LiveFenster {
protected:
    LiveFensterImHauptfenster() : LiveFenster(&ProgrammZustandZuruecksetzen) {}

    void SetUp() override {
        LiveFenster::SetUp();
        ASSERT_TRUE(ordner.isValid());
        setzeEinstellungsOrdner(ordner.filePath(QStringLiteral("profil")));
        QSettings(einstellungsDatei(), QSettings::IniFormat)
            .setValue(QStringLiteral("International/Language"), QStringLiteral("ENG"));
        QSettings(verbindungsSpeicherDatei(), QSettings::IniFormat).setValue(QStringLiteral("List/Count"), 1);
        mdi = std::make_unique<MDI>();
        mdi->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        mdi->Laden();
        setzeZeitzone(QTimeZone("UTC"));
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        shell().FehlerPrefix = QStringLiteral("Error ");
        meldungen.leeren();
    }
    void TearDown() override {
        LiveFenster::TearDown();
        mdi->close();
        mdi.reset();
        ProgrammZustandZuruecksetzen();
    }

    QTemporaryDir ordner;
    std::unique_ptr<MDI> mdi;
};

TEST_F(LiveFensterImHauptfenster, ALoggerThatLeftTheBusClosesItsWindowAfterTheMessage) {
    starte("demo");
    QPointer<frm_Logger> f = neuesFenster(1);
    ASSERT_TRUE(f->LoggerOeffnen());
    const int slot = f->MyIndex;
    shell().AktivesLoggerFenster = static_cast<std::int16_t>(slot);

    mdi->Timer1_Timer();
    ASSERT_TRUE(f) << "a logger that answers stays";
    EXPECT_TRUE(meldungen.meldungenNur().empty());

    loggerEntfernt();
    uhr.vorstellen(31000); // the clock is due again
    mdi->Timer1_Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto m = meldungen.meldungenNur();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, LadeText(703));
    EXPECT_EQ(m[0].titel, QStringLiteral("Logger an 1"));
    EXPECT_FALSE(f);
    EXPECT_FALSE(fensterregister().logger.belegt(slot));
}

} // namespace
