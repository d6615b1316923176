// The two telegram wrappers: what goes to the library and how often.

#include "ScriptBus.h"
#include "base/Globales.h"
#include "connection/BusZugang.h"

#include <gtest/gtest.h>

namespace {

class BusSendenTest : public ::testing::Test {
protected:
    void SetUp() override { vorher_ = verbindung().VerbindungRemote; }
    void TearDown() override { verbindung().VerbindungRemote = vorher_; }
    void remote(bool r) { verbindung().VerbindungRemote = r; }

    ScriptBus bus;

private:
    bool vorher_ = false;
};

struct WiederholFall {
    const char* name;
    bool remote;
    std::vector<std::int16_t> stati; // what each attempt returns
    int erwarteteVersuche;
    std::int16_t erwarteterStatus;
};

class BusSendenWiederholung : public BusSendenTest, public ::testing::WithParamInterface<WiederholFall> {};

TEST_P(BusSendenWiederholung, VersucheUndErgebnis) {
    const WiederholFall& f = GetParam();
    remote(f.remote);
    for (std::int16_t s : f.stati)
        bus.dann({.status = s});
    std::int16_t achtung = 0;
    double wert = 0;
    std::int32_t zahl = 0;
    EXPECT_EQ(BusSenden(3, 225, achtung, wert, zahl), f.erwarteterStatus);
    EXPECT_EQ(int(bus.aufrufe.size()), f.erwarteteVersuche);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, BusSendenWiederholung,
    ::testing::Values(WiederholFall{"LokalNieWiederholt", false, {-23}, 1, -23},
                      WiederholFall{"RemoteErfolgSofort", true, {0}, 1, 0},
                      WiederholFall{"RemoteKeineAntwortDreiVersuche", true, {-23, -23, -23}, 3, -23},
                      WiederholFall{"RemoteZweiterVersuchGelingt", true, {-25, 0}, 2, 0},
                      WiederholFall{"RemoteNichtUnterstuetztNieWiederholt", true, {-38}, 1, -38},
                      WiederholFall{"RemoteFehlerwertNieWiederholt", true, {-36}, 1, -36},
                      WiederholFall{"RemoteRueckleseabweichungNieWiederholt", true, {-44}, 1, -44},
                      WiederholFall{"RemoteWiederholungEndetBeiMinus38", true, {-23, -38}, 2, -38},
                      WiederholFall{"RemoteLetzterStatusZaehlt", true, {-23, -24, -26}, 3, -26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusSendenTest, WiederholungStelltWertUndZahlWiederHer) {
    remote(true);
    // A failed attempt may leave garbage in the in/out arguments.
    bus.dann({.status = -23, .wert = 0, .zahl = 0})
        .dann({.status = -23, .wert = 99, .zahl = 99})
        .dann({.status = 0});
    std::int16_t achtung = 0;
    double wert = 12.5;
    std::int32_t zahl = 4;
    ASSERT_EQ(BusSenden(7, 102, achtung, wert, zahl), 0);
    ASSERT_EQ(bus.aufrufe.size(), 3u);
    for (const BusAufruf& a : bus.aufrufe) {
        EXPECT_EQ(a.adresse, 7);
        EXPECT_EQ(a.befehl, 102);
        EXPECT_DOUBLE_EQ(a.wert, 12.5);
        EXPECT_EQ(a.zahl, 4);
    }
}

TEST_F(BusSendenTest, AchtungWirdWeitergegeben) {
    bus.dann({.status = 0, .wert = 21.5, .zahl = 1, .achtung = 1});
    std::int16_t achtung = 0;
    double wert = 0;
    std::int32_t zahl = 0;
    ASSERT_EQ(BusSenden(1, 0, achtung, wert, zahl), 0);
    EXPECT_EQ(achtung, 1);
    EXPECT_DOUBLE_EQ(wert, 21.5);
    EXPECT_EQ(zahl, 1);
}

TEST_F(BusSendenTest, TextSchreibenSendetDieZeichenLesenBeginntLeer) {
    bus.dann({.text = "Lager"}).dann({});
    std::int16_t achtung = 0, laenge = 0;
    QString text = QStringLiteral("wird nicht gesendet");
    EXPECT_EQ(BusSendenText(1, 1, achtung, text, laenge), 5);
    EXPECT_EQ(bus.aufrufe[0].text, "");
    EXPECT_EQ(text, QStringLiteral("Lager"));

    text = QStringLiteral("Kühlraum");
    EXPECT_GE(BusSendenText(1, 2, achtung, text, laenge), 0);
    // One byte per character, Latin-1 on the wire.
    EXPECT_EQ(bus.aufrufe[1].text, std::string("K\xfc"
                                               "hlraum"));
    EXPECT_EQ(bus.aufrufe[1].laenge, 8);
    EXPECT_EQ(text, QStringLiteral("Kühlraum"));
}

TEST_F(BusSendenTest, TextBisZumErstenNullbyte) {
    bus.dann({.text = std::string("ab\0cd", 5)});
    std::int16_t achtung = 0, laenge = 0;
    QString text;
    BusSendenText(1, 1, achtung, text, laenge);
    EXPECT_EQ(text, QStringLiteral("ab"));
}

TEST_F(BusSendenTest, TextWiederholungNurRemote) {
    bus.dann({.status = -23});
    std::int16_t achtung = 0, laenge = 0;
    QString text;
    EXPECT_EQ(BusSendenText(1, 1, achtung, text, laenge), -23);
    EXPECT_EQ(bus.aufrufe.size(), 1u);

    remote(true);
    bus.aufrufe.clear();
    bus.dann({.status = -38});
    EXPECT_EQ(BusSendenText(1, 1, achtung, text, laenge), -38);
    EXPECT_EQ(bus.aufrufe.size(), 1u) << "not supported is never retried";

    bus.aufrufe.clear();
    for (int i = 0; i < 4; ++i)
        bus.dann({.status = -23});
    EXPECT_EQ(BusSendenText(1, 1, achtung, text, laenge), -23);
    EXPECT_EQ(bus.aufrufe.size(), 4u) << "first attempt and three more";
}

TEST_F(BusSendenTest, TextWiederholungMitUrspruenglichemText) {
    remote(true);
    // The failed attempt garbles the buffer; the retry must send the name again.
    bus.dann({.status = -25, .text = "xx"}).dann({.text = "Halle 2"});
    std::int16_t achtung = 0, laenge = 0;
    QString text = QStringLiteral("Halle 2");
    EXPECT_EQ(BusSendenText(5, 2, achtung, text, laenge), 7);
    ASSERT_EQ(bus.aufrufe.size(), 2u) << "a success ends the retries";
    EXPECT_EQ(bus.aufrufe[1].text, "Halle 2");
    EXPECT_EQ(bus.aufrufe[1].laenge, 7);
}

TEST(StatusGruppen, VerlorenKollisionNichtUnterstuetzt) {
    for (std::int16_t s : {-23, -22, -37})
        EXPECT_TRUE(IstVerbindungVerloren(s)) << s;
    for (std::int16_t s : {-26, -25, -24, -14})
        EXPECT_TRUE(IstKollision(s)) << s;
    for (std::int16_t s : {0, -38, -44})
        EXPECT_FALSE(IstVerbindungVerloren(s) || IstKollision(s)) << s;
    EXPECT_TRUE(IstNichtUnterstuetzt(-38));
    EXPECT_FALSE(IstNichtUnterstuetzt(-23));
}

} // namespace
