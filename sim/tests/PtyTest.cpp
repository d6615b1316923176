// The simulator through its pseudo-terminal: raw request bytes in, reply bytes checked as the PC
// would check them.
#include "Memory.h"
#include "SimFixture.h"

#include <thread>

using namespace dxsim;
using pc::Bytes;

namespace {

LoggerConfig logger(uint32_t id, int address, std::vector<ChannelConfig> channels) {
    LoggerConfig l;
    l.id = id;
    l.address = address;
    l.channels = std::move(channels);
    l.historyDays = 1;
    return l;
}

Scenario bus(std::vector<LoggerConfig> loggers) {
    Scenario s;
    s.latencyMs = 0;
    s.loggers = std::move(loggers);
    return s;
}

uint8_t crc(uint8_t a, uint8_t b) {
    return pc::crc(a, b);
}

} // namespace

TEST_F(SimTest, ValueReadsIn16And32BitFormat) {
    start(
        bus({logger(0x05212345, 1, {constantChannel("Temp", 21.5, 1), constantChannel("Big", 2000.0, 1)})}));

    // Command 0 to address 1 is FE 00 3D; 21.5 with one decimal is r = 215 + 2048 = 0x08D7.
    auto reply = line->exchange({0xFE, 0x00, 0x3D}, 6);
    EXPECT_EQ(reply, (Bytes{0xFE, 0x03, crc(0xFE, 0x03), 0xB7, 0xD7, crc(0xB7, 0xD7)})) << hexOf(reply);

    // 2000.0 does not fit the 16-bit format: a 9-byte reply with the 32-bit value, exponent field
    // 16 and raw 20000 - 2^25 (mod 2^27) = 0x06004E20. It lies above the display range, so the
    // attention bit is set.
    reply = line->exchange({0xFD, 0x00, crc(0xFD, 0x00)}, 9);
    EXPECT_EQ(reply,
              (Bytes{0xFD, 0x0D, crc(0xFD, 0x0D), 0x79, 0x00, crc(0x79, 0x00), 0xB1, 0x20, crc(0xB1, 0x20)}))
        << hexOf(reply);
    auto decoded = pc::decode(reply);
    ASSERT_TRUE(decoded);
    EXPECT_DOUBLE_EQ(pc::value32((*decoded)[4], (*decoded)[5], (*decoded)[7], (*decoded)[8]), 2000.0);

    // Command 3: the status word of channel 2 carries the max. alarm and display overrun bits.
    auto b = ask(pc::request(2, 3), 6);
    EXPECT_EQ(b[2], 0x33);
    EXPECT_EQ(b[4] << 8 | b[5], 0x0105);
    // Nobody at address 9: silence.
    EXPECT_TRUE(line->exchange(pc::request(9, 0), 6, 200).empty());
}

TEST_F(SimTest, TextReadsAndWrites) {
    auto named = logger(0x05212345, 1, {constantChannel("Lager", 20, 1)});
    auto nameless = logger(0x00254321, 3, {constantChannel("", 20, 1)});
    nameless.names = false;
    start(bus({named, nameless}));

    auto readName = [&](uint8_t addr) {
        std::string text;
        for (int k = 0; k < 8; ++k) {
            auto b = ask(pc::command(addr, uint8_t(144 + k)), 9);
            EXPECT_EQ(b[2], 0xF5);
            EXPECT_EQ(b[4], 144 + k);
            EXPECT_EQ(b[5], 0);
            if (b[8] == 0)
                break;
            text += char(b[8]);
            if (b[7] == 0)
                break;
            text += char(b[7]);
        }
        return text;
    };
    EXPECT_EQ(readName(1), "Lager");

    const std::string name = "Halle 2";
    for (size_t k = 0; k * 2 <= name.size(); ++k) {
        uint8_t c0 = k * 2 < name.size() ? uint8_t(name[k * 2]) : 0;
        uint8_t c1 = k * 2 + 1 < name.size() ? uint8_t(name[k * 2 + 1]) : 0;
        auto b = ask(pc::commandWord(1, uint8_t(152 + k), uint16_t(c1 << 8 | c0)), 9);
        EXPECT_EQ(b[7], c1);
        EXPECT_EQ(b[8], c0);
    }
    EXPECT_EQ(readName(1), name);

    // A logger without names refuses with a negative acknowledge.
    auto reply = line->exchange(pc::command(3, 144), 3);
    EXPECT_EQ(reply, (Bytes{0xFC, 0x51, crc(0xFC, 0x51)}));
}

