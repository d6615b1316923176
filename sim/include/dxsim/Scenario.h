// What a simulated bus holds: converter, loggers with their channels and recordings, bus nodes,
// a system master, a modem in front of it all, and the realism switches. Filled from a scenario
// file (see sim/README.md) or directly in code.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dxsim {

enum class Curve { Temperature, Humidity, Constant, Ramp };

struct ChannelConfig {
    std::string name;                 // up to 16 characters (Latin-1)
    std::optional<int> address;       // default: logger address + channel index
    Curve curve = Curve::Temperature; // synthetic measured values
    double base = 20.0;               // mean value of the curve
    double amplitude = 5.0;           // daily swing (Ramp: change per day)
    int dp = 1;                       // decimal places
    int unit = 1;                     // unit code (1 = degree C, 10 = % RH)
    int measuringKind = 1;            // measured quantity code
    double displayMin = -20.0, displayMax = 70.0;
    double rangeMin = -40.0, rangeMax = 85.0;
    double alarmLow = -10.0, alarmHigh = 40.0;
    int alarmDelay = 0;
    double offset = 0.0, slope = 100.0; // corrections (slope in percent)
    std::optional<int> altitude;        // metres; the channel that carries the altitude
    std::optional<uint32_t> pulses;     // pulse counter channels
    bool wideRange = false;             // memory blocks always in the wide-range form
    bool threeWordHeader = false;       // memory blocks begin with a number and the first value's time
    double errorRate = 0.0;             // share of recorded values that are error values
    bool sensorError = false;           // the current value is an error value
};

struct RecordingConfig {
    int64_t values = 0;
    int interval = 900;
    double endHoursAgo = 0.0; // time of the newest value before the simulator start
};

enum class LoggerState { Stopped = 0, Recording = 1, WaitAlarm = 2, WaitExternal = 4, Timed = 6, Halted = 7 };

struct LoggerConfig {
    uint32_t id = 0x05200001; // ID of channel 1; further channels follow the decimal-coded rule
    int address = 1;          // address of channel 1
    std::vector<ChannelConfig> channels{ChannelConfig{}};
    int programId = 40;
    int version = 63; // tenths: 63 is version 6.3
    bool realTimeClock = true;
    int64_t capacity = 32000; // data sets per channel
    bool ringMemory = false;
    int interval = 900; // seconds
    LoggerState state = LoggerState::Recording;
    double historyDays = 7.0; // how long the running recording has been going at start-up
    int startInMinutes = 0;   // waiting states: minutes until the planned start
    bool names = true;        // keeps channel names (text commands 1 and 2)
    int battery = 90;         // percent
    std::map<int, int> flags; // configuration flags (0, 32, 47, 48, 49) -> 0/1
    bool multiRecording = false;
    int maxRecordings = 16;
    std::vector<RecordingConfig> recordings; // finished recordings of a multi-recording logger
    std::set<int> unsupported;               // command codes the logger answers with a negative acknowledge
    bool lockSettings = false;               // refuses flag and input changes while it records or holds data
    uint16_t statusWord = 0;                 // extra status bits (for example 0x1000 system error)
    std::string node;                        // ID (8 hex digits) of the bus node whose branch carries it
    int branch = 1;
    uint32_t seed = 1; // varies the curves and error values between loggers
};

struct NodeConfig {
    uint32_t id = 0x05800001;
    int address = 1;
    int property = 120;
    int initialChannel = 15; // 15 = every branch off
};

enum class PasswordPrompt { None, Long, LongGerman, Short };

struct DialTarget {
    bool answers = true;
    PasswordPrompt prompt = PasswordPrompt::None;
    std::string password;
};

struct ModemConfig {
    std::map<std::string, DialTarget> numbers; // digits only
    bool acceptsRegisters = true;              // false: "ATS..." gives ERROR (older modems)
    int connectDelayMs = 300;
    int connectBaud = 9600;
};

struct FaultConfig {
    uint32_t seed = 1;
    double corruptRate = 0.0;     // share of replies with one corrupted byte
    double lossRate = 0.0;        // share of replies that are lost
    bool persistentBreak = false; // every request is answered by a break (one zero byte)
    int collideAddress = -1;      // a second module answers at this address as well
    int unplugAfter = -1;         // after this many requests the line goes away, as a USB converter
                                  // pulled out: the pseudo-terminal is closed and its device vanishes
    double byteErrorRate = 0.0;   // share of reply bytes garbled (a noisy line), each on its own
    // The remote site hangs up while the modem is online: after this many requests of a connection
    // (counted from the connect, or from setting the faults on a connection that stands), or at a
    // request with this probability. The request at the drop gets a random part of its reply, then
    // the modem says "NO CARRIER" and is back in command mode; the loggers are out of reach.
    int modemDropAfter = -1;
    double modemDropRate = 0.0;
};

// The longest latency timer a USB converter can be set to.
constexpr int kMaxUsbLatencyMs = 255;

struct Scenario {
    std::string name = "custom";
    int converter = 2; // converter type 0..10
    int baud = 9600;
    bool pacing = false;
    int latencyMs = 2;
    // A USB level converter's latency timer (0: none): bytes for the PC pass in full USB packets
    // at once, what is left of them only this many milliseconds after its last byte came in.
    int usbLatencyMs = 0;
    FaultConfig faults;
    bool master = false; // system master at address 254
    int masterState = 20;
    int masterInitMs = 1500;
    std::vector<LoggerConfig> loggers;
    std::vector<NodeConfig> nodes;
    std::optional<ModemConfig> modem;
};

// ID of channel k (1-based) of a logger whose first channel has `firstId`: the hexadecimal digits
// are read as a decimal number, k - 1 is added and the result is read as hexadecimal again.
uint32_t channelId(uint32_t firstId, int k);

// Converters of these types echo every byte the PC sends.
bool converterEchoes(int type);

} // namespace dxsim
