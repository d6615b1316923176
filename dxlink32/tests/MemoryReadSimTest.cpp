// Memory reads of the real library against the bus simulator; the values are compared with
// what the simulated loggers recorded, never with an earlier read of the library.
#include "SimPortFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class MemoryReadSimTest : public SimPortFixture {
protected:
    int16_t flag = 0;

    double newestTime(int address) {
        double value = 0;
        int32_t value32 = 0;
        EXPECT_EQ(DXTransmit(address, 231, &flag, &value, &value32), 0);
        return value;
    }
};

TEST_F(MemoryReadSimTest, LoggerWithoutClockIsReadWholeFromItsOldestValue) {
    std::string error;
    startSim(dxsim::Simulator::builtIn("demo", &error), error);
    // Address 3: program 32, version 7.2, no clock; it refuses the clock read.
    const std::vector<double> recorded = sim->recordedValues(3);
    ASSERT_GT(recorded.size(), 800u);
    const int32_t stored = static_cast<int32_t>(recorded.size());
    struct Case {
        int32_t asked;
        int16_t status;
        int32_t count;
    };
    for (const Case& c : std::vector<Case>{{stored, 0, stored}, {stored + 40, -103, stored}, {150, 0, 150}}) {
        int32_t count = c.asked;
        double start = 12345.0;
        std::vector<double> values(static_cast<size_t>(c.asked), -1.0);
        EXPECT_EQ(DXReadLogger(3, &count, &start, values.data()), c.status) << c.asked;
        ASSERT_EQ(count, c.count) << c.asked;
        EXPECT_DOUBLE_EQ(start, 12345.0) << "no clock, so no recording grid to snap to";
        for (int i = 0; i < count; ++i)
            ASSERT_DOUBLE_EQ(values[size_t(i)], recorded[size_t(i)])
                << "asked " << c.asked << ", value " << i;
    }
}

TEST_F(MemoryReadSimTest, LoggerWithClockSnapsItsStartToTheRecordingGrid) {
    std::string error;
    startSim(dxsim::Simulator::builtIn("demo", &error), error);
    // Address 1: clock, 15 min interval.
    const std::vector<double> recorded = sim->recordedValues(1);
    ASSERT_GT(recorded.size(), 100u);
    const double step = 900 / 86400.0;
    const double oldest = newestTime(1) - static_cast<double>(recorded.size() - 1) * step;
    int32_t count = 20;
    double start = oldest + 10.4 * step;
    std::vector<double> values(20, -1.0);
    ASSERT_EQ(DXReadLogger(1, &count, &start, values.data()), 0);
    ASSERT_EQ(count, 20);
    EXPECT_NEAR(start, oldest + 10 * step, 1e-6);
    for (int i = 0; i < 20; ++i)
        ASSERT_DOUBLE_EQ(values[size_t(i)], recorded[size_t(10 + i)]) << i;
}

// Three loggers recording the same ramp (a curve that does not depend on the logger): one
// answers blocks as 224 does, two begin every block with a number and the time of its first
// value, one of them in the wide-range form.
const char* kHeaderedScenario = R"({
  "name": "headered blocks",
  "loggers": [
    { "id": "00300010", "address": 10, "interval": 600, "historyDays": 4, "seed": 5,
      "channels": [ { "curve": "ramp", "base": 0, "amplitude": 20, "dp": 1, "wideRange": true } ] },
    { "id": "00300020", "address": 20, "interval": 600, "historyDays": 4, "seed": 5,
      "channels": [ { "curve": "ramp", "base": 0, "amplitude": 20, "dp": 1, "wideRange": true,
                      "threeWordHeader": true } ] },
    { "id": "00300030", "address": 30, "interval": 600, "historyDays": 4, "seed": 5,
      "channels": [ { "curve": "ramp", "base": 0, "amplitude": 20, "dp": 1,
                      "threeWordHeader": true } ] }
  ]
})";

