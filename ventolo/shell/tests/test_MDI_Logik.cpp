/*
 * Tests for the shell's process-wide logic: the window slot registries, the live-measurement
 * polling round, command-line parsing, version texts and the reset of all process-wide state. The
 * Register fixture clears the shared window registry around each test, so slot numbers start at 1
 * every time. Echtzeit builds on it: it lays out logger slots from a pattern and drives
 * EchtzeitRundeAusfuehren with a fake clock and recording callbacks. The EchtzeitRunde value it
 * keeps carries the round's position from one call to the next. The last test moves every holder
 * of process-wide state away from its start, then checks that one ProgrammZustandZuruecksetzen
 * call brings all of them back.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "FakeUhr.h"
#include "ScriptedMeldungen.h"
#include "autoread/Autoread.h"
#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "base/Zeitzone.h"
#include "connection/BusZugang.h"
#include "connection/DemoBus.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"
#include "documents/DokumentTexte.h"
#include "shell/Befehlszeile.h"
#include "shell/Programmzustand.h"

namespace {

// ---- registries and slots ----

class Register : public ::testing::Test {
protected:
    // The registry is process-wide, so clearing it before and after each test keeps numbering from
    // 1; without this, slots left by an earlier test would shift every expected number.
    void SetUp() override { fensterregister().zuruecksetzen(); }
    void TearDown() override { fensterregister().zuruecksetzen(); }
};

// Slots are numbered from 1 and obereGrenze is the highest one handed out. Slots 3 and then 1 are
// freed, yet the next two requests return 1 and then 3, so the lowest free slot wins whatever
// order they were released in.
TEST_F(Register, FreedSlotsAreReusedLowestFirstAndNewSlotsGrowAtTheEnd) {
    auto& reg = fensterregister().logger;
    EXPECT_EQ(reg.obereGrenze(), 0);
    EXPECT_EQ(FreierLoggerPlatz(), 1);
    EXPECT_EQ(FreierLoggerPlatz(), 2);
    EXPECT_EQ(FreierLoggerPlatz(), 3);
    // Slot 2 gets a source address so the test can see that reusing the other slots leaves its
    // record alone.
    reg.satz(2).Quelladresse = 17;
    reg.freigeben(3);
    reg.freigeben(1);
    EXPECT_EQ(FreierLoggerPlatz(), 1);
    EXPECT_EQ(FreierLoggerPlatz(), 3);
    // Slot 2 kept its record while in use.
    EXPECT_EQ(reg.satz(2).Quelladresse, 17);
    // Nothing free: a fresh slot, in use and zeroed.
    EXPECT_EQ(FreierLoggerPlatz(), 4);
    EXPECT_FALSE(reg.satz(4).Frei);
    EXPECT_EQ(reg.satz(4).Quelladresse, 0);
    // The fresh slot raises the upper bound from 3 to 4.
    EXPECT_EQ(reg.obereGrenze(), 4);
}

// Functions, diagrams and loggers keep separate counters: a diagram slot in between does not stop
// the second function slot from being 2.
TEST_F(Register, EachKindCountsItsOwnSlots) {
    EXPECT_EQ(FreierFunktionsPlatz(), 1);
    EXPECT_EQ(FreierDiagrammPlatz(), 1);
    EXPECT_EQ(FreierFunktionsPlatz(), 2);
    EXPECT_EQ(FreierLoggerPlatz(), 1);
}

TEST_F(Register, IndexZeroNeverCountsAndResetDropsEverySlot) {
    auto& reg = fensterregister();
    // Slot 0 is never occupied and reads as a zeroed record, even before any slot exists.
    EXPECT_FALSE(reg.logger.belegt(0));
    EXPECT_EQ(reg.logger.satz(0).Quelladresse, 0);
    FreierLoggerPlatz();
    FreierDiagrammPlatz();
    reg.zuruecksetzen();
    EXPECT_EQ(reg.logger.obereGrenze(), 0);
    EXPECT_EQ(reg.diagramme.obereGrenze(), 0);
    EXPECT_FALSE(DokumentFensterOffen());
}

// DokumentFensterOffen is true while any logger or diagram slot is in use; a function slot alone
// leaves it false.
TEST_F(Register, DocumentWindowsAreLoggersAndDiagramsButNotFunctions) {
    auto& reg = fensterregister();
    FreierFunktionsPlatz();
    EXPECT_FALSE(DokumentFensterOffen());
    const int d = FreierDiagrammPlatz();
    EXPECT_TRUE(DokumentFensterOffen());
    reg.diagramme.freigeben(d);
    EXPECT_FALSE(DokumentFensterOffen());
    const int l = FreierLoggerPlatz();
    EXPECT_TRUE(DokumentFensterOffen());
    reg.logger.freigeben(l);
    EXPECT_FALSE(DokumentFensterOffen());
}

// ---- the live-measurement round ----

class Echtzeit : public Register {
protected:
    // Slots 1..n: 'L' live logger, 'D' data-file window, '-' free slot.
    void baue(const std::string& muster) {
        // Each character takes the next slot, so character k lands in slot k+1 because the fixture
        // starts from an empty registry.
        auto& reg = fensterregister().logger;
        for (char c : muster) {
            const int i = FreierLoggerPlatz();
            // A data-file window gets source address 256, which the round skips; a live logger
            // gets its own slot number as address.
            reg.satz(i).Quelladresse = c == 'D' ? 256 : static_cast<std::int16_t>(i);
        }
        // Freeing comes only after every slot exists, so a '-' keeps its position; freeing inside
        // the first loop would let the next character reuse that slot.
        for (std::size_t k = 0; k < muster.size(); ++k) {
            if (muster[k] == '-') {
                reg.freigeben(static_cast<int>(k) + 1);
            }
        }
    }

    // Runs one round where every poll costs `kostenMs` on the fake clock.
    std::vector<int> runde(int kostenMs, const std::set<int>& fehlschlaege = {}) {
        // The poll callback records the slot, advances the fake clock by kostenMs and reports
        // failure for slots listed in fehlschlaege. The error callback records the slot and frees
        // it, so later rounds no longer see it.
        std::vector<int> gelesen;
        // The round reads time only through this lambda, so its budget depends on nothing but the
        // summed poll costs.
        EchtzeitRundeAusfuehren(
            stand, [this] { return uhr.millisekunden(); },
            [&](int i) {
                gelesen.push_back(i);
                uhr.vorstellen(kostenMs);
                return fehlschlaege.count(i) == 0;
            },
            [&](int i) { ++angezeigt[i]; },
            [&](int i) {
                fehler.push_back(i);
                fensterregister().logger.freigeben(i);
            });
        return gelesen;
    }

    FakeUhr uhr;
    // Carries the position between rounds; the tests check it after each call to runde.
    EchtzeitRunde stand;
    // Counts display calls per slot; a slot that was never shown reads as 0.
    std::map<int, int> angezeigt;
    std::vector<int> fehler;
};

// With "LD-L", slot 2 is a data file and slot 3 is free, so only 1 and 4 are polled, and the
// position falls back to 0 at the end.
TEST_F(Echtzeit, SkipsFreeSlotsAndDataFilesAndEndsAtZero) {
    baue("LD-L");
    EXPECT_EQ(runde(10), (std::vector<int>{1, 4}));
    EXPECT_EQ(stand.position, 0);
}

TEST_F(Echtzeit, StopsWhenTheBudgetIsUsedAndContinuesWithTheSlotThatMissedItsTurn) {
    baue("LLLLLL");
    // 100 ms a poll: four polls use 400 ms, past the 380 ms budget.
    EXPECT_EQ(runde(100), (std::vector<int>{1, 2, 3, 4}));
    // Position 4 makes the next round continue at slot 5, the first one the budget cut off.
    EXPECT_EQ(stand.position, 4);
    EXPECT_EQ(runde(100), (std::vector<int>{5, 6}));
    EXPECT_EQ(stand.position, 0);
    // The second round reached the end and reset the position, so the third starts again at slot
    // 1.
    EXPECT_EQ(runde(100), (std::vector<int>{1, 2, 3, 4}));
}

// MesswertZaehler counts successful polls: six rounds leave it at 6 with nothing shown, and the
// seventh shows the values once and sets it back to 0.
TEST_F(Echtzeit, ValuesAreShownOnEverySeventhSuccessfulPoll) {
    baue("L");
    for (int n = 0; n < 6; ++n) {
        runde(1);
    }
    EXPECT_EQ(angezeigt[1], 0);
    EXPECT_EQ(fensterregister().logger.satz(1).MesswertZaehler, 6);
    runde(1);
    EXPECT_EQ(angezeigt[1], 1);
    EXPECT_EQ(fensterregister().logger.satz(1).MesswertZaehler, 0);
}

TEST_F(Echtzeit, AFailedPollReportsThatSlotAndTheRoundGoesOn) {
    baue("LLL");
    // The round still polls slot 3 after slot 2 fails. The error callback freed slot 2, so the
    // next round polls only 1 and 3.
    EXPECT_EQ(runde(1, {2}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fehler, (std::vector<int>{2}));
    EXPECT_EQ(runde(1), (std::vector<int>{1, 3}));
}

// ---- command line ----

TEST(DemoBus, DescriptionFromTheStartScript) {
    struct Fall {
        const char* beschreibung;
        bool gueltig;
        int port;
        int wandler;
        const char* name;
    };
    // The second case shows spaces around fields are trimmed and commas after the second field
    // stay in the name. An empty or missing name, a non-numeric or zero port, and converter 11 or
    // -1 all give no value.
    const Fall faelle[] = {
        {"99,2,Demo bus (simulated)", true, 99, 2, "Demo bus (simulated)"},
        {" 7 , 0 , Hall 3, north side ", true, 7, 0, "Hall 3, north side"},
        {"", false, 0, 0, ""},
        {"99,2,", false, 0, 0, ""},
        {"99,2", false, 0, 0, ""},
        {"x,2,Name", false, 0, 0, ""},
        {"0,2,Name", false, 0, 0, ""},
        {"99,11,Name", false, 0, 0, ""},
        {"99,-1,Name", false, 0, 0, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.beschreibung);
        const auto v = LeseDemoVerbindung(QString::fromUtf8(f.beschreibung));
        ASSERT_EQ(v.has_value(), f.gueltig);
        if (v) {
            EXPECT_EQ(v->port, f.port);
            EXPECT_EQ(v->wandler, f.wandler);
            EXPECT_EQ(v->name, QString::fromUtf8(f.name));
        }
    }
}

TEST(Befehlszeile, OnlyTheTabSeparatesArguments) {
    struct Fall {
        QString zeile;
        int max;
        QStringList erwartet;
    };
    // Spaces and quotation marks stay inside an argument. Runs of tabs, and leading or trailing
    // tabs, give no empty entries. max caps the count, and max 0 yields nothing.
    const std::vector<Fall> faelle = {
        {QString(), 10, {}},
        {QStringLiteral("a"), 10, {QStringLiteral("a")}},
        {QStringLiteral("\"/home/u/my data/a.pv1\""), 10, {QStringLiteral("\"/home/u/my data/a.pv1\"")}},
        {QStringLiteral("a b\tc"), 10, {QStringLiteral("a b"), QStringLiteral("c")}},
        {QStringLiteral("\t\ta\t\t\tb\t"), 10, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\tb\tc"), 2, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\tb"), 0, {}},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(BefehlsZeileAbrufen(f.zeile, f.max), f.erwartet) << f.zeile.toStdString();
    }
    // Without a maximum, 11 fields come back as 10, so the default limit is 10.
    EXPECT_EQ(BefehlsZeileAbrufen(QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11")).size(), 10);
}

TEST(Befehlszeile, OnlyQuotedPathsEndingInLowerCasePv1AreDataFiles) {
    const QStringList argumente = {
        QStringLiteral("\"/daten/a b.pv1\""), // opened, without its quotation marks
        QStringLiteral("/daten/ohne.pv1"),    // not quoted
        QStringLiteral("\"/daten/gross.PV1\""),
        QStringLiteral("\"/daten/alt.pvf\""),
        QStringLiteral("\"/daten/ansicht.vaf\""),
        QStringLiteral("\"/daten/offen.pv1"),
        QStringLiteral("\".pv1\""),
    };
    // Only entries quoted at both ends and ending in lower-case ".pv1" count, with their quotation
    // marks removed; a bare ".pv1" qualifies too.
    EXPECT_EQ(DatendateienAusArgumenten(argumente),
              (QStringList{QStringLiteral("/daten/a b.pv1"), QStringLiteral(".pv1")}));
}

TEST(Befehlszeile, ArgvBecomesQuotedTabSeparatedTextWithAbsolutePaths) {
    // Each argument is quoted and they are joined by a tab; the path stays as given even though it
    // does not exist.
    const QString text = BefehlszeileAusArgv({QStringLiteral("/nicht/da.pv1"), QStringLiteral("x y")});
    EXPECT_EQ(text, QStringLiteral("\"/nicht/da.pv1\"\t\"x y\""));
    // The text parses back into the unquoted path, while "x y" is dropped because it is not a .pv1
    // file.
    EXPECT_EQ(DatendateienAusArgumenten(BefehlsZeileAbrufen(text, 2)), QStringList{"/nicht/da.pv1"});
}

// ---- versions ----

TEST(Versionen, TextsOfProgramAndLibrary) {
    // Major, then minor, then the revision digit with no separator: {7,24,0} gives "V7.240".
    EXPECT_EQ(VersionsText({7, 24, 0}), QStringLiteral("V7.240"));
    EXPECT_EQ(ProduktVersion({7, 24, 0}), QStringLiteral("Ventolo V7.24"));
    // ProduktVersion adds ".revision" only when the revision is non-zero.
    EXPECT_EQ(ProduktVersion({7, 24, 3}), QStringLiteral("Ventolo V7.24.3"));
    EXPECT_FALSE(Entwicklungsversion({7, 24, 0}));
    EXPECT_TRUE(Entwicklungsversion({7, 24, 1}));
    // A development version is one with a non-zero revision or major version 0.
    EXPECT_TRUE(Entwicklungsversion({0, 9, 0}));
    // The number is read as hexadecimal: 544 is 0x220, which gives "2.20". The high byte goes
    // before the point and the low byte follows as two hex digits, so 0x1AB gives "1.AB".
    EXPECT_EQ(DllVersionText(544), QStringLiteral("DLL-Version 2.20"));
    EXPECT_EQ(DllVersionText(0x205), QStringLiteral("DLL-Version 2.05"));
    EXPECT_EQ(DllVersionText(0x1AB), QStringLiteral("DLL-Version 1.AB"));
}

TEST(Versionen, StandardErrorMessageUsesThePrefix) {
    shell().FehlerPrefix = QStringLiteral("Error ");
    // The prefix is followed directly by the number, a colon and the text.
    EXPECT_EQ(StandardFehlermeldung(13, QStringLiteral("Type mismatch")),
              QStringLiteral("Error 13: Type mismatch"));
}

TEST(Uhrzeit, NowAsOleDateFollowsTheProgramClock) {
    // 18:00 is 0.75 of a day, which is the fraction after the day number.
    FakeUhr uhr(QDateTime(QDate(2024, 1, 15), QTime(18, 0)));
    // 2024-01-15 is day 45306 after 1899-12-30.
    EXPECT_DOUBLE_EQ(JetztOle(), 45306.75);
}

// ---- the reset of the process-wide state ----

class StillerBus : public BusZugang {
public:
    // Every transfer answers 0 without touching its arguments; the class only gives setzeBusZugang
    // a non-null bus to install.
    std::int16_t transmit(std::int16_t, std::int16_t, std::int16_t*, double*, std::int32_t*) override {
        return 0;
    }
    std::int16_t transmitString(std::int16_t, std::int16_t, std::int16_t*, char*, std::int16_t*) override {
        return 0;
    }
};

// One row per holder of process-wide state (the list in Programmzustand.h):
// each is moved away from its start, and the one reset brings all of them
// back. The password prompt is left out: only dialling a modem shows it.
TEST(Programmzustand, TheResetBringsEveryHolderBackToItsStart) {
    // verstellen moves one holder away from its start; amStart tells whether it is back at its
    // start value.
    struct Halter {
        const char* name;
        std::function<void()> verstellen;
        std::function<bool()> amStart;
    };
    QTemporaryDir ordner;
    ScriptedMeldungen meldungen;
    FakeUhr uhr(QDateTime(QDate(2031, 6, 1), QTime(12, 0)));
    StillerBus bus;
    int anzeigeAufrufe = 0;
    int letzteDateienAufrufe = 0;
    const QTimeZone systemZone = QTimeZone::systemTimeZone();
    const QString systemZonenName =
        QString::fromUtf8(systemZone.isValid() ? systemZone.id() : QByteArray("UTC"));
    const QByteArray fremdeZone =
        systemZonenName == QStringLiteral("Pacific/Chatham") ? "Asia/Kathmandu" : "Pacific/Chatham";
    // The row below sets Sunday on a Monday-first system and Monday otherwise, so the setting
    // always differs from this value.
    const Qt::DayOfWeek systemWochenbeginn = QLocale::system().firstDayOfWeek();

    const std::vector<Halter> halter = {
        {"busy flags", [] { beschaeftigt().LeseAktiv = true; }, [] { return !beschaeftigt().LeseAktiv; }},
        // Fields that closing the connection (the display's row) leaves alone.
        {"connection state",
         [] {
             verbindung().Pegelwandler = 6;
             verbindung().ModemInitString = QStringLiteral("ATZ");
         },
         [] { return verbindung().Pegelwandler == 0 && verbindung().ModemInitString.isEmpty(); }},
        {"shell state",
         [] {
             shell().FehlerPrefix = QStringLiteral("Error ");
             shell().AktivesLoggerFenster = 3;
         },
         [] { return shell().FehlerPrefix.isEmpty() && shell().AktivesLoggerFenster == 256; }},
        {"version texts", [] { versionstexte().Bibliothek = QStringLiteral("DLL-Version 2.20"); },
         [] { return versionstexte().Bibliothek.isEmpty(); }},
        {"window registries", [] { FreierLoggerPlatz(); },
         [] { return fensterregister().logger.obereGrenze() == 0; }},
        {"program settings", [] { programmeinstellungen().legenden = false; },
         [] { return programmeinstellungen().legenden; }},
        {"settings folder", [&] { setzeEinstellungsOrdner(ordner.path()); },
         [] {
             // The start folder is the Ventolo folder under the generic config location.
             return einstellungsOrdner() ==
                    QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/Ventolo");
         }},
        {"recent-files display",
         [&] { setzeLetzteDateienAnzeige([&](const QStringList&) { ++letzteDateienAufrufe; }); },
         [&] {
             const int vorher = letzteDateienAufrufe;
             ZeigeLetzteDateien();
             // An unchanged count means the reset removed the test's callback.
             return letzteDateienAufrufe == vorher;
         }},
        {"message boxes", [&] { setzeMeldungen(&meldungen); },
         [] { return installierteMeldungen() == nullptr; }},
        {"clock", [&] { Uhr::setze(&uhr); }, [] { return Uhr::installiert() == nullptr; }},
        {"time zone", [&] { setzeZeitzone(QTimeZone(fremdeZone)); },
         [&] { return zeitzone().info.name == systemZonenName; }},
        {"regional values",
         [] {
             Regionalwerte r;
             r.iTime = 0;
             r.iDate = 2;
             r.sTime = QStringLiteral(".");
             r.sDate = QStringLiteral("-");
             r.sDecimal = QStringLiteral(".");
             setzeRegionalwerte(r);
         },
         [] {
             const Regionalwerte& r = regionalwerte();
             // Only the five fields set above are compared, against a default-constructed
             // Regionalwerte taken as the start.
             const Regionalwerte start;
             return r.iTime == start.iTime && r.iDate == start.iDate && r.sTime == start.sTime &&
                    r.sDate == start.sDate && r.sDecimal == start.sDecimal;
         }},
        {"language",
         [] {
             setzeSprachbasis(BasisDeutsch);
             setzeBibliothekssprache(BibliothekDeutsch);
             setzeErsterStart(true);
         },
         [] {
             // The start is English for both the base and the library, with the first-start flag
             // off.
             return Sprachbasis() == BasisEnglisch && Bibliothekssprache() == BibliothekEnglisch &&
                    !ErsterStart();
         }},
        {"document texts",
         [] {
             DokumentTexte t;
             // A replacement unit text makes amStart fail until the reset restores the library's
             // texts.
             t.einheit = [](int) { return QStringLiteral("test unit"); };
             setzeDokumentTexte(t);
         },
         // The device library's text of unit 10 in English.
         [] { return dokumentTexte().einheit(BibliothekEnglisch + 10) == QStringLiteral("% RH"); }},
        {"connection display",
         [&] {
             VerbindungsAnzeige a;
             a.statusText = [&](const QString&) { ++anzeigeAufrufe; };
             setzeVerbindungsAnzeige(a);
         },
         [&] {
             const int vorher = anzeigeAufrufe;
             VerbindungSchliessen();
             // VerbindungSchliessen must no longer reach the test's status callback after the
             // reset.
             return anzeigeAufrufe == vorher;
         }},
        {"read state",
         [] {
             lesezustand().RestWerte = 500;
             lesezustand().LeseAbgebrochen = true;
         },
         [] { return lesezustand().RestWerte == 0 && !lesezustand().LeseAbgebrochen; }},
        {"bus access", [&] { setzeBusZugang(&bus); }, [] { return installierterBusZugang() == nullptr; }},
        {"automatic reading",
         [] {
             autoread().aktiv = true;
             autoread().protokoll = QStringLiteral("/tmp/report.txt");
             autoread().laeuft = true;
         },
         [] { return !autoread().aktiv && autoread().protokoll.isEmpty() && !autoread().laeuft; }},
        {"first day of the week",
         [&] { setzeAutoreadErsterWochentag(systemWochenbeginn == Qt::Monday ? Qt::Sunday : Qt::Monday); },
         [&] { return AutoreadErsterWochentag() == systemWochenbeginn; }},
    };

    // The first reset gives a known start whatever earlier tests in the process left behind, such
    // as the error prefix set above.
    ProgrammZustandZuruecksetzen();
    // Earlier rows stay moved while later rows are checked, so a row that is still at its start
    // shows that moving one holder does not reset another.
    for (const Halter& h : halter) {
        SCOPED_TRACE(h.name);
        EXPECT_TRUE(h.amStart()) << "at the start";
        h.verstellen();
        EXPECT_FALSE(h.amStart()) << "moved away from the start";
    }
    // A single reset has to restore every row.
    ProgrammZustandZuruecksetzen();
    for (const Halter& h : halter) {
        SCOPED_TRACE(h.name);
        EXPECT_TRUE(h.amStart()) << "back after the reset";
    }
}

} // namespace
