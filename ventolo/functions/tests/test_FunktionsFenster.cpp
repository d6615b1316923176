#include "FunktionsTestHilfen.h"
#include "ScriptedMeldungen.h"

#include "base/Einstellungen.h"
#include "documents/DateiOperationen.h"
#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"
#include "functions/Funktionen.h"
#include "functions/FunktionsFenster.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FunktionsMenues, FollowModifiedRecordsAndWhetherTheSeriesCanBeComputed) {
    struct Fall {
        bool geaendert;
        std::int32_t n;
        bool bearbeitbar;
        FunktionsMenues erwartet;
    };
    const Fall faelle[] = {
        // A new window with series: everything but save follows the records.
        {true, 10, true, {true, true, true, true, true, true, true}},
        // Saved: only save goes.
        {false, 10, true, {false, true, true, true, true, true, true}},
        // A window loaded from a file: no add, no edit; remove stays.
        {false, 10, false, {false, true, true, true, false, false, true}},
        // Series over no records (a source read empty): nothing to write or print.
        {true, 0, true, {true, false, false, false, true, true, true}},
        {false, 0, false, {false, false, false, false, false, false, true}},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(FunktionsMenueZustand(f.geaendert, f.n, f.bearbeitbar), f.erwartet)
            << f.geaendert << " " << f.n << " " << f.bearbeitbar;
    }
}

// Logger windows as the host lists them, and the function file windows.
class Host : public FunktionsFensterHost {
public:
    std::vector<LoggerFenster> fenster;
    QStringList funktionsDateiFenster; // captions of other function windows loaded from files
    std::vector<LoggerFenster> loggerFenster() const override { return fenster; }
    bool anderesFunktionsDateiFensterZeigt(const QString& pfad, int) const override {
        return funktionsDateiFenster.contains(pfad);
    }
    void neuesFunktionsFenster() override {}
    DateiFensterHost& dateien() override { throw std::logic_error("not used"); }
    std::optional<ExportOptionen> exportOptionenBestaetigen(const QString&) override {
        return LeseExportOptionen();
    }
};

LoggerDokument dokument(std::int32_t n, const QString& bezeichner) {
    LoggerDokument d;
    DatenKopf k;
    k.P_Daten_Serien = 2;
    k.P_Daten_Datensaetze = n;
    k.P_Daten_Zyklus = 60;
    k.DatenStart = 45292.5;
    d.setzeDatenKopf(k);
    d.DatenRedimensionieren(k);
    d.setzeEinheitCode(1, FeuchteCode);
    d.setzeMessartCode(1, FeuchteCode);
    d.setzeEinheitCode(2, TemperaturCode);
    d.setzeMessartCode(2, TemperaturCode);
    d.setzeBezeichner(1, bezeichner);
    for (std::int32_t j = 1; j <= n; ++j) {
        d.setzeY(1, j, 50.0);
        d.setzeY(2, j, 20.0);
    }
    d.DatenGeladen = n > 0;
    return d;
}

class QuellenTest : public EnglischeTexte {};

TEST_F(QuellenTest, ASourceCountsAsOpenOnlyInItsWindowUnderTheCaptionItHad) {
    LoggerDokument a = dokument(5, QStringLiteral("Feuchte"));
    LoggerDokument leer = dokument(0, QString());
    Host host;
    host.fenster = {{1, QStringLiteral("A"), &a}, {3, QStringLiteral("Leer"), &leer}};
    QuellenVerzeichnis q(host);

    ASSERT_EQ(q.mitDaten().size(), 1u); // a window without data offers nothing
    EXPECT_EQ(q.fensterMitTitel(QStringLiteral("A")), 1);
    EXPECT_EQ(q.fensterMitTitel(QStringLiteral("Leer")), -1);
    EXPECT_NE(q.quelle({1, 2}), nullptr);
    EXPECT_EQ(q.quelle({1, 3}), nullptr);
    EXPECT_EQ(q.quelle({2, 1}), nullptr);

    FunktionsDefinition d;
    d.quellen = {{1, 1}, {1, 2}};
    d.quellTitel = QStringLiteral("A");
    EXPECT_TRUE(q.quellenOffen(d));
    // The slot was reused by another file: not the source any more.
    d.quellTitel = QStringLiteral("B");
    EXPECT_FALSE(q.quellenOffen(d));
    d.quellTitel = QStringLiteral("A");
    d.quellen = {{2, 1}};
    EXPECT_FALSE(q.quellenOffen(d));
}

