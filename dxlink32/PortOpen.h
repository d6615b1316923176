// What the open calls share: the converter types' line handling, opening the
// device of a port number into the thread's record, and giving a port up again.
#pragma once

#include "SerialPort.h"
#include "State.h"

#include <cstdint>
#include <memory>

namespace dx {

// Highest converter type of a local port, and of the remote site behind a modem.
constexpr int kHighestConverterType = 10;
constexpr int kHighestRemoteConverterType = 9;

// How a converter type drives and reads the line.
struct ConverterTraits {
    bool ctsFlow;     // output waits for CTS
    bool rtsOn;       // RTS raised while open (the RS-232 converter without echo needs it low)
    bool echo;        // the converter echoes every request
    bool slow;        // needs the longer quiet times
    bool longLatency; // answers the identity commands a byte late
    bool rs232;       // a point-to-point line: no bus nodes behind it
};

// The traits of converter type 0..kHighestConverterType; the caller checks the range.
ConverterTraits converterTraits(int type);

// The device of a port number, opened exclusively, or why it could not be opened.
struct DeviceOpen {
    std::unique_ptr<SerialPort> port; // null when the open failed
    SerialPort::OpenResult result = SerialPort::OpenResult::NotPresent;
    int systemError = 0;
    bool mapped = false; // the number has a device path at all
};
DeviceOpen openMappedDevice(int portNumber);

// How an open call reports its failures.
struct OpenFailures {
    int16_t other = -21; // a failure that is neither a missing device nor one held by another program
    bool logged = false; // whether the failed step goes to the diagnostic file
};

// Opens the device of portNumber into s.port. Returns 0, or -10 when there is no such device,
// -2 when another program holds it, failures.other for anything else; a failure leaves the
// handle at "failed".
int16_t openThreadPort(ConnectionState& s, int portNumber, OpenFailures failures);

// Waits out a break that a freshly opened line may still show; false when it stays.
bool settleBreakAfterOpen(SerialPort& port);

// Closes and releases the thread's port after a failed step: the handle is left at "failed".
void dropPort(ConnectionState& s);

} // namespace dx
