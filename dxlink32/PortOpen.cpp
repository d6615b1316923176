#include "PortOpen.h"

#include "Log.h"
#include "dxlink32_portmap.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace dx {

namespace {

// Indexed by converter type.
constexpr ConverterTraits kConverters[kHighestConverterType + 1] = {
    // ctsFlow rtsOn  echo   slow   latency rs232
    {true, true, false, true, false, false},   // 0
    {false, true, false, false, true, false},  // 1
    {true, true, false, false, false, false},  // 2
    {true, true, true, false, false, false},   // 3
    {false, true, false, false, false, false}, // 4
    {false, true, true, false, false, false},  // 5
    {false, true, false, false, false, false}, // 6
    {false, true, true, false, false, false},  // 7
    {false, false, false, false, false, true}, // 8
    {false, true, true, false, false, false},  // 9
    {false, true, true, false, false, true},   // 10
};

} // namespace

ConverterTraits converterTraits(int type) {
    return kConverters[type];
}

DeviceOpen openMappedDevice(int portNumber) {
    DeviceOpen out;
    const std::string path = PortMap::fromEnvironment().path(portNumber);
    out.mapped = !path.empty();
    if (!out.mapped)
        return out;
    auto port = std::make_unique<SerialPort>();
    out.result = port->open(path, out.systemError);
    if (out.result == SerialPort::OpenResult::Ok)
        out.port = std::move(port);
    return out;
}

int16_t openThreadPort(ConnectionState& s, int portNumber, OpenFailures failures) {
    DeviceOpen opened = openMappedDevice(portNumber);
    if (opened.port) {
        s.port = std::move(opened.port);
        return 0;
    }
    s.lastSystemError = opened.systemError;
    s.handle = HandleState::Failed;
    if (failures.logged && !opened.mapped) {
        diag(s, "CreateFile Failed:");
    } else if (failures.logged) {
        diagError(s, "CreateFile Failed:", opened.systemError);
        diag(s, "Handle Ungültig");
    }
    switch (opened.result) {
    case SerialPort::OpenResult::NotPresent:
        return -10;
    case SerialPort::OpenResult::Busy:
        return -2;
    default:
        return failures.other;
    }
}

bool settleBreak(const std::function<bool()>& breakPresent, const std::function<void(int)>& sleepMs,
                 const std::function<void()>& purge) {
    for (int pass = 1;; ++pass) {
        sleepMs(125);
        const bool stillBreak = breakPresent();
        purge();
        if (pass == 7)
            return false;
        if (!stillBreak)
            return true;
    }
}

bool settleBreakAfterOpen(SerialPort& port) {
    return settleBreak([&] { return port.takeLineErrors().breakSeen; },
                       [](int ms) { sleepMs(static_cast<uint32_t>(std::max(ms, 0))); },
                       [&] { port.purge(); });
}

void dropPort(ConnectionState& s) {
    if (s.port) {
        int ignored = 0;
        s.port->close(ignored);
        s.port.reset();
    }
    s.handle = HandleState::Failed;
    s.modem = false;
    s.portNumber = -1;
}

} // namespace dx
