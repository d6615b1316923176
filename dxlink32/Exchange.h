// One bus telegram on the thread's port: the request bytes, the exchange with echo and reply
// checks, and the repetition of failed tries.
#pragma once

#include "State.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace dx {

// The modem said "NO CARRIER": the remote site is gone, no telegram can reach it any more.
constexpr int16_t kNoConnection = -53;

struct Request {
    std::array<uint8_t, 12> bytes{};
    int len = 3;
};

// Builds a request from its plain bytes: address, frame/length, then the data bytes of groups 2..4.
Request buildRequest(uint8_t address, int frame, const std::vector<uint8_t>& data);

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

// What a telegram export starts from: the calling thread's state, or nullptr with status set when
// the thread has no record or no open port (-3), and the attention flag, cleared (the caller's,
// or one of its own when the caller gave none).
struct TelegramCall {
    explicit TelegramCall(int16_t* callerFlag);
    TelegramCall(const TelegramCall&) = delete;
    TelegramCall& operator=(const TelegramCall&) = delete;

    int16_t status = 0;
    int16_t ownFlag = 0;
    int16_t* flag;
    ConnectionState* state = nullptr;
};

class Exchange {
public:
    // flag receives 1 when a reply carries the attention bit.
    Exchange(ConnectionState& s, int16_t* flag) : s_(s), flag_(flag) {}

    // One try of a request. Returns 0 with reply filled, or a status code.
    int16_t once(const Request& rq, const Shape& shape, Reply& reply);
    // One try of a raw memory read: the normal reply, a header group whose raw word gives the
    // length, then the data groups. Returns 0 with the data bytes in data, or a status code.
    int16_t onceRawBlock(const Request& rq, const Shape& shape, std::vector<uint8_t>& data);

    // A command telegram with the command repetition rule: the thread's retry count with timed
    // pauses; a reply that decode accepts (0) or refuses for good ends the tries.
    int16_t commandTries(const Request& rq, const Shape& shape,
                         const std::function<int16_t(const Reply&)>& decode);
    // A string telegram with its own repetition rule (more tries over a modem, fixed pauses);
    // tryOnce is one try with its reply checks.
    int16_t stringTries(const std::function<int16_t()>& tryOnce);

private:
    // On a modem line after a failed try: whether the modem has said that the carrier is gone
    // (what is left of its words is read off the line first).
    bool carrierGone();
    // Clears the buffers, purges, sets the timeouts, waits until more than quietMs have passed since
    // the last reply and writes the request.
    int16_t send(const Request& rq, const Shape& shape, uint32_t quietMs);
    // Reads the converter's echo of the request and compares its first echoGroups groups with it;
    // a short echo is an error when shortIsError.
    int16_t checkEcho(const Request& rq, int echoGroups, bool shortIsError);
    // Reads the reply of toRead bytes into the reply buffer; returns the bytes read or -1.
    int readReply(int toRead);
    // After the first read of a reply (n bytes at the start of the reply buffer): line errors,
    // silence, the time of the reply and the attention flag.
    int16_t replyArrived(int n);
    // A reply of more than 3 bytes: its checks, and the longer read when the module announces
    // one. n and expected grow to the longer reply; extended tells whether it came.
    int16_t checkLongReply(const Shape& shape, int& n, int& expected, bool& extended);
    // The memory block after the normal part of a block command's reply.
    int16_t completeBlock(const Shape& shape, int n, Reply& reply);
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

} // namespace dx
