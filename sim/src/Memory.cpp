/*
 * Models recording memory as counts over time rather than stored samples, and generates every
 * sample on demand. curveValue gives a deterministic channel value for any time from the seed.
 * recordedValue adds reproducible error values keyed by sequence number. Recording's produced,
 * stored and firstSeq give the sequence window a reader sees, and freeze fixes it. The encoders
 * lay values out as plain 16-bit words or as wide-range block words.
 */
#include "Memory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxsim {

// Counts one value per interval including the one at t0, so t0 0, interval 60 and now 130 give 3.
// A frozen count wins, and without a ring the count stops at capacity.
int64_t Recording::produced(int64_t now) const {
    if (frozen >= 0)
        return frozen;
    if (now < t0 || interval <= 0)
        return 0;
    int64_t n = (now - t0) / interval + 1;
    return ring ? n : std::min(n, capacity);
}

int64_t Recording::stored(int64_t now) const {
    return std::min(produced(now), capacity);
}

// The first sequence number still held in a ring: 250 produced with capacity 200 gives 50.
int64_t Recording::firstSeq(int64_t now) const {
    return produced(now) - stored(now);
}

void Recording::freeze(int64_t now) {
    // Only the first freeze takes effect.
    if (frozen < 0)
        frozen = produced(now);
}

// A 64-bit mixing hash; the same input always gives the same output, which keeps generated values
// reproducible.
uint64_t mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

Value curveValue(const ChannelConfig& ch, uint32_t seed, int channelIndex, int64_t time) {
    const double day = double(time) / 86400.0;
    // A per-channel phase in [0, 1) for the slow wave.
    const double phase = double(mix64(seed * 131u + unsigned(channelIndex)) % 1000) / 1000.0;
    // The daily wave crosses zero at 0.375 of a day and peaks at 0.625.
    const double daily = std::sin(2 * std::numbers::pi * (day - 0.375));
    const double slow = std::sin(2 * std::numbers::pi * (day / 5.3 + phase));
    double v = ch.base;
    switch (ch.curve) {
    case Curve::Temperature:
        v = ch.base + ch.amplitude * daily + 0.3 * ch.amplitude * slow;
        break;
    case Curve::Humidity:
        v = std::clamp(ch.base - ch.amplitude * daily + 0.4 * ch.amplitude * slow, 0.0, 100.0);
        break;
    case Curve::Constant:
        break;
    case Curve::Ramp:
        v = ch.base + ch.amplitude * std::fmod(day, 30.0);
        break;
    }
    // Slope is a percentage (100 leaves the value unchanged), then the offset is added. A pulse
    // channel replaces all of this with its count.
    v = v * ch.slope / 100.0 + ch.offset;
    if (ch.pulses)
        v = double(*ch.pulses);
    return Value::fromDouble(v, ch.dp);
}

Value recordedValue(const ChannelConfig& ch, uint32_t seed, int channelIndex, int64_t seq, int64_t time) {
    if (ch.errorRate > 0) {
        // Keyed by sequence number rather than time, so a given stored value is an error on every
        // read.
        uint64_t h = mix64(uint64_t(seed) << 40 ^ uint64_t(channelIndex) << 32 ^ uint64_t(seq));
        if (double(h % 1000000) / 1000000.0 < ch.errorRate) {
            static constexpr int codes[] = {0, 1, 10, 11, 12};
            return Value::errorValue(codes[(h >> 24) % 5]);
        }
    }
    return curveValue(ch, seed, channelIndex, time);
}

namespace {

bool fitsPlain(const Value& v) {
    // Plain words take counts from -2048 up to 11951; error values always fit.
    return v.error || (v.counts >= -2048 && v.counts + 2048 < 14000);
}

std::array<uint8_t, 2> word(int v) {
    return {uint8_t((v >> 8) & 0xFF), uint8_t(v & 0xFF)};
}

// Error values map to 32001 + code. Counts are rescaled to dp, so 1234 at dp 1 becomes 12340 at dp
// 2. That is beyond 19999, so the word is 12340/10 + 12000 = 13234. Within ±19999 the counts are
// shifted by -6000.
int wideWord(const Value& v, int dp) {
    if (v.error)
        return 32001 + v.errorCode;
    int64_t c = v.counts;
    // Rescale to the block's decimal places.
    for (int d = v.dp; d < dp; ++d)
        c *= 10;
    for (int d = v.dp; d > dp; --d)
        c /= 10;
    if (c >= -19999 && c <= 19999)
        return int(c - 6000);
    if (c > 19999)
        return int(std::min<int64_t>(c / 10 + 12000, 32000));
    return int(std::max<int64_t>(c / 10 - 24000, -32768));
}

} // namespace

bool fitsPlainBlock(const std::vector<Value>& values) {
    return std::all_of(values.begin(), values.end(), fitsPlain);
}

std::vector<std::array<uint8_t, 2>> encodeBlock(const std::vector<Value>& values, int dp, bool wide) {
    if (!wide)
        wide = !fitsPlainBlock(values);
    std::vector<std::array<uint8_t, 2>> out;
    if (!wide) {
        for (const auto& v : values)
            out.push_back(encode16(v));
        return out;
    }
    // A wide block begins with a marker group and the decimal places.
    out.push_back({0x3F, 0xFF});
    out.push_back(word(dp));
    for (const auto& v : values)
        out.push_back(word(wideWord(v, dp)));
    return out;
}

int headeredBlockValues(int groups, bool wide) {
    // Gives how many values a headered block of the given group count holds.
    if (wide && groups > 4)
        return 2 * groups - 7;
    return groups - 3;
}

std::vector<std::array<uint8_t, 2>> encodeHeaderedBlock(const std::vector<Value>& values, int dp, bool wide,
                                                        uint16_t number, uint32_t seconds) {
    auto out = encodeBlock(values, dp, wide);
    const std::array<std::array<uint8_t, 2>, 3> header = {word(number), word(int(seconds & 0xFFFF)),
                                                          word(int(seconds >> 16))};
    // The three header groups go after a wide block's two leading groups, or at the front of a
    // plain block.
    out.insert(out.begin() + (wide ? 2 : 0), header.begin(), header.end());
    return out;
}

} // namespace dxsim
