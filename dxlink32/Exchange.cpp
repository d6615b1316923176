// One bus telegram: request coding, the exchange with echo and reply checks, and the repetition
// of failed tries.
#include "Exchange.h"

#include "BlockReply.h"
#include "Encoding.h"
#include "Log.h"
#include "SerialPort.h"
#include "Timing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

namespace dx {

namespace {

// The module announced a longer reply than the one read so far.
constexpr int16_t kExtendReply = -100;

int lengthCode(int len) {
    // Maps the telegram length to the status byte's bits 2..1: 3 bytes give 0, 6 give 2, 9 give 4
    // and 12 give 6.
    return (len / 3 - 1) * 2;
}

bool groupOk(const uint8_t* g) {
    return checkByte(g[0], g[1]) == g[2];
}

} // namespace

Request buildRequest(uint8_t address, int frame, const std::vector<uint8_t>& data) {
    Request r;
    // One three-byte group per pair of data bytes, plus the address group; 4 data bytes make a
    // 9-byte request with length code 4. Only full pairs are written.
    r.len = 3 + static_cast<int>(data.size() / 2) * 3;
    std::vector<uint8_t> plain{address, static_cast<uint8_t>((frame << 4) | lengthCode(r.len))};
    plain.insert(plain.end(), data.begin(), data.end());
    for (size_t g = 0; g * 2 + 1 < plain.size(); ++g) {
        // The first byte of each group travels complemented, and the check byte is computed over
        // the bytes as they travel.
        r.bytes[g * 3] = static_cast<uint8_t>(~plain[g * 2]);
        r.bytes[g * 3 + 1] = plain[g * 2 + 1];
        r.bytes[g * 3 + 2] = checkByte(r.bytes[g * 3], r.bytes[g * 3 + 1]);
    }
    return r;
}

// flag always points somewhere, so the caller's pointer may be null. state stays null unless the
// thread has a record with an open port, and status then tells why.
TelegramCall::TelegramCall(int16_t* callerFlag) : flag(callerFlag ? callerFlag : &ownFlag) {
    ConnectionState* s = currentState(status);
    if (!s)
        return;
    *flag = 0;
    if (!s->portOpen()) {
        status = -3;
        return;
    }
    state = s;
}

int16_t Exchange::readLineErrors(int received) {
    SerialPort& port = *s_.port;
    const LineErrors e = port.takeLineErrors();
    // A break is cleared and then polled up to six times, 125 ms apart; if it is still there after
    // that, the result is -71.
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
    // The log lists every flag seen, but the result follows a fixed priority: break, frame (-23
    // when nothing arrived), overrun, overflow, then -17.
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
    // Two clears, then up to seven 125 ms polls: -70 as soon as the break is gone, -71 if it lasts
    // through all of them.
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
    // A short acknowledge (0x41, attention bit masked) where a longer reply was expected gives
    // -48; a bad group gives -25 at once, after a purge.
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
    // Checked after the length and group checks, so a clear bit 0 overrides -48 and -24.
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
        // kExtendReply arises only for the shapes 9 to 12 and 6 to 9 bytes; checkLongReply then
        // reads the rest.
        if (announced && expected == 9 && extendedLen == 12)
            result = kExtendReply;
    }
    if ((st & 0x05) == 0x05 && expected == 6 && extendedLen == 9)
        return kExtendReply;
    // Other failures drop whatever is still on the line so that it cannot be taken for the next
    // reply; kExtendReply keeps those bytes for the longer read.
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
    // Buffers are cleared so that a short read cannot leave bytes of an earlier reply in place.
    s_.replyBuffer.fill(0);
    s_.echoBuffer.fill(0);
    s_.replyLength = 0;
    port.purge();
    // Nothing sent over a line whose carrier is gone can be answered: fail at once, not after
    // the modem timeouts of every telegram.
    if (s_.modem && port.carrierLost())
        return kNoConnection;
    // Timeouts are set before the quiet wait because the echo and reply reads use them. The
    // unsigned subtraction stays correct across a clock wrap.
    s_.timeouts = timeoutsFor(timingInputsOf(s_), shape.command);
    while (msClock() - s_.lastActivity <= quietMs)
        sleepMs(1);
    s_.lastCommand = shape.command;
    std::copy(rq.bytes.begin(), rq.bytes.end(), s_.requestBuffer.begin());

