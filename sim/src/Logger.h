// A simulated logger: its channels, settings, state machine and memory, answering the commands
// addressed to one of its channels.
#pragma once

#include "Memory.h"
#include "Wire.h"
#include "dxsim/Scenario.h"
#include "dxsim/Simulator.h"

#include <optional>
#include <string>
#include <vector>

namespace dxsim {

class Logger {
public:
    Logger(const LoggerConfig& config, int64_t now);

    int channelCount() const { return int(channels_.size()); }
    uint32_t channelIdOf(int channel) const { return channelId(config_.id, channel + 1); }
    int initialAddress(int channel) const;
    const LoggerConfig& config() const { return config_; }

    // Answers a request addressed to `channel` (0-based); `replyAddress` is the address the channel
    // answers from. nullopt: the channel stays silent.
    std::optional<Reply> handle(const Request& r, int channel, uint8_t replyAddress, int64_t now);

    // The external start input of a logger waiting in state 4.
    void externalStart(int64_t now);

    // For tests and the API: state after the clock has been applied.
    LoggerState state(int64_t now);
    int64_t storedValues(int64_t now);
    // The values of channel `channel` (0-based) in the last recording, oldest first; at most
    // `newest` of them, the newest.
    std::vector<Value> recordedValues(int channel, int64_t now,
                                      size_t newest = std::numeric_limits<size_t>::max());
    int64_t loggerTime(int64_t now) const { return now + clockOffset_; }
    // The settings channel `channel` (0-based) holds now, with the name it keeps.
    ChannelConfig channelSettings(int channel) const {
        ChannelConfig c = channels_[size_t(channel)].config;
        c.name = channels_[size_t(channel)].name;
        return c;
    }
    LoggerSnapshot snapshot(int64_t now);

private:
    struct ChannelState {
        ChannelConfig config;
        std::string name;
        uint16_t heldAlarms = 0;
    };

    void refresh(int64_t t);
    void beginRecording(int64_t t0);
    Recording* live();
    Recording* selected();
    int64_t freeCapacity(int64_t t) const;
    bool alarmActive(int channel, int64_t t) const;
    uint16_t statusWord(int channel, int64_t t);
    int commandCode(const Request& r) const;
    bool holdsData(int64_t t) const;
    bool running() const;

    std::optional<Reply> handleLoggerWide(const Request& r, uint8_t addr, int64_t t);
    std::optional<Reply> handleChannel(const Request& r, int channel, uint8_t addr, int64_t t);
    Reply readBlock(const Request& r, int channel, uint8_t addr, int64_t t);
    Reply recordingInfo(const Request& r, uint8_t addr, int64_t t);
    Reply setPointer(const Request& r, uint8_t addr, int64_t t);
    std::optional<Reply> writeValue(const Request& r, uint8_t addr, double& target, int dp, double lo,
                                    double hi);

    LoggerConfig config_;
    std::vector<ChannelState> channels_;
    LoggerState state_ = LoggerState::Stopped;
    int interval_;
    bool ring_;
    std::map<int, int> flags_;
    int64_t clockOffset_ = 0;
    int64_t startAt_ = 0;                 // planned start (logger time) of the waiting states
    std::optional<int64_t> plannedStart_; // from command 232
    bool externalTriggered_ = false;
    std::vector<Recording> recordings_;
    bool liveRecording_ = false; // the last recording is still growing
    int selected_ = -1;          // selected recording, -1 = the last one
    int64_t pointer_ = 0;        // sequence number of index 0 of the next block read
    bool pointerSet_ = false;
    uint16_t systemError_ = 0;
};

} // namespace dxsim
