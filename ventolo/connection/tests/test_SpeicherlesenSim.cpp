// Reading logger memory into the document through the real library against
// the bus simulator; every value is compared with what the simulator
// recorded, never with an earlier reading.

#include "connection/DravixTexte.h"
#include "connection/LiveLogger.h"
#include "connection/LoggerBefehle.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"

#include "LiveLoggerSimHilfe.h"

#include <cmath>
#include <functional>

namespace {

// The reading's companion as a test sees it: counts, and cancels on demand.
class TestBegleitung : public LeseBegleitung {
public:
    void einstellungenLesen(LiveLogger&) override { ++einstellungen; }
    void beginnen(const QString& b) override {
        beschriftung = b;
        ++begonnen;
    }
    void fortschritt(int prozent, const QString& r) override {
        prozente.push_back(prozent);
        rest = r;
    }
    bool abbruchGewuenscht() override {
        ++abfragen;
        return abbrechenNach > 0 && abfragen >= abbrechenNach;
    }
    void beenden() override { ++beendet; }

    int einstellungen = 0;
    int begonnen = 0;
    int beendet = 0;
    int abfragen = 0;
    int abbrechenNach = 0; // cancel at this block (1-based); 0: never
    QString beschriftung;
    QString rest;
    std::vector<int> prozente;
};

// The library's telegrams, with a hook after each one.
class BeobachteterBus : public Mitschrift {
public:
    std::int16_t transmit(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung, double* wert,
                          std::int32_t* zahl) override {
        const std::int32_t gesendet = *zahl;
        if (befehl == Befehl::LesePosition)
            positionen.push_back(gesendet);
        const std::int16_t status = Mitschrift::transmit(adresse, befehl, achtung, wert, zahl);
        if (danach)
            danach(befehl, gesendet);
        return status;
    }
    // The numbers sent with command 230, in order.
    std::vector<std::int32_t> lesepositionen() const { return positionen; }
    void neu() {
        leeren();
        positionen.clear();
    }
    std::function<void(std::int16_t befehl, std::int32_t gesendet)> danach;
    std::vector<std::int32_t> positionen;
};

dxsim::ChannelConfig kanal(const std::string& name, double basis, int dp = 1) {
    dxsim::ChannelConfig c;
    c.name = name;
    c.base = basis;
    c.dp = dp;
    return c;
}

dxsim::LoggerConfig logger(int adresse, int intervall, double tage, int kanaele = 1) {
    dxsim::LoggerConfig l;
    l.id = 0x05212340u + std::uint32_t(adresse);
    l.address = adresse;
    l.interval = intervall;
    l.historyDays = tage;
    l.capacity = 100000;
    l.channels.clear();
    for (int k = 0; k < kanaele; ++k)
        l.channels.push_back(kanal("K" + std::to_string(k + 1), 10.0 + 5 * k));
    return l;
}

class Speicherlesen : public LiveSimBus {
protected:
    void SetUp() override {
        LiveSimBus::SetUp();
        setzeZeitzone(QTimeZone("UTC"));
        setzeSprachbasis(BasisEnglisch);
        setzeBibliothekssprache(BibliothekEnglisch);
        shell().FehlerPrefix = QStringLiteral("Error ");
        verbindung().Pegelwandler = 2;
    }

    void baue(std::vector<dxsim::LoggerConfig> logger) {
        dxsim::Scenario s;
        s.latencyMs = 0;
        s.loggers = std::move(logger);
        starte(std::make_unique<dxsim::Simulator>(std::move(s)));
    }

    // Opens the logger as its window does; messages of the opening are left out.
    void oeffne(std::int16_t adresse) {
        live.titel = QStringLiteral("Logger %1").arg(adresse);
        ASSERT_TRUE(live.Oeffnen(adresse));
        meldungen.leeren();
        beobachter.neu();
    }

    bool lese(double start, double stop) {
        lesezustand().RestWerte = 0;
        stopp = stop;
        return LLS_LeseLoggerspeicher(live, begleitung, start, stopp);
    }
    bool leseAlles() { return lese(dokument.LoggerStart, dokument.LoggerStopp); }