TEST_F(SimTest, WritesAreReadBack) {
    auto l = logger(0x05212345, 1, {constantChannel("T", 20, 1)});
    l.channels[0].displayMax = 70;
    l.lockSettings = false;
    start(bus({l}));

    struct Case {
        const char* what;
        Bytes request;
        uint16_t answered; // word of bytes 7, 8 in the reply
    };
    // 35.0 -> r = 350 + 2048 = 0x095E with one decimal (0x40); 99.0 (r = 0x0BDE) is beyond the display
    // range and is stored as 70.0 (r = 0x0ABC), which the PC sees as a different read-back value.
    const Case cases[] = {
        {"upper alarm limit", pc::commandWord(1, 131, 0x495E), 0x495E},
        {"upper alarm limit beyond the range", pc::commandWord(1, 131, 0x4BDE), 0x4ABC},
        {"ring memory flag on", pc::commandWord(1, 160, 0x8000 | 49), 0x8000 | 49},
        {"interval 90 min", pc::commandWord(1, 226, 5400), 5400},
        {"interval above an hour in whole minutes", pc::commandWord(1, 226, 3601), 3600},
        {"alarm delay", pc::commandWord(1, 132, 120), 120},
    };
    for (const auto& c : cases) {
        auto b = ask(c.request, 9);
        EXPECT_EQ(b[7] << 8 | b[8], c.answered) << c.what;
    }

    auto b = ask(pc::command(1, 3), 9); // upper alarm limit
    EXPECT_DOUBLE_EQ(pc::value16(b[7], b[8]), 70.0);
    b = ask(pc::commandWord(1, 32, 49), 9);
    EXPECT_TRUE(b[7] & 0x80) << "flag 49 reads as set";
    b = ask(pc::command(1, 225), 9);
    EXPECT_EQ(b[7] << 8 | b[8], 3600);

    // Setting the clock: 12-byte request, echoed, and the clock runs from there.
    b = ask(pc::command32(1, 234, uint32_t(kDeviceTime + 3600)), 12);
    b = ask(pc::command(1, 233), 12);
    EXPECT_EQ(uint32_t(b[7]) << 24 | uint32_t(b[8]) << 16 | uint32_t(b[10]) << 8 | b[11], kDeviceTime + 3600);
}

