// Views in the main window, offscreen: saving the open windows, closing
// them, opening the view again; views with missing or damaged parts.

#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/frm_Logger.h"
#include "diagrams/frm_Diagramm.h"
#include "diagrams/frm_DiagrammOeffnen.h"
#include "documents/Datendatei.h"
#include "functions/Funktionen.h"
#include "functions/frm_Funktion.h"
#include "shell/MDI.h"
#include "shell/Programmzustand.h"

#include "DokumentTestHilfen.h"
#include "MdiTestFenster.h"
#include "ScriptedMeldungen.h"
#include "Startzustand.h"

#include <plotctl/Diagram.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// `serien` series, one record a minute from 2024-01-01 12:00; value j * faktor + s.
LoggerDokument dokument(std::int32_t n, std::int32_t serien, double faktor, std::int32_t id) {
    // Values are stored record by record with the series inner, so for n=100, serien=2, faktor=0.1
    // the list starts 1.1, 2.1 (record 1) and ends 12.0 (record 100, series 2), 200 values in all.
    LoggerDokument d;
    d.ID = id;
    d.LoggerBezeichner = true;
    DatenKopf k;
    k.P_Daten_Serien = serien;
    k.P_Daten_Datensaetze = n;
    k.P_Daten_Zyklus = 60;
    k.DatenStart = 45292.5;
    // The header is set and the storage sized from the same header before the values are taken
    // over, so the value count n*serien matches the sized storage.
    d.setzeDatenKopf(k);
    d.DatenRedimensionieren(k);
    std::vector<double> werte;
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t s = 1; s <= serien; ++s) {
            werte.push_back(j * faktor + s);
        }
    }
    d.uebernimmWerte(std::move(werte));
    for (std::int32_t s = 1; s <= serien; ++s) {
        d.setzeDP(s, 1);
        d.setzeEinheitCode(s, 1);
        d.setzeBezeichner(s, QStringLiteral("Channel %1").arg(s));
    }
    // The id is formatted in hex, so 0x1000 gives "Logger 1000", the name checked after reopening.
    d.setzeMyName(QStringLiteral("Logger %1").arg(id, 0, 16));
    d.DatenGeladen = true;
    return d;
}

// Geometry belongs to the QMdiSubWindow frame around a child window; qobject_cast gives nullptr if
// the parent is not such a frame.
QMdiSubWindow* rahmen(QWidget* f) {
    return qobject_cast<QMdiSubWindow*>(f->parentWidget());
}

// A chart's series as (kind, source caption, series), in its order.
using Reihen = std::vector<std::tuple<int, QString, int>>;

} // namespace

class AnsichtFenster : public ::testing::Test {
protected:
    // Every test gets a fresh MDI over its own temporary folder, and the scripted messages are
    // cleared so the protocol holds only what this test causes.
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        mdi = NeuesTestMdi(ordner);
        mdi->resize(1200, 860);
        meldungen.leeren();
    }
    void TearDown() override { SchliesseTestMdi(mdi); }

    // Returns the path even if opening failed; the EXPECT only reports it, and the later open or
    // read then fails visibly.
    QString schreibe(const QString& name, const QByteArray& bytes) const {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return pfad;
    }
    QString schreibe(const QString& name, const LoggerDokument& d) const {
        // Encodes the document as logger file bytes with the Windows-1252 code page.
        return schreibe(name, LoggerDatenBytes(d, AnsiCodepage::Windows1252));
    }
    frm_Logger* oeffne(const QString& pfad) {
        // DateiOeffnen returns 0 on success; the window is then found by title, so this relies on
        // a file's window being titled with its path, and gives nullptr if none matches.
        EXPECT_EQ(DateiOeffnen(mdi->dateiHost(), pfad), 0);
        return logger(pfad);
    }
    frm_Logger* logger(const QString& titel) const {
        // Slots run from 1 to obereGrenze inclusive; empty slots return nullptr and are skipped.
        for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
            if (frm_Logger* f = mdi->loggerFenster(i); f != nullptr && f->windowTitle() == titel) {
                return f;
            }
        }
        return nullptr;
    }
    // Works for any window kind through a pointer to the MDI getter; the list is in slot order, so
    // element 0 is the lowest occupied slot.
    template <class F, class Reg> std::vector<F*> alle(const Reg& reg, F* (MDI::*holen)(int) const) const {
        std::vector<F*> liste;
        for (int i = 1; i <= reg.obereGrenze(); ++i) {
            if (F* f = (mdi.get()->*holen)(i)) {
                liste.push_back(f);
            }
        }
        return liste;
    }
    std::vector<frm_Logger*> loggerFenster() const {
        return alle(fensterregister().logger, &MDI::loggerFenster);
    }
    std::vector<frm_Funktion*> funktionsFenster() const {
        return alle(fensterregister().funktionen, &MDI::funktionsFenster);
    }
    std::vector<frm_Diagramm*> diagramme() const {
        return alle(fensterregister().diagramme, &MDI::diagrammFenster);
    }
    // Groups and series are 1-based; source kind 1 is read from the function windows, any other
    // kind from the logger windows, and a slot without a window gives an empty caption.
    Reihen reihen(frm_Diagramm* d) const {
        Reihen r;
        for (int g = 1; g <= d->NumGroups(); ++g) {
            for (int s = 1; s <= d->NumSeries(g); ++s) {
                const int slot = d->QuellModul(g, s);
                const QWidget* quelle = d->QuellFormArt(g, s) == 1
                                            ? static_cast<QWidget*>(mdi->funktionsFenster(slot))
                                            : mdi->loggerFenster(slot);
                // Captions rather than pointers or slots are compared, so the list stays
                // comparable after all windows were deleted and rebuilt.
                r.emplace_back(d->QuellFormArt(g, s), quelle ? quelle->windowTitle() : QString(),
                               d->QuellKanal(g, s));
            }
        }
        return r;
    }
    // The action is looked up by object name among the MDI's children, so the menu entry itself is
    // exercised.
    void trigger(const char* name) { mdi->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

    // Members are built in this order and destroyed in reverse; the temporary folder deletes its
    // files when destroyed.
    Startzustand startzustand{&ProgrammZustandZuruecksetzen};
    SpracheUndTexte sprache;
    QTemporaryDir ordner;
    ScriptedMeldungen meldungen;
    std::unique_ptr<MDI> mdi;
};