    // Channel `serie` of the document from record `ab` on equals what the
    // simulator recorded from value `erster` on (error values as markers).
    void vergleiche(int adresse, std::int32_t serie, std::size_t erster) {
        const std::vector<double> soll = sim->recordedValues(adresse, serie - 1);
        const std::int32_t n = dokument.P_Daten_Datensaetze();
        ASSERT_LE(erster + std::size_t(n), soll.size()) << "channel " << serie;
        for (std::int32_t j = 1; j <= n; ++j) {
            const double r = soll[erster + std::size_t(j - 1)];
            const double erwartet = r >= 1e8 ? r - 1e8 + 16352 : r;
            ASSERT_NEAR(dokument.P_Daten_Y(serie, j), erwartet, 1e-9)
                << "channel " << serie << " record " << j << " of " << n;
        }
    }

    // The last telegram to the logger reset its read pointer.
    void zeigerZurueckgesetzt() {
        const auto p = beobachter.lesepositionen();
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back(), -1);
        EXPECT_EQ(beobachter.telegramme.back().befehl, Befehl::LesePosition);
    }

    double tage(double sekunden) const { return sekunden / 86400.0; }

    LoggerDokument dokument;
    LiveLogger live{dokument};
    TestBegleitung begleitung;
    BeobachteterBus beobachter;
    BusZugangScope beobachterScope{&beobachter};
    double stopp = 0;
};

// All data of loggers with and without clock, one or several channels: every
// value, the times from the first to the newest, the pointer reset after.
TEST_F(Speicherlesen, AlleDatenGleichenDerAufzeichnung) {
    struct Fall {
        const char* name;
        dxsim::LoggerConfig logger;
    };
    std::vector<Fall> faelle;
    faelle.push_back({"clock, 2 channels, 600 values", logger(1, 60, tage(599 * 60.0), 2)});
    dxsim::LoggerConfig ohneUhr = logger(5, 300, tage(299 * 300.0));
    ohneUhr.realTimeClock = false;
    faelle.push_back({"no clock, 300 values", ohneUhr});
    std::vector<dxsim::LoggerConfig> alle;
    for (const Fall& f : faelle)
        alle.push_back(f.logger);
    baue(alle);

    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        LoggerDokument d;
        dokument = d;
        live.stand = {};
        begleitung = TestBegleitung{};
        oeffne(std::int16_t(f.logger.address));
        const std::int64_t gespeichert = sim->loggerStoredValues(f.logger.address);
        ASSERT_GT(gespeichert, 0);
        EXPECT_TRUE(leseAlles());
        EXPECT_FALSE(lesezustand().LeseAbgebrochen);
        EXPECT_TRUE(meldungen.protokoll().empty());
        ASSERT_EQ(dokument.P_Daten_Datensaetze(), gespeichert);
        ASSERT_EQ(dokument.P_Daten_Serien(), std::int32_t(f.logger.channels.size()));
        for (std::int32_t k = 1; k <= dokument.P_Daten_Serien(); ++k)
            vergleiche(f.logger.address, k, 0);
        EXPECT_TRUE(dokument.DatenGeladen);
        EXPECT_TRUE(dokument.Geaendert);
        EXPECT_NEAR(dokument.Kopf().DatenStart, dokument.LoggerStart, 1e-7);
        EXPECT_NEAR(dokument.Kopf().DatenEnde, dokument.LoggerStopp, 1e-7);
        EXPECT_NEAR(stopp, dokument.Kopf().DatenEnde, 1e-9);
        EXPECT_NEAR(dokument.P_Daten_T(2) - dokument.P_Daten_T(1), tage(f.logger.interval), 1e-9);
        EXPECT_EQ(begleitung.einstellungen, 1);
        EXPECT_EQ(begleitung.beschriftung, LadeText(260) + QStringLiteral(": ") + live.titel);
        EXPECT_EQ(begleitung.prozente.back(), 100);
        EXPECT_EQ(lesezustand().RestWerte, -gespeichert * dokument.P_Daten_Serien())
            << "RestWerte counts down from what the caller set (0 here)";
        zeigerZurueckgesetzt();
        EXPECT_EQ(begleitung.beendet, begleitung.begonnen);
    }
}