TEST_F(SimTest, BlockReadsAcrossThePointerWindow) {
    // Hourly values for 2800 days: 67201 values, more than one pointer window.
    auto l = logger(0x05212345, 1, {ChannelConfig{}});
    l.channels[0].dp = 2;
    l.interval = 3600;
    l.historyDays = 2800;
    l.capacity = 100000;
    start(bus({l}));
    const int64_t stored = 67201;
    auto expected = [&](int64_t backFromNewest) {
        return curveValue(l.channels[0], l.seed, 0, kDeviceTime - backFromNewest * 3600).toDouble();
    };
    auto block = [&](uint16_t startIndex, int count, int expectCount) {
        auto b = ask(pc::commandWord(1, 224, startIndex, uint8_t(count)), size_t(6 + 3 * expectCount));
        EXPECT_EQ(b[2], 0xF5) << "frame type 15, length code of the 9-byte normal part, no attention";
        EXPECT_EQ(b[5], expectCount);
        return pc::blockValues(b, expectCount);
    };

    auto b = ask(pc::command(1, 228), 12); // more than 16 bits: extended reply
    EXPECT_EQ(uint32_t(b[7]) << 24 | uint32_t(b[8]) << 16 | uint32_t(b[10]) << 8 | b[11], stored);

    // A position beyond the oldest value is answered with the oldest position.
    b = ask(pc::command32(1, 230, 70000), 12);
    EXPECT_EQ(uint32_t(b[7]) << 24 | uint32_t(b[8]) << 16 | uint32_t(b[10]) << 8 | b[11], stored - 1);

    b = ask(pc::command32(1, 230, 67000), 12);
    auto first = block(0, 4, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(first[size_t(i)], expected(67000 - i), 0.001) << i;

    auto beforeShift = block(65530, 10, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(beforeShift[size_t(i)], expected(67000 - 65530 - i), 0.001) << i;
    ask(pc::command32(1, 230, uint32_t(-65530)), 12); // move the window on
    EXPECT_EQ(block(0, 10, 10), beforeShift);

    // Position 0 is the newest value: a block asking for 5 gets 1.
    ask(pc::commandWord(1, 230, 0), 9);
    auto newest = block(0, 5, 1);
    EXPECT_NEAR(newest[0], expected(0), 0.001);

    // Reset: index 0 is the oldest value.
    ask(pc::commandWord(1, 230, 0xFFFF), 9);
    auto oldest = block(0, 1, 1);
    EXPECT_NEAR(oldest[0], expected(stored - 1), 0.001);
}

TEST_F(SimTest, RecordedErrorValuesAndWideRangeBlocks) {
    auto l = logger(0x05212345, 1, {ChannelConfig{}, ChannelConfig{}});
    l.channels[0].errorRate = 0.05;
    l.channels[1].wideRange = true;
    l.interval = 60;
    l.historyDays = 2;
    start(bus({l}));
    ask(pc::commandWord(1, 230, 1000), 9);

    auto b = ask(pc::commandWord(1, 224, 0, 255), 6 + 3 * 255);
    EXPECT_EQ(b[2], 0xF5);
    auto values = pc::blockValues(b, 255);
    int errors = 0;
    for (double v : values) {
        if (v >= 100000000) {
            ++errors;
            EXPECT_LE(v, 100000019);
        } else {
            EXPECT_GT(v, -20);
            EXPECT_LT(v, 60);
        }
    }
    EXPECT_GT(errors, 2);
    EXPECT_LT(errors, 40);

    // The second channel at address 2 answers in the wide-range form with the same pointer.
    b = ask(pc::commandWord(2, 224, 0, 3), 6 + 3 * 5);
    EXPECT_EQ(b[7], 0x3F);
    EXPECT_EQ(b[8], 0xFF);
    EXPECT_EQ(b[10] << 8 | b[11], 1);
    for (double v : pc::blockValues(b, 3)) {
        EXPECT_GT(v, -20);
        EXPECT_LT(v, 60);
    }
}

// A check may ask for the newest values only: the same values as the end of the whole memory.
TEST_F(SimTest, RecordedValuesNewestOnly) {
    auto l = logger(0x05212345, 1, {ChannelConfig{}});
    l.interval = 60;
    l.historyDays = 1;
    start(bus({l}));
    const std::vector<double> all = sim->recordedValues(1);
    ASSERT_GT(all.size(), 10u);
    for (size_t newest : {size_t(0), size_t(1), size_t(7), all.size() - 1, all.size(), all.size() + 5}) {
        const std::vector<double> newestOnly = sim->recordedValues(1, 0, newest);
        const size_t n = std::min(newest, all.size());
        EXPECT_EQ(newestOnly, std::vector<double>(all.end() - std::ptrdiff_t(n), all.end())) << newest;
    }
}

TEST_F(SimTest, BlockWithNumberAndTimeShrinksToTheValuesThereAre) {
    ChannelConfig c;
    c.wideRange = true;
    c.threeWordHeader = true;
    auto l = logger(0x05212345, 1, {c});
    l.interval = 60;
    start(bus({l}));
    ask(pc::commandWord(1, 230, 10), 9); // eleven values up to the newest

    // Twenty groups would need 33 values in the wide form; nine groups carry 2 * 9 - 7 = 11.
    auto b = ask(pc::commandWord(1, 224, 0, 20), 6 + 3 * (2 * 9 - 2));
    EXPECT_EQ(b[5], 9);
    EXPECT_EQ(b[7], 0x3F);
    EXPECT_EQ(b[8], 0xFF);
    const uint32_t seconds = uint32_t(b[19] << 24 | b[20] << 16 | b[16] << 8 | b[17]);
    EXPECT_EQ(b[13] << 8 | b[14], 24 * 60 + 1) << "the number of stored values";
    EXPECT_EQ(seconds % 60, 0u) << "the time of a recording instant";

    // Fewer than three groups leave no room for the header.
    ask(pc::commandWord(1, 230, 10), 9);
    b = ask(pc::commandWord(1, 224, 0, 2), 3);
    EXPECT_EQ(b[2], 0x51);
}

TEST_F(SimTest, IdSearchParkingAndAddressAssignment) {
    start(bus({logger(0x05212345, 1, {ChannelConfig{}}), logger(0x05212399, 2, {ChannelConfig{}}),
               logger(0x00254321, 3, {ChannelConfig{}})}));

    // One module matches: it answers with its address in byte 1 and its ID in bytes 4, 5, 7, 8.
    auto b = ask(pc::idCommand(255, 14, 0x0521234F), 9);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 0xE5);
    EXPECT_EQ((Bytes{b[4], b[5], b[7], b[8]}), (Bytes{0x05, 0x21, 0x23, 0x45}));

    // Two match: both answer at once and the reply is garbled.
    auto garbled = line->exchange(pc::idCommand(255, 14, 0x052123FF), 9);
    EXPECT_EQ(garbled.size(), 9u);
    EXPECT_FALSE(pc::decode(garbled)) << hexOf(garbled);

    // None matches: silence.
    EXPECT_TRUE(line->exchange(pc::idCommand(255, 14, 0x9FFFFFFF), 9, 200).empty());

    // Parked at 251, the first no longer takes part; the second answers alone.
    ask(pc::idCommand(251, 13, 0x05212345), 9);
    b = ask(pc::idCommand(255, 14, 0x052123FF), 9);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[8], 0x99);

    // Address assignment moves the third module to 17.
    b = ask(pc::idCommand(17, 13, 0x00254321), 9);
    EXPECT_EQ(b[1], 17);
    b = ask(pc::request(17, 12), 9);
    EXPECT_EQ((Bytes{b[4], b[5], b[7], b[8]}), (Bytes{0x00, 0x25, 0x43, 0x21}));
    EXPECT_TRUE(line->exchange(pc::request(3, 12), 9, 200).empty());

    // Command 240 to 255 is not acknowledged and ends the parking.
    EXPECT_TRUE(line->exchange(pc::command(255, 240), 6, 200).empty());
    garbled = line->exchange(pc::idCommand(255, 14, 0x052123FF), 9);
    EXPECT_FALSE(pc::decode(garbled));
    EXPECT_EQ(sim->moduleAddress(2, 0), 17);
}