    logTelegram(s_, true, rq.bytes.data(), rq.len);
    // The write timeout grows with the length of the request; a failed write gives -22 and a short
    // one -37.
    const int written = port.write(rq.bytes.data(), rq.len,
                                   int(s_.timeouts.writeConstant + s_.timeouts.writeMultiplier * rq.len));
    if (written < 0)
        return -22;
    if (written < rq.len)
        return -37;
    return 0;
}

int16_t Exchange::checkEcho(const Request& rq, int echoGroups, bool shortIsError) {
    // No echo at all gives -34; a read error, or a short echo when shortIsError, gives -35; a bad
    // check byte gives -42; a differing echo gives -29.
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
    // Line errors are read even when nothing came, so a break or frame error takes precedence over
    // the -23 of silence.
    if (const int16_t lineStatus = readLineErrors(n > 0 ? n : 0); lineStatus != 0)
        return lineStatus;
    if (n <= 0)
        return -23;
    // Only a reply that arrived restarts the quiet time and sets the length and attention flag.
    s_.lastActivity = msClock();
    s_.replyLength = n;
    if (n >= 2)
        setFlag(b[1]);
    return 0;
}

int Exchange::readReply(int toRead) {
    SerialPort& port = *s_.port;
    uint8_t* b = s_.replyBuffer.data();
    // The first group tells whether a short acknowledge came instead of data; no need to wait for more then.
    const uint32_t start = msClock();
    int n = port.read(b, std::min(3, toRead), readTimeout(toRead));
    // The rest is read only when more than 3 bytes are expected and the first group is no short
    // acknowledge (0x41) or refusal (0x51). It gets what is left of the whole budget: with a 200
    // ms budget and 50 ms spent, 150 ms.
    if (n == 3 && toRead > 3 && (b[1] & ~0x08) != 0x41 && (b[1] & ~0x08) != 0x51) {
        const int left = readTimeout(toRead) - int(msClock() - start);
        const int more = port.read(b + 3, toRead - 3, std::max(left, 0));
        n = more < 0 ? -1 : n + more;
    }
    return n;
}

int16_t Exchange::checkLongReply(const Shape& shape, int& n, int& expected, bool& extended) {
    uint8_t* b = s_.replyBuffer.data();
    bool announced = false;
    const int16_t v = verify(expected, shape.extendedLen, n, announced);
    if (v != kExtendReply)
        return v;
    // When the longer reply cannot be completed, kExtendReply goes back as the status of the try,
    // so the repetition rules treat it as a failure.
    if (shape.extendedLen <= n)
        return kExtendReply;
    const int more = s_.port->read(b + n, shape.extendedLen - n, readTimeout(shape.extendedLen - n));
    if (more > 0)
        logTelegram(s_, false, b + n, more);
    if (more < shape.extendedLen - n)
        return kExtendReply;
    n = shape.extendedLen;
    s_.replyLength = n;
    // All groups are checked again, since the added bytes came in a separate read.
    for (int g = 0; g < n / 3; ++g)
        if (!groupOk(b + g * 3))
            return -25;
    expected = n;
    extended = true;
    return 0;
}