// N = 1, N an exact multiple of the block size, a start before the first
// value and between two samples: the blocks asked for and the first record.
TEST_F(Speicherlesen, BereicheUndBlockgrenzen) {
    baue({logger(1, 60, tage(1199 * 60.0), 2)});
    oeffne(1);
    const double z = tage(60);
    const std::int64_t gespeichert = sim->loggerStoredValues(1);
    ASSERT_EQ(gespeichert, 1200);

    struct Fall {
        const char* name;
        double start, stop;
        std::int32_t erwartet;        // records
        std::size_t erster;           // index of the first record in the recording
        std::vector<int> blockZahlen; // values asked for per block telegram of channel 1
    };
    const double erster = dokument.LoggerStart;
    const double letzter = dokument.LoggerStopp;
    const std::vector<Fall> faelle = {
        {"one value", letzter, letzter, 1, 1199, {1}},
        {"two whole blocks", letzter - 509 * z, letzter, 510, 690, {255, 255}},
        {"a block and a rest", letzter - 255 * z, letzter, 256, 944, {255, 1}},
        {"start before the first value", erster - 3.0, erster + 9 * z, 10, 0, {10}},
        {"start between samples, nearer the earlier", erster + 10.4 * z, erster + 14 * z, 5, 10, {5}},
        {"start between samples, nearer the later", erster + 10.6 * z, erster + 14 * z, 4, 11, {4}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        beobachter.neu();
        lese(f.start, f.stop);
        EXPECT_FALSE(lesezustand().LeseAbgebrochen);
        ASSERT_EQ(dokument.P_Daten_Datensaetze(), f.erwartet);
        vergleiche(1, 1, f.erster);
        vergleiche(1, 2, f.erster);
        EXPECT_NEAR(dokument.Kopf().DatenStart, erster + double(f.erster) * z, 1e-7);
        int blockTelegramme = 0;
        for (const auto& t : beobachter.telegramme) {
            if (t.befehl == Befehl::Block) {
                ++blockTelegramme;
            }
        }
        EXPECT_EQ(blockTelegramme, int(f.blockZahlen.size()) * 2) << "one block per channel and block";
        zeigerZurueckgesetzt();
    }
}

// A value recorded between setting the pointer and reading makes the
// reading synchronise again; what it reads then is the newest data.
TEST_F(Speicherlesen, WertWaehrendDesPositionierensSynchronisiertNeu) {
    baue({logger(1, 60, tage(99 * 60.0), 1)});
    oeffne(1);
    bool vorgestellt = false;
    beobachter.danach = [&](std::int16_t befehl, std::int32_t gesendet) {
        if (befehl == Befehl::LesePosition && gesendet >= 0 && !vorgestellt) {
            vorgestellt = true;
            sim->setDeviceTime(geraetezeit() + 60);
        }
    };
    leseAlles();
    EXPECT_TRUE(vorgestellt);
    EXPECT_FALSE(lesezustand().LeseAbgebrochen);
    EXPECT_TRUE(meldungen.protokoll().empty());
    EXPECT_GE(beobachter.anzahl(Befehl::Datensaetze), 3) << "count, count after positioning, count again";
    const auto positionen = beobachter.lesepositionen();
    EXPECT_GE(std::count_if(positionen.begin(), positionen.end(), [](std::int32_t p) { return p >= 0; }), 2);
    ASSERT_EQ(sim->loggerStoredValues(1), 101);
    // The range asked for was all data as known before: 100 values, now
    // ending one value before the newest.
    ASSERT_EQ(dokument.P_Daten_Datensaetze(), 100);
    vergleiche(1, 1, 0);
    zeigerZurueckgesetzt();
}

// Cancelling after the first block keeps one block per channel, and the end
// time matches the last value kept.
TEST_F(Speicherlesen, AbbruchNachDemErstenBlockBehaeltIhn) {
    baue({logger(1, 60, tage(999 * 60.0), 2)});
    oeffne(1);
    begleitung.abbrechenNach = 1;
    double start = dokument.LoggerStart;
    stopp = dokument.LoggerStopp;
    lesezustand().RestWerte = 2000;
    LLS_LeseLoggerspeicher(live, begleitung, start, stopp);
    EXPECT_TRUE(lesezustand().LeseAbgebrochen);
    EXPECT_EQ(lesezustand().LeseFehlercode, 0);
    EXPECT_EQ(lesezustand().RestWerte, 0) << "the values not read are taken off";
    ASSERT_EQ(dokument.P_Daten_Datensaetze(), 255);
    EXPECT_EQ(dokument.LLS_NrOfValuesWanted, 255);
    vergleiche(1, 1, 0);
    vergleiche(1, 2, 0);
    EXPECT_NEAR(dokument.Kopf().DatenEnde, dokument.Kopf().DatenStart + 254 * tage(60), 1e-9);
    EXPECT_NEAR(dokument.P_Daten_T(255), dokument.Kopf().DatenEnde, 1e-9);
    EXPECT_NEAR(stopp, dokument.Kopf().DatenEnde, 1e-9);
    EXPECT_EQ(beobachter.anzahl(Befehl::Block), 2);
    EXPECT_TRUE(meldungen.protokoll().empty());
    zeigerZurueckgesetzt();
}

// Error values of the library (100000000 + n) are kept as markers 16352 + n.
TEST_F(Speicherlesen, FehlerwerteWerdenMarken) {
    dxsim::LoggerConfig l = logger(1, 60, tage(299 * 60.0), 1);
    l.channels[0].errorRate = 0.3;
    baue({l});
    oeffne(1);
    leseAlles();
    ASSERT_EQ(dokument.P_Daten_Datensaetze(), 300);
    vergleiche(1, 1, 0);
    const std::vector<double> soll = sim->recordedValues(1, 0);
    int fehler = 0;
    for (std::size_t j = 0; j < soll.size(); ++j) {
        if (soll[j] >= 1e8) {
            ++fehler;
            const double code = soll[j] - 1e8;
            EXPECT_EQ(dokument.P_Daten_Y(1, std::int32_t(j + 1)), 16352 + code);
            EXPECT_TRUE(LoggerDokument::IstFehlerwert(dokument.P_Daten_Y(1, std::int32_t(j + 1))));
        }
    }
    EXPECT_GT(fehler, 30) << "the recording holds error values";
}

// More than 65535 values per channel: the pointer window moves on, and the
// values beyond it are still the right ones.
TEST_F(Speicherlesen, VierKanaeleUeber65535Werte) {
    dxsim::LoggerConfig l = logger(1, 1, 1.0, 4);
    l.capacity = 70000;
    l.ringMemory = true;
    baue({l});
    oeffne(1);
    ASSERT_EQ(sim->loggerStoredValues(1), 70000);
    leseAlles();
    EXPECT_FALSE(lesezustand().LeseAbgebrochen);
    ASSERT_EQ(dokument.P_Daten_Datensaetze(), 70000);
    for (std::int32_t k = 1; k <= 4; ++k)
        vergleiche(1, k, 0);
    const std::int32_t fenster = (65535 / 255) * 255;
    const auto p = beobachter.lesepositionen();
    EXPECT_EQ(std::count(p.begin(), p.end(), -fenster), 1);
    zeigerZurueckgesetzt();
}

// A logger keeping several recordings: the list is read, the second
// recording selected and read with its own interval and times.
TEST_F(Speicherlesen, MehrfachloggerLiestDieZweiteAufzeichnung) {
    dxsim::LoggerConfig l = logger(4, 60, 0, 1);
    l.multiRecording = true;
    l.state = dxsim::LoggerState::Stopped;
    l.recordings = {{.values = 1440, .interval = 60, .endHoursAgo = 72},
                    {.values = 336, .interval = 600, .endHoursAgo = 24}};
    baue({l});
    oeffne(4);
    ASSERT_TRUE(dokument.Info_LoggerMehrfach);
    ASSERT_EQ(dokument.Info_LMA_Anzahl, 2);
    ASSERT_TRUE(LLS_AufzeichnungenLesen(live));
    ASSERT_EQ(dokument.AufzeichnungWerte, (std::vector<std::int32_t>{1440, 336}));
    ASSERT_EQ(dokument.AufzeichnungZyklus, (std::vector<std::int32_t>{60, 600}));
    const double ende = LokalZuLoggerzeit(JetztOle()) - 1.0;
    EXPECT_NEAR(dokument.AufzeichnungEnde[1], ende, tage(600));
    EXPECT_NEAR(dokument.AufzeichnungStart[1], dokument.AufzeichnungEnde[1] - 335 * tage(600), 1e-7);

    dokument.Info_LMA_AufzeichnungsIndex = 1;
    ASSERT_EQ(LLS_SetzeFileZeiger(live), 0);
    const double start = dokument.AufzeichnungStart[1];
    const double stop = dokument.AufzeichnungEnde[1];
    EXPECT_EQ(LLS_CalcNrOfValuesWanted(dokument, start, stop), 336);
    beobachter.neu();
    lese(start, stop);
    EXPECT_FALSE(lesezustand().LeseAbgebrochen);
    EXPECT_TRUE(meldungen.protokoll().empty());
    ASSERT_EQ(dokument.P_Daten_Datensaetze(), 336);
    vergleiche(4, 1, 0);
    EXPECT_EQ(dokument.Kopf().P_Daten_Zyklus, 600);
    EXPECT_TRUE(dokument.DatenAusAufzeichnung);
    EXPECT_EQ(dokument.DatenAufzeichnung, 1);
    EXPECT_EQ(beobachter.anzahl(Befehl::Datensaetze), 0) << "a stored recording's count comes from the list";
    zeigerZurueckgesetzt();
}

// Nothing to read: a stopped logger with one recording reads nothing and
// still leaves the pointer reset.
TEST_F(Speicherlesen, GestoppterLoggerOhneDaten) {
    dxsim::LoggerConfig l = logger(1, 60, tage(99 * 60.0), 1);
    l.state = dxsim::LoggerState::Stopped;
    baue({l});
    oeffne(1);
    EXPECT_FALSE(leseAlles());
    EXPECT_FALSE(dokument.DatenGeladen);
    EXPECT_EQ(begleitung.begonnen, 0);
    EXPECT_EQ(beobachter.anzahl(Befehl::Block), 0);
    zeigerZurueckgesetzt();
}

// Faults on the line: the reading either brings exact data or ends with a
// message and keeps the values read before, all of them right.
TEST_F(Speicherlesen, StoerungenGebenExakteDatenOderEinenSauberenFehler) {
    baue({logger(1, 60, tage(1499 * 60.0), 2)});
    oeffne(1);
    bool gestoert = false;
    for (std::uint32_t seed : {3u, 7u, 11u, 13u}) {
        SCOPED_TRACE(seed);
        dxsim::FaultConfig f;
        f.seed = seed;
        f.corruptRate = 0.3;
        f.lossRate = 0.05;
        sim->setFaults(f);
        meldungen.leeren();
        beobachter.neu();
        dokument.DatenLoeschen();
        leseAlles();
        const auto log = sim->logLines();
        gestoert = gestoert || std::any_of(log.begin(), log.end(), [](const std::string& z) {
                       return z.find("fault:") != std::string::npos;
                   });
        sim->setFaults({});
        const std::int32_t n = dokument.P_Daten_Datensaetze();
        if (lesezustand().LeseAbgebrochen) {
            EXPECT_LT(lesezustand().LeseFehlercode, 0);
            EXPECT_FALSE(meldungen.meldungenNur().empty()) << "an error is never silent";
            EXPECT_EQ(n % 255, 0) << "only whole blocks are kept";
        } else {
            EXPECT_EQ(n, 1500);
        }
        vergleiche(1, 1, 0);
        vergleiche(1, 2, 0);
    }
    EXPECT_TRUE(gestoert) << "the faults reached the reading";

    // The line goes dead after the third block: a clean error, and the two
    // whole records blocks read before it stay (block 3 of channel 1 came,
    // channel 2's did not).
    beobachter.neu();
    meldungen.leeren();
    beobachter.danach = [&](std::int16_t befehl, std::int32_t) {
        if (befehl == Befehl::Block && beobachter.anzahl(Befehl::Block) == 5) {
            dxsim::FaultConfig tot;
            tot.lossRate = 1.0;
            sim->setFaults(tot);
        }
    };
    leseAlles();
    sim->setFaults({});
    EXPECT_TRUE(lesezustand().LeseAbgebrochen);
    EXPECT_EQ(lesezustand().LeseFehlercode, -23);
    ASSERT_EQ(dokument.P_Daten_Datensaetze(), 2 * 255);
    vergleiche(1, 1, 0);
    vergleiche(1, 2, 0);
    EXPECT_NEAR(stopp, dokument.Kopf().DatenStart + 509 * tage(60), 1e-9);
    ASSERT_FALSE(meldungen.meldungenNur().empty());
    const auto& m = meldungen.meldungenNur().front();
    EXPECT_EQ(m.text, FehlerText(-23) + QStringLiteral("\n") + LadeText(781));
    EXPECT_EQ(m.titel, LadeText(260));
    EXPECT_EQ(m.symbol, Meldungen::Ausrufezeichen);
    EXPECT_EQ(beobachter.lesepositionen().back(), -1) << "the reset is tried even so";
}

} // namespace