TEST_F(SimTest, FactoryAddressesResolvedBySystemMaster) {
    auto s = bus({logger(0x05212345, 0, {ChannelConfig{}}), logger(0x05212399, 0, {ChannelConfig{}})});
    s.master = true;
    s.masterInitMs = 150;
    s.converter = 0;
    start(s);

    auto collided = line->exchange(pc::request(0, 12), 9);
    EXPECT_FALSE(pc::decode(collided));

    auto b = ask(pc::command(254, 240), 6);
    EXPECT_EQ(b[1], 254);
    EXPECT_TRUE(line->exchange(pc::command(254, 254), 9, 60).empty()) << "busy while initialising";
    // The master ignores every telegram until its initialisation time (150 ms) is over, and tells
    // nobody when it is: the PC has to let that time pass, as a real one does.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    b = ask(pc::command(254, 254), 9);
    EXPECT_GE(b[8], 16);
    b = ask(pc::request(1, 12), 9);
    EXPECT_EQ(b[8], 0x45);
    b = ask(pc::request(2, 12), 9);
    EXPECT_EQ(b[8], 0x99);
}

TEST_F(SimTest, SecondaryChannelsOfAMultiChannelLogger) {
    auto l = logger(0x05219999, 4, {ChannelConfig{}, ChannelConfig{}});
    l.channels[1].altitude = 320;
    l.lockSettings = false;
    start(bus({l}));
    auto b = ask(pc::request(5, 12), 9);
    EXPECT_EQ((Bytes{b[4], b[5], b[7], b[8]}), (Bytes{0x05, 0x22, 0x00, 0x00}));
    b = ask(pc::command(4, 208), 9);
    EXPECT_EQ(b[8], 2);
    b = ask(pc::command(5, 208), 9);
    EXPECT_EQ(b[7], 0xFF);
    EXPECT_EQ(b[8], 0xFF);
    // Commands of the whole logger are answered only by the first channel.
    EXPECT_EQ(line->exchange(pc::command(5, 225), 3), (Bytes{0xFA, 0x51, crc(0xFA, 0x51)}));

    // The altitude lives on the second channel, and so does its correction flag 32.
    EXPECT_EQ(line->exchange(pc::command(4, 220), 3).size(), 3u);
    b = ask(pc::command(5, 220), 9);
    EXPECT_EQ(b[7] << 8 | b[8], 320);
    b = ask(pc::commandWord(5, 221, uint16_t(-120)), 9);
    EXPECT_EQ(int16_t(b[7] << 8 | b[8]), -120);
    ask(pc::commandWord(5, 160, 0x8000 | 32), 9);
    b = ask(pc::commandWord(5, 32, 32), 9);
    EXPECT_TRUE(b[7] & 0x80);
}

