// Reads a four-channel logger's memory through the program's own reading
// (synchronisation, blocks channel by channel, pointer reset) from the
// simulator with the line paced at the baud rate, and sets the wall time
// beside the line's own limit for the same exchange: every byte that went
// over the wire at 10 bits per byte, plus the quiet time the protocol
// requires before each request.
#include "TaktLogger.h"
#include "base/Globales.h"
#include "connection/BusZugang.h"
#include "connection/LiveLogger.h"
#include "connection/Speicherlesen.h"
#include "documents/LoggerDokument.h"
#include "dxlink32.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>

namespace {

using bench::envInt;
// Quiet time before every request above 4800 baud with a converter without
// long latency: more than 10 ms since the last reply.
constexpr double kRuheSekunden = 0.010;

class OhneAnzeige : public LeseBegleitung {
public:
    void einstellungenLesen(LiveLogger&) override {}
    void beginnen(const QString&) override {}
    void fortschritt(int, const QString&) override {}
    bool abbruchGewuenscht() override { return false; }
    void beenden() override {}
};

// The library's calls, timed: what remains of the wall time is the
// program's own share.
class GemesseneBus : public BusZugang {
public:
    std::int16_t transmit(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung, double* wert,
                          std::int32_t* zahl) override {
        const auto t0 = std::chrono::steady_clock::now();
        const std::int16_t r = DXTransmit(adresse, befehl, achtung, wert, zahl);
        sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return r;
    }
    std::int16_t transmitString(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung,
                                char* puffer, std::int16_t* laenge) override {
        return DXTransmitString(adresse, befehl, achtung, puffer, laenge);
    }
    double sekunden = 0;
};

// Bytes of requests and replies in the simulator's log lines from `ab` on:
// "request ... (N bytes) -> AA BB ...".
struct Verkehr {
    int64_t bytes = 0;
    int64_t telegramme = 0;
};
Verkehr verkehr(const std::vector<std::string>& log, std::size_t ab) {
    static const std::regex zeile(R"(request to .* \((\d+) bytes\) -> (.*)$)");
    Verkehr v;
    for (std::size_t i = ab; i < log.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(log[i], m, zeile)) {
            continue;
        }
        ++v.telegramme;
        v.bytes += std::stoll(m[1].str());
        const std::string antwort = m[2].str();
        if (antwort != "no answer") {
            v.bytes += int64_t((antwort.size() + 1) / 3);
        }
    }
    return v;
}

void programmLesen(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const int channels = 4;
    const int64_t values = envInt("DXBENCH_VALUES", 5000);

    dxsim::Simulator sim(bench::taktLogger(baud, channels, values));
    if (const std::string why = bench::starteUndOeffne(sim, baud); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    verbindung().Pegelwandler = 2;
    verbindung().VerbindungRemote = false;

    LoggerDokument dokument(1);
    LiveLogger live(dokument);
    live.automatisch = true;
    if (!live.Oeffnen(1)) {
        state.SkipWithError("the logger could not be opened");
        return;
    }
    OhneAnzeige ohne;
    GemesseneBus gemessen;
    BusZugangScope scope(&gemessen);
    double wall = 0;
    Verkehr v;
    for (auto _ : state) {
        const std::size_t ab = sim.logLines().size();
        double start = dokument.LoggerStart;
        double stop = dokument.LoggerStopp;
        const auto t0 = std::chrono::steady_clock::now();
        LLS_LeseLoggerspeicher(live, ohne, start, stop);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (lesezustand().LeseAbgebrochen || dokument.P_Daten_Datensaetze() != values) {
            state.SkipWithError("the reading did not bring every value");
            break;
        }
        wall += seconds;
        state.SetIterationTime(seconds);
        const Verkehr diesmal = verkehr(sim.logLines(), ab);
        v.bytes += diesmal.bytes;
        v.telegramme += diesmal.telegramme;
    }
    DXCloseCom();
    sim.stop();

    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double linie =
        (static_cast<double>(v.bytes) * 10.0 / baud + static_cast<double>(v.telegramme) * kRuheSekunden) /
        iterations;
    state.counters["values"] = static_cast<double>(values * channels);
    state.counters["telegrams"] = static_cast<double>(v.telegramme) / iterations;
    state.counters["line_s"] = linie;
    state.counters["wall_s"] = wall / iterations;
    state.counters["ratio"] = wall / iterations / linie;
    // Time outside the library's telegrams: the reading's own work.
    state.counters["program_s"] = (wall - gemessen.sekunden) / iterations;
}

} // namespace

// Rows: baud rate. Four channels of DXBENCH_VALUES values each (default 5000).
BENCHMARK(programmLesen)
    ->ArgNames({"baud"})
    ->Args({9600})
    ->Args({38400})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
