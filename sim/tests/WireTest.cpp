// Codings of the simulator checked against the examples of the wire format and against the
// test-side coder in PtyClient.h.
#include "Wire.h"
#include "Bus.h"
#include "Memory.h"
#include "PtyClient.h"
#include "dxsim/Scenario.h"

#include <gtest/gtest.h>

using namespace dxsim;

TEST(Wire, CheckByteExamplesAndIndependentCoder) {
    EXPECT_EQ(checkByte(0xFE, 0x00), 0x3D);
    EXPECT_EQ(checkByte(0x00, 0x00), 0xFF);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y)
            ASSERT_EQ(checkByte(uint8_t(x), uint8_t(y)), pc::crc(uint8_t(x), uint8_t(y))) << x << "," << y;
}

TEST(Wire, ParseRequest) {
    Request r;
    ASSERT_EQ(parseRequest({0xFE, 0x00, 0x3D}, r), ParseError::None);
    EXPECT_EQ(r.address(), 1);
    EXPECT_EQ(r.frameType(), 0);
    EXPECT_EQ(r.length, 3);

    auto wire = pc::command32(7, 230, 70000);
    ASSERT_EQ(parseRequest(wire, r), ParseError::None);
    EXPECT_EQ(r.length, 12);
    EXPECT_EQ(r.opcode(), 230);
    EXPECT_EQ(r.dword(), 70000u);

    EXPECT_EQ(parseRequest({0xFE, 0x00}, r), ParseError::Incomplete);
    EXPECT_EQ(parseRequest({0xFE, 0x02, checkByte(0xFE, 0x02)}, r), ParseError::Incomplete);
    EXPECT_EQ(parseRequest({0xFE, 0x00, 0x3E}, r), ParseError::BadCheckByte);
    EXPECT_EQ(parseRequest({0xFE, 0x01, checkByte(0xFE, 0x01)}, r), ParseError::BadLength);
    auto damaged = pc::commandWord(1, 226, 900);
    damaged[7] ^= 0x10;
    EXPECT_EQ(parseRequest(damaged, r), ParseError::BadCheckByte);
}

TEST(Wire, StatusBytes) {
    EXPECT_EQ(statusByte(0, 6, false), 0x03);
    EXPECT_EQ(statusByte(0, 9, true), 0x0D);
    EXPECT_EQ(statusByte(14, 9, false), 0xE5);
    EXPECT_EQ(statusByte(15, 12, false), 0xF7);
    // Memory blocks are longer than any length code: they carry that of their 9-byte normal part.
    for (int values : {1, 5, 50, 99, 100, 255})
        EXPECT_EQ(statusByte(15, 6 + 3 * values, false), 0xF5) << values;
}

TEST(Wire, ValueFormats) {
    struct Case {
        double v;
        int dp;
        std::array<uint8_t, 2> b16;
    };
    for (const Case& c : {Case{0.0, 0, {0x08, 0x00}}, Case{1.0, 2, {0x88, 0x64}},
                          Case{-204.8, 1, {0x40, 0x00}}, Case{1400.0, 1, {0x7E, 0xB0}}}) {
        Value v = Value::fromDouble(c.v, c.dp);
        EXPECT_EQ(encode16(v), c.b16) << c.v;
        auto back = decode16(c.b16[0], c.b16[1]);
        ASSERT_TRUE(back);
        EXPECT_DOUBLE_EQ(back->toDouble(), c.v);
        EXPECT_DOUBLE_EQ(pc::value16(c.b16[0], c.b16[1]), c.v);
    }
    EXPECT_EQ(encode16(Value::errorValue(0)), (std::array<uint8_t, 2>{0x3F, 0xE0}));
    EXPECT_FALSE(decode16(0x3E, 0xB1)); // reserved range is no value to write

    EXPECT_EQ(encode32Read(Value::fromDouble(0, 0)), (std::array<uint8_t, 4>{0x7E, 0, 0, 0}));
    EXPECT_EQ(encode32Read(Value::fromDouble(1.0, 2)), (std::array<uint8_t, 4>{0x8E, 0, 0, 0x64}));
    auto big = encode32Read(Value::fromDouble(-123456.7, 1));
    EXPECT_DOUBLE_EQ(pc::value32(big[0], big[1], big[2], big[3]), -123456.7);
    auto err = encode32Read(Value::errorValue(11));
    uint32_t e =
        (uint32_t(err[0]) << 24 | uint32_t(err[1]) << 16 | uint32_t(err[2]) << 8 | err[3]) & 0x7FFFFFF;
    EXPECT_EQ(e - 33570784u, 100000011u);

    // The PC writes with the exponent field (d - 15) mod 32 and the offset +2^25.
    uint32_t written = uint32_t((2 - 15) & 31) << 27 | uint32_t((-2550 + (1 << 25)) & 0x7FFFFFF);
    auto w = decode32Write(written);
    ASSERT_TRUE(w);
    EXPECT_DOUBLE_EQ(w->toDouble(), -25.5);
}

