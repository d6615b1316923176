// Byte-level coding of Dravix bus telegrams as the modules see them: groups of two data
// bytes plus a check byte, the request layout, the reply layout and the value formats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dxsim {

// Check byte of one group: complement of the CRC-8 (polynomial 0x07, MSB first) of the two
// data bytes as they travel on the wire.
uint8_t checkByte(uint8_t x, uint8_t y);

// Wire bytes of one group whose logical first byte is `a` (sent complemented) and second `b`.
std::array<uint8_t, 3> encodeGroup(uint8_t a, uint8_t b);

// Checks the check byte of the group at p and returns the logical bytes (first one complemented
// back); nullopt when the check byte is wrong.
std::optional<std::array<uint8_t, 2>> decodeGroup(const uint8_t* p);

// Length in bytes of a telegram from the length code in the low nibble of byte 2 (0, 2, 4, 6);
// 0 for a code that names no valid length.
int telegramLength(uint8_t byte2);
uint8_t lengthCode(int length);

// A request telegram after its check bytes were verified. b[1..12] are the logical bytes
// (first bytes of groups complemented back), numbered from 1 as on the wire.
struct Request {
    int length = 0;
    std::array<uint8_t, 13> b{};

    uint8_t address() const { return b[1]; }
    uint8_t frameType() const { return b[2] >> 4; }
    uint8_t opcode() const { return b[4]; }
    uint8_t dataByte() const { return b[5]; }
    uint16_t word() const { return uint16_t(b[7] << 8 | b[8]); }
    // 32-bit value of a 12-byte request (bytes 7, 8, 10, 11).
    uint32_t dword() const {
        return uint32_t(b[7]) << 24 | uint32_t(b[8]) << 16 | uint32_t(b[10]) << 8 | b[11];
    }
    // 32-bit value of commands 13 and 14 (bytes 4, 5, 7, 8).
    uint32_t idValue() const {
        return uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[7]) << 8 | b[8];
    }
};

enum class ParseError { None, Incomplete, BadLength, BadCheckByte };

// Parses the telegram at the front of `bytes`. On success fills `out`.
ParseError parseRequest(const std::vector<uint8_t>& bytes, Request& out);

// Wire bytes of a request (used by tests and by the modem's loopback; the modules never send one).
std::vector<uint8_t> buildRequest(uint8_t address, uint8_t frameType,
                                  const std::vector<std::array<uint8_t, 2>>& groups);

// Logical reply: group 1 is (replying address, status byte); later groups are data.
struct Reply {
    std::vector<std::array<uint8_t, 2>> groups;
    std::vector<uint8_t> wire() const;
};

// Status byte of a reply: frame type in the high nibble, length code, bit 0, attention in bit 3.
uint8_t statusByte(uint8_t frameType, int replyLength, bool attention);

Reply positiveAck(uint8_t address);
Reply negativeAck(uint8_t address);

// A measured or set value: scaled counts with decimal places, or an error value
// 100000000 + code (code 0..31).
struct Value {
    int64_t counts = 0;
    int dp = 0;
    bool error = false;
    int errorCode = 0;

    static Value fromDouble(double v, int dp);
    static Value errorValue(int code);
    double toDouble() const;
    bool fits16() const;
};

// 16-bit format (H, L): r = counts + 2048 with the decimal places in bits 7..6 of H, error
// values in the reserved range.
std::array<uint8_t, 2> encode16(const Value& v);
// Decodes a 16-bit word sent by the PC; nullopt for an invalid reserved raw value.
std::optional<Value> decode16(uint8_t h, uint8_t l);

// 32-bit format as a module sends it (exponent field d + 15).
std::array<uint8_t, 4> encode32Read(const Value& v);
// 32-bit format as the PC writes it (exponent field (d - 15) mod 32).
std::optional<Value> decode32Write(uint32_t word);

// Device time: seconds since 1997-01-01 00:00 (module-local time).
constexpr int64_t kEpoch1997Utc = 852076800; // 1997-01-01T00:00:00Z as Unix seconds
double deviceSecondsToOleDate(uint32_t seconds);

std::string hex(const std::vector<uint8_t>& bytes);

} // namespace dxsim
