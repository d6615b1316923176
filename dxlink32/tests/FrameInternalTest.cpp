// Internal pieces of the frame and transport: per-thread records, port map, timing rule, break
// settling, log lines.
#include "Log.h"
#include "SerialPort.h"
#include "State.h"
#include "Timing.h"
#include "dxlink32.h"
#include "dxlink32_portmap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <unistd.h>

using namespace dx;

// A thread whose record is gone, and a process without the slot, as after a failed attach.
TEST(Frame, MissingRecordAndSlot) {
    std::thread([] {
        detachThread();
        int16_t ports[DXLINK32_MAX_PORT];
        int16_t count = 0;
        EXPECT_EQ(DXCloseCom(), -63);
        EXPECT_EQ(DXTransmit(1, 0, nullptr, nullptr, nullptr), -63);
        EXPECT_EQ(DXTransmitString(1, 1, nullptr, nullptr, nullptr), -63);
        EXPECT_EQ(GetLastReceivedTransmission(nullptr), -63);
        EXPECT_EQ(SearchForComPorts(ports, &count), -63);
        EXPECT_EQ(GetAdditionalDelay(), -63);
        // The open call creates a missing record; afterwards the thread works again.
        EXPECT_EQ(UniversalOpenCom(0, 9600, 0, 0, 0), -1);
        EXPECT_EQ(GetAdditionalDelay(), 0);
    }).join();

    detachProcess();
    EXPECT_EQ(ReportTLSPosition(), -1);
    EXPECT_EQ(DXCloseCom(), -62);
    EXPECT_EQ(UniversalOpenCom(5, 9600, 0, 0, 0), -62);
    attachProcess();
    EXPECT_EQ(DXCloseCom(), -21);
}

TEST(PortMap, DefaultsAndOverrides) {
    const PortMap plain = PortMap::fromTexts("", "");
    const struct {
        int n;
        const char* path;
    } defaults[] = {{1, "/dev/ttyS0"},
                    {32, "/dev/ttyS31"},
                    {33, "/dev/ttyUSB0"},
                    {64, "/dev/ttyUSB31"},
                    {65, "/dev/ttyACM0"},
                    {96, "/dev/ttyACM31"},
                    {97, ""},
                    {0, ""}};
    for (const auto& c : defaults)
        EXPECT_EQ(plain.path(c.n), c.path) << c.n;

    const PortMap m = PortMap::fromTexts("# user ports\n3 = /dev/file3\n4=/dev/file4 # comment\nbad line\n"
                                         "x=/dev/nope\n500=/dev/high\n9999=/dev/toohigh\n2=\n",
                                         "3=/dev/pts/7, 4=/dev/ttyUSB1");
    EXPECT_EQ(m.path(3), "/dev/pts/7") << "the environment wins over the file";
    EXPECT_EQ(m.path(4), "/dev/ttyUSB1");
    EXPECT_EQ(m.path(500), "/dev/high");
    EXPECT_EQ(m.path(9999), "");
    EXPECT_EQ(m.path(2), "") << "an empty path removes a default";
    const auto all = m.all();
    EXPECT_EQ(all.count(2), 0u);
    EXPECT_EQ(all.at(500), "/dev/high");
    EXPECT_EQ(all.at(1), "/dev/ttyS0");
}

TEST(PortMap, ReadsUserFileAndEnvironment) {
    const auto dir = std::filesystem::temp_directory_path() / ("dxlink32-map-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Ventolo");
    {
        std::ofstream f(dir / "Ventolo" / "ports.conf");
        f << "3=/dev/fromfile\n9=/dev/file9\n";
    }
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("DXLINK_PORTS", "3=/dev/fromenv", 1);
    const PortMap m = PortMap::fromEnvironment();
    EXPECT_EQ(m.path(3), "/dev/fromenv");
    EXPECT_EQ(m.path(9), "/dev/file9");
    unsetenv("DXLINK_PORTS");
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(dir);
}

