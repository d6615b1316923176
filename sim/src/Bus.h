// The bus behind the converter: which modules hear a telegram, the ID search (command 14), address
// assignment and parking (command 13), the bus reset (command 240), the system master at 254 and
// bus nodes that switch branches on and off (address word c * 256 + 252).
#pragma once

#include "Logger.h"
#include "Wire.h"
#include "dxsim/Scenario.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dxsim {

class Bus {
public:
    using LogFn = std::function<void(const std::string&)>;

    Bus(const Scenario& scenario, int64_t deviceNow, LogFn log);

    // Every module that hears the request and answers it contributes one reply (wire bytes); several
    // replies reach the PC at once and garble each other.
    std::vector<std::vector<uint8_t>> handle(const Request& r, int64_t deviceNow, int64_t monoMs);

    Logger* loggerAt(int address);
    int loggerCount() const { return int(loggers_.size()); }
    Logger& logger(int i) { return *loggers_[size_t(i)]; }
    int addressOf(int logger, int channel) const;
    bool parked(int logger, int channel) const;

private:
    struct Endpoint {
        int logger;
        int channel;
        uint32_t id;
        int address;
        bool parked = false;
    };
    struct Node {
        NodeConfig config;
        int channel;
        bool searchDone = false;
    };

    bool visible(const Endpoint& e) const;
    int effectiveAddress(const Endpoint& e) const { return e.parked ? 251 : e.address; }
    std::vector<std::vector<uint8_t>> handleNode(const Request& r);
    std::vector<std::vector<uint8_t>> handleMaster(const Request& r, int64_t monoMs);
    void resolveMaster(int64_t monoMs);
    void resetBus();

    std::vector<std::unique_ptr<Logger>> loggers_;
    std::vector<Endpoint> endpoints_;
    std::vector<Node> nodes_;
    int selectedNode_ = -1;
    bool master_;
    int masterState_;
    int masterInitMs_;
    int64_t masterBusyUntil_ = -1;
    LogFn log_;
};

// True when the 32-bit ID matches the search pattern (a nibble of 15 matches any digit).
bool idMatches(uint32_t id, uint32_t pattern);

// Replies that meet on the bus: the dominant (zero) bits win, byte by byte. Should the result
// still read as a valid telegram although the replies differ, its last byte is spoiled, as the
// bit timing of two transmitters would.
std::vector<uint8_t> collide(const std::vector<std::vector<uint8_t>>& replies);

} // namespace dxsim
