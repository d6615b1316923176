#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "reports/Bericht.h"
#include "reports/Druckdaten.h"
#include "reports/frm_Print.h"

#include "DokumentTestHilfen.h"
#include "FakeUhr.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A logger document of `serien` series, one record a minute from
// 2024-01-01 12:00, values j / 10 (series k adds k).
LoggerDokument dokument(std::int32_t n, std::int32_t serien = 1, bool namen = false) {
    LoggerDokument d;
    d.ID = 0x1234;
    d.LoggerBezeichner = namen;
    DatenKopf k;
    k.P_Daten_Serien = serien;
    k.P_Daten_Datensaetze = n;
    k.P_Daten_Zyklus = 60;
    k.DatenStart = 45292.5;
    d.setzeDatenKopf(k);
    d.DatenRedimensionieren(k);
    std::vector<double> werte;
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t s = 1; s <= serien; ++s) {
            werte.push_back(j / 10.0 + s);
        }
    }
    d.uebernimmWerte(std::move(werte)); // the times follow from the header
    for (std::int32_t s = 1; s <= serien; ++s) {
        d.setzeDP(s, 1);
        d.setzeEinheitCode(s, 1);
        d.setzeBezeichner(s, QStringLiteral("Sensor with a long channel name %1").arg(s));
    }
    d.setzeMyName(QStringLiteral("Cellar North"));
    d.DatenGeladen = true;
    return d;
}

// What a reader of the PDF sees, page by page.
QStringList seitenText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000))
        << "pdftotext (poppler-utils, scripts/install-deps) must be installed";
    QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!seiten.isEmpty() && seiten.last().trimmed().isEmpty()) {
        seiten.removeLast();
    }
    return seiten;
}

class BerichtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        setzeZeitzone(QTimeZone("UTC"));
    }
    QString pfad(const QString& name) const { return ordner.filePath(name); }

    // Prints the auftrag as a PDF on A4 portrait with the default margins.
    QStringList druckePdf(const QString& name, const DruckAuftrag& a, std::int32_t start, std::int32_t stop,
                          DruckOptionen o = {}, Bericht** ergebnis = nullptr) {
        {
            QPdfWriter pdf(pfad(name));
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
            bericht_ = std::make_unique<Bericht>(pdf, o);
            EXPECT_TRUE(bericht_->Drucke(a, start, stop)) << bericht_->fehler();
        }
        if (ergebnis) {
            *ergebnis = bericht_.get();
        }
        return seitenText(pfad(name));
    }

    Startzustand startzustand{&BasisZustandZuruecksetzen};
    SpracheUndTexte sprache;
    QTemporaryDir ordner;
    FakeUhr uhr{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    std::unique_ptr<Bericht> bericht_;
};

