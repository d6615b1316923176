/*
 * Checks the view file at three levels: AnsichtZuProfil and AnsichtAusProfil turning an Ansicht
 * into profile entries and back, the helpers for versions, dates and numbers, and AnsichtLaden's
 * restore run against FakeHost. FakeHost keeps each step as plain records (files it can open,
 * slots handed out, placements, series and zooms per diagram), and ScriptedMeldungen collects the
 * message boxes, so each test compares what was opened, placed, closed and told. Every fixture
 * first sets the regional decimal separator to a comma, which is why numbers in the file read as
 * "1,5".
 */
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "views/Ansicht.h"
#include "views/AnsichtAblauf.h"
#include "views/AnsichtHost.h"

#include "ScriptedMeldungen.h"
#include "Startzustand.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

// One series of type 0 with two constants and a single source: series serie of the window in
// quellSlot.
FunktionsDefinition skalierung(int quellSlot, int serie) {
    FunktionsDefinition d;
    d.typ = 0;
    d.konstanten = {1.5, -0.25};
    d.quellen = {{quellSlot, serie}};
    d.dp = 2;
    d.name = QStringLiteral("Scaled");
    d.einheit = QStringLiteral("°F");
    return d;
}

// One view with each kind of window: a file logger and a live logger, a function window defined by
// series and one backed by a file, and one diagram with curves on both loggers and on the file
// function, plus a zoom and a label.
Ansicht beispiel() {
    Ansicht a;
    a.version = QStringLiteral("7.24.0");
    a.programm = AnsichtProgramm;
    a.hauptfenster = {0, 100, 200, 12000, 9000};
    a.port = 99;
    // Windows in slots 3 and 7: the file names them by section number.
    AnsichtLogger datei;
    datei.slot = 3;
    datei.name = QStringLiteral("Cellar");
    datei.pfad = QStringLiteral("/data/cellar.pv1");
    datei.tab = 2;
    datei.daten = 120;
    datei.platz = {0, 10, 20, 3000, 2000};
    AnsichtLogger live;
    live.slot = 7;
    live.adresse = 5;
    live.verbindung = QStringLiteral("Demo bus");
    live.platz = {1, 0, 0, 100, 100};
    live.mehrfach = true;
    live.mehrfachNr = 2;
    a.logger = {datei, live};
    AnsichtFunktion f;
    f.slot = 4;
    f.name = QStringLiteral("Derived");
    // Its source is the live logger in slot 7, which the file must name as section 2.
    f.reihen = {skalierung(7, 1)};
    f.platz = {2, {}, {}, {}, {}};
    AnsichtFunktion fd;
    fd.slot = 9;
    fd.pfad = QStringLiteral("/data/f.pv1");
    a.funktionen = {f, fd};
    AnsichtDiagramm g;
    g.platz = {0, 1, 2, 3, 4};
    g.toolbar = false;
    // Curves as source slot, series, kind: the last reads series 1 of function slot 9 and is
    // written as "2,1,1".
    g.kurven = {{3, 1, 0}, {7, 2, 0}, {9, 1, 1}};
    g.xmin = QStringLiteral("01.02.2024 10:00:00");
    g.xmax = QStringLiteral("02.02.2024 10:00:00");
    g.zooms = {{2, -1.5, 30.25}};
    g.name = QStringLiteral("Both");
    g.cursor = true;
    g.legende = true;
    g.xall = false;
    g.labels = {{QStringLiteral("peak"), 1, 2, 40}};
    a.diagramme = {g};
    return a;
}

} // namespace

class AnsichtDatei : public ::testing::Test {
protected:
    // Before the scripted message boxes of the fixtures below are installed.
    Startzustand startzustand{&BasisZustandZuruecksetzen};

    // A comma as decimal separator, so numbers are written and read in the regional format rather
    // than with a point.
    void SetUp() override {
        Regionalwerte r;
        r.sDecimal = QStringLiteral(",");
        setzeRegionalwerte(r);
    }
};