TEST_F(SimTest, RecordingStateMachine) {
    auto plain = logger(0x00254321, 1, {ChannelConfig{}});
    plain.realTimeClock = false;
    plain.interval = 60;
    plain.flags[49] = 1; // ring memory from the scenario's flags
    auto rtc = logger(0x05212345, 2, {ChannelConfig{}});
    rtc.interval = 60;
    rtc.lockSettings = false;
    auto small = logger(0x05212399, 3, {ChannelConfig{}});
    small.capacity = 10;
    small.interval = 60;
    start(bus({plain, rtc, small}));
    auto state = [&](uint8_t addr) {
        auto b = ask(pc::command(addr, 229), 9);
        return std::pair{b[7] >> 5, (b[7] & 0x1F) << 8 | b[8]};
    };

    EXPECT_EQ(state(1).first, 1);
    EXPECT_EQ(state(1).second, 60); // seconds until the next value, just after one was taken
    EXPECT_TRUE(ask(pc::commandWord(1, 32, 49), 9)[7] & 0x80);
    EXPECT_TRUE(line->exchange(pc::command(1, 231), 12, 200).size() == 3) << "no clock: no times";

    ask(pc::commandWord(1, 227, 0), 9); // stop
    EXPECT_EQ(state(1).first, 0);
    auto b = ask(pc::command(1, 228), 9);
    EXPECT_EQ(b[7] << 8 | b[8], 1441);             // one day of values every minute
    ask(pc::commandWord(1, 227, 6 << 13 | 10), 9); // start in 10 minutes
    EXPECT_EQ(state(1), (std::pair{6, 10}));
    b = ask(pc::command(1, 228), 9);
    EXPECT_EQ(b[8], 0) << "a restart clears the memory";
    ask(pc::commandWord(1, 227, 7 << 13), 9); // clear
    EXPECT_EQ(state(1).first, 0);

    // Timed start of a clock logger through command 232, then the clock passes the start time.
    ask(pc::command32(2, 232, uint32_t(kDeviceTime + 7200)), 12);
    ask(pc::commandWord(2, 227, 6 << 13), 9);
    EXPECT_EQ(state(2).first, 6);
    b = ask(pc::command(2, 231), 12);
    EXPECT_EQ(uint32_t(b[7]) << 24 | uint32_t(b[8]) << 16 | uint32_t(b[10]) << 8 | b[11], kDeviceTime + 7200);
    sim->setDeviceTime(kDeviceTime + 7200 + 600);
    EXPECT_EQ(state(2).first, 1);
    b = ask(pc::command(2, 228), 9);
    EXPECT_EQ(b[8], 11);

    // Stop-when-full memory halts the recording with the memory full.
    EXPECT_EQ(state(3).first, 7);
    b = ask(pc::command(3, 228), 9);
    EXPECT_EQ(b[8], 10);

    // Flag 48: the recording cannot be stopped from the PC.
    ask(pc::commandWord(2, 160, 0x8000 | 48), 9);
    EXPECT_EQ(line->exchange(pc::commandWord(2, 227, 0), 3), (Bytes{0xFD, 0x51, crc(0xFD, 0x51)}));

    // Waiting for the external start until the input is operated.
    ask(pc::commandWord(1, 227, 4 << 13), 9);
    EXPECT_EQ(state(1).first, 4);
    EXPECT_TRUE(sim->externalStart(1));
    EXPECT_EQ(state(1).first, 1);
}

