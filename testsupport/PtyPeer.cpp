#include "PtyPeer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

namespace {

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    char buf[4];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

} // namespace

PtyPeer::PtyPeer() {
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    slavePath_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPeer::~PtyPeer() {
    stop();
    if (master_ >= 0)
        close(master_);
    if (slave_ >= 0)
        close(slave_);
}

void PtyPeer::addStep(Step step) {
    steps_.push_back(std::move(step));
}

void PtyPeer::expectAndAnswer(std::vector<uint8_t> request, std::vector<uint8_t> answer, int delayMs) {
    Step s;
    s.expect = std::move(request);
    s.answer = std::move(answer);
    s.delayMs = delayMs;
    steps_.push_back(std::move(s));
}

void PtyPeer::start() {
    thread_ = std::thread([this] { run(); });
}

void PtyPeer::stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool PtyPeer::waitDone(int timeoutMs) {
    std::unique_lock lock(mutex_);
    return doneCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; });
}

std::vector<uint8_t> PtyPeer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> PtyPeer::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

bool PtyPeer::readExactly(std::vector<uint8_t>& out, size_t count, int timeoutMs) {
    const int64_t deadline = nowMs() + timeoutMs;
    out.clear();
    while (out.size() < count && !stop_) {
        uint8_t buf[256];
        const ssize_t n = read(master_, buf, std::min(sizeof buf, count - out.size()));
        if (n > 0) {
            out.insert(out.end(), buf, buf + n);
            std::lock_guard lock(mutex_);
            received_.insert(received_.end(), buf, buf + n);
            continue;
        }
        const int64_t left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd p{master_, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<int64_t>(left, 20)));
    }
    return out.size() == count;
}

void PtyPeer::writeAll(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size() && !stop_) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd p{master_, POLLOUT, 0};
            poll(&p, 1, 20);
        }
    }
}

void PtyPeer::run() {
    for (size_t i = 0; i < steps_.size() && !stop_; ++i) {
        const Step& step = steps_[i];
        std::vector<uint8_t> got;
        if (!readExactly(got, step.expect.size(), 5000)) {
            std::lock_guard lock(mutex_);
            failures_.push_back("step " + std::to_string(i) + ": expected " + hex(step.expect) + "got only " +
                                hex(got));
            break;
        }
        if (got != step.expect) {
            std::lock_guard lock(mutex_);
            failures_.push_back("step " + std::to_string(i) + ": expected " + hex(step.expect) + "got " +
                                hex(got));
        }
        if (step.echo) {
            std::vector<uint8_t> echo = step.echoInstead.empty() ? got : step.echoInstead;
            if (step.corruptEcho && *step.corruptEcho < echo.size())
                echo[*step.corruptEcho] ^= 0x10;
            writeAll(echo);
        }
        if (step.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(step.delayMs));
        writeAll(step.answer);
    }
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    doneCv_.notify_all();
    // Record whatever else arrives, so tests can tell that nothing more was sent.
    while (!stop_) {
        std::vector<uint8_t> rest;
        readExactly(rest, 1, 20);
    }
}

uint8_t PtyPeer::checkByte(uint8_t x, uint8_t y) {
    // CRC-8, polynomial 0x07, MSB first, initial 0, complemented.
    uint8_t crc = 0;
    for (uint8_t byte : {x, y}) {
        crc ^= byte;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? static_cast<uint8_t>((crc << 1) ^ 0x07) : static_cast<uint8_t>(crc << 1);
    }
    return static_cast<uint8_t>(~crc);
}

std::vector<uint8_t> PtyPeer::telegram(const std::vector<uint8_t>& plainPairs) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < plainPairs.size(); i += 2) {
        const uint8_t x = static_cast<uint8_t>(~plainPairs[i]);
        const uint8_t y = plainPairs[i + 1];
        out.push_back(x);
        out.push_back(y);
        out.push_back(checkByte(x, y));
    }
    return out;
}

std::vector<uint8_t> PtyPeer::telegram(std::initializer_list<uint8_t> plainPairs) {
    return telegram(std::vector<uint8_t>(plainPairs));
}

int PtyPeer::holdLikeAnotherProgram(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace testsupport
