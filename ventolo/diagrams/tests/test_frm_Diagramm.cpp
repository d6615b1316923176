#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/frm_Logger.h"
#include "diagrams/DiagrammReihe.h"
#include "diagrams/frm_Diagramm.h"
#include "diagrams/frm_DiagrammOeffnen.h"
#include "documents/Datendatei.h"
#include "shell/MDI.h"
#include "shell/MdiDateiHost.h"
#include "shell/Programmzustand.h"

#include "DokumentTestHilfen.h"
#include "FakeUhr.h"
#include "MdiTestFenster.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"

#include <choicectl/Kurven.h>
#include <plotctl/Diagram.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// `serien` series, one record a minute from 2024-01-01 12:00; value j * faktor + s.
LoggerDokument dokument(std::int32_t n, std::int32_t serien, double faktor, std::int32_t id) {
    LoggerDokument d;
    d.ID = id;
    d.LoggerBezeichner = true;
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
            werte.push_back(j * faktor + s);
        }
    }
    d.uebernimmWerte(std::move(werte)); // the times follow from the header
    for (std::int32_t s = 1; s <= serien; ++s) {
        d.setzeDP(s, 1);
        d.setzeEinheitCode(s, 1);
        d.setzeBezeichner(s, QStringLiteral("Channel %1").arg(s));
    }
    d.DatenGeladen = true;
    return d;
}

TEST(DiagrammReiheTest, ErrorMarkersBecomeGapsAndTheNameTellsFileChannelAndDesignation) {
    SpracheUndTexte sprache;
    LoggerDokument d = dokument(4, 2, 1.0, 0x1234);
    d.Filename = QStringLiteral("/data/cellar.pv1");
    d.setzeKanalID(2, QStringLiteral("00001235"));
    d.setzeY(2, 2, 13056.0); // still a value
    d.setzeY(2, 3, 13056.5); // above: an error marker for the chart
    d.setzeY(2, 4, FehlerwertGrenze + 2);
    const DiagrammReihe r = LoggerReihe(d, 3, 2);
    EXPECT_EQ(r.name, QStringLiteral("cellar.pv1 - 00001235 - Channel 2"));
    EXPECT_EQ(r.quellArt, QuelleLogger);
    EXPECT_EQ(r.quellSlot, 3);
    EXPECT_EQ(r.quellSerie, 2);
    EXPECT_EQ(r.werte, (std::vector<double>{3.0, 13056.0, DiagrammLuecke, DiagrammLuecke}));
    ASSERT_EQ(r.zeiten.size(), 4u);
    EXPECT_DOUBLE_EQ(r.zeiten[3], 45292.5 + 3 * 60 / 86400.0);

    d.LoggerBezeichner = false;
    d.Filename.clear();
    EXPECT_EQ(LoggerReihe(d, 3, 2).name, QStringLiteral("00001235"));
}

TEST(DiagrammReiheTest, TheProposedNameIsTheNextNumberUnlessOneWindowIsListed) {
    SpracheUndTexte sprache;
    const QString diagramm = LadeText(10) + QLatin1Char(' ');
    EXPECT_EQ(DiagrammNamensVorschlag(2, {QStringLiteral("L1")}, {QStringLiteral("F1")}),
              diagramm + QStringLiteral("2"));
    EXPECT_EQ(DiagrammNamensVorschlag(2, {}, {}), diagramm + QStringLiteral("2"));
    EXPECT_EQ(DiagrammNamensVorschlag(1, {QStringLiteral("Logger A")}, {}),
              diagramm + QStringLiteral("Logger A"));
    EXPECT_EQ(DiagrammNamensVorschlag(1, {QStringLiteral("/home/u/data/x.pv1")}, {}),
              diagramm + QStringLiteral("/.../x.pv1")); // the shared path shortening
}

class DiagrammFensterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        mdi = NeuesTestMdi(ordner);
        meldungen.leeren();
    }
    void TearDown() override { SchliesseTestMdi(mdi); }

    QString schreibe(const QString& name, const LoggerDokument& d) const {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(LoggerDatenBytes(d, AnsiCodepage::Windows1252));
        return pfad;
    }
    frm_Logger* oeffne(const QString& pfad) {
        EXPECT_EQ(DateiOeffnen(mdi->dateiHost(), pfad), 0);
        for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
            if (frm_Logger* f = mdi->loggerFenster(i); f != nullptr && f->windowTitle() == pfad) {
                return f;
            }
        }
        return nullptr;
    }
    std::vector<frm_Diagramm*> diagramme() const {
        std::vector<frm_Diagramm*> liste;
        for (int i = 1; i <= fensterregister().diagramme.obereGrenze(); ++i) {
            if (frm_Diagramm* d = mdi->diagrammFenster(i)) {
                liste.push_back(d);
            }
        }
        return liste;
    }
    // The dialog as the toolbar's "diagram" key opens it, confirmed with all curves ticked.
    void neuesDiagramm() {
        frm_DiagrammOeffnen dialog(*mdi, mdi.get());
        dialog.DiagrammNeuOeffnen = true;
        dialog.DiagrammIndex = 0;
        dialog.show();
        dialog.btn_Ok_Click();
    }
    static double wertBei(plotctl::Diagram* c, int gruppe, int serie, double zeit) {
        c->SetCursorTime(zeit);
        return c->CursorValue(gruppe, serie);
    }
    static bool schliesse(QWidget* f) { return qobject_cast<QMdiSubWindow*>(f->parentWidget())->close(); }

    Startzustand startzustand{&ProgrammZustandZuruecksetzen};
    SpracheUndTexte sprache;
    QTemporaryDir ordner;
    ScriptedMeldungen meldungen;
    FakeUhr uhr{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    std::unique_ptr<MDI> mdi;
};

