// The shared library against the bus simulator on a pseudo-terminal: bus search,
// address assignment, node branches, memory reading, modem dialling and faults.
#include "dxlink32.h"
#include "dxsim/Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 2027-01-01 00:00 in device seconds (since 1997-01-01).
constexpr int64_t kDeviceTime = 946080000;
// The port number the library is asked to open; start maps it to the simulator's pseudo-terminal
// through DXLINK_PORTS, so no real serial device is needed.
constexpr int16_t kPort = 7;

// The registered callbacks capture nothing, so they record into these globals; start clears all
// four for each test.
std::vector<std::pair<int32_t, int32_t>> g_found;
std::vector<std::pair<int32_t, int32_t>> g_nodes;
std::vector<int32_t> g_onNode;
std::vector<int32_t> g_progress;

// Seeds each module with its own ID, so modules with different IDs get different seeds and a run
// repeats exactly.
dxsim::LoggerConfig logger(uint32_t id, int address) {
    dxsim::LoggerConfig l;
    l.id = id;
    l.address = address;
    l.seed = id;
    return l;
}

// Builds a channel whose curve stays at base, so a test can compare every read value with that
// single number.
dxsim::ChannelConfig constantChannel(double value, int dp) {
    dxsim::ChannelConfig c;
    c.curve = dxsim::Curve::Constant;
    c.base = value;
    c.dp = dp;
    return c;
}

// Runs the library against a freshly started simulator per test; start must come first, and
// TearDown closes the library's port before the simulator stops.
class SimBusTest : public ::testing::Test {
protected:
    // The order matters: device time is set before the simulator starts, and DXLINK_PORTS is set
    // before DXOpenCom, because the library finds the port through that variable; open is false
    // for modem tests, which open the port with their own call.
    void start(dxsim::Scenario s, bool open = true) {
        // Copied before s is moved into the simulator, because s is unusable afterwards.
        converter = s.converter;
        sim = std::make_unique<dxsim::Simulator>(std::move(s));
        sim->setDeviceTime(kDeviceTime);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        const std::string map = std::to_string(kPort) + "=" + sim->slavePath();
        setenv("DXLINK_PORTS", map.c_str(), 1);
        g_found.clear();
        g_nodes.clear();
        g_onNode.clear();
        g_progress.clear();
        if (open) {
            ASSERT_GE(DXOpenCom(kPort, 9600, static_cast<int16_t>(converter)), 1);
            SetModuleFoundEventCallback([](int32_t id, int32_t a) { g_found.emplace_back(id, a); });
            SetNodeFoundEventCallback([](int32_t id, int32_t a) { g_nodes.emplace_back(id, a); });
            SetModuleFoundOnNodeEventCallback(
                [](int32_t, int32_t, int32_t id, int32_t) { g_onNode.push_back(id); });
            // Only events from 50000 up are kept; these are the ones CompleteSystemInitialisation
            // is expected to report, in order.
            SetDLLProgressEventCallback([](int32_t e, int32_t, int32_t, int32_t, int32_t) {
                if (e >= 50000)
                    g_progress.push_back(e);
            });
        }
    }
    // The callbacks are reset so that a later test's library calls do not write into globals set
    // up for this one.
    void TearDown() override {
        DXCloseCom();
        SetModuleFoundEventCallback(nullptr);
        SetNodeFoundEventCallback(nullptr);
        SetModuleFoundOnNodeEventCallback(nullptr);
        SetDLLProgressEventCallback(nullptr);
        if (sim)
            sim->stop();
    }
    // DXReadID(255) gives the index of the last found module, one less than the count (two modules
    // found give 1), so the loop reads indices 0 to that index; a negative result gives an empty
    // list.
    std::vector<uint32_t> foundIds() {
        std::vector<uint32_t> ids;
        const int32_t last = DXReadID(255);
        for (int k = 0; k <= last; ++k)
            ids.push_back(static_cast<uint32_t>(DXReadID(static_cast<int16_t>(k))));
        return ids;
    }
    // Why a memory read over the simulator failed, when its block replies are to blame: a simulator
    // that codes the whole reply length into the status byte overflows into the attention bit and
    // the frame type for long blocks. It sends telegrams of its own, so it is asked only after the
    // read under test has failed (a streamed failure message is built only then).
    std::string blockDiagnosis(int address, std::initializer_list<int> counts) {
        // Telegram 230 is sent before each 224 block read of count values, and the raw reply is
        // then checked.
        for (int count : counts) {
            int16_t flag = 0;
            double d = 0;
            int32_t v = -1;
            DXTransmit(static_cast<int16_t>(address), 230, &flag, &d, &v);
            std::vector<double> values(static_cast<size_t>(count), 0.0);
            int32_t c = count;
            const int16_t r = DXTransmit(static_cast<int16_t>(address), 224, &flag, values.data(), &c);
            char reply[12];
            GetLastReceivedTransmission(reply);
            // A -40 result with either of the two status bits 0x06 clear in reply[1] points to the
            // simulator, not the library.
            if (r == -40 && (static_cast<uint8_t>(reply[1]) & 0x06) != 0x06)
                return "dxsim: the status byte of a " + std::to_string(count) +
                       "-value block reply is malformed";
        }
        return "the simulator's block replies look sound";
    }
    // Telegram 231 returns the time of the newest stored value in t, in days; tests get the oldest
    // value by subtracting (n - 1) intervals from it.
    double newestTime(int address) {
        int16_t flag = 0;
        double t = 0;
        int32_t v = 0;
        EXPECT_EQ(DXTransmit(static_cast<int16_t>(address), 231, &flag, &t, &v), 0);
        return t;
    }