TEST_F(SimTest, SeveralRecordings) {
    auto l = logger(0x06200077, 1, {ChannelConfig{}});
    l.multiRecording = true;
    l.maxRecordings = 4;
    l.capacity = 2000;
    l.interval = 60;
    l.historyDays = 0.5;
    l.recordings = {{100, 60, 48}, {50, 600, 24}};
    start(bus({l}));

    auto word = [&](const Bytes& req) {
        auto b = ask(req, 9);
        return b[7] << 8 | b[8];
    };
    EXPECT_EQ(word(pc::command(1, 237)), 3);
    EXPECT_EQ(word(pc::command(1, 237, 1)), 1) << "free recordings (command 262)";
    EXPECT_EQ(word(pc::command(1, 236, 2)), 2000 - 150) << "memory size (command 264)";
    EXPECT_EQ(line->exchange(pc::command(1, 236), 3).size(), 3u) << "command 236 is for single recordings";

    // Recording 1 (from 0): 50 values every 600 s, ending 24 h before now.
    word(pc::commandWord(1, 238, 1));
    auto b = ask(pc::commandWord(1, 239, 0, 5), 6 + 3 * 5);
    EXPECT_EQ(b[7] << 8 | b[8], 0x4265);
    EXPECT_EQ(b[10] << 8 | b[11], 50);
    uint32_t end = uint32_t(b[16] << 8 | b[17]) << 16 | uint32_t(b[13] << 8 | b[14]);
    EXPECT_EQ(end, kDeviceTime - 24 * 3600);
    EXPECT_EQ(b[19] << 8 | b[20], 600);

    // Its block: position 49 is its oldest value.
    ask(pc::commandWord(1, 230, 49), 9);
    auto v = pc::blockValues(ask(pc::commandWord(1, 224, 0, 50), 6 + 3 * 50), 50);
    EXPECT_NEAR(v[0], curveValue(l.channels[0], l.seed, 0, end - 49 * 600).toDouble(), 0.05);

    // Stop, start a fourth, then the fifth does not fit.
    word(pc::commandWord(1, 227, 0));
    word(pc::commandWord(1, 227, 6 << 13));
    EXPECT_EQ(word(pc::command(1, 237)), 4);
    word(pc::commandWord(1, 227, 0));
    EXPECT_EQ(line->exchange(pc::commandWord(1, 227, 6 << 13), 3).size(), 3u);
}