// Every key the view writes comes back; sources become section numbers.
TEST_F(AnsichtDatei, SchreibenUndLesenBehaeltAlles) {
    // A true flag is written as -1 and the constant 1.5 as "1,5"; keys a window has no use for are
    // left out, such as the connection of a file logger and the series count of a function read
    // from a file.
    const ProfilDatei datei = AnsichtZuProfil(beispiel());
    EXPECT_EQ(datei.text(QStringLiteral("Logger2"), QStringLiteral("Index")), QStringLiteral("2"));
    EXPECT_EQ(datei.text(QStringLiteral("Funktionen1"), QStringLiteral("VarQuelle1_1")), QStringLiteral("2"));
    EXPECT_EQ(datei.text(QStringLiteral("Funktionen1"), QStringLiteral("Konst1_1")), QStringLiteral("1,5"));
    EXPECT_EQ(datei.text(QStringLiteral("Diagramm1"), QStringLiteral("Kurve3")), QStringLiteral("2,1,1"));
    EXPECT_EQ(datei.text(QStringLiteral("Diagramm1"), QStringLiteral("Cursor")), QStringLiteral("-1"));
    EXPECT_FALSE(datei.wert(QStringLiteral("Logger1"), QStringLiteral("Verbindung")));
    EXPECT_FALSE(datei.wert(QStringLiteral("Funktionen2"), QStringLiteral("Funktionszahl")));

    // Through bytes and lesen again, so the text form itself is tested, not only the ProfilDatei
    // in memory.
    const auto gelesen = ProfilDatei::lesen(datei.alsBytes());
    ASSERT_TRUE(gelesen);
    const Ansicht a = AnsichtAusProfil(*gelesen);
    EXPECT_EQ(a.programm, AnsichtProgramm);
    EXPECT_EQ(a.version, QStringLiteral("7.24.0"));
    EXPECT_EQ(a.port, 99);
    EXPECT_EQ(a.hauptfenster.breite, 12000);
    ASSERT_EQ(a.logger.size(), 2u);
    // Slots come back as section numbers: the file logger was slot 3 and is now 1.
    EXPECT_EQ(a.logger[0].slot, 1);
    EXPECT_EQ(a.logger[0].pfad, QStringLiteral("/data/cellar.pv1"));
    EXPECT_EQ(a.logger[0].name, QStringLiteral("Cellar"));
    EXPECT_EQ(a.logger[0].tab, 2);
    EXPECT_EQ(a.logger[0].daten, 120);
    EXPECT_EQ(a.logger[0].platz.links, 20);
    EXPECT_FALSE(a.logger[1].pfad);
    EXPECT_EQ(a.logger[1].verbindung, QStringLiteral("Demo bus"));
    EXPECT_EQ(a.logger[1].adresse, 5);
    EXPECT_EQ(a.logger[1].platz.zustand, 1);
    EXPECT_TRUE(a.logger[1].mehrfach);
    EXPECT_EQ(a.logger[1].mehrfachNr, 2);
    ASSERT_EQ(a.funktionen.size(), 2u);
    ASSERT_EQ(a.funktionen[0].reihen.size(), 1u);
    const FunktionsDefinition& r = a.funktionen[0].reihen[0];
    EXPECT_EQ(r.konstanten, (std::vector<double>{1.5, -0.25}));
    // The source slot 7 reads back as 2, the section of its logger.
    EXPECT_EQ(r.quellen.front(), (QuellenVerweis{2, 1}));
    EXPECT_EQ(r.dp, 2);
    EXPECT_EQ(r.einheit, QStringLiteral("°F"));
    EXPECT_EQ(a.funktionen[0].platz.zustand, 2);
    EXPECT_EQ(a.funktionen[1].pfad, QStringLiteral("/data/f.pv1"));
    ASSERT_EQ(a.diagramme.size(), 1u);
    const AnsichtDiagramm& g = a.diagramme[0];
    ASSERT_EQ(g.kurven.size(), 3u);
    EXPECT_EQ(g.kurven[0].quelle, 1);
    EXPECT_EQ(g.kurven[1].quelle, 2);
    EXPECT_EQ(g.kurven[1].serie, 2);
    EXPECT_EQ(g.kurven[2].quelle, 2);
    EXPECT_EQ(g.kurven[2].art, 1);
    EXPECT_FALSE(g.toolbar);
    EXPECT_TRUE(g.cursor);
    // symbole was never set in beispiel and comes back false.
    EXPECT_FALSE(g.symbole);
    EXPECT_FALSE(g.xall);
    ASSERT_EQ(g.zooms.size(), 1u);
    EXPECT_EQ(g.zooms[0].gruppe, 2);
    EXPECT_DOUBLE_EQ(g.zooms[0].ymax, 30.25);
    ASSERT_EQ(g.labels.size(), 1u);
    EXPECT_EQ(g.labels[0].punkt, 40);
    EXPECT_EQ(g.name, QStringLiteral("Both"));
}

