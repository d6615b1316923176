// Block replies of the memory commands: lengths, check bytes, count check, decoding.
#include "BlockReply.h"
#include "Encoding.h"
#include "PtyPeer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::PtyPeer;

// A block reply on the wire: status group, count group, then the block words.
std::vector<uint8_t> blockReply(uint8_t count, const std::vector<uint16_t>& words, uint8_t op = 224) {
    std::vector<uint8_t> plain = {0x01, 0xF7, op, count};
    for (uint16_t w : words) {
        plain.push_back(static_cast<uint8_t>(w >> 8));
        plain.push_back(static_cast<uint8_t>(w & 0xFF));
    }
    return PtyPeer::telegram(plain);
}

struct Decoded {
    int16_t status = 0;
    std::vector<double> values;
};

Decoded run(std::vector<uint8_t> reply, int command, int requested, int capacity = 300) {
    Decoded out;
    const dx::BlockCheck check =
        dx::checkBlock(reply.data(), static_cast<int>(reply.size()), command, requested);
    if (check.status != 0) {
        out.status = check.status;
        return out;
    }
    std::vector<double> values(static_cast<size_t>(capacity), -1.0);
    int32_t groups = 0;
    out.status = dx::decodeBlock(reply.data(), check.length, command, values.data(), capacity, groups);
    values.resize(static_cast<size_t>(groups));
    out.values = values;
    return out;
}

uint16_t plain(int counts, int decimals) {
    return static_cast<uint16_t>((decimals << 14) | (counts + 2048));
}

TEST(MemoryReadBlockTest, RestLengthRules) {
    struct Case {
        uint16_t header;
        int groups, command, expected;
    };
    const std::vector<Case> cases = {
        {0x1234, 3, 224, 6},                         // plain: the header group is the first value
        {0x3FFF, 3, 224, 12},                        // wide: decimals group plus one group per value
        {0x4266, 3, 224, 12},  {0x3FFF, 4, 260, 15}, // other commands up to four groups as 224
        {0x3FFF, 5, 260, 21},                        // then six bytes per group
        {0x4266, 10, 239, 51}, {0x4265, 5, 239, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dx::blockRestLength(c.header, c.groups, c.command), c.expected)
            << std::hex << c.header << std::dec << " g=" << c.groups << " cmd=" << c.command;
}

TEST(MemoryReadBlockTest, PlainBlockDecodesEveryGroupIncludingTheFirst) {
    const Decoded d = run(blockReply(3, {plain(215, 1), plain(-12, 2), 16352 + 7}), 224, 3);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.values.size(), 3u);
    EXPECT_DOUBLE_EQ(d.values[0], 21.5);
    EXPECT_DOUBLE_EQ(d.values[1], -0.12);
    EXPECT_DOUBLE_EQ(d.values[2], 100000007.0);
}

TEST(MemoryReadBlockTest, WideRangeBlockUsesItsDecimalsGroup) {
    const Decoded d = run(blockReply(4, {0x3FFF, 1, 14000, 0, 32001, static_cast<uint16_t>(-26000)}), 224, 4);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.values, (std::vector<double>{2000.0, 600.0, 100000000.0, -2000.0}));
}

TEST(MemoryReadBlockTest, AnnouncedWideRangeBlockIsReadAsWideRange) {
    std::vector<uint8_t> reply = blockReply(2, {0x4266, 2, 6000 - 6000 + 100, 14000});
    const Decoded d = run(reply, 224, 2);
    ASSERT_EQ(d.status, 0);
    EXPECT_NEAR(d.values[0], 61.0, 1e-9); // (100 + 6000) / 100
    EXPECT_NEAR(d.values[1], 200.0, 1e-9);
    // The header is rewritten to the wide-range header with a valid check byte.
    dx::checkBlock(reply.data(), static_cast<int>(reply.size()), 224, 2);
    EXPECT_EQ(dx::blockHeaderWord(reply.data() + dx::kBlockPrefix), 0x3FFF);
    EXPECT_EQ(reply[8], dx::checkByte(reply[6], reply[7]));
}

TEST(MemoryReadBlockTest, AnnounceWordWithPlainLengthIsAPlainValue) {
    // 0x4266: one decimal place, counts 0x266 - 2048.
    const Decoded d = run(blockReply(3, {0x4266, plain(5, 0), plain(6, 0)}), 224, 3);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.values.size(), 3u);
    EXPECT_DOUBLE_EQ(d.values[0], (0x266 - 2048) / 10.0);
    EXPECT_DOUBLE_EQ(d.values[2], 6.0);
}

