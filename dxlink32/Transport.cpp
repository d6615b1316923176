// Port exports: open, configure, close, search and the additional delay.
#include "Log.h"
#include "Modem.h"
#include "PortOpen.h"
#include "SerialPort.h"
#include "State.h"
#include "Timing.h"
#include "dxlink32_portmap.h"

#include <cerrno>

using namespace dx;

namespace {

// A failure after the port was created: the handle is closed and left at "failed".
int16_t failOpen(ConnectionState& s, const char* step, int err, int16_t status) {
    diagError(s, step, err);
    dropPort(s);
    return status;
}

void logTimeouts(const ConnectionState& s) {
    if (!s.diagnosticFlag)
        return;
    diagnosticLine("WriteTotalTimeoutMultiplier: " + std::to_string(s.timeouts.writeMultiplier));
    diagnosticLine("WriteTotalTimeoutConstant: " + std::to_string(s.timeouts.writeConstant));
    diagnosticLine("ReadIntervalTimeout: " + std::to_string(s.timeouts.readInterval));
    diagnosticLine("ReadTotalTimeoutMultiplier: " + std::to_string(s.timeouts.readMultiplier));
    diagnosticLine("ReadTotalTimeoutConstant: " + std::to_string(s.timeouts.readConstant));
}

} // namespace

extern "C" {

int16_t UniversalOpenCom(int16_t portNumber, int32_t baudRate, int16_t converterType, uint8_t parity,
                         uint8_t stopBits) {
    int16_t status = 0;
    ConnectionState* sp = currentOrNewState(status);
    if (!sp)
        return status;
    ConnectionState& s = *sp;
    // An open port stays untouched, including its stored number and baud rate.
    if (s.handle == HandleState::Open)
        return -2;
    s.portNumber = -1;
    s.baudRate = baudRate;
    s.retryCount = 3;
    s.handle = HandleState::Failed;
    if (converterType < 0 || converterType > kHighestConverterType)
        return -6;
    s.converterType = static_cast<uint8_t>(converterType);
    s.settings = PortSettings{};
    s.requestBuffer.fill(0);
    s.replyBuffer.fill(0);
    s.replyLength = 0;
    s.clockGranularity = measureClockGranularity();
    const ConverterTraits traits = converterTraits(converterType);
    s.slowConverter = traits.slow;
    s.longLatencyConverter = traits.longLatency;
    s.echo = traits.echo;
    s.modem = false;
    if (portNumber < 1 || portNumber > kHighestPort)
        return -1;

    if (const int16_t opened = openThreadPort(s, portNumber, {.other = -21, .logged = true}); opened != 0)
        return opened;
    SerialPort& port = *s.port;

    diag(s, "BuildCommDCBW");
    s.settings.baudRate = baudRate;
    s.settings.parity = parity;
    s.settings.stopBits = stopBits;
    s.settings.dtrOn = true;
    s.settings.rtsOn = traits.rtsOn;
    s.settings.ctsOutFlow = traits.ctsFlow;
    s.rs232Converter = traits.rs232;
    s.lastSystemError = 0;

    diag(s, "Handle Gültig");
    s.timeouts = timeoutsFor(timingInputsOf(s), 0);
    logTimeouts(s);

    if (!port.configure(baudRate, parity, stopBits, traits.ctsFlow))
        return failOpen(s, "SetCommState", errno, -5);
    port.setDtr(true);
    port.setRts(traits.rtsOn);

    port.clearBreak();
    port.purge();
    port.clearBreak();

    if (!settleBreakAfterOpen(port)) {
        diag(s, "XP-Workaround");
        return failOpen(s, "XP-Workaround", 0, -71);
    }
    if (!port.readSettings())
        return failOpen(s, "GetCommState", errno, -21);

    s.handle = HandleState::Open;
    s.portNumber = portNumber;
    return static_cast<int16_t>(s.clockGranularity);
}

int16_t DXOpenCom(int16_t portNumber, int16_t baudCode, int16_t converterType) {
    int32_t baud;
    switch (baudCode) {
    case 3840:
        baud = 38400;
        break;
    case 4800:
    case 9600:
    case 19200:
        baud = baudCode;
        break;
    default:
        return -12;
    }
    return UniversalOpenCom(portNumber, baud, converterType, 0, 0);
}

int16_t FastOpenCom(int16_t portNumber) {
    int16_t status = 0;
    ConnectionState* sp = currentState(status);
    if (!sp)
        return status;
    ConnectionState& s = *sp;
    if (portNumber < 1 || portNumber > kHighestPort)
        return -1;
    // A second open would leave the first descriptor unreachable.
    if (s.handle == HandleState::Open)
        return -2;
    s.portNumber = portNumber;
    if (const int16_t opened = openThreadPort(s, portNumber, {.other = -21}); opened != 0)
        return opened;
    if (!s.port->readSettings()) {
        s.port.reset();
        s.handle = HandleState::Failed;
        return -21;
    }
    s.handle = HandleState::Open;
    return static_cast<int16_t>(s.clockGranularity);
}

int16_t DXCloseCom(void) {
    int16_t status = 0;
    ConnectionState* sp = currentState(status);
    if (!sp)
        return status;
    ConnectionState& s = *sp;
    if (!s.portOpen())
        return -21;
    SerialPort& port = *s.port;
    port.disableFlowControl();
    port.setRts(false);
    if (s.converterType != 8 || s.modem)
        port.setDtr(false);
    if (s.modem)
        hangUpModem(port);
    port.purge();
    int err = 0;
    const bool closed = port.close(err);
    s.port.reset();
    s.handle = HandleState::Invalid;
    s.portNumber = -1;
    if (!closed) {
        s.lastSystemError = err;
        return err == ENOENT ? -10 : -27;
    }
    return 0;
}

int16_t SearchForComPorts(int16_t* ports, int16_t* count) {
    int16_t status = 0;
    if (!currentState(status))
        return status;
    if (!ports || !count)
        return -33;
    int16_t found = 0;
    for (const auto& [n, path] : PortMap::fromEnvironment().all()) {
        if (n > kHighestPort)
            break;
        if (deviceExists(path))
            ports[found++] = static_cast<int16_t>(n);
    }
    *count = found;
    return found;
}

int32_t SetAdditionalDelay(int32_t milliseconds) {
    int16_t status = 0;
    ConnectionState* s = currentState(status);
    if (!s)
        return status;
    const uint32_t asked = static_cast<uint32_t>(milliseconds);
    s->additionalDelay = asked < 20000u ? asked : 20000u;
    return static_cast<int32_t>(s->additionalDelay);
}

int32_t GetAdditionalDelay(void) {
    int16_t status = 0;
    ConnectionState* s = currentState(status);
    if (!s)
        return status;
    return static_cast<int32_t>(s->additionalDelay);
}

} // extern "C"
