// DXTransmitString: texts and raw memory through single telegrams.
#include "Exchange.h"
#include "State.h"
#include "Timing.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

using namespace dx;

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

    ConnectionState& s_;
    Exchange ex_;
    uint8_t address_;
    int frame_;
};

int16_t StringTransfer::charPair(const Request& rq, int op, uint8_t& first, uint8_t& second) {
    return ex_.stringTries([&]() -> int16_t {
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
    const int16_t st = ex_.stringTries([&]() -> int16_t {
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
    TelegramCall call(flag);
    if (!call.state)
        return call.status;
    ConnectionState& s = *call.state;
    if (command < 1 || command > 3)
        return -30;
    if (!buffer || !length)
        return -33;
    StringTransfer tx(s, addressWord, call.flag);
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