namespace {

// The modem bus dialled through the program's remote connection, logger 1 open.
class SpeicherlesenModem : public Speicherlesen {
protected:
    void SetUp() override {
        Speicherlesen::SetUp();
        std::string fehler;
        auto szenario = dxsim::builtInScenario("modem", &fehler);
        ASSERT_TRUE(szenario) << fehler;
        szenario->modem->connectDelayMs = 100;
        szenario->latencyMs = 0;
        starte(std::make_unique<dxsim::Simulator>(*szenario));
        DXCloseCom();
        RemoteParameter p;
        p.port = Port;
        p.wandler = 2;
        p.telefonnummer = QStringLiteral("0305550000");
        p.name = QStringLiteral("Station");
        const std::int16_t status = VerbindungOeffnenRemote(p);
        ASSERT_GE(status, 0) << FehlerText(status).toStdString();
        verbindung().Pegelwandler = 2;
        oeffne(1);
    }
};

// Over a modem: 250 values per block, the same values.
TEST_F(SpeicherlesenModem, UeberDasModem) {
    leseAlles();
    EXPECT_EQ(lesezustand().WerteProBlock, 250);
    EXPECT_FALSE(lesezustand().LeseAbgebrochen);
    const std::int64_t gespeichert = sim->loggerStoredValues(1);
    ASSERT_EQ(dokument.P_Daten_Datensaetze(), gespeichert);
    vergleiche(1, 1, 0);
    vergleiche(1, 2, 0);
    zeigerZurueckgesetzt();
    VerbindungSchliessen();
}

// The remote site hangs up after the third block: the two whole records
// blocks stay, the error says the connection is gone, and the port is closed
// at once, free for the next dial.
TEST_F(SpeicherlesenModem, ModemDasAuflegtBehaeltDieWerteUndSchliesstDenPort) {
    beobachter.danach = [&](std::int16_t befehl, std::int32_t) {
        if (befehl == Befehl::Block && beobachter.anzahl(Befehl::Block) == 3)
            sim->setFaults({.modemDropAfter = 0});
    };
    leseAlles();
    EXPECT_TRUE(lesezustand().LeseAbgebrochen);
    EXPECT_EQ(lesezustand().LeseFehlercode, -53);
    ASSERT_EQ(dokument.P_Daten_Datensaetze(), 250);
    vergleiche(1, 1, 0);
    vergleiche(1, 2, 0);
    ASSERT_FALSE(meldungen.meldungenNur().empty());
    EXPECT_EQ(meldungen.meldungenNur().front().text, FehlerText(-53) + QStringLiteral("\n") + LadeText(781));
    EXPECT_FALSE(verbindung().VerbindungOffen);
    EXPECT_FALSE(verbindung().VerbindungRemote);
    EXPECT_EQ(DXCloseCom(), -21) << "the library still held the port";
}

} // namespace