TEST_F(AnsichtDatei, VersionVor713IstAlt) {
    struct Fall {
        const char* version;
        const char* eigene;
        bool alt;
    };
    // Below 7.13 is old; an empty version and versions up to this program's own count as its own
    // files, yet with an own version of 7.24.0 a 7.12.0 file is still old.
    for (const Fall& f :
         {Fall{"7.12.3", "0.1.0", true}, Fall{"7.13.0", "0.1.0", false}, Fall{"7.24.0", "0.1.0", false},
          Fall{"6.99", "0.1.0", true}, Fall{"8", "0.1.0", false},
          // This program's own files, also those of its earlier versions.
          Fall{"0.1.0", "0.1.0", false}, Fall{"0.0.9", "0.1.0", false}, Fall{"", "0.1.0", false},
          Fall{"1.2.0", "2.0.0", false}, Fall{"7.12.0", "7.24.0", true}}) {
        EXPECT_EQ(AlteAnsichtVersion(QString::fromLatin1(f.version), QString::fromLatin1(f.eigene)), f.alt)
            << f.version << " / " << f.eigene;
    }
}

TEST_F(AnsichtDatei, DatumUndZahlImRegionalformat) {
    // 10:30:15 on 1 February 2024 as an OLE date.
    const double t = ZuOleDatum(QDate(2024, 2, 1), QTime(10, 30, 15));
    const auto zurueck = AnsichtDatumAusText(AnsichtDatumText(t));
    ASSERT_TRUE(zurueck);
    // The text holds whole seconds, so the round trip may differ by up to one second, 1/86400 of a
    // day.
    EXPECT_NEAR(*zurueck, t, 1.0 / 86400);
    EXPECT_FALSE(AnsichtDatumAusText(QStringLiteral("yesterday")));
    // A well-formed text naming a day that does not exist is refused like text that is no date at
    // all.
    EXPECT_FALSE(AnsichtDatumAusText(QStringLiteral("31.02.2024 10:00:00")));
    // Both decimal separators are accepted; text that is no finite number gives nothing.
    EXPECT_EQ(AnsichtZahlAusText(QStringLiteral("2,5")), 2.5);
    EXPECT_EQ(AnsichtZahlAusText(QStringLiteral("2.5")), 2.5);
    EXPECT_FALSE(AnsichtZahlAusText(QStringLiteral("x")));
    EXPECT_FALSE(AnsichtZahlAusText(QStringLiteral("inf")));
}

