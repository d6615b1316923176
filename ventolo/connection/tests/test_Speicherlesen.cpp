// The memory reading's arithmetic and its block retries against a scripted bus.

#include "base/Globales.h"
#include "base/Texte.h"
#include "connection/DravixTexte.h"
#include "connection/LoggerBefehle.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"
#include "documents/LoggerDokument.h"

#include "FakeUhr.h"
#include "ScriptBus.h"
#include "Startzustand.h"

#include <gtest/gtest.h>

namespace {

class SpeicherlesenLogik : public ::testing::Test {
protected:
    void TearDown() override { VerbindungsZustandZuruecksetzen(); }
    Startzustand startzustand{&VerbindungsZustandZuruecksetzen};
    FakeUhr uhr;
};

BusAntwort block(std::int16_t status, int werte) {
    BusAntwort a{.status = status, .zahl = werte};
    for (int i = 0; i < werte; ++i)
        a.feld.push_back(20.0 + i);
    return a;
}

// Four attempts at most, the pauses before the third and fourth and after the
// last; a block that stays short is an error, not a block with zeros.
TEST_F(SpeicherlesenLogik, BlockLesenVersuche) {
    struct Fall {
        const char* name;
        std::vector<BusAntwort> antworten;
        std::int16_t status;
        std::size_t werte;
        int versuche;
        std::int64_t gewartetMs;
    };
    const std::vector<Fall> faelle = {
        {"first attempt", {block(0, 10)}, 0, 10, 1, 0},
        {"second attempt", {block(-25, 0), block(0, 10)}, 0, 10, 2, 0},
        {"fourth attempt", {block(-23, 0), block(-25, 0), block(-24, 0), block(0, 10)}, 0, 10, 4, 2000},
        {"always failing", {block(-23, 0), block(-25, 0), block(-24, 0), block(-23, 0)}, -23, 0, 4, 3000},
        {"always short", {block(0, 7), block(0, 7), block(0, 9), block(0, 9)}, StatusBlockZuKurz, 9, 4, 3000},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ScriptBus bus;
        for (const BusAntwort& a : f.antworten)
            bus.dann(a);
        const std::int64_t vorher = uhr.geschlafen();
        std::vector<double> werte;
        EXPECT_EQ(BlockLesen(7, 510, 10, werte), f.status);
        EXPECT_EQ(bus.aufrufe.size(), std::size_t(f.versuche));
        for (const BusAufruf& a : bus.aufrufe) {
            EXPECT_EQ(a.befehl, Befehl::Block);
            EXPECT_EQ(a.adresse, 7);
            EXPECT_EQ(a.wert, 510.0) << "the start index goes in the first element";
            EXPECT_EQ(a.zahl, 10);
        }
        EXPECT_EQ(uhr.geschlafen() - vorher, f.gewartetMs);
        if (f.status == 0) {
            EXPECT_EQ(werte.size(), f.werte);
        }
    }
}

// A block that stays short is no collision: its message names neither the
// collision's text nor the check for two modules at one address.
TEST_F(SpeicherlesenLogik, BlockFehlerMeldungJeStatus) {
    struct Fall {
        std::int16_t status;
        int wandler;
        QString erste;
        bool zweiModule;
    };
    const std::vector<Fall> faelle = {
        {StatusBlockZuKurz, 6, LadeText(584), false},
        {StatusBlockZuKurz, 2, LadeText(584), false},
        {-26, 6, FehlerText(-26), true},
        {-23, 6, FehlerText(-23), true},
        {-23, 2, FehlerText(-23), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.status << " on converter " << f.wandler);
        verbindung().Pegelwandler = std::int16_t(f.wandler);
        const QStringList zeilen = BlockFehlerMeldung(f.status).split(QLatin1Char('\n'));
        EXPECT_EQ(zeilen.value(0), f.erste);
        EXPECT_EQ(zeilen.value(1), LadeText(781));
        EXPECT_EQ(zeilen.contains(LadeText(763)), f.zweiModule);
    }
    EXPECT_FALSE(LadeText(584).isEmpty());
    EXPECT_NE(LadeText(584), FehlerText(-26));
}

LoggerDokument dokument(std::int32_t zyklus, std::int32_t datensaetze, double stopp) {
    LoggerDokument d(1);
    d.P_Zykluszeit = zyklus;
    d.P_Datensaetze = datensaetze;
    d.LoggerStopp = stopp;
    d.LoggerStart = stopp - (datensaetze - 1.0) * zyklus / 86400.0;
    return d;
}

// Values wanted round half to even; the block size follows the connection.
TEST_F(SpeicherlesenLogik, WerteGewuenschtUndBlockgroesse) {
    const LoggerDokument d = dokument(60, 100, 40000.0);
    const double m = 60.0 / 86400.0;
    EXPECT_EQ(LLS_CalcNrOfValuesWanted(d, 40000.0, 40000.0), 1);
    EXPECT_EQ(LLS_CalcNrOfValuesWanted(d, 40000.0 - 9 * m, 40000.0), 10);
    EXPECT_EQ(LLS_CalcNrOfValuesWanted(d, 40000.0 - 2.5 * m, 40000.0), 3) << "2.5 rounds to 2";
    EXPECT_EQ(LLS_CalcNrOfValuesWanted(d, 40000.0 - 3.5 * m, 40000.0), 5) << "3.5 rounds to 4";

    struct Fall {
        std::int16_t wandler;
        bool remote;
        std::int16_t werte;
    };
    for (const Fall f : {Fall{0, false, 40}, Fall{1, false, 140}, Fall{2, false, 255}, Fall{6, true, 250},
                         Fall{7, false, 255}}) {
        verbindung().Pegelwandler = f.wandler;
        verbindung().VerbindungRemote = f.remote;
        LLS_CalcNrOfValuesWanted(d, 40000.0, 40000.0);
        EXPECT_EQ(lesezustand().WerteProBlock, f.werte) << "converter " << f.wandler;
    }
}

// The offset from the newest value back to the start; the values wanted
// never reach past what the logger holds.
TEST_F(SpeicherlesenLogik, DatenOffset) {
    const double m = 60.0 / 86400.0;
    struct Fall {
        const char* name;
        double start;
        std::int32_t gewuenscht;
        std::int32_t offset;
        std::int32_t danach;
    };
    const std::vector<Fall> faelle = {
        {"newest value", 40000.0, 1, 0, 1},
        {"none wanted counts as one", 40000.0, 0, 0, 1},
        {"ten back", 40000.0 - 10 * m, 11, 10, 11},
        {"more wanted than there are", 40000.0 - 10 * m, 50, 10, 11},
        {"start after the newest", 40000.0 + 5 * m, 3, 0, 1},
        {"start before the memory", 40000.0 - 150 * m, 20, 0, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        LoggerDokument d = dokument(60, 100, 40000.0);
        d.LLS_ReadStartTime = f.start;
        d.LLS_NrOfValuesWanted = f.gewuenscht;
        EXPECT_EQ(LLS_CalcDataOffset(d), f.offset);
        EXPECT_EQ(d.LLS_NrOfValuesWanted, f.danach);
    }
}

} // namespace
