#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocalServer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <atomic>
#include <cstring>
#include <set>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "FakeUhr.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"
#include "autoread/Autoread.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Twips.h"
#include "connection/frm_Logger.h"
#include "diagrams/frm_Diagramm.h"
#include "functions/frm_Funktion.h"
#include "portlist/Connections.h"
#include "shell/EinzelInstanz.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

namespace {

// Gives a document a data part of n records in one series.
void mitDaten(LoggerDokument& d, std::int32_t n) {
    DatenKopf k;
    k.P_Daten_Serien = 1;
    k.P_Daten_Datensaetze = n;
    d.DatenRedimensionieren(k);
}

// A profile in a temporary folder: English chosen and one connection stored
// unless the test says otherwise.
class Profil {
public:
    explicit Profil(bool eingerichtet = true) {
        setzeEinstellungsOrdner(ordner.path());
        if (eingerichtet) {
            QSettings(einstellungsDatei(), QSettings::IniFormat)
                .setValue(QStringLiteral("International/Language"), QStringLiteral("ENG"));
            QSettings(verbindungsSpeicherDatei(), QSettings::IniFormat)
                .setValue(QStringLiteral("List/Count"), 1);
        }
    }
    ~Profil() { setzeEinstellungsOrdner(QString()); }
    QString wert(const QString& schluessel) const {
        return QSettings(einstellungsDatei(), QSettings::IniFormat).value(schluessel).toString();
    }

private:
    QTemporaryDir ordner;
};

// A started main window with the real timer stopped, so each tick is the test's.
class Hauptfenster : public ::testing::Test {
protected:
    void SetUp() override {
        setzeSprachbasis(BasisEnglisch);
        mdi = neuesFenster();
        mdi->Laden();
    }
    static std::unique_ptr<MDI> neuesFenster() {
        auto f = std::make_unique<MDI>();
        f->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        return f;
    }
    void TearDown() override {
        // Let automatic-reading windows go so the window can close.
        for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
            if (frm_Logger* f = mdi->loggerFenster(i)) {
                f->Entladen();
            }
        }
        mdi->close();
        mdi.reset();
        ProgrammZustandZuruecksetzen();
    }

    QAction* taste(const char* name) const {
        return mdi->findChild<QToolBar*>(QStringLiteral("Toolbar1"))
            ->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    QLabel* panel(const char* name) const { return mdi->findChild<QLabel*>(QString::fromLatin1(name)); }
    QAction* menue(const char* name) const { return mdi->findChild<QAction*>(QString::fromLatin1(name)); }

    // A new function window asks for its first function at once; this
    // cancels the next such dialog as a user would.
    void brichFunktionsEingabeAb() {
        auto* t = new QTimer(mdi.get());
        t->setInterval(0);
        QObject::connect(t, &QTimer::timeout, t, [t] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                t->stop();
                t->deleteLater();
                EXPECT_EQ(d->objectName(), QStringLiteral("frm_FunktionsEingabe"));
                d->reject();
            }
        });
        t->start();
    }

    // Closes a child window as the user would, by its MDI frame.
    static bool schliesseKind(QWidget* kind) {
        return qobject_cast<QMdiSubWindow*>(kind->parentWidget())->close();
    }

    Startzustand startzustand{&ProgrammZustandZuruecksetzen};
    Profil profil;
    ScriptedMeldungen meldungen;
    FakeUhr uhr{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    std::unique_ptr<MDI> mdi;
};

TEST_F(Hauptfenster, MenusCarryTheirTextsAndEveryItemExists) {
    struct Fall {
        const char* name;
        int text;
    };
    for (const Fall& f :
         {Fall{"mnu_DOeffnen", 102}, Fall{"mnu_DProjektOeffnen", 110}, Fall{"mnu_DProjektSpeichern", 111},
          Fall{"mnu_DEnde", 106}, Fall{"mnu_LOeffnen", 161}, Fall{"mnu_KSchnittstelle", 151},
          Fall{"mnu_KAutoread", 153}, Fall{"mnu_KSprache", 152}, Fall{"mnu_Info", 199}}) {
        ASSERT_NE(menue(f.name), nullptr) << f.name;
        EXPECT_EQ(menue(f.name)->text(), LadeText(f.text)) << f.name;
    }
    for (const Fall& f : {Fall{"mnu_Datei", 100}, Fall{"mnu_Logger", 160}, Fall{"mnu_Konfiguration", 150}}) {
        auto* m = mdi->findChild<QMenu*>(QString::fromLatin1(f.name));
        ASSERT_NE(m, nullptr) << f.name;
        EXPECT_EQ(m->title(), LadeText(f.text)) << f.name;
    }
    EXPECT_EQ(mdi->windowTitle(), QStringLiteral("Ventolo"));
    EXPECT_EQ(shell().FehlerPrefix, LadeText(702) + QLatin1Char(' '));
}