// Hand-damaged views read as far as they make sense, within the bounds.
TEST_F(AnsichtDatei, BeschaedigteWerte) {
    // Prefixes the [MDI] lines a view of this program needs, so only the damaged keys differ; a
    // text lesen refuses fails the test and yields an empty view.
    const auto lies = [](const char* text) {
        const auto d = ProfilDatei::lesen(QByteArray("[MDI]\nProgram=Ventolo32bit\n") + text);
        EXPECT_TRUE(d) << text;
        return d ? AnsichtAusProfil(*d) : Ansicht{};
    };
    // A count far beyond the limit is cut to AnsichtMaxFenster windows.
    EXPECT_EQ(lies("LoggerZahl=2147483647\n").logger.size(), std::size_t(AnsichtMaxFenster));
    // Negative and non-numeric counts give no windows.
    EXPECT_TRUE(lies("LoggerZahl=-5\nFunktionenZahl=x\n").logger.empty());
    // Kurve3 after a missing Kurve2 is not read; one curve remains.
    EXPECT_EQ(lies("DiagrammZahl=1\n[Diagramm1]\nKurve1=1,1\nKurve3=2,1\n").diagramme[0].kurven.size(), 1u);
    // A label count of 100 with the keys of only one label gives no labels at all.
    EXPECT_TRUE(lies("DiagrammZahl=1\n[Diagramm1]\nLcount=100\nLtext1=a\nLgroup1=1\nLseries1=1\nLpoint1=1\n")
                    .diagramme[0]
                    .labels.empty());
    // A label whose group is the text "one" is dropped.
    EXPECT_TRUE(lies("DiagrammZahl=1\n[Diagramm1]\nLcount=1\nLtext1=a\nLgroup1=one\nLseries1=1\nLpoint1=1\n")
                    .diagramme[0]
                    .labels.empty());
    // Series and constant counts far over their limits are cut to FunktionsDaten::MaxSerien and
    // AnsichtMaxKonstanten.
    const Ansicht f = lies("FunktionenZahl=1\n[Funktionen1]\nIndex=1\nFunktionszahl=99\nKonstZahl1=999999\n");
    ASSERT_EQ(f.funktionen[0].reihen.size(), std::size_t(FunktionsDaten::MaxSerien));
    EXPECT_EQ(f.funktionen[0].reihen[0].konstanten.size(), std::size_t(AnsichtMaxKonstanten));
    // Missing integers of a function read as 1.
    EXPECT_EQ(f.funktionen[0].reihen[1].typ, 1);
    EXPECT_EQ(f.funktionen[0].reihen[1].quellen.size(), 1u);

    // Another program's view keeps its own Program value, and its logger count is not acted on.
    const auto d = ProfilDatei::lesen("[MDI]\nProgram=Other\nLoggerZahl=3\n");
    ASSERT_TRUE(d);
    EXPECT_NE(AnsichtAusProfil(*d).programm, AnsichtProgramm);
    EXPECT_TRUE(AnsichtAusProfil(*d).logger.empty());
}

// ---------------------------------------------------------------- the restore's sequence

namespace {

// Windows as plain records: what the restore opened, placed and told.
class FakeHost : public AnsichtHost {
public:
    // One diagram window as the restore built it; offen turns false when diagrammSchliessen closes
    // it.
    struct Diagramm {
        QString titel;
        std::vector<std::pair<int, int>> reihen;  // (kind, source slot)
        std::vector<std::array<double, 3>> zooms; // tmin, tmax, group
        bool offen = true;
    };
    // Paths loggerDateiOeffnen can open, with their record counts; at() throws for any other path,
    // so opening an unlisted path fails the test.
    std::map<QString, int> dateien; // path -> records of the file
    std::map<int, int> loggerDaten; // slot -> records
    std::map<int, FensterPlatz> platziert;
    std::vector<Diagramm> diagramme;
    // Indexed by slot minus one, since funktionsFensterAnlegen hands out slots 1, 2, 3 in order.
    std::vector<int> funktionsReihen; // per function window: series added, -1 = closed
    double erstesDatum = 45000.0;
    double letztesDatum = 45010.0;
    bool schliessenErlaubt = true;
    // File logger windows get slots 1, 2, and so on in the order they are opened, whatever section
    // they come from.
    int naechsterLoggerSlot = 1;

