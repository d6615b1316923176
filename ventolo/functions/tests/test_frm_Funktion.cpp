/*
 * Drives the function window through the MDI shell the way a user would. A two-series climate
 * logger file is written to a temporary folder and opened. Modal dialogs are answered by a
 * zero-interval timer that fires inside their own event loop. Every helper queues its dialog
 * answer first and then triggers the action that opens the dialog, so queue-then-trigger is the
 * order each test keeps. Expected table cells are recomputed from the same generator functions
 * that filled the document, rounded and formatted like the window's cells, and TearDown frees any
 * function window still registered before closing the MDI.
 */
#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/TextHilfen.h"
#include "base/Zeitzone.h"
#include "connection/frm_Logger.h"
#include "diagrams/frm_Diagramm.h"
#include "diagrams/frm_DiagrammOeffnen.h"
#include "documents/Datendatei.h"
#include "functions/Funktionen.h"
#include "functions/FunktionsDefinition.h"
#include "functions/frm_Funktion.h"
#include "shell/MDI.h"
#include "shell/MdiDateiHost.h"
#include "shell/Programmzustand.h"

#include "DokumentTestHilfen.h"
#include "FakeUhr.h"
#include "MdiTestFenster.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <choicectl/Kurven.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <plotctl/Diagram.h>

