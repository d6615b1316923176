#include "SerialPort.h"

#include "LowLatency.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace dx {

namespace {

speed_t speedFor(int32_t baud) {
    switch (baud) {
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return 0;
    }
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SerialPort::~SerialPort() {
    int ignored = 0;
    if (fd_ >= 0)
        close(ignored);
}

SerialPort::OpenResult SerialPort::open(const std::string& path, int& errnoOut) {
    errnoOut = 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errnoOut = errno;
        switch (errnoOut) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
        case EIO:
            return OpenResult::NotPresent;
        case EBUSY:
        case EACCES:
        case EPERM:
            return OpenResult::Busy;
        default:
            return OpenResult::Other;
        }
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        errnoOut = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return errnoOut == EBUSY ? OpenResult::Busy : OpenResult::Other;
    }
    termios t{};
    if (tcgetattr(fd, &t) != 0) {
        // Not a serial device at all.
        errnoOut = errno;
        ::close(fd);
        return OpenResult::NotPresent;
    }
    ioctl(fd, TIOCEXCL); // keeps other (unprivileged) programs out while we own it
    // A USB converter would otherwise hold the short tail of every reply for its latency timer.
    lowLatencySet_ = requestLowLatency(fd);
    fd_ = fd;
    resetCounters();
    return OpenResult::Ok;
}

bool SerialPort::close(int& errnoOut) {
    errnoOut = 0;
    if (fd_ < 0)
        return true;
    if (lowLatencySet_)
        dropLowLatency(fd_);
    lowLatencySet_ = false;
    ioctl(fd_, TIOCNXCL); // the flag would outlive us on a device that others keep open
    flock(fd_, LOCK_UN);
    const int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) {
        errnoOut = errno;
        return false;
    }
    return true;
}

bool SerialPort::configure(int32_t baudRate, uint8_t parity, uint8_t stopBits, bool ctsFlow) {
    termios t{};
    if (tcgetattr(fd_, &t) != 0)
        return false;
    const speed_t speed = speedFor(baudRate);
    if (speed == 0 || parity > 4 || stopBits > 2) {
        errno = EINVAL;
        return false;
    }
    cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    switch (parity) {
    case 1:
        t.c_cflag |= PARENB | PARODD;
        break;
    case 2:
        t.c_cflag |= PARENB;
        break;
    case 3:
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 4:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // One and a half stop bits exist only with 5 data bits; two is the nearest.
    if (stopBits != 0)
        t.c_cflag |= CSTOPB;
    if (ctsFlow)
        t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (parity != 0)
        t.c_iflag |= INPCK;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return tcsetattr(fd_, TCSANOW, &t) == 0;
}

bool SerialPort::readSettings() {
    termios t{};
    return fd_ >= 0 && tcgetattr(fd_, &t) == 0;
}

void SerialPort::disableFlowControl() {
    termios t{};
    if (tcgetattr(fd_, &t) != 0)
        return;
    t.c_cflag &= ~CRTSCTS;
    t.c_cflag &= ~HUPCL; // the control lines are set by hand before the close
    tcsetattr(fd_, TCSANOW, &t);
}

void SerialPort::setDtr(bool on) {
    int bits = TIOCM_DTR;
    ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits); // pseudo-terminals have no modem lines
}

void SerialPort::setRts(bool on) {
    int bits = TIOCM_RTS;
    ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

namespace {
const std::string kNoCarrier = "NO CARRIER";
}

void SerialPort::watch(const uint8_t* data, int count) {
    for (int i = 0; i < count && !carrierLost_; ++i) {
        recent_.push_back(static_cast<char>(data[i]));
        if (recent_.size() > kNoCarrier.size())
            recent_.erase(0, recent_.size() - kNoCarrier.size());
        carrierLost_ = recent_ == kNoCarrier;
    }
}

void SerialPort::purge() {
    if (fd_ < 0)
        return;
    if (watchCarrier_ && !carrierLost_) {
        // The modem's words may sit behind a reply that was cut short; they would be flushed unseen.
        uint8_t buffer[256];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
            watch(buffer, static_cast<int>(n));
    }
    tcflush(fd_, TCIOFLUSH);
}

void SerialPort::clearBreak() {
    if (fd_ >= 0)
        ioctl(fd_, TIOCCBRK);
}

void SerialPort::resetCounters() {
    serial_icounter_struct c{};
    countersKnown_ = ioctl(fd_, TIOCGICOUNT, &c) == 0;
    if (countersKnown_) {
        lastFrame_ = c.frame;
        lastOverrun_ = c.overrun;
        lastParity_ = c.parity;
        lastBreak_ = c.brk;
        lastBufOverrun_ = c.buf_overrun;
    }
}

LineErrors SerialPort::takeLineErrors() {
    LineErrors e;
    if (fd_ < 0 || !countersKnown_)
        return e;
    serial_icounter_struct c{};
    if (ioctl(fd_, TIOCGICOUNT, &c) != 0)
        return e;
    e.frame = c.frame != lastFrame_;
    e.overrun = c.overrun != lastOverrun_;
    e.parity = c.parity != lastParity_;
    e.breakSeen = c.brk != lastBreak_;
    e.rxOverflow = c.buf_overrun != lastBufOverrun_;
    lastFrame_ = c.frame;
    lastOverrun_ = c.overrun;
    lastParity_ = c.parity;
    lastBreak_ = c.brk;
    lastBufOverrun_ = c.buf_overrun;
    return e;
}

int SerialPort::write(const uint8_t* data, int count, int timeoutMs) {
    if (fd_ < 0)
        return -1;
    const int64_t deadline = nowMs() + timeoutMs;
    int done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, data + done, count - done);
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return -1;
        const int64_t left = deadline - nowMs();
        if (left <= 0)
            break;
        pollfd p{fd_, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left));
    }
    // Like the driver's write, the call returns once the bytes left the output queue. With CTS flow
    // control and no converter the queue never drains: what is still queued at the deadline counts
    // as not written (tcdrain would wait for ever).
    while (done > 0) {
        int queued = 0;
        if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0)
            break;
        if (nowMs() >= deadline) {
            tcflush(fd_, TCOFLUSH);
            return std::max(0, done - queued);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done;
}

int SerialPort::read(uint8_t* data, int count, int timeoutMs) {
    if (fd_ < 0)
        return -1;
    const int64_t deadline = nowMs() + timeoutMs;
    int done = 0;
    bool hungUp = false;
    while (done < count) {
        const ssize_t n = ::read(fd_, data + done, count - done);
        if (n > 0) {
            if (watchCarrier_)
                watch(data + done, static_cast<int>(n));
            done += static_cast<int>(n);
            // Nothing more will come after the modem's "NO CARRIER": no need to wait for it.
            if (carrierLost_)
                break;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // A pseudo-terminal whose other side is closed reports EIO: that is silence, not a failure.
            if (errno == EIO)
                break;
            return done > 0 ? done : -1;
        }
        // A line that hung up (a USB converter pulled out) reads as empty and polls as readable
        // for ever: what it held has been read, and waiting out the timeout would only spin.
        if (hungUp)
            break;
        const int64_t left = deadline - nowMs();
        if (left <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        const int rc = poll(&p, 1, static_cast<int>(left));
        if (rc > 0 && (p.revents & (POLLHUP | POLLERR)))
            hungUp = true;
    }
    return done;
}

bool deviceExists(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY || errno == EACCES || errno == EPERM;
    termios t{};
    const bool tty = tcgetattr(fd, &t) == 0;
    ::close(fd);
    return tty;
}

} // namespace dx