    FensterPlatz hauptfensterPlatz() override { return {}; }
    std::vector<AnsichtLogger> loggerFenster() override { return {}; }
    std::vector<AnsichtFunktion> funktionsFenster() override { return {}; }
    std::vector<AnsichtDiagramm> diagrammFenster() override { return {}; }
    QString verbindungsName() override { return {}; }
    int verbindungsPort() override { return 0; }
    void hauptfensterPlatzieren(const FensterPlatz&) override {}
    bool alleFensterSchliessen() override { return schliessenErlaubt; }
    // Every connection name counts as found.
    std::int16_t verbindungOeffnen(const QString&, bool& gefunden) override {
        gefunden = true;
        return -1;
    }
    // Every live logger window reports 0, so none stays.
    int liveLoggerFensterOeffnen(int, const QString&, std::int16_t) override { return 0; }
    int loggerDateiOeffnen(const QString& pfad) override {
        const int slot = naechsterLoggerSlot++;
        loggerDaten[slot] = dateien.at(pfad);
        return slot;
    }
    void loggerNameSetzen(int, const QString&) override {}
    void loggerFensterPlatzieren(int slot, int, const FensterPlatz& p) override { platziert[slot] = p; }
    // A slot with no file or zero records holds no data.
    bool loggerHatDaten(int slot) override { return loggerDaten.count(slot) != 0 && loggerDaten[slot] > 0; }
    void loggerLesen() override {}
    int funktionsDateiOeffnen(const QString&) override { return 0; }
    int funktionsFensterAnlegen() override {
        funktionsReihen.push_back(0);
        return static_cast<int>(funktionsReihen.size());
    }
    int funktionsReiheHinzufuegen(int slot, const FunktionsDefinition&) override {
        ++funktionsReihen[slot - 1];
        return 0;
    }
    void funktionsNameSetzen(int, const QString&) override {}
    void funktionsFensterPlatzieren(int, int, const FensterPlatz&) override {}
    void funktionsFensterSchliessen(int slot) override { funktionsReihen[slot - 1] = -1; }
    int diagrammAnlegen(const QString& titel) override {
        diagramme.push_back({titel, {}, {}, true});
        return static_cast<int>(diagramme.size());
    }
    void diagrammPlatzieren(int, const FensterPlatz&) override {}
    void diagrammZeichnen(int, bool) override {}
    // Logger sources need data; function sources (art 1) are always accepted, and each accepted
    // series reports the same first and last time.
    bool diagrammReiheHinzufuegen(int slot, int art, int quellSlot, int, double& erst,
                                  double& letzt) override {
        if (art == 0 && !loggerHatDaten(quellSlot)) {
            return false;
        }
        diagramme[slot - 1].reihen.emplace_back(art, quellSlot);
        erst = erstesDatum;
        letzt = letztesDatum;
        return true;
    }
    bool diagrammHatReihen(int slot) override { return !diagramme[slot - 1].reihen.empty(); }
    void diagrammOptionen(int, bool, bool, bool, bool) override {}
    // Keeps tmin, tmax and the group; the y range is not recorded.
    void diagrammZoom(int slot, int gruppe, double tmin, double tmax, double, double) override {
        diagramme[slot - 1].zooms.push_back({tmin, tmax, double(gruppe)});
    }
    void diagrammLabel(int, int, int, int, const QString&) override {}
    void diagrammSchliessen(int slot) override { diagramme[slot - 1].offen = false; }
    void fortschritt(const QString&, int) override {}
    void fortschrittSchliessen() override {}
};

} // namespace

class AnsichtLadenAblauf : public AnsichtDatei {
protected:
    // Every call writes the same v.vaf, replacing what the previous call wrote.
    QString schreibe(const QByteArray& text) {
        const QString pfad = dir.filePath(QStringLiteral("v.vaf"));
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return pfad;
    }
    QTemporaryDir dir;
    ScriptedMeldungen meldungen;
    FakeHost host;
};