namespace {

// Record count per series: every record loop runs 1..N, and the export check expects exactly N
// data lines.
constexpr std::int32_t N = 30;

// Rises by one per record: record 1 gives 41, record 30 gives 70.
double feuchte(std::int32_t j) {
    return 40.0 + j;
}
// A 0.3 rise per record plus a saw-tooth of (j % 4) * 0.7, so a trailing mean differs from the
// last value; j = 5 gives 15 + 1.5 + 0.7 = 17.2.
double temperatur(std::int32_t j) {
    return 15.0 + 0.3 * j + (j % 4) * 0.7;
}

// Relative humidity (series 1) and temperature (series 2), ten minutes apart.
LoggerDokument klimaDokument() {
    LoggerDokument d;
    d.ID = 0x2345;
    d.LoggerBezeichner = true;
    DatenKopf k;
    // The header is set and the arrays resized before any value is written, so the setzeY calls
    // below have room for all N records.
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = N;
    k.P_Daten_Zyklus = 600;
    k.DatenStart = 45292.5;
    d.setzeDatenKopf(k);
    d.DatenRedimensionieren(k);
    d.setzeDP(1, 1);
    d.setzeDP(2, 1);
    d.setzeEinheitCode(1, FeuchteCode);
    d.setzeMessartCode(1, FeuchteCode);
    d.setzeEinheitCode(2, TemperaturCode);
    d.setzeMessartCode(2, TemperaturCode);
    d.setzeBezeichner(1, QStringLiteral("Feuchte"));
    d.setzeBezeichner(2, QStringLiteral("Luft"));
    KanalAlarm a;
    // Limits far outside every generated value, so neither series crosses an alarm limit.
    a.UntereGrenze = -1e9;
    a.ObereGrenze = 1e9;
    d.setzeAlarm(1, a);
    d.setzeAlarm(2, a);
    // Series and records are both counted from 1, as in the window's P_Daten_Y(series, record)
    // used by the tests.
    for (std::int32_t j = 1; j <= N; ++j) {
        d.setzeY(1, j, feuchte(j));
        d.setzeY(2, j, temperatur(j));
    }
    d.setzeMyName(QStringLiteral("Gewaechshaus"));
    d.DatenGeladen = true;
    return d;
}

// The trailing mean over min(r, n) records of the temperature.
double mittel(std::int32_t r, int n) {
    const int anzahl = std::min<int>(r, n);
    double summe = 0.0;
    for (int i = 0; i < anzahl; ++i) {
        summe += temperatur(r - i);
    }
    // Early records have fewer than n predecessors, so the divisor is anzahl until r reaches n; r
    // = 2, n = 3 gives (16.0 + 17.0) / 2 = 16.5, and r = 3 divides three values by 3.
    return summe / (r >= n ? n : anzahl);
}

// Members are built in declaration order; the MDI itself is created only in SetUp, after the
// temporary folder is known to exist.
class FunktionsFensterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        mdi = NeuesTestMdi(ordner);
        meldungen.leeren();
    }
    void TearDown() override {
        // A watcher whose dialog never appeared is stopped so it cannot act on a later test's
        // windows; the QPointer is already null if the watcher deleted itself.
        if (dialogWaechter) {
            dialogWaechter->stop();
        }
        // Each still-registered function window is released from the register and its MDI
        // subwindow deleted directly, not closed, so the close path that asks about unsaved
        // changes is not run.
        for (int i = 1; i <= fensterregister().funktionen.obereGrenze(); ++i) {
            if (frm_Funktion* f = mdi->funktionsFenster(i)) {
                fensterregister().funktionen.freigeben(i);
                delete f->parentWidget();
            }
        }
        SchliesseTestMdi(mdi);
    }

    // Runs `schritt` on the next modal dialog once it is open. A dialog the
    // step leaves open is cancelled, so that a refused input fails the test
    // instead of hanging it.
    void imDialog(std::function<void(QDialog*)> schritt) {
        // Parented to the MDI, so the timer goes with it. Interval 0 makes it tick on every
        // event-loop pass, including the nested loop of a dialog's exec, so it sees the dialog
        // once that dialog is the active modal widget.
        dialogWaechter = new QTimer(mdi.get());
        dialogWaechter->setInterval(0);
        // The lambda holds a QPointer copy because the timer deletes itself after its first match;
        // a tick already queued then finds it null and does nothing.
        QPointer<QTimer> t = dialogWaechter;
        QObject::connect(dialogWaechter, &QTimer::timeout, [t, schritt] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Until a QDialog is modal the tick returns and the timer keeps polling.
            if (d == nullptr || t.isNull()) {
                return;
            }
            // Stopped before the step runs, so a step that spins the event loop itself cannot run
            // a second time.
            t->stop();
            t->deleteLater();
            schritt(d);
            // A dialog still visible after the step, for example one that refused the input, is
            // recorded as a failure and rejected so the exec in the code under test returns.
            if (d->isVisible()) {
                ADD_FAILURE() << "dialog " << d->objectName().toStdString() << " stayed open";
                d->reject();
            }
        });
        dialogWaechter->start();
    }

    // Fills the function input dialog: type, one series per source (window
    // 1, series numbers), the constants' texts, decimal places; then OK.
    void eingabe(int typ, std::vector<int> serien, QStringList konstanten, int dp = 1) {
        // Captures by value because the step runs later from the timer, after eingabe has
        // returned.
        imDialog([=](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frm_FunktionsEingabe"));
            // typ is used directly as the combo index, and the tests compare currentIndex with the
            // same Funktion constants.
            d->findChild<QComboBox*>(QStringLiteral("cmb_Funktion"))->setCurrentIndex(typ);
            for (std::size_t i = 0; i < serien.size(); ++i) {
                // For the dew point {1, 2}, Kurven_0 gets series 1 (humidity) and Kurven_1 gets
                // series 2 (temperature). A failed ASSERT returns only from the step, and imDialog
                // then rejects the open dialog.
                auto* k = d->findChild<Kurven*>(QStringLiteral("Kurven_%1").arg(i));
                ASSERT_NE(k, nullptr);
                k->setItem(1, serien[i], true);
            }
            for (int i = 0; i < konstanten.size(); ++i) {
                d->findChild<QLineEdit*>(QStringLiteral("txb_Konstante_%1").arg(i))->setText(konstanten[i]);
            }
            // dp is an index into cmb_DP: the mean uses 2 and is checked with two decimals, the
            // default 1 with one.
            d->findChild<QComboBox*>(QStringLiteral("cmb_DP"))->setCurrentIndex(dp);
            d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
        });
    }
    // Picks entries (from 1) in the series chooser, then OK.
    void auswahl(std::vector<int> eintraege) {
        imDialog([=](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("frm_FunktionKurvenauswahl"));
            // The picks go only to whichever of lst_Einfach and lst_Mehrfach is not hidden.
            // Entries are counted from 1, so entry e is row e - 1.
            for (const char* name : {"lst_Einfach", "lst_Mehrfach"}) {
                auto* l = d->findChild<QListWidget*>(QString::fromLatin1(name));
                if (!l->isHidden()) {
                    for (int e : eintraege) {
                        l->item(e - 1)->setSelected(true);
                    }
                }
            }
            d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
        });
    }

    // Returns the lowest-numbered registered function window, or nullptr; each test here has at
    // most one open.
    frm_Funktion* funktionsFenster() const {
        for (int i = 1; i <= fensterregister().funktionen.obereGrenze(); ++i) {
            if (frm_Funktion* f = mdi->funktionsFenster(i)) {
                return f;
            }
        }
        return nullptr;
    }
    // Row and column are 0-based, so record j is row j - 1. Series 1 shows in column 3 and series
    // 2 in column 4, while columns 1 and 2 are compared with the export's time fields.
    static QString zelle(QWidget* f, int zeile, int spalte) {
        const QAbstractItemModel* m = f->findChild<QTableView*>(QStringLiteral("grd_Daten"))->model();
        return m->data(m->index(zeile, spalte)).toString();
    }
    // Existence and enabled state are asserted first, so a disabled command fails the test instead
    // of doing nothing; the ASSERTs return only from this helper.
    static void ausloesen(QWidget* f, const char* name) {
        QAction* a = f->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    // The scripted file choice must be queued before the open command consumes it.
    void oeffne(const QString& pfad) {
        meldungen.waehleDatei(pfad);
        mdi->findChild<QAction*>(QStringLiteral("mnu_DOeffnen"))->trigger();
    }
    // A logger file open in window 1 and a function window with its dew point.
    frm_Funktion* fensterMitTaupunkt() {
        const QString loggerPfad = ordner.filePath(QStringLiteral("klima.pv1"));
        QFile datei(loggerPfad);
        // EXPECT instead of ASSERT because gtest's ASSERT works only in void functions; callers
        // ASSERT the returned pointer.
        EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(LoggerDatenBytes(klimaDokument(), AnsiCodepage::Windows1252));
        datei.close();
        oeffne(loggerPfad);
        // A new function window asks for its first function at once, so the answer is queued
        // before the trigger.
        eingabe(FunktionTaupunkt, {1, 2}, {});
        mdi->findChild<QAction*>(QStringLiteral("funktion"))->trigger();
        frm_Funktion* f = funktionsFenster();
        EXPECT_NE(f, nullptr);
        // The null check keeps a missing window from being dereferenced.
        EXPECT_EQ(f == nullptr ? 0 : f->P_Daten_Serien(), 1);
        return f;
    }
    // Returns false when the window refuses to close, as when its save question is cancelled.
    static bool schliesse(QWidget* f) { return qobject_cast<QMdiSubWindow*>(f->parentWidget())->close(); }

    // Lets the windows that unload themselves go.
    static void abarbeiten() {
        // processEvents does not run DeferredDelete events posted with deleteLater, so they are
        // sent explicitly; windows that closed themselves vanish from the register only after
        // this.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Startzustand startzustand{&ProgrammZustandZuruecksetzen};
    SpracheUndTexte sprache;
    QTemporaryDir ordner;
    ScriptedMeldungen meldungen;
    FakeUhr uhr{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    std::unique_ptr<MDI> mdi;
    // Reads null once the watcher has deleted itself, so TearDown stops only a watcher that is
    // still pending.
    QPointer<QTimer> dialogWaechter;
};

TEST_F(FunktionsFensterTest, DewPointAndMeanFromALoggerFileSurviveEditDeleteSaveReopenAndExport) {
    const QString loggerPfad = ordner.filePath(QStringLiteral("klima.pv1"));
    {
        QFile f(loggerPfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(LoggerDatenBytes(klimaDokument(), AnsiCodepage::Windows1252));
    }
    oeffne(loggerPfad);
    ASSERT_NE(mdi->loggerFenster(1), nullptr);

    // A new function window asks for its first function at once.
    eingabe(FunktionTaupunkt, {1, 2}, {});
    mdi->findChild<QAction*>(QStringLiteral("funktion"))->trigger();
    frm_Funktion* f = funktionsFenster();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->P_Daten_Serien(), 1);
    EXPECT_EQ(f->P_Daten_Datensaetze(), N);
    // Times come from window 1, the logger the dew point was built from.
    EXPECT_EQ(f->ZeitQuelle(), 1);

    // A trailing mean of series 2 over 3 records with two decimals; the constant is given as text.
    eingabe(FunktionMittelwert, {2}, {QStringLiteral("3")}, 2);
    ausloesen(f, "Add");
    ASSERT_EQ(f->P_Daten_Serien(), 2);
    // The mean's measurement kind is derived from its source series' kind, while the unit stays
    // the source's °C.
    EXPECT_EQ(f->P_Daten_Messart(2), MittelwertName(mdi->loggerFenster(1)->dokument().P_Daten_Messart(2)));
    EXPECT_EQ(f->P_Daten_Einheit(2), QStringLiteral("°C"));
    for (std::int32_t j = 1; j <= N; ++j) {
        EXPECT_EQ(zelle(f, j - 1, 3), FunktionsWertText(RundeWert(Taupunkt(feuchte(j), temperatur(j)), 1), 1))
            << j;
        // For j = 2 only two records exist, so the expected mean is (16.0 + 17.0) / 2 = 16.5.
        EXPECT_EQ(zelle(f, j - 1, 4), FunktionsWertText(RundeWert(mittel(j, 3), 2), 2)) << j;
    }

    // The mean's window becomes 5; the column keeps its place.
    auswahl({2});
    imDialog([](QDialog* d) {
        EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cmb_Funktion"))->currentIndex(),
                  FunktionMittelwert);
        auto* k = d->findChild<QLineEdit*>(QStringLiteral("txb_Konstante_0"));
        EXPECT_EQ(k->text(), QStringLiteral("3"));
        k->setText(QStringLiteral("5"));
        d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    ausloesen(f, "mnu_FEdit");
    ASSERT_EQ(f->P_Daten_Serien(), 2);
    // Constant 1 of series 2 now holds the new window size.
    EXPECT_EQ(f->M_KonstantenFeld(1, 2), 5.0);
    for (std::int32_t j = 1; j <= N; ++j) {
        EXPECT_EQ(zelle(f, j - 1, 4), FunktionsWertText(RundeWert(mittel(j, 5), 2), 2)) << j;
    }

    // Removing the dew point moves the mean to the first series column.
    auswahl({1});
    ausloesen(f, "mnu_FDelete");
    ASSERT_EQ(f->P_Daten_Serien(), 1);
    EXPECT_EQ(f->M_Funktion(1), FunktionMittelwert);
    QStringList gezeigt;
    for (std::int32_t j = 1; j <= N; ++j) {
        gezeigt << zelle(f, j - 1, 3);
    }
    // Only the last row is checked against the mean; the whole column is kept to compare after
    // reopening.
    EXPECT_EQ(gezeigt.last(), FunktionsWertText(RundeWert(mittel(N, 5), 2), 2));

    // Scripted text for the rename prompt.
    meldungen.gibEin(QStringLiteral("Mittel Gewaechshaus"));
    ausloesen(f, "Name");
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lbl_MyName"))->text(),
              QStringLiteral("Mittel Gewaechshaus"));
    f->findChild<QPlainTextEdit*>(QStringLiteral("txb_Kommentar"))
        ->setPlainText(QStringLiteral("Zeile eins\nZeile zwei"));

    const QString funktionsPfad = ordner.filePath(QStringLiteral("mittel.pv1"));
    // An unsaved window has no path yet, so saving asks for one; the title becomes that path and
    // the change flag clears.
    meldungen.waehleDatei(funktionsPfad);
    ausloesen(f, "mnu_DSpeichern");
    EXPECT_EQ(f->windowTitle(), funktionsPfad);
    EXPECT_FALSE(f->Geaendert());
    EXPECT_FALSE(f->mnu_DSpeichern()->isEnabled());
    // Nothing unsaved: closing asks nothing.
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(f->parentWidget())->close());
    // The closed subwindow is deleted later, so deferred deletion must run before the register is
    // empty.
    abarbeiten();
    ASSERT_EQ(funktionsFenster(), nullptr);

    oeffne(funktionsPfad);
    f = funktionsFenster();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->P_Daten_Datei());
    EXPECT_EQ(f->windowTitle(), funktionsPfad);
    EXPECT_EQ(f->MyName(), QStringLiteral("Mittel Gewaechshaus"));
    EXPECT_EQ(f->Kommentar(), QStringLiteral("Zeile eins\nZeile zwei"));
    ASSERT_EQ(f->P_Daten_Serien(), 1);
    ASSERT_EQ(f->P_Daten_Datensaetze(), N);
    QStringList wieder;
    for (std::int32_t j = 1; j <= N; ++j) {
        wieder << zelle(f, j - 1, 3);
    }
    // Values read back from the file display exactly as they did before saving.
    EXPECT_EQ(wieder, gezeigt);
    // A file's series can be removed but no longer computed.
    EXPECT_FALSE(f->findChild<QAction*>(QStringLiteral("mnu_FAdd"))->isEnabled());
    EXPECT_FALSE(f->findChild<QAction*>(QStringLiteral("Edit"))->isEnabled());
    EXPECT_TRUE(f->findChild<QAction*>(QStringLiteral("mnu_FDelete"))->isEnabled());

    const QString exportPfad = ordner.filePath(QStringLiteral("mittel.csv"));
    meldungen.waehleDatei(exportPfad);
    // The export options are confirmed as they are stored.
    QString optionenTitel;
    // The path comes from the script, so the zero-delay callback relies on the options dialog
    // being the first modal widget. Capturing optionenTitel by reference holds because the dialog
    // runs inside ausloesen below.
    QTimer::singleShot(0, [&optionenTitel] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        optionenTitel = dialog->objectName();
        dialog->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    ausloesen(f, "mnu_DExport");
    EXPECT_EQ(optionenTitel, QStringLiteral("frm_ConfigExport"));
    QFile exportDatei(exportPfad);
    ASSERT_TRUE(exportDatei.open(QIODevice::ReadOnly));
    // Read as Latin-1 and split on CRLF line ends.
    const QStringList zeilen = QString::fromLatin1(exportDatei.readAll()).split(QStringLiteral("\r\n"));
    const ExportOptionen optionen = LeseExportOptionen();
    // Separator and decimal sign come from the stored export options, so the check holds whatever
    // is stored.
    const QString trenner = QString::fromLatin1(optionen.trenner());
    int datenZeilen = 0;
    for (const QString& zeile : zeilen) {
        QStringList felder = zeile.split(trenner);
        bool nummer = false;
        const int j = felder.value(0).trimmed().toInt(&nummer);
        // Header and empty lines are skipped: only lines with an integer first field and exactly
        // four fields count as records.
        if (!nummer || felder.size() != 4) {
            continue;
        }
        ++datenZeilen;
        for (QString& feld : felder) {
            feld = feld.trimmed().remove(QLatin1Char('"'));
        }
        EXPECT_EQ(felder[1], zelle(f, j - 1, 1)) << j;
        EXPECT_EQ(felder[2], zelle(f, j - 1, 2)) << j;
        QString wert = felder[3];
        wert.replace(optionen.dezimalzeichen(), QLatin1Char('.'));
        EXPECT_EQ(FunktionsWertText(RundeWert(wert.toDouble(), 2), 2), zelle(f, j - 1, 3)) << j;
    }
    EXPECT_EQ(datenZeilen, N);
    // No message box appeared during the whole sequence.
    EXPECT_TRUE(meldungen.meldungenNur().empty());
}

// A diagram showing a function window's series draws an edited series' new
// values at once; after a removal, which moves the later series to lower
// numbers, it drops the removed series and follows the others to their new
// numbers.
TEST_F(FunktionsFensterTest, DiagramsFollowAnEditedSeriesAndLetGoOfRemovedOnes) {
    frm_Funktion* f = fensterMitTaupunkt();
    ASSERT_NE(f, nullptr);
    eingabe(FunktionMittelwert, {2}, {QStringLiteral("3")}, 2);
    ausloesen(f, "Add");
    ASSERT_EQ(f->P_Daten_Serien(), 2);

    // The dialog is shown without exec and its OK handler is called directly, so no timer answer
    // is needed.
    frm_DiagrammOeffnen dialog(*mdi, mdi.get());
    dialog.DiagrammNeuOeffnen = true;
    dialog.DiagrammIndex = 0;
    dialog.show();
    dialog.btn_Ok_Click();
    frm_Diagramm* d = nullptr;
    for (int i = 1; i <= fensterregister().diagramme.obereGrenze() && d == nullptr; ++i) {
        d = mdi->diagrammFenster(i);
    }
    ASSERT_NE(d, nullptr);
    int gruppe = 0, nummer = 0, alle = 0;
    // Finds the function window's channel 2, the mean, among all groups; alle counts every drawn
    // series for the removal check.
    for (int g = 1; g <= d->NumGroups(); ++g) {
        for (int s = 1; s <= d->NumSeries(g); ++s) {
            ++alle;
            if (d->QuellFormArt(g, s) == QuelleFunktion && d->QuellKanal(g, s) == 2) {
                gruppe = g;
                nummer = s;
            }
        }
    }
    ASSERT_GT(nummer, 0) << "the mean is not in the diagram";
    // gezeigt moves the diagram cursor to record 10's time and reads the drawn value of the mean
    // there.
    const double t = f->P_Daten_T(10);
    const auto gezeigt = [&] {
        d->Diagram1()->SetCursorTime(t);
        return d->Diagram1()->CursorValue(gruppe, nummer);
    };
    const double vorher = f->P_Daten_Y(2, 10);
    EXPECT_NEAR(gezeigt(), vorher, 1e-9);

    auswahl({2});
    imDialog([](QDialog* e) {
        e->findChild<QLineEdit*>(QStringLiteral("txb_Konstante_0"))->setText(QStringLiteral("5"));
        e->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    ausloesen(f, "mnu_FEdit");
    ASSERT_EQ(f->M_KonstantenFeld(1, 2), 5.0);
    const double nachher = f->P_Daten_Y(2, 10);
    // The edit must change record 10, or the following check would prove nothing.
    ASSERT_NE(nachher, vorher);
    EXPECT_NEAR(gezeigt(), nachher, 1e-9);

    // Removing the dew point moves the mean to number 1: the diagram drops the
    // dew point and keeps drawing the mean under its new number.
    auswahl({1});
    ausloesen(f, "mnu_FDelete");
    ASSERT_EQ(f->P_Daten_Serien(), 1);
    ASSERT_NE(mdi->diagrammFenster(1), nullptr);
    // The logger window's series are still drawn after the removal.
    EXPECT_TRUE(d->zeigtQuelle(QuelleLogger, 1));
    int uebrig = 0, funktionsSerien = 0;
    for (int g = 1; g <= d->NumGroups(); ++g) {
        uebrig += d->NumSeries(g);
        for (int s = 1; s <= d->NumSeries(g); ++s) {
            if (d->QuellFormArt(g, s) == QuelleFunktion) {
                ++funktionsSerien;
                gruppe = g;
                nummer = s;
                EXPECT_EQ(d->QuellKanal(g, s), 1);
            }
        }
    }
    // Exactly one series, the dew point, left the diagram.
    EXPECT_EQ(uebrig, alle - 1);
    ASSERT_EQ(funktionsSerien, 1);
    EXPECT_NEAR(gezeigt(), f->P_Daten_Y(1, 10), 1e-9);
    // The series now drawn as channel 1 still has the edited mean's values.
    EXPECT_NEAR(gezeigt(), nachher, 1e-9);
}

// The function window has the logger window's File, Logger and Diagram
// menus: its recent files follow the main window's list, read, start and
// stop are shown like the main toolbar's keys, and "create new diagram"
// opens the main window's dialog.
TEST_F(FunktionsFensterTest, TheLoggerWindowsMenusRunTheMainWindowsCommands) {
    frm_Funktion* f = fensterMitTaupunkt();
    ASSERT_NE(f, nullptr);
    // The window carries the four menus but no legend entry.
    for (const char* name : {"mnu_Datei", "mnu_Logger", "mnu_Funktion", "mnu_Diagramm"}) {
        EXPECT_NE(f->findChild<QMenu*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(f->findChild<QAction*>(QStringLiteral("mnu_LLegenden")), nullptr);

    auto* toolbar = mdi->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    const auto taste = [&](const char* name) {
        return toolbar->findChild<QAction*>(QString::fromLatin1(name));
    };
    const auto eintrag = [&](const char* name) { return f->findChild<QAction*>(QString::fromLatin1(name)); };
    // A logger file is no logger on the bus: nothing to read, start or stop.
    EXPECT_EQ(eintrag("mnu_LRead")->isVisible(), taste("read")->isVisible());
    EXPECT_EQ(eintrag("mnu_LStart")->isVisible(), taste("start")->isVisible());
    EXPECT_EQ(eintrag("mnu_LStop")->isVisible(), taste("stop")->isVisible());
    EXPECT_FALSE(eintrag("mnu_LStart")->isVisible());

    // Saving puts the file at the top of the recent files, in this window too.
    const QString pfad = ordner.filePath(QStringLiteral("taupunkt.pv1"));
    meldungen.waehleDatei(pfad);
    ausloesen(f, "mnu_DSpeichern");
    EXPECT_EQ(eintrag("mnu_DLetzteDatei_1")->text(), pfad);
    EXPECT_TRUE(eintrag("mnu_DLetzteDatei_1")->isVisible());
    EXPECT_TRUE(eintrag("mnu_DLetzteDatei_0")->isVisible());

    // The entry's enabled state mirrors the toolbar's diagram key; then the opening dialog is
    // confirmed.
    EXPECT_EQ(eintrag("mnu_DNeuesDiagramm")->isEnabled(), taste("diagram")->isEnabled());
    imDialog([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frm_DiagrammOeffnen"));
        d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    ausloesen(f, "mnu_DNeuesDiagramm");
    frm_Diagramm* d = mdi->diagrammFenster(1);
    ASSERT_NE(d, nullptr);
    // The new diagram's source is this function window, keyed by MyIndex.
    EXPECT_TRUE(d->zeigtQuelle(QuelleFunktion, f->MyIndex));
}

// The window asks the program to print; the print dialog opens on its table.
TEST_F(FunktionsFensterTest, FilePrintOpensThePrintDialogOnTheFunctionReport) {
    frm_Funktion* f = fensterMitTaupunkt();
    ASSERT_NE(f, nullptr);
    // Only the report kind the print dialog opens with is compared.
    EXPECT_EQ(BerichtsartDesDruckdialogs(f->findChild<QAction*>(QStringLiteral("mnu_DDrucken"))),
              BerichtFunktion);
}

TEST_F(FunktionsFensterTest, CancellingTheFirstFunctionLeavesNoWindow) {
    const QString loggerPfad = ordner.filePath(QStringLiteral("klima.pv1"));
    {
        QFile f(loggerPfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(LoggerDatenBytes(klimaDokument(), AnsiCodepage::Windows1252));
    }
    oeffne(loggerPfad);
    frm_Logger* logger = mdi->loggerFenster(1);
    ASSERT_NE(logger, nullptr);
    // The logger window offers new function windows once it holds data.
    EXPECT_TRUE(logger->findChild<QMenu*>(QStringLiteral("mnu_Funktion"))->menuAction()->isVisible());
    // Cancel answers the first input the new window asks for.
    imDialog([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btn_Cancel"))->click(); });
    logger->findChild<QAction*>(QStringLiteral("mnu_FNeu"))->trigger();
    // The window stays registered until its deferred deletion runs.
    EXPECT_NE(funktionsFenster(), nullptr); // until the cancel is processed
    abarbeiten();
    EXPECT_EQ(funktionsFenster(), nullptr);
    // No function window slot is left taken.
    EXPECT_FALSE(fensterregister().funktionen.irgendeinBelegt());
}

TEST_F(FunktionsFensterTest, ClosingAModifiedWindowAsksAndYesSavesInPlace) {
    frm_Funktion* f = fensterMitTaupunkt();
    ASSERT_NE(f, nullptr);
    const QString pfad = ordner.filePath(QStringLiteral("taupunkt.pv1"));
    meldungen.waehleDatei(pfad);
    // Save-as returns 0 here, and the window then has a path.
    ASSERT_EQ(f->mnu_DSpeichernUnter_Click(), 0);
    meldungen.gibEin(QStringLiteral("Neuer Name"));
    // Renaming after the save marks the window modified again.
    f->mnu_FUmbenennen_Click();
    ASSERT_TRUE(f->Geaendert());
    // Earlier messages are dropped so only the close question is counted.
    meldungen.leeren();

    meldungen.antworte(Meldungen::AntwortAbbrechen);
    // Cancel refuses the close and shows exactly one message, titled with the window's file path.
    EXPECT_FALSE(schliesse(f));
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(722));
    EXPECT_EQ(meldungen.meldungenNur()[0].titel, pfad);

    // Yes writes to the window's file without a file dialog.
    meldungen.antworte(Meldungen::AntwortJa);
    EXPECT_TRUE(schliesse(f));
    // Every scripted answer was used and none was left for a file dialog; the file on disk carries
    // the new name.
    EXPECT_TRUE(meldungen.allesVerbraucht());
    FunktionsDatei zurueck;
    ASSERT_TRUE(FunktionsDateiLesen(pfad, zurueck));
    EXPECT_EQ(zurueck.name, QStringLiteral("Neuer Name"));
    abarbeiten();
    EXPECT_FALSE(fensterregister().funktionen.irgendeinBelegt());
}

TEST_F(FunktionsFensterTest, ANewReadOfTheSourceRecomputesOverItsNewRecords) {
    frm_Funktion* f = fensterMitTaupunkt();
    ASSERT_NE(f, nullptr);
    frm_Logger* logger = mdi->loggerFenster(1);
    LoggerDokument& d = logger->dokument();
    DatenKopf k = d.Kopf();
    // The source grows by ten records, and every time is rewritten 600 s apart, expressed in days,
    // with humidity and temperature held at 80 and 25.
    k.P_Daten_Datensaetze = N + 10;
    d.setzeDatenKopf(k);
    d.DatenRedimensionieren(k);
    for (std::int32_t j = 1; j <= N + 10; ++j) {
        d.setzeT(j, k.DatenStart + (j - 1) * 600.0 / 86400.0);
        d.setzeY(1, j, 80.0);
        d.setzeY(2, j, 25.0);
    }
    d.DatenGeladen = true;

    // Notifying window 1 makes the function window recompute over all N + 10 records, so its last
    // row N + 9 exists.
    mdi->LoggerDatenNeu(1);
    EXPECT_EQ(f->P_Daten_Datensaetze(), N + 10);
    EXPECT_EQ(f->findChild<QTableView*>(QStringLiteral("grd_Daten"))->model()->rowCount(), N + 10);
    EXPECT_EQ(zelle(f, N + 9, 3), FunktionsWertText(RundeWert(Taupunkt(80.0, 25.0), 1), 1));
    // The function window's time column follows the logger's.
    EXPECT_EQ(zelle(f, N + 9, 2), zelle(logger, N + 9, 2));

    // Another logger window's new data leave the series alone.
    const QString vorher = zelle(f, 0, 3);
    // Record 1 is changed without notice; opening window 2 must not recompute, and only
    // LoggerDatenNeu(1) does.
    d.setzeY(1, 1, 30.0);
    const QString zweite = ordner.filePath(QStringLiteral("zweite.pv1"));
    ASSERT_TRUE(QFile::copy(ordner.filePath(QStringLiteral("klima.pv1")), zweite));
    oeffne(zweite);
    ASSERT_NE(mdi->loggerFenster(2), nullptr);
    EXPECT_EQ(zelle(f, 0, 3), vorher);
    mdi->LoggerDatenNeu(1);
    EXPECT_NE(zelle(f, 0, 3), vorher);
}

TEST_F(FunktionsFensterTest, AClosedSourceStopsAddAndEditButTheValuesStay) {
    frm_Funktion* f = fensterMitTaupunkt();
    ASSERT_NE(f, nullptr);
    const QString erster = zelle(f, 0, 3);
    // The source logger is unloaded; abarbeiten lets it go before the check.
    mdi->loggerFenster(1)->Entladen();
    abarbeiten();
    ASSERT_EQ(mdi->loggerFenster(1), nullptr);
    meldungen.leeren();

    f->mnu_FAdd_Click();
    f->mnu_FEdit_Click();
    // Add and edit each report the same message once and change neither the series count nor the
    // values.
    const auto boxen = meldungen.meldungenNur();
    ASSERT_EQ(boxen.size(), 2u);
    EXPECT_EQ(boxen[0].text, LadeText(800));
    EXPECT_EQ(boxen[1].text, LadeText(800));
    EXPECT_EQ(f->P_Daten_Serien(), 1);
    EXPECT_EQ(zelle(f, 0, 3), erster);
}

TEST_F(FunktionsFensterTest, RemovingTheOnlySeriesClosesTheWindowWithoutAQuestion) {
    frm_Funktion* f = fensterMitTaupunkt();
    ASSERT_NE(f, nullptr);
    meldungen.leeren();
    // Removing the only series closes the window, which is gone once deferred deletion runs, and
    // no message is shown.
    auswahl({1});
    ausloesen(f, "Remove");
    abarbeiten();
    EXPECT_EQ(funktionsFenster(), nullptr);
    EXPECT_TRUE(meldungen.meldungenNur().empty());
}

} // namespace