TEST_F(SimTest, BusNodeSwitchesItsBranch) {
    auto behind = logger(0x05212345, 9, {ChannelConfig{}});
    behind.node = "05800001";
    behind.branch = 1;
    auto s = bus({behind});
    s.converter = 1;
    s.nodes.push_back(NodeConfig{0x05800001, 5, 120, 15});
    start(s);
    // Address word 4092 = 15 * 256 + 252: frame type 15 on address 252, the 12-byte form.
    auto probe = [&](uint32_t id) {
        return pc::request(
            252, 15, {{126, 1}, {uint8_t(id >> 24), uint8_t(id >> 16)}, {uint8_t(id >> 8), uint8_t(id)}});
    };
    auto b = ask(probe(0xFFFFFFFF), 9);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ((Bytes{b[4], b[5], b[7], b[8]}), (Bytes{0x05, 0x80, 0x00, 0x01}));

    EXPECT_TRUE(line->exchange(pc::request(9, 0), 6, 200).empty()) << "branch off";
    auto channel = [&](int c) {
        return pc::request(252, uint8_t(c), {{125, 1}, {0x05, 0x80}, {0x00, 0x01}});
    };
    EXPECT_EQ(line->exchange(channel(1), 3), (Bytes{0x03, 0x41, crc(0x03, 0x41)}));
    EXPECT_EQ(line->exchange(pc::request(9, 0), 6).size(), 6u);
    b = ask(pc::request(252, 1, {{254, 0}}), 9);
    EXPECT_EQ(b[8], 120);
    line->exchange(channel(15), 3);
    EXPECT_TRUE(line->exchange(pc::request(9, 0), 6, 200).empty());
    EXPECT_TRUE(line->exchange(probe(0xFFFFFFFF), 9, 200).empty()) << "a configured node keeps quiet";
    line->exchange(pc::command(255, 240), 6, 100);
    EXPECT_EQ(line->exchange(probe(0xFFFFFFFF), 9).size(), 9u);
}

TEST_F(SimTest, UnparseableTelegramsAreLoggedNotAnswered) {
    start(bus({logger(0x05212345, 1, {ChannelConfig{}})}));
    EXPECT_TRUE(line->exchange({0xFE, 0x00, 0x3E}, 3, 200).empty()) << "check byte error";
    Bytes junk;
    for (int i = 0; i < 300; ++i)
        junk.push_back(uint8_t(i * 37 + 11));
    line->send(junk);
    line->readQuiet(150);
    line->send(Bytes{0xFE, 0x02}); // cut off
    line->readQuiet(150);

    // The module still answers a good telegram, and refuses what it does not know.
    EXPECT_EQ(line->exchange({0xFE, 0x00, 0x3D}, 6).size(), 6u);
    EXPECT_EQ(line->exchange(pc::command(1, 205), 3), (Bytes{0xFE, 0x51, crc(0xFE, 0x51)}));
    EXPECT_EQ(line->exchange(pc::request(1, 2), 3), (Bytes{0xFE, 0x51, crc(0xFE, 0x51)}));

    bool logged = false;
    for (const auto& s : sim->logLines())
        logged = logged || s.find("check byte error") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SimTest, EchoingConverter) {
    auto s = bus({logger(0x05212345, 1, {ChannelConfig{}})});
    s.converter = 3;
    start(s);
    auto got = line->exchange({0xFE, 0x00, 0x3D}, 9);
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ((Bytes{got[0], got[1], got[2]}), (Bytes{0xFE, 0x00, 0x3D}));
    EXPECT_TRUE(pc::decode(Bytes(got.begin() + 3, got.end())));
}

