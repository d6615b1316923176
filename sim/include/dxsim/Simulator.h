// The bus simulator as a library: serves a scenario on a pseudo-terminal from a thread of its own,
// so that a test (or the dxsim program) can talk to it through the slave side like to a serial port.
#pragma once

#include "dxsim/Scenario.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dxsim {

// Scenario from JSON text; `origin` names the source in messages. On failure returns nullopt and
// puts "origin:line:column: problem" into *error.
std::optional<Scenario> parseScenario(const std::string& json, const std::string& origin, std::string* error);
std::optional<Scenario> loadScenarioFile(const std::string& path, std::string* error);
// A scenario shipped with the simulator ("demo").
std::optional<Scenario> builtInScenario(const std::string& name, std::string* error);
std::vector<std::string> builtInScenarioNames();

// What a logger holds at one moment, as the logger itself sees it.
struct LoggerSnapshot {
    uint32_t id = 0;  // the ID of the logger's first channel
    int state = 0;    // 0, 1, 2, 4, 6, 7
    int interval = 0; // seconds
    bool ringMemory = false;
    int64_t clock = 0;        // the logger's clock, seconds since 1997-01-01
    int64_t startAt = 0;      // waiting states: the planned start on that clock
    int64_t storedValues = 0; // in the last recording
    int recordings = 0;       // recordings held (finished and running)
    std::map<int, int> flags; // configuration flags -> 0/1
};

class Simulator {
public:
    explicit Simulator(Scenario scenario);
    // The same from a scenario file, JSON text or a built-in name; nullptr with *error on failure.
    static std::unique_ptr<Simulator> fromFile(const std::string& path, std::string* error);
    static std::unique_ptr<Simulator> fromJson(const std::string& json, std::string* error);
    static std::unique_ptr<Simulator> builtIn(const std::string& name, std::string* error);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pseudo-terminal and starts serving. False with a message when the terminal
    // cannot be opened.
    bool start(std::string* error = nullptr);
    void stop();
    bool running() const;
    std::string slavePath() const;

    // Realism switches; they take effect with the next telegram.
    void setPacing(bool on, int baud);
    void setLatencyMs(int ms);
    // A USB converter's latency timer between the bus and the PC (0: none, up to kMaxUsbLatencyMs).
    void setUsbLatencyMs(int ms);
    void setFaults(const FaultConfig& faults);
    // Freezes the device clock at `seconds` since 1997-01-01 (nullopt: the computer's local
    // standard time). Set it before start() so that the recordings are laid out from it.
    void setDeviceTime(std::optional<int64_t> seconds);
    // Where log lines go besides the in-memory log (the dxsim program passes stderr).
    void setLogSink(std::function<void(const std::string&)> sink);
    std::vector<std::string> logLines() const;

    // Operates the external start input of the logger whose first channel has this address.
    bool externalStart(int address);
    // State code (0, 1, 2, 4, 6, 7) and stored values of the logger at this address; -1 when none.
    int loggerState(int address);
    int64_t loggerStoredValues(int address);
    // Everything a test checks after an operation on the logger at this address; nullopt when none.
    std::optional<LoggerSnapshot> loggerSnapshot(int address);
    // The values channel `channel` (0-based) of that logger holds in its last recording, oldest
    // first, as a reader decodes them (error values as 100000000 + code); empty when none. With
    // `newest`, only that many of the newest, so that a long check need not copy a full memory.
    std::vector<double> recordedValues(int address, int channel = 0,
                                       size_t newest = std::numeric_limits<size_t>::max());
    // The settings channel `channel` (0-based) of that logger holds now (limits, delay,
    // corrections, altitude and the name it keeps), as written by the PC; nullopt when none.
    std::optional<ChannelConfig> channelSettings(int address, int channel = 0);
    // Current address of channel `channel` (0-based) of logger `index` in scenario order.
    int moduleAddress(int index, int channel) const;

    const Scenario& scenario() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace dxsim
