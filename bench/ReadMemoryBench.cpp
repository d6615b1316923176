// Reads a logger's whole memory from the simulator with the line paced at the baud rate
// and compares the wall time with the time the bytes need on the wire.
#include "dxlink32.h"
#include "dxsim/Simulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int16_t kPort = 7;
constexpr int kPerBlock = 100;

int64_t envInt(const char* name, int64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

// Bytes on the line for one channel: the preparation telegrams (requests and replies)
// and every block request with its reply.
int64_t wireBytesPerChannel(int64_t values, bool wide) {
    int64_t bytes = (12 + 12) + (6 + 9) + 2 * (6 + 9) + (6 + 9) + 2 * (6 + 12) + (9 + 9);
    for (int64_t done = 0; done < values; done += kPerBlock) {
        const int64_t n = std::min<int64_t>(kPerBlock, values - done);
        bytes += 9 + 6 + 3 * (n + (wide ? 2 : 0));
    }
    bytes += (values - 1) / 65500 * (12 + 12); // moving the pointer window on
    return bytes;
}

void readWholeMemory(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    const int64_t values = envInt("DXBENCH_VALUES", 65535);
    const bool wide = envInt("DXBENCH_WIDE", 0) != 0;

    dxsim::Scenario s;
    s.baud = baud;
    s.pacing = true;
    dxsim::LoggerSpec logger;
    logger.id = 0x05200001;
    logger.address = 1;
    logger.channels.assign(static_cast<size_t>(channels), dxsim::ChannelSpec{});
    for (auto& c : logger.channels) {
        c.dp = 1;
        c.wideRange = wide;
    }
    logger.capacity = values;
    logger.ringMemory = true;
    logger.interval = 60;
    logger.historyDays = static_cast<double>(values + 10) * 60 / 86400.0;
    s.loggers = {logger};

    dxsim::Simulator sim(s);
    sim.setDeviceTime(946080000);
    std::string error;
    if (!sim.start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string map = std::to_string(kPort) + "=" + sim.slavePath();
    setenv("DXLINK_PORTS", map.c_str(), 1);
    const int16_t baudCode = baud == 38400 ? 3840 : static_cast<int16_t>(baud);
    if (DXOpenCom(kPort, baudCode, 2) < 1) {
        state.SkipWithError("DXOpenCom failed");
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
        for (int c = 0; c < channels; ++c) {
            int32_t count = static_cast<int32_t>(values);
            double start = 0;
            const int16_t r = DXReadLogger(static_cast<int16_t>(1 + c), &count, &start, buffer.data());
            if (r != 0 || count != values) {
                const std::string why =
                    "DXReadLogger: " + std::to_string(r) + ", " + std::to_string(count) + " values";
                state.SkipWithError(why.c_str());
                break;
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    DXCloseCom();
    sim.stop();

    const double wire = static_cast<double>(wireBytesPerChannel(values, wide) * channels) * 10.0 / baud;
    state.counters["values"] = static_cast<double>(values * channels);
    state.counters["wire_s"] = wire;
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
    state.counters["ratio"] = wall / static_cast<double>(state.iterations()) / wire;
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