TEST(MemoryReadBlockTest, DamagedBlocksAreRejected) {
    struct Case {
        const char* what;
        std::vector<uint8_t> reply;
        int requested;
        int16_t expected;
    };
    std::vector<uint8_t> shortReply = blockReply(3, {plain(1, 0), plain(2, 0), plain(3, 0)});
    shortReply.resize(shortReply.size() - 3);
    std::vector<uint8_t> longReply = blockReply(3, {plain(1, 0), plain(2, 0), plain(3, 0)});
    longReply.push_back(0);
    std::vector<uint8_t> badCheck = blockReply(3, {plain(1, 0), plain(2, 0), plain(3, 0)});
    badCheck[12] ^= 0x10; // a data byte of the last group
    std::vector<uint8_t> wideShort = blockReply(2, {0x3FFF, 1, 100, 200});
    wideShort.resize(wideShort.size() - 6);
    const std::vector<Case> cases = {
        {"a group missing", shortReply, 3, -24},
        {"a byte too many", longReply, 3, -24},
        {"a corrupted byte", badCheck, 3, -25},
        {"fewer values than asked", blockReply(2, {plain(1, 0), plain(2, 0)}), 3, -26},
        {"values when none were asked", blockReply(2, {plain(1, 0), plain(2, 0)}), 0, -44},
        {"wide block two groups short", wideShort, 2, -24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.reply, 224, c.requested).status, c.expected) << c.what;
}

TEST(MemoryReadBlockTest, RawWordBlocks) {
    // 239 with the raw header: unsigned words.
    Decoded d = run(blockReply(4, {0x4265, 65535, 7, 0x8000}, 239), 239, 4);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.values, (std::vector<double>{65535, 7, 32768}));

    // 263: a number and a device time come first.
    const uint32_t secs = 86400 * 2 + 3600;
    d = run(blockReply(5, {0x4265, 12, secs & 0xFFFF, secs >> 16, 42}, 239), 263, 5);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.values.size(), 3u);
    EXPECT_EQ(d.values[0], 12);
    EXPECT_NEAR(d.values[1], 35431.0 + 2 + 1 / 24.0, 1e-9);
    EXPECT_EQ(d.values[2], 42);

    // Pairs header: a 32-bit number, a time, then single words.
    d = run(blockReply(7, {0x3FE4, 0x0001, 0x0002, secs & 0xFFFF, secs >> 16, 9, 10}, 239), 239, 7);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.values.size(), 4u);
    EXPECT_EQ(d.values[0], 0x00020001);
    EXPECT_NEAR(d.values[1], 35431.0 + 2 + 1 / 24.0, 1e-9);
    EXPECT_EQ(d.values[3], 10);

    EXPECT_EQ(run(blockReply(2, {0x1111, 5}, 239), 239, 2).status, -61);
}

TEST(MemoryReadBlockTest, WideHeaderOfARawWordCommandHasTheWideLengthButDoesNotDecode) {
    // Five groups: beyond the header group 6 * 5 - 9 bytes, seven groups, where 224 has six.
    const std::vector<uint16_t> wide = {0x3FFF, 1, 12, 0, 1, 6000, 6001, 6002};
    EXPECT_EQ(run(blockReply(5, wide, 239), 263, 5).status, -61);
    const std::vector<uint16_t> shortOfOne(wide.begin(), wide.end() - 1);
    EXPECT_EQ(run(blockReply(5, shortOfOne, 239), 263, 5).status, -24);
}

TEST(MemoryReadBlockTest, Command260StartsWithNumberAndTime) {
    const uint32_t secs = 86400;
    const Decoded d = run(blockReply(4, {plain(3, 0), static_cast<uint16_t>(secs & 0xFFFF),
                                         static_cast<uint16_t>(secs >> 16), plain(99, 1)}),
                          260, 4);
    ASSERT_EQ(d.status, 0);
    ASSERT_EQ(d.values.size(), 3u);
    EXPECT_DOUBLE_EQ(d.values[1], 35432.0);
    EXPECT_DOUBLE_EQ(d.values[2], 9.9);
}

TEST(MemoryReadBlockTest, CompletingReadsTheRestAndRespectsTheValueCapacity) {
    const std::vector<uint8_t> wire = blockReply(3, {plain(1, 0), plain(2, 0), plain(3, 0)});
    std::vector<uint8_t> buffer(64, 0);
    std::copy(wire.begin(), wire.begin() + 6, buffer.begin());
    int length = 6;
    size_t served = 6;
    std::vector<int> asked;
    auto readMore = [&](uint8_t* dst, int n) {
        asked.push_back(n);
        int k = 0;
        while (k < n && served < wire.size())
            dst[k++] = wire[served++];
        return k;
    };
    std::vector<double> values(2, 0.0);
    int32_t groups = 0;
    EXPECT_EQ(dx::completeBlockReply(buffer.data(), 64, length, 224, 3, readMore, values.data(), 2, groups),
              0);
    EXPECT_EQ(asked, (std::vector<int>{3, 6})); // header group, then the rest it announces
    EXPECT_EQ(length, static_cast<int>(wire.size()));
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(values, (std::vector<double>{1, 2}));

    // Nothing more arrives: a short block, not a partial decode.
    length = 9;
    served = wire.size();
    std::copy(wire.begin(), wire.begin() + 9, buffer.begin());
    EXPECT_EQ(dx::completeBlockReply(buffer.data(), 64, length, 224, 3, readMore, values.data(), 2, groups),
              -24);
    EXPECT_EQ(groups, 0);
}

} // namespace