TEST_F(Hauptfenster, ToolbarHasItsEighteenEntriesInOrder) {
    QStringList folge;
    for (QAction* a : mdi->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions()) {
        if (a->isSeparator()) {
            folge << QStringLiteral("|");
        } else if (qobject_cast<QWidgetAction*>(a) != nullptr) {
            folge << QStringLiteral("spacer");
        } else {
            folge << a->objectName();
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }
    const QStringList erwartet = {"open",    "save", "print",     "|",      "search",   "start",
                                  "stop",    "read", "clear",     "|",      "funktion", "|",
                                  "diagram", "|",    "interface", "spacer", "spacer",   "info"};
    EXPECT_EQ(folge, erwartet);
    EXPECT_EQ(taste("read")->toolTip(), LadeText(313));
    EXPECT_EQ(taste("clear")->toolTip(), LadeText(602));
    EXPECT_EQ(taste("info")->toolTip(), LadeText(315));
}

TEST_F(Hauptfenster, WithoutChildWindowsOnlyTheGeneralCommandsAreOffered) {
    EXPECT_FALSE(taste("read")->isVisible());
    EXPECT_FALSE(taste("start")->isVisible());
    EXPECT_FALSE(taste("stop")->isVisible());
    EXPECT_FALSE(taste("diagram")->isEnabled());
    EXPECT_FALSE(taste("funktion")->isEnabled());
    EXPECT_FALSE(taste("save")->isEnabled());
    EXPECT_FALSE(taste("print")->isEnabled());
    EXPECT_TRUE(taste("print")->isVisible()); // "PDF file" is always a printer
    EXPECT_TRUE(taste("interface")->isEnabled());
    EXPECT_TRUE(taste("open")->isEnabled());
}

TEST_F(Hauptfenster, StatusBarHasFivePanelsWithTooltips) {
    struct Fall {
        const char* name;
        int tooltip;
    };
    for (const Fall& f : {Fall{"time", 300}, Fall{"date", 301}, Fall{"connection", 303},
                          Fall{"connection2", 0}, Fall{"autoread", 304}}) {
        ASSERT_NE(panel(f.name), nullptr) << f.name;
        EXPECT_EQ(panel(f.name)->toolTip(), f.tooltip ? LadeText(f.tooltip) : QString()) << f.name;
    }
    mdi->Timer1_Timer();
    EXPECT_FALSE(panel("time")->text().isEmpty());
    EXPECT_FALSE(panel("date")->text().isEmpty());
}

TEST_F(Hauptfenster, AutoreadPanelFollowsTheActiveFlag) {
    // A fresh profile holds no active automatic reading.
    EXPECT_EQ(panel("autoread")->text(), LadeText(975));
    EXPECT_TRUE(menue("mnu_KAutoread")->isVisible());
    autoread().aktiv = true;
    mdi->CheckMDIMenues();
    EXPECT_EQ(panel("autoread")->text(), LadeText(974));
    autoread().aktiv = false;
    mdi->CheckMDIMenues();
    EXPECT_EQ(panel("autoread")->text(), LadeText(975));
}

TEST_F(Hauptfenster, ChildWindowsGetTheirSlotsCaptionsAndReuseFreedSlots) {
    const int a = mdi->OeffneLoggerFenster(QStringLiteral("Logger A"), 3, false);
    const int b = mdi->OeffneLoggerFenster(QStringLiteral("/daten/b.pv1"), 256, false);
    const int c = mdi->OeffneLoggerFenster(QStringLiteral("Logger C"), 4, false);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(mdi->loggerFenster(b)->Filename, QStringLiteral("/daten/b.pv1"));
    EXPECT_TRUE(mdi->loggerFenster(a)->Filename.isEmpty());
    EXPECT_EQ(mdi->loggerFenster(c)->property("Tag").toString(), QStringLiteral("3"));
    EXPECT_EQ(mdi->loggerFenster(c)->windowTitle(), QStringLiteral("Logger C"));
    EXPECT_EQ(fensterregister().logger.satz(c).Quelladresse, 4);

    ASSERT_TRUE(schliesseKind(mdi->loggerFenster(b)));
    EXPECT_EQ(mdi->loggerFenster(b), nullptr);
    EXPECT_EQ(mdi->OeffneLoggerFenster(QStringLiteral("Logger D"), 5, false), 2);
    EXPECT_EQ(mdi->loggerFenster(2)->MyIndex, 2);

    brichFunktionsEingabeAb();
    const int f1 = mdi->OeffneFunktionsFenster(QString(), true, true);
    const int f2 = mdi->OeffneFunktionsFenster(QStringLiteral("/daten/f.pv1"), false, false);
    EXPECT_EQ(mdi->funktionsFenster(f1)->windowTitle(), LadeText(30) + QStringLiteral(" 1"));
    EXPECT_EQ(mdi->funktionsFenster(f1)->MyName(), mdi->funktionsFenster(f1)->windowTitle());
    EXPECT_EQ(mdi->funktionsFenster(f2)->windowTitle(), QStringLiteral("/daten/f.pv1"));
    EXPECT_TRUE(fensterregister().funktionen.satz(f1).Geaendert);
    EXPECT_TRUE(fensterregister().funktionen.satz(f1).NeuAnlegen);
    EXPECT_FALSE(fensterregister().funktionen.satz(f2).Bearbeitbar);
    ASSERT_TRUE(schliesseKind(mdi->funktionsFenster(f1)));
    EXPECT_EQ(mdi->OeffneFunktionsFenster(QString(), true, false), 1);

    const int d = mdi->OeffneDiagrammFenster(QStringLiteral("Titel"));
    EXPECT_EQ(mdi->diagrammFenster(d)->windowTitle(), LadeText(10) + QStringLiteral(" 1"));
    EXPECT_EQ(mdi->diagrammFenster(d)->MyName(), QStringLiteral("Titel"));
}

// Logger, function and diagram windows repeat the main window's Configuration,
// Window and Info menus: cascading from any of them arranges every child.
TEST_F(Hauptfenster, EveryChildWindowsWindowMenuArrangesAllChildren) {
    const int l = mdi->OeffneLoggerFenster(QStringLiteral("/daten/a.pv1"), 256, false);
    const int f = mdi->OeffneFunktionsFenster(QStringLiteral("/daten/f.pv1"), false, false);
    const int d = mdi->OeffneDiagrammFenster(QStringLiteral("Titel"));
    auto* flaeche = mdi->findChild<QMdiArea*>();
    ASSERT_NE(flaeche, nullptr);
    for (QWidget* kind : std::initializer_list<QWidget*>{mdi->loggerFenster(l), mdi->funktionsFenster(f),
                                                         mdi->diagrammFenster(d)}) {
        SCOPED_TRACE(kind->metaObject()->className());
        for (const char* menue : {"mnu_Konfiguration", "mnu_Ansicht"}) {
            EXPECT_NE(kind->findChild<QMenu*>(QString::fromLatin1(menue)), nullptr) << menue;
        }
        ASSERT_NE(kind->findChild<QAction*>(QStringLiteral("mnu_Info")), nullptr);
        for (QMdiSubWindow* sub : flaeche->subWindowList()) {
            sub->move(0, 0);
        }
        QAction* kaskade = kind->findChild<QAction*>(QStringLiteral("mnu_AAnordnenC"));
        ASSERT_NE(kaskade, nullptr);
        kaskade->trigger();
        std::set<int> links;
        for (QMdiSubWindow* sub : flaeche->subWindowList()) {
            links.insert(sub->x());
        }
        EXPECT_EQ(links.size(), 3U);
    }
}

TEST_F(Hauptfenster, ToolbarFollowsTheStateOfTheLoggerWindows) {
    const int live = mdi->OeffneLoggerFenster(QStringLiteral("Live"), 3, false);
    const int datei = mdi->OeffneLoggerFenster(QStringLiteral("/d/x.pv1"), 256, false);
    frm_Logger* l = mdi->loggerFenster(live);
    frm_Logger* d = mdi->loggerFenster(datei);
    mdi->CheckMDIMenues();
    EXPECT_TRUE(taste("start")->isVisible());
    EXPECT_FALSE(taste("read")->isVisible());
    EXPECT_FALSE(taste("stop")->isVisible());
    EXPECT_FALSE(taste("diagram")->isEnabled());
    EXPECT_FALSE(taste("funktion")->isEnabled());

    struct Fall {
        const char* was;
        std::function<void()> setze;
        bool lesen, stoppen, loeschen;
    };
    LoggerDokument& ld = l->dokument();
    LoggerDokument& dd = d->dokument();
    const std::vector<Fall> faelle = {
        {"records read", [&] { ld.P_Datensaetze = 10; }, true, false, false},
        {"several recordings", [&] { ld.Info_LoggerMehrfach = true, ld.Info_LMA_Anzahl = 2; }, true, false,
         false},
        {"several flag without recordings", [&] { ld.Info_LoggerMehrfach = true; }, false, false, false},
        {"recording", [&] { ld.LoggerAktiv = true; }, false, true, false},
        {"halted recording", [&] { ld.LoggerAktiv = true, ld.P_LoggerHalted = true; }, false, false, false},
        // Data in the logger make it readable as well as clearable once halted.
        {"halted with data", [&] { ld.P_Datensaetze = 4, ld.P_LoggerHalted = true; }, true, false, true},
        {"halted with recordings",
         [&] { ld.Info_LoggerMehrfach = true, ld.Info_LMA_Anzahl = 1, ld.P_LoggerHalted = true; }, true,
         false, true},
        {"data without halt", [&] { ld.P_Datensaetze = 4; }, true, false, false},
        // A data-file window never counts as a logger that can be read or stopped.
        {"file window", [&] { dd.P_Datensaetze = 5, dd.LoggerAktiv = true, dd.P_LoggerHalted = true; }, false,
         false, false},
    };
    for (const Fall& f : faelle) {
        for (LoggerDokument* w : {&ld, &dd}) {
            w->P_Datensaetze = 0;
            w->Info_LoggerMehrfach = false;
            w->Info_LMA_Anzahl = 0;
            w->LoggerAktiv = w->P_LoggerHalted = false;
        }
        f.setze();
        mdi->CheckMDIMenues();
        EXPECT_EQ(taste("read")->isVisible(), f.lesen) << f.was;
        EXPECT_EQ(taste("stop")->isVisible(), f.stoppen) << f.was;
        EXPECT_EQ(taste("clear")->isEnabled(), f.loeschen) << f.was;
    }

    // Data in any window allows diagrams and functions.
    mitDaten(dd, 20);
    mdi->CheckMDIMenues();
    EXPECT_TRUE(taste("diagram")->isEnabled());
    EXPECT_TRUE(taste("funktion")->isEnabled());
}

TEST_F(Hauptfenster, SaveAndPrintFollowTheActiveWindow) {
    const int a = mdi->OeffneLoggerFenster(QStringLiteral("A"), 3, false);
    frm_Logger* l = mdi->loggerFenster(a);
    mitDaten(l->dokument(), 3);
    l->mnu_DSpeichern()->setEnabled(true);
    mdi->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(l->parentWidget()));
    mdi->CheckMDIMenues();
    EXPECT_TRUE(taste("save")->isEnabled());
    EXPECT_TRUE(taste("print")->isEnabled());

    const int d = mdi->OeffneDiagrammFenster(QString());
    mdi->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(mdi->diagrammFenster(d)->parentWidget()));
    mdi->CheckMDIMenues();
    EXPECT_FALSE(taste("save")->isEnabled());
    EXPECT_TRUE(taste("print")->isEnabled());

    brichFunktionsEingabeAb();
    mdi->OeffneFunktionsFenster(QString(), true, true); // becomes active, no data yet
    mdi->CheckMDIMenues();
    EXPECT_TRUE(taste("save")->isEnabled());
    EXPECT_FALSE(taste("print")->isEnabled());
    // Diagrams are possible from a function window alone.
    EXPECT_TRUE(taste("diagram")->isEnabled());
}

