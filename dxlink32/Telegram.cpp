// Bus telegrams: request coding, one exchange with echo and reply checks,
// decoding per command and the repetition of failed tries.
#include "BlockReply.h"
#include "Commands.h"
#include "Encoding.h"
#include "Log.h"
#include "SerialPort.h"
#include "State.h"
#include "Timing.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using namespace dx;

namespace {

constexpr int16_t kExtendReply = -100;
// The modem said "NO CARRIER": the remote site is gone, no telegram can reach it any more.
constexpr int16_t kNoConnection = -53;

int lengthCode(int len) {
    return (len / 3 - 1) * 2;
}

struct Request {
    std::array<uint8_t, 12> bytes{};
    int len = 3;
};

// Builds a request from its plain bytes: address, frame/length, then the data bytes of groups 2..4.
Request buildRequest(uint8_t address, int frame, const std::vector<uint8_t>& data) {
    Request r;
    r.len = 3 + static_cast<int>(data.size() / 2) * 3;
    std::vector<uint8_t> plain{address, static_cast<uint8_t>((frame << 4) | lengthCode(r.len))};
    plain.insert(plain.end(), data.begin(), data.end());
    for (size_t g = 0; g * 2 + 1 < plain.size(); ++g) {
        r.bytes[g * 3] = static_cast<uint8_t>(~plain[g * 2]);
        r.bytes[g * 3 + 1] = plain[g * 2 + 1];
        r.bytes[g * 3 + 2] = checkByte(r.bytes[g * 3], r.bytes[g * 3 + 1]);
    }
    return r;
}

bool groupOk(const uint8_t* g) {
    return checkByte(g[0], g[1]) == g[2];
}

// What one exchange expects back.
struct Shape {
    int command = 0; // for timeouts and special cases
    uint8_t address = 0;
    bool handheld = false;
    int frame = 0; // frame type of the request
    int op = -1;   // operation code whose echo is checked, -1 none
    int replyLen = 3;
    int extendedLen = 0;
    bool writesValue = false;
    bool block = false;
    // Memory blocks: the count put into the request and where the values go.
    int blockCount = 0;
    double* blockValues = nullptr;
    int blockCapacity = 0;
    int32_t* blockGroups = nullptr;
    int quietMs = -1; // quiet time before the request; -1: the rule for the command
};

// Result of a successful exchange: the reply (bytes 4, 7, 10 complemented back) and its form.
struct Reply {
    const uint8_t* b = nullptr; // 0-based bytes of the reply
    int len = 0;
    bool extended = false;
    uint8_t status = 0;
};

class Exchange {
public:
    Exchange(ConnectionState& s, int16_t* flag) : s_(s), flag_(flag) {}

    // One try of a request. Returns 0 with reply filled, or a status code.
    int16_t once(const Request& rq, const Shape& shape, Reply& reply);
    // One try of a raw memory read: the normal reply, a header group whose raw word gives the
    // length, then the data groups. Returns 0 with the data bytes in data, or a status code.
    int16_t onceRawBlock(const Request& rq, const Shape& shape, std::vector<uint8_t>& data);
    // On a modem line after a failed try: whether the modem has said that the carrier is gone
    // (what is left of its words is read off the line first).
    bool carrierGone();

private:
    // Clears the buffers, purges, sets the timeouts, waits until more than quietMs have passed since
    // the last reply and writes the request.
    int16_t send(const Request& rq, const Shape& shape, uint32_t quietMs);
    // Reads the converter's echo of the request and compares its first echoGroups groups with it;
    // a short echo is an error when shortIsError.
    int16_t checkEcho(const Request& rq, int echoGroups, bool shortIsError);
    // After the first read of a reply (n bytes at the start of the reply buffer): line errors,
    // silence, the time of the reply and the attention flag.
    int16_t replyArrived(int n);
    int readTimeout(int count) const {
        return int(s_.timeouts.readConstant + s_.timeouts.readMultiplier * uint32_t(count));
    }
    int16_t readLineErrors(int received);
    int16_t breakOnCommand14();
    int16_t verify(int expected, int extendedLen, int n, bool& announced);
    void setFlag(uint8_t status) {
        if (status & 0x08)
            *flag_ = 1;
    }

