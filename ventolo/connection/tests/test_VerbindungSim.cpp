// Opening and closing a local connection through the real library against
// the simulated demo bus.

#include "VerbindungSimHilfe.h"

#include "ScriptBus.h"
#include "connection/DravixTexte.h"

#include "FakeUhr.h"

namespace {

class LokaleVerbindung : public VerbindungSim {
protected:
    void SetUp() override { starte(eingebaut("demo")); }
};

TEST_F(LokaleVerbindung, OeffnenZeigtDenPortUndSchliessenGibtIhnFrei) {
    std::vector<QString> statusTexte;
    std::vector<int> bilder;
    int warteFenster = 0;
    VerbindungsAnzeige a;
    a.statusText = [&](const QString& t) { statusTexte.push_back(t); };
    a.statusBild = [&](int b) { bilder.push_back(b); };
    a.warteZeigen = [&](const QString& titel, const QString&) {
        ++warteFenster;
        EXPECT_EQ(titel, LadeText(267) + QStringLiteral("COM86"));
    };
    a.warteSchliessen = [&] { --warteFenster; };
    setzeVerbindungsAnzeige(a);

    const std::int16_t status = VerbindungOeffnenLokal(Port, 2);
    ASSERT_GE(status, 0) << FehlerText(status).toStdString();
    const auto& v = verbindung();
    EXPECT_TRUE(v.VerbindungOffen);
    EXPECT_FALSE(v.VerbindungRemote);
    EXPECT_EQ(v.VerbindungText, QStringLiteral("COM86"));
    EXPECT_EQ(StatusleistenText(), QStringLiteral("COM86"));
    ASSERT_FALSE(statusTexte.empty());
    EXPECT_EQ(statusTexte.back(), QStringLiteral("COM86"));
    EXPECT_EQ(bilder, std::vector<int>{13});
    EXPECT_EQ(warteFenster, 0) << "the wait window is closed again";
    EXPECT_FALSE(portFrei());

    // A second open while one is open does nothing.
    EXPECT_EQ(VerbindungOeffnenLokal(Port + 1, 0), 0);
    EXPECT_EQ(v.VerbindungText, QStringLiteral("COM86"));

    VerbindungSchliessen();
    EXPECT_FALSE(v.VerbindungOffen);
    EXPECT_TRUE(v.VerbindungText.isEmpty());
    EXPECT_TRUE(StatusleistenText().isEmpty());
    EXPECT_TRUE(portFrei());
    EXPECT_TRUE(meldungen.protokoll().empty());
}

TEST_F(LokaleVerbindung, WandlerNamenImVerbindungstext) {
    struct Fall {
        std::int16_t wandler;
        QString text;
    };
    for (const Fall& f : {Fall{0, "COM86 (Varnok)"}, Fall{1, "COM86 (Tessik)"}, Fall{7, "COM86"}}) {
        ASSERT_GE(VerbindungOeffnenLokal(Port, f.wandler), 0);
        EXPECT_EQ(verbindung().VerbindungText, f.text);
        VerbindungSchliessen();
    }
}

TEST_F(LokaleVerbindung, FehlerBeimOeffnenWerdenGemeldetUndLassenSieZu) {
    struct Fall {
        const char* was;
        std::int16_t port;
        bool portSchonOffen;
        bool mitPrueflist;
    };
    const Fall faelle[] = {
        {"missing device", std::int16_t(Port + 1), false, false},
        {"port already open", Port, true, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        meldungen.leeren();
        if (f.portSchonOffen) {
            ASSERT_GE(DXOpenCom(Port, 4800, 2), 0);
        }
        const std::int16_t status = VerbindungOeffnenLokal(f.port, 2);
        if (f.portSchonOffen)
            DXCloseCom();
        EXPECT_LT(status, 0);
        EXPECT_FALSE(verbindung().VerbindungOffen);
        EXPECT_TRUE(verbindung().VerbindungText.isEmpty());
        ASSERT_EQ(meldungen.meldungenNur().size(), 1u);
        const auto m = meldungen.meldungenNur()[0];
        QString erwartet = LadeText(718) + QStringLiteral(": ") + FehlerText(status);
        if (f.mitPrueflist)
            erwartet += "\n\n" + LadeText(751) + "\n" + LadeText(761) + "\n" + LadeText(762);
        EXPECT_EQ(m.text, erwartet);
        EXPECT_EQ(m.symbol, Meldungen::Ausrufezeichen);
        EXPECT_EQ(m.titel, QStringLiteral("Ventolo"));
    }
}

TEST_F(LokaleVerbindung, MitAutomatischemLesenKeineMeldung) {
    VerbindungsAnzeige still;
    still.fehlerVerschweigen = [] { return true; };
    setzeVerbindungsAnzeige(still);
    EXPECT_LT(VerbindungOeffnenLokal(Port + 1, 2), 0);
    setzeVerbindungsAnzeige({});
    EXPECT_TRUE(meldungen.protokoll().empty());
    EXPECT_FALSE(verbindung().VerbindungOffen);
}

// The plain converter's bus is woken by probes until a module answers,
// modules collide, or a second has passed.
TEST_F(LokaleVerbindung, WeckschleifeDesEinfachenWandlers) {
    struct Fall {
        const char* was;
        std::vector<std::int16_t> antworten;
        std::size_t versuche;
    };
    const Fall faelle[] = {
        {"answer at once", {0}, 1},
        {"answer after silence", {-23, -23, 0}, 3},
        {"collision", {-23, -25}, 2},
        {"silence for more than a second", {-23, -23, -23, -23, -23, -23}, 4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        FakeUhr uhr;
        struct LangsamerBus : ScriptBus {
            FakeUhr* uhr = nullptr;
            std::int16_t transmit(std::int16_t a, std::int16_t b, std::int16_t* c, double* w,
                                  std::int32_t* z) override {
                uhr->vorstellen(300); // every unanswered probe takes its time-out
                return ScriptBus::transmit(a, b, c, w, z);
            }
        } bus;
        bus.uhr = &uhr;
        for (std::int16_t s : f.antworten)
            bus.dann({.status = s});
        ASSERT_GE(VerbindungOeffnenLokal(Port, 6), 0);
        EXPECT_EQ(bus.aufrufe.size(), f.versuche);
        for (const BusAufruf& a : bus.aufrufe) {
            EXPECT_EQ(a.adresse, 255);
            EXPECT_EQ(a.befehl, 14);
            EXPECT_EQ(a.zahl, -1);
        }
        bus.antworten.clear();
        VerbindungSchliessen();
    }
}

TEST_F(LokaleVerbindung, AndereWandlerOhneWeckschleife) {
    ScriptBus bus; // any telegram fails the test
    ASSERT_GE(VerbindungOeffnenLokal(Port, 7), 0);
    EXPECT_TRUE(bus.aufrufe.empty());
}

} // namespace