TEST(Timing, ReadConstantRule) {
    TimingInputs plain; // converter 4 at 4800 baud, clock step 1
    const struct {
        const char* what;
        TimingInputs in;
        int command;
        uint32_t readConstant;
    } cases[] = {
        {"command 0", plain, 0, 41},
        {"command 3", plain, 3, 41},
        {"other read", plain, 22, 51},
        {"write with extra time", plain, 43, 101},
        {"long wait base takes no extra", plain, 9998, 1051},
        {"echo probe", plain, 9999, 61},
        {"slow converter", TimingInputs{.slowConverter = true}, 0, 201},
        {"rs232 block read", TimingInputs{.rs232Converter = true}, 224, 151},
        {"rs232 other", TimingInputs{.rs232Converter = true}, 0, 91},
        {"long latency block", TimingInputs{.longLatencyConverter = true}, 224, 241},
        {"long latency other", TimingInputs{.longLatencyConverter = true}, 0, 151},
        {"modem", TimingInputs{.modem = true}, 0, 1991},
        {"additional delay and echo", TimingInputs{.echo = true, .additionalDelay = 300}, 0, 351},
        {"2400 baud", TimingInputs{.baudRate = 2400}, 0, 71},
        {"granularity 16", TimingInputs{.granularity = 16}, 0, 48},  // ceil((40 + 8) / 16) * 16
        {"granularity 10", TimingInputs{.granularity = 10}, 22, 60}, // ceil(55 / 10) * 10
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeoutsFor(c.in, c.command).readConstant, c.readConstant) << c.what;

    const Timeouts t = timeoutsFor(TimingInputs{.additionalDelay = 20}, 0);
    EXPECT_EQ(t.readInterval, 0u);
    EXPECT_EQ(t.readMultiplier, 5u);
    EXPECT_EQ(t.writeMultiplier, 5u);
    EXPECT_EQ(t.writeConstant, 76u);
    EXPECT_EQ(timeoutsFor(TimingInputs{.modem = true}, 0).readMultiplier, 8u);
}

TEST(Timing, QuietTimeAndRetryPause) {
    EXPECT_EQ(quietTimeFor(TimingInputs{.slowConverter = true}, 22, 0, false), 130u);
    EXPECT_EQ(quietTimeFor(TimingInputs{}, 22, 0, false), 10u);
    EXPECT_EQ(quietTimeFor(TimingInputs{.longLatencyConverter = true}, 22, 224, false), 50u);
    EXPECT_EQ(quietTimeFor(TimingInputs{.longLatencyConverter = true}, 22, 0, false), 10u);
    EXPECT_EQ(quietTimeFor(TimingInputs{.baudRate = 9600}, 0, 0, false), 0u);
    EXPECT_EQ(quietTimeFor(TimingInputs{.baudRate = 9600}, 22, 0, false), 10u);
    EXPECT_EQ(quietTimeFor(TimingInputs{.slowConverter = true}, 1, 0, true), 130u);
    EXPECT_EQ(retryPauseMs(1), 57u);
    EXPECT_EQ(retryPauseMs(2), 57u);
    EXPECT_EQ(retryPauseMs(16), 65u);
}

TEST(BreakSettling, PassesUntilTheBreakClears) {
    for (int clearsOnPass : {1, 3, 6, 7, 100}) {
        int passes = 0, slept = 0, purges = 0;
        const bool ok = settleBreak([&] { return ++passes < clearsOnPass; }, [&](int ms) { slept += ms; },
                                    [&] { ++purges; });
        // A break still present after six passes fails on the seventh.
        EXPECT_EQ(ok, clearsOnPass <= 6) << clearsOnPass;
        EXPECT_EQ(passes, std::min(clearsOnPass, 7)) << clearsOnPass;
        EXPECT_EQ(slept, 125 * passes);
        EXPECT_EQ(purges, passes);
    }
}

TEST(TelegramLog, LineFormat) {
    setenv("TZ", "UTC", 1);
    tzset();
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123LL));
    const uint8_t request[] = {0xFE, 0x00, 0x3D};
    EXPECT_EQ(formatTelegramLine(when, true, request, 3),
              "2023-11-14 22:13:20.0123\tSent :\t0x01 0x00 0x3D \r\n");
    const uint8_t reply[] = {0xFE, 0x41, 0x12, 0xFF, 0x00, 0xAB, 0x77};
    EXPECT_EQ(formatTelegramLine(when, false, reply, 7),
              "2023-11-14 22:13:20.0123\tRcvd:\t0x01 0x41 0x12 0x00 0x00 0xAB 0x88 \r\n");
    unsetenv("TZ");
    tzset();
}

TEST(TelegramLog, PathResolution) {
    setenv("XDG_STATE_HOME", "/var/tmp/st", 1);
    EXPECT_EQ(stateDirectory(), "/var/tmp/st/ventolo");
    EXPECT_EQ(telegramLogPath("tel.log"), "/var/tmp/st/ventolo/tel.log");
    EXPECT_EQ(telegramLogPath("/abs/tel.log"), "/abs/tel.log");
    EXPECT_EQ(telegramLogPath(""), "/var/tmp/st/ventolo/TelegramLog.TXT");
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(stateDirectory(), "/home/u/.local/state/ventolo");
}
