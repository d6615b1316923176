// Values in reply bytes and back, and the coding table of the plain reads and one-word writes.
#include "ValueCoding.h"

#include <cmath>

namespace dx {

uint16_t word78(const uint8_t* b) {
    return static_cast<uint16_t>((b[6] << 8) | b[7]);
}

uint32_t long4(const uint8_t* b, int i, int j) {
    return (uint32_t(b[i]) << 24) | (uint32_t(b[i + 1]) << 16) | (uint32_t(b[j]) << 8) | b[j + 1];
}

Decoded valueOf(const Reply& r, bool frameReply) {
    if (frameReply)
        return r.extended ? decode32(r.b[3], r.b[4], r.b[6], r.b[7]) : decode16(r.b[3], r.b[4]);
    return r.extended ? decode32(r.b[6], r.b[7], r.b[9], r.b[10]) : decode16(r.b[6], r.b[7]);
}

int32_t statusWordMasked(uint16_t w) {
    if (w & 0x1000)
        return 4096;
    if (w & 0x0400)
        return w & 0x8400;
    if (w & 0x0300)
        return w & 0x8300;
    if (w & 0x2000)
        return w & 0xA000;
    return w;
}

bool wordArgument(int32_t v, uint16_t& word) {
    if (v < -32768 || v > 65535)
        return false;
    word = static_cast<uint16_t>(v);
    return true;
}

bool wholeIn(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi && v == std::floor(v);
}

int16_t decimalsOf(const Decoded& d, int32_t& decimals) {
    if (d.status == kStatusInvalidValue)
        return d.status;
    decimals = d.decimals;
    return 0;
}

int16_t writtenWord(const Reply& r, double&, int32_t& value32) {
    value32 = word78(r.b);
    return 0;
}

namespace {

int32_t wordOf(const Reply& r) {
    if (r.extended && r.len >= 12)
        return static_cast<int32_t>(long4(r.b, 6, 9));
    return word78(r.b);
}

int16_t valueAndDecimals(const Decoded& d, double& value, int32_t& value32) {
    value = d.value;
    value32 = d.decimals;
    return d.status;
}

int16_t frameValue(const Reply& r, double& value, int32_t& value32) {
    return valueAndDecimals(valueOf(r, true), value, value32);
}
int16_t operationValue(const Reply& r, double& value, int32_t& value32) {
    return valueAndDecimals(valueOf(r, false), value, value32);
}
int16_t frameDecimals(const Reply& r, double&, int32_t& value32) {
    return decimalsOf(valueOf(r, true), value32);
}
int16_t operationDecimals(const Reply& r, double&, int32_t& value32) {
    return decimalsOf(valueOf(r, false), value32);
}
int16_t wordRead(const Reply& r, double&, int32_t& value32) {
    value32 = wordOf(r);
    return 0;
}
int16_t signedWordRead(const Reply& r, double&, int32_t& value32) {
    const int32_t w = wordOf(r);
    value32 = r.extended ? w : int16_t(w);
    return 0;
}
int16_t writtenSignedWord(const Reply& r, double&, int32_t& value32) {
    value32 = int16_t(word78(r.b));
    return 0;
}
int16_t byte8(const Reply& r, double&, int32_t& value32) {
    value32 = r.b[7];
    return 0;
}
int16_t bytes78(const Reply& r, double& value, int32_t& value32) {
    value = r.b[6];
    value32 = r.b[7];
    return 0;
}
int16_t bytes87(const Reply& r, double& value, int32_t& value32) {
    value = r.b[7];
    value32 = r.b[6];
    return 0;
}
// A word of two fields: its low lowBits bits in the double, the bits above in the 32-bit value.
template <int lowBits> int16_t twoFields(const Reply& r, double& value, int32_t& value32) {
    const uint16_t w = word78(r.b);
    value = w & ((1 << lowBits) - 1);
    value32 = w >> lowBits;
    return 0;
}
int16_t bit7(const Reply& r, double&, int32_t& value32) {
    value32 = (r.b[6] >> 7) & 1;
    return 0;
}
int16_t date(const Reply& r, double& value, int32_t&) {
    value = deviceSecondsToOleDate(long4(r.b, 6, 9));
    return 0;
}

bool wordFromValue32(double, int32_t value32, uint16_t& w) {
    return wordArgument(value32, w);
}
bool wordFromValue(double value, int32_t, uint16_t& w) {
    if (!wholeIn(value, -32768, 65535))
        return false;
    w = static_cast<uint16_t>(static_cast<int32_t>(value));
    return true;
}
template <int lowBits> bool fromTwoFields(double value, int32_t value32, uint16_t& w) {
    if (!wholeIn(value, 0, (1 << lowBits) - 1) || value32 < 0 || value32 >= (1 << (16 - lowBits)))
        return false;
    w = static_cast<uint16_t>((value32 << lowBits) | static_cast<int32_t>(value));
    return true;
}
bool byteFromValue(double value, int32_t, uint16_t& w) {
    if (!wholeIn(value, 0, 239))
        return false;
    w = static_cast<uint16_t>(value);
    return true;
}
bool bytesFromBoth(double value, int32_t value32, uint16_t& w) {
    if (!wholeIn(value, 0, 239) || value32 < 0 || value32 > 239)
        return false;
    w = static_cast<uint16_t>((static_cast<int>(value) << 8) | value32);
    return true;
}

constexpr Coding kCodings[] = {
    {Kind::FrameValue, nullptr, false, frameValue},
    {Kind::FrameDecimals, nullptr, false, frameDecimals},
    {Kind::Value, nullptr, false, operationValue},
    {Kind::Decimals, nullptr, false, operationDecimals},
    {Kind::Word, nullptr, false, wordRead},
    {Kind::WordSigned, nullptr, false, signedWordRead},
    {Kind::Byte8, nullptr, false, byte8},
    {Kind::Bytes78, nullptr, false, bytes78},
    {Kind::Bytes87, nullptr, false, bytes87},
    {Kind::Field13, nullptr, false, twoFields<13>},
    {Kind::ReadDate, nullptr, false, date},
    // One word after the data byte.
    {Kind::WriteWord, wordFromValue32, true, writtenWord},
    {Kind::WriteWordSigned, wordFromValue32, true, writtenSignedWord},
    {Kind::Bit7, wordFromValue, false, bit7},
    {Kind::Flag15, fromTwoFields<15>, true, twoFields<15>},
    {Kind::Bytes78Write, byteFromValue, false, bytes78},
    {Kind::TwoBytesWrite, bytesFromBoth, false, bytes78},
    {Kind::Field13Write, fromTwoFields<13>, false, twoFields<13>},
};

} // namespace

const Coding* codingOf(Kind kind) {
    for (const Coding& c : kCodings)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

} // namespace dx
