// The coding of each logger command against a scripted bus: what goes out,
// what comes back, and what the program takes from it.

#include "FakeUhr.h"
#include "ScriptBus.h"
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "base/Zeitzone.h"
#include "connection/LoggerBefehle.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QString zahl(double d) {
    return QString::number(d, 'g', 12);
}

// One telegram per case: the call (its outputs rendered as text), what must
// go out, the logger's answer, and the status and outputs that must result.
struct Fall {
    const char* name;
    std::function<std::int16_t(QString&)> aufruf;
    std::int16_t adresse;
    std::int16_t befehl;
    double wertGesendet;
    std::int32_t zahlGesendet;
    BusAntwort antwort;
    std::int16_t status;
    const char* ergebnis;
};

class Befehlstabelle : public ::testing::TestWithParam<Fall> {};

TEST_P(Befehlstabelle, KodierungUndAntwort) {
    const Fall& f = GetParam();
    ScriptBus bus;
    bus.dann(f.antwort);
    QString aus;
    EXPECT_EQ(f.aufruf(aus), f.status);
    ASSERT_EQ(bus.aufrufe.size(), 1u);
    EXPECT_EQ(bus.aufrufe[0].adresse, f.adresse);
    EXPECT_EQ(bus.aufrufe[0].befehl, f.befehl);
    EXPECT_DOUBLE_EQ(bus.aufrufe[0].wert, f.wertGesendet);
    EXPECT_EQ(bus.aufrufe[0].zahl, f.zahlGesendet);
    EXPECT_EQ(aus, QString::fromUtf8(f.ergebnis));
}

// Adapters that run a command and render its result; `start` is what the
// in/out argument holds before the call, so a result the call left alone shows.
using Aufruf = std::function<std::int16_t(QString&)>;
template <typename F> Aufruf zahlAus(F f, std::int32_t start = -999) {
    return [f, start](QString& aus) {
        std::int32_t n = start;
        const std::int16_t s = f(n);
        aus = QString::number(n);
        return s;
    };
}
template <typename F> Aufruf wertAus(F f, double start = -999) {
    return [f, start](QString& aus) {
        double w = start;
        const std::int16_t s = f(w);
        aus = zahl(w);
        return s;
    };
}
template <typename F> Aufruf flagAus(F f, bool start = false) {
    return [f, start](QString& aus) {
        bool b = start;
        const std::int16_t s = f(b);
        aus = b ? QStringLiteral("ja") : QStringLiteral("nein");
        return s;
    };
}
template <typename F> Aufruf ohneAus(F f) {
    return [f](QString&) { return f(); };
}
std::int16_t idAus(QString& aus) {
    std::int32_t id = 0;
    const std::int16_t s = LeseID(1, id);
    aus = IDText(id);
    return s;
}
std::int16_t adresseAus(QString& aus) {
    std::int16_t adresse = -1;
    const std::int16_t s = LeseAdresseZuID(0x05212346, adresse);
    aus = QString::number(adresse);
    return s;
}
std::int16_t kennungAus(QString& aus) {
    Programmkennung p;
    const std::int16_t s = LeseProgrammkennung(3, p);
    aus = zahl(p.version) + "/" + QString::number(p.kennung);
    return s;
}
std::int16_t zustandAus(QString& aus) {
    LoggerZustand z;
    const std::int16_t s = LeseZustand(1, z);
    aus = QString::number(z.zustand) + "/" + zahl(z.startInfo);
    return s;
}

using std::int16_t;
using std::int32_t;
using F = KonfigFlag;