TEST_F(BerichtTest, DefaultMarginsOnA4PortraitLeaveA190MillimetreWidePage) {
    QPdfWriter pdf(pfad(QStringLiteral("leer.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    Bericht b(pdf, DruckOptionen{});
    EXPECT_NEAR(b.breite(), 190.0, 0.3);
    EXPECT_NEAR(b.hoehe(), 287.0, 0.3);
}

TEST_F(BerichtTest, MarginsMustBeNumbersNotBelowZeroThatLeaveAPrintableRange) {
    struct Fall {
        QStringList texte;
        int text;
        int feld;
    };
    const Fall faelle[] = {
        {{"5", "5", "15", "5"}, 0, 0},      {{"5", "x", "15", "5"}, 711, 1},
        {{"5", "5", "-1", "5"}, 711, 2},    {{"5", "5", "100", "100"}, 712, 0},
        {{"150", "138", "0", "0"}, 712, 0}, {{"5.7", "5", "15", "5"}, 0, 0},
    };
    for (const Fall& f : faelle) {
        int r[4] = {};
        int feld = -1;
        EXPECT_EQ(RaenderPruefen(f.texte, 210, 297, r, &feld), f.text) << f.texte.join(QLatin1Char(' '));
        if (f.text == 711) {
            EXPECT_EQ(feld, f.feld);
        }
    }
    int r[4] = {};
    RaenderPruefen({"5.7", "5", "15", "5"}, 210, 297, r);
    EXPECT_EQ(r[0], 5); // whole millimetres
}

TEST_F(BerichtTest, TableRangeCheckFindsRecordsOrTellsWhatIsWrong) {
    const LoggerDokument d = dokument(100); // 12:00 .. 13:39 on 01.01.2024
    const auto zeit = [&d](std::int32_t j) { return d.P_Daten_T(j); };
    struct Fall {
        const char *startDatum, *startZeit, *stopDatum, *stopZeit;
        int text;
        std::int32_t start, stop;
    };
    const Fall faelle[] = {
        {"01.01.2024", "12:00:00", "01.01.2024", "13:39:00", 0, 1, 100},
        {"01.01.2024", "12:10:30", "01.01.2024", "12:20:00", 0, 12, 21},
        {"01.01.2024", "11:00:00", "01.01.2024", "11:30:00", 731, 0, 0}, // ends before the first record
        {"01.01.2024", "14:00:00", "01.01.2024", "15:00:00", 731, 0, 0}, // starts after the last
        {"01.01.2024", "13:00:00", "01.01.2024", "12:00:00", 713, 0, 0}, // stop before start
        {"01.01.2024", "12:10:10", "01.01.2024", "12:10:50", 713, 0, 0}, // between two records
        {"01.01.2024", "25:00:00", "01.01.2024", "12:00:00", 716, 0, 0},
        {"32.01.2024", "12:00:00", "01.01.2024", "12:00:00", 715, 0, 0},
        {"31.12.1989", "12:00:00", "01.01.2024", "12:00:00", 717, 0, 0},
    };
    for (const Fall& f : faelle) {
        const TabellenBereich b =
            TabellenBereichPruefen(f.startDatum, f.startZeit, f.stopDatum, f.stopZeit, zeit, 100);
        EXPECT_EQ(b.text, f.text) << f.startDatum << ' ' << f.startZeit << " .. " << f.stopZeit;
        if (f.text == 0) {
            EXPECT_EQ(b.start, f.start);
            EXPECT_EQ(b.stop, f.stop);
        } else {
            EXPECT_EQ(b.meldung.endsWith(LadeText(f.text)), true);
        }
    }
    const TabellenBereich alt =
        TabellenBereichPruefen("31.12.1989", "12:00:00", "01.01.2024", "12:00:00", zeit, 100);
    EXPECT_EQ(alt.meldung, QStringLiteral("31.12.1989: ") + LadeText(717));
    EXPECT_EQ(TabellenBereichPruefen("01.01.2024", "13:00:00", "01.01.2024", "12:00:00", zeit, 100).symbol,
              Meldungen::Information);
}

TEST_F(BerichtTest, CommentsWrapAtBlanksAndHyphensElseInsideTheWord) {
    // Every character one unit wide.
    const auto breite = [](const QString& t) { return static_cast<double>(t.size()); };
    struct Fall {
        QString text;
        double max;
        QStringList zeilen;
    };
    const Fall faelle[] = {
        {QStringLiteral("short"), 10, {QStringLiteral("short")}},
        {QStringLiteral("one two three four"), 10, {QStringLiteral("one two"), QStringLiteral("three four")}},
        {QStringLiteral("well-known words"),
         8,
         {QStringLiteral("well-"), QStringLiteral("known"), QStringLiteral("words")}},
        {QStringLiteral("abcdefghijkl"),
         5,
         {QStringLiteral("abcde"), QStringLiteral("fghij"), QStringLiteral("kl")}},
        {QStringLiteral("line one\r\nline two"),
         20,
         {QStringLiteral("line one"), QStringLiteral("line two")}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(TextUmbrechen(f.text, f.max, breite), f.zeilen) << f.text;
    }
}

TEST_F(BerichtTest, TenThousandRecordsFillThePagesBlockByBlockWithTheHeaderOnEveryPage) {
    LoggerDokument d = dokument(10000);
    DruckAuftrag a;
    a.art = BerichtLogger;
    a.caption = QStringLiteral("/data/cellar.pv1");
    a.myName = d.MyName();
    a.logger = LoggerKopfAus(d, a.caption);
    a.tabelle = LoggerTabelle(d);
    Bericht* b = nullptr;
    const QStringList seiten = druckePdf(QStringLiteral("tabelle.pdf"), a, 1, 10000, {}, &b);
    ASSERT_GT(seiten.size(), 1);

    // One heading row ("[unit]") over each block; the blocks of page 1 sit side by side.
    const int bloecke = static_cast<int>(seiten.front().count(LadeText(909)));
    ASSERT_GE(bloecke, 2) << "a one-series table puts several blocks on a page";
    const int satzZeilen = b->zeilenProSeite() - 1;
    ASSERT_GT(satzZeilen, 10);
    EXPECT_EQ(b->seiten(), seiten.size());

    // Every record once, page after page, each page's blocks full but the last.
    const QRegularExpression datum(QStringLiteral("\\b\\d\\d\\.\\d\\d\\.\\d{4}\\b"));
    qsizetype gesamt = 0;
    for (int i = 0; i < seiten.size(); ++i) {
        // The print date in the footer is one date more.
        const qsizetype saetze = seiten[i].count(datum) - 1;
        const qsizetype bloeckeHier = seiten[i].count(LadeText(909));
        gesamt += saetze;
        if (i + 1 < seiten.size()) {
            EXPECT_EQ(saetze, bloeckeHier * satzZeilen) << "page " << i + 1;
        }
        EXPECT_TRUE(seiten[i].contains(QStringLiteral("Cellar North"))) << "page " << i + 1;
        EXPECT_TRUE(seiten[i].contains(QRegularExpression(
            LadeText(948) + QStringLiteral("\\s+%1\\s*$").arg(i + 1), QRegularExpression::MultilineOption)))
            << "page " << i + 1;
        EXPECT_TRUE(seiten[i].contains(LadeText(947) + Doppelpunkt() + DatumText(JetztOle())))
            << "page " << i + 1;
    }
    EXPECT_EQ(gesamt, 10000);
    EXPECT_GE(seiten.size(), static_cast<int>(std::ceil(10000.0 / (bloecke * satzZeilen))));
    // The last record: 01.01.2024 12:00 + 9999 minutes, value 1001.0.
    EXPECT_TRUE(seiten.last().contains(QStringLiteral("1001.0")));
    EXPECT_TRUE(seiten.last().contains(ZeitText(d.P_Daten_T(10000))));
    EXPECT_FALSE(seiten.join(QString()).contains(QStringLiteral("1001.1")));
}

TEST_F(BerichtTest, WideSeriesPrintFewerBlocksPerPageThanASingleSeries) {
    const auto bloeckeAufSeite1 = [this](const LoggerDokument& d, const QString& name) {
        DruckAuftrag a;
        a.art = BerichtLogger;
        a.myName = d.MyName();
        a.tabelle = LoggerTabelle(d);
        return druckePdf(name, a, 1, d.P_Daten_Datensaetze()).front().count(LadeText(909));
    };
    const LoggerDokument schmal = dokument(2000, 1, false);
    const LoggerDokument breit = dokument(2000, 3, true);
    EXPECT_LT(bloeckeAufSeite1(breit, QStringLiteral("breit.pdf")),
              bloeckeAufSeite1(schmal, QStringLiteral("schmal.pdf")));
}

TEST_F(BerichtTest, TheCommentIsWrappedToThePageWidthAndOnlyTheChosenRangeIsPrinted) {
    LoggerDokument d = dokument(300);
    QString lang;
    for (int i = 1; i <= 60; ++i) {
        lang += QStringLiteral("word%1 ").arg(i);
    }
    d.setzeKommentar(QStringLiteral("First line of the comment\r\n") + lang.trimmed());
    DruckAuftrag a;
    a.art = BerichtLogger;
    a.myName = d.MyName();
    a.logger = LoggerKopfAus(d, QStringLiteral("cellar"));
    a.tabelle = LoggerTabelle(d);
    const QStringList seiten = druckePdf(QStringLiteral("kommentar.pdf"), a, 11, 20);
    ASSERT_EQ(seiten.size(), 1);
    const QStringList zeilen = seiten.front().split(QLatin1Char('\n'));
    // The long paragraph needs more than one line, and no word is cut.
    int mitWort = 0;
    for (const QString& z : zeilen) {
        if (z.contains(QStringLiteral("word"))) {
            ++mitWort;
        }
    }
    EXPECT_GE(mitWort, 2);
    EXPECT_TRUE(seiten.front().contains(QStringLiteral("First line of the comment")));
    for (int i = 1; i <= 60; ++i) {
        EXPECT_TRUE(seiten.front().contains(QRegularExpression(QStringLiteral("\\bword%1\\b").arg(i)))) << i;
    }
    // Records 11..20 only: values 2.1 .. 3.0.
    EXPECT_TRUE(seiten.front().contains(QStringLiteral("2.1")));
    EXPECT_TRUE(seiten.front().contains(QStringLiteral("3.0")));
    EXPECT_FALSE(seiten.front().contains(QStringLiteral("3.1")));
    EXPECT_FALSE(seiten.front().contains(QStringLiteral(" 2.0")));
}

TEST_F(BerichtTest, InfoPrintsSerialNumberTypeAndVersion) {
    LoggerDokument d = dokument(5);
    d.ProgVersion = 53;
    d.P_LoggerTyp = QStringLiteral("TypeX");
    DruckAuftrag a;
    a.art = BerichtLogger;
    a.myName = d.MyName();
    a.logger = LoggerKopfAus(d, QStringLiteral("cellar"));
    a.tabelle = LoggerTabelle(d);
    DruckOptionen o;
    o.info = true;
    const QString text = druckePdf(QStringLiteral("info.pdf"), a, 1, 5, o).join(QString());
    EXPECT_TRUE(text.contains(LadeText(919)));
    EXPECT_TRUE(text.contains(QStringLiteral("00001234")));
    EXPECT_TRUE(text.contains(QStringLiteral("TypeX ") + LadeText(935) + QStringLiteral(" 5.3")));
}

// The statistics section follows the table on a page of its own and covers
// the printed records only.
TEST_F(BerichtTest, StatisticsOfThePrintedRecordsFollowTheTable) {
    setzeEinstellungsOrdner(ordner.filePath(QStringLiteral("profil")));
    const LoggerDokument d = dokument(300);
    DruckAuftrag a = LoggerDruckauftrag(d, QStringLiteral("cellar"));
    DruckOptionen o;
    EXPECT_EQ(druckePdf(QStringLiteral("ohne.pdf"), a, 11, 20, o).size(), 1);
    o.statistik = true;
    const QStringList seiten = druckePdf(QStringLiteral("statistik.pdf"), a, 11, 20, o);
    setzeEinstellungsOrdner(QString());
    ASSERT_EQ(seiten.size(), 2);
    const QString s = seiten[1];
    EXPECT_TRUE(s.contains(LadeText(500)));
    // Records 11..20: values 2.1 .. 3.0 °C, their mean 2.55.
    EXPECT_TRUE(s.contains(QRegularExpression(LadeText(501) + QStringLiteral("\\s+10\\b")))) << s;
    EXPECT_TRUE(s.contains(QRegularExpression(LadeText(505) + QStringLiteral("\\s+2.1 °C")))) << s;
    EXPECT_TRUE(s.contains(QRegularExpression(LadeText(507) + QStringLiteral("\\s+3.0 °C")))) << s;
    EXPECT_TRUE(s.contains(QRegularExpression(LadeText(509) + QStringLiteral("\\s+2.55 °C")))) << s;
}

// The dialog as a user meets it: PDF as the printer, OK writes the file.
class PrintDialogTest : public BerichtTest {
protected:
    void SetUp() override {
        setzeEinstellungsOrdner(ordner.filePath(QStringLiteral("profil")));
        BerichtTest::SetUp();
        shell().DruckerVorhanden = true;
    }
    void TearDown() override { setzeEinstellungsOrdner(QString()); }
    ScriptedMeldungen meldungen;
};

TEST_F(PrintDialogTest, OkPrintsTheTableToThePdfFileAndKeepsTheSettings) {
    const LoggerDokument d = dokument(500);
    DruckAuftrag a;
    a.art = BerichtLogger;
    a.caption = QStringLiteral("/data/cellar.pv1");
    a.myName = d.MyName();
    a.tabelle = LoggerTabelle(d);
    frm_Print dialog(a);
    auto* drucker = dialog.findChild<QComboBox*>(QStringLiteral("cmb_Printer"));
    drucker->setCurrentIndex(dialog.pdfEintrag());
    EXPECT_EQ(drucker->currentText(), LadeText(613));
    EXPECT_GT(dialog.findChild<QComboBox*>(QStringLiteral("Combo1"))->count(), 0);
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentData().toInt(), 9); // A4
    EXPECT_EQ(dialog.windowTitle(), LadeText(3) + Doppelpunkt() + a.caption);
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txb_ReadStopTime"))->text(),
              QStringLiteral("20:19:00"));
    dialog.findChild<QLineEdit*>(QStringLiteral("txb_left"))->setText(QStringLiteral("25"));
    const QString ziel = pfad(QStringLiteral("dialog.pdf"));
    meldungen.waehleDatei(ziel);
    dialog.findChild<QPushButton*>(QStringLiteral("btn_Ok"))->click();

    EXPECT_TRUE(dialog.PrintSuccessfull());
    EXPECT_EQ(dialog.TabellenStartIndex(), 1);
    EXPECT_EQ(dialog.TabellenStopIndex(), 500);
    EXPECT_TRUE(meldungen.meldungenNur().empty());
    const QString text = seitenText(ziel).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Cellar North")));
    EXPECT_TRUE(text.contains(QStringLiteral("51.0"))); // record 500
    EXPECT_FALSE(QFile::exists(ziel + QStringLiteral(".part")));
    EXPECT_EQ(LeseDruckEinstellungen().randLinks, QStringLiteral("25"));
}

TEST_F(PrintDialogTest, AWrongRangeOrMarginKeepsTheDialogWithItsMessage) {
    const LoggerDokument d = dokument(50);
    DruckAuftrag a;
    a.art = BerichtLogger;
    a.caption = QStringLiteral("cellar");
    a.myName = d.MyName();
    a.tabelle = LoggerTabelle(d);
    struct Fall {
        const char* box;
        const char* text;
        int meldung;
    };
    for (const Fall& f : {Fall{"txb_ReadStopTime", "11:00:00", 731}, Fall{"txb_ReadStartTime", "12:30:00", 0},
                          Fall{"txb_top", "abc", 711}}) {
        frm_Print dialog(a);
        dialog.findChild<QComboBox*>(QStringLiteral("cmb_Printer"))->setCurrentIndex(dialog.pdfEintrag());
        dialog.findChild<QLineEdit*>(QString::fromLatin1(f.box))->setText(QString::fromLatin1(f.text));
        if (f.meldung == 731) {
            // A range that ends before the first record.
            dialog.findChild<QLineEdit*>(QStringLiteral("txb_ReadStartTime"))
                ->setText(QStringLiteral("10:00:00"));
        }
        if (f.meldung == 0) {
            // Start after stop.
            dialog.findChild<QLineEdit*>(QStringLiteral("txb_ReadStopTime"))
                ->setText(QStringLiteral("12:10:00"));
        }
        meldungen.leeren();
        dialog.PdfDatei = pfad(QStringLiteral("nie.pdf"));
        dialog.btn_ok_Click();
        EXPECT_FALSE(dialog.PrintSuccessfull()) << f.box;
        ASSERT_EQ(meldungen.meldungenNur().size(), 1u) << f.box;
        EXPECT_EQ(meldungen.meldungenNur().front().text, LadeText(f.meldung == 0 ? 713 : f.meldung));
        EXPECT_EQ(meldungen.meldungenNur().front().titel, dialog.windowTitle());
        EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("nie.pdf"))));
    }
}

TEST_F(PrintDialogTest, UnattendedPrintingShowsNoMessageAndReportsFailureThroughPrintSuccessfull) {
    DruckAuftrag a;
    a.art = BerichtDiagramm;
    a.caption = QStringLiteral("Diagram 1");
    a.diagramm = [](QPainter&, double, double, double, double) { return false; };
    frm_Print dialog(a);
    dialog.findChild<QComboBox*>(QStringLiteral("cmb_Printer"))->setCurrentIndex(dialog.pdfEintrag());
    dialog.AutoreadAusdruck = true;
    dialog.PdfDatei = pfad(QStringLiteral("diagramm.pdf"));
    meldungen.leeren();
    dialog.btn_ok_Click();
    EXPECT_FALSE(dialog.PrintSuccessfull());
    EXPECT_TRUE(meldungen.meldungenNur().empty());
    EXPECT_FALSE(QFile::exists(dialog.PdfDatei));
}

} // namespace