    std::unique_ptr<dxsim::Simulator> sim;
    // Converter type used by DXOpenCom; start overwrites it with the scenario's value.
    int converter = 2;
};

// With stopAtGap set, the scan ends at the empty address 2 after addresses 0 and 1 and returns 2,
// so the last index is 1; without it the module at 3 is found as well, even though it refuses the
// value read, and g_found holds the reports of both scans, 2 + 3.
TEST_F(SimBusTest, AddressScanWithAndWithoutStopAtGap) {
    dxsim::Scenario s;
    s.loggers = {logger(0x05200001, 0), logger(0x05200002, 1), logger(0x05200003, 3)};
    s.loggers[2].unsupported = {0}; // answers the value read with a negative acknowledge
    start(s);
    EXPECT_EQ(DXSearchAddresses(1), 2);
    EXPECT_EQ(DXReadID(255), 1);
    EXPECT_EQ(DXSearchAddresses(0), 3);
    EXPECT_EQ(DXReadAddress(2), 3);
    EXPECT_EQ(static_cast<uint32_t>(DXReadID(2)), 0x05200003u);
    EXPECT_EQ(g_found.size(), 2u + 3u);
}

// Address clashes that only a search by ID can separate: two modules at 5 and three at 0.
dxsim::Scenario crowdedBus() {
    dxsim::Scenario s;
    // Two modules share address 5, three sit at the factory address 0.
    s.loggers = {logger(0x05200011, 5), logger(0x02100007, 5), logger(0x05200101, 0), logger(0x05200201, 0),
                 logger(0x02300001, 0)};
    return s;
}

// DXSysinit(255) finds all five modules despite the clashes and leaves their addresses as they
// are: index 0 is the lowest ID, 0x02100007, still at 5, and index 1, 0x02300001, is still at 0.
TEST_F(SimBusTest, SysinitFindsEveryModuleOnceSortedById) {
    start(crowdedBus());
    // With the protocol mode on, the search writes its protocol into the state folder.
    const std::filesystem::path state =
        std::filesystem::path(::testing::TempDir()) / "dxlink32-sysinit-state";
    // Cleared first, so a protocol file left by an earlier run cannot satisfy the check on its
    // text.
    std::filesystem::remove_all(state);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    ActivateSysInitProtocolLogging(1, 0, DXLINK32_LOGGING_ENABLE_CODE, "", 0);
    EXPECT_EQ(DXSysinit(255), 5);
    ActivateSysInitProtocolLogging(0, 0, DXLINK32_LOGGING_ENABLE_CODE, "", 0);
    std::ifstream protocol(state / "ventolo" / "Sysinit.txt");
    std::stringstream text;
    text << protocol.rdbuf();
    EXPECT_NE(text.str().find("Sysinit finished, 5 Modules"), std::string::npos) << text.str();
    unsetenv("XDG_STATE_HOME");
    const std::vector<uint32_t> expected = {0x02100007, 0x02300001, 0x05200011, 0x05200101, 0x05200201};
    EXPECT_EQ(foundIds(), expected);
    std::set<int32_t> reported;
    for (const auto& [id, a] : g_found)
        reported.insert(id);
    EXPECT_EQ(reported.size(), 5u);
    EXPECT_EQ(g_found.size(), 5u);
    EXPECT_EQ(DXReadAddress(0), 5);
    EXPECT_EQ(DXReadAddress(1), 0);
}

