// DXReadLogger over a scripted logger on a pseudo-terminal: every telegram of a read
// of 250 stored values asked as 300, with the block replies as they travel.
#include "TelegramFixture.h"

namespace {

constexpr uint32_t kNewestSeconds = 946080000; // 2027-01-01 00:00 in device seconds
constexpr int kInterval = 900;

Bytes dateReply(uint8_t op, uint32_t secs) {
    return T({1, 0xF7, op, 0, uint8_t(secs >> 24), uint8_t(secs >> 16), uint8_t(secs >> 8), uint8_t(secs)});
}

// Plain block reply of `count` values starting at index `first`: value i is (100 + i) / 10.
Bytes block(int first, int count) {
    std::vector<uint8_t> plain = {1, 0xF7, 224, uint8_t(count)};
    for (int i = first; i < first + count; ++i) {
        const int w = 0x4000 | (2048 + 100 + i);
        plain.push_back(uint8_t(w >> 8));
        plain.push_back(uint8_t(w & 0xFF));
    }
    return PtyPeer::telegram(plain);
}

class MemoryReadPtyTest : public TelegramFixture {
protected:
    // The telegrams before the read pointer is set: pointer reset, interval, number of values,
    // clock, oldest and newest time, number of values again.
    void expectPreparation() {
        peer.expectAndAnswer(T({1, 0xF6, 230, 1, 0xFF, 0xFF, 0xFF, 0xFF}),
                             T({1, 0xF7, 230, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
        peer.expectAndAnswer(T({1, 0xF2, 225, 0}), T({1, 0xF5, 225, 0, 0x03, 0x84}));
        peer.expectAndAnswer(T({1, 0xF2, 228, 0}), T({1, 0xF5, 228, 0, 0x00, 250}));
        peer.expectAndAnswer(T({1, 0xF2, 254, 0}), T({1, 0xF5, 254, 0, 0, 30}));
        peer.expectAndAnswer(T({1, 0xF2, 233, 0}), dateReply(233, kNewestSeconds - 249 * kInterval));
        peer.expectAndAnswer(T({1, 0xF2, 231, 0}), dateReply(231, kNewestSeconds));
        peer.expectAndAnswer(T({1, 0xF2, 228, 0}), T({1, 0xF5, 228, 0, 0x00, 250}));
    }
};

TEST_F(MemoryReadPtyTest, TwoHundredFiftyValuesAskedAsThreeHundred) {
    expectPreparation();
    peer.expectAndAnswer(T({1, 0xF4, 230, 0, 0x00, 249}), T({1, 0xF5, 230, 0, 0x00, 249}));
    peer.expectAndAnswer(T({1, 0xF4, 224, 100, 0, 0}), block(0, 100));
    peer.expectAndAnswer(T({1, 0xF4, 224, 100, 0, 100}), block(100, 100));
    peer.expectAndAnswer(T({1, 0xF4, 224, 50, 0, 200}), block(200, 50));
    peer.start();
    open();

    std::vector<double> values(300, -1.0);
    int32_t count = 300;
    double start = 0;
    EXPECT_EQ(DXReadLogger(1, &count, &start, values.data()), -103);
    finish();
    ASSERT_EQ(count, 250);
    const double newest = 35431.0 + kNewestSeconds / 86400.0;
    EXPECT_NEAR(start, newest - 249.0 * kInterval / 86400.0, 1e-9);
    for (int i = 0; i < 250; ++i)
        ASSERT_NEAR(values[size_t(i)], (100 + i) / 10.0, 1e-9) << i;
    EXPECT_EQ(values[250], -1.0);
}

TEST_F(MemoryReadPtyTest, CorruptedBlockEndsTheReadWithTheValuesBeforeIt) {
    expectPreparation();
    peer.expectAndAnswer(T({1, 0xF4, 230, 0, 0x00, 149}), T({1, 0xF5, 230, 0, 0x00, 149}));
    peer.expectAndAnswer(T({1, 0xF4, 224, 100, 0, 0}), block(100, 100));
    Bytes damaged = block(200, 50);
    damaged[40] ^= 0x04; // a data byte in the middle of the block
    peer.expectAndAnswer(T({1, 0xF4, 224, 50, 0, 100}), damaged);
    peer.start();
    open();

    std::vector<double> values(150, -1.0);
    int32_t count = 150;
    const double newest = 35431.0 + kNewestSeconds / 86400.0;
    double start = newest - 149.0 * kInterval / 86400.0;
    EXPECT_EQ(DXReadLogger(1, &count, &start, values.data()), -105);
    finish();
    ASSERT_EQ(count, 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR(values[size_t(i)], (200 + i) / 10.0, 1e-9) << i;
    EXPECT_EQ(values[100], -1.0); // nothing of the damaged block
}

} // namespace
