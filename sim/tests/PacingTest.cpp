// Byte pacing: the line time of a reply follows the baud rate at 10 bits per byte.
#include "SimFixture.h"

using namespace dxsim;

namespace {

// One logger at address 1 that answers without a reply delay, so only the line shapes the timing.
Scenario einLoggerOhneVerzoegerung() {
    Scenario s;
    s.latencyMs = 0;
    LoggerConfig l;
    l.id = 0x05212345;
    l.address = 1;
    l.interval = 60;
    l.historyDays = 1;
    s.loggers = {l};
    return s;
}

} // namespace

TEST_F(SimTest, RepliesArePacedAtTheBaudRate) {
    start(einLoggerOhneVerzoegerung());
    sim->setPacing(true, 9600);
    ask(pc::commandWord(1, 230, 500), 9);

    // A block of 65 values is 6 + 195 = 201 bytes: 200 byte times from the first to the last.
    // Pacing can never be faster than that; a busy machine can only make it slower, so the best of
    // a few tries is held to the line time with a margin for a shared machine.
    const double expected = 200 * 10.0 / 9600; // 0.2083 s
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        line->send(pc::commandWord(1, 224, 0, 65));
        auto first = line->read(1, 2000);
        ASSERT_EQ(first.size(), 1u);
        auto t0 = std::chrono::steady_clock::now();
        auto rest = line->read(200, 3000);
        auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ASSERT_EQ(rest.size(), 200u);
        EXPECT_GT(elapsed, expected * 0.97);
        best = std::min(best, elapsed);
    }
    EXPECT_LT(best, expected * 1.2);
}

// A USB converter's latency timer: the full packets of a reply reach the PC at once, the rest of it
// only when the timer has run out; a reply shorter than a packet waits for the timer as a whole.
TEST_F(SimTest, AUsbConverterHoldsTheTailOfAReplyForItsLatencyTimer) {
    using Clock = std::chrono::steady_clock;
    constexpr int kHeldMs = 150;
    const auto held = std::chrono::milliseconds(kHeldMs);
    start(einLoggerOhneVerzoegerung());
    sim->setUsbLatencyMs(kHeldMs);

    auto t0 = Clock::now();
    ask(pc::commandWord(1, 230, 500), 9);
    EXPECT_GE(Clock::now() - t0, held);

    // A block of 65 values is 201 bytes: three packets of 62 and a tail of 15. The tail can never
    // come sooner than the timer; a busy machine can only make the reads late, so the widest gap
    // between packets and tail of a few tries is held to most of the timer.
    auto widestGap = Clock::duration::zero();
    for (int run = 0; run < 3; ++run) {
        t0 = Clock::now();
        line->send(pc::commandWord(1, 224, 0, 65));
        pc::Bytes wire = line->read(186, 2000);
        ASSERT_EQ(wire.size(), 186u);
        const auto packetsCame = Clock::now();
        const pc::Bytes tail = line->read(15, 2000);
        const auto tailCame = Clock::now();
        ASSERT_EQ(tail.size(), 15u);
        wire.insert(wire.end(), tail.begin(), tail.end());
        EXPECT_TRUE(pc::decode(wire)) << hexOf(wire);
        EXPECT_GE(tailCame - t0, held);
        widestGap = std::max(widestGap, tailCame - packetsCame);
    }
    EXPECT_GT(widestGap, held * 8 / 10);

    // Without the timer the same block comes whole at once.
    sim->setUsbLatencyMs(0);
    t0 = Clock::now();
    ask(pc::commandWord(1, 224, 0, 65), 201);
    EXPECT_LT(Clock::now() - t0, held);
}
