// Per-thread state of the library. Internal: not installed with the public header.
#pragma once

#include "dxlink32.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace dx {

class SerialPort;

// Port handle states: no port yet / after a close, and the "failed open" marker.
enum class HandleState : uint8_t { Invalid, Failed, Open };

// Line settings the open call applies (the termios layer translates them).
struct PortSettings {
    int32_t baudRate = 0;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
    bool ctsOutFlow = false;
    bool rtsOn = false;
    bool dtrOn = false;
};

// Reply timeouts in milliseconds, the five values a serial port carries.
struct Timeouts {
    uint32_t readInterval = 0;
    uint32_t readMultiplier = 0;
    uint32_t readConstant = 0;
    uint32_t writeMultiplier = 0;
    uint32_t writeConstant = 0;
};

// Room for the longest block reply of a memory read plus a margin.
constexpr int kReplyBufferSize = 1024;

struct ConnectionState {
    uint64_t ownerThread = 0;
    std::unique_ptr<SerialPort> port; // set while handle == Open
    HandleState handle = HandleState::Invalid;
    PortSettings settings;
    Timeouts timeouts;
    int32_t lastSystemError = 0;
    int32_t retryCount = 1;
    uint8_t converterType = 0;
    bool slowConverter = false;
    bool longLatencyConverter = false;
    bool echo = false;
    bool modem = false;
    uint32_t lastActivity = 0; // millisecond clock of the last received reply
    int32_t lastCommand = 0;
    bool rs232Converter = false;
    int16_t portNumber = -1;
    int32_t clockGranularity = 1;
    uint32_t additionalDelay = 0;
    int32_t baudRate = 4800;
    std::array<uint8_t, kReplyBufferSize> replyBuffer{};
    int replyLength = 0;
    std::array<uint8_t, 12> requestBuffer{};
    std::array<uint8_t, 12> echoBuffer{};
    int16_t lastResult = 0;
    uint8_t sysinitProtocolMode = 0;
    uint8_t telegramLogging = 0;
    uint8_t diagnosticFlag = 0;
    bool repeatAllowed = true;
    DxModuleFoundCallback moduleFound = nullptr;
    DxModuleFoundOnNodeCallback moduleFoundOnNode = nullptr;
    DxNodeFoundCallback nodeFound = nullptr;
    DxKnotenZuordnungCallback knotenZuordnung = nullptr;
    DxAdresseGeaendertCallback adresseGeaendert = nullptr;
    DxDLLProgressCallback dllProgress = nullptr;
    std::array<char, 255> logFileName{};

    // Whether the thread's port is open and usable for the bus.
    bool portOpen() const { return handle == HandleState::Open && port; }

    ConnectionState();
    ~ConnectionState();
    ConnectionState(const ConnectionState&) = delete;
    ConnectionState& operator=(const ConnectionState&) = delete;
};

// The calling thread's record. Returns nullptr and sets status to -62 when the
// library has no thread-local slot, or to -63 when this thread has no record.
ConnectionState* currentState(int16_t& status);

// As currentState, but creates a missing record (the open call does this).
ConnectionState* currentOrNewState(int16_t& status);

// The process-wide slot number, -1 when there is none.
int32_t tlsSlot();

// Process attach and detach: the slot is taken and given up again.
void attachProcess();
void detachProcess();

// Thread detach: releases the calling thread's record; later calls on this thread find none (-63).
void detachThread();

// Millisecond clock (monotonic), wrapping like a 32-bit tick counter, and the
// library's one way to wait. Both live in Clock.cpp so that a build which
// plays the line from a script can run them on virtual time.
uint32_t msClock();
void sleepMs(uint32_t ms);

} // namespace dx
