// Difference decoders and memory block value coding, with their exports.
#include "Decoding.h"

#include "State.h"

#include <cmath>

namespace dx {

// For example, raw 0x1234 with decimals 2 gives 0x1234 | 0x8000 = 0x9234; any raw bits above bit
// 13 are dropped first.
int32_t decodierung1(int32_t raw, int32_t decimals) {
    return (raw & 0x3FFF) | (decimals * 16384);
}

int16_t deCodieren(int32_t previous, int32_t word, int32_t* out, int16_t fallback) {
    // Only the low 16 bits count. Bit 15 set returns fallback; bit 14 clear is an absolute 14-bit
    // value; otherwise the word holds two differences.
    const uint32_t w = static_cast<uint32_t>(word) & 0xFFFF;
    if (w & 0x8000)
        return fallback;
    if ((w & 0x4000) == 0) {
        // The new value keeps previous's bits 15..14, which are its decimal places: previous
        // 0x8100 with word 0x0123 gives 0x8123.
        out[0] = (previous & 0xC000) | static_cast<int32_t>(w & 0x3FFF);
        return 1;
    }
    return decodierung2(word, previous, out);
}

int16_t decodierung2(int32_t word, int32_t previous, int32_t* out) {
    const int32_t w = word & 0xFFFF;
    // Bits 13..7 and 6..0 are each a difference offset by 64 (field 0..127 means -64..+63), and
    // both count from previous: fields 70 and 60 give previous+6 and previous-4.
    out[0] = previous + ((w >> 7) & 0x7F) - 64;
    out[1] = previous + (w & 0x7F) - 64;
    return 2;
}

int16_t decodierung3(int32_t word, int32_t previous, int32_t* out) {
    const int32_t w = word & 0xFFFF;
    // Two 5-bit differences offset by 16 (-16..+15) and a last 4-bit one offset by 8 (-8..+7),
    // each added to the value before it.
    const int32_t a = ((w >> 9) & 0x1F) - 16;
    const int32_t b = ((w >> 4) & 0x1F) - 16;
    out[0] = previous + a;
    out[1] = previous + a + b;
    out[2] = previous + a + b + (w & 0xF) - 8;
    return 3;
}

int16_t decodierung4(int32_t word, int32_t previous, int32_t* out) {
    const int32_t w = word & 0xFFFF;
    // Bits 13..11 give 1..8 copies of previous, bits 10..3 give q offset by 64, bits 2..0 give
    // 0..7 copies of q, so at most 15 values. Word 0x1A33 gives 4 copies of previous, then 3 of
    // previous+6.
    const int32_t copies = ((w >> 11) & 7) + 1;
    const int32_t q = previous + ((w >> 3) & 0xFF) - 64;
    const int32_t after = w & 7;
    int n = 0;
    for (int i = 0; i < copies; ++i)
        out[n++] = previous;
    for (int i = 0; i < after; ++i)
        out[n++] = q;
    return static_cast<int16_t>(n);
}

double decodePlainBlockWord(uint8_t high, uint8_t low) {
    const int w = high * 256 + low;
    // Decimal places come from the top two bits (high / 64). With 1 decimal place, r = 3048 gives
    // (3048 - 2048) / 10 = 100.0; r from 16352 on maps to 100000000 upward.
    const int r = w & 0x3FFF;
    if (r < 14000)
        return (r - 2048) / std::pow(10.0, high / 64);
    if (r < 16352)
        return 100000019.0;
    return r + 99983648.0;
}

double decodeWideBlockWord(int16_t h, int d) {
    // The four ranges join without a gap: 13999 gives 19999 / 10^d, while 14000 gives 2000 /
    // 10^(d-1) = 20000 / 10^d. Likewise -26000 gives -20000 / 10^d, and 32001 gives 100000000.
    if (h > 32000)
        return h + 99967999.0;
    if (h < -25999)
        return (h + 24000) / std::pow(10.0, d - 1);
    if (h < 14000)
        return (h + 6000) / std::pow(10.0, d);
    return (h - 12000) / std::pow(10.0, d - 1);
}

} // namespace dx

using namespace dx;

extern "C" {

int16_t DeCodieren(int32_t previous, int32_t word, int32_t* values, int16_t fallback) {
    int16_t status = 0;
    // A thread without a state record gets back the status from currentState, before values is
    // looked at; a null values gives -33.
    if (!currentState(status))
        return status;
    if (!values)
        return -33;
    return deCodieren(previous, word, values, fallback);
}

// This export alone needs no thread state.
int32_t Decodierung1(int32_t raw, int32_t decimals) {
    return decodierung1(raw, decimals);
}

int16_t Decodierung2(int32_t word, int32_t /*unused*/, int32_t previous, int32_t* values) {
    int16_t status = 0;
    if (!currentState(status))
        return status;
    if (!values)
        return -33;
    return decodierung2(word, previous, values);
}

int16_t Decodierung3(int32_t word, int32_t /*unused*/, int32_t previous, int32_t* values) {
    int16_t status = 0;
    if (!currentState(status))
        return status;
    if (!values)
        return -33;
    return decodierung3(word, previous, values);
}

int16_t Decodierung4(int32_t word, int32_t /*unused*/, int32_t previous, int32_t* values) {
    int16_t status = 0;
    if (!currentState(status))
        return status;
    if (!values)
        return -33;
    return decodierung4(word, previous, values);
}

} // extern "C"
