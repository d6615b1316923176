// Reply timeouts, quiet times and retry pauses of the bus exchange.
#pragma once

#include "State.h"

#include <cstdint>

namespace dx {

// Commands that behave like "any other command" in the timeout rule.
constexpr int kCommandStringTelegram = -1;
// Internal command numbers with their own timeout base.
constexpr int kCommandLongWait = 9998;
constexpr int kCommandEchoProbe = 9999;

struct TimingInputs {
    bool slowConverter = false;
    bool longLatencyConverter = false;
    bool rs232Converter = false;
    bool echo = false;
    bool modem = false;
    uint32_t additionalDelay = 0;
    int32_t baudRate = 4800;
    int32_t granularity = 1;
};

TimingInputs timingInputsOf(const ConnectionState& state);

// The five port timeouts for one try of a command.
Timeouts timeoutsFor(const TimingInputs& in, int command);

// Quiet time (ms) that must have passed since the last reply before a request.
// isWrite: the command writes a value.
uint32_t quietTimeFor(const TimingInputs& in, int command, int previousCommand, bool isWrite);

// Pause before a repeated try: g * (floor(55 / g) + 1) + 1.
uint32_t retryPauseMs(int32_t granularity);

// Measures the step of the millisecond clock plus one.
int32_t measureClockGranularity();

} // namespace dx
