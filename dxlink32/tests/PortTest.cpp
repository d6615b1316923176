// Library frame and serial port exports, on pseudo-terminals.
#include "PtyPeer.h"
#include "dxlink32.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testsupport::PtyPeer;

namespace {

// Points port numbers at fresh pseudo-terminals and keeps the user's files out of the way.
class PortFixture : public ::testing::Test {
protected:
    PtyPeer peerA, peerB;
    std::filesystem::path tmp;

    void SetUp() override {
        tmp = std::filesystem::temp_directory_path() / ("dxlink32-port-" + std::to_string(getpid()));
        std::filesystem::create_directories(tmp);
        setenv("XDG_CONFIG_HOME", tmp.c_str(), 1);
        setenv("XDG_STATE_HOME", tmp.c_str(), 1);
        const std::string ports = "5=" + peerA.slavePath() + ",6=" + peerB.slavePath() +
                                  ",7=" + (tmp / "no-such-tty").string() + ",8=/etc/hostname";
        setenv("DXLINK_PORTS", ports.c_str(), 1);
    }
    void TearDown() override {
        DXCloseCom();
        unsetenv("DXLINK_PORTS");
        std::filesystem::remove_all(tmp);
    }
};

} // namespace

TEST(Frame, VersionAndSlot) {
    EXPECT_EQ(GetVersionNumber(), 544);
    EXPECT_GE(ReportTLSPosition(), 0);
}

TEST(Frame, AdditionalDelayIsCapped) {
    const struct {
        int32_t asked, stored;
    } cases[] = {{0, 0}, {100, 100}, {20000, 20000}, {30000, 20000}, {-1, 20000}};
    for (const auto& c : cases) {
        EXPECT_EQ(SetAdditionalDelay(c.asked), c.stored) << c.asked;
        EXPECT_EQ(GetAdditionalDelay(), c.stored) << c.asked;
    }
    SetAdditionalDelay(0);
}

TEST(Frame, StateIsPerThread) {
    SetAdditionalDelay(1234);
    int32_t other = -1;
    std::thread([&] { other = GetAdditionalDelay(); }).join();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(GetAdditionalDelay(), 1234);
    SetAdditionalDelay(0);
}

TEST(Frame, ProtocolLoggingSwitch) {
    uint8_t mode = 9, flag = 9;
    ASSERT_EQ(GetProtocollLoggingMode(&mode, &flag), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(flag, 0);

    const std::string name = "tel.log";
    const std::string longName(255, 'x');
    // Refused: wrong enabling code, name of 255 bytes or more.
    EXPECT_EQ(ActivateSysInitProtocolLogging(1, 1, 42, name.c_str(), int32_t(name.size())), 0);
    EXPECT_EQ(ActivateSysInitProtocolLogging(1, 1, DXLINK32_LOGGING_ENABLE_CODE, longName.c_str(), 255), 0);
    EXPECT_EQ(GetProtocollLoggingMode(&mode, &flag), 0);
    EXPECT_EQ(flag, 0);

    // Accepted: returns the previous mode.
    EXPECT_EQ(ActivateSysInitProtocolLogging(2, 1, DXLINK32_LOGGING_ENABLE_CODE, name.c_str(),
                                             int32_t(name.size())),
              0);
    EXPECT_EQ(GetProtocollLoggingMode(&mode, &flag), 2);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ActivateSysInitProtocolLogging(0, 0, DXLINK32_LOGGING_ENABLE_CODE, nullptr, 0), 2);
    EXPECT_EQ(GetProtocollLoggingMode(nullptr, nullptr), 0);
}

