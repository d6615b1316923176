#include "Encoding.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dx;

TEST(CheckByte, KnownGroups) {
    EXPECT_EQ(checkByte(0xFE, 0x00), 0x3D);
    EXPECT_EQ(checkByte(0x00, 0x00), 0xFF);
}

// The CRC form and the shift-register procedure describe the same check byte.
TEST(CheckByte, MatchesCrc8Poly07) {
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; y += 7) {
            uint8_t crc = 0;
            for (uint8_t byte : {uint8_t(x), uint8_t(y)}) {
                crc ^= byte;
                for (int i = 0; i < 8; ++i)
                    crc = (crc & 0x80) ? uint8_t((crc << 1) ^ 0x07) : uint8_t(crc << 1);
            }
            ASSERT_EQ(checkByte(uint8_t(x), uint8_t(y)), uint8_t(~crc)) << x << "," << y;
        }
    }
}

struct Decode16Case {
    uint8_t h, l;
    int16_t status;
    double value;
    int decimals;
};

TEST(Decode16, Table) {
    const Decode16Case cases[] = {
        {0x08, 0x00, 0, 0.0, 0},           {0x88, 0x64, 0, 1.0, 2},
        {0x00, 0x00, 0, -2048.0, 0},       // lowest count
        {0x3E, 0xB0, 0, 14000.0, 0},       // r = 16048, highest count
        {0x7E, 0xB0, 0, 1400.0, 1},        // same counts, one decimal place
        {0x3F, 0xE0, -36, 100000000.0, 0}, // error value
        {0x3F, 0xE1, -36, 100000001.0, 0}, {0x3F, 0xEA, -36, 100000010.0, 0},
        {0xBF, 0xF3, -36, 100000019.0, 2}, // decimals survive on an error value
        {0x3E, 0xB1, -41, 0.0, 0},         // first reserved value
        {0x3F, 0xE2, -41, 0.0, 0},         {0x3F, 0xF4, -41, 0.0, 0},
        {0x3F, 0xFF, -41, 0.0, 0},
    };
    for (const auto& c : cases) {
        const Decoded d = decode16(c.h, c.l);
        EXPECT_EQ(d.status, c.status) << std::hex << int(c.h) << " " << int(c.l);
        EXPECT_DOUBLE_EQ(d.value, c.value) << std::hex << int(c.h) << " " << int(c.l);
        EXPECT_EQ(d.decimals, c.decimals) << std::hex << int(c.h) << " " << int(c.l);
    }
}

struct Decode32Case {
    uint8_t a, b, c, d;
    int16_t status;
    double value;
    int decimals;
};

TEST(Decode32, Table) {
    const Decode32Case cases[] = {
        {0x7E, 0x00, 0x00, 0x00, 0, 0.0, 0},           {0x8E, 0x00, 0x00, 0x64, 0, 1.0, 2},
        {0x7D, 0xFF, 0xFF, 0xFF, 0, -1.0, 0},          // e = 0x05FFFFFF
        {0x7C, 0x00, 0x00, 0x00, 0, -33554432.0, 0},   // e = 0x04000000, the most negative 27-bit number
        {0x7A, 0x00, 0x00, 0x00, 0, 67108864.0, 0},    // e = 0x02000000, positive
        {0x7F, 0xF6, 0x20, 0xE0, -36, 100000000.0, 0}, // e = 133570784
        {0x7F, 0xF6, 0x20, 0xE1, -36, 100000001.0, 0}, {0x7F, 0xF6, 0x20, 0xF3, -36, 100000019.0, 0},
        {0x7F, 0xF5, 0xE1, 0x00, -41, 0.0, 0}, // e = 133554432, first reserved
        {0x7F, 0xF6, 0x20, 0xE2, -41, 0.0, 0},         {0x7F, 0xFF, 0xFF, 0xFF, -41, 0.0, 0},
    };
    for (const auto& c : cases) {
        const Decoded d = decode32(c.a, c.b, c.c, c.d);
        EXPECT_EQ(d.status, c.status) << std::hex << int(c.a) << int(c.b) << int(c.c) << int(c.d);
        EXPECT_DOUBLE_EQ(d.value, c.value) << std::hex << int(c.a) << int(c.b) << int(c.c) << int(c.d);
        EXPECT_EQ(d.decimals, c.decimals);
    }
}

