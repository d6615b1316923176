// Difference decoders for compressed logger memory and the value coding of memory blocks.
#pragma once

#include <cstdint>

namespace dx {

// Decimal places in bits 15..14 with a 14-bit raw value: raw AND 0x3FFF OR decimals * 16384.
int32_t decodierung1(int32_t raw, int32_t decimals);

// One code word of the absolute (bits 15..14 = 00) or two-difference (01) kind.
// Writes 1 or 2 values to out and returns their number; returns fallback without
// writing when bit 15 is set (the word is of another kind).
int16_t deCodieren(int32_t previous, int32_t word, int32_t* out, int16_t fallback);

// Two differences relative to previous: always 2 values.
int16_t decodierung2(int32_t word, int32_t previous, int32_t* out);

// Three chained differences: always 3 values.
int16_t decodierung3(int32_t word, int32_t previous, int32_t* out);

// A run: 1 to 8 copies of previous, then 0 to 7 copies of a new value q.
// out needs room for 15 values; returns the number written.
int16_t decodierung4(int32_t word, int32_t previous, int32_t* out);
constexpr int kLongestRun = 15;

// One value of a plain memory block from its word (first byte already complemented
// back): a measured value, 100000019 for invalid data, or an error value.
double decodePlainBlockWord(uint8_t high, uint8_t low);

// One value of a wide-range block: the signed word h at d decimal places.
double decodeWideBlockWord(int16_t h, int d);

} // namespace dx
