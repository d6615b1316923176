// Reads a four-channel logger's memory through the program's own reading
// (synchronisation, blocks channel by channel, pointer reset) from the
// simulator with the line paced at the baud rate, and sets the wall time
// beside the line's own limit for the same exchange: every byte that went
// over the wire at 10 bits per byte, plus the quiet time the protocol
// requires before each request. A row with a USB converter's latency timer
// sets beside it the same reading with the 1 ms timer of low latency.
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
    const int usbMs = static_cast<int>(state.range(1));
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
    // One whole reading; its seconds, or a negative number when it did not bring every value.
    const auto lies = [&] {
        double start = dokument.LoggerStart;
        double stop = dokument.LoggerStopp;
        const auto t0 = std::chrono::steady_clock::now();
        LLS_LeseLoggerspeicher(live, ohne, start, stop);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return lesezustand().LeseAbgebrochen || dokument.P_Daten_Datensaetze() != values ? -1.0 : seconds;
    };
    double wall = 0;
    double programm = 0;
    Verkehr v;
    // A reading as the row asks for it, with its traffic and the program's own share added up.
    const auto gemesseneLesung = [&] {
        const std::size_t ab = sim.logLines().size();
        const double libraryBefore = gemessen.sekunden;
        const double seconds = lies();
        if (seconds >= 0) {
            programm += seconds - (gemessen.sekunden - libraryBefore);
            const Verkehr diesmal = verkehr(sim.logLines(), ab);
            v.bytes += diesmal.bytes;
            v.telegramme += diesmal.telegramme;
        }
        return seconds;
    };
    // With a USB converter's timer, readings with it and with the 1 ms that low latency gives take
    // turns (both through the same packets, so the simulator's own pacing costs them alike), and
    // the best of each is compared: the machine's load can only make a reading slower.
    const int paare = usbMs > 0 ? static_cast<int>(envInt("DXBENCH_PAIRS", 2)) : 0;
    double besteOhne = 1e300, besteMit = 1e300;
    for (auto _ : state) {
        double seconds = 0;
        if (paare == 0) {
            seconds = gemesseneLesung();
        }
        for (int paar = 0; paar < paare && seconds >= 0; ++paar) {
            for (const bool mit : {paar % 2 == 0, paar % 2 != 0}) {
                sim.setUsbLatencyMs(mit ? usbMs : 1);
                const double s = mit ? gemesseneLesung() : lies();
                double& beste = mit ? besteMit : besteOhne;
                beste = std::min(beste, s);
                seconds = std::min(seconds, s);
            }
        }
        if (seconds < 0) {
            state.SkipWithError("the reading did not bring every value");
            break;
        }
        if (paare > 0) {
            seconds = besteMit;
        }
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    DXCloseCom();
    sim.stop();

    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // The readings that counted traffic: one per iteration, or each one with the timer.
    const double lesungen = paare > 0 ? iterations * paare : iterations;
    const double linie =
        (static_cast<double>(v.bytes) * 10.0 / baud + static_cast<double>(v.telegramme) * kRuheSekunden) /
        lesungen;
    state.counters["values"] = static_cast<double>(values * channels);
    state.counters["telegrams"] = static_cast<double>(v.telegramme) / lesungen;
    state.counters["line_s"] = linie;
    state.counters["wall_s"] = wall / iterations;
    state.counters["ratio"] = wall / iterations / linie;
    // Time outside the library's telegrams: the reading's own work.
    state.counters["program_s"] = programm / lesungen;
    if (paare > 0) {
        // What the converter's timer adds to one reading over low latency, and to each telegram.
        const double kosten = besteMit - besteOhne;
        state.counters["low_latency_s"] = besteOhne;
        state.counters["usb_cost_s"] = kosten;
        state.counters["usb_cost_ms_per_telegram"] =
            kosten * 1000.0 * lesungen / static_cast<double>(std::max<int64_t>(v.telegramme, 1));
    }
}

} // namespace

// Rows: baud rate, and the latency timer of a USB converter between bus and PC (0: none; 16 ms is
// the FTDI driver's default). Four channels of DXBENCH_VALUES values each (default 5000).
BENCHMARK(programmLesen)
    ->ArgNames({"baud", "usb_ms"})
    ->Args({9600, 0})
    ->Args({38400, 0})
    ->Args({38400, 16})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
