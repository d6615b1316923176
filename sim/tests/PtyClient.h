// The PC side for the simulator tests: a raw serial line on the pseudo-terminal through plain
// POSIX calls, and an encoder/decoder of telegram groups written here from the wire format, so
// that the simulator is never checked against its own coding.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace pc {

using Bytes = std::vector<uint8_t>;

inline uint8_t crc(uint8_t x, uint8_t y) {
    // CRC-8, polynomial x^8 + x^2 + x + 1, MSB first, complemented.
    uint8_t r = 0;
    for (uint8_t b : {x, y}) {
        r ^= b;
        for (int i = 0; i < 8; ++i)
            r = uint8_t(r & 0x80 ? (r << 1) ^ 0x07 : r << 1);
    }
    return uint8_t(~r);
}

// One group from logical bytes: the first travels complemented.
inline void group(Bytes& out, uint8_t a, uint8_t b) {
    uint8_t x = uint8_t(~a);
    out.insert(out.end(), {x, b, crc(x, b)});
}

// Request with the frame type and length code in byte 2 and the given further groups.
inline Bytes request(uint8_t address, uint8_t frame, std::vector<std::array<uint8_t, 2>> groups = {}) {
    Bytes out;
    uint8_t code = uint8_t(groups.size() * 2);
    group(out, address, uint8_t(frame << 4 | code));
    for (auto& g : groups)
        group(out, g[0], g[1]);
    return out;
}

// Frame-type-15 request: operation code and data byte, optionally a word or a 32-bit value.
inline Bytes command(uint8_t address, uint8_t op, uint8_t data = 0) {
    return request(address, 15, {{op, data}});
}
inline Bytes commandWord(uint8_t address, uint8_t op, uint16_t w, uint8_t data = 0) {
    return request(address, 15, {{op, data}, {uint8_t(w >> 8), uint8_t(w)}});
}
inline Bytes command32(uint8_t address, uint8_t op, uint32_t v) {
    return request(address, 15,
                   {{op, 1}, {uint8_t(v >> 24), uint8_t(v >> 16)}, {uint8_t(v >> 8), uint8_t(v)}});
}
// Commands 13 and 14: the 32-bit value fills bytes 4, 5, 7, 8.
inline Bytes idCommand(uint8_t address, uint8_t frame, uint32_t v) {
    return request(address, frame, {{uint8_t(v >> 24), uint8_t(v >> 16)}, {uint8_t(v >> 8), uint8_t(v)}});
}

// Logical bytes of a reply, numbered from 1; nullopt when a check byte is wrong or the length is
// not a whole number of groups.
inline std::optional<Bytes> decode(const Bytes& wire) {
    if (wire.empty() || wire.size() % 3 != 0)
        return std::nullopt;
    Bytes b(wire.size() + 1);
    for (size_t g = 0; g < wire.size(); g += 3) {
        if (crc(wire[g], wire[g + 1]) != wire[g + 2])
            return std::nullopt;
        b[g + 1] = uint8_t(~wire[g]);
        b[g + 2] = wire[g + 1];
    }
    return b;
}

class Line {
public:
    explicit Line(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) {
            termios t{};
            ::tcgetattr(fd_, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(fd_, TCSANOW, &t);
        }
    }
    ~Line() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    void send(const Bytes& b) {
        size_t i = 0;
        while (i < b.size()) {
            ssize_t w = ::write(fd_, b.data() + i, b.size() - i);
            if (w > 0)
                i += size_t(w);
        }
    }
    void send(const std::string& s) { send(Bytes(s.begin(), s.end())); }

    // Reads until n bytes have arrived or timeoutMs has passed.
    Bytes read(size_t n, int timeoutMs = 1000) {
        Bytes out;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.size() < n) {
            int left = int(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count());
            if (left <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0)
                break;
            uint8_t buf[512];
            ssize_t r = ::read(fd_, buf, std::min(sizeof buf, n - out.size()));
            if (r > 0)
                out.insert(out.end(), buf, buf + r);
        }
        return out;
    }
    // Reads until the line has been quiet for quietMs.
    Bytes readQuiet(int quietMs = 150) {
        Bytes out;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0)
                return out;
            uint8_t buf[512];
            ssize_t r = ::read(fd_, buf, sizeof buf);
            if (r > 0)
                out.insert(out.end(), buf, buf + r);
        }
    }
    std::string readText(const std::string& until, int timeoutMs = 2000) {
        std::string out;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.find(until) == std::string::npos) {
            int left = int(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count());
            if (left <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0)
                break;
            char buf[256];
            ssize_t r = ::read(fd_, buf, sizeof buf);
            if (r > 0)
                out.append(buf, size_t(r));
        }
        return out;
    }
    Bytes exchange(const Bytes& req, size_t replyLength, int timeoutMs = 1000) {
        send(req);
        return read(replyLength, timeoutMs);
    }

private:
    int fd_ = -1;
};

// Decoding of values as the PC does it.
inline double value16(uint8_t h, uint8_t l) {
    int r = (h & 0x3F) << 8 | l;
    double v = r - 2048;
    for (int d = 0; d < (h >> 6); ++d)
        v /= 10;
    return v;
}

inline double value32(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    uint32_t w = uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | d;
    int dp = int(w >> 27) - 15;
    int64_t e = w & 0x7FFFFFF;
    if (e & (1 << 26))
        e -= int64_t(1) << 27;
    double v = double(e + (int64_t(1) << 25));
    for (int i = 0; i < dp; ++i)
        v /= 10;
    return v;
}

// Values of a memory block reply (after group 2 whose data byte is the count).
inline std::vector<double> blockValues(const Bytes& b, int count) {
    std::vector<double> out;
    size_t at = 7;
    if (b[7] == 0x3F && b[8] == 0xFF) {
        int d = b[10] << 8 | b[11];
        at = 13;
        for (int i = 0; i < count; ++i, at += 3) {
            int h = int16_t(b[at] << 8 | b[at + 1]);
            double v;
            if (h > 32000)
                v = h + 99967999.0;
            else if (h < -25999)
                v = (h + 24000) / std::pow(10.0, d - 1);
            else if (h <= 13999)
                v = (h + 6000) / std::pow(10.0, d);
            else
                v = (h - 12000) / std::pow(10.0, d - 1);
            out.push_back(v);
        }
        return out;
    }
    for (int i = 0; i < count; ++i, at += 3) {
        int r = (b[at] & 0x3F) << 8 | b[at + 1];
        if (r >= 16352)
            out.push_back(r + 99983648.0);
        else
            out.push_back((r - 2048) / std::pow(10.0, b[at] >> 6));
    }
    return out;
}

} // namespace pc