TEST(Encode16, RoundTripsThroughDecode) {
    const struct {
        double v;
        int d;
    } cases[] = {{0, 0},      {1.0, 2},   {-1, 0},   {-2048, 0}, {14000, 0},
                 {-20.48, 2}, {23.45, 2}, {-0.5, 1}, {1.4, 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(fits16(c.v, c.d)) << c.v;
        uint8_t h = 0, l = 0;
        encode16(c.v, c.d, h, l);
        const Decoded back = decode16(h, l);
        EXPECT_EQ(back.status, 0) << c.v;
        EXPECT_NEAR(back.value, c.v, 1e-9) << c.v;
        EXPECT_EQ(back.decimals, c.d) << c.v;
    }
    uint8_t h = 0, l = 0;
    encode16(1.0, 2, h, l);
    EXPECT_EQ(h, 0x88);
    EXPECT_EQ(l, 0x64);
}

TEST(Encode16, RangeLimits) {
    EXPECT_TRUE(fits16(140.0, 2));
    EXPECT_FALSE(fits16(140.01, 2));
    EXPECT_TRUE(fits16(-20.48, 2));
    EXPECT_FALSE(fits16(-20.49, 2));
    EXPECT_FALSE(fits16(NAN, 0));
}

TEST(Encode32, WrittenWordLayout) {
    // Written words carry (d - 15) mod 32 in the exponent field and n + 2^25 in the low 27 bits.
    EXPECT_EQ(encode32(0.0, 0), (17u << 27) | 0x02000000u);
    EXPECT_EQ(encode32(1.0, 2), (19u << 27) | (0x02000000u + 100));
    EXPECT_EQ(encode32(-1.0, 0), (17u << 27) | (0x02000000u - 1));
    EXPECT_TRUE(fits32(999999.99, 2));
    EXPECT_FALSE(fits32(1000000.0, 2));
    EXPECT_FALSE(fits32(-1000000.0, 2));
}

TEST(Scale, RoundsHalfAwayFromZero) {
    EXPECT_EQ(scaleToCounts(0.125, 2), 13);
    EXPECT_EQ(scaleToCounts(-0.125, 2), -13);
    EXPECT_EQ(scaleToCounts(1.005, 2), 101); // 100.49999... rescued by the nudge
    EXPECT_EQ(scaleToCounts(2.4, 0), 2);
    EXPECT_EQ(scaleToCounts(-2.4, 0), -2);
}

TEST(DeviceTime, OleDates) {
    EXPECT_DOUBLE_EQ(deviceSecondsToOleDate(0), 35431.0);
    EXPECT_DOUBLE_EQ(deviceSecondsToOleDate(86400), 35432.0);
    EXPECT_DOUBLE_EQ(deviceSecondsToOleDate(43200), 35431.5);
    uint32_t s = 1;
    ASSERT_TRUE(oleDateToDeviceSeconds(35431.0, s));
    EXPECT_EQ(s, 0u);
    ASSERT_TRUE(oleDateToDeviceSeconds(35432.25, s));
    EXPECT_EQ(s, 86400u + 21600u);
    ASSERT_TRUE(oleDateToDeviceSeconds(85141.26963, s));
    EXPECT_NEAR(double(s), 4294967295.0, 2.0); // 2133-02-07 06:28:15
    EXPECT_FALSE(oleDateToDeviceSeconds(35430.999, s));
    EXPECT_FALSE(oleDateToDeviceSeconds(85141.3, s));
    EXPECT_FALSE(oleDateToDeviceSeconds(NAN, s));
}

TEST(JoinHalves, SignExtendedHalvesJoinCleanly) {
    EXPECT_EQ(joinHalves(1, 20864), 86400u);
    EXPECT_EQ(joinHalves(0x3F80, -1),
              0x3F80FFFFu); // a sign-extended low half must not spill into the high half
    EXPECT_EQ(joinHalves(-1, 0), 0xFFFF0000u);
}