TEST(Frame, FloatAndDateConversions) {
    int32_t low = 0, high = 0;
    EXPECT_EQ(ConvertFloatToInts(1.0f, &low, &high), 0);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0x3F80);
    EXPECT_EQ(ConvertFloatToInts(-2.5f, &low, &high), 0); // 0xC0200000: high half sign-extended
    EXPECT_EQ(high, int32_t(int16_t(0xC020)));

    // Every pattern comes back through the 16-bit halves, including halves with the top bit set.
    for (float v : {1.0f, -2.5f, 3.14159f, 1e-30f, -65535.5f}) {
        ASSERT_EQ(ConvertFloatToInts(v, &low, &high), 0);
        float back = 0;
        ASSERT_EQ(ConvertIntsToFloat(low, high, &back), 0);
        EXPECT_EQ(back, v);
    }
    float keep = 7.0f;
    EXPECT_EQ(ConvertIntsToFloat(0, 0xFFFF, &keep), -33);
    EXPECT_EQ(ConvertIntsToFloat(0xFFFF, 0xFFFF, &keep), -33);
    EXPECT_EQ(ConvertIntsToFloat(-1, -1, &keep), -33);
    EXPECT_EQ(keep, 7.0f);
    EXPECT_EQ(ConvertIntsToFloat(0, 0, nullptr), -33);

    double date = 0;
    EXPECT_EQ(ConvertIntsToDate(0, 0, &date), 0);
    EXPECT_DOUBLE_EQ(date, 35431.0);
    EXPECT_EQ(ConvertIntsToDate(1, 20864, &date), 0);
    EXPECT_DOUBLE_EQ(date, 35432.0);
    EXPECT_EQ(ConvertIntsToDate(-1, -1, &date), 0); // 0xFFFFFFFF seconds: 2133-02-07 06:28:15
    EXPECT_NEAR(date, 85141.26962, 1e-5);
    EXPECT_EQ(ConvertIntsToDate(0, 0, nullptr), -33);
}

TEST_F(PortFixture, OpenArgumentsRefusedBeforeThePort) {
    const struct {
        int16_t port, baud, converter, expected;
    } cases[] = {
        {5, int16_t(38400), 0, -12}, {5, 1200, 0, -12},   {5, 0, 0, -12},
        {5, 9600, 11, -6},           {5, 9600, -1, -6},   {0, 9600, 0, -1},
        {-3, 9600, 0, -1},           {4097, 9600, 0, -1}, {200, 9600, 0, -10}, // no device for this number
        {7, 9600, 0, -10}, // mapped to a path that does not exist
        {8, 9600, 0, -10}, // a file that is not a serial device
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DXOpenCom(c.port, c.baud, c.converter), c.expected)
            << c.port << " " << c.baud << " " << c.converter;
        EXPECT_EQ(DXCloseCom(), -21) << "a failed open leaves the port closed";
    }
}

TEST_F(PortFixture, OpenSecondOpenAndClose) {
    const int16_t g = DXOpenCom(5, 9600, 4);
    ASSERT_GT(g, 0);
    EXPECT_EQ(DXOpenCom(6, 9600, 4), -2);
    EXPECT_EQ(UniversalOpenCom(5, 19200, 0, 0, 0), -2);
    EXPECT_EQ(FastOpenCom(6), -2);
    EXPECT_EQ(DXCloseCom(), 0);
    EXPECT_EQ(DXCloseCom(), -21);

    EXPECT_GT(FastOpenCom(5), 0);
    EXPECT_EQ(DXCloseCom(), 0);
    EXPECT_EQ(FastOpenCom(7), -10);
    EXPECT_EQ(FastOpenCom(0), -1);
}

TEST_F(PortFixture, ConverterTypesAndLineSettings) {
    // The converter types with their own line handling (slow, RS-232 without RTS, RS-232 echoing).
    for (int16_t conv : {0, 8, 10}) {
        EXPECT_GT(DXOpenCom(5, conv == 8 ? 3840 : 4800, conv), 0) << conv;
        EXPECT_EQ(DXCloseCom(), 0) << conv;
    }
    EXPECT_GT(UniversalOpenCom(6, 2400, 2, 2, 2), 0);
    EXPECT_EQ(DXCloseCom(), 0);
    // A baud rate that the driver cannot set is a settings failure.
    EXPECT_EQ(UniversalOpenCom(6, 12345, 2, 0, 0), -5);
    EXPECT_EQ(DXCloseCom(), -21);
}

