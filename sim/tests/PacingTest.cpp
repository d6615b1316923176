// Byte pacing: the line time of a reply follows the baud rate at 10 bits per byte.
#include "SimFixture.h"

using namespace dxsim;

TEST_F(SimTest, RepliesArePacedAtTheBaudRate) {
    Scenario s;
    s.latencyMs = 0;
    LoggerConfig l;
    l.id = 0x05212345;
    l.address = 1;
    l.interval = 60;
    l.historyDays = 1;
    s.loggers = {l};
    start(s);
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
