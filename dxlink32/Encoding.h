// Number and time formats of the Dravix bus, shared by the telegram code and the exports.
#pragma once

#include <cstdint>

namespace dx {

// Status codes of decoding and range checks.
constexpr int16_t kStatusErrorValue = -36;   // the reply carries an error value
constexpr int16_t kStatusInvalidValue = -41; // reserved value without a meaning
constexpr int16_t kStatusOutOfRange = -33;

// First error value; decoded values at or above it are error values, not measurements.
constexpr double kErrorValueBase = 100000000.0;

// Check byte of one telegram group with the data bytes x, y as they travel.
uint8_t checkByte(uint8_t x, uint8_t y);

struct Decoded {
    int16_t status = 0; // 0, kStatusErrorValue or kStatusInvalidValue
    double value = 0;   // measured value, or the error value
    int32_t decimals = 0;
};

// 16-bit format from the bytes H, L (first byte already complemented back).
Decoded decode16(uint8_t h, uint8_t l);

// 32-bit format from the bytes A, B, C, D (A first, complemented bytes turned back).
Decoded decode32(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

// v * 10^decimals rounded half away from zero (with the bus's 0.000001 nudge).
int64_t scaleToCounts(double v, int decimals);

// Whether v fits the 16-bit / 32-bit format at the given decimal places.
bool fits16(double v, int decimals);
bool fits32(double v, int decimals);

// 16-bit format of v (caller checked fits16): H and L as sent (H not yet complemented).
void encode16(double v, int decimals, uint8_t& h, uint8_t& l);

// 32-bit format of v (caller checked fits32), most significant byte first.
uint32_t encode32(double v, int decimals);

// Device time (seconds since 1997-01-01 00:00) as an OLE date and back.
constexpr double kOleDateOfDeviceEpoch = 35431.0;
constexpr double kOleDateWritableMax = 85141.26963;
double deviceSecondsToOleDate(uint32_t seconds);
// Returns false when the date lies outside the writable range.
bool oleDateToDeviceSeconds(double date, uint32_t& seconds);

// The 16-bit halves of a 32-bit pattern joined (only the low 16 bits of each count).
uint32_t joinHalves(int32_t high, int32_t low);

} // namespace dx