// 0xFF80 makes the search also give addresses 1 to 5 by rank of ID: scenario module 0 (0x05200011)
// is third smallest and gets 3, module 1 (0x02100007) is smallest and gets 1, module 4
// (0x02300001) gets 2.
TEST_F(SimBusTest, SysinitWithAssignmentGivesAddressesInIdOrder) {
    start(crowdedBus());
    EXPECT_EQ(DXSysinit(static_cast<int16_t>(0xFF80)), 5);
    // Scenario order -> rank in ID order.
    const std::vector<int> expectedAddress = {3, 1, 4, 5, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sim->moduleAddress(i, 0), expectedAddress[static_cast<size_t>(i)]) << i;
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(DXReadAddress(static_cast<int16_t>(k)), k + 1);
    // Every module answers at its new address.
    for (int a = 1; a <= 5; ++a) {
        int16_t flag = 0;
        double v = 0;
        int32_t id = 0;
        // Telegram 12 returns the module's ID in the int argument, so each address must answer
        // with the ID found at index a - 1.
        EXPECT_EQ(DXTransmit(static_cast<int16_t>(a), 12, &flag, &v, &id), 0) << a;
        EXPECT_EQ(static_cast<uint32_t>(id), foundIds()[static_cast<size_t>(a - 1)]);
    }
}

// One module sits directly on the bus and three behind two nodes; the direct one is reported by
// the module callback and the others by the on-node callback, and the expected progress events
// list 50004 and 50005 twice, as many times as there are nodes.
TEST_F(SimBusTest, CompleteInitialisationSearchesBothNodeBranches) {
    dxsim::Scenario s;
    dxsim::NodeConfig n1, n2;
    n1.id = 0x05800001;
    n1.address = 1;
    n2.id = 0x05800002;
    n2.address = 2;
    s.nodes = {n1, n2};
    // Places a module behind a node, named by the node's ID as eight hex digits.
    auto behind = [](uint32_t id, int address, const char* node) {
        dxsim::LoggerConfig l = logger(id, address);
        l.node = node;
        return l;
    };
    s.loggers = {logger(0x05200001, 10), behind(0x05200011, 11, "05800001"),
                 behind(0x05200012, 12, "05800001"), behind(0x05200021, 21, "05800002")};
    start(s);
    EXPECT_EQ(CompleteSystemInitialisation(), 0);
    EXPECT_EQ(g_nodes.size(), 2u);
    EXPECT_EQ(g_found.size(), 1u);
    // Sorted because the test does not fix the order in which the branches are searched.
    std::sort(g_onNode.begin(), g_onNode.end());
    EXPECT_EQ(g_onNode, (std::vector<int32_t>{0x05200011, 0x05200012, 0x05200021}));
    EXPECT_EQ(g_progress, (std::vector<int32_t>{50000, 50001, 50002, 50003, 50004, 50005, 50004, 50005}));
}

// Twenty-one modules behind one node must make CompleteSystemInitialisation return -49.
TEST_F(SimBusTest, MoreThanTwentyModulesBehindANodeIsRefused) {
    dxsim::Scenario s;
    dxsim::NodeConfig n;
    n.id = 0x05800001;
    s.nodes = {n};
    for (int k = 0; k < 21; ++k) {
        dxsim::LoggerConfig l =
            logger(0x05200100u + static_cast<uint32_t>(k / 10) * 16 + static_cast<uint32_t>(k % 10), 20 + k);
        l.node = "05800001";
        s.loggers.push_back(l);
    }
    start(s);
    EXPECT_EQ(CompleteSystemInitialisation(), -49);
}

// A ring-memory logger whose history spans ten intervals more than its capacity, so its memory is
// full: 250 values at 900 s give 260 × 900 / 86400 ≈ 2.71 days.
dxsim::Scenario loggerWith(int64_t values, int interval, dxsim::ChannelConfig channel) {
    dxsim::Scenario s;
    dxsim::LoggerConfig l = logger(0x05200001, 1);
    l.channels = {channel};
    l.capacity = values;
    l.ringMemory = true;
    l.interval = interval;
    l.historyDays = static_cast<double>(values + 10) * interval / 86400.0;
    s.loggers = {l};
    return s;
}

