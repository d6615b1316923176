#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Zeitzone.h"
#include "base/frm_WaitProgress.h"
#include "connection/frm_Logger.h"
#include "documents/DatenTabelle.h"
#include "documents/Datendatei.h"
#include "documents/frm_ConfigExport.h"
#include "shell/EinzelInstanz.h"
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
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Two series, one record a minute; series 1 has alarm limits 10 .. 30.
LoggerDokument testDokument(std::int32_t n) {
    LoggerDokument d;
    d.ID = 0x1234;
    d.LoggerBezeichner = true;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = n;
    k.P_Daten_Zyklus = 60;
    k.DatenStart = 45292.5; // 2024-01-01 12:00
    d.setzeDatenKopf(k);
    d.DatenRedimensionieren(k);
    d.setzeDP(1, 1);
    d.setzeDP(2, 0);
    d.setzeEinheitCode(1, 1);
    d.setzeMessartCode(1, 3);
    d.setzeBezeichner(1, QStringLiteral("Keller"));
    d.setzeBezeichner(2, QStringLiteral("Zaehler"));
    KanalAlarm a;
    a.GrenzenVorhanden = true;
    a.UntereGrenze = 10.0;
    a.ObereGrenze = 30.0;
    d.setzeAlarm(1, a);
    KanalAlarm b;
    b.UntereGrenze = -1e9;
    b.ObereGrenze = 1e9;
    d.setzeAlarm(2, b);
    for (std::int32_t j = 1; j <= n; ++j) {
        d.setzeY(1, j, 20.0 + (j % 7) * 0.5);
        d.setzeY(2, j, j);
    }
    d.setzeKommentar(QStringLiteral("Kellerlauf"));
    d.setzeMyName(QStringLiteral("Keller Nord"));
    d.DatenGeladen = true;
    return d;
}

class LoggerFensterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        mdi = NeuesTestMdi(ordner);
        meldungen.leeren();
    }
    void TearDown() override { SchliesseTestMdi(mdi); }

    QString schreibe(const QString& name, const QByteArray& inhalt) const {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }
    QString loggerDatei(const QString& name, std::int32_t n = 50) const {
        return schreibe(name, LoggerDatenBytes(testDokument(n), AnsiCodepage::Windows1252));
    }
    std::vector<frm_Logger*> fenster() const {
        std::vector<frm_Logger*> liste;
        for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
            if (frm_Logger* f = mdi->loggerFenster(i)) {
                liste.push_back(f);
            }
        }
        return liste;
    }
    static QString zelle(frm_Logger* f, int zeile, int spalte) {
        const QAbstractItemModel* m = f->findChild<QTableView*>(QStringLiteral("grd_Daten"))->model();
        return m->data(m->index(zeile, spalte)).toString();
    }
    static bool schliesse(frm_Logger* f) { return qobject_cast<QMdiSubWindow*>(f->parentWidget())->close(); }

    Startzustand startzustand{&ProgrammZustandZuruecksetzen};
    SpracheUndTexte sprache;
    QTemporaryDir ordner;
    ScriptedMeldungen meldungen;
    FakeUhr uhr{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    std::unique_ptr<MDI> mdi;
};