// clang-format off
const Fall faelle[] = {
    // Identification and structure
    {"ID", idAus, 1, 12, 0, 0, {.zahl = 0x05212345}, 0, "05212345"},
    {"AdresseSetzen", ohneAus([] { return SetzeAdresse(7, 0x00254321); }), 7, 13, 0, 0x00254321, {}, 0, ""},
    {"AdresseZuID", adresseAus, 255, 14, 0, 0x05212346, {.zahl = 2}, 0, "2"},
    {"SondeAnAlle", ohneAus([] { return SondiereBus(); }), 255, 14, 0, -1, {.status = -23}, -23, ""},
    {"Kanalzahl", zahlAus([](int32_t& n) { return LeseKanalzahl(1, n); }), 1, 208, 0, 0, {.zahl = 2}, 0, "2"},
    {"KanalzahlNullIstEins", zahlAus([](int32_t& n) { return LeseKanalzahl(1, n); }),
     1, 208, 0, 0, {.zahl = 0}, 0, "1"},
    {"KanalzahlSekundaerkanal", zahlAus([](int32_t& n) { return LeseKanalzahl(2, n); }),
     2, 208, 0, 0, {.wert = 255, .zahl = 255}, 0, "-1"},
    {"KanalzahlNichtUnterstuetzt", zahlAus([](int32_t& n) { return LeseKanalzahl(1, n); }),
     1, 208, 0, 0, {.status = -38}, -38, "1"},
    {"Programmkennung", kennungAus, 3, 254, 0, 0, {.wert = 52, .zahl = 32}, 0, "52/32"},
    {"MasterZustand", wertAus([](double& w) { return LeseMasterZustand(w); }),
     254, 254, 0, 0, {.wert = 20}, 0, "20"},
    {"Aufzeichnungsanzahl", zahlAus([](int32_t& n) { return LeseAufzeichnungsanzahl(4, n); }),
     4, 237, 0, 0, {.zahl = 3}, 0, "3"},
    {"FreieAufzeichnungen", zahlAus([](int32_t& n) { return LeseFreieAufzeichnungen(4, n); }),
     4, 262, 0, 0, {.zahl = 5}, 0, "5"},
    {"SpeichergroesseEinfach", zahlAus([](int32_t& n) { return LeseSpeichergroesse(1, false, n); }),
     1, 236, 0, 0, {.zahl = 16000}, 0, "16000"},
    {"SpeichergroesseMehrfach", zahlAus([](int32_t& n) { return LeseSpeichergroesse(4, true, n); }),
     4, 264, 0, 0, {.zahl = 20000}, 0, "20000"},
    {"SpeichergroesseUnbekanntIstNull", zahlAus([](int32_t& n) { return LeseSpeichergroesse(3, false, n); }),
     3, 236, 0, 0, {.status = -38}, -38, "0"},

    // Channel display configuration
    {"Dezimalpunkt", zahlAus([](int32_t& n) { return LeseDezimalpunkt(2, n); }),
     2, 204, 0, 0, {.zahl = 1}, 0, "1"},
    {"Messart", zahlAus([](int32_t& n) { return LeseMessart(2, n); }), 2, 199, 0, 0, {.zahl = 10}, 0, "10"},
    {"MessartNichtUnterstuetzt", zahlAus([](int32_t& n) { return LeseMessart(2, n); }),
     2, 199, 0, 0, {.status = -38}, -38, "-38"},
    {"MessartFehlerLaesstWert", zahlAus([](int32_t& n) { return LeseMessart(2, n); }),
     2, 199, 0, 0, {.status = -23}, -23, "-999"},
    {"AnzeigeMin", wertAus([](double& w) { return LeseAnzeigeMin(2, w); }),
     2, 200, 0, 0, {.wert = -30}, 0, "-30"},
    {"AnzeigeMax", wertAus([](double& w) { return LeseAnzeigeMax(2, w); }),
     2, 201, 0, 0, {.wert = 50.5}, 0, "50.5"},
    {"EinheitOhneBit15", zahlAus([](int32_t& n) { return LeseEinheit(2, n); }),
     2, 202, 0, 0, {.zahl = 0x8000 | 10}, 0, "10"},
    {"MessartSchreiben", ohneAus([] { return SchreibeMessart(2, 13); }), 2, 191, 0, 13, {}, 0, ""},
    {"EinheitSchreiben", ohneAus([] { return SchreibeEinheit(2, 2); }), 2, 194, 0, 2, {}, 0, ""},
    {"DezimalpunktSchreiben", ohneAus([] { return SchreibeDezimalpunkt(2, 2); }), 2, 195, 0, 2, {}, 0, ""},
    {"AnzeigeMinSchreiben", wertAus([](double& w) { return SchreibeAnzeigeMin(2, w); }, -10.25),
     2, 192, -10.25, 0, {.wert = -10.3}, 0, "-10.3"},
    {"AnzeigeMaxSchreiben", wertAus([](double& w) { return SchreibeAnzeigeMax(2, w); }, 60),
     2, 193, 60, 0, {}, 0, "60"},

    // Measuring range and corrections
    {"MessbereichMin", wertAus([](double& w) { return LeseMessbereichMin(1, w); }),
     1, 176, 0, 0, {.wert = -40}, 0, "-40"},
    {"MessbereichMax", wertAus([](double& w) { return LeseMessbereichMax(1, w); }),
     1, 177, 0, 0, {.wert = 85}, 0, "85"},
    {"MessbereichEinheit", zahlAus([](int32_t& n) { return LeseMessbereichEinheit(1, n); }),
     1, 178, 0, 0, {.zahl = 1}, 0, "1"},
    {"MessbereichDP", zahlAus([](int32_t& n) { return LeseMessbereichDP(1, n); }),
     1, 179, 0, 0, {.zahl = 2}, 0, "2"},
    {"MessbereichMessartNichtUnterstuetzt", zahlAus([](int32_t& n) { return LeseMessbereichMessart(1, n); }),
     1, 180, 0, 0, {.status = -38}, -38, "-38"},
    {"Offset", wertAus([](double& w) { return LeseOffsetKorrektur(1, w); }),
     1, 216, 0, 0, {.wert = -0.5}, 0, "-0.5"},
    {"PulszaehlerZeitraum", wertAus([](double& w) { return LeseZaehlzeitraum(1, w); }),
     1, 216, 0, 0, {.wert = 1552}, 0, "3600"},
    {"OffsetSchreiben", wertAus([](double& w) { return SchreibeOffsetKorrektur(1, w); }, 1.5),
     1, 217, 1.5, 0, {}, 0, "1.5"},
    {"Steigung", wertAus([](double& w) { return LeseSteigungKorrektur(1, w); }),
     1, 214, 0, 0, {.wert = 101.5}, 0, "101.5"},
    {"SteigungSchreiben", wertAus([](double& w) { return SchreibeSteigungKorrektur(1, w); }, 99),
     1, 215, 99, 0, {}, 0, "99"},
    {"Pulse", zahlAus([](int32_t& n) { return LesePulse(1, n); }), 1, 218, 0, 0, {.zahl = 1234}, 0, "1234"},
    {"Hoehe", zahlAus([](int32_t& n) { return LeseHoehe(2, n); }), 2, 220, 0, 0, {.zahl = -12}, 0, "-12"},
    {"HoeheSchreiben", zahlAus([](int32_t& n) { return SchreibeHoehe(2, n); }, 480),
     2, 221, 0, 480, {}, 0, "480"},

    // Alarms
    {"AlarmUnten", wertAus([](double& w) { return LeseAlarmUnten(2, w); }), 2, 22, 0, 0, {.wert = 5}, 0, "5"},
    {"AlarmOben", wertAus([](double& w) { return LeseAlarmOben(2, w); }), 2, 23, 0, 0, {.wert = 30}, 0, "30"},
    {"AlarmVerzoegerung", zahlAus([](int32_t& n) { return LeseAlarmVerzoegerung(2, n); }),
     2, 24, 0, 0, {.zahl = 120}, 0, "120"},
    {"AlarmUntenSchreiben", wertAus([](double& w) { return SchreibeAlarmUnten(2, w); }, 2.5),
     2, 102, 2.5, 0, {}, 0, "2.5"},
    {"AlarmObenSchreiben", wertAus([](double& w) { return SchreibeAlarmOben(2, w); }, 31.25),
     2, 103, 31.25, 0, {.wert = 31.3}, 0, "31.3"},
    {"AlarmVerzoegerungSchreiben", zahlAus([](int32_t& n) { return SchreibeAlarmVerzoegerung(2, n); }, 60),
     2, 104, 0, 60, {}, 0, "60"},
    {"Statuswort", zahlAus([](int32_t& n) { return LeseStatuswort(1, n); }),
     1, 3, 0, 0, {.zahl = 4096}, 0, "4096"},
    {"AlarmQuittieren", ohneAus([] { return QuittiereAlarm(1); }), 1, 100, 0, 0, {}, 0, ""},
    {"SystemfehlerLoeschen", ohneAus([] { return LoescheSystemfehler(1, 0x1003); }), 1, 100, 0, 3, {}, 0, ""},

    // Configuration flags: the flag number travels in the value, its state in the number
    {"FlagGesetzt", flagAus([](bool& b) { return LeseKonfigFlag(1, F::NichtStoppbar, b); }),
     1, 32, 48, 0, {.zahl = 1}, 0, "ja"},
    {"FlagNichtGesetzt", flagAus([](bool& b) { return LeseKonfigFlag(1, F::AlarmHalten, b); }),
     1, 32, 0, 0, {.zahl = 0}, 0, "nein"},
    {"FlagSchreiben", flagAus([](bool& b) { return SchreibeKonfigFlag(2, F::Hoehenkorrektur, b); }, true),
     2, 160, 32, 1, {.zahl = 1}, 0, "ja"},
    {"FlagLoeschen", flagAus([](bool& b) { return SchreibeKonfigFlag(1, F::TastenStoppGesperrt, b); }, false),
     1, 160, 47, 0, {.zahl = 0}, 0, "nein"},
    {"Ringspeicher", flagAus([](bool& b) { return LeseRingspeicher(1, b); }),
     1, 32, 49, 0, {.zahl = 1}, 0, "ja"},
    {"LinearerSpeicher", flagAus([](bool& b) { return LeseRingspeicher(1, b); }),
     1, 32, 49, 0, {.zahl = 0}, 0, "nein"},
    {"RingspeicherOhneFlagAntwort", flagAus([](bool& b) { return LeseRingspeicher(1, b); }),
     1, 32, 49, 0, {.status = -38}, 0, "ja"},
    {"RingspeicherFehler", flagAus([](bool& b) { return LeseRingspeicher(1, b); }),
     1, 32, 49, 0, {.status = -23}, -23, "nein"},

    // Recording control and memory
    {"Zustand", zustandAus, 1, 229, 0, 0, {.wert = 45, .zahl = 6}, 0, "6/45"},
    {"Stoppen", ohneAus([] { return StoppeAufzeichnung(1); }), 1, 227, 0, 0, {}, 0, ""},
    {"SpeicherLoeschen", ohneAus([] { return LoescheSpeicher(1); }), 1, 227, 0, 7, {}, 0, ""},
    {"StartNachZeit", ohneAus([] { return StarteAufzeichnung(1, 6, 30); }), 1, 227, 30, 6, {}, 0, ""},
    {"StartExtern", ohneAus([] { return StarteAufzeichnung(1, 4, 0); }), 1, 227, 0, 4, {}, 0, ""},
    {"StartVollerSpeicher", ohneAus([] { return StarteAufzeichnung(4, 2, 0); }),
     4, 227, 0, 2, {.status = -38}, -38, ""},
    {"Intervall", zahlAus([](int32_t& n) { return LeseIntervall(1, n); }),
     1, 225, 0, 0, {.zahl = 900}, 0, "900"},
    {"IntervallSchreiben", zahlAus([](int32_t& n) { return SchreibeIntervall(1, n); }, 600),
     1, 226, 0, 600, {}, 0, "600"},
    {"Datensaetze", zahlAus([](int32_t& n) { return LeseDatensaetze(1, n); }),
     1, 228, 0, 0, {.zahl = 70000}, 0, "70000"},
    {"LetzteZeit", wertAus([](double& w) { return LeseLetzteZeit(1, w); }),
     1, 231, 0, 0, {.wert = 46000.25}, 0, "46000.25"},
    {"Startzeit", ohneAus([] { return SetzeStartzeit(1, 46001.5, 90); }), 1, 232, 46001.5, 90, {}, 0, ""},
    {"Uhr", wertAus([](double& w) { return LeseUhr(1, w); }), 1, 233, 0, 0, {.wert = 46000.5}, 0, "46000.5"},
    {"UhrStellen", ohneAus([] { return StelleUhr(1, 46000.75); }), 1, 234, 46000.75, 0, {}, 0, ""},
    {"BatterieOhneBit15", zahlAus([](int32_t& n) { return LeseBatterie(1, n); }),
     1, 203, 0, 0, {.zahl = 0x8000 | 64}, 0, "64"},
    {"LesepositionRuecksetzen", ohneAus([] { return RuecksetzeLesePosition(1); }), 1, 230, 0, -1, {}, 0, ""},
    {"LesepositionZurueck", ohneAus([] { return SetzeLesePosition(1, -500); }), 1, 230, 0, -500, {}, 0, ""},
    {"AufzeichnungWaehlen", ohneAus([] { return WaehleAufzeichnung(4, 1); }), 4, 238, 0, 1, {}, 0, ""},
    {"AlleAufzeichnungen", ohneAus([] { return WaehleAufzeichnung(4, -1); }), 4, 238, 0, -1, {}, 0, ""},

    // Search and system
    {"BusRuecksetzen", ohneAus([] { return SendeBusRuecksetzen(); }), 255, 240, 0, 0, {}, 0, ""},
    {"SystemInitialisieren", ohneAus([] { return StarteSysteminitialisierung(); }), 254, 240, 0, 0, {}, 0, ""},
    {"ZuordnungVerwerfen", ohneAus([] { return VerwerfeAdresszuordnung(); }), 251, 240, 0, 0, {}, 0, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Register, Befehlstabelle, ::testing::ValuesIn(faelle),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Commands with more than one telegram or special arguments -------------

TEST(Alarmgrenze, NaechsterMoeglicherWertWirdBehalten) {
    // The library reports -44 and leaves the sent value; the stored one is read back.
    ScriptBus bus;
    bus.dann({.status = -44}).dann({.wert = 50});
    double grenze = 70;
    EXPECT_EQ(SchreibeAlarmOben(3, grenze), -44);
    EXPECT_DOUBLE_EQ(grenze, 50);
    ASSERT_EQ(bus.aufrufe.size(), 2u);
    EXPECT_EQ(bus.aufrufe[0].befehl, 103);
    EXPECT_EQ(bus.aufrufe[1].befehl, 23);
    EXPECT_EQ(bus.aufrufe[1].adresse, 3);
}

TEST(Alarmgrenze, GelieferterWertBleibtWennRuecklesenScheitert) {
    ScriptBus bus;
    bus.dann({.status = -44, .wert = -30}).dann({.status = -23});
    double grenze = -40;
    EXPECT_EQ(SchreibeAlarmUnten(3, grenze), -44);
    EXPECT_DOUBLE_EQ(grenze, -30);
}

TEST(Alarmgrenze, AndererFehlerLaesstWertUnberuehrt) {
    ScriptBus bus;
    bus.dann({.status = -23, .wert = 0});
    double grenze = 8;
    EXPECT_EQ(SchreibeAlarmOben(3, grenze), -23);
    EXPECT_DOUBLE_EQ(grenze, 8);
    EXPECT_EQ(bus.aufrufe.size(), 1u);
}

TEST(Zahlschreiben, RueckleseabweichungLiefertGespeichertenWert) {
    ScriptBus bus;
    bus.dann({.status = -44}).dann({.zahl = 3600});
    std::int32_t verzoegerung = 5000;
    EXPECT_EQ(SchreibeAlarmVerzoegerung(2, verzoegerung), -44);
    EXPECT_EQ(verzoegerung, 3600);
    EXPECT_EQ(bus.aufrufe[1].befehl, 24);
}

TEST(Messwert, OhneAchtungKeinStatuswort) {
    ScriptBus bus;
    bus.dann({.wert = 21.4, .zahl = 1});
    Messwert m;
    EXPECT_EQ(LeseMesswert(2, m), 0);
    EXPECT_DOUBLE_EQ(m.wert, 21.4);
    EXPECT_EQ(m.dezimalstellen, 1);
    EXPECT_FALSE(m.achtung);
    EXPECT_FALSE(m.istFehlerwert());
    EXPECT_EQ(bus.aufrufe.size(), 1u);
}

TEST(Messwert, AchtungHoltStatuswort) {
    ScriptBus bus;
    bus.dann({.wert = 31.2, .zahl = 1, .achtung = 1}).dann({.zahl = 0x8001});
    Messwert m;
    EXPECT_EQ(LeseMesswert(2, m), 0);
    EXPECT_TRUE(m.achtung);
    EXPECT_EQ(m.statuswortStatus, 0);
    EXPECT_EQ(m.statuswort, 0x8001);
    ASSERT_EQ(bus.aufrufe.size(), 2u);
    EXPECT_EQ(bus.aufrufe[1].befehl, 3);
    EXPECT_EQ(bus.aufrufe[1].adresse, 2);
}

TEST(Messwert, FehlerwertWirdAlsGespeicherterCodeGefuehrt) {
    ScriptBus bus;
    bus.dann({.status = -36, .wert = 100000002, .zahl = 1, .achtung = 1}).dann({.zahl = 0x0400});
    Messwert m;
    EXPECT_EQ(LeseMesswert(1, m), -36);
    EXPECT_TRUE(m.istFehlerwert());
    EXPECT_DOUBLE_EQ(m.gespeicherterFehlerwert(), 16354);
    EXPECT_EQ(m.statuswort, 0x0400) << "the status of a sensor error is still read";
}

TEST(Messwert, VerloreneVerbindungOhneStatuswort) {
    ScriptBus bus;
    bus.dann({.status = -23, .achtung = 1});
    Messwert m;
    EXPECT_EQ(LeseMesswert(1, m), -23);
    EXPECT_EQ(bus.aufrufe.size(), 1u);
}

TEST(Messwert, GrenzeDerFehlerwerte) {
    Messwert m;
    m.wert = 13056;
    EXPECT_FALSE(m.istFehlerwert());
    m.wert = 13056.1;
    EXPECT_TRUE(m.istFehlerwert());
}

TEST(Systemfehler, Bit12) {
    EXPECT_TRUE(HatSystemfehler(0x1000));
    EXPECT_TRUE(HatSystemfehler(0x9003));
    EXPECT_FALSE(HatSystemfehler(0x0FFF));
}

TEST(Master, InitialisierungNurAbZustand16) {
    EXPECT_TRUE(MasterInitialisierbar(0, 16));
    EXPECT_FALSE(MasterInitialisierbar(0, 15));
    EXPECT_FALSE(MasterInitialisierbar(-23, 20));
}

TEST(Tessik, SondeNimmtNurFehlendeAntwortAlsKeineEinheit) {
    struct {
        std::int16_t status;
        bool gefunden;
    } const faelle[] = {{0, true}, {-38, true}, {-26, true}, {-23, false}, {-32, false}, {-34, false}};
    for (const auto& f : faelle) {
        ScriptBus bus;
        bus.dann({.status = f.status});
        bool gefunden = !f.gefunden;
        EXPECT_EQ(SondiereTessik(gefunden), f.status);
        EXPECT_EQ(gefunden, f.gefunden) << f.status;
        ASSERT_EQ(bus.aufrufe.size(), 1u);
        EXPECT_EQ(bus.aufrufe[0].adresse, 4092);
        EXPECT_EQ(bus.aufrufe[0].befehl, 14);
        EXPECT_EQ(bus.aufrufe[0].zahl, -1);
    }
}

TEST(Starten, UngueltigeStartartGehtNichtAufDenBus) {
    ScriptBus bus;
    EXPECT_EQ(StarteAufzeichnung(1, 3, 0), -33);
    EXPECT_EQ(StarteAufzeichnung(1, 0, 0), -33);
    EXPECT_TRUE(bus.aufrufe.empty());
}

class RemoteVerbindung : public ::testing::Test {
protected:
    void SetUp() override {
        vorher_ = verbindung().VerbindungRemote;
        verbindung().VerbindungRemote = true;
    }
    void TearDown() override { verbindung().VerbindungRemote = vorher_; }

private:
    bool vorher_ = false;
};

TEST_F(RemoteVerbindung, AufzeichnungsInfoFuelltDasFeld) {
    ScriptBus bus;
    bus.dann({.feld = {336, 46000.5, 600, 0}});
    AufzeichnungsInfo info;
    EXPECT_EQ(LeseAufzeichnungsInfo(4, info), 0);
    EXPECT_EQ(bus.aufrufe[0].befehl, 263);
    EXPECT_EQ(bus.aufrufe[0].zahl, 4);
    EXPECT_DOUBLE_EQ(info.datensaetze, 336);
    EXPECT_DOUBLE_EQ(info.endzeit, 46000.5);
    EXPECT_DOUBLE_EQ(info.intervall, 600);
}

TEST_F(RemoteVerbindung, BlockLesenOhneWiederholungDesWrappers) {
    ScriptBus bus;
    bus.dann({.status = -23});
    std::vector<double> werte{1, 2};
    EXPECT_EQ(LeseBlock(1, 0, 40, werte), -23);
    EXPECT_EQ(bus.aufrufe.size(), 1u) << "the memory read has its own retry rule";
    EXPECT_TRUE(werte.empty());
}

TEST(Block, StartindexImErstenElementWenigerWerteGeliefert) {
    ScriptBus bus;
    bus.dann({.zahl = 3, .feld = {21.5, 21.6, 16352}});
    std::vector<double> werte;
    EXPECT_EQ(LeseBlock(2, 280, 140, werte), 0);
    EXPECT_EQ(bus.aufrufe[0].befehl, 224);
    EXPECT_DOUBLE_EQ(bus.aufrufe[0].wert, 280);
    EXPECT_EQ(bus.aufrufe[0].zahl, 140);
    EXPECT_EQ(werte, (std::vector<double>{21.5, 21.6, 16352}));
}

TEST(Block, ZuVieleWerteGehenNichtAufDenBus) {
    ScriptBus bus;
    std::vector<double> werte;
    EXPECT_EQ(LeseBlock(1, 0, 256, werte), -46);
    EXPECT_EQ(LeseBlock(1, 0, -1, werte), -46);
    EXPECT_TRUE(bus.aufrufe.empty());
}

TEST(ErstesTelegramm, NachDerWahlAnAdresse1) {
    ScriptBus bus;
    bus.dann({.status = -23});
    SendeErstesTelegramm();
    ASSERT_EQ(bus.aufrufe.size(), 1u);
    EXPECT_EQ(bus.aufrufe[0].adresse, 1);
    EXPECT_EQ(bus.aufrufe[0].befehl, 0);
}

TEST(Name, LesenUndNichtUnterstuetzt) {
    ScriptBus bus;
    bus.dann({.text = "Lager rF"}).dann({.status = -38});
    QString name;
    EXPECT_EQ(LeseName(1, name), 0);
    EXPECT_EQ(name, QStringLiteral("Lager rF"));
    EXPECT_EQ(bus.aufrufe[0].befehl, 1);
    EXPECT_EQ(LeseName(3, name), -38);
    EXPECT_EQ(name, QStringLiteral("Lager rF")) << "a failed read leaves the name";
}

TEST(Name, SchreibenHoechstens16ZeichenUndRueckgabe) {
    ScriptBus bus;
    bus.dann({.text = "Kuehlraum Nord 1"});
    QString name = QStringLiteral("Kuehlraum Nord 12345");
    EXPECT_EQ(SchreibeName(3, name), 0);
    EXPECT_EQ(bus.aufrufe[0].befehl, 2);
    EXPECT_EQ(bus.aufrufe[0].text, "Kuehlraum Nord 1");
    EXPECT_EQ(name, QStringLiteral("Kuehlraum Nord 1"));
}

TEST(Name, ZeichenAusserhalbDesZeichensatzesWerdenFragezeichen) {
    ScriptBus bus;
    bus.dann({});
    QString name = QStringLiteral("Sklad \u010d.1");
    EXPECT_EQ(SchreibeName(3, name), 0);
    EXPECT_EQ(bus.aufrufe[0].text, "Sklad ?.1");
}

TEST(Uhrzeit, StellenSendetDieJetzigeStandardzeit) {
    struct {
        QDate datum;
        QTime gesendet;
    } const faelle[] = {
        {QDate(2024, 7, 15), QTime(11, 0)}, // summer: one hour back
        {QDate(2024, 1, 15), QTime(12, 0)}, // winter: unchanged
    };
    for (const auto& f : faelle) {
        FakeUhr uhr(QDateTime(f.datum, QTime(12, 0)));
        setzeZeitzone(QTimeZone("Europe/Berlin"));
        ScriptBus bus;
        bus.dann({});
        EXPECT_EQ(StelleUhrJetzt(1), 0);
        ASSERT_EQ(bus.aufrufe.size(), 1u);
        EXPECT_EQ(bus.aufrufe[0].befehl, 234);
        EXPECT_NEAR(bus.aufrufe[0].wert, ZuOleDatum(f.datum, f.gesendet), 1.0 / 86400)
            << f.datum.toString().toStdString();
    }
    setzeZeitzone(QTimeZone());
}

// ---- Channel IDs and ID texts ----------------------------------------------

TEST(KanalID, SeriennummerZaehltDezimal) {
    struct {
        std::int32_t erste;
        int kanal;
        std::uint32_t erwartet;
    } const faelle[] = {
        {0x05212345, 1, 0x05212345u},
        {0x05212345, 2, 0x05212346u},
        {0x05212349, 2, 0x05212350u},
        {0x00254321, 3, 0x00254323u},
        {0x00099999, 2, 0x00100000u},
        // A type byte with hexadecimal digits: the decimal run counts, its carry goes on in hex.
        {0x5A299999, 2, 0x5A300000u},
        {0x5A999999, 2, 0x5B000000u},
        {std::int32_t(0x981FFF09u), 2, 0x981FFF10u},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(std::uint32_t(KanalID(f.erste, f.kanal)), f.erwartet)
            << IDText(f.erste).toStdString() << " channel " << f.kanal;
}

TEST(KanalID, TextUndTypByte) {
    EXPECT_EQ(IDText(0x00254321), QStringLiteral("00254321"));
    EXPECT_EQ(IDText(std::int32_t(0x981ABCDEu)), QStringLiteral("981ABCDE"));
    EXPECT_EQ(TypByte(0x05212345), 0x52);
    EXPECT_EQ(TypByte(0x03212345), 0x32);
}

} // namespace
