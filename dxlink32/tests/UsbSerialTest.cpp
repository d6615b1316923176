// What the kernel's folder of USB serial devices tells of a port (driver, latency timer), read
// over a temporary folder laid out like /sys/bus/usb-serial/devices.
#include "dxlink32_portmap.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class UsbSerialTest : public ::testing::Test {
protected:
    fs::path tmp, devices, dev;

    void SetUp() override {
        tmp = fs::temp_directory_path() / ("dxlink32-usb-" + std::to_string(getpid()));
        devices = tmp / "bus/usb-serial/devices";
        dev = tmp / "dev";
        fs::create_directories(devices);
        fs::create_directories(dev / "serial/by-id");
    }
    void TearDown() override { fs::remove_all(tmp); }

    // A device's folder as the kernel has it: "driver" links to the driver's folder, whose name is
    // the driver's; latency_timer only where the driver has one. Empty texts leave them out.
    void device(const std::string& name, const std::string& driver, const std::string& timer) {
        fs::create_directories(devices / name);
        if (!driver.empty()) {
            fs::create_directories(tmp / "bus/usb-serial/drivers" / driver);
            fs::create_directory_symlink("../../drivers/" + driver, devices / name / "driver");
        }
        if (!timer.empty())
            std::ofstream(devices / name / "latency_timer") << timer;
        std::ofstream(dev / name).flush();
    }
};

TEST_F(UsbSerialTest, DriverAndLatencyTimerOfEachKindOfDevice) {
    device("ttyUSB0", "ftdi_sio", "16\n");
    device("ttyUSB1", "ftdi_sio", "1\n");
    device("ttyUSB2", "cp210x", "");
    device("ttyUSB3", "", "garbage\n");
    std::ofstream(dev / "ttyS0").flush();
    fs::create_symlink("../../ttyUSB0", dev / "serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");

    struct Case {
        fs::path path;
        bool usb;
        std::string driver;
        int timer;
    } const cases[] = {
        {dev / "ttyUSB0", true, "ftdi_sio", 16},
        {dev / "ttyUSB1", true, "ftdi_sio", 1},
        {dev / "ttyUSB2", true, "cp210x", -1},
        {dev / "ttyUSB3", true, "", -1},
        {dev / "serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", true, "ftdi_sio", 16},
        {dev / "ttyS0", false, "", -1},
        {dev / "ttyUSB9", false, "", -1},
        {"", false, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const dx::UsbSerial u = dx::usbSerial(c.path, devices);
        EXPECT_EQ(u.usb, c.usb);
        EXPECT_EQ(u.driver, c.driver);
        EXPECT_EQ(u.latencyTimerMs, c.timer);
    }
    EXPECT_FALSE(dx::usbSerial(dev / "ttyUSB0", tmp / "no-such-folder").usb);
}

// A device whose driver refuses low latency (here a pseudo-terminal under a fake USB entry) is
// opened, reported with the timer it has, and left free for the next program.
TEST_F(UsbSerialTest, WhenOpenOnADriverWithoutLowLatency) {
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    close(slave);
    const std::string node = fs::path(name).filename();
    device(node, "ftdi_sio", "16\n");

    const dx::UsbSerial u = dx::usbSerialWhenOpen(name, devices);
    EXPECT_TRUE(u.usb);
    EXPECT_EQ(u.driver, "ftdi_sio");
    EXPECT_EQ(u.latencyTimerMs, 16);

    const int fd = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    close(fd);
    close(master);
}

} // namespace