TEST_F(SimTest, FaultInjection) {
    struct Case {
        const char* what;
        FaultConfig faults;
        void (*check)(const Bytes& reply, const Bytes& clean);
    };
    const Case cases[] = {
        {"persistent break", FaultConfig{1, 0, 0, true, -1},
         [](const Bytes& r, const Bytes&) { EXPECT_EQ(r, Bytes{0x00}); }},
        {"lost replies", FaultConfig{1, 0, 1.0, false, -1},
         [](const Bytes& r, const Bytes&) { EXPECT_TRUE(r.empty()); }},
        {"corrupted byte", FaultConfig{1, 1.0, 0, false, -1},
         [](const Bytes& r, const Bytes& clean) {
             EXPECT_EQ(r.size(), clean.size());
             EXPECT_NE(r, clean);
         }},
        {"noise on every byte", FaultConfig{.byteErrorRate = 1.0},
         [](const Bytes& r, const Bytes& clean) {
             ASSERT_EQ(r.size(), clean.size());
             for (size_t i = 0; i < r.size(); ++i)
                 EXPECT_NE(r[i], clean[i]) << "byte " << i;
         }},
        {"two modules on one address", FaultConfig{1, 0, 0, false, 1},
         [](const Bytes& r, const Bytes&) {
             EXPECT_EQ(r.size(), 6u);
             EXPECT_FALSE(pc::decode(r));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(bus({logger(0x05212345, 1, {constantChannel("T", 21.5, 1)})}));
        sim->setFaults(c.faults);
        const Bytes clean{0xFE, 0x03, crc(0xFE, 0x03), 0xB7, 0xD7, crc(0xB7, 0xD7)};
        for (int i = 0; i < 3; ++i) {
            line->send(Bytes{0xFE, 0x00, 0x3D});
            c.check(line->readQuiet(100), clean);
        }
        TearDown();
    }
}

TEST_F(SimTest, SettingsAreLockedWhileRecordingOrHoldingData) {
    auto l = logger(0x05212345, 1, {constantChannel("T", 20, 1)});
    l.interval = 60;
    l.lockSettings = true;
    start(bus({l}));
    const Bytes nak{0xFE, 0x51, crc(0xFE, 0x51)};
    const Bytes alarmHold = pc::commandWord(1, 160, 0x8000 | 0);
    const Bytes displayMin = pc::commandWord(1, 192, 0x4738); // -20.0 written back unchanged

    EXPECT_EQ(line->exchange(alarmHold, 3), nak) << "recording";
    EXPECT_EQ(line->exchange(pc::commandWord(1, 226, 600), 3), nak) << "interval while recording";
    ask(pc::commandWord(1, 227, 0), 9); // stop: the data stay
    EXPECT_EQ(line->exchange(alarmHold, 3), nak) << "holding data";
    EXPECT_EQ(line->exchange(displayMin, 3), nak) << "holding data";
    auto b = ask(pc::commandWord(1, 226, 600), 9); // the interval of the next recording
    EXPECT_EQ(b[7] << 8 | b[8], 600);
    ask(pc::commandWord(1, 227, 7 << 13), 9); // clear
    b = ask(alarmHold, 9);
    EXPECT_EQ(b[7], 0x80);
    b = ask(displayMin, 9);
    EXPECT_DOUBLE_EQ(pc::value16(b[7], b[8]), -20.0);
}

TEST_F(SimTest, StartConditionsAndPulseCounter) {
    struct Case {
        const char* what;
        LoggerState state;
        double value; // constant measured value; the upper alarm limit is 40
        int afterMinutes;
        int expectedState;
    };
    const Case cases[] = {
        {"timed start reached", LoggerState::Timed, 20, 11, 1},
        {"timed start not reached", LoggerState::Timed, 20, 9, 6},
        {"alarm clear after the delay", LoggerState::WaitAlarm, 20, 11, 1},
        {"alarm still active", LoggerState::WaitAlarm, 50, 11, 2},
        {"external start never comes by itself", LoggerState::WaitExternal, 20, 60, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = logger(0x05212345, 1, {constantChannel("T", c.value, 1)});
        l.state = c.state;
        l.startInMinutes = 10;
        start(bus({l}));
        auto b = ask(pc::command(1, 229), 9);
        EXPECT_EQ(b[7] >> 5, int(c.state));
        EXPECT_EQ((b[7] & 0x1F) << 8 | b[8], 10) << "minutes until the start";
        sim->setDeviceTime(kDeviceTime + c.afterMinutes * 60);
        b = ask(pc::command(1, 229), 9);
        EXPECT_EQ(b[7] >> 5, c.expectedState);
        TearDown();
    }

    // A pulse counter: pulses (218) and the counting span as value + 2048 seconds (216).
    auto counter = logger(0x03200001, 1, {constantChannel("P", 0, 0)});
    counter.channels[0].pulses = 70000;
    counter.interval = 3600;
    start(bus({counter}));
    auto b = ask(pc::command(1, 218), 12);
    EXPECT_EQ(uint32_t(b[7]) << 24 | uint32_t(b[8]) << 16 | uint32_t(b[10]) << 8 | b[11], 70000u);
    b = ask(pc::command(1, 216), 9);
    EXPECT_DOUBLE_EQ(pc::value16(b[7], b[8]) + 2048, 3600);
}