TEST_F(PortFixture, SearchListsMappedPortsAndOneHeldByAnotherProcess) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = PtyPeer::holdLikeAnotherProgram(peerB.slavePath());
        const char ok = fd >= 0 ? 'y' : 'n';
        (void)!write(fromChild[1], &ok, 1);
        char go = 0;
        (void)!read(toChild[0], &go, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(fromChild[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    std::vector<int16_t> ports(DXLINK32_MAX_PORT, 0);
    int16_t count = -1;
    const int16_t found = SearchForComPorts(ports.data(), &count);
    EXPECT_EQ(found, count);
    ports.resize(count > 0 ? count : 0);
    EXPECT_NE(std::find(ports.begin(), ports.end(), 5), ports.end());
    EXPECT_NE(std::find(ports.begin(), ports.end(), 6), ports.end()) << "a port in use still exists";
    EXPECT_EQ(std::find(ports.begin(), ports.end(), 7), ports.end());
    EXPECT_EQ(std::find(ports.begin(), ports.end(), 8), ports.end());
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));

    EXPECT_EQ(DXOpenCom(6, 9600, 4), -2);
    EXPECT_EQ(FastOpenCom(6), -2);

    (void)!write(toChild[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        close(fd);

    // Released by the other program: now it opens.
    EXPECT_GT(DXOpenCom(6, 9600, 4), 0);
    EXPECT_EQ(DXCloseCom(), 0);

    EXPECT_EQ(SearchForComPorts(nullptr, &count), -33);
    EXPECT_EQ(SearchForComPorts(ports.data(), nullptr), -33);
}

TEST_F(PortFixture, TwoThreadsEachOwnAPort) {
    int16_t r1 = 0, r2 = 0, c1 = 0, c2 = 0, again = 0, stillOpen = 0;
    // At the first meeting point both threads hold their ports at once; after the second, the
    // first thread has closed its port and the second thread's must still be open.
    std::barrier meet(2);
    std::thread t1([&] {
        r1 = DXOpenCom(5, 9600, 4);
        meet.arrive_and_wait();
        c1 = DXCloseCom();
        meet.arrive_and_wait();
    });
    std::thread t2([&] {
        r2 = DXOpenCom(6, 9600, 4);
        meet.arrive_and_wait();
        // The other thread's port is not this thread's business.
        again = DXOpenCom(6, 9600, 4);
        meet.arrive_and_wait();
        stillOpen = DXOpenCom(6, 9600, 4);
        c2 = DXCloseCom();
    });
    t1.join();
    t2.join();
    EXPECT_GT(r1, 0);
    EXPECT_GT(r2, 0);
    EXPECT_EQ(again, -2);
    EXPECT_EQ(stillOpen, -2) << "the other thread's close left this thread's port open";
    EXPECT_EQ(c1, 0);
    EXPECT_EQ(c2, 0);
    EXPECT_EQ(DXCloseCom(), -21) << "the main thread opened nothing";
}

TEST_F(PortFixture, OnePortCannotBeOpenedByTwoThreads) {
    ASSERT_GT(DXOpenCom(5, 9600, 4), 0);
    int16_t other = 0;
    std::thread([&] { other = DXOpenCom(5, 9600, 4); }).join();
    EXPECT_EQ(other, -2);
}

TEST_F(PortFixture, DiagnosticLinesGoToDebugFile) {
    ASSERT_EQ(ActivateSysInitProtocolLogging(0, 1, DXLINK32_LOGGING_ENABLE_CODE, nullptr, 0), 0);
    EXPECT_EQ(DXOpenCom(7, 9600, 4), -10);
    EXPECT_GT(DXOpenCom(5, 9600, 4), 0);
    EXPECT_EQ(DXCloseCom(), 0);
    ActivateSysInitProtocolLogging(0, 0, DXLINK32_LOGGING_ENABLE_CODE, nullptr, 0);
    EXPECT_GT(DXOpenCom(5, 9600, 4), 0); // diagnostics off again: nothing more is written

    std::ifstream f(tmp / "ventolo" / "Debug.TXT");
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    EXPECT_NE(text.find("CreateFile Failed:\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Handle Gültig\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ReadTotalTimeoutConstant: "), std::string::npos) << text;
    size_t count = 0;
    for (size_t at = text.find("Handle Gültig"); at != std::string::npos;
         at = text.find("Handle Gültig", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
}