TEST_F(DiagrammFensterTest, ADiagramOfTwoLoggerWindowsShowsAllTheirSeries) {
    frm_Logger* a = oeffne(schreibe(QStringLiteral("a.pv1"), dokument(100, 2, 0.1, 0x1000)));
    frm_Logger* b = oeffne(schreibe(QStringLiteral("b.pv1"), dokument(100, 1, 0.2, 0x2000)));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* taste =
        mdi->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->findChild<QAction*>(QStringLiteral("diagram"));
    EXPECT_TRUE(taste->isEnabled());
    EXPECT_TRUE(a->findChild<QAction*>(QStringLiteral("mnu_DNeuesDiagramm"))->isEnabled());

    frm_DiagrammOeffnen dialog(*mdi, mdi.get());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), LadeText(11));
    Kurven* k = dialog.Kurven1();
    ASSERT_EQ(k->Loggercount(), 2);
    EXPECT_EQ(k->LoggerName(1), a->windowTitle());
    EXPECT_EQ(k->Kurvencount(1), 2);
    EXPECT_EQ(k->KurvenName(1, 2), QStringLiteral("Channel 2 [°C]"));
    EXPECT_TRUE(k->Item(1, 1) && k->Item(1, 2) && k->Item(2, 1));
    // Two windows listed: the next number.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txb_Name"))->text(),
              LadeText(10) + QStringLiteral(" 1"));
    dialog.btn_Ok_Click();

    ASSERT_EQ(diagramme().size(), 1u);
    frm_Diagramm* d = diagramme()[0];
    EXPECT_EQ(d->windowTitle(), LadeText(10) + QStringLiteral(" 1"));
    EXPECT_EQ(d->MyName(), LadeText(10) + QStringLiteral(" 1"));
    ASSERT_EQ(d->NumGroups(), 1); // one unit and kind
    EXPECT_EQ(d->NumSeries(1), 3);
    EXPECT_EQ(d->QuellFormArt(1, 3), QuelleLogger);
    EXPECT_EQ(d->QuellModul(1, 3), b->MyIndex);
    EXPECT_EQ(d->QuellKanal(1, 2), 2);
    const double t50 = a->dokument().P_Daten_T(50);
    EXPECT_NEAR(wertBei(d->Diagram1(), 1, 1, t50), 50 * 0.1 + 1, 1e-9);
    EXPECT_NEAR(wertBei(d->Diagram1(), 1, 3, t50), 50 * 0.2 + 1, 1e-9);
}

TEST_F(DiagrammFensterTest, ReadingTheSourceAgainUpdatesItsCurve) {
    const QString pfad = schreibe(QStringLiteral("a.pv1"), dokument(100, 1, 0.1, 0x1000));
    frm_Logger* a = oeffne(pfad);
    neuesDiagramm();
    ASSERT_EQ(diagramme().size(), 1u);
    frm_Diagramm* d = diagramme()[0];
    const double t = a->dokument().P_Daten_T(80);
    EXPECT_NEAR(wertBei(d->Diagram1(), 1, 1, t), 9.0, 1e-9);

    // The same window reads its data anew, now 200 records with other values.
    schreibe(QStringLiteral("a.pv1"), dokument(200, 1, 0.5, 0x1000));
    ASSERT_TRUE(a->DateiLaden());
    EXPECT_NEAR(wertBei(d->Diagram1(), 1, 1, t), 80 * 0.5 + 1, 1e-9);
    EXPECT_NEAR(wertBei(d->Diagram1(), 1, 1, a->dokument().P_Daten_T(200)), 101.0, 1e-9);
    EXPECT_NEAR(d->Tmax(), a->dokument().P_Daten_T(200), 1e-6);
}