TEST_F(AnsichtLadenAblauf, FremdeDateiWirdAbgewiesen) {
    host.schliessenErlaubt = false; // closing would be noticed as a refused close
    EXPECT_TRUE(AnsichtLaden(host, schreibe("[MDI]\nProgram=Other\n")));
    EXPECT_TRUE(AnsichtLaden(host, schreibe("not a profile file")));
    // The NUL byte makes ProfilDatei::lesen refuse these bytes before any decoding.
    EXPECT_TRUE(AnsichtLaden(host, schreibe(QByteArray("\0\1\2", 3))));
    EXPECT_TRUE(meldungen.protokoll().empty());
    // The busy flag of AnsichtLaden is cleared again even after the early refusals.
    EXPECT_FALSE(beschaeftigt().AnsichtLaden);
}

// A missing file is told once and left out; the rest comes back, and a
// diagram whose only source is gone is told and closed.
TEST_F(AnsichtLadenAblauf, FehlendeDateiUndLeeresDiagramm) {
    // The file must exist on disk while its record count comes from host.dateien; fehlt is never
    // created.
    const QString da = dir.filePath(QStringLiteral("da.pv1"));
    QFile(da).open(QIODevice::WriteOnly);
    host.dateien[da] = 50;
    const QString fehlt = dir.filePath(QStringLiteral("fehlt.pv1"));
    // Logger section 1 points at the missing file and section 2 at the existing one; Diagramm1 has
    // its only curve on section 1, Diagramm2 one curve on each.
    const QByteArray text = "[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\nLoggerZahl=2\nDiagrammZahl=2\n"
                            "[Logger1]\nIndex=1\nPfad=" +
                            fehlt.toUtf8() + "\n[Logger2]\nIndex=2\nPfad=" + da.toUtf8() +
                            "\nTop=150\n"
                            "[Diagramm1]\nKurve1=1,1\n[Diagramm2]\nName=Kept\nKurve1=1,1\nKurve2=2,1\n";
    // false: the file was a view, so the windows were closed and the restore ran.
    EXPECT_FALSE(AnsichtLaden(host, schreibe(text)));
    const auto boxen = meldungen.meldungenNur();
    // The missing path with text 719 under title 18, then 795 for Diagramm1, whose only source is
    // gone.
    ASSERT_EQ(boxen.size(), 2u);
    EXPECT_EQ(boxen[0].text, LadeText(719) + QStringLiteral(": ") + fehlt);
    EXPECT_EQ(boxen[0].titel, LadeText(18));
    EXPECT_EQ(boxen[1].text, LadeText(795));
    // Top=150 of section 2 reached slot 1, the first slot handed out.
    EXPECT_EQ(host.platziert.at(1).oben, 150);
    ASSERT_EQ(host.diagramme.size(), 2u);
    EXPECT_FALSE(host.diagramme[0].offen);
    // Diagramm1 has no Name, so its title is text 10 followed by its section number.
    EXPECT_EQ(host.diagramme[0].titel, LadeText(10) + QStringLiteral(" 1"));
    EXPECT_TRUE(host.diagramme[1].offen);
    // Section 2's file went into slot 1: the curves follow it there.
    EXPECT_EQ(host.diagramme[1].reihen, (std::vector<std::pair<int, int>>{{0, 1}}));
}

// A function whose source window is missing closes its window, is told, and
// the function sections after it are skipped.
TEST_F(AnsichtLadenAblauf, FunktionOhneQuelle) {
    // Funktionen1's only source names logger section 1, but the view has no loggers, so the source
    // cannot be found.
    const QByteArray text = "[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\nFunktionenZahl=2\n"
                            "[Funktionen1]\nIndex=1\nFunktionszahl=1\nFunktion1=0\nKonstZahl1=2\n"
                            "Konst1_1=1\nKonst1_2=0\nVarZahl1=1\nVarQuelle1_1=1\nVarIndex1_1=1\n"
                            "[Funktionen2]\nIndex=2\nFunktionszahl=1\n";
    EXPECT_FALSE(AnsichtLaden(host, schreibe(text)));
    // Only section 1 got a window, which was then closed (-1); section 2 never got one.
    ASSERT_EQ(host.funktionsReihen.size(), 1u);
    EXPECT_EQ(host.funktionsReihen[0], -1);
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(794));
}

