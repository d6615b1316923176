// Whatever arrives on the line, the modules answer with well-formed telegrams or keep quiet.
#include "Bus.h"
#include "PtyClient.h"
#include "SimFixture.h"

#include <random>

using namespace dxsim;

namespace {

Scenario everything() {
    Scenario s;
    s.latencyMs = 0;
    s.master = true;
    s.masterInitMs = 0;
    LoggerConfig a;
    a.id = 0x05212345;
    a.address = 1;
    a.channels = {ChannelConfig{}, ChannelConfig{}};
    a.channels[1].altitude = 100;
    a.channels[1].wideRange = true;
    a.channels[0].errorRate = 0.1;
    LoggerConfig b;
    b.id = 0x06200077;
    b.address = 4;
    b.multiRecording = true;
    b.recordings = {{30, 60, 5}};
    b.realTimeClock = false;
    b.names = false;
    LoggerConfig c;
    c.id = 0x03200001;
    c.address = 5;
    c.channels[0].pulses = 1234;
    c.node = "05800001";
    c.state = LoggerState::WaitAlarm;
    s.loggers = {a, b, c};
    s.nodes = {NodeConfig{0x05800001, 7, 120, 1}};
    return s;
}

} // namespace

TEST(Robustness, RandomRequestsGetWellFormedAnswers) {
    std::vector<std::string> log;
    Bus bus(everything(), kDeviceTime, [&](const std::string& s) { log.push_back(s); });
    std::mt19937 rng(42);
    const uint8_t addresses[] = {0, 1, 2, 4, 5, 9, 251, 252, 254, 255};
    int answered = 0;
    for (int i = 0; i < 60000; ++i) {
        uint8_t addr = addresses[rng() % std::size(addresses)];
        uint8_t frame = uint8_t(rng() % 16);
        size_t groups = rng() % 4;
        std::vector<std::array<uint8_t, 2>> data;
        for (size_t g = 0; g < groups; ++g)
            data.push_back({uint8_t(rng()), uint8_t(rng())});
        if (groups > 0 && rng() % 2)
            data[0][0] = uint8_t(rng() % 2 ? 224 + rng() % 32 : 144 + rng() % 16);
        Request r;
        ASSERT_EQ(parseRequest(pc::request(addr, frame, data), r), ParseError::None);
        auto replies = bus.handle(r, kDeviceTime + i * 7, i);
        if (replies.size() == 1) {
            ++answered;
            const auto& w = replies[0];
            ASSERT_EQ(w.size() % 3, 0u);
            ASSERT_TRUE(w.size() == 3 || w.size() >= 6);
            ASSERT_TRUE(pc::decode(w)) << "frame " << int(frame) << " op " << int(groups ? data[0][0] : 0);
        }
    }
    EXPECT_GT(answered, 10000);
}

TEST_F(SimTest, LineNoiseDoesNotStopTheModules) {
    start(everything());
    std::mt19937 rng(7);
    for (int burst = 0; burst < 20; ++burst) {
        pc::Bytes noise(size_t(1 + rng() % 200));
        for (auto& b : noise)
            b = uint8_t(rng());
        line->send(noise);
    }
    line->readQuiet(150);
    EXPECT_EQ(line->exchange({0xFE, 0x00, 0x3D}, 6).size(), 6u);
    EXPECT_TRUE(sim->running());
}
