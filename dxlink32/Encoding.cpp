/*
 * Converts between measured values and the bus's 16- and 32-bit value words, computes the check
 * byte of each three-byte group, and maps device seconds to OLE dates and back. Both decoders
 * return a Decoded whose status separates measurements, error values and reserved patterns. Both
 * encoders round through scaleToCounts and expect the caller to have checked fits16 or fits32
 * first. The 16-bit word keeps its decimal places in the top two bits of H and the value plus 2048
 * in the remaining 14 bits.
 */
#include "Encoding.h"

#include <cmath>

namespace dx {

namespace {

double pow10(int n) {
    return std::pow(10.0, n);
}

} // namespace

uint8_t checkByte(uint8_t x, uint8_t y) {
    // Shifts the 16-bit word x,y out bit by bit; whenever the top bit is set, 0x0380 is XORed in
    // before the shift. The complemented high byte of what is left is the check byte.
    uint32_t r = (static_cast<uint32_t>(x) << 8) | y;
    for (int i = 0; i < 16; ++i) {
        if (r & 0x8000)
            r = ((r ^ 0x0380) << 1) & 0xFFFF;
        else
            r = (r << 1) & 0xFFFF;
    }
    return static_cast<uint8_t>(~(r >> 8));
}

Decoded decode16(uint8_t h, uint8_t l) {
    Decoded out;
    const int d = h >> 6;
    const int r = ((h & 0x3F) << 8) | l;
    // With h 0x4B and l 0xE8: d = 1 and r = 3048, so the value is (3048 - 2048) / 10 = 100.0.
    if (r <= 16048) {
        out.value = (r - 2048) / pow10(d);
        out.decimals = d;
        return out;
    }
    if (r == 16352 || r == 16353 || (r >= 16362 && r <= 16371)) {
        out.status = kStatusErrorValue;
        // Only the listed codes are error values, mapped so that r 16352 gives 100000000
        // (kErrorValueBase). Any other r above 16048 is reserved and yields kStatusInvalidValue
        // with value 0.
        out.value = r + 99983648.0;
        out.decimals = d;
        return out;
    }
    out.status = kStatusInvalidValue;
    return out;
}

Decoded decode32(uint8_t a, uint8_t b, uint8_t c, uint8_t dd) {
    Decoded out;
    const uint32_t word = (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | dd;
    // The top five bits of A hold the decimal places plus 15, so the field 0..31 means -15..16. e
    // is the low 27 bits, and bit 26 is its sign.
    const int d = int(a >> 3) - 15;
    const uint32_t e = word & 0x07FFFFFF;
    if (e < 133554432u) {
        const int64_t signedE = (e & 0x04000000) ? int64_t(e) - 0x08000000 : int64_t(e);
        out.value = double(signedE + 33554432) / pow10(d);
        out.decimals = d;
        return out;
    }
    if (e == 133570784u || e == 133570785u || (e >= 133570794u && e <= 133570803u)) {
        out.status = kStatusErrorValue;
        // e 133570784 gives 100000000, the first error value.
        out.value = double(e) - 33570784.0;
        out.decimals = d;
        return out;
    }
    out.status = kStatusInvalidValue;
    return out;
}

int64_t scaleToCounts(double v, int decimals) {
    const double scaled = v * pow10(decimals);
    // The nudge carries exact halves past the cut: 1.25 at 1 decimal place gives 12.5 + 0.500001,
    // which truncates to 13, and -1.25 gives -13.
    return static_cast<int64_t>(scaled >= 0 ? scaled + 0.5 + 0.000001 : scaled - 0.5 - 0.000001);
}

bool fits16(double v, int decimals) {
    const double p = pow10(decimals);
    // The 16-bit word carries -2048 to 14000 counts, so at 1 decimal place v may run from -204.8
    // to 1400.0. NaN and infinities fail through isfinite.
    return std::isfinite(v) && v >= -2048.0 / p && v <= 14000.0 / p;
}

bool fits32(double v, int decimals) {
    return std::isfinite(v) && std::fabs(v) < 1e8 / pow10(decimals);
}

void encode16(double v, int decimals, uint8_t& h, uint8_t& l) {
    const int64_t n = scaleToCounts(v, decimals);
    // floor division keeps negative counts in two's complement form: r = n + 2048.
    const int64_t hi = (n >= 0 ? n / 256 : -((-n + 255) / 256));
    // Since 2048 = 8 * 256, adding 8 to the high part adds the 2048 offset. For n = 1000 at 1
    // decimal place: hi = 3, H = 64 + 11 = 0x4B and L = 0xE8, which decode16 reads back as 100.0.
    h = static_cast<uint8_t>((decimals & 3) * 64 + ((hi + 8) & 0x3F));
    l = static_cast<uint8_t>(n & 0xFF);
}

uint32_t encode32(double v, int decimals) {
    const int64_t n = scaleToCounts(v, decimals);
    // The top five bits hold (decimals - 15) reduced into 0..31, and the low 27 bits hold counts +
    // 2^25.
    const uint32_t field = static_cast<uint32_t>(((decimals - 15) % 32 + 32) % 32);
    const uint32_t mantissa = static_cast<uint32_t>((n + 33554432) & 0x07FFFFFF);
    return (field << 27) | mantissa;
}

double deviceSecondsToOleDate(uint32_t seconds) {
    // Each 86400 seconds is one day after the epoch date, so 86400 seconds gives 35432.0.
    return seconds / 86400.0 + kOleDateOfDeviceEpoch;
}

bool oleDateToDeviceSeconds(double date, uint32_t& seconds) {
    // The negated test also refuses NaN, since NaN fails both comparisons.
    if (!(date >= kOleDateOfDeviceEpoch && date <= kOleDateWritableMax))
        return false;
    // Rounds to the nearest second, and clamps at the largest 32-bit count.
    const double s = std::floor((date - kOleDateOfDeviceEpoch) * 86400.0 + 0.5);
    seconds = s >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(s);
    return true;
}

uint32_t joinHalves(int32_t high, int32_t low) {
    // Each half is cut to 16 bits, so high -1 contributes 0xFFFF, not a sign extension.
    return (static_cast<uint32_t>(high & 0xFFFF) << 16) | static_cast<uint32_t>(low & 0xFFFF);
}

} // namespace dx