TEST_F(SimBusTest, ReadLoggerOfTwoHundredFiftyValuesAskedAsThreeHundred) {
    start(loggerWith(250, 900, constantChannel(21.5, 1)));
    ASSERT_EQ(sim->loggerStoredValues(1), 250);
    const double newest = newestTime(1);
    std::vector<double> values(300, -1.0);
    int32_t count = 300;
    double startTime = 0; // long before the oldest value
    // Asking for 300 values when 250 are stored returns -103 with count cut to 250; blockDiagnosis
    // is evaluated only when the assertion fails.
    ASSERT_EQ(DXReadLogger(1, &count, &startTime, values.data()), -103) << blockDiagnosis(1, {100, 50});
    ASSERT_EQ(count, 250);
    // The start time is moved to the oldest value: 249 × 900 / 86400 = 2.59375 days before the
    // newest.
    EXPECT_NEAR(startTime, newest - 249 * 900 / 86400.0, 1e-7);
    for (int i = 0; i < 250; ++i)
        ASSERT_DOUBLE_EQ(values[static_cast<size_t>(i)], 21.5) << i;
    // Slots past the reported count must stay untouched.
    EXPECT_EQ(values[250], -1.0);
}

// A start time between two recording instants is moved to the nearer one: 10.4 intervals after the
// oldest gives index 10, 10.6 gives 11, with 600 s = 1/144 day.
TEST_F(SimBusTest, ReadLoggerSnapsTheStartToTheNearerRecordingInstant) {
    start(loggerWith(100, 600, constantChannel(3.25, 2)));
    const double oldest = newestTime(1) - 99 * 600 / 86400.0;
    for (const auto& [offset, index] : std::vector<std::pair<double, int>>{{10.4, 10}, {10.6, 11}}) {
        std::vector<double> values(5, -1.0);
        int32_t count = 5;
        double startTime = oldest + offset * 600 / 86400.0;
        ASSERT_EQ(DXReadLogger(1, &count, &startTime, values.data()), 0) << blockDiagnosis(1, {5});
        EXPECT_EQ(count, 5);
        EXPECT_NEAR(startTime, oldest + index * 600 / 86400.0, 1e-7) << offset;
        EXPECT_DOUBLE_EQ(values[4], 3.25);
    }
}

TEST_F(SimBusTest, WideRangeBlocksCarryValuesAndErrorValues) {
    dxsim::ChannelConfig c = constantChannel(1234.5, 1);
    c.wideRange = true;
    // With 30 % of 200 values expected as error values, about 60, the bounds 20 to 120 allow for
    // chance; every error value must be one of the listed codes at or above 100000000.
    c.errorRate = 0.3;
    start(loggerWith(200, 60, c));
    std::vector<double> values(200, -1.0);
    int32_t count = 200;
    double startTime = 0;
    EXPECT_EQ(DXReadLogger(1, &count, &startTime, values.data()), 0);
    ASSERT_EQ(count, 200);
    const std::set<double> errorValues = {100000000.0, 100000001.0, 100000010.0, 100000011.0, 100000012.0};
    int errors = 0;
    for (double v : values) {
        if (v >= 100000000.0) {
            ++errors;
            EXPECT_TRUE(errorValues.count(v)) << v;
        } else {
            EXPECT_NEAR(v, 1234.5, 1e-9);
        }
    }
    EXPECT_GT(errors, 20);
    EXPECT_LT(errors, 120);
}