    ConnectionState& s_;
    int16_t* flag_;
};

int16_t Exchange::readLineErrors(int received) {
    SerialPort& port = *s_.port;
    const LineErrors e = port.takeLineErrors();
    if (e.breakSeen) {
        port.clearBreak();
        bool still = true;
        for (int i = 0; i < 6 && still; ++i) {
            sleepMs(125);
            still = port.takeLineErrors().breakSeen;
        }
        if (still)
            return -71;
    }
    if (!e.any())
        return 0;
    std::string text = " Fehlgeschlagen, COM Error Detected: ";
    if (e.breakSeen)
        text += "CE_BREAK\t";
    if (e.frame)
        text += "CE_FRAME\t";
    if (e.overrun)
        text += "CE_OVERRUN\t";
    if (e.rxOverflow)
        text += "CE_RXOVER\t";
    if (e.parity)
        text += "CE_RXPARITY\t";
    diag(s_, text);
    if (e.breakSeen)
        return -13;
    if (e.frame)
        return received == 0 ? -23 : -14;
    if (e.overrun)
        return -15;
    if (e.rxOverflow)
        return -16;
    return -17;
}

int16_t Exchange::breakOnCommand14() {
    SerialPort& port = *s_.port;
    port.clearBreak();
    port.clearBreak();
    for (int i = 0; i < 7; ++i) {
        sleepMs(125);
        if (!port.takeLineErrors().breakSeen)
            return -70;
    }
    return -71;
}

// Checks of a reply longer than 3 bytes; announced is set when the module asks for a longer read.
int16_t Exchange::verify(int expected, int extendedLen, int n, bool& announced) {
    const uint8_t* b = s_.replyBuffer.data();
    const uint8_t st = b[1];
    const int c = lengthCode(expected);
    int16_t result;
    announced = false;
    if ((st & ~0x08) == 0x41) {
        result = -48;
    } else if (n < expected) {
        result = -24;
    } else {
        for (int g = 0; g < expected / 3; ++g) {
            if (!groupOk(b + g * 3)) {
                s_.port->purge();
                return -25;
            }
        }
        result = 0;
    }
    if (!(st & 0x01))
        return -32;
    if (st >= 0xF0) {
        const uint8_t e = b[4];
        if (e == 0) {
            if (result == 0 && (st & 0x06) != c)
                result = -40;
        } else if (result == 0) {
            if (st != 0xF5 && st != 0xFD) {
                if (e + 3 == c || (st & 0x06) == 6)
                    announced = true;
                else
                    result = -40;
            }
        } else {
            announced = true;
        }
        if (announced && expected == 9 && extendedLen == 12)
            result = kExtendReply;
    }
    if ((st & 0x05) == 0x05 && expected == 6 && extendedLen == 9)
        return kExtendReply;
    if (result != 0 && result != kExtendReply)
        s_.port->purge();
    return result;
}

bool Exchange::carrierGone() {
    if (!s_.modem)
        return false;
    s_.port->purge();
    return s_.port->carrierLost();
}

int16_t Exchange::send(const Request& rq, const Shape& shape, uint32_t quietMs) {
    SerialPort& port = *s_.port;
    s_.replyBuffer.fill(0);
    s_.echoBuffer.fill(0);
    s_.replyLength = 0;
    port.purge();
    // Nothing sent over a line whose carrier is gone can be answered: fail at once, not after
    // the modem timeouts of every telegram.
    if (s_.modem && port.carrierLost())
        return kNoConnection;
    s_.timeouts = timeoutsFor(timingInputsOf(s_), shape.command);
    while (msClock() - s_.lastActivity <= quietMs)
        sleepMs(1);
    s_.lastCommand = shape.command;
    std::copy(rq.bytes.begin(), rq.bytes.end(), s_.requestBuffer.begin());

    logTelegram(s_, true, rq.bytes.data(), rq.len);
    const int written = port.write(rq.bytes.data(), rq.len,
                                   int(s_.timeouts.writeConstant + s_.timeouts.writeMultiplier * rq.len));
    if (written < 0)
        return -22;
    if (written < rq.len)
        return -37;
    return 0;
}

int16_t Exchange::checkEcho(const Request& rq, int echoGroups, bool shortIsError) {
    const int got = s_.port->read(s_.echoBuffer.data(), rq.len, readTimeout(rq.len));
    if (got > 0)
        logTelegram(s_, false, s_.echoBuffer.data(), got);
    if (got == 0)
        return -34;
    if (got < 0 || (shortIsError && got < rq.len))
        return -35;
    for (int g = 0; g < echoGroups; ++g)
        if (!groupOk(s_.echoBuffer.data() + g * 3))
            return -42;
    if (std::memcmp(s_.echoBuffer.data(), rq.bytes.data(), size_t(echoGroups * 3)) != 0)
        return -29;
    return 0;
}

int16_t Exchange::replyArrived(int n) {
    const uint8_t* b = s_.replyBuffer.data();
    if (n > 0)
        logTelegram(s_, false, b, n);
    if (const int16_t lineStatus = readLineErrors(n > 0 ? n : 0); lineStatus != 0)
        return lineStatus;
    if (n <= 0)
        return -23;
    s_.lastActivity = msClock();
    s_.replyLength = n;
    if (n >= 2)
        setFlag(b[1]);
    return 0;
}

int16_t Exchange::once(const Request& rq, const Shape& shape, Reply& reply) {
    SerialPort& port = *s_.port;
    uint8_t* b = s_.replyBuffer.data();
    const uint32_t quiet = shape.quietMs >= 0 ? uint32_t(shape.quietMs)
                                              : quietTimeFor(timingInputsOf(s_), shape.command,
                                                             s_.lastCommand, shape.writesValue);
    if (const int16_t st = send(rq, shape, quiet); st != 0)
        return st;
    if (s_.echo) {
        // Only the groups of 3-, 6- and 9-byte requests are compared; of a 12-byte one the first.
        const int groups = rq.len == 3 ? 1 : rq.len == 6 ? 2 : rq.len == 9 ? 3 : 1;
        if (const int16_t st = checkEcho(rq, groups, shape.writesValue); st != 0)
            return st;
    }

    int expected = shape.replyLen;
    int toRead = expected;
    if (s_.longLatencyConverter && (shape.command == 12 || shape.command == 13 || shape.command == 14))
        ++toRead;
    // The first group tells whether a short acknowledge came instead of data; no need to wait for more then.
    const uint32_t start = msClock();
    int n = port.read(b, std::min(3, toRead), readTimeout(toRead));
    if (n == 3 && toRead > 3 && (b[1] & ~0x08) != 0x41 && (b[1] & ~0x08) != 0x51) {
        const int left = readTimeout(toRead) - int(msClock() - start);
        const int more = port.read(b + 3, toRead - 3, std::max(left, 0));
        n = more < 0 ? -1 : n + more;
    }
    if (const int16_t st = replyArrived(n); st != 0)
        return st;

    if (n >= 2 && (b[1] & ~0x08) == 0x51)
        expected = 3;
    if (shape.handheld && n == 3)
        expected = 3;
    if (shape.address > 240 && !shape.handheld && shape.command == 14 && n == 1 && b[0] == 0)
        return breakOnCommand14();
    if (shape.address != 255 && shape.command != 13 && shape.command != 14 &&
        b[0] != static_cast<uint8_t>(~shape.address))
        return -26;

    bool extended = false;
    if (expected == 3) {
        if (!groupOk(b))
            return -25;
        // A first byte of 3 is the handheld address; as a complete short reply it is a refusal.
        if ((b[1] & ~0x08) == 0x51 || (b[0] == 3 && n >= shape.replyLen))
            return -38;
        if ((b[1] & ~0x08) != 0x41)
            return -24;
    } else {
        bool announced = false;
        const int16_t v = verify(expected, shape.extendedLen, n, announced);
        if (v == kExtendReply) {
            if (shape.extendedLen <= n)
                return kExtendReply;
            const int more = port.read(b + n, shape.extendedLen - n, readTimeout(shape.extendedLen - n));
            if (more > 0)
                logTelegram(s_, false, b + n, more);
            if (more < shape.extendedLen - n)
                return kExtendReply;
            n = shape.extendedLen;
            s_.replyLength = n;
            for (int g = 0; g < n / 3; ++g)
                if (!groupOk(b + g * 3))
                    return -25;
            expected = n;
            extended = true;
        } else if (v != 0) {
            return v;
        }
    }

    if (shape.block) {
        int length = n;
        int32_t groups = 0;
        const auto readMore = [&](uint8_t* dst, int want) {
            const int got = port.read(dst, want, readTimeout(want));
            if (got > 0)
                logTelegram(s_, false, dst, got);
            return got;
        };
        const int16_t r = completeBlockReply(b, kReplyBufferSize, length, shape.command, shape.blockCount,
                                             readMore, shape.blockValues, shape.blockCapacity, groups);
        s_.replyLength = length;
        // The quiet time before the next request counts from the block's last byte.
        s_.lastActivity = msClock();
        if (r != 0) {
            if (r == -25)
                port.purge();
            return r;
        }
        if (shape.blockGroups)
            *shape.blockGroups = groups;
        reply.b = b;
        reply.len = length;
        reply.status = b[1];
        return 0;
    }

    for (int i : {3, 6, 9})
        if (i < n)
            b[i] = static_cast<uint8_t>(~b[i]);
    const int frame = b[1] >> 4;
    if (!shape.handheld && frame != shape.frame && expected > 3)
        return -32;
    if (expected > 3 && shape.op >= 0 && shape.frame != 14 && shape.op != 1 && b[3] != shape.op)
        return -39;
    if (expected > 3 && (b[1] & 0x06) != lengthCode(expected) && b[4] == 0)
        return -40;

    reply.b = b;
    reply.len = n;
    reply.extended = extended;
    reply.status = b[1];
    return 0;
}

int16_t Exchange::onceRawBlock(const Request& rq, const Shape& shape, std::vector<uint8_t>& data) {
    SerialPort& port = *s_.port;
    uint8_t* b = s_.replyBuffer.data();
    if (const int16_t st = send(rq, shape, uint32_t(std::max(shape.quietMs, 0))); st != 0)
        return st;
    if (s_.echo) {
        if (const int16_t st = checkEcho(rq, 3, false); st != 0)
            return st;
    }
    const int n = port.read(b, 9, readTimeout(9));
    if (const int16_t st = replyArrived(n); st != 0)
        return st;
    if (shape.address != 255 && b[0] != static_cast<uint8_t>(~shape.address))
        return -26;
    if (n >= 3 && (b[1] & ~0x08) == 0x51 && groupOk(b))
        return -38;
    if (n < 9)
        return -24;
    for (int g = 0; g < 3; ++g)
        if (!groupOk(b + g * 3))
            return -25;
    if (!(b[1] & 0x01))
        return -32;
    if (!shape.handheld && (b[1] >> 4) != shape.frame)
        return -32;
    if (static_cast<uint8_t>(~b[3]) != shape.op)
        return -39;
    // The header word as it travels tells the length of the data groups.
    const int w = (b[6] << 8) | b[7];
    const int rest = (w * 3) / 2 - 3;
    if (rest < 0 || rest % 3 != 0 || 9 + rest > kReplyBufferSize)
        return -24;
    if (rest > 0) {
        const int more = port.read(b + 9, rest, readTimeout(rest));
        if (more > 0)
            logTelegram(s_, false, b + 9, more);
        if (more < rest)
            return -24;
    }
    s_.replyLength = 9 + rest;
    for (int g = 3; g < (9 + rest) / 3; ++g)
        if (!groupOk(b + g * 3))
            return -25;
    data.clear();
    for (int g = 3; g < (9 + rest) / 3; ++g) {
        data.push_back(static_cast<uint8_t>(~b[g * 3]));
        data.push_back(b[g * 3 + 1]);
    }
    for (int i : {3, 6})
        b[i] = static_cast<uint8_t>(~b[i]);
    return 0;
}

// ---- helpers for decoding ----

uint16_t word78(const uint8_t* b) {
    return static_cast<uint16_t>((b[6] << 8) | b[7]);
}

uint32_t long4(const uint8_t* b, int i, int j) {
    return (uint32_t(b[i]) << 24) | (uint32_t(b[i + 1]) << 16) | (uint32_t(b[j]) << 8) | b[j + 1];
}

// Value at bytes 4.. (frame-type replies) or 7.. (operation-code replies).
Decoded valueOf(const Reply& r, bool frameReply) {
    if (frameReply)
        return r.extended ? decode32(r.b[3], r.b[4], r.b[6], r.b[7]) : decode16(r.b[3], r.b[4]);
    return r.extended ? decode32(r.b[6], r.b[7], r.b[9], r.b[10]) : decode16(r.b[6], r.b[7]);
}

int32_t wordOf(const Reply& r) {
    if (r.extended && r.len >= 12)
        return static_cast<int32_t>(long4(r.b, 6, 9));
    return word78(r.b);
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

// ---- the codings of the plain reads and the one-word writes ----

// Takes a checked reply apart into the caller's double and 32-bit value; returns 0 or the status
// that the reply stands for.
using Decoder = int16_t (*)(const Reply& r, double& value, int32_t& value32);

// Builds the word that a write sends from the caller's values; false when they are out of range.
using WordEncoder = bool (*)(double value, int32_t value32, uint16_t& word);

int16_t valueAndDecimals(const Decoded& d, double& value, int32_t& value32) {
    value = d.value;
    value32 = d.decimals;
    return d.status;
}

// An error value still tells the decimal places; only a reserved value without a meaning fails.
int16_t decimalsOf(const Decoded& d, int32_t& decimals) {
    if (d.status == kStatusInvalidValue)
        return d.status;
    decimals = d.decimals;
    return 0;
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
// The word of bytes 7, 8 that a write sent and the module stored.
int16_t writtenWord(const Reply& r, double&, int32_t& value32) {
    value32 = word78(r.b);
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

struct Coding {
    Kind kind;
    WordEncoder encode; // null: a read, whose request carries no more than the data byte
    bool echoesWord;    // the reply must carry the written word back
    Decoder decode;
};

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

const Coding* codingOf(Kind kind) {
    for (const Coding& c : kCodings)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

// The read that tells a scaled write its decimal places and value format.
int decimalsReadFor(int writeCommand) {
    constexpr std::pair<int, int> kReads[] = {{43, 42},  {45, 42},   {51, 50},  {102, 22},
                                              {103, 22}, {215, 214}, {217, 216}};
    for (const auto& [write, read] : kReads)
        if (write == writeCommand)
            return read;
    return 0;
}

// ---- the transmit driver ----

// How the handheld address takes a command of a frame type of its own: operation op with a data
// byte, a reply of replyLen bytes whose operation echo must be checkedOp (-1: none).
struct HandheldForm {
    uint8_t op;
    uint8_t dataByte;
    int replyLen;
    int checkedOp;
};

class Transmitter {
public:
    Transmitter(ConnectionState& s, int16_t addressWord, int16_t* flag)
        : s_(s), ex_(s, flag), address_(static_cast<uint8_t>(addressWord & 0xFF)),
          highByte_(static_cast<uint8_t>((uint16_t(addressWord) >> 8) & 0x0F)), handheld_(address_ == 252) {}

    int16_t run(int command, double& value, int32_t& value32);
    // The caller's array of doubles, which the block commands fill.
    void setValueArray(double* values) { valueArray_ = values; }

private:
    using Decode = std::function<int16_t(const Reply&)>;
    // Sends a request and decodes via fn, with the repetition rule.
    int16_t tries(const Request& rq, const Shape& shape, const Decode& decode);
    Shape shapeFor(const CommandInfo& c) const;
    int frameFor(const CommandInfo& c) const { return c.frame == 15 && handheld_ ? highByte_ : c.frame; }
    Request frame15(const CommandInfo& c, int op, std::vector<uint8_t> data) const {
        data.insert(data.begin(), static_cast<uint8_t>(op));
        return buildRequest(address_, frameFor(c), data);
    }
    // The request of a read: the operation code with the data byte, or the bare frame type.
    Request readRequest(const CommandInfo& c, uint8_t dataByte) const {
        return c.frame == 15 ? frame15(c, c.op, {dataByte}) : buildRequest(address_, c.frame, {});
    }
    int16_t coded(const CommandInfo& c, const Coding& coding, uint8_t dataByte, double& value,
                  int32_t& value32);
    int16_t sendWord(const CommandInfo& c, uint8_t dataByte, uint16_t word, bool echoed, Decoder decode,
                     double& value, int32_t& value32);
    // Reads the decimal places (and the value format) that a scaled write must use.
    int16_t readDecimals(int command, uint8_t dataByte, int& decimals, bool& wide);
    int16_t scaledWrite(const CommandInfo& c, double& value, int32_t& value32);
    int16_t acknowledge(const CommandInfo& c, uint8_t dataByte);
    // A command of a frame type of its own (args as its data bytes); the handheld address takes it
    // as an operation of the address's frame type instead.
    int16_t frameCommand(const CommandInfo& c, const HandheldForm& handheld, std::vector<uint8_t> args,
                         const Decode& decode);
    int16_t readStatus(const CommandInfo& c, int32_t& value32);
    int16_t readId(const CommandInfo& c, int32_t& value32);
    int16_t sendId(const CommandInfo& c, int32_t& value32);
    int16_t movePointer(const CommandInfo& c, double& value, int32_t& value32);
    int16_t writeDate(const CommandInfo& c, double& value);
    int16_t select248(const CommandInfo& c, double& value, int32_t& value32);
    int16_t select249(const CommandInfo& c, double& value, int32_t& value32);
    int16_t readBlock(const CommandInfo& c, double& value, int32_t& value32);

    ConnectionState& s_;
    Exchange ex_;
    uint8_t address_;
    uint8_t highByte_;
    bool handheld_;
    double* valueArray_ = nullptr;
};

Shape Transmitter::shapeFor(const CommandInfo& c) const {
    Shape sh;
    sh.command = c.command;
    sh.address = address_;
    sh.handheld = handheld_;
    sh.frame = frameFor(c);
    sh.op = c.frame == 15 ? c.op : -1;
    sh.replyLen = c.replyLen;
    sh.extendedLen = c.extendedLen;
    sh.writesValue = c.writesValue;
    sh.block = c.kind == Kind::Block;
    return sh;
}

int16_t Transmitter::tries(const Request& rq, const Shape& shape, const Decode& decode) {
    const int count = s_.repeatAllowed ? std::max(1, s_.retryCount) : 1;
    int16_t r = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            const uint32_t pause = retryPauseMs(s_.clockGranularity);
            const uint32_t begin = msClock();
            sleepMs(pause);
            while (msClock() - begin < pause)
                std::this_thread::yield();
        }
        Reply reply;
        r = ex_.once(rq, shape, reply);
        if (r == 0)
            r = decode(reply);
        if (r == 0 || r == -44 || r == -38 || r == -36 || r == kNoConnection)
            return r;
        if (ex_.carrierGone())
            return kNoConnection;
    }
    sleepMs(55);
    return r;
}

int16_t Transmitter::coded(const CommandInfo& c, const Coding& coding, uint8_t dataByte, double& value,
                           int32_t& value32) {
    if (!coding.encode)
        return tries(readRequest(c, dataByte), shapeFor(c),
                     [&](const Reply& r) { return coding.decode(r, value, value32); });
    uint16_t w = 0;
    if (!coding.encode(value, value32, w))
        return -33;
    return sendWord(c, dataByte, w, coding.echoesWord, coding.decode, value, value32);
}

int16_t Transmitter::sendWord(const CommandInfo& c, uint8_t dataByte, uint16_t w, bool echoed, Decoder decode,
                              double& value, int32_t& value32) {
    const Request rq = frame15(c, c.op, {dataByte, uint8_t(w >> 8), uint8_t(w)});
    return tries(rq, shapeFor(c), [&](const Reply& r) -> int16_t {
        if (echoed && word78(r.b) != w)
            return -44;
        return decode(r, value, value32);
    });
}

int16_t Transmitter::readDecimals(int command, uint8_t dataByte, int& decimals, bool& wide) {
    const CommandInfo& rc = *findCommand(decimalsReadFor(command));
    return tries(readRequest(rc, dataByte), shapeFor(rc), [&](const Reply& r) -> int16_t {
        const int16_t st = decimalsOf(valueOf(r, rc.frame != 15), decimals);
        if (st == 0)
            wide = r.extended;
        return st;
    });
}

int16_t Transmitter::scaledWrite(const CommandInfo& c, double& value, int32_t& value32) {
    const bool frameWrite = c.frame != 15;
    const uint8_t dataByte = c.dataByte < 0 ? static_cast<uint8_t>(value32 & 0xFF) : 0;
    // 174 and 175 with the 32-bit argument 1 send a fixed word instead of a value.
    if ((c.command == 174 || c.command == 175) && value32 == 1) {
        const Request rq = frame15(c, c.op, {0, 0xFF, 0x00});
        return tries(rq, shapeFor(c),
                     [&](const Reply& r) -> int16_t { return word78(r.b) == 0xFF00 ? 0 : -44; });
    }
    if (!std::isfinite(value))
        return -33;
    int decimals = 0;
    bool wide = false;
    if (const int16_t st = readDecimals(c.command, dataByte, decimals, wide); st != 0)
        return st;
    if (wide ? !fits32(value, decimals) : !fits16(value, decimals))
        return -33;
    const int64_t counts = scaleToCounts(value, decimals);
    Request rq;
    Shape sh = shapeFor(c);
    if (wide) {
        const uint32_t w = encode32(value, decimals);
        const uint8_t a = uint8_t(w >> 24), b = uint8_t(w >> 16), cc = uint8_t(w >> 8), d = uint8_t(w);
        if (frameWrite) {
            rq = buildRequest(address_, c.frame, {a, b, cc, d});
            sh.replyLen = 9;
        } else {
            rq = frame15(c, c.op, {1, a, b, cc, d});
            sh.replyLen = 12;
        }
        sh.extendedLen = 0;
    } else {
        uint8_t h = 0, l = 0;
        encode16(value, decimals, h, l);
        rq = frameWrite ? buildRequest(address_, c.frame, {h, l}) : frame15(c, c.op, {dataByte, h, l});
        if (frameWrite)
            sh.extendedLen = 0;
    }
    return tries(rq, sh, [&](const Reply& r) -> int16_t {
        Reply view = r;
        view.extended = wide;
        const Decoded d = valueOf(view, frameWrite);
        if (d.status != 0)
            return d.status;
        if (scaleToCounts(d.value, decimals) != counts)
            return -44;
        value = d.value;
        value32 = d.decimals;
        return 0;
    });
}

int16_t Transmitter::acknowledge(const CommandInfo& c, uint8_t dataByte) {
    const int16_t r = tries(readRequest(c, dataByte), shapeFor(c), [](const Reply&) -> int16_t { return 0; });
    if (r == 0 && c.command == 240)
        s_.port->purge();
    return r;
}

int16_t Transmitter::frameCommand(const CommandInfo& c, const HandheldForm& handheld,
                                  std::vector<uint8_t> args, const Decode& decode) {
    Shape sh = shapeFor(c);
    if (!handheld_)
        return tries(buildRequest(address_, c.frame, args), sh, decode);
    sh.op = handheld.checkedOp;
    sh.replyLen = handheld.replyLen;
    args.insert(args.begin(), {handheld.op, handheld.dataByte});
    return tries(buildRequest(address_, highByte_, args), sh, decode);
}

int16_t Transmitter::readStatus(const CommandInfo& c, int32_t& value32) {
    return frameCommand(c, {115, 0, 9, 115}, {}, [&](const Reply& r) -> int16_t {
        const uint16_t w = handheld_ && r.len >= 9 ? word78(r.b) : uint16_t((r.b[3] << 8) | r.b[4]);
        value32 = statusWordMasked(w);
        return 0;
    });
}

int16_t Transmitter::readId(const CommandInfo& c, int32_t& value32) {
    return frameCommand(c, {124, 0, 12, 124}, {}, [&](const Reply& r) -> int16_t {
        value32 = static_cast<int32_t>(handheld_ && r.len >= 12 ? long4(r.b, 6, 9) : long4(r.b, 3, 6));
        return 0;
    });
}

int16_t Transmitter::sendId(const CommandInfo& c, int32_t& value32) {
    const uint32_t v = static_cast<uint32_t>(value32);
    const std::vector<uint8_t> id = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    if (c.kind == Kind::WriteId)
        return frameCommand(c, {125, 1, 12, 125}, id, [](const Reply&) -> int16_t { return 0; });
    // The answering node puts its ID where the echo would be: bytes 4, 5, 7, 8 of 9.
    return frameCommand(c, {126, 1, 9, -1}, id, [&](const Reply& r) -> int16_t {
        value32 = static_cast<uint8_t>(~r.b[0]);
        return 0;
    });
}

int16_t Transmitter::movePointer(const CommandInfo& c, double& value, int32_t& value32) {
    // Negative values (-1 resets the read pointer, -n moves it on) travel as 32 bits.
    const uint32_t v = static_cast<uint32_t>(value32);
    if (v <= 65535)
        return sendWord(c, 0, static_cast<uint16_t>(v), true, writtenWord, value, value32);
    const Request rq = frame15(c, c.op, {1, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    Shape sh = shapeFor(c);
    sh.replyLen = 12;
    sh.extendedLen = 0;
    return tries(rq, sh, [&](const Reply& r) -> int16_t { return long4(r.b, 6, 9) == v ? 0 : -44; });
}

int16_t Transmitter::writeDate(const CommandInfo& c, double& value) {
    uint32_t secs = 0;
    if (!oleDateToDeviceSeconds(value, secs))
        return -33;
    const Request rq =
        frame15(c, c.op, {1, uint8_t(secs >> 24), uint8_t(secs >> 16), uint8_t(secs >> 8), uint8_t(secs)});
    return tries(rq, shapeFor(c), [&](const Reply& r) -> int16_t {
        const uint32_t back = long4(r.b, 6, 9);
        if (back != secs)
            return -44;
        value = deviceSecondsToOleDate(back);
        return 0;
    });
}

int16_t Transmitter::select248(const CommandInfo& c, double& value, int32_t& value32) {
    if (!wholeIn(value, 0, 512))
        return -33;
    const int v = static_cast<int>(value);
    if (v <= 255) {
        const Request rq = frame15(c, c.op, {uint8_t(v)});
        return tries(rq, shapeFor(c), [&](const Reply& r) -> int16_t {
            value32 = word78(r.b);
            return 0;
        });
    }
    uint16_t w = 0;
    if (!wordArgument(value32, w))
        return -33;
    return sendWord(c, static_cast<uint8_t>(v - 256), w, true, writtenWord, value, value32);
}

int16_t Transmitter::select249(const CommandInfo& c, double& value, int32_t& value32) {
    if (!wholeIn(value, 0, 131072))
        return -33;
    const uint32_t v = static_cast<uint32_t>(value);
    const Request rq = v <= 65535 ? frame15(c, c.op, {0, uint8_t(v >> 8), uint8_t(v)})
                                  : frame15(c, c.op,
                                            {1, uint8_t((v - 65536) >> 24), uint8_t((v - 65536) >> 16),
                                             uint8_t((v - 65536) >> 8), uint8_t(v - 65536)});
    return tries(rq, shapeFor(c), [&](const Reply& r) -> int16_t {
        value32 = (r.b[9] << 8) | r.b[10];
        return 0;
    });
}

int16_t Transmitter::readBlock(const CommandInfo& c, double& value, int32_t& value32) {
    const int32_t count = c.command == 260 || c.command == 263 ? value32 + 1 : value32;
    if (count < 0 || count > 255)
        return -46;
    if (!wholeIn(value, 0, 65535))
        return -33;
    const uint16_t startWord = static_cast<uint16_t>(value);
    const Request rq = frame15(c, c.op, {uint8_t(count), uint8_t(startWord >> 8), uint8_t(startWord)});
    // The values go into the caller's array, at most as many as it asked for.
    const int capacity = std::max<int32_t>(value32, 1);
    std::vector<double> decoded(static_cast<size_t>(capacity), 0.0);
    int32_t groups = 0;
    Shape sh = shapeFor(c);
    sh.blockCount = count;
    sh.blockValues = decoded.data();
    sh.blockCapacity = capacity;
    sh.blockGroups = &groups;
    return tries(rq, sh, [&](const Reply&) -> int16_t {
        double* out = valueArray_ ? valueArray_ : &value;
        std::copy(decoded.begin(), decoded.begin() + std::min(groups, capacity), out);
        value = out[0];
        value32 = groups;
        return 0;
    });
}

int16_t Transmitter::run(int command, double& value, int32_t& value32) {
    const CommandInfo* config = findCommand(command);
    if (!config)
        return -30;
    const CommandInfo& c = *config;
    uint8_t dataByte =
        c.dataByte >= 0 ? static_cast<uint8_t>(c.dataByte) : static_cast<uint8_t>(value32 & 0xFF);
    // 52 and 53 take their data byte from the double.
    if (c.command == 52 || c.command == 53) {
        if (!wholeIn(value, 0, 255))
            return -33;
        dataByte = static_cast<uint8_t>(value);
    }
    if (const Coding* coding = codingOf(c.kind))
        return coded(c, *coding, dataByte, value, value32);
    switch (c.kind) {
    case Kind::FrameWrite:
    case Kind::WriteScaled:
        return scaledWrite(c, value, value32);
    case Kind::Ack:
        return acknowledge(c, dataByte);
    case Kind::Status:
        return readStatus(c, value32);
    case Kind::ReadId:
        return readId(c, value32);
    case Kind::WriteId:
    case Kind::FindId:
        return sendId(c, value32);
    case Kind::WordOrLong:
        return movePointer(c, value, value32);
    case Kind::WriteDate:
        return writeDate(c, value);
    case Kind::Select248:
        return select248(c, value, value32);
    case Kind::Select249:
        return select249(c, value, value32);
    case Kind::Block:
        return readBlock(c, value, value32);
    default: // the kinds of the coding table
        return -30;
    }
}

} // namespace

extern "C" {

int16_t DXTransmit(int16_t addressWord, int16_t command, int16_t* flag, double* value, int32_t* value32) {
    int16_t status = 0;
    ConnectionState* sp = currentState(status);
    if (!sp)
        return status;
    ConnectionState& s = *sp;
    int16_t flagDummy = 0;
    double valueDummy = 0;
    int32_t value32Dummy = 0;
    int16_t* f = flag ? flag : &flagDummy;
    double& v = value ? *value : valueDummy;
    int32_t& v32 = value32 ? *value32 : value32Dummy;
    *f = 0;
    if (!s.portOpen())
        return -3;
    double outValue = v;
    int32_t outValue32 = v32;
    Transmitter tx(s, addressWord, f);
    tx.setValueArray(value);
    const int16_t result = tx.run(command, outValue, outValue32);
    if (result == 0 || result == -36) {
        v = outValue;
        v32 = outValue32;
    } else if (result == -41) {
        v = 0;
        v32 = 0;
    }
    s.lastResult = result;
    return result;
}

int32_t GetLastReceivedTransmission(char* buffer) {
    int16_t status = 0;
    ConnectionState* s = currentState(status);
    if (!s)
        return status;
    const uint8_t* b = s->replyBuffer.data();
    if (buffer)
        std::memcpy(buffer, b, 12);
    return static_cast<int32_t>(long4(b, 3, 6));
}

} // extern "C"

namespace {

// Texts and raw memory through single telegrams (DXTransmitString).
class StringTransfer {
public:
    StringTransfer(ConnectionState& s, int16_t addressWord, int16_t* flag)
        : s_(s), ex_(s, flag), address_(static_cast<uint8_t>(addressWord & 0xFF)),
          frame_(address_ == 252 ? (uint16_t(addressWord) >> 8) & 0x0F : 15) {}

    int16_t readText(char* buffer);
    int16_t writeText(char* buffer, int length);
    int16_t readMemory(char* buffer, int count);

private:
    Shape shape(int op) const {
        Shape sh;
        sh.command = kCommandStringTelegram;
        sh.address = address_;
        sh.handheld = address_ == 252;
        sh.frame = frame_;
        sh.op = op;
        sh.replyLen = 9;
        sh.quietMs = s_.modem ? 25 : (s_.slowConverter || s_.rs232Converter) ? 130 : 30;
        return sh;
    }
    Request request(int op, std::vector<uint8_t> data) const {
        data.insert(data.begin(), static_cast<uint8_t>(op));
        return buildRequest(address_, frame_, data);
    }
    // One telegram with the repetition rule of string transfers; yields the two characters.
    int16_t charPair(const Request& rq, int op, uint8_t& first, uint8_t& second);
    // Up to eight telegrams of two characters each, operation firstOp + k carrying dataOf(k). The
    // text ends at its first zero character or after telegram lastPair; buffer receives it.
    int16_t transferText(int firstOp, int lastPair, const std::function<std::vector<uint8_t>(int)>& dataOf,
                         char* buffer);
    template <typename F> int16_t withTries(F once) {
        int count = s_.repeatAllowed ? std::max(1, s_.retryCount) + (s_.modem ? 2 : 0) : 1;
        int16_t r = 0;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                sleepMs(55);
            r = once();
            if (r == 0 || r == kNoConnection)
                return r;
            if (ex_.carrierGone())
                return kNoConnection;
        }
        return r;
    }

    ConnectionState& s_;
    Exchange ex_;
    uint8_t address_;
    int frame_;
};

int16_t StringTransfer::charPair(const Request& rq, int op, uint8_t& first, uint8_t& second) {
    return withTries([&]() -> int16_t {
        Reply r;
        const int16_t st = ex_.once(rq, shape(op), r);
        if (st != 0)
            return st;
        if (r.b[3] != op)
            return -39;
        if (r.b[4] != 0)
            return -40;
        // Byte 7 carries the odd character, byte 8 the even one.
        second = r.b[6];
        first = r.b[7];
        return 0;
    });
}

int16_t StringTransfer::transferText(int firstOp, int lastPair,
                                     const std::function<std::vector<uint8_t>(int)>& dataOf, char* buffer) {
    char text[17] = {};
    int length = 16;
    for (int k = 0; k < 8; ++k) {
        uint8_t even = 0, odd = 0;
        if (const int16_t st = charPair(request(firstOp + k, dataOf(k)), firstOp + k, even, odd); st != 0)
            return st;
        text[2 * k] = static_cast<char>(even);
        text[2 * k + 1] = static_cast<char>(odd);
        if (even == 0) {
            length = 2 * k;
            break;
        }
        if (odd == 0) {
            length = 2 * k + 1;
            break;
        }
        if (k == lastPair)
            break;
    }
    std::memcpy(buffer, text, size_t(length));
    buffer[length] = 0;
    return static_cast<int16_t>(length);
}

int16_t StringTransfer::readText(char* buffer) {
    return transferText(
        144, 7, [](int) { return std::vector<uint8_t>{0}; }, buffer);
}

int16_t StringTransfer::writeText(char* buffer, int length) {
    char text[17] = {};
    const int given = static_cast<int>(strnlen(buffer, size_t(std::min(length, 16))));
    std::memcpy(text, buffer, size_t(given));
    // The telegram that carries the end of the text is the last one.
    return transferText(
        152, given / 2,
        [&](int k) {
            return std::vector<uint8_t>{0, uint8_t(text[2 * k + 1]), uint8_t(text[2 * k])};
        },
        buffer);
}

int16_t StringTransfer::readMemory(char* buffer, int count) {
    const Request rq = request(236, {5, uint8_t(count >> 8), uint8_t(count)});
    std::vector<uint8_t> data;
    const int16_t st = withTries([&]() -> int16_t {
        const int16_t r = ex_.onceRawBlock(rq, shape(236), data);
        if (r == 0 && data.size() < size_t(count))
            return -24;
        return r;
    });
    if (st != 0)
        return st;
    std::memcpy(buffer, data.data(), size_t(count));
    buffer[count] = 0;
    return static_cast<int16_t>(count);
}

} // namespace

extern "C" int16_t DXTransmitString(int16_t addressWord, int16_t command, int16_t* flag, char* buffer,
                                    int16_t* length) {
    int16_t status = 0;
    ConnectionState* sp = currentState(status);
    if (!sp)
        return status;
    ConnectionState& s = *sp;
    int16_t flagDummy = 0;
    int16_t* f = flag ? flag : &flagDummy;
    *f = 0;
    if (!s.portOpen())
        return -3;
    if (command < 1 || command > 3)
        return -30;
    if (!buffer || !length)
        return -33;
    StringTransfer tx(s, addressWord, f);
    int16_t result;
    switch (command) {
    case 1:
        *length = 16;
        result = tx.readText(buffer);
        break;
    case 2:
        if (*length < 0)
            return -33;
        result = tx.writeText(buffer, *length);
        break;
    default:
        if (*length < 0 || *length > 256) {
            const int16_t refused = *length < 0 ? -33 : -46;
            *length = 0;
            return refused;
        }
        result = tx.readMemory(buffer, *length);
        break;
    }
    *length = result < 0 ? 0 : result;
    s.lastResult = result;
    return result;
}
