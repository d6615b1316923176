// Difference decoders and the value coding of memory block words.
#include "Decoding.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using dx::decodePlainBlockWord;
using dx::decodeWideBlockWord;

TEST(DecodingTest, DeCodierenAbsoluteKeepsTheDecimalBitsOfThePrevious) {
    std::array<int32_t, 2> out{-1, -1};
    EXPECT_EQ(dx::deCodieren(0xC123, 0x0456, out.data(), 99), 1);
    EXPECT_EQ(out[0], 0xC456);
    EXPECT_EQ(out[1], -1);
}

TEST(DecodingTest, DeCodierenTwoDifferencesAreBothRelativeToThePrevious) {
    std::array<int32_t, 2> out{};
    EXPECT_EQ(dx::deCodieren(0x4800, 0x4141, out.data(), 99), 2);
    EXPECT_EQ(out[0], 0x4800 + 2 - 64);
    EXPECT_EQ(out[1], 0x4800 + 65 - 64);
}

TEST(DecodingTest, DeCodierenReturnsTheFallbackForWordsOfAnotherKind) {
    std::array<int32_t, 2> out{7, 7};
    for (int32_t word : {0x8000, 0xC141, 0xFFFF}) {
        EXPECT_EQ(dx::deCodieren(0x1234, word, out.data(), -5), -5) << word;
        EXPECT_EQ(out[0], 7);
    }
}

TEST(DecodingTest, Decodierung1PutsTheDecimalsIntoTheTopBits) {
    struct Case {
        int32_t raw, decimals, expected;
    };
    for (const Case& c : std::vector<Case>{
             {0x1234, 0, 0x1234}, {0xFFFF, 2, 0xBFFF}, {0x4001, 1, 0x4001}, {0x0000, 3, 0xC000}})
        EXPECT_EQ(dx::decodierung1(c.raw, c.decimals), c.expected) << c.raw << " " << c.decimals;
}

TEST(DecodingTest, Decodierung3ChainsTheThreeDifferences) {
    // a = 20 - 16 = 4, b = 10 - 16 = -6, c = 12 - 8 = 4
    const int32_t word = (20 << 9) | (10 << 4) | 12;
    std::array<int32_t, 3> out{};
    EXPECT_EQ(dx::decodierung3(word, 1000, out.data()), 3);
    EXPECT_EQ(out, (std::array<int32_t, 3>{1004, 998, 1002}));
}

TEST(DecodingTest, Decodierung4RunLengths) {
    struct Case {
        int32_t word;
        std::vector<int32_t> expected; // relative to p = 500
    };
    const int32_t p = 500;
    const std::vector<Case> cases = {
        // two copies of p, then one q = p + 1 - 64
        {0x0809, {p, p, p - 63}},
        // one copy of p and no q
        {0x0000 | (64 << 3), {p}},
        // eight copies, then seven of q = p + 255 - 64
        {(7 << 11) | (255 << 3) | 7,
         {p, p, p, p, p, p, p, p, p + 191, p + 191, p + 191, p + 191, p + 191, p + 191, p + 191}},
    };
    for (const Case& c : cases) {
        std::array<int32_t, dx::kLongestRun> out{};
        const int n = dx::decodierung4(c.word, p, out.data());
        ASSERT_EQ(n, static_cast<int>(c.expected.size())) << c.word;
        EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + n), c.expected) << c.word;
    }
}

TEST(DecodingTest, Decodierung2IgnoresBitsAboveTheWord) {
    std::array<int32_t, 2> a{}, b{};
    dx::decodierung2(0x4141, 0x4800, a.data());
    dx::decodierung2(0x7FFF4141, 0x4800, b.data());
    EXPECT_EQ(a, b);
}

TEST(DecodingTest, PlainBlockWords) {
    struct Case {
        int word;
        double expected;
    };
    const std::vector<Case> cases = {
        {2048, 0.0},                   // zero at 0 decimals
        {0x4000 | (2048 + 123), 12.3}, // 1 decimal place
        {0x8000 | (2048 - 50), -0.5},  // 2 decimal places
        {0xC000 | (2048 + 1), 0.001},  // 3 decimal places
        {0, -2048.0},                  // lowest value
        {13999, 11951.0},              // highest value
        {14000, 100000019.0},          // invalid data
        {16351, 100000019.0},
        {16352, 100000000.0},          // error value 0
        {0x4000 | 16357, 100000005.0}, // decimals do not matter for errors
        {0x3FFF, 100000031.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(decodePlainBlockWord(static_cast<uint8_t>(c.word >> 8), c.word & 0xFF), c.expected)
            << std::hex << c.word;
}

TEST(DecodingTest, WideRangeBlockWords) {
    struct Case {
        int16_t h;
        int d;
        double expected;
    };
    const std::vector<Case> cases = {
        {32001, 1, 100000000.0},                                             // error values start above 32000
        {32767, 2, 100000766.0}, {14000, 1, 2000.0},                         // upper range, one decimal fewer
        {32000, 1, 20000.0},     {0, 1, 600.0},                              // middle range
        {13999, 1, 1999.9},      {-25999, 1, -1999.9}, {-26000, 1, -2000.0}, // lower range
        {-32768, 1, -8768.0},    {0, 0, 6000.0},       {-6000, 3, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(decodeWideBlockWord(c.h, c.d), c.expected, 1e-9) << c.h << " d=" << c.d;
}

} // namespace