TEST_F(LoggerFensterTest, FileOpenShowsTheFileInALoggerWindow) {
    const QString pfad = loggerDatei(QStringLiteral("keller.pv1"));
    meldungen.waehleDatei(pfad);
    mdi->findChild<QAction*>(QStringLiteral("mnu_DOeffnen"))->trigger();

    ASSERT_EQ(fenster().size(), 1u);
    frm_Logger* f = fenster()[0];
    EXPECT_EQ(f->windowTitle(), pfad);
    EXPECT_TRUE(f->zeigtDatei());
    EXPECT_TRUE(meldungen.meldungenNur().empty());
    auto* tabelle = f->findChild<QTableView*>(QStringLiteral("grd_Daten"));
    ASSERT_NE(tabelle, nullptr);
    EXPECT_FALSE(tabelle->isHidden());
    EXPECT_EQ(tabelle->model()->rowCount(), 50);
    EXPECT_EQ(tabelle->model()->columnCount(), 5);
    EXPECT_EQ(zelle(f, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(zelle(f, 0, 1), DatumText(45292.5));
    EXPECT_EQ(zelle(f, 0, 2), QStringLiteral("12:00:00"));
    EXPECT_EQ(zelle(f, 0, 3), QStringLiteral("20.5"));
    EXPECT_EQ(zelle(f, 49, 0), QStringLiteral("50"));
    EXPECT_EQ(zelle(f, 49, 2), QStringLiteral("12:49:00"));
    EXPECT_EQ(zelle(f, 49, 4), QStringLiteral("50"));
    EXPECT_EQ(tabelle->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Keller\n") + f->dokument().Kanal(1).Messart + QStringLiteral(" [°C]"));

    EXPECT_FALSE(f->dokument().Kanal(1).Messart.isEmpty());
    auto* info = f->findChild<QTableWidget*>(QStringLiteral("grd_DatenInfo"));
    EXPECT_EQ(info->item(0, 1)->text(), QStringLiteral("50"));
    EXPECT_EQ(info->item(1, 1)->text(), DatumText(45292.5) + QStringLiteral(", 12:00:00"));
    EXPECT_EQ(info->item(2, 1)->text(), DatumText(45292.5) + QStringLiteral(", 12:49:00"));
    auto* reiter = f->findChild<QTabWidget*>(QStringLiteral("Register"));
    EXPECT_FALSE(reiter->isTabVisible(0));
    EXPECT_FALSE(reiter->isTabVisible(1));
    EXPECT_EQ(reiter->currentIndex(), 2);
    EXPECT_EQ(reiter->tabText(2), LadeText(971));
    EXPECT_EQ(f->findChild<QPlainTextEdit*>(QStringLiteral("txb_Kommentar"))->toPlainText(),
              QStringLiteral("Kellerlauf"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lbl_MyName"))->text(), QStringLiteral("Keller Nord"));
    EXPECT_FALSE(f->findChild<QAction*>(QStringLiteral("mnu_DSpeichern"))->isEnabled());
    EXPECT_TRUE(f->findChild<QAction*>(QStringLiteral("mnu_DSpeichernUnter"))->isEnabled());

    EXPECT_EQ(LetzteDateien().value(0), pfad);
    EXPECT_EQ(programmeinstellungen().verzeichnisDaten, ordner.path());

    // The settings the file holds, none of them editable.
    auto* einstellungen = f->findChild<QTableWidget*>(QStringLiteral("grd_Einstellungen"));
    ASSERT_NE(einstellungen, nullptr);
    ASSERT_EQ(einstellungen->columnCount(), 3);
    EXPECT_EQ(einstellungen->item(0, 1)->text(), QStringLiteral("Keller"));
    EXPECT_EQ(einstellungen->item(1, 1)->text(), KurzDezimalText(10, 1) + QStringLiteral(" °C"));
    EXPECT_EQ(einstellungen->item(2, 1)->text(), KurzDezimalText(30, 1) + QStringLiteral(" °C"));
    reiter->setCurrentIndex(4);
    EXPECT_FALSE(f->findChild<QFrame*>(QStringLiteral("frm_Legende_1"))->isVisible());
    QTest::mouseClick(einstellungen->viewport(), Qt::LeftButton, {},
                      einstellungen->visualItemRect(einstellungen->item(1, 1)).center());
    EXPECT_FALSE(f->findChild<QLineEdit*>(QStringLiteral("txb_Edit"))->isVisible());
}

// The window asks the program to print; the print dialog opens on its report
// only when the window holds data.
// The Statistics tab shows the figures of the file's series.
TEST_F(LoggerFensterTest, StatisticsTabShowsTheFiguresOfEachSeries) {
    meldungen.waehleDatei(loggerDatei(QStringLiteral("keller.pv1")));
    mdi->findChild<QAction*>(QStringLiteral("mnu_DOeffnen"))->trigger();
    ASSERT_EQ(fenster().size(), 1u);
    frm_Logger* f = fenster()[0];
    auto* reiter = f->findChild<QTabWidget*>(QStringLiteral("Register"));
    QWidget* tab = f->findChild<QWidget*>(QStringLiteral("frm_Statistik"));
    ASSERT_TRUE(tab != nullptr);
    reiter->setCurrentWidget(tab);
    EXPECT_EQ(reiter->tabText(reiter->currentIndex()), LadeText(500));
    auto* grd = f->findChild<QTableWidget*>(QStringLiteral("grd_Statistik"));
    ASSERT_EQ(grd->columnCount(), 3);
    EXPECT_EQ(grd->horizontalHeaderItem(1)->text(), QStringLiteral("Keller [°C]"));
    const auto wert = [grd](int text, int spalte) {
        for (int z = 0; z < grd->rowCount(); ++z) {
            if (grd->item(z, 0)->text() == LadeText(text)) {
                return grd->item(z, spalte)->text();
            }
        }
        return QStringLiteral("missing");
    };
    // 20 + (j mod 7) / 2 for j = 1..50: 20.0 first at record 7, 23.0 at 6.
    EXPECT_EQ(wert(501, 1), QStringLiteral("50"));
    EXPECT_EQ(wert(505, 1), QStringLiteral("20.0 °C"));
    EXPECT_EQ(wert(507, 1), QStringLiteral("23.0 °C"));
    EXPECT_EQ(wert(513, 1), QStringLiteral("30.0 °C"));
    EXPECT_EQ(wert(517, 1), QStringLiteral("0"));
    // The counter series has no alarm limits and no temperature.
    EXPECT_EQ(wert(513, 2), QStringLiteral("---"));
    EXPECT_EQ(wert(511, 2), QStringLiteral("---"));
    EXPECT_TRUE(wert(507, 2).startsWith(QStringLiteral("50 "))) << wert(507, 2);
}

TEST_F(LoggerFensterTest, FilePrintOpensThePrintDialogOnTheLoggerReport) {
    MdiDateiHost dateien(mdi.get());
    ASSERT_EQ(DateiOeffnen(dateien, loggerDatei(QStringLiteral("keller.pv1"))), 0);
    ASSERT_EQ(fenster().size(), 1u);
    EXPECT_EQ(BerichtsartDesDruckdialogs(fenster()[0]->findChild<QAction*>(QStringLiteral("mnu_DDrucken"))),
              BerichtLogger);

    frm_Logger* ohneDaten = mdi->loggerFenster(mdi->OeffneLoggerFenster(QStringLiteral("Typ 1"), 3, false));
    EXPECT_EQ(BerichtsartDesDruckdialogs(ohneDaten->findChild<QAction*>(QStringLiteral("mnu_DDrucken"))),
              KeinBericht);
}

TEST_F(LoggerFensterTest, ValuesAtTheAlarmLimitsAreColouredAndErrorValuesShowTheirText) {
    LoggerDokument d = testDokument(4);
    d.setzeY(1, 1, 30.0);
    d.setzeY(1, 2, 10.0);
    d.setzeY(1, 3, 20.0);
    d.setzeY(1, 4, FehlerwertGrenze + 3);
    DatenTabelle t;
    t.zeige(&d);
    struct Fall {
        int zeile;
        QColor farbe;
    };
    for (const Fall& f : {Fall{0, Qt::red}, Fall{1, Qt::blue}, Fall{2, Qt::black}, Fall{3, Qt::black}}) {
        EXPECT_EQ(t.data(t.index(f.zeile, 3), Qt::ForegroundRole).value<QColor>(), f.farbe) << f.zeile;
    }
    EXPECT_EQ(t.zellText(3, 3), LoggerDokument::FehlerText(FehlerwertGrenze + 3));
    EXPECT_EQ(t.zellText(0, 3), QStringLiteral("30.0"));
}

TEST_F(LoggerFensterTest, ADocumentWithoutDataShowsTheNoDataLabel) {
    LoggerDokument leer;
    DatenTabelle t;
    t.zeige(&leer);
    EXPECT_EQ(t.rowCount(), 0);
    const int slot = mdi->OeffneLoggerFenster(QStringLiteral("Typ 1"), 3, false);
    frm_Logger* f = mdi->loggerFenster(slot);
    f->ZeigeTabelle();
    EXPECT_TRUE(f->findChild<QTableView*>(QStringLiteral("grd_Daten"))->isHidden());
    EXPECT_FALSE(f->findChild<QLabel*>(QStringLiteral("lbl_KeineDaten"))->isHidden());
}

TEST_F(LoggerFensterTest, ArrowClicksMoveOneRecordAndTheEndShowsTheLastRecords) {
    const QString pfad = loggerDatei(QStringLiteral("lang.pv1"), 40000);
    ASSERT_EQ(DateiOeffnen(*std::make_unique<MdiDateiHost>(mdi.get()), pfad), 0);
    ASSERT_EQ(fenster().size(), 1u);
    // The long read showed the progress window and put it away again.
    ASSERT_TRUE(frm_WaitProgress::vorhanden());
    EXPECT_EQ(frm_WaitProgress::instanz().windowTitle(), LadeText(257));
    EXPECT_FALSE(frm_WaitProgress::instanz().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    frm_Logger* f = fenster()[0];
    qobject_cast<QMdiSubWindow*>(f->parentWidget())->resize(800, 600);
    QApplication::processEvents();
    auto* tabelle = f->findChild<QTableView*>(QStringLiteral("grd_Daten"));
    QScrollBar* leiste = tabelle->verticalScrollBar();
    EXPECT_EQ(tabelle->rowAt(0), 0);
    leiste->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(tabelle->rowAt(0), 1);
    leiste->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(tabelle->rowAt(0), 0);
    leiste->triggerAction(QAbstractSlider::SliderToMaximum);
    const int letzteSichtbare = tabelle->rowAt(tabelle->viewport()->height() - 2);
    EXPECT_EQ(letzteSichtbare, 39999);
    EXPECT_EQ(zelle(f, letzteSichtbare, 0), QStringLiteral("40000"));
}

TEST_F(LoggerFensterTest, ADamagedFileIsReportedAndLeavesNoWindow) {
    QByteArray bytes = LoggerDatenBytes(testDokument(50), AnsiCodepage::Windows1252);
    bytes.truncate(bytes.size() / 2);
    const QString pfad = schreibe(QStringLiteral("kaputt.pv1"), bytes);
    meldungen.waehleDatei(pfad);
    mdi->findChild<QAction*>(QStringLiteral("mnu_DOeffnen"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(fenster().empty());
    EXPECT_FALSE(fensterregister().logger.irgendeinBelegt());
    const auto boxen = meldungen.meldungenNur();
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_TRUE(boxen[0].text.startsWith(QStringLiteral("Error ")) || boxen[0].text == LadeText(791))
        << boxen[0].text;
}

TEST_F(LoggerFensterTest, OpeningTheSamePathAgainActivatesTheFirstWindow) {
    const QString a = loggerDatei(QStringLiteral("a.pv1"));
    const QString b = loggerDatei(QStringLiteral("b.pv1"));
    emit mdi->DatendateiAngefordert(a);
    emit mdi->DatendateiAngefordert(b);
    emit mdi->DatendateiAngefordert(a);
    ASSERT_EQ(fenster().size(), 2u);
    EXPECT_EQ(mdi->mdiArea()->activeSubWindow()->widget()->windowTitle(), a);
}

TEST_F(LoggerFensterTest, SaveAsWritesAFileThatReadsBackEqualAndRenamesTheWindow) {
    const QString pfad = loggerDatei(QStringLiteral("quelle.pv1"));
    emit mdi->DatendateiAngefordert(pfad);
    frm_Logger* f = fenster().at(0);
    const QString ziel = ordner.filePath(QStringLiteral("kopie.pv1"));
    meldungen.waehleDatei(ziel);
    f->findChild<QAction*>(QStringLiteral("mnu_DSpeichernUnter"))->trigger();
    EXPECT_EQ(f->windowTitle(), ziel);
    EXPECT_EQ(meldungen.protokoll().back().vorgabe, ordner.filePath(QStringLiteral("quelle")));

    LoggerDokument gelesen;
    gelesen.Filename = ziel;
    ASSERT_TRUE(DateiLesen(gelesen));
    EXPECT_EQ(gelesen.Werte(), f->dokument().Werte());
    EXPECT_EQ(gelesen.Kommentar(), QStringLiteral("Kellerlauf"));
    EXPECT_EQ(gelesen.MyName(), QStringLiteral("Keller Nord"));
    EXPECT_EQ(LetzteDateien().value(0), ziel);

    // The next save writes to the new path without asking.
    f->findChild<QPlainTextEdit*>(QStringLiteral("txb_Kommentar"))->setPlainText(QStringLiteral("neu"));
    auto* speichern = f->findChild<QAction*>(QStringLiteral("mnu_DSpeichern"));
    ASSERT_TRUE(speichern->isEnabled());
    EXPECT_TRUE(fensterregister().logger.satz(f->MyIndex).Geaendert);
    const auto vorher = meldungen.protokoll().size();
    speichern->trigger();
    EXPECT_EQ(meldungen.protokoll().size(), vorher);
    EXPECT_FALSE(speichern->isEnabled());
    LoggerDokument wieder;
    wieder.Filename = ziel;
    ASSERT_TRUE(DateiLesen(wieder));
    EXPECT_EQ(wieder.Kommentar(), QStringLiteral("neu"));
}

TEST_F(LoggerFensterTest, ClosingAModifiedWindowAsksAndSavesInPlaceOnYes) {
    const QString pfad = loggerDatei(QStringLiteral("a.pv1"));
    emit mdi->DatendateiAngefordert(pfad);
    frm_Logger* f = fenster().at(0);
    f->findChild<QPlainTextEdit*>(QStringLiteral("txb_Kommentar"))->setPlainText(QStringLiteral("geaendert"));
    auto kommentarAufDerPlatte = [&pfad] {
        LoggerDokument d;
        d.Filename = pfad;
        EXPECT_TRUE(DateiLesen(d));
        return d.Kommentar();
    };

    meldungen.antworte(Meldungen::AntwortAbbrechen);
    EXPECT_FALSE(schliesse(f));
    ASSERT_EQ(fenster().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur().back().text, LadeText(722));
    EXPECT_EQ(meldungen.meldungenNur().back().titel, pfad);

    // Yes while a memory read keeps the program busy: the save is refused, so
    // the window must stay with its edits.
    beschaeftigt().LeseAktiv = true;
    meldungen.antworte(Meldungen::AntwortJa);
    EXPECT_FALSE(schliesse(f));
    beschaeftigt().LeseAktiv = false;
    ASSERT_EQ(fenster().size(), 1u);
    EXPECT_EQ(kommentarAufDerPlatte(), QStringLiteral("Kellerlauf"));

    // Yes: the file is written where it is, without a file dialog, and the window closes.
    meldungen.antworte(Meldungen::AntwortJa);
    EXPECT_TRUE(schliesse(f));
    QApplication::processEvents();
    EXPECT_TRUE(fenster().empty());
    EXPECT_EQ(kommentarAufDerPlatte(), QStringLiteral("geaendert"));
    EXPECT_TRUE(meldungen.allesVerbraucht());
    EXPECT_EQ(meldungen.protokoll().size(), meldungen.meldungenNur().size()) << "no file dialog expected";
}

TEST_F(LoggerFensterTest, ClosingAModifiedWindowWithNoClosesWithoutSaving) {
    const QString pfad = loggerDatei(QStringLiteral("b.pv1"));
    emit mdi->DatendateiAngefordert(pfad);
    frm_Logger* f = fenster().at(0);
    f->findChild<QPlainTextEdit*>(QStringLiteral("txb_Kommentar"))->setPlainText(QStringLiteral("geaendert"));
    meldungen.antworte(Meldungen::AntwortNein);
    EXPECT_TRUE(schliesse(f));
    QApplication::processEvents();
    EXPECT_TRUE(fenster().empty());
    LoggerDokument d;
    d.Filename = pfad;
    ASSERT_TRUE(DateiLesen(d));
    EXPECT_EQ(d.Kommentar(), QStringLiteral("Kellerlauf"));
}

// Answers the export options dialog once it is shown.
void BeantworteExportDialog(std::function<void(QDialog*)> antwort) {
    QTimer::singleShot(0, [antwort = std::move(antwort)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), QStringLiteral("frm_ConfigExport"));
        antwort(dialog);
    });
}

TEST_F(LoggerFensterTest, ExportAsksForItsOptionsAndTheChoicesReachTheFileAndTheNextExport) {
    const QString pfad = loggerDatei(QStringLiteral("export.pv1"), 3);
    emit mdi->DatendateiAngefordert(pfad);
    frm_Logger* f = fenster().at(0);
    QAction* exportieren = f->findChild<QAction*>(QStringLiteral("mnu_DExport"));
    const QString ziel = ordner.filePath(QStringLiteral("export.csv"));

    // Cancel in the options: neither a file dialog nor a file.
    BeantworteExportDialog(
        [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btn_Cancel"))->click(); });
    exportieren->trigger();
    EXPECT_TRUE(meldungen.protokoll().empty());
    EXPECT_FALSE(QFile::exists(ziel));

    QString titel;
    BeantworteExportDialog([&titel](QDialog* d) {
        titel = d->windowTitle();
        d->findChild<QRadioButton*>(QStringLiteral("opt_TZ_2"))->click(); // semicolon
        d->findChild<QRadioButton*>(QStringLiteral("opt_DP_1"))->click(); // decimal comma
        d->findChild<QCheckBox*>(QStringLiteral("chk_ZE_CR"))->setChecked(false);
        d->findChild<QCheckBox*>(QStringLiteral("chk_ZE_LF"))->setChecked(true);
        d->findChild<QRadioButton*>(QStringLiteral("opt_Datum_0"))->click(); // unix form
        // The text example follows the separator chosen.
        EXPECT_TRUE(
            d->findChild<QLabel*>(QStringLiteral("lbl_Datum_1"))->text().contains(QStringLiteral("\";\"")));
        d->findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();
    });
    programmeinstellungen().verzeichnisDaten = ordner.path();
    meldungen.waehleDatei(ziel);
    exportieren->trigger();
    EXPECT_EQ(titel, LadeText(4) + QStringLiteral(": ") + pfad);
    // The file dialog starts in the data folder with an empty name.
    EXPECT_EQ(meldungen.protokoll().back().vorgabe, ordner.path() + QLatin1Char('/'));

    QFile datei(ziel);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray text = datei.readAll();
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_TRUE(text.contains("\"2024-01-01 12:00:00\"; 20,5; 1\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"2024-01-01 12:02:00\"; 21,5; 3\n")) << text.toStdString();
    // The information grid's shown rows are part of the file.
    const LoggerExportFenster zeilen = f->exportFenster();
    ASSERT_FALSE(zeilen.infoZeilen.empty());
    EXPECT_TRUE(text.contains(
        (QStringLiteral(";\"") + zeilen.infoZeilen.front().front() + QStringLiteral("\";")).toLatin1()))
        << text.toStdString();

    // The choices were stored: the next dialog starts with them.
    frm_ConfigExport naechster(pfad);
    EXPECT_TRUE(naechster.findChild<QRadioButton*>(QStringLiteral("opt_TZ_2"))->isChecked());
    EXPECT_TRUE(naechster.findChild<QRadioButton*>(QStringLiteral("opt_DP_1"))->isChecked());
    EXPECT_FALSE(naechster.findChild<QCheckBox*>(QStringLiteral("chk_ZE_CR"))->isChecked());
    EXPECT_TRUE(naechster.findChild<QCheckBox*>(QStringLiteral("chk_ZE_LF"))->isChecked());
    EXPECT_TRUE(naechster.findChild<QRadioButton*>(QStringLiteral("opt_Datum_0"))->isChecked());
    const ExportOptionen gespeichert = LeseExportOptionen();
    EXPECT_EQ(gespeichert.spaltentrenner, 2);
    EXPECT_EQ(gespeichert.dezimalpunkt, 1);
    EXPECT_EQ(gespeichert.zeilenende, 2);
    EXPECT_EQ(gespeichert.datumsform(), Datumsform::Unix);
}

TEST_F(LoggerFensterTest, AnUnmodifiedWindowClosesWithoutAQuestion) {
    emit mdi->DatendateiAngefordert(loggerDatei(QStringLiteral("a.pv1")));
    EXPECT_TRUE(schliesse(fenster().at(0)));
    EXPECT_TRUE(meldungen.meldungenNur().empty());
}

TEST_F(LoggerFensterTest, RecentFileMenuOpensTheFile) {
    const QString pfad = loggerDatei(QStringLiteral("zuletzt.pv1"));
    NeueLetzteDatei(pfad);
    mdi->findChild<QAction*>(QStringLiteral("mnu_DLetzteDatei_1"))->trigger();
    ASSERT_EQ(fenster().size(), 1u);
    EXPECT_EQ(fenster()[0]->windowTitle(), pfad);

    // The logger window's own File menu lists the recent files too.
    const QString zweite = loggerDatei(QStringLiteral("zweite.pv1"));
    NeueLetzteDatei(zweite);
    frm_Logger* f = fenster()[0];
    QAction* eintrag = f->findChild<QAction*>(QStringLiteral("mnu_DLetzteDatei_1"));
    ASSERT_NE(eintrag, nullptr);
    EXPECT_EQ(eintrag->text(), zweite);
    EXPECT_EQ(f->findChild<QAction*>(QStringLiteral("mnu_DLetzteDatei_2"))->text(), pfad);
    EXPECT_FALSE(f->findChild<QAction*>(QStringLiteral("mnu_DLetzteDatei_3"))->isVisible());
    eintrag->trigger();
    ASSERT_EQ(fenster().size(), 2u);
    EXPECT_EQ(fenster()[1]->windowTitle(), zweite);
}

TEST_F(LoggerFensterTest, TheCommandLineOpensItsDataFile) {
    const QString pfad = loggerDatei(QStringLiteral("befehl.pv1"));
    mdi->OeffneDateienAusBefehlszeile(QStringLiteral("\"/erstes/arg\"\t\"") + pfad + QStringLiteral("\""));
    ASSERT_EQ(fenster().size(), 1u);
    EXPECT_EQ(fenster()[0]->windowTitle(), pfad);
    EXPECT_EQ(fenster()[0]->dokument().P_Daten_Datensaetze(), 50);
}

TEST_F(LoggerFensterTest, ASecondStartOpensItsFileInTheFirst) {
    const QString pfad = loggerDatei(QStringLiteral("zweiter.pv1"));
    const QString name = QStringLiteral("ventolo-h-test-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    EinzelInstanz erste(name);
    ASSERT_TRUE(erste.werdeErsteInstanz());
    mdi->verbindeEinzelInstanz(&erste);
    std::atomic<bool> fertig{false};
    std::thread zweite([&] {
        EinzelInstanz z(name);
        z.uebergebeAnLaufendeInstanz(QStringLiteral("\"\"\t\"") + pfad + QStringLiteral("\""));
        fertig = true;
    });
    QElapsedTimer t;
    t.start();
    while ((!fertig || fenster().empty()) && t.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    zweite.join();
    ASSERT_EQ(fenster().size(), 1u);
    EXPECT_EQ(fenster()[0]->windowTitle(), pfad);
}

TEST_F(LoggerFensterTest, AMissingRecentFileIsReportedAndDropped) {
    const QString weg = ordner.filePath(QStringLiteral("weg.pv1"));
    NeueLetzteDatei(weg);
    mdi->findChild<QAction*>(QStringLiteral("mnu_DLetzteDatei_1"))->trigger();
    EXPECT_TRUE(fenster().empty());
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(719));
    EXPECT_FALSE(LetzteDateien().contains(weg));
}

TEST_F(LoggerFensterTest, TheCommentTemplateFillsTheCommentFieldByField) {
    emit mdi->DatendateiAngefordert(loggerDatei(QStringLiteral("a.pv1")));
    frm_Logger* f = fenster().at(0);
    const QString vorlage =
        schreibe(QStringLiteral("vorlage.txt"), QByteArray("\"Ort\",Keller\r\nPruefer, \"A. B\"\n"));
    auto* pfad = f->findChild<QLineEdit*>(QStringLiteral("txb_Vorlage"));
    pfad->setText(vorlage);
    QTest::keyClick(pfad, Qt::Key_Return);
    EXPECT_EQ(LeseKommentarVorlage().datei, vorlage);

    f->findChild<QPushButton*>(QStringLiteral("cmd_VorlageLaden"))->click();
    // The text box keeps line ends as "\n".
    EXPECT_EQ(f->findChild<QPlainTextEdit*>(QStringLiteral("txb_Kommentar"))->toPlainText(),
              QStringLiteral("Ort\nKeller\nPruefer\nA. B\n"));
    EXPECT_EQ(f->dokument().Kommentar(), QStringLiteral("Ort\nKeller\nPruefer\nA. B\n"));
    EXPECT_TRUE(f->dokument().Geaendert);

    // A template that is gone leaves the comment alone.
    QFile::remove(vorlage);
    f->findChild<QPushButton*>(QStringLiteral("cmd_VorlageLaden"))->click();
    EXPECT_EQ(f->dokument().Kommentar(), QStringLiteral("Ort\nKeller\nPruefer\nA. B\n"));
}

TEST_F(LoggerFensterTest, TheLegendsCommandTogglesTheSettingAndTheDataLegend) {
    programmeinstellungen().legenden = true;
    emit mdi->DatendateiAngefordert(loggerDatei(QStringLiteral("a.pv1")));
    frm_Logger* f = fenster().at(0);
    auto* legende = f->findChild<QFrame*>(QStringLiteral("frm_Legende_0"));
    auto* einstellungsLegende = f->findChild<QFrame*>(QStringLiteral("frm_Legende_1"));
    auto* umschalten = f->findChild<QAction*>(QStringLiteral("mnu_LLegenden"));
    EXPECT_FALSE(legende->isHidden());
    EXPECT_TRUE(einstellungsLegende->isHidden()); // only live documents have editable settings
    EXPECT_TRUE(umschalten->isChecked());
    umschalten->trigger();
    EXPECT_FALSE(programmeinstellungen().legenden);
    EXPECT_TRUE(legende->isHidden());
    EXPECT_FALSE(umschalten->isChecked());
    umschalten->trigger();
    EXPECT_FALSE(legende->isHidden());
}

TEST_F(LoggerFensterTest, AWindowTooSmallKeepsTheTabControlAtItsMinimum) {
    emit mdi->DatendateiAngefordert(loggerDatei(QStringLiteral("a.pv1")));
    frm_Logger* f = fenster().at(0);
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    sub->resize(60, 60);
    QApplication::processEvents();
    auto* reiter = f->findChild<QTabWidget*>(QStringLiteral("Register"));
    auto* tabelle = f->findChild<QTableView*>(QStringLiteral("grd_Daten"));
    EXPECT_GE(reiter->height(), reiter->minimumSizeHint().height());
    EXPECT_GE(tabelle->height(), tabelle->minimumHeight());
    EXPECT_GT(tabelle->minimumHeight(), 3 * tabelle->verticalHeader()->defaultSectionSize());
}

TEST_F(LoggerFensterTest, RecordingsAreListedAndAClickSelectsOne) {
    const int slot = mdi->OeffneLoggerFenster(QStringLiteral("Typ 00001234"), 3, false);
    frm_Logger* f = mdi->loggerFenster(slot);
    LoggerDokument& d = f->dokument();
    d.Info_LoggerMehrfach = true;
    d.Info_LMA_Anzahl = 2;
    d.AufzeichnungStart = {45292.5, 45293.5};
    d.AufzeichnungEnde = {45292.75, 45293.625};
    d.AufzeichnungWerte = {360, 180};
    d.AufzeichnungZyklus = {60, 90};
    f->FILE_ZeigeDaten();
    auto* liste = f->findChild<QTableWidget*>(QStringLiteral("grd_Aufzeichnungen"));
    auto* reiter = f->findChild<QTabWidget*>(QStringLiteral("Register"));
    EXPECT_TRUE(reiter->isTabVisible(1));
    EXPECT_EQ(reiter->tabText(2), LadeText(970));
    ASSERT_EQ(liste->rowCount(), 2);
    EXPECT_EQ(liste->item(1, 0)->text(), QStringLiteral("02"));
    EXPECT_EQ(liste->item(1, 1)->text(), QStringLiteral("180"));
    EXPECT_EQ(liste->item(1, 2)->text(), DatumText(45293.5) + QStringLiteral(", 12:00:00"));
    EXPECT_EQ(liste->item(1, 4)->text(), DauerText(90));

    reiter->setCurrentIndex(1);
    emit liste->cellClicked(1, 0);
    EXPECT_EQ(d.Info_LMA_AufzeichnungsIndex, 1);
}

} // namespace
