#include "Timing.h"

#include <cmath>
#include <thread>

namespace dx {

namespace {

bool hasExtraWriteTime(int command) {
    switch (command) {
    case 13:
    case 43:
    case 45:
    case 51:
    case 53:
    case 100:
    case 102:
    case 103:
    case 104:
    case 105:
    case 160:
    case 174:
    case 175:
    case 191:
    case 192:
    case 193:
    case 194:
    case 195:
    case 215:
    case 217:
    case 219:
    case 221:
    case 223:
    case 227:
    case 230:
    case 232:
    case 234:
    case 248:
    case 256:
        return true;
    default:
        return false;
    }
}

} // namespace

TimingInputs timingInputsOf(const ConnectionState& state) {
    TimingInputs in;
    in.slowConverter = state.slowConverter;
    in.longLatencyConverter = state.longLatencyConverter;
    in.rs232Converter = state.rs232Converter;
    in.echo = state.echo;
    in.modem = state.modem;
    in.additionalDelay = state.additionalDelay;
    in.baudRate = state.baudRate;
    in.granularity = state.clockGranularity;
    return in;
}

Timeouts timeoutsFor(const TimingInputs& in, int command) {
    uint32_t t;
    bool longBase = false;
    if (in.slowConverter) {
        t = 200;
    } else if (command == 0 || command == 3) {
        t = 40;
    } else if (command == kCommandLongWait) {
        t = 1050;
        longBase = true;
    } else {
        t = 50;
    }
    if (!longBase && hasExtraWriteTime(command))
        t += 50;
    if (in.rs232Converter)
        t += (command == 224 || command == 260) ? 100 : 50;
    if (in.longLatencyConverter)
        t += command == 224 ? 190 : 110;
    if (in.modem)
        t += 1950;
    t += in.additionalDelay;
    if (command == kCommandEchoProbe)
        t += 10;
    if (in.echo)
        t += 10;
    if (in.baudRate == 2400)
        t += 30;
    const double g = in.granularity > 0 ? in.granularity : 1;
    // A whole number of clock steps, at least half a step above T.
    const auto rounded = static_cast<uint32_t>(std::ceil((t + g / 2.0) / g) * g);
    Timeouts out;
    out.readInterval = 0;
    out.readMultiplier = in.modem ? 8 : 5;
    out.writeMultiplier = in.modem ? 8 : 5;
    out.writeConstant = in.additionalDelay + 56;
    out.readConstant = rounded;
    return out;
}

uint32_t quietTimeFor(const TimingInputs& in, int command, int previousCommand, bool isWrite) {
    if (isWrite)
        return in.slowConverter ? 130 : 10;
    if (in.baudRate <= 4800) {
        if (in.slowConverter)
            return 130;
        if (in.rs232Converter || !in.longLatencyConverter)
            return 10;
        return previousCommand == 224 ? 50 : 10;
    }
    return command == 0 ? 0 : 10;
}

uint32_t retryPauseMs(int32_t granularity) {
    const int32_t g = granularity > 0 ? granularity : 1;
    return static_cast<uint32_t>(g * (55 / g + 1) + 1);
}

int32_t measureClockGranularity() {
    const uint32_t start = msClock();
    uint32_t first = start;
    while ((first = msClock()) == start)
        std::this_thread::yield();
    uint32_t second = first;
    while ((second = msClock()) == first)
        std::this_thread::yield();
    return static_cast<int32_t>(second - first) + 1;
}

} // namespace dx