// Two logger files, a function window over one of them and a diagram of
// both: saved, everything closed, opened again: the same windows, series,
// positions and captions.
TEST_F(AnsichtFenster, SpeichernSchliessenOeffnenStelltAllesWiederHer) {
    // a has 100 records in 2 series from id 0x1000, b has 80 records in 1 series from id 0x2000.
    const QString pfadA = schreibe(QStringLiteral("a.pv1"), dokument(100, 2, 0.1, 0x1000));
    const QString pfadB = schreibe(QStringLiteral("b.pv1"), dokument(80, 1, 0.2, 0x2000));
    frm_Logger* a = oeffne(pfadA);
    frm_Logger* b = oeffne(pfadB);
    ASSERT_TRUE(a && b);
    // A tab other than the first is chosen so the restore of the tab index can be seen after
    // reopening.
    b->findChild<QTabWidget*>(QStringLiteral("Register"))->setCurrentIndex(3);

    // OeffneFunktionsFenster returns the slot, which funktionsFenster turns into the window.
    const int fslot = mdi->OeffneFunktionsFenster(QString(), true, false);
    frm_Funktion* f = mdi->funktionsFenster(fslot);
    FunktionsDefinition def;
    def.typ = FunktionSkalierung;
    def.konstanten = {1.8, 32.0};
    // The source is series 2 of logger a, named by a's MyIndex; that reference is what the view
    // must restore.
    def.quellen = {{a->MyIndex, 2}};
    def.dp = 2;
    def.name = QStringLiteral("Fahrenheit");
    def.einheit = QStringLiteral("°F");
    // SerieHinzufuegen returns 0 on success.
    ASSERT_EQ(f->SerieHinzufuegen(def), 0);
    f->setzeMyName(QStringLiteral("Derived"));

    {
        // The dialog lives only in this block, so it is gone before the new diagram is checked.
        frm_DiagrammOeffnen dialog(*mdi, mdi.get());
        dialog.DiagrammNeuOeffnen = true;
        dialog.show();
        dialog.btn_Ok_Click();
    }
    ASSERT_EQ(diagramme().size(), 1u);
    frm_Diagramm* d = diagramme()[0];
    d->setMyName(QStringLiteral("Cellar and store"));
    // The legend state is read back after toggling instead of assuming a start value, so the check
    // holds either way.
    d->Diagram1()->ToggleLegend();
    const bool legende = d->Diagram1()->LegendOn();
    // A part of the time range, values 2 to 9.
    const double t1 = a->dokument().P_Daten_T(20);
    const double t2 = a->dokument().P_Daten_T(60);
    ASSERT_TRUE(d->ZoomErweitert(1, t1, t2, 2.0, 9.0));
    const Reihen vorher = reihen(d);
    // The function value at record 10 is kept so that after reopening it must be recomputed from
    // the reopened source to match.
    const double wert = f->P_Daten_Y(1, 10);
    // At least a's two channels and b's one are expected in the new diagram.
    ASSERT_GE(vorher.size(), 3u);

    // Each window in its own place.
    const std::vector<QWidget*> fenster{a, b, f, d};
    std::vector<QRect> plaetze;
    for (std::size_t i = 0; i < fenster.size(); ++i) {
        // Each frame gets a different place: i=0 gives (0,30) 450x300, i=3 gives (45,165) 495x390,
        // so a swapped window would show.
        rahmen(fenster[i])->setGeometry(15 * int(i), 30 + 45 * int(i), 450 + 15 * int(i), 300 + 30 * int(i));
        // The geometry is read back rather than taken from the request, in case the frame adjusts
        // it.
        plaetze.push_back(rahmen(fenster[i])->geometry());
    }
    std::vector<QString> titel;
    for (QWidget* w : fenster) {
        titel.push_back(w->windowTitle());
    }

    // The chosen name has no extension; saving adds ".vaf", as the next check shows.
    const QString ansicht = ordner.filePath(QStringLiteral("morning"));
    meldungen.waehleDatei(ansicht);
    trigger("mnu_DProjektSpeichern");
    ASSERT_TRUE(QFile::exists(ansicht + QStringLiteral(".vaf")));
    EXPECT_EQ(programmeinstellungen().verzeichnisAnsicht, ordner.path());
    QFile datei(ansicht + QStringLiteral(".vaf"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray text = datei.readAll();
    EXPECT_TRUE(text.contains("Program=Ventolo32bit"));
    EXPECT_TRUE(text.contains("Pfad=" + pfadA.toUtf8()));
    // Only the scripted file dialog was used; no message box appeared.
    EXPECT_EQ(meldungen.protokoll().size(), 1u); // the file dialog only

    // Close everything (the function window asks to save: no).
    meldungen.antworte(Meldungen::AntwortNein);
    for (QMdiSubWindow* sub : mdi->mdiArea()->subWindowList()) {
        sub->close();
    }
    // Closed frames are deleted later; flushing the deferred deletes empties the sub-window list
    // now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(mdi->mdiArea()->subWindowList().isEmpty());

    meldungen.leeren();
    meldungen.waehleDatei(ansicht + QStringLiteral(".vaf"));
    trigger("mnu_DProjektOeffnen");
    // The streamed text is built only when the check fails, so front() never runs on an empty
    // list.
    EXPECT_TRUE(meldungen.meldungenNur().empty()) << meldungen.meldungenNur().front().text.toStdString();

    ASSERT_EQ(loggerFenster().size(), 2u);
    ASSERT_EQ(funktionsFenster().size(), 1u);
    ASSERT_EQ(diagramme().size(), 1u);
    // The old pointers were deleted, so every window is looked up again.
    a = logger(pfadA);
    b = logger(pfadB);
    f = funktionsFenster()[0];
    d = diagramme()[0];
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->findChild<QTabWidget*>(QStringLiteral("Register"))->currentIndex(), 3);
    EXPECT_EQ(a->dokument().MyName(), QStringLiteral("Logger 1000"));
    ASSERT_EQ(f->P_Daten_Serien(), 1);
    EXPECT_EQ(f->MyName(), QStringLiteral("Derived"));
    EXPECT_EQ(f->M_Funktion(1), FunktionSkalierung);
    EXPECT_EQ(f->M_KonstantenFeld(1, 1), 1.8);
    EXPECT_EQ(f->M_VariablenQuelle(1, 1), a->MyIndex);
    EXPECT_EQ(f->M_VariablenIndex(1, 1), 2);
    EXPECT_EQ(f->P_Daten_Einheit(1), QStringLiteral("°F"));
    EXPECT_EQ(f->P_Daten_Y(1, 10), wert);
    EXPECT_EQ(d->MyName(), QStringLiteral("Cellar and store"));
    EXPECT_EQ(d->Diagram1()->LegendOn(), legende);
    EXPECT_TRUE(d->ZoomedX());
    // The tolerance of 1/86400 allows for small rounding of the saved times.
    EXPECT_NEAR(d->Tmin(), t1, 1.0 / 86400);
    EXPECT_NEAR(d->Tmax(), t2, 1.0 / 86400);
    EXPECT_DOUBLE_EQ(d->Ymin(1), 2.0);
    EXPECT_DOUBLE_EQ(d->Ymax(1), 9.0);
    // Equal lists mean each series points again at a window with the same caption and channel.
    EXPECT_EQ(reihen(d), vorher);

    const std::vector<QWidget*> neu{a, b, f, d};
    for (std::size_t i = 0; i < neu.size(); ++i) {
        EXPECT_EQ(neu[i]->windowTitle(), titel[i]) << i;
        // Frames are compared with the read-back geometry saved before.
        EXPECT_EQ(rahmen(neu[i])->geometry(), plaetze[i]) << i;
    }
    // Both busy flags must be cleared once loading ends.
    EXPECT_FALSE(beschaeftigt().AnsichtLaden);
    EXPECT_FALSE(beschaeftigt().AnsichtWaehlen);
    // The rebuilt function window was never saved to a file: closing asks.
    meldungen.antworte(Meldungen::AntwortNein);
}

// The view from a child window's File menu, and a window placed outside the
// area comes back into it.
TEST_F(AnsichtFenster, FensterAusserhalbKommenZurueck) {
    const QString pfad = schreibe(QStringLiteral("a.pv1"), dokument(10, 1, 0.1, 0x1000));
    // Left and Top lie far outside the area, right and above; the view also carries version and
    // count lines.
    const QString text = QStringLiteral("[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\nLoggerZahl=1\n"
                                        "[Logger1]\nIndex=1\nPfad=%1\nLeft=900000\nTop=-500000\nWidth=3000\n"
                                        "Height=2000\n")
                             .arg(pfad);
    const QString ansicht = schreibe(QStringLiteral("weit.vaf"), text.toUtf8());
    frm_Logger* vorher = oeffne(pfad);
    ASSERT_NE(vorher, nullptr);
    meldungen.waehleDatei(ansicht);
    // The open action is taken from the logger window's own menu, not from the main window's.
    vorher->findChild<QAction*>(QStringLiteral("mnu_DProjektOeffnen"))->trigger();
    ASSERT_EQ(loggerFenster().size(), 1u);
    const QRect r = rahmen(loggerFenster()[0])->geometry();
    const QRect flaeche = mdi->mdiArea()->viewport()->rect();
    EXPECT_TRUE(flaeche.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    // The far-negative Top lands at 0 and the far-right Left puts the frame against the area's
    // right edge.
    EXPECT_EQ(r.top(), 0);
    EXPECT_EQ(r.right(), flaeche.right());
}

// Damaged and partial views give their message (or none), never a crash;
// a view that is no view leaves the open windows alone.
TEST_F(AnsichtFenster, BeschaedigteAnsichten) {
    const QString da = schreibe(QStringLiteral("da.pv1"), dokument(10, 1, 0.1, 0x1000));
    // This file is never written, so a view naming it points at nothing.
    const QString fehlt = ordner.filePath(QStringLiteral("fehlt.pv1"));
    const QString kopf = QStringLiteral("[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\n");
    struct Fall {
        const char* name;
        QByteArray inhalt;
        QStringList meldungen; // the texts shown, in order
        int logger;            // logger windows afterwards
        int diagramme;
    };
    // Every input that is no view of this program expects this same single text.
    const QString fremd = LadeText(724);
    const std::vector<Fall> faelle = {
        {"another program's file", "[MDI]\nProgram=Other\nLoggerZahl=1\n", {fremd}, 1, 0},
        {"binary bytes", QByteArray("\x00\x01\xff\xfe", 4), {fremd}, 1, 0},
        {"no sections", "just some text\n", {fremd}, 1, 0},
        {"empty file", "", {fremd}, 1, 0},
        {"counts without sections",
         (kopf + "LoggerZahl=9\nFunktionenZahl=3\nDiagrammZahl=0\n").toUtf8(),
         {},
         0,
         0},
        {"missing file",
         (kopf + "LoggerZahl=2\n[Logger1]\nIndex=1\nPfad=" + fehlt + "\n[Logger2]\nIndex=2\nPfad=" + da +
          "\n")
             .toUtf8(),
         {LadeText(719) + QStringLiteral(": ") + fehlt},
         1,
         0},
        {"diagram of a missing window",
         (kopf + "DiagrammZahl=1\n[Diagramm1]\nKurve1=1,1\nKurve2=garbage\n").toUtf8(),
         {LadeText(795)},
         0,
         0},
        {"diagram with broken zoom",
         (kopf + "LoggerZahl=1\nDiagrammZahl=1\n[Logger1]\nIndex=1\nPfad=" + da +
          "\n[Diagramm1]\nKurve1=1,1\nKurve2=1,7\nXmin=never\nXmax=\nYmin1=0\nYmax1=1\nLcount=2\nLtext1=a\n"
          "Lgroup1=1\nLseries1=1\nLpoint1=99999\n")
             .toUtf8(),
         {LadeText(796)},
         1,
         1},
        {"function without its source",
         (kopf + "FunktionenZahl=1\n[Funktionen1]\nIndex=1\nFunktionszahl=1\nFunktion1=77\n").toUtf8(),
         {LadeText(794)},
         0,
         0},
    };
    // Windows carry over between cases; one that leaves no logger window gets one reopened before
    // the next case.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A window open before: only a view closes it.
        if (loggerFenster().empty()) {
            ASSERT_NE(oeffne(da), nullptr);
        }
        meldungen.leeren();
        // Each case overwrites the same v.vaf.
        meldungen.waehleDatei(schreibe(QStringLiteral("v.vaf"), f.inhalt));
        trigger("mnu_DProjektOeffnen");
        QStringList gezeigt;
        for (const auto& m : meldungen.meldungenNur()) {
            gezeigt << m.text;
        }
        // The whole list is compared in order, so an extra or missing message fails.
        EXPECT_EQ(gezeigt, f.meldungen);
        // One logger afterwards means the view left the open window alone or opened the one file
        // that exists; zero means it closed the windows and opened none.
        EXPECT_EQ(static_cast<int>(loggerFenster().size()), f.logger);
        EXPECT_EQ(static_cast<int>(diagramme().size()), f.diagramme);
        EXPECT_FALSE(beschaeftigt().AnsichtLaden);
    }
}

// A cancelled dialog changes nothing; a file that cannot be written is told
// with the save title and the old file stays.
TEST_F(AnsichtFenster, AbbruchUndSchreibfehler) {
    // An empty path from the file dialog stands for cancelling, both for opening and for saving.
    meldungen.waehleDatei(QString());
    trigger("mnu_DProjektOeffnen");
    meldungen.waehleDatei(QString());
    trigger("mnu_DProjektSpeichern");
    EXPECT_TRUE(meldungen.meldungenNur().empty());

    meldungen.leeren();
    // The folder does not exist, so writing fails and one message is expected.
    meldungen.waehleDatei(ordner.filePath(QStringLiteral("no/such/folder/v.vaf")));
    trigger("mnu_DProjektSpeichern");
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].titel, LadeText(19));
    // The message carries the save title and the exclamation symbol.
    EXPECT_EQ(meldungen.meldungenNur()[0].symbol, Meldungen::Ausrufezeichen);
}