int16_t Exchange::completeBlock(const Shape& shape, int n, Reply& reply) {
    SerialPort& port = *s_.port;
    uint8_t* b = s_.replyBuffer.data();
    int length = n;
    int32_t groups = 0;
    const auto readMore = [&](uint8_t* dst, int want) {
        const int got = port.read(dst, want, readTimeout(want));
        if (got > 0)
            logTelegram(s_, false, dst, got);
        return got;
    };
    // Each further chunk of the block is logged as it is read; groups receives the number of block
    // groups.
    const int16_t r = completeBlockReply(b, kReplyBufferSize, length, shape.command, shape.blockCount,
                                         readMore, shape.blockValues, shape.blockCapacity, groups);
    s_.replyLength = length;
    // The quiet time before the next request counts from the block's last byte.
    s_.lastActivity = msClock();
    if (r != 0) {
        // Only a bad check byte purges the line here.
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

int16_t Exchange::once(const Request& rq, const Shape& shape, Reply& reply) {
    uint8_t* b = s_.replyBuffer.data();
    // A negative quietMs means the quiet time comes from the command, the previous command and
    // whether a value is written.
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
    // Over a long-latency converter, commands 12, 13 and 14 read one byte more than the reply
    // length.
    if (s_.longLatencyConverter && (shape.command == 12 || shape.command == 13 || shape.command == 14))
        ++toRead;
    int n = readReply(toRead);
    if (const int16_t st = replyArrived(n); st != 0)
        return st;

    // A refusal (0x51) is checked as a 3-byte reply, and so is a 3-byte reply from a handheld.
    if (n >= 2 && (b[1] & ~0x08) == 0x51)
        expected = 3;
    if (shape.handheld && n == 3)
        expected = 3;
    // A single zero byte in answer to command 14 at an address above 240 is handled as a break on
    // the line.
    if (shape.address > 240 && !shape.handheld && shape.command == 14 && n == 1 && b[0] == 0)
        return breakOnCommand14();
    // The first reply byte must be the complemented address; address 255 and commands 13 and 14
    // are exempt from this check.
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
    } else if (const int16_t st = checkLongReply(shape, n, expected, extended); st != 0) {
        return st;
    }

    if (shape.block)
        return completeBlock(shape, n, reply);

    // The first byte of groups 2..4 is complemented back, so Reply.b holds plain bytes there.
    for (int i : {3, 6, 9})
        if (i < n)
            b[i] = static_cast<uint8_t>(~b[i]);
    const int frame = b[1] >> 4;
    // After the frame check, the echoed op is checked (skipped for frame 14 and op 1), then the
    // length code when byte 4 is zero.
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
    // The normal part is always 9 bytes: three groups, the third being the header.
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
    // Data comes from the groups after the header, with each first byte complemented back.
    for (int g = 3; g < (9 + rest) / 3; ++g) {
        data.push_back(static_cast<uint8_t>(~b[g * 3]));
        data.push_back(b[g * 3 + 1]);
    }
    for (int i : {3, 6})
        b[i] = static_cast<uint8_t>(~b[i]);
    return 0;
}

int16_t Exchange::commandTries(const Request& rq, const Shape& shape,
                               const std::function<int16_t(const Reply&)>& decode) {
    // Without repetition allowed there is exactly one try, and a retry count below 1 still gives
    // one.
    const int count = s_.repeatAllowed ? std::max(1, s_.retryCount) : 1;
    int16_t r = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // After the sleep, the loop yields until the pause has really passed on the clock,
            // because sleeps follow the clock granularity.
            const uint32_t pause = retryPauseMs(s_.clockGranularity);
            const uint32_t begin = msClock();
            sleepMs(pause);
            while (msClock() - begin < pause)
                std::this_thread::yield();
        }
        Reply reply;
        r = once(rq, shape, reply);
        if (r == 0)
            r = decode(reply);
        // Success, -44, a refusal (-38), an error value (-36) and a lost connection end the tries
        // at once; repeating would not change them.
        if (r == 0 || r == -44 || r == -38 || r == -36 || r == kNoConnection)
            return r;
        if (carrierGone())
            return kNoConnection;
    }
    // After the last failed try there is a 55 ms pause before the status goes back.
    sleepMs(55);
    return r;
}

int16_t Exchange::stringTries(const std::function<int16_t()>& tryOnce) {
    // Over a modem, two tries more than the retry count.
    const int count = s_.repeatAllowed ? std::max(1, s_.retryCount) + (s_.modem ? 2 : 0) : 1;
    int16_t r = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            sleepMs(55);
        r = tryOnce();
        if (r == 0 || r == kNoConnection)
            return r;
        if (carrierGone())
            return kNoConnection;
    }
    return r;
}

} // namespace dx
