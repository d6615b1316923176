// The real library against the bus simulator: both sides are written from the wire formats
// independently, so a misreading on one side shows here.
#include "SimPortFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class SimTelegramTest : public SimPortFixture {
protected:
    int16_t flag = 0;
    double value = 0;
    int32_t value32 = 0;

    void SetUp() override {
        std::string error;
        startSim(dxsim::Simulator::builtIn("demo", &error), error);
    }
};

} // namespace

TEST_F(SimTelegramTest, ReadsValueIdentityNameAndClock) {
    // Logger "Transport" at address 4: temperature around 6 with two decimal places.
    ASSERT_EQ(DXTransmit(4, 0, &flag, &value, &value32), 0);
    EXPECT_EQ(value32, 2);
    EXPECT_GT(value, 0.0);
    EXPECT_LT(value, 12.0);

    ASSERT_EQ(DXTransmit(4, 12, &flag, &value, &value32), 0);
    const int32_t id = value32;
    EXPECT_NE(id, 0);
    value32 = id;
    ASSERT_EQ(DXTransmit(255, 14, &flag, &value, &value32), 0);
    EXPECT_EQ(value32, 4) << "the module with this ID answers from its own address";

    char name[32] = {};
    int16_t length = 0;
    EXPECT_EQ(DXTransmitString(4, 1, &flag, name, &length), 9);
    EXPECT_STREQ(name, "Transport");

    ASSERT_EQ(DXTransmit(4, 231, &flag, &value, &value32), 0);
    EXPECT_GT(value, 35431.0 + 365 * 29) << "device time in 2027";
}

TEST_F(SimTelegramTest, WritesWithReadBack) {
    // Display minimum: scaled with the channel's decimal places, read back and compared.
    value = -10.5;
    ASSERT_EQ(DXTransmit(4, 192, &flag, &value, &value32), 0);
    EXPECT_DOUBLE_EQ(value, -10.5);
    value = 0;
    ASSERT_EQ(DXTransmit(4, 200, &flag, &value, &value32), 0);
    EXPECT_DOUBLE_EQ(value, -10.5);

    char name[32] = "Kuehlung";
    int16_t length = 8;
    EXPECT_EQ(DXTransmitString(4, 2, &flag, name, &length), 8);
    char back[32] = {};
    EXPECT_EQ(DXTransmitString(4, 1, &flag, back, &length), 8);
    EXPECT_STREQ(back, "Kuehlung");

    // Unit code through a word write.
    value32 = 2;
    ASSERT_EQ(DXTransmit(4, 194, &flag, &value, &value32), 0);
    ASSERT_EQ(DXTransmit(4, 178, &flag, &value, &value32), 0);
    EXPECT_EQ(value32, 2);
}

TEST_F(SimTelegramTest, RefusedCommandIsANegativeAcknowledge) {
    // Logger 3 does not support operation 236.
    EXPECT_EQ(DXTransmit(3, 236, &flag, &value, &value32), -38);
}

TEST_F(SimTelegramTest, RecordingInformationAsRawWordsAndWithNumberAndTime) {
    // Logger 4 keeps finished recordings; the second holds 336 values at 600 s and ended 24 h
    // before the device time.
    value32 = 1;
    ASSERT_EQ(DXTransmit(4, 238, &flag, &value, &value32), 0);

    // 239: every word after the header as it is, the end time as its low and high word.
    double raw[4] = {0, 0, 0, 0};
    int32_t count = 4;
    ASSERT_EQ(DXTransmit(4, 239, &flag, raw, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(raw[0], 336);
    const uint32_t endSeconds = (static_cast<uint32_t>(raw[2]) << 16) | static_cast<uint32_t>(raw[1]);
    EXPECT_EQ(endSeconds, 946080000u - 86400u);

    // 263: one group more is asked for; the number, the end time as one date, then the interval.
    double info[4] = {0, 0, 0, 0};
    count = 4;
    ASSERT_EQ(DXTransmit(4, 263, &flag, info, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(info[0], 336);
    EXPECT_NEAR(info[1], 35431.0 + endSeconds / 86400.0, 1e-9);
    EXPECT_EQ(info[2], 600);
}