TEST(Wire, ChannelIdsFollowTheDecimalCodedSerial) {
    EXPECT_EQ(channelId(0x05212345, 1), 0x05212345u);
    EXPECT_EQ(channelId(0x05212345, 2), 0x05212346u);
    EXPECT_EQ(channelId(0x05212349, 2), 0x05212350u); // decimal carry, not 0x0521234A
    EXPECT_EQ(channelId(0x05299999, 2), 0x05300000u);
}

TEST(Wire, IdPatterns) {
    EXPECT_TRUE(idMatches(0x05212345, 0xFFFFFFFF));
    EXPECT_TRUE(idMatches(0x05212345, 0x0521234F));
    EXPECT_TRUE(idMatches(0x05212345, 0xF52FFF45));
    EXPECT_FALSE(idMatches(0x05212345, 0x0521235F));
}

TEST(Wire, CollidingRepliesNeverReadAsValid) {
    // Two modules answering with IDs that differ in one bit of the lowest byte.
    Reply a{{{1, 0xE5}, {0x05, 0x21}, {0x23, 0x45}}};
    Reply b{{{2, 0xE5}, {0x05, 0x21}, {0x23, 0x44}}};
    auto mixed = collide({a.wire(), b.wire()});
    EXPECT_EQ(mixed.size(), 9u);
    EXPECT_FALSE(pc::decode(mixed));
    EXPECT_EQ(collide({a.wire()}), a.wire());
}

TEST(Memory, WideRangeWords) {
    // Wide-range words of the examples: 32001 is error value 100000000; with d = 1 the word 14000
    // stands for 2000 and the word 0 for 600.0.
    auto g = encodeBlock({Value::errorValue(0), Value::fromDouble(2000.0, 1), Value::fromDouble(600.0, 1)}, 1,
                         true);
    ASSERT_EQ(g.size(), 5u);
    EXPECT_EQ(g[0], (std::array<uint8_t, 2>{0x3F, 0xFF}));
    EXPECT_EQ(g[1], (std::array<uint8_t, 2>{0x00, 0x01}));
    auto word = [&](size_t i) { return int16_t(g[i][0] << 8 | g[i][1]); };
    EXPECT_EQ(word(2), 32001);
    EXPECT_EQ(word(3), 14000);
    EXPECT_EQ(word(4), 0);

    // A plain block switches to the wide form by itself when a value does not fit.
    EXPECT_EQ(encodeBlock({Value::fromDouble(20.0, 1)}, 1, false).size(), 1u);
    EXPECT_EQ(encodeBlock({Value::fromDouble(20.0, 1), Value::fromDouble(1500.0, 1)}, 1, false).size(), 4u);
}

TEST(Memory, BlocksWithNumberAndTimeFillTheLengthTheirCountAnnounces) {
    // Groups after the count group for the count byte g: g in the plain form; in the wide form
    // the header group plus g * 3 + 3 bytes, or plus g * 6 - 9 bytes above four groups.
    struct Case {
        int g;
        bool wide;
        size_t groups;
    };
    for (const Case& c : std::vector<Case>{{3, false, 3},
                                           {4, false, 4},
                                           {200, false, 200},
                                           {3, true, 5},
                                           {4, true, 6},
                                           {5, true, 8},
                                           {255, true, 508}}) {
        const int n = headeredBlockValues(c.g, c.wide);
        const std::vector<Value> values(size_t(n), Value::fromDouble(12.5, 1));
        const uint32_t seconds = 0x0102A0B0;
        const auto g = encodeHeaderedBlock(values, 1, c.wide, 577, seconds);
        ASSERT_EQ(g.size(), c.groups) << c.g << (c.wide ? " wide" : " plain");
        const size_t h = c.wide ? 2 : 0;
        if (c.wide) {
            EXPECT_EQ(g[0], (std::array<uint8_t, 2>{0x3F, 0xFF}));
        }
        EXPECT_EQ(g[h], (std::array<uint8_t, 2>{0x02, 0x41})) << c.g;
        EXPECT_EQ(g[h + 1], (std::array<uint8_t, 2>{0xA0, 0xB0})) << c.g;
        EXPECT_EQ(g[h + 2], (std::array<uint8_t, 2>{0x01, 0x02})) << c.g;
        // 12.5: 125 counts, plain 125 + 2048 with one decimal place, wide 125 - 6000
        if (n > 0) {
            EXPECT_EQ(g.back(),
                      c.wide ? (std::array<uint8_t, 2>{0xE9, 0x0D}) : (std::array<uint8_t, 2>{0x48, 0x7D}));
        }
    }
}

TEST(Memory, RecordingGrowsWithTheClock) {
    Recording ring{1000, 10, 5, true, -1};
    EXPECT_EQ(ring.stored(999), 0);
    EXPECT_EQ(ring.stored(1000), 1);
    EXPECT_EQ(ring.stored(1049), 5);
    EXPECT_EQ(ring.stored(1100), 5);
    EXPECT_EQ(ring.firstSeq(1100), 6); // the oldest were overwritten
    EXPECT_EQ(ring.newestTime(1105), 1100);

    Recording linear{1000, 10, 5, false, -1};
    EXPECT_EQ(linear.stored(1100), 5);
    EXPECT_EQ(linear.firstSeq(1100), 0);
    EXPECT_TRUE(linear.full(1100));
    linear.freeze(1100);
    EXPECT_EQ(linear.stored(5000), 5);
}