TEST_F(Hauptfenster, FunktionButtonOpensANewEditableFunctionWindow) {
    taste("funktion")->setEnabled(true);
    brichFunktionsEingabeAb();
    taste("funktion")->trigger();
    frm_Funktion* f = mdi->funktionsFenster(1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(fensterregister().funktionen.satz(1).Bearbeitbar);
    EXPECT_TRUE(fensterregister().funktionen.satz(1).NeuAnlegen);
    EXPECT_TRUE(f->Filename.isEmpty());
}

TEST_F(Hauptfenster, CommandsAreIgnoredWhileALoggerIsBeingRead) {
    beschaeftigt().LeseAktiv = true;
    taste("funktion")->setEnabled(true);
    taste("funktion")->trigger();
    EXPECT_EQ(fensterregister().funktionen.obereGrenze(), 0);
    menue("mnu_DEnde")->trigger();
    EXPECT_TRUE(mdi->isVisible());
    beschaeftigt().LeseAktiv = false;
}

TEST_F(Hauptfenster, ConnectionInUseLocksTheInterfaceConfiguration) {
    const int datei = mdi->OeffneLoggerFenster(QStringLiteral("/d/x.pv1"), 256, false);
    mdi->CheckSchnittstelle();
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_TRUE(taste("interface")->isEnabled());

    const int live = mdi->OeffneLoggerFenster(QStringLiteral("Live"), 7, false);
    mdi->CheckSchnittstelle();
    EXPECT_TRUE(verbindung().VerbindungOffen);
    EXPECT_FALSE(taste("interface")->isEnabled());
    EXPECT_FALSE(menue("mnu_KSchnittstelle")->isEnabled());

    ASSERT_TRUE(schliesseKind(mdi->loggerFenster(live)));
    mdi->CheckSchnittstelle();
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_TRUE(menue("mnu_KSchnittstelle")->isEnabled());
    EXPECT_NE(mdi->loggerFenster(datei), nullptr);
}

TEST_F(Hauptfenster, LoggerButtonsAusPicksTheHighestLiveSlotAndHidesTheLoggerCommands) {
    mdi->OeffneLoggerFenster(QStringLiteral("L1"), 3, false);
    mdi->OeffneLoggerFenster(QStringLiteral("L2"), 4, false);
    mdi->OeffneLoggerFenster(QStringLiteral("/d.pv1"), 256, false);
    mdi->CheckMDIMenues();
    ASSERT_TRUE(taste("start")->isVisible());
    mdi->LoggerButtonsAus();
    EXPECT_EQ(mdi->AktivesLoggerFenster(), 2);
    EXPECT_FALSE(taste("start")->isVisible());
    EXPECT_FALSE(taste("clear")->isEnabled());

    ASSERT_TRUE(schliesseKind(mdi->loggerFenster(1)));
    ASSERT_TRUE(schliesseKind(mdi->loggerFenster(2)));
    mdi->LoggerButtonsAus();
    EXPECT_EQ(mdi->AktivesLoggerFenster(), 256);
}

TEST_F(Hauptfenster, ExitIsRefusedWhileALoggerWindowRefusesToClose) {
    const int automatisch = mdi->OeffneLoggerFenster(QStringLiteral("Autoread"), 3, true);
    mdi->OeffneFunktionsFenster(QString(), true, false);
    mdi->OeffneDiagrammFenster(QString());

    EXPECT_FALSE(mdi->close());
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_NE(mdi->loggerFenster(automatisch), nullptr);
    // Nothing was closed on the way: the refusal came before any window went.
    EXPECT_TRUE(fensterregister().diagramme.irgendeinBelegt());
    EXPECT_TRUE(fensterregister().funktionen.irgendeinBelegt());

    // The main window's own Exit does nothing while a document window is open.
    QAction* ende = nullptr;
    for (QAction* a : mdi->menuBar()->findChild<QMenu*>(QStringLiteral("mnu_Datei"))->actions()) {
        if (a->objectName() == QStringLiteral("mnu_DEnde")) {
            ende = a;
        }
    }
    ASSERT_NE(ende, nullptr);
    ende->trigger();
    EXPECT_TRUE(mdi->isVisible());

    mdi->loggerFenster(automatisch)->Entladen();
    ASSERT_TRUE(mdi->close());
    EXPECT_FALSE(mdi->isVisible());
    EXPECT_FALSE(fensterregister().diagramme.irgendeinBelegt());
    EXPECT_FALSE(fensterregister().funktionen.irgendeinBelegt());
}

// The program's end asks every window with unsaved data before it closes any
// window: a Cancel keeps all of them, diagrams included, and forgets the
// answers given so far, so the next attempt asks again.
TEST_F(Hauptfenster, ExitAsksEveryUnsavedWindowBeforeClosingAny) {
    struct Fall {
        const char* was;
        std::vector<Meldungen::Antwort> antworten;
        bool schliesst;
    };
    // The last case ends the program.
    const Fall faelle[] = {
        {"cancel at the second window", {Meldungen::AntwortNein, Meldungen::AntwortAbbrechen}, false},
        {"cancel at the first window", {Meldungen::AntwortAbbrechen}, false},
        {"no to both", {Meldungen::AntwortNein, Meldungen::AntwortNein}, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        const int a = mdi->OeffneLoggerFenster(QStringLiteral("A"), 3, false);
        const int b = mdi->OeffneLoggerFenster(QStringLiteral("B"), 4, false);
        for (const int i : {a, b}) {
            mitDaten(mdi->loggerFenster(i)->dokument(), 3);
            mdi->loggerFenster(i)->dokument().Geaendert = true;
        }
        const int d = mdi->OeffneDiagrammFenster(QString());
        meldungen.leeren();
        for (const Meldungen::Antwort antwort : fall.antworten) {
            meldungen.antworte(antwort);
        }

        EXPECT_EQ(mdi->close(), fall.schliesst);
        EXPECT_TRUE(meldungen.allesVerbraucht());
        ASSERT_EQ(meldungen.meldungenNur().size(), fall.antworten.size());
        EXPECT_EQ(meldungen.meldungenNur().front().text, LadeText(722));
        EXPECT_EQ(mdi->diagrammFenster(d) != nullptr, !fall.schliesst);
        EXPECT_EQ(mdi->loggerFenster(a) != nullptr, !fall.schliesst);
        EXPECT_EQ(mdi->loggerFenster(b) != nullptr, !fall.schliesst);
        if (!fall.schliesst) {
            // The first window's No was forgotten: closing it alone asks again.
            meldungen.leeren();
            meldungen.antworte(Meldungen::AntwortNein);
            EXPECT_TRUE(schliesseKind(mdi->loggerFenster(a)));
            EXPECT_EQ(meldungen.meldungenNur().size(), 1U);
            mdi->loggerFenster(b)->dokument().Geaendert = false;
            ASSERT_TRUE(schliesseKind(mdi->loggerFenster(b)));
            ASSERT_TRUE(schliesseKind(mdi->diagrammFenster(d)));
        }
    }
}

// File > Exit of a logger, function or diagram window ends the program as
// closing the main window does, with its questions.
class EndeImKindfenster : public Hauptfenster, public ::testing::WithParamInterface<const char*> {};

TEST_P(EndeImKindfenster, EndsTheProgramWithItsQuestions) {
    const int l = mdi->OeffneLoggerFenster(QStringLiteral("L"), 3, false);
    frm_Logger* logger = mdi->loggerFenster(l);
    mitDaten(logger->dokument(), 3);
    logger->dokument().Geaendert = true;
    QWidget* kind = logger;
    if (std::strcmp(GetParam(), "function") == 0) {
        kind = mdi->funktionsFenster(mdi->OeffneFunktionsFenster(QString(), true, false));
    } else if (std::strcmp(GetParam(), "diagram") == 0) {
        kind = mdi->diagrammFenster(mdi->OeffneDiagrammFenster(QString()));
    }
    ASSERT_NE(kind, nullptr);
    QAction* ende = kind->findChild<QAction*>(QStringLiteral("mnu_DEnde"));
    ASSERT_NE(ende, nullptr);

    meldungen.antworte(Meldungen::AntwortAbbrechen);
    ende->trigger();
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_EQ(meldungen.meldungenNur().size(), 1U);
    EXPECT_NE(mdi->loggerFenster(l), nullptr);

    meldungen.antworte(Meldungen::AntwortNein);
    ende->trigger();
    EXPECT_FALSE(mdi->isVisible());
    EXPECT_FALSE(DokumentFensterOffen());
}

INSTANTIATE_TEST_SUITE_P(Hauptfenster, EndeImKindfenster, ::testing::Values("logger", "function", "diagram"));

// The Window menu of every child window lists the open windows each time it
// opens; choosing one brings it to the front.
TEST_F(Hauptfenster, TheWindowMenuListsTheOpenWindowsAndActivatesTheChosenOne) {
    frm_Logger* a = mdi->loggerFenster(mdi->OeffneLoggerFenster(QStringLiteral("A"), 3, false));
    frm_Logger* b = mdi->loggerFenster(mdi->OeffneLoggerFenster(QStringLiteral("B"), 4, false));
    frm_Diagramm* d = mdi->diagrammFenster(mdi->OeffneDiagrammFenster(QString()));
    const auto liste = [](QWidget* fenster) {
        auto* menue = fenster->findChild<QMenu*>(QStringLiteral("mnu_Ansicht"));
        emit menue->aboutToShow();
        std::vector<QAction*> eintraege;
        for (QAction* e : menue->actions()) {
            if (e->objectName().startsWith(QStringLiteral("mnu_AFenster_"))) {
                eintraege.push_back(e);
            }
        }
        return eintraege;
    };
    const auto sub = [](QWidget* fenster) { return qobject_cast<QMdiSubWindow*>(fenster->parentWidget()); };

    for (QWidget* fenster : {static_cast<QWidget*>(a), static_cast<QWidget*>(d)}) {
        const std::vector<QAction*> eintraege = liste(fenster);
        ASSERT_EQ(eintraege.size(), 3U);
        EXPECT_EQ(eintraege[0]->text(), QStringLiteral("&1 A"));
        EXPECT_EQ(eintraege[1]->text(), QStringLiteral("&2 B"));
        EXPECT_TRUE(eintraege[2]->text().startsWith(QStringLiteral("&3 ")));
    }
    mdi->mdiArea()->setActiveSubWindow(sub(a));
    std::vector<QAction*> eintraege = liste(a);
    EXPECT_TRUE(eintraege[0]->isChecked());
    EXPECT_FALSE(eintraege[1]->isChecked());
    eintraege[1]->trigger();
    EXPECT_EQ(mdi->mdiArea()->activeSubWindow(), sub(b));

    // Opened again after a window went, the list follows.
    ASSERT_TRUE(schliesseKind(d));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    eintraege = liste(b);
    ASSERT_EQ(eintraege.size(), 2U);
    EXPECT_TRUE(eintraege[1]->isChecked());
}

TEST_F(Hauptfenster, AnOrdinaryLoggerWindowIsClosedWithTheMainWindow) {
    mdi->OeffneLoggerFenster(QStringLiteral("L"), 3, false);
    EXPECT_TRUE(mdi->close());
    EXPECT_FALSE(DokumentFensterOffen());
}

// ---- the 400 ms timer ----

TEST_F(Hauptfenster, TimerCountsDownTheStartAndUnloadsWhenAsked) {
    EXPECT_EQ(shell().StartCountdown, 10);
    for (int i = 0; i < 12; ++i) {
        mdi->Timer1_Timer();
    }
    EXPECT_EQ(shell().StartCountdown, 0);
    EXPECT_TRUE(mdi->isVisible());
    mdi->MDI_entladen = true;
    mdi->Timer1_Timer();
    EXPECT_FALSE(mdi->isVisible());
}

TEST_F(Hauptfenster, LivePollRunsOnlyWhenNothingKeepsItAway) {
    const int slot = mdi->OeffneLoggerFenster(QStringLiteral("Live"), 3, false);
    shell().AktivesLoggerFenster = static_cast<std::int16_t>(slot);
    auto& zaehler = fensterregister().logger.satz(slot).MesswertZaehler;

    struct Fall {
        const char* was;
        std::function<void(bool)> setze;
    };
    const std::vector<Fall> sperren = {
        {"start-up", [](bool b) { beschaeftigt().Startup = b; }},
        {"read or stop dialog", [](bool b) { beschaeftigt().LesenStoppenDialog = b; }},
        {"logger opening", [](bool b) { verbindung().LoggerOeffnenAktiv = b; }},
        {"view file choice", [](bool b) { beschaeftigt().AnsichtWaehlen = b; }},
        {"view restore", [](bool b) { beschaeftigt().AnsichtLaden = b; }},
        {"no active logger",
         [slot](bool b) { shell().AktivesLoggerFenster = static_cast<std::int16_t>(b ? 256 : slot); }},
    };
    for (const Fall& f : sperren) {
        zaehler = 0;
        f.setze(true);
        mdi->Timer1_Timer();
        EXPECT_EQ(zaehler, 0) << f.was;
        f.setze(false);
        mdi->Timer1_Timer();
        EXPECT_EQ(zaehler, 1) << f.was;
    }

    // Nor while a message box of the program is open.
    zaehler = 0;
    meldungen.beiMeldung = [this](const ScriptedMeldungen::Eintrag&) -> std::optional<int> {
        mdi->Timer1_Timer();
        return std::nullopt;
    };
    ZeigeMeldung(QStringLiteral("x"), Meldungen::Ok, Meldungen::Information, QStringLiteral("Ventolo"));
    EXPECT_EQ(zaehler, 0);
}

TEST_F(Hauptfenster, RemoteConnectionIsClosedAfterItsIdleTimeWithAMessage) {
    auto& v = verbindung();
    v.VerbindungRemote = true;
    v.VerbindungOffen = true;
    v.RemoteName = QStringLiteral("Station");
    v.VerbindungSeit = JetztOle();
    v.LetzteAktivitaet = JetztOle();
    v.AutoTrennenAktiv = true;
    v.AutoTrennenSekunden = 60;

    uhr.vorstellen(2000);
    mdi->Timer1_Timer();
    EXPECT_TRUE(panel("connection")->text().startsWith(LadeText(269) + QStringLiteral("Station: ")));
    EXPECT_TRUE(panel("connection2")->text().startsWith(LadeText(409)));

    uhr.vorstellen(58000); // 60 s idle: not more than the limit yet
    mdi->Timer1_Timer();
    EXPECT_TRUE(v.VerbindungRemote);
    EXPECT_TRUE(meldungen.meldungenNur().empty());

    uhr.vorstellen(1000);
    mdi->Timer1_Timer();
    EXPECT_FALSE(v.VerbindungRemote);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    const auto m = meldungen.meldungenNur().front();
    EXPECT_TRUE(m.text.startsWith(LadeText(792) + QLatin1Char('\n')));
    EXPECT_TRUE(m.text.endsWith(ZeitText(JetztOle()))) << m.text.toStdString();
    EXPECT_EQ(m.knoepfe, Meldungen::Ok);

    mdi->Timer1_Timer(); // closed once, told once
    EXPECT_EQ(meldungen.meldungenNur().size(), 1u);
}

TEST_F(Hauptfenster, UserActivityPostponesTheAutomaticDisconnection) {
    auto& v = verbindung();
    v.VerbindungRemote = true;
    v.LetzteAktivitaet = JetztOle();
    v.AutoTrennenAktiv = true;
    v.AutoTrennenSekunden = 60;
    // Opening a menu, a click on the status bar or on the window background
    // each count as activity. (Every menu command opens a modal dialog, so
    // the menu is opened rather than a command run.)
    for (const std::function<void()>& aktion : std::vector<std::function<void()>>{
             [&] {
                 QMetaObject::invokeMethod(mdi->findChild<QMenu*>(QStringLiteral("mnu_Konfiguration")),
                                           "aboutToShow");
             },
             [&] { QTest::mouseClick(panel("date"), Qt::LeftButton); },
             [&] { QTest::mouseClick(mdi->mdiArea()->viewport(), Qt::LeftButton); },
         }) {
        uhr.vorstellen(50000);
        aktion();
        EXPECT_DOUBLE_EQ(v.LetzteAktivitaet, JetztOle());
    }
    uhr.vorstellen(50000);
    mdi->Timer1_Timer();
    EXPECT_TRUE(v.VerbindungRemote);
    uhr.vorstellen(11000);
    mdi->Timer1_Timer();
    EXPECT_FALSE(v.VerbindungRemote);
}

TEST_F(Hauptfenster, LocalConnectionIsShownInTheStatusBar) {
    verbindung().VerbindungText = QStringLiteral("COM3 (Varnok)");
    mdi->CheckMDIMenues();
    EXPECT_TRUE(panel("connection")->text().contains(QStringLiteral("COM3 (Varnok)")));
    verbindung().VerbindungText.clear();
    mdi->CheckMDIMenues();
    EXPECT_TRUE(panel("connection")->text().isEmpty());
}

// ---- second instance ----

TEST_F(Hauptfenster, ASecondStartHandsItsDataFileToTheFirst) {
    const QString name = QStringLiteral("ventolo-test-%1").arg(QCoreApplication::applicationPid()) +
                         QString::number(QDateTime::currentMSecsSinceEpoch());
    EinzelInstanz erste(name);
    ASSERT_TRUE(erste.werdeErsteInstanz());
    mdi->verbindeEinzelInstanz(&erste);
    QSignalSpy geoeffnet(mdi.get(), &MDI::DatendateiAngefordert);

    std::atomic<bool> fertig{false};
    std::atomic<bool> uebergeben{false};
    std::thread zweite([&] {
        EinzelInstanz z(name);
        uebergeben =
            z.uebergebeAnLaufendeInstanz(QStringLiteral("\"/daten/mit blank.pv1\"\t\"/daten/andere.txt\""));
        fertig = true;
    });
    QElapsedTimer t;
    t.start();
    while (!fertig && t.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    zweite.join();
    EXPECT_TRUE(uebergeben);
    ASSERT_EQ(geoeffnet.count(), 1);
    EXPECT_EQ(geoeffnet.at(0).at(0).toString(), QStringLiteral("/daten/mit blank.pv1"));
}

TEST(EinzelInstanzTest, WithoutARunningInstanceNothingIsHandedOver) {
    const QString name = QStringLiteral("ventolo-test-leer-%1").arg(QCoreApplication::applicationPid());
    EinzelInstanz allein(name);
    EXPECT_FALSE(allein.uebergebeAnLaufendeInstanz(QStringLiteral("\"/a.pv1\""), 200));
    EXPECT_TRUE(allein.werdeErsteInstanz());
    EXPECT_TRUE(allein.istErsteInstanz());
}

TEST(EinzelInstanzTest, ALiveInstanceKeepsItsNameAndALeftOverSocketIsTakenOver) {
    const QString name = QStringLiteral("ventolo-test-zwei-%1").arg(QCoreApplication::applicationPid());
    {
        EinzelInstanz erste(name);
        ASSERT_TRUE(erste.werdeErsteInstanz());
        EinzelInstanz zweite(name);
        const bool zweiteIstErste = zweite.werdeErsteInstanz();
        EXPECT_FALSE(zweiteIstErste);
        EXPECT_TRUE(erste.istErsteInstanz());
    }
    // A socket file without a server behind it, as a crashed instance leaves it.
    const QByteArray pfad = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
    ASSERT_FALSE(QFile::exists(QString::fromLocal8Bit(pfad)));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, pfad.constData(), sizeof(adresse.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(pfad)));
    EinzelInstanz neu(name);
    EXPECT_TRUE(neu.werdeErsteInstanz());
}

TEST_F(Hauptfenster, CommandLineOpensOnlyQuotedPv1Files) {
    QSignalSpy geoeffnet(mdi.get(), &MDI::DatendateiAngefordert);
    // At most two arguments count.
    mdi->OeffneDateienAusBefehlszeile(QStringLiteral("\"/a.PV1\"\t\"/c.pv1\"\t\"/d.pv1\""));
    ASSERT_EQ(geoeffnet.count(), 1);
    EXPECT_EQ(geoeffnet.at(0).at(0).toString(), QStringLiteral("/c.pv1"));
}

// ---- window placement ----

TEST_F(Hauptfenster, AFreshProfileOpensMaximisedWithItsDefaultNormalSize) {
    EXPECT_TRUE(mdi->isMaximized());
    mdi->showNormal();
    EXPECT_NEAR(PixelZuTwips(mdi->width()), 9000, 20);
    EXPECT_NEAR(PixelZuTwips(mdi->height()), 6000, 20);
}

TEST_F(Hauptfenster, AWindowClosedMinimisedComesBackNormalWithItsLastNormalPlacement) {
    mdi->showNormal();
    mdi->setGeometry(TwipsZuPixel(600), TwipsZuPixel(450), TwipsZuPixel(7200), TwipsZuPixel(4800));
    ASSERT_TRUE(mdi->close());
    EXPECT_EQ(profil.wert(QStringLiteral("MDI Settings/State")), QStringLiteral("0"));

    mdi = neuesFenster();
    mdi->Laden();
    EXPECT_FALSE(mdi->isMaximized());
    mdi->showMinimized();
    ASSERT_TRUE(mdi->close());
    EXPECT_EQ(profil.wert(QStringLiteral("MDI Settings/State")), QStringLiteral("1"));

    mdi = neuesFenster();
    mdi->Laden();
    EXPECT_FALSE(mdi->isMinimized());
    EXPECT_FALSE(mdi->isMaximized());
    EXPECT_NEAR(PixelZuTwips(mdi->width()), 7200, 20);
    EXPECT_NEAR(PixelZuTwips(mdi->height()), 4800, 20);
}

TEST_F(Hauptfenster, RecentFilesAppearInTheFileMenu) {
    NeueLetzteDatei(QStringLiteral("/daten/alt.pv1"));
    NeueLetzteDatei(QStringLiteral("/daten/neu.pv1"));
    EXPECT_TRUE(menue("mnu_DLetzteDatei_0")->isVisible());
    EXPECT_EQ(menue("mnu_DLetzteDatei_1")->text(), QStringLiteral("/daten/neu.pv1"));
    EXPECT_EQ(menue("mnu_DLetzteDatei_2")->text(), QStringLiteral("/daten/alt.pv1"));
    EXPECT_FALSE(menue("mnu_DLetzteDatei_3")->isVisible());

    QSignalSpy geoeffnet(mdi.get(), &MDI::DatendateiAngefordert);
    menue("mnu_DLetzteDatei_2")->trigger();
    ASSERT_EQ(geoeffnet.count(), 1);
    EXPECT_EQ(geoeffnet.at(0).at(0).toString(), QStringLiteral("/daten/alt.pv1"));
}

// A recent file that could not be opened leaves every File menu, the main
// window's and each child window's, also when it was the only one.
TEST_F(Hauptfenster, ARecentFileThatWentLeavesEveryFileMenuAlsoWhenItWasTheLast) {
    frm_Logger* l = mdi->loggerFenster(mdi->OeffneLoggerFenster(QStringLiteral("L"), 3, false));
    NeueLetzteDatei(QStringLiteral("/daten/weg.pv1"));
    const auto eintrag = [](QMenu* menue, int i) -> QAction* {
        for (QAction* a : menue->actions()) {
            if (a->objectName() == QStringLiteral("mnu_DLetzteDatei_%1").arg(i)) {
                return a;
            }
        }
        return nullptr;
    };
    QMenu* haupt = mdi->menuBar()->findChild<QMenu*>(QStringLiteral("mnu_Datei"));
    QMenu* kind = l->findChild<QMenu*>(QStringLiteral("mnu_Datei"));
    for (QMenu* m : {haupt, kind}) {
        ASSERT_NE(eintrag(m, 1), nullptr);
        EXPECT_TRUE(eintrag(m, 0)->isVisible());
        EXPECT_TRUE(eintrag(m, 1)->isVisible());
    }

    // What opening does when the file is gone.
    EntferneLetzteDatei(QStringLiteral("/daten/weg.pv1"));
    for (QMenu* m : {haupt, kind}) {
        EXPECT_FALSE(eintrag(m, 0)->isVisible());
        EXPECT_FALSE(eintrag(m, 1)->isVisible());
    }
}

// ---- first start ----

// Answers each modal dialog that start-up shows with `antwort` and records
// the order in which they came.
class ModaleDialoge : public QObject {
public:
    explicit ModaleDialoge(std::function<void(QWidget*)> antwort) : antwort_(std::move(antwort)) {
        startTimer(10);
    }
    QStringList folge;
    QStringList titel;

protected:
    void timerEvent(QTimerEvent*) override {
        QWidget* w = QApplication::activeModalWidget();
        if (w != nullptr && w != letzter_) {
            letzter_ = w;
            folge << w->objectName();
            titel << w->windowTitle();
            antwort_(w);
        }
    }

private:
    std::function<void(QWidget*)> antwort_;
    QPointer<QWidget> letzter_;
};

TEST(ErsterStart, LanguageThenConnectionsAreAskedAndTheWindowOpensMaximised) {
    Profil profil(false);
    ScriptedMeldungen meldungen;
    setzeSprachbasis(BasisEnglisch);
    ModaleDialoge dialoge([](QWidget* w) {
        if (auto* franzoesisch = w->findChild<QPushButton*>(QStringLiteral("btn_Language_2"))) {
            QTest::mouseClick(franzoesisch, Qt::LeftButton);
        } else {
            w->close();
        }
    });
    MDI mdi;
    mdi.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    mdi.Laden();
    // Language first, then the connection list to set up, in configure mode.
    EXPECT_EQ(dialoge.folge,
              (QStringList{QStringLiteral("frm_ConfigSprache"), QStringLiteral("frm_ConfigAnschluss")}));
    EXPECT_EQ(dialoge.titel.value(1), LadeTextAbsolut(5021));
    EXPECT_EQ(Sprachbasis(), BasisFranzoesisch);
    EXPECT_EQ(profil.wert(QStringLiteral("International/Language")), QStringLiteral("FRA"));
    // The menus are French at once.
    EXPECT_EQ(mdi.findChild<QMenu*>(QStringLiteral("mnu_Datei"))->title(), LadeText(100));
    EXPECT_EQ(LadeText(100), LadeTextAbsolut(5100));
    EXPECT_TRUE(mdi.isVisible());
    EXPECT_TRUE(mdi.isMaximized());
    EXPECT_TRUE(mdi.close());
    setzeSprachbasis(BasisEnglisch);
}

TEST(ErsterStart, ASimulatedBusStartedBesideTheProgramIsAlreadyInTheConnectionList) {
    Profil profil(false);
    ScriptedMeldungen meldungen;
    setzeSprachbasis(BasisEnglisch);
    qputenv("VENTOLO_DEMO_CONNECTION", "99,2,Demo bus (simulated)");
    QStringList eintraege;
    ModaleDialoge dialoge([&eintraege](QWidget* w) {
        if (auto* englisch = w->findChild<QPushButton*>(QStringLiteral("btn_Language_1"))) {
            QTest::mouseClick(englisch, Qt::LeftButton);
            return;
        }
        if (auto* liste = w->findChild<Connections*>()) {
            eintraege << liste->GetName() << QString::number(liste->GetPort())
                      << QString::number(liste->GetConverter()) << QString::number(liste->ItemCount());
        }
        w->close();
    });
    MDI mdi;
    mdi.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    mdi.Laden();
    qunsetenv("VENTOLO_DEMO_CONNECTION");
    // The dialog still opens in configure mode, with the simulated bus as its one, current entry.
    EXPECT_EQ(dialoge.folge,
              (QStringList{QStringLiteral("frm_ConfigSprache"), QStringLiteral("frm_ConfigAnschluss")}));
    EXPECT_EQ(eintraege, (QStringList{QStringLiteral("Demo bus (simulated)"), QStringLiteral("99"),
                                      QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_TRUE(mdi.close());
}

} // namespace