TEST_F(DiagrammFensterTest, ClosingASourceRemovesItsSeriesAndTheLastOneClosesTheDiagram) {
    frm_Logger* a = oeffne(schreibe(QStringLiteral("a.pv1"), dokument(50, 2, 0.1, 0x1000)));
    frm_Logger* b = oeffne(schreibe(QStringLiteral("b.pv1"), dokument(50, 1, 0.2, 0x2000)));
    neuesDiagramm();
    ASSERT_EQ(diagramme().size(), 1u);
    frm_Diagramm* d = diagramme()[0];
    ASSERT_EQ(d->NumSeries(1), 3);

    ASSERT_TRUE(schliesse(a));
    QCoreApplication::processEvents();
    ASSERT_EQ(diagramme().size(), 1u);
    EXPECT_EQ(d->NumSeries(1), 1);
    EXPECT_EQ(d->QuellModul(1, 1), b->MyIndex);

    ASSERT_TRUE(schliesse(b));
    QCoreApplication::processEvents();
    EXPECT_TRUE(diagramme().empty());
    EXPECT_FALSE(fensterregister().diagramme.irgendeinBelegt());
}

TEST_F(DiagrammFensterTest, AddingTheSameSeriesTwiceGivesTwoSeries) {
    frm_Logger* a = oeffne(schreibe(QStringLiteral("a.pv1"), dokument(50, 1, 0.1, 0x1000)));
    neuesDiagramm();
    frm_Diagramm* d = diagramme().at(0);
    // With one window listed the name is the window's caption.
    EXPECT_EQ(d->MyName(), KuerzePfad(LadeText(10) + QLatin1Char(' ') + a->windowTitle(), 5));
    frm_DiagrammOeffnen dialog(*mdi, mdi.get());
    dialog.DiagrammNeuOeffnen = false;
    dialog.DiagrammIndex = d->MyIndex;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), LadeText(12));
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("txb_Name"))->isReadOnly());
    dialog.btn_Ok_Click();
    EXPECT_EQ(diagramme().size(), 1u);
    EXPECT_EQ(d->NumSeries(1), 2);
}

TEST_F(DiagrammFensterTest, MenuEntriesFollowCheckMenues) {
    frm_Logger* a = oeffne(schreibe(QStringLiteral("a.pv1"), dokument(50, 1, 0.1, 0x1000)));
    neuesDiagramm();
    frm_Diagramm* d = diagramme().at(0);
    auto* labelsLoeschen = d->findChild<QAction*>(QStringLiteral("mnu_DLabelsLoeschen"));
    auto* neu = d->findChild<QAction*>(QStringLiteral("mnu_DNeuesDiagramm"));
    auto* funktion = d->findChild<QMenu*>(QStringLiteral("mnu_Funktion"));
    d->CheckMenues();
    EXPECT_FALSE(labelsLoeschen->isVisible());
    EXPECT_TRUE(neu->isEnabled());
    EXPECT_TRUE(funktion->menuAction()->isVisible());
    EXPECT_TRUE(d->findChild<QAction*>(QStringLiteral("mnu_DDrucken"))->isVisible());

    ASSERT_TRUE(d->Diagram1()->SetLabel(1, 1, 10, QStringLiteral("peak")));
    d->CheckMenues();
    EXPECT_TRUE(labelsLoeschen->isVisible());

    // Toggles of the chart put their check marks.
    auto* legende = d->findChild<QAction*>(QStringLiteral("mnu_DLegende"));
    const bool vorher = d->Diagram1()->LegendOn();
    legende->trigger();
    EXPECT_NE(d->Diagram1()->LegendOn(), vorher);
    EXPECT_EQ(legende->isChecked(), d->Diagram1()->LegendOn());
    auto* toolbar = d->findChild<QAction*>(QStringLiteral("mnu_DToolbar"));
    EXPECT_TRUE(toolbar->isChecked());
    toolbar->trigger();
    EXPECT_FALSE(d->Diagram1()->ToolbarVisible());

    // Without a logger window with data the "diagram" key and the entry go off.
    a->Entladen();
    QCoreApplication::processEvents();
    EXPECT_TRUE(diagramme().empty());
    mdi->OeffneDiagrammFenster(QStringLiteral("empty"));
    frm_Diagramm* leer = diagramme().at(0);
    leer->CheckMenues();
    EXPECT_FALSE(leer->findChild<QAction*>(QStringLiteral("mnu_DNeuesDiagramm"))->isEnabled());
    EXPECT_FALSE(leer->findChild<QMenu*>(QStringLiteral("mnu_Funktion"))->menuAction()->isVisible());
}

TEST_F(DiagrammFensterTest, ADiagramPrintsToPdfThroughItsPrintDialog) {
    oeffne(schreibe(QStringLiteral("a.pv1"), dokument(50, 1, 0.1, 0x1000)));
    neuesDiagramm();
    frm_Diagramm* d = diagramme().at(0);
    const DruckAuftrag a = d->Druckauftrag();
    EXPECT_EQ(a.art, BerichtDiagramm);
    ASSERT_EQ(a.quellen.size(), 1u);
    EXPECT_TRUE(a.quellen[0].caption.endsWith(QStringLiteral("a.pv1")));
    EXPECT_EQ(a.quellen[0].seriennummer, QStringLiteral("00001000"));
}

} // namespace
