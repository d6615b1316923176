// Values in the bytes of a checked reply and the words a write sends: where a reply carries its
// value, and the codings of the plain reads and the one-word writes.
#pragma once

#include "Commands.h"
#include "Encoding.h"
#include "Exchange.h"

#include <cstdint>

namespace dx {

// The word of bytes 7, 8.
uint16_t word78(const uint8_t* b);

// Bytes i, i+1, j, j+1 as one big-endian number.
uint32_t long4(const uint8_t* b, int i, int j);

// Value at bytes 4.. (frame-type replies) or 7.. (operation-code replies).
Decoded valueOf(const Reply& r, bool frameReply);

// An error value still tells the decimal places; only a reserved value without a meaning fails.
int16_t decimalsOf(const Decoded& d, int32_t& decimals);

// The status word with only the bits of its most important condition.
int32_t statusWordMasked(uint16_t w);

// A 32-bit argument as a word (signed or unsigned); false when it fits neither.
bool wordArgument(int32_t v, uint16_t& word);

// Whether v is a whole number in [lo, hi].
bool wholeIn(double v, double lo, double hi);

// Takes a checked reply apart into the caller's double and 32-bit value; returns 0 or the status
// that the reply stands for.
using Decoder = int16_t (*)(const Reply& r, double& value, int32_t& value32);

// Builds the word that a write sends from the caller's values; false when they are out of range.
using WordEncoder = bool (*)(double value, int32_t value32, uint16_t& word);

// The word of bytes 7, 8 that a write sent and the module stored.
int16_t writtenWord(const Reply& r, double& value, int32_t& value32);

struct Coding {
    Kind kind;
    WordEncoder encode; // null: a read, whose request carries no more than the data byte
    bool echoesWord;    // the reply must carry the written word back
    Decoder decode;
};

// The coding of a plain read or one-word write, or nullptr for a kind with a function of its own.
const Coding* codingOf(Kind kind);

} // namespace dx
