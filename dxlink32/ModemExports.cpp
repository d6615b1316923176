// Modem exports: initialisation text, dial with password prompt, line check.
#include "Modem.h"
#include "PortOpen.h"
#include "SerialPort.h"
#include "State.h"
#include "Timing.h"
#include "dxlink32_portmap.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

using namespace dx;

namespace {

// Answers written back into caller buffers stay below this (the buffers hold about 220 bytes).
constexpr size_t kAnswerRoom = 219;

class PortLine : public ModemLine {
public:
    explicit PortLine(SerialPort& port) : port_(port) {}
    int write(const std::string& bytes) override {
        return port_.write(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                           static_cast<int>(56 + 8 * bytes.size()));
    }
    int read(char* buffer, int count, int timeoutMs) override {
        return port_.read(reinterpret_cast<uint8_t*>(buffer), count, timeoutMs);
    }
    void purge() override { port_.purge(); }
    uint32_t nowMs() override { return msClock(); }
    void pauseMs(int ms) override { sleepMs(static_cast<uint32_t>(std::max(ms, 0))); }

private:
    SerialPort& port_;
};

thread_local ModemSession t_session;

void copyAnswer(char* buffer, const std::string& answer) {
    const size_t n = std::min(answer.size(), kAnswerRoom);
    std::memcpy(buffer, answer.data(), n);
    buffer[n] = 0;
}

// Overwrites memory that held a secret so that it is not left behind (the
// volatile access keeps the compiler from dropping the stores).
void wipe(void* data, size_t size) {
    volatile char* p = static_cast<volatile char*>(data);
    for (size_t i = 0; i < size; ++i)
        p[i] = 0;
}

void wipe(std::string& text) {
    wipe(text.data(), text.capacity());
    text.clear();
}

void appendInPlace(char* buffer, const char* tail) {
    const size_t len = strnlen(buffer, kAnswerRoom - std::strlen(tail));
    std::strcpy(buffer + len, tail);
}

} // namespace

namespace dx {

// Hang-up for DXCloseCom on a modem line.
void hangUpModem(SerialPort& port) {
    PortLine line(port);
    modemHangUp(line, !port.carrierLost());
}

} // namespace dx

extern "C" {

int16_t DXModemInitString(int16_t portNumber, char* text) {
    int16_t status = 0;
    ConnectionState* sp = currentState(status);
    if (!sp)
        return status;
    if (!text)
        return -33;
    ConnectionState& s = *sp;
    appendInPlace(text, "\r\n");

    SerialPort* port = nullptr;
    std::unique_ptr<SerialPort> own;
    if (s.portOpen()) {
        port = s.port.get();
    } else if (portNumber >= 1 && portNumber <= 9) {
        // The initialisation addresses the single-digit ports only.
        own = openMappedDevice(portNumber).port;
        port = own.get();
    }
    if (!port)
        return -4;
    int16_t result = 0;
    if (!port->configure(38400, 0, 0, false)) {
        result = -5;
    } else {
        port->setDtr(true);
        port->setRts(true);
        PortLine line(*port);
        std::string answer;
        result = modemInitDialogue(line, text, answer);
        copyAnswer(text, answer);
    }
    port->purge();
    int err = 0;
    const bool closed = port->close(err);
    if (!own) {
        s.port.reset();
        s.modem = false;
        s.portNumber = -1;
    }
    s.handle = HandleState::Failed;
    if (!closed && result == 0)
        return -27;
    return result;
}

int16_t DXModemOpenCom(int16_t portNumber, int16_t converterType, char* dialText) {
    int16_t status = 0;
    ConnectionState* sp = currentState(status);
    if (!sp)
        return status;
    ConnectionState& s = *sp;
    s.retryCount = 1;
    if (s.handle == HandleState::Open)
        return -2;
    s.handle = HandleState::Failed;
    if (converterType < 0 || converterType > kHighestRemoteConverterType)
        return -6;
    if (!dialText)
        return -33;

    const ConverterTraits traits = converterTraits(converterType);
    s.converterType = static_cast<uint8_t>(converterType);
    s.settings = PortSettings{};
    s.settings.baudRate = 38400;
    s.settings.dtrOn = true;
    s.settings.rtsOn = true;
    s.baudRate = 38400;
    s.rs232Converter = traits.rs232;
    s.slowConverter = traits.slow;
    s.longLatencyConverter = traits.longLatency;
    s.echo = traits.echo;
    s.modem = true;
    s.clockGranularity = measureClockGranularity();
    if (portNumber < 1 || portNumber > kHighestPort)
        return -1;

    if (const int16_t opened = openThreadPort(s, portNumber, {.other = -3}); opened != 0) {
        s.modem = false;
        return opened;
    }
    SerialPort& port = *s.port;
    port.watchForCarrierLoss();
    s.timeouts = timeoutsFor(timingInputsOf(s), 0);
    port.purge();
    port.clearBreak();
    if (!settleBreakAfterOpen(port)) {
        dropPort(s);
        return -71;
    }
    if (!port.configure(38400, 0, 0, false)) {
        dropPort(s);
        return -5;
    }
    port.setDtr(true);
    port.setRts(true);
    if (!port.readSettings()) {
        dropPort(s);
        return -21;
    }
    s.handle = HandleState::Open;
    s.portNumber = portNumber;

    appendInPlace(dialText, "\r");
    PortLine line(port);
    std::string answer;
    const int16_t result = modemDial(line, dialText, t_session, answer);
    copyAnswer(dialText, answer);
    if (result == 0)
        return static_cast<int16_t>(s.clockGranularity);
    if (result == -57)
        return result;
    dropPort(s);
    return result;
}

int16_t DXModemEnterPassword(char* password) {
    int16_t status = 0;
    ConnectionState* sp = currentState(status);
    if (!sp)
        return status;
    ConnectionState& s = *sp;
    if (!s.portOpen() || !s.modem || !t_session.passwordPrompt)
        return -3;
    if (!password)
        return -33;
    appendInPlace(password, "\r");
    PortLine line(*s.port);
    std::string answer;
    std::string secret = password;
    const int16_t result = modemEnterPassword(line, secret, t_session, answer);
    // The caller's buffer gets the answer; nothing of the password may stay
    // in it behind a shorter answer, nor in the library's copy.
    wipe(password, secret.size());
    wipe(secret);
    copyAnswer(password, answer);
    return result;
}

int16_t DXModemCheckLine(void) {
    int16_t status = 0;
    ConnectionState* sp = currentState(status);
    if (!sp)
        return status;
    ConnectionState& s = *sp;
    if (!s.portOpen() || !s.modem)
        return -3;
    // The modem has said that the remote site is gone: no escape can bring the line back.
    if (s.port->carrierLost())
        return -53;
    PortLine line(*s.port);
    return modemCheckLine(line);
}

} // extern "C"