TEST_F(MemoryReadSimTest, BlocksWithNumberAndTimeGiveTheValuesOfPlainBlocks) {
    std::string error;
    startSim(dxsim::Simulator::fromJson(kHeaderedScenario, &error), error);
    const std::vector<double> recorded = sim->recordedValues(20);
    ASSERT_EQ(recorded, sim->recordedValues(10)) << "the loggers must record the same values";
    const double step = 600 / 86400.0;
    const double oldest = newestTime(20) - static_cast<double>(recorded.size() - 1) * step;
    constexpr int kStart = 10;

    struct Case {
        int address;
        int32_t count; // asked of 260: number, time and count - 2 values
    };
    // Wide: up to four groups (count 3) the length of 224, from five groups on the longer form.
    const std::vector<Case> cases = {{20, 2},   {20, 3}, {20, 4},   {20, 50},
                                     {20, 254}, {30, 3}, {30, 100}, {30, 254}};
    for (const Case& c : cases) {
        const std::string what =
            "address " + std::to_string(c.address) + ", count " + std::to_string(c.count);
        for (int address : {c.address, 10}) {
            double value = 0;
            int32_t reset = -1;
            ASSERT_EQ(DXTransmit(address, 230, &flag, &value, &reset), 0) << what;
        }
        std::vector<double> headered(static_cast<size_t>(c.count), -1.0);
        headered[0] = kStart;
        int32_t got = c.count;
        ASSERT_EQ(DXTransmit(c.address, 260, &flag, headered.data(), &got), 0) << what;
        ASSERT_EQ(got, c.count) << what;
        EXPECT_EQ(headered[0], static_cast<double>(sim->loggerStoredValues(c.address))) << what;
        EXPECT_NEAR(headered[1], oldest + kStart * step, 1e-6) << what;

        const int32_t valueCount = c.count - 2;
        if (valueCount == 0)
            continue;
        std::vector<double> plain(static_cast<size_t>(valueCount), -1.0);
        plain[0] = kStart;
        got = valueCount;
        ASSERT_EQ(DXTransmit(10, 224, &flag, plain.data(), &got), 0) << what;
        ASSERT_EQ(got, valueCount) << what;
        for (int i = 0; i < valueCount; ++i) {
            ASSERT_DOUBLE_EQ(headered[size_t(2 + i)], plain[size_t(i)]) << what << ", value " << i;
            ASSERT_DOUBLE_EQ(plain[size_t(i)], recorded[size_t(kStart + i)]) << what << ", value " << i;
        }
    }
}

} // namespace

// A USB converter pulled out in the middle of a read: the device vanishes and its descriptor is
// hung up. The read ends with the block that failed, and the values of the blocks before it stay.
TEST_F(MemoryReadSimTest, ConverterUnpluggedDuringTheReadKeepsTheBlocksRead) {
    std::string error;
    auto s = dxsim::Simulator::builtIn("demo", &error);
    ASSERT_TRUE(s) << error;
    // Address 3 (no clock) is prepared with seven requests (230, 225, 228, 254, 233, 228, 230);
    // three blocks of 100 values are answered, the fourth request finds the line gone.
    dxsim::FaultConfig faults;
    faults.unplugAfter = 7 + 3;
    s->setFaults(faults);
    startSim(std::move(s), error);
    const std::vector<double> recorded = sim->recordedValues(3);
    ASSERT_GT(recorded.size(), 500u);
    int32_t count = static_cast<int32_t>(recorded.size());
    double start = 0;
    std::vector<double> values(recorded.size(), -1.0);
    EXPECT_EQ(DXReadLogger(3, &count, &start, values.data()), -105);
    ASSERT_EQ(count, 300);
    for (int i = 0; i < count; ++i)
        ASSERT_DOUBLE_EQ(values[size_t(i)], recorded[size_t(i)]) << i;
    EXPECT_FALSE(std::filesystem::exists(sim->slavePath())) << "the device node goes with the converter";
    // The next telegram fails at once instead of waiting for a line that will not come back.
    int16_t flag = 0;
    double value = 0;
    int32_t value32 = 0;
    EXPECT_LT(DXTransmit(3, 225, &flag, &value, &value32), 0);
}
