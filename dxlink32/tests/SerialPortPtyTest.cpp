// The library's serial port on a pseudo-terminal, whose driver has no low-latency setting: the
// request is refused, and the port opens and carries bytes as before.
#include "LowLatency.h"
#include "SerialPort.h"

#include <gtest/gtest.h>

#include <linux/serial.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<uint8_t> readFrom(int fd, size_t count) {
    std::vector<uint8_t> out;
    while (out.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            break;
        uint8_t b[64];
        const ssize_t n = ::read(fd, b, std::min(sizeof b, count - out.size()));
        if (n <= 0)
            break;
        out.insert(out.end(), b, b + n);
    }
    return out;
}

TEST(SerialPortPty, OpensAndCarriesBytesWhereLowLatencyIsRefused) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    serial_struct s{};
    ASSERT_NE(ioctl(slave, TIOCGSERIAL, &s), 0) << "this pseudo-terminal has serial settings";
    EXPECT_FALSE(dx::requestLowLatency(slave));
    close(slave);

    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE(open);
        dx::SerialPort port;
        int error = 0;
        ASSERT_EQ(port.open(name, error), dx::SerialPort::OpenResult::Ok) << error;
        ASSERT_TRUE(port.configure(9600, 0, 0, false));
        const std::vector<uint8_t> request{0x12, 0x34, 0x56};
        ASSERT_EQ(port.write(request.data(), 3, 1000), 3);
        EXPECT_EQ(readFrom(master, 3), request);
        const std::vector<uint8_t> reply{0xAB, 0x00, 0xCD, 0xEF};
        ASSERT_EQ(::write(master, reply.data(), reply.size()), ssize_t(reply.size()));
        std::vector<uint8_t> got(4);
        EXPECT_EQ(port.read(got.data(), 4, 1000), 4);
        EXPECT_EQ(got, reply);
        EXPECT_TRUE(port.close(error)) << error;
    }
    close(master);
}

} // namespace
