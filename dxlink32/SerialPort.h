// Serial port on POSIX termios: exclusive open, line settings, control lines,
// reads and writes with total timeouts, purge and line-error counters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dx {

// Line errors seen since the last call of SerialPort::takeLineErrors.
struct LineErrors {
    bool breakSeen = false;
    bool frame = false;
    bool overrun = false;
    bool rxOverflow = false;
    bool parity = false;
    bool any() const { return breakSeen || frame || overrun || rxOverflow || parity; }
};

class SerialPort {
public:
    enum class OpenResult { Ok, NotPresent, Busy, Other };

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device for reading and writing, exclusively (TIOCEXCL + flock), with low latency
    // where the driver has it. errnoOut receives the system error of a failure.
    OpenResult open(const std::string& path, int& errnoOut);
    // Closes, switching low latency off again if the open switched it on; returns false (with errno in
    // errnoOut) when the close failed.
    bool close(int& errnoOut);
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Line settings. parity 0..4 (none, odd, even, mark, space), stopBits 0 one, 1 one and a half, 2 two.
    // Returns false with errno set when the driver refuses them.
    bool configure(int32_t baudRate, uint8_t parity, uint8_t stopBits, bool ctsFlow);
    // Whether the port's settings can be read (a tty that answers).
    bool readSettings();
    // Output flow control off before the close.
    void disableFlowControl();

    // Control lines; quietly ignored where the device has none (pseudo-terminals).
    void setDtr(bool on);
    void setRts(bool on);

    // Discards both queues. While the port watches for a lost carrier, what was still waiting to
    // be read is looked through first.
    void purge();
    // A modem line: every byte read (and every byte a purge discards) is watched for the modem's
    // "NO CARRIER", which says that the remote site is gone and the modem is in command mode.
    void watchForCarrierLoss() { watchCarrier_ = true; }
    bool carrierLost() const { return carrierLost_; }
    // Clears a break state on the line (ignored where unsupported).
    void clearBreak();
    // Line errors since the last call; all false where the driver keeps no counters.
    LineErrors takeLineErrors();

    // Writes all bytes within timeoutMs. Returns the number written, or -1 on a failure.
    int write(const uint8_t* data, int count, int timeoutMs);
    // Reads up to count bytes, returning when count bytes arrived or timeoutMs passed (or, while
    // the port watches for a lost carrier, once the modem said "NO CARRIER").
    // Returns the number read, or -1 on a failure.
    int read(uint8_t* data, int count, int timeoutMs);

private:
    int fd_ = -1;
    bool lowLatencySet_ = false;
    bool countersKnown_ = false;
    int lastFrame_ = 0, lastOverrun_ = 0, lastParity_ = 0, lastBreak_ = 0, lastBufOverrun_ = 0;
    bool watchCarrier_ = false;
    bool carrierLost_ = false;
    std::string recent_; // the last bytes received, for the carrier watch
    void resetCounters();
    void watch(const uint8_t* data, int count);
};

// Outcome of probing whether a device exists (for the port search).
bool deviceExists(const std::string& path);

// The break-settling loop after an open: up to six passes of waiting 125 ms and
// reading the line errors; fails (returns false) when the break is still there
// on the seventh pass. breakPresent reads (and clears) the line state; sleepMs waits.
bool settleBreak(const std::function<bool()>& breakPresent, const std::function<void(int)>& sleepMs,
                 const std::function<void()>& purge);

} // namespace dx
