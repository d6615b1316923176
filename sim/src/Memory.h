// Recorded data of a simulated logger: recordings that grow with the clock, the synthetic
// curves behind them and the coding of memory blocks.
#pragma once

#include "Wire.h"
#include "dxsim/Scenario.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dxsim {

// One recording. Values are not stored: value j was taken at t0 + j * interval and is computed
// from the curve, so weeks of data cost nothing. A live recording grows with the clock until it
// is frozen (stopped) or, without ring memory, until its capacity is reached.
struct Recording {
    int64_t t0 = 0; // device seconds of value 0
    int interval = 900;
    int64_t capacity = 0; // values per channel this recording may hold
    bool ring = false;
    int64_t frozen = -1; // number of values taken when stopped; -1 while live

    int64_t produced(int64_t now) const;
    int64_t stored(int64_t now) const;
    int64_t firstSeq(int64_t now) const;
    bool full(int64_t now) const { return !ring && produced(now) >= capacity; }
    int64_t newestTime(int64_t now) const { return t0 + (firstSeq(now) + stored(now) - 1) * interval; }
    void freeze(int64_t now);
};

// Measured value of a channel at a device time, corrections applied.
Value curveValue(const ChannelConfig& ch, uint32_t seed, int channelIndex, int64_t time);
// Recorded value number `seq` (taken at `time`): the curve, or now and then an error value.
Value recordedValue(const ChannelConfig& ch, uint32_t seed, int channelIndex, int64_t seq, int64_t time);

// The groups of a memory block after the count group: plain 16-bit words, or the wide-range
// form (header 0x3FFF, decimal places, then one signed word per value) when `wide` is set or a
// value does not fit the plain form.
std::vector<std::array<uint8_t, 2>> encodeBlock(const std::vector<Value>& values, int dp, bool wide);

// Whether every value fits the plain 16-bit block form.
bool fitsPlainBlock(const std::vector<Value>& values);

// Number of values a block with the three-word header (a number, then a device time as low and
// high word) carries for the count byte g: the header takes three of the g groups, except in the
// wide-range form above four groups, whose length beyond the header group is 6g - 9 bytes.
int headeredBlockValues(int groups, bool wide);

// The groups of such a block: in the plain form the three header words and the values; in the
// wide-range form 0x3FFF, the decimal places, the three header words and the values.
std::vector<std::array<uint8_t, 2>> encodeHeaderedBlock(const std::vector<Value>& values, int dp, bool wide,
                                                        uint16_t number, uint32_t seconds);

uint64_t mix64(uint64_t x);

} // namespace dxsim