// A window whose user keeps its unsaved data stops the view: nothing else is
// closed and nothing of the view opens.
TEST_F(AnsichtFenster, EinFensterBleibtOffen) {
    const QString pfad = schreibe(QStringLiteral("a.pv1"), dokument(20, 1, 0.1, 0x1000));
    frm_Logger* a = oeffne(pfad);
    ASSERT_NE(a, nullptr);
    frm_Funktion* f = mdi->funktionsFenster(mdi->OeffneFunktionsFenster(QString(), true, false));
    FunktionsDefinition def;
    def.typ = FunktionSkalierung;
    // A function window with a series and an unsaved state, over logger a.
    def.konstanten = {0.0, 1.0};
    def.quellen = {{a->MyIndex, 1}};
    ASSERT_EQ(f->SerieHinzufuegen(def), 0);
    {
        frm_DiagrammOeffnen dialog(*mdi, mdi.get());
        dialog.DiagrammNeuOeffnen = true;
        dialog.show();
        dialog.btn_Ok_Click();
    }
    ASSERT_EQ(diagramme().size(), 1u);
    // The view itself would open a diagram; the point is that it never gets that far.
    const QString text = QStringLiteral("[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\nDiagrammZahl=1\n"
                                        "[Diagramm1]\nKurve1=1,1\n");
    meldungen.waehleDatei(schreibe(QStringLiteral("v.vaf"), text.toUtf8()));
    // Cancelling the function window's save question stops the view.
    meldungen.antworte(Meldungen::AntwortAbbrechen);
    trigger("mnu_DProjektOeffnen");
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    // One message is shown, and all three windows are still open.
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(722));
    EXPECT_EQ(loggerFenster().size(), 1u);
    EXPECT_EQ(funktionsFenster().size(), 1u);
    EXPECT_EQ(diagramme().size(), 1u);
    EXPECT_FALSE(beschaeftigt().AnsichtLaden);
    // Queued for the save question when TearDown closes the function window.
    meldungen.antworte(Meldungen::AntwortNein);
}
