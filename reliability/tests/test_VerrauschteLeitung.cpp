// Memory reads through the program's reading engine over a noisy line: the
// simulator garbles a share of the reply bytes and loses a share of the
// replies. Every read must end with exactly the values the logger recorded, or
// with a clean error that keeps the values read so far, each of them exact. A
// wrong value, or a short read that reports no error, fails the test.
//
// VENTOLO_LESUNGEN sets the number of reads (default 20); VENTOLO_RAUSCHEN and
// VENTOLO_VERLUST the shares of garbled bytes and lost replies (default 0.01).

#include "connection/LiveLogger.h"
#include "connection/Speicherlesen.h"
#include "connection/Verbindung.h"

#include "LeseHilfe.h"
#include "LiveLoggerSimHilfe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

class VerrauschteLeitung : public LiveSimBus {
protected:
    static constexpr std::int16_t Adresse = 1;
    static constexpr int Intervall = 60;
    static constexpr int Werte = 400;

    void SetUp() override {
        LiveSimBus::SetUp();
        // The converter with the shortest blocks (40 values): on a noisy line
        // longer blocks almost never arrive whole.
        verbindung().Pegelwandler = 0;

        dxsim::LoggerConfig l;
        l.id = 0x05212341u;
        l.address = Adresse;
        l.interval = Intervall;
        l.historyDays = (Werte - 1) * Intervall / 86400.0;
        l.capacity = 100000;
        l.channels.clear();
        for (int k = 0; k < 2; ++k) {
            dxsim::ChannelConfig c;
            c.name = "K" + std::to_string(k + 1);
            c.base = 10.0 + 5 * k;
            c.dp = 1;
            c.errorRate = 0.02;
            l.channels.push_back(c);
        }
        dxsim::Scenario s;
        s.converter = 0;
        s.latencyMs = 0;
        s.loggers = {l};
        starte(std::make_unique<dxsim::Simulator>(std::move(s)));
        DXCloseCom();
        ASSERT_GT(DXOpenCom(Port, 9600, 0), 0);

        // Opened on a clean line: the noise is for the reads.
        live.titel = QStringLiteral("Logger 1");
        ASSERT_TRUE(live.Oeffnen(Adresse));
        EinstellungenVorDemLesen(live);
        vorlage = dokument;
        vorlageStand = live.stand;
        meldungen.leeren();
        for (int k = 0; k < 2; ++k)
            soll[k] = sim->recordedValues(Adresse, k);
        ASSERT_EQ(soll[0].size(), std::size_t(Werte));
    }

    Ausgang einmalLesen(std::string& warum) {
        dokument = vorlage;
        live.stand = vorlageStand;
        lesezustand() = Lesezustand{};
        double start = dokument.LoggerStart;
        double stopp = dokument.LoggerStopp;
        LLS_LeseLoggerspeicher(live, begleitung, start, stopp);
        return LesungBewerten(dokument, soll, Intervall, Werte, lesezustand().LeseAbgebrochen, warum);
    }

    LoggerDokument dokument;
    LiveLogger live{dokument};
    LoggerDokument vorlage;
    LiveLoggerStand vorlageStand;
    StilleBegleitung begleitung;
    std::vector<std::vector<double>> soll = std::vector<std::vector<double>>(2);
};

TEST_F(VerrauschteLeitung, JedeLesungGenauOderSauberAbgebrochen) {
    const int lesungen = int(zahlAusUmgebung("VENTOLO_LESUNGEN", 20));
    dxsim::FaultConfig f;
    f.seed = std::uint32_t(zahlAusUmgebung("VENTOLO_SAAT", 19));
    f.byteErrorRate = zahlAusUmgebung("VENTOLO_RAUSCHEN", 0.01);
    f.lossRate = zahlAusUmgebung("VENTOLO_VERLUST", 0.01);
    sim->setFaults(f);

    std::map<Ausgang, int> zaehler;
    std::map<std::int16_t, int> fehlercodes;
    std::int64_t werteGehalten = 0;
    for (int i = 0; i < lesungen; ++i) {
        std::string warum;
        const Ausgang a = einmalLesen(warum);
        ++zaehler[a];
        if (a == Ausgang::FehlerMitTeil || a == Ausgang::FehlerOhneWerte)
            ++fehlercodes[lesezustand().LeseFehlercode];
        werteGehalten += dokument.P_Daten_Datensaetze();
        EXPECT_NE(a, Ausgang::Falsch) << "read " << i + 1 << ": " << warum;
        EXPECT_NE(a, Ausgang::KurzOhneFehler) << "read " << i + 1 << ": " << warum;
    }

    std::printf("%d reads of %d values x 2 channels, %.3f of the bytes garbled, %.3f of the replies lost:\n",
                lesungen, Werte, f.byteErrorRate, f.lossRate);
    for (const auto& [a, n] : zaehler)
        std::printf("  %6d  %s\n", n, name(a));
    for (const auto& [code, n] : fehlercodes)
        std::printf("          error %d: %d\n", code, n);
    std::printf("  records kept over all reads: %lld\n", static_cast<long long>(werteGehalten));
    EXPECT_EQ(zaehler[Ausgang::Genau] + zaehler[Ausgang::FehlerMitTeil] + zaehler[Ausgang::FehlerOhneWerte],
              lesungen);
}

} // namespace
