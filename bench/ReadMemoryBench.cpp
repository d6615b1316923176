// Reads a logger's whole memory from the simulator with the line paced at the baud rate
// and compares the wall time with the time the bytes need on the wire.
#include "TaktLogger.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::envInt;
constexpr int kPerBlock = 100;
constexpr int64_t kWindow = (65535 / kPerBlock) * kPerBlock;

// Bytes on the line for the blocks of one channel, requests and replies.
int64_t blockBytes(int64_t values, bool wide) {
    int64_t bytes = 0;
    for (int64_t done = 0; done < values; done += kPerBlock) {
        const int64_t n = std::min<int64_t>(kPerBlock, values - done);
        bytes += 9 + 6 + 3 * (n + (wide ? 2 : 0));
    }
    return bytes;
}

// One channel with DXReadLogger. Returns an error text, empty on success.
std::string readOneChannel(int64_t values, std::vector<double>& buffer) {
    int32_t count = static_cast<int32_t>(values);
    double start = 0;
    const int16_t r = DXReadLogger(1, &count, &start, buffer.data());
    if (r != 0 || count != values)
        return "DXReadLogger: " + std::to_string(r) + ", " + std::to_string(count) + " values";
    return {};
}

// Several channels the way the program reads them: the read pointer is set at the
// logger's first address, then each block is fetched channel by channel.
std::string readChannels(int64_t values, int channels, std::vector<double>& buffer) {
    int16_t flag = 0;
    double d = 0;
    int32_t v = -1;
    if (const int16_t r = DXTransmit(1, 230, &flag, &d, &v); r != 0)
        return "230 (reset): " + std::to_string(r);
    v = static_cast<int32_t>(values - 1);
    if (const int16_t r = DXTransmit(1, 230, &flag, &d, &v); r != 0)
        return "230 (position): " + std::to_string(r);
    int64_t shifted = 0;
    for (int64_t done = 0; done < values; done += kPerBlock) {
        if (done - shifted >= kWindow) {
            v = -static_cast<int32_t>(kWindow);
            if (const int16_t r = DXTransmit(1, 230, &flag, &d, &v); r != 0)
                return "230 (window): " + std::to_string(r);
            shifted += kWindow;
        }
        for (int c = 0; c < channels; ++c) {
            const int32_t asked = static_cast<int32_t>(std::min<int64_t>(kPerBlock, values - done));
            int32_t n = asked;
            double* out = buffer.data() + done;
            out[0] = static_cast<double>(done - shifted);
            if (const int16_t r = DXTransmit(static_cast<int16_t>(1 + c), 224, &flag, out, &n);
                r != 0 || n != asked)
                return "224 on channel " + std::to_string(c + 1) + ": " + std::to_string(r);
        }
    }
    return {};
}

void readWholeMemory(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    const int64_t values = envInt("DXBENCH_VALUES", 65535);
    const bool wide = envInt("DXBENCH_WIDE", 0) != 0;

    dxsim::Simulator sim(bench::taktLogger(baud, channels, values, wide));
    if (const std::string why = bench::starteUndOeffne(sim, baud); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    // DXBENCH_LOG=<file>: telegram log with millisecond stamps, to see where the time goes.
    if (const char* log = std::getenv("DXBENCH_LOG"); log && *log)
        ActivateSysInitProtocolLogging(1, 1, DXLINK32_LOGGING_ENABLE_CODE, log,
                                       static_cast<int32_t>(std::string(log).size()));

    std::vector<double> buffer(static_cast<size_t>(values));
    double wall = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const std::string why =
            channels == 1 ? readOneChannel(values, buffer) : readChannels(values, channels, buffer);
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    DXCloseCom();
    sim.stop();

    // DXReadLogger's preparation telegrams (one channel) or the two pointer telegrams
    // (several), the window moves, and the blocks.
    const int64_t preparation =
        channels == 1 ? (12 + 12) + (6 + 9) + 2 * (6 + 9) + (6 + 9) + 2 * (6 + 12) + (9 + 9) : 2 * (12 + 12);
    const int64_t windowMoves = (values - 1) / kWindow;
    const int64_t bytes = preparation + windowMoves * (12 + 12) + blockBytes(values, wide) * channels;
    const double wire = static_cast<double>(bytes) * 10.0 / baud;
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["values"] = static_cast<double>(values * channels);
    state.counters["wire_s"] = wire;
    state.counters["wall_s"] = wall / iterations;
    state.counters["ratio"] = wall / iterations / wire;
}

} // namespace

// Rows: baud rate, channels. Select with --benchmark_filter (see README.md).
BENCHMARK(readWholeMemory)
    ->ArgNames({"baud", "channels"})
    ->ArgsProduct({{38400, 19200, 9600, 4800}, {1, 4}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