TEST_F(QuellenTest, PickerEntriesAndChooserEntriesNameSeriesAndUnits) {
    LoggerDokument a = dokument(5, QStringLiteral("Feuchte"));
    EXPECT_EQ(KurvenEintrag(a, 1), QStringLiteral("Feuchte [") + a.P_Daten_Einheit(1) + QLatin1Char(']'));
    EXPECT_EQ(KurvenEintrag(a, 2), QStringLiteral("--- [") + a.P_Daten_Einheit(2) + QLatin1Char(']'));
    EXPECT_EQ(EinheitKopf(QString()), QString());
    EXPECT_EQ(EinheitKopf(QStringLiteral("g/m3")), QStringLiteral("[g/m3]"));

    Host host;
    host.fenster = {{1, QStringLiteral("A"), &a}};
    QuellenVerzeichnis q(host);
    FunktionsDaten daten;
    for (const auto& [name, einheit] : {std::pair{"Taupunkt", "C"}, std::pair{"Mittel", ""}}) {
        FunktionsDefinition d;
        d.typ = FunktionSkalierung;
        d.konstanten = {1.0, 0.0};
        d.quellen = {{1, 2}};
        d.quellTitel = QStringLiteral("A");
        d.name = QString::fromLatin1(name);
        d.einheit = QString::fromLatin1(einheit);
        ASSERT_EQ(daten.SeriesAdd(d, q.suche()), 0);
    }
    EXPECT_EQ(SerienAuswahlTexte(daten),
              (QStringList{QStringLiteral("No. 1: Taupunkt C"), QStringLiteral("No. 2: Mittel ")}));
}

class SpeichernUnterTest : public EnglischeTexte {
protected:
    void SetUp() override {
        EnglischeTexte::SetUp();
        ASSERT_TRUE(ordner.isValid());
        setzeEinstellungsOrdner(ordner.filePath(QStringLiteral("profil")));
        programmeinstellungen().verzeichnisDaten = ordner.path();
        FunktionsDatei datei;
        datei.kopf.P_Daten_Serien = 1;
        datei.kopf.P_Daten_Datensaetze = 2;
        datei.kopf.P_Daten_Zyklus = 60;
        datei.kopf.DatenStart = 45292.5;
        datei.serien = {{QStringLiteral("C"), QStringLiteral("Taupunkt"), 1}};
        datei.werte = {1.5, 2.5};
        ASSERT_TRUE(geladen.ausDatei(datei));
    }
    void TearDown() override {
        setzeEinstellungsOrdner(QString());
        EnglischeTexte::TearDown();
    }
    QTemporaryDir ordner;
    ScriptedMeldungen meldungen;
    Host host;
    FunktionsDaten geladen; // as if loaded from a function file
};

TEST_F(SpeichernUnterTest, APathShownByAnotherFileWindowIsRefusedAndAskedAgain) {
    const QString besetzt = ordner.filePath(QStringLiteral("besetzt.pv1"));
    const QString frei = ordner.filePath(QStringLiteral("frei.pv1"));
    host.funktionsDateiFenster = {besetzt};
    meldungen.waehleDatei(besetzt);
    meldungen.waehleDatei(frei);
    QString caption = ordner.filePath(QStringLiteral("alt.PV1"));

    EXPECT_EQ(
        FunktionsDateiSpeichernUnter(host, geladen, QStringLiteral("Name"), QStringLiteral("K"), caption, 1),
        0);
    EXPECT_EQ(caption, frei);
    const auto& p = meldungen.protokoll();
    ASSERT_EQ(p.size(), 3u);
    // A window from a file proposes its caption without the ending.
    EXPECT_EQ(p[0].vorgabe, ordner.filePath(QStringLiteral("alt")));
    EXPECT_EQ(p[1].text, LadeText(728));
    EXPECT_EQ(p[2].vorgabe, besetzt);
    FunktionsDatei zurueck;
    ASSERT_TRUE(FunktionsDateiLesen(frei, zurueck));
    EXPECT_EQ(zurueck.name, QStringLiteral("Name"));
    EXPECT_EQ(zurueck.kommentar, QStringLiteral("K"));
    EXPECT_EQ(zurueck.werte, (std::vector<double>{1.5, 2.5}));
}

TEST_F(SpeichernUnterTest, CancellingTheDialogWritesNothingAndKeepsTheCaption) {
    meldungen.waehleDatei(QString());
    QString caption = QStringLiteral("Function 1");
    FunktionsDaten neu;
    EXPECT_EQ(FunktionsDateiSpeichernUnter(host, neu, QString(), QString(), caption, 1), DateiAbgebrochen);
    EXPECT_EQ(caption, QStringLiteral("Function 1"));
    // A new window proposes its caption as it stands.
    EXPECT_EQ(meldungen.protokoll().at(0).vorgabe,
              QDir(ordner.path()).filePath(QStringLiteral("Function 1")));
    EXPECT_TRUE(QDir(ordner.path()).entryList({QStringLiteral("*.pv1")}).isEmpty());
}

} // namespace
