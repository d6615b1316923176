#include "Wire.h"

#include <cmath>
#include <cstdio>

namespace dxsim {

uint8_t checkByte(uint8_t x, uint8_t y) {
    unsigned r = unsigned(x) << 8 | y;
    for (int i = 0; i < 16; ++i) {
        if (r & 0x8000)
            r = ((r ^ 0x0380) << 1) & 0xFFFF;
        else
            r = (r << 1) & 0xFFFF;
    }
    return uint8_t(~(r >> 8));
}

std::array<uint8_t, 3> encodeGroup(uint8_t a, uint8_t b) {
    uint8_t x = uint8_t(~a);
    return {x, b, checkByte(x, b)};
}

std::optional<std::array<uint8_t, 2>> decodeGroup(const uint8_t* p) {
    if (checkByte(p[0], p[1]) != p[2])
        return std::nullopt;
    return std::array<uint8_t, 2>{uint8_t(~p[0]), p[1]};
}

int telegramLength(uint8_t byte2) {
    switch (byte2 & 0x0F) {
    case 0:
        return 3;
    case 2:
        return 6;
    case 4:
        return 9;
    case 6:
        return 12;
    default:
        return 0;
    }
}

uint8_t lengthCode(int length) {
    return uint8_t((length / 3 - 1) * 2);
}

ParseError parseRequest(const std::vector<uint8_t>& bytes, Request& out) {
    if (bytes.size() < 3)
        return ParseError::Incomplete;
    if (checkByte(bytes[0], bytes[1]) != bytes[2])
        return ParseError::BadCheckByte;
    int len = telegramLength(bytes[1]);
    if (len == 0)
        return ParseError::BadLength;
    if (int(bytes.size()) < len)
        return ParseError::Incomplete;
    Request r;
    r.length = len;
    for (int g = 0; g < len / 3; ++g) {
        auto d = decodeGroup(&bytes[size_t(g) * 3]);
        if (!d)
            return ParseError::BadCheckByte;
        r.b[size_t(g) * 3 + 1] = (*d)[0];
        r.b[size_t(g) * 3 + 2] = (*d)[1];
        r.b[size_t(g) * 3 + 3] = bytes[size_t(g) * 3 + 2];
    }
    out = r;
    return ParseError::None;
}

std::vector<uint8_t> buildRequest(uint8_t address, uint8_t frameType,
                                  const std::vector<std::array<uint8_t, 2>>& groups) {
    int len = int(groups.size() + 1) * 3;
    std::vector<uint8_t> out;
    auto g1 = encodeGroup(address, uint8_t(frameType << 4 | lengthCode(len)));
    out.insert(out.end(), g1.begin(), g1.end());
    for (const auto& g : groups) {
        auto w = encodeGroup(g[0], g[1]);
        out.insert(out.end(), w.begin(), w.end());
    }
    return out;
}

std::vector<uint8_t> Reply::wire() const {
    std::vector<uint8_t> out;
    out.reserve(groups.size() * 3);
    for (const auto& g : groups) {
        auto w = encodeGroup(g[0], g[1]);
        out.insert(out.end(), w.begin(), w.end());
    }
    return out;
}

uint8_t statusByte(uint8_t frameType, int replyLength, bool attention) {
    // The length code has two bits; a memory block announces the 9 bytes of its normal part.
    const int code = replyLength > 12 ? lengthCode(9) : lengthCode(replyLength);
    return uint8_t(frameType << 4 | code | 1 | (attention ? 8 : 0));
}

Reply positiveAck(uint8_t address) {
    return Reply{{{address, 0x41}}};
}
Reply negativeAck(uint8_t address) {
    return Reply{{{address, 0x51}}};
}

Value Value::fromDouble(double v, int dp) {
    double scaled = v * std::pow(10.0, dp);
    scaled += scaled >= 0 ? 0.5 + 0.000001 : -0.5 - 0.000001;
    Value out;
    out.counts = int64_t(scaled);
    out.dp = dp;
    return out;
}

Value Value::errorValue(int code) {
    Value out;
    out.error = true;
    out.errorCode = code;
    return out;
}

double Value::toDouble() const {
    if (error)
        return 100000000.0 + errorCode;
    return double(counts) / std::pow(10.0, dp);
}

bool Value::fits16() const {
    return error || (counts >= -2048 && counts <= 14000);
}

std::array<uint8_t, 2> encode16(const Value& v) {
    int r = v.error ? 16352 + (v.errorCode & 31) : int(v.counts + 2048);
    return {uint8_t((v.dp & 3) << 6 | ((r >> 8) & 0x3F)), uint8_t(r & 0xFF)};
}

std::optional<Value> decode16(uint8_t h, uint8_t l) {
    int r = (h & 0x3F) << 8 | l;
    if (r > 16048)
        return std::nullopt;
    Value v;
    v.dp = h >> 6;
    v.counts = r - 2048;
    return v;
}

std::array<uint8_t, 4> encode32Read(const Value& v) {
    uint32_t e;
    if (v.error) {
        e = 133570784u + uint32_t(v.errorCode & 31);
    } else {
        int64_t n = v.counts - (int64_t(1) << 25);
        e = uint32_t(n) & 0x7FFFFFF;
    }
    uint32_t w = uint32_t((v.dp + 15) & 31) << 27 | e;
    return {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)};
}

std::optional<Value> decode32Write(uint32_t word) {
    int d = int(((word >> 27) + 15) & 31);
    if (d > 9)
        return std::nullopt;
    int64_t n = int64_t(word & 0x7FFFFFF) - (int64_t(1) << 25);
    if (n >= (int64_t(1) << 26))
        n -= int64_t(1) << 27;
    Value v;
    v.dp = d;
    v.counts = n;
    return v;
}

double deviceSecondsToOleDate(uint32_t seconds) {
    return seconds / 86400.0 + 35431.0;
}

std::string hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        out += buf;
    }
    return out;
}

} // namespace dxsim
