// A Hayes-style modem in front of the bus: AT commands with OK/ERROR, dialling with CONNECT or
// NO CARRIER, the password prompts of a remote site, the "+++" escape with guard time, ATO and
// ATH0. While the line is online every byte passes through to the bus behind it.
#pragma once

#include "dxsim/Scenario.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dxsim {

class Modem {
public:
    enum class State { Command, Dialing, PasswordLong, PasswordShort, ShortSetup, Online, OnlineCommand };
    using LogFn = std::function<void(const std::string&)>;

    struct Output {
        std::string toPc;
        std::vector<uint8_t> toBus;
    };

    Modem(ModemConfig config, LogFn log);

    void receive(const uint8_t* p, size_t n, int64_t ms, Output& out);
    void tick(int64_t ms, Output& out);
    // Next time tick() has something to do, or -1.
    int64_t nextDeadline() const;
    State state() const { return state_; }
    // The PC let go of the line (DTR off): any connection is hung up.
    void lineDropped();
    // The remote site hung up (the carrier is gone): "NO CARRIER", back in command mode.
    void remoteHungUp(Output& out);
    // Counts the connections made; tells one connection from the next.
    uint64_t connections() const { return connections_; }

private:
    void commandLine(const std::string& line, int64_t ms, Output& out);
    void result(const std::string& text, Output& out) const;
    void finishDial(Output& out);
    int guardMs() const { return sreg12_ * 20; }
    void flushPlus(Output& out);

    ModemConfig config_;
    LogFn log_;
    State state_ = State::Command;
    bool echo_ = true;
    int sreg12_ = 50;
    std::string line_;
    std::string dialled_;
    int64_t dialDoneAt_ = -1;
    const DialTarget* target_ = nullptr;
    std::string password_;
    int attempts_ = 0;
    int64_t lastRxMs_ = -1000000;
    int pendingPlus_ = 0;
    int64_t escapeAt_ = -1;
    uint64_t connections_ = 0;
};

} // namespace dxsim
