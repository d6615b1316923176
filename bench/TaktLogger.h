#pragma once

// What the memory-reading benchmarks share: a paced simulated bus with one
// logger whose channels hold a minute-spaced recording, opened by the library.

#include "dxlink32.h"
#include "dxsim/Simulator.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace bench {

inline constexpr std::int16_t kPort = 7;

// A number from the environment, or the fallback when it is not set.
inline std::int64_t envInt(const char* name, std::int64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

// One logger at address 1 with `channels` channels of `values` values each,
// one a minute, on a line paced at `baud`.
inline dxsim::Scenario taktLogger(int baud, int channels, std::int64_t values, bool wideRange = false) {
    dxsim::Scenario s;
    s.baud = baud;
    s.pacing = true;
    dxsim::LoggerConfig logger;
    logger.id = 0x05200001;
    logger.address = 1;
    logger.channels.assign(static_cast<std::size_t>(channels), dxsim::ChannelConfig{});
    for (auto& c : logger.channels) {
        c.dp = 1;
        c.wideRange = wideRange;
    }
    logger.capacity = values;
    logger.ringMemory = true;
    logger.interval = 60;
    logger.historyDays = static_cast<double>(values + 10) * 60 / 86400.0;
    s.loggers = {logger};
    return s;
}

// Starts the simulator, maps kPort to it and opens the port with converter 2.
// Returns an error text, empty on success.
inline std::string starteUndOeffne(dxsim::Simulator& sim, int baud) {
    sim.setDeviceTime(946080000);
    std::string error;
    if (!sim.start(&error)) {
        return error;
    }
    const std::string map = std::to_string(kPort) + "=" + sim.slavePath();
    setenv("DXLINK_PORTS", map.c_str(), 1);
    const std::int16_t baudCode = baud == 38400 ? 3840 : static_cast<std::int16_t>(baud);
    if (DXOpenCom(kPort, baudCode, 2) < 1) {
        return "DXOpenCom failed";
    }
    return {};
}

} // namespace bench