// 66000 values are more than 16 bits can index, so reads reach past 65535; the default curve
// varies, so a read shifted by even one value would not match.
TEST_F(SimBusTest, ReadAcrossTheSixteenBitPointerWindow) {
    dxsim::ChannelConfig c; // a curve, so that a shifted read would show
    c.dp = 2;
    c.wideRange = true;
    start(loggerWith(66000, 60, c));
    ASSERT_EQ(sim->loggerStoredValues(1), 66000);
    // 660 blocks over the pseudo-terminal: on a heavily loaded machine a block can miss its
    // reply time in all its tries (-105), which is not what this test is about, so such a read is
    // repeated; a wrong value is never repeated away.
    const auto readAll = [](int32_t wanted, double from, std::vector<double>& into, double& start) {
        // Only -105 is retried, up to three tries; a successful read with a short count becomes -1
        // and ends the loop, so wrong data is never retried away.
        int16_t r = -105;
        for (int attempt = 0; attempt < 3 && r == -105; ++attempt) {
            int32_t count = wanted;
            // Reset on each try because DXReadLogger rewrites the start time.
            start = from;
            r = DXReadLogger(1, &count, &start, into.data());
            if (r == 0 && count != wanted)
                return int16_t(-1);
        }
        return r;
    };
    std::vector<double> all(66000, -1.0);
    double startTime = 0;
    ASSERT_EQ(readAll(66000, 0, all, startTime), 0) << blockDiagnosis(1, {100});
    // The same values read from just before the window's end, without crossing it.
    const double oldest = startTime;
    std::vector<double> part(300, -1.0);
    double partStart = 0;
    // Starts 65400 intervals after the oldest value (65400 × 60 / 86400 ≈ 45.42 days), so the 300
    // values must equal indices 65400 to 65699 of the full read.
    ASSERT_EQ(readAll(300, oldest + 65400 * 60 / 86400.0, part, partStart), 0);
    for (int i = 0; i < 300; ++i)
        ASSERT_DOUBLE_EQ(part[static_cast<size_t>(i)], all[static_cast<size_t>(65400 + i)]) << i;
}

// Corrupted and lost telegrams at fixed rates with seed 7, so the faults repeat from run to run;
// the buffer starts at 55.0, so a slot reported as read but never written would fail the check.
TEST_F(SimBusTest, FaultyLineGivesCorrectValuesOrACleanError) {
    dxsim::ChannelConfig c = constantChannel(-7.5, 1);
    c.wideRange = true;
    dxsim::Scenario s = loggerWith(200, 900, c);
    s.faults.corruptRate = 0.04;
    s.faults.lossRate = 0.02;
    s.faults.seed = 7;
    start(s);
    int succeeded = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        std::vector<double> values(200, 55.0);
        int32_t count = 200;
        double startTime = 0;
        const int16_t r = DXReadLogger(1, &count, &startTime, values.data());
        // Even on failure the count stays between 0 and the number asked for.
        ASSERT_GE(count, 0);
        ASSERT_LE(count, 200);
        if (r == 0) {
            ++succeeded;
            EXPECT_EQ(count, 200);
        } else {
            EXPECT_LT(r, 0);
        }
        // Whatever is reported as read is right.
        for (int i = 0; i < count; ++i)
            ASSERT_DOUBLE_EQ(values[static_cast<size_t>(i)], -7.5) << "attempt " << attempt << " value " << i;
    }
    EXPECT_GE(succeeded, 1);
}

// One dial target per number: 1234 uses the defaults and connects, 9999 gets no carrier, 5555 asks
// with the long password prompt and 7777 with the short one.
dxsim::Scenario modemBus() {
    dxsim::Scenario s;
    s.loggers = {logger(0x05200001, 1)};
    dxsim::ModemConfig m;
    m.numbers["1234"] = dxsim::DialTarget{};
    m.numbers["9999"] = dxsim::DialTarget{false, dxsim::PasswordPrompt::None, ""};
    m.numbers["5555"] = dxsim::DialTarget{true, dxsim::PasswordPrompt::Long, "geheim"};
    m.numbers["7777"] = dxsim::DialTarget{true, dxsim::PasswordPrompt::Short, "1234"};
    s.modem = m;
    return s;
}

// DXModemOpenCom dials with the text and writes the modem's reply back into it; after
// DXModemCheckLine, telegrams still work, and closing must escape to command mode and hang up.
TEST_F(SimBusTest, ModemDialThatConnectsCarriesTelegramsAndHangsUp) {
    start(modemBus(), false);
    char text[256] = "ATD1234";
    EXPECT_GE(DXModemOpenCom(kPort, 2, text), 1);
    EXPECT_NE(std::string(text).find("CONNECT"), std::string::npos) << text;
    int16_t flag = 0;
    double v = 0;
    int32_t id = 0;
    EXPECT_EQ(DXTransmit(1, 12, &flag, &v, &id), 0);
    EXPECT_EQ(static_cast<uint32_t>(id), 0x05200001u);
    EXPECT_EQ(DXModemCheckLine(), 0);
    EXPECT_EQ(DXTransmit(1, 12, &flag, &v, &id), 0); // back online after the check
    EXPECT_EQ(DXCloseCom(), 0);
    // The modem took "+++" as an escape and hung up on ATH0 while the line was still up.
    const auto lines = sim->logLines();
    // The hang-up is searched only from the escape onward, so the two log lines must come in that
    // order.
    const auto escape = std::find(lines.begin(), lines.end(), "modem: escape to command mode");
    ASSERT_NE(escape, lines.end());
    EXPECT_NE(std::find(escape, lines.end(), "modem: hung up"), lines.end());
}