// A zoomed range after the end of the data is moved back to end at the last
// record, keeping its width; an unreadable range is told and not applied.
TEST_F(AnsichtLadenAblauf, ZoomBereiche) {
    const QString da = dir.filePath(QStringLiteral("da.pv1"));
    QFile(da).open(QIODevice::WriteOnly);
    host.dateien[da] = 50;
    // Data from 1 to 10 January; the saved range, 1 to 3 March, lies after it and is two days
    // wide.
    host.erstesDatum = ZuOleDatum(QDate(2024, 1, 1));
    host.letztesDatum = ZuOleDatum(QDate(2024, 1, 10));
    const QByteArray kopf = "[MDI]\nProgram=Ventolo32bit\nVersion=7.24.0\nLoggerZahl=1\nDiagrammZahl=1\n"
                            "[Logger1]\nIndex=1\nPfad=" +
                            da.toUtf8() + "\n[Diagramm1]\nKurve1=1,1\nXall=0\nYmin1=0\nYmax1=10\n";
    const QByteArray spaet =
        (QStringLiteral("Xmin=") + AnsichtDatumText(ZuOleDatum(QDate(2024, 3, 1))) +
         QStringLiteral("\nXmax=") + AnsichtDatumText(ZuOleDatum(QDate(2024, 3, 3))) + QStringLiteral("\n"))
            .toUtf8();
    EXPECT_FALSE(AnsichtLaden(host, schreibe(kopf + spaet)));
    ASSERT_EQ(host.diagramme[0].zooms.size(), 1u);
    EXPECT_NEAR(host.diagramme[0].zooms[0][1], host.letztesDatum, 1e-6);
    // Shifted to end at 10 January, the range starts two days before it.
    EXPECT_NEAR(host.diagramme[0].zooms[0][0], host.letztesDatum - 2.0, 1e-4);
    EXPECT_TRUE(meldungen.meldungenNur().empty());

    // A fresh host restarts slots and diagrams at 1; meldungen keeps its record, which held no
    // boxes so far.
    host = FakeHost{};
    host.dateien[da] = 50;
    // Neither Xmin nor Xmax reads as a date.
    EXPECT_FALSE(AnsichtLaden(host, schreibe(kopf + "Xmin=soon\nXmax=later\n")));
    EXPECT_TRUE(host.diagramme[0].zooms.empty());
    ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
    EXPECT_EQ(meldungen.meldungenNur()[0].text, LadeText(796));
}

// The logger windows of a view written before 7.13 get their tab one further right.
TEST_F(AnsichtLadenAblauf, AlteVersionVerschiebtDenReiter) {
    const QString da = dir.filePath(QStringLiteral("da.pv1"));
    QFile(da).open(QIODevice::WriteOnly);
    host.dateien[da] = 5;
    // Records the tab passed to loggerFensterPlatzieren; -2 shows whether it was called at all.
    struct TabHost : FakeHost {
        int tab = -2;
        void loggerFensterPlatzieren(int, int t, const FensterPlatz&) override { tab = t; }
    } tabHost;
    tabHost.dateien = host.dateien;
    // Version 7.12.0 with Tab=2; the text ends without a line break, which lesen still reads as a
    // last line.
    const QByteArray text =
        "[MDI]\nProgram=Ventolo32bit\nVersion=7.12.0\nLoggerZahl=1\n[Logger1]\nIndex=1\nTab=2\nPfad=" +
        da.toUtf8();
    EXPECT_FALSE(AnsichtLaden(tabHost, schreibe(text)));
    // The old file's tab 2 is placed as 3.
    EXPECT_EQ(tabHost.tab, 3);
}