// A dial without carrier returns -53 and leaves no port open, so both the line check and the close
// fail.
TEST_F(SimBusTest, ModemDialWithoutCarrierClosesThePort) {
    start(modemBus(), false);
    char text[256] = "ATD9999";
    EXPECT_EQ(DXModemOpenCom(kPort, 2, text), -53);
    EXPECT_EQ(DXModemCheckLine(), -3);
    EXPECT_EQ(DXCloseCom(), -21); // nothing left open
}

// -57 reports a password prompt; DXModemEnterPassword returns 0 and writes back an echo that does
// not contain the password, and a second entry on the open line returns -3.
TEST_F(SimBusTest, ModemPasswordPrompts) {
    start(modemBus(), false);
    char text[256] = "ATD5555";
    EXPECT_EQ(DXModemOpenCom(kPort, 2, text), -57);
    char password[256] = "geheim";
    EXPECT_EQ(DXModemEnterPassword(password), 0);
    EXPECT_EQ(std::string(password).find("geheim"), std::string::npos); // only the masked echo comes back
    char again[256] = "geheim";
    EXPECT_EQ(DXModemEnterPassword(again), -3);
    int16_t flag = 0;
    double v = 0;
    int32_t id = 0;
    EXPECT_EQ(DXTransmit(1, 12, &flag, &v, &id), 0);
    EXPECT_EQ(DXCloseCom(), 0);

    // The same flow with the short prompt, where the password is a PIN.
    char shortText[256] = "ATD7777";
    EXPECT_EQ(DXModemOpenCom(kPort, 2, shortText), -57);
    char pin[256] = "1234";
    EXPECT_EQ(DXModemEnterPassword(pin), 0);
    EXPECT_EQ(DXTransmit(1, 12, &flag, &v, &id), 0);
}

TEST_F(SimBusTest, ModemInitialisationTextOnlyOnSingleDigitPorts) {
    start(modemBus(), false);
    char text[256] = "AT&F";
    // Port 10 is refused with -4 before any device is used.
    EXPECT_EQ(DXModemInitString(10, text), -4);
    // Replaces the mapping for port 7, so only port 3 now leads to the simulator.
    const std::string map = "3=" + sim->slavePath();
    setenv("DXLINK_PORTS", map.c_str(), 1);
    char init[256] = "ATE0";
    EXPECT_EQ(DXModemInitString(3, init), 0);
    EXPECT_NE(std::string(init).find("OK"), std::string::npos) << init;
}

} // namespace

namespace {

TEST_F(SimBusTest, ModemOpenArgumentAndPortErrors) {
    start(modemBus(), false);
    struct Case {
        const char* what;
        int16_t port, type;
        int16_t expected;
    };
    // Port 8 is mapped to a path with no device, to get -10 rather than the -1 for unmapped or
    // out-of-range ports.
    setenv("DXLINK_PORTS",
           (std::to_string(kPort) + "=" + sim->slavePath() + ",8=/dev/nonexistent-dxlink").c_str(), 1);
    for (const Case& c : std::vector<Case>{{"converter type 10", kPort, 10, -6},
                                           {"negative converter type", kPort, -1, -6},
                                           {"port 0", 0, 2, -1},
                                           {"port above the highest", 5000, 2, -1},
                                           {"port without a device", 8, 2, -10}}) {
        char text[256] = "ATD1234";
        EXPECT_EQ(DXModemOpenCom(c.port, c.type, text), c.expected) << c.what;
        // After each refused open no modem line exists.
        EXPECT_EQ(DXModemCheckLine(), -3) << c.what;
    }
    ASSERT_GE(DXOpenCom(kPort, 9600, 2), 1);
    char text[256] = "ATD1234";
    // A port already opened with DXOpenCom makes the modem open fail with -2, and the line check
    // still returns -3.
    EXPECT_EQ(DXModemOpenCom(kPort, 2, text), -2); // the open port stays as it is
    EXPECT_EQ(DXModemCheckLine(), -3);             // not a modem line
}

} // namespace
