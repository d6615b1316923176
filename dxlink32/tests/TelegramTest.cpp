// DXTransmit against a scripted peer on a pseudo-terminal: coding, decoding, checks.
#include "TelegramFixture.h"

#include <fstream>
#include <sstream>

TEST_F(TelegramFixture, NeedsAnOpenPort) {
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), -3);
    EXPECT_EQ(flag, 0);
}

TEST_F(TelegramFixture, Command0SendsExactBytesAndDecodes16BitValue) {
    open();
    // 0xFE 0x00 0x3D is command 0 to address 1; the reply carries 1.00 (r = 2148, 2 decimals).
    peer.expectAndAnswer({0xFE, 0x00, 0x3D}, T({1, 0x03, 0x88, 0x64}));
    peer.start();
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), 0);
    finish();
    EXPECT_DOUBLE_EQ(value, 1.0);
    EXPECT_EQ(value32, 2);
    EXPECT_EQ(flag, 0);
    char last[12] = {};
    // Bytes 4, 5, 7, 8 of the last reply with the first bytes of groups turned back.
    EXPECT_EQ(GetLastReceivedTransmission(last), int32_t(0x88640000));
    EXPECT_EQ(uint8_t(last[0]), 0xFE);
    EXPECT_EQ(uint8_t(last[3]), 0x88);
}

TEST_F(TelegramFixture, ExtendedRepliesCarry32BitValues) {
    open();
    // Frame-type read: status 0x05 announces 9 bytes.
    peer.expectAndAnswer(T({2, 0x00}), T({2, 0x05, 0x8E, 0x00, 0x00, 0x64}));
    // Operation-code read (22): status 0xF7 with a non-zero data byte announces 12 bytes; -1.5 with 1
    // decimal.
    peer.expectAndAnswer(T({2, 0xF2, 2, 0}), T({2, 0xF7, 2, 1, 0x85, 0xFF, 0xFF, 0xF1}));
    peer.start();
    EXPECT_EQ(DXTransmit(2, 0, &flag, &value, &value32), 0);
    EXPECT_DOUBLE_EQ(value, 1.0);
    EXPECT_EQ(value32, 2);
    EXPECT_EQ(DXTransmit(2, 22, &flag, &value, &value32), 0);
    finish();
    EXPECT_DOUBLE_EQ(value, -1.5);
    EXPECT_EQ(value32, 1);
}

TEST_F(TelegramFixture, ScaledWriteReadsDecimalsThenComparesTheReadBack) {
    open();
    // Command 43 on channel 1: decimal places first (operation 18, data byte 1): the module shows 20.0.
    peer.expectAndAnswer(T({4, 0xF2, 18, 1}), T({4, 0xF5, 18, 1, 0x48, 0xC8}));
    // 12.5 with one decimal: n = 125, r = 2173 = 0x087D.
    peer.expectAndAnswer(T({4, 0xF4, 18, 1, 0x48, 0x7D}), T({4, 0xF5, 18, 1, 0x48, 0x7D}));
    // Second write: the module stores another value.
    peer.expectAndAnswer(T({4, 0xF2, 18, 1}), T({4, 0xF5, 18, 1, 0x48, 0xC8}));
    peer.expectAndAnswer(T({4, 0xF4, 18, 1, 0x48, 0x7D}), T({4, 0xF5, 18, 1, 0x48, 0x7E}));
    expectEnd();
    peer.start();
    value = 12.5;
    value32 = 1;
    EXPECT_EQ(DXTransmit(4, 43, &flag, &value, &value32), 0);
    EXPECT_DOUBLE_EQ(value, 12.5);
    value = 12.5;
    value32 = 1;
    EXPECT_EQ(DXTransmit(4, 43, &flag, &value, &value32), -44);
    sendEnd();
    finish();
    // -44 returns at once: no second write was sent.
    EXPECT_EQ(peer.received().size(), 6u + 9u + 6u + 9u + kEndRequest.size());
}

TEST_F(TelegramFixture, ScaledWriteOutOfRangeIsRefusedAfterTheDecimalRead) {
    open();
    peer.expectAndAnswer(T({1, 0x00}), T({1, 0x03, 0x88, 0x64})); // 2 decimals: at most 140.00
    expectEnd();
    peer.start();
    value = 140.01;
    EXPECT_EQ(DXTransmit(1, 1, &flag, &value, &value32), -33);
    sendEnd();
    finish();
    EXPECT_EQ(peer.received().size(), 3u + kEndRequest.size()) << "the write itself was never sent";
}

TEST_F(TelegramFixture, NegativeAcknowledgeWithAttentionFlag) {
    open();
    peer.expectAndAnswer(T({1, 0x00}), T({1, 0x59}));
    expectEnd();
    peer.start();
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), -38);
    EXPECT_EQ(flag, 1);
    sendEnd();
    finish();
    EXPECT_EQ(peer.received().size(), 3u + kEndRequest.size()) << "-38 is not repeated";
}

TEST_F(TelegramFixture, RefusedWithoutSending) {
    open();
    expectEnd();
    peer.start();
    const struct {
        int16_t command;
        double value;
        int32_t value32;
        int16_t expected;
    } cases[] = {
        {224, 0, 256, -46},    // count above 255
        {260, 0, 255, -46},    // 260 asks for one more than the caller
        {224, 65536, 10, -33}, // start beyond a word
        {2, 0, 0, -30},        // not a command
        {9999, 0, 0, -30},      {-5, 0, 0, -30},      {212, 240, 0, -33}, // 0..239
        {213, 1, 240, -33},     {160, 32768, 0, -33}, {160, 1, 2, -33},
        {227, 8192, 0, -33},    {227, 1, 8, -33},     {232, 35430.9, 0, -33}, // before 1997
        {234, 85141.3, 0, -33},                                               // after 2133-02-07
        {248, 513, 0, -33},     {249, -1, 0, -33},    {191, 0, 65536, -33},   // word arguments
        {53, 256, 1, -33},                                                    // data byte from the double
    };
    for (const auto& c : cases) {
        double v = c.value;
        int32_t v32 = c.value32;
        EXPECT_EQ(DXTransmit(1, c.command, &flag, &v, &v32), c.expected) << c.command;
    }
    sendEnd();
    finish();
    EXPECT_EQ(peer.received(), kEndRequest);
}

TEST_F(TelegramFixture, IdentityStatusAndDateCommands) {
    open();
    // 12: module ID in bytes 4, 5, 7, 8.
    peer.expectAndAnswer(T({9, 0xC0}), T({9, 0xC5, 0x01, 0x23, 0x45, 0x67}));
    // 14: ID sent in bytes 4, 5, 7, 8; the answering module's address comes back.
    peer.expectAndAnswer(T({255, 0xE4, 0x01, 0x23, 0x45, 0x67}), T({17, 0xE5, 0x01, 0x23, 0x45, 0x67}));
    // 3: status word with bit 10 set keeps only bits 15 and 10.
    peer.expectAndAnswer(T({9, 0x30}), T({9, 0x33, 0x85, 0x0F}));
    // 231: device time 86400 s = OLE date 35432.
    peer.expectAndAnswer(T({9, 0xF2, 231, 0}), T({9, 0xF7, 231, 0, 0x00, 0x01, 0x51, 0x80}));
    peer.start();
    EXPECT_EQ(DXTransmit(9, 12, &flag, &value, &value32), 0);
    EXPECT_EQ(value32, 0x01234567);
    value32 = 0x01234567;
    EXPECT_EQ(DXTransmit(255, 14, &flag, &value, &value32), 0);
    EXPECT_EQ(value32, 17);
    EXPECT_EQ(DXTransmit(9, 3, &flag, &value, &value32), 0);
    EXPECT_EQ(value32, 0x8400);
    EXPECT_EQ(DXTransmit(9, 231, &flag, &value, &value32), 0);
    EXPECT_DOUBLE_EQ(value, 35432.0);
    finish();
}

TEST_F(TelegramFixture, TelegramLogShowsRequestAndReply) {
    open();
    const std::string name = "bus.log";
    ASSERT_EQ(ActivateSysInitProtocolLogging(1, 1, DXLINK32_LOGGING_ENABLE_CODE, name.c_str(),
                                             int32_t(name.size())),
              0);
    peer.expectAndAnswer({0xFE, 0x00, 0x3D}, T({1, 0x03, 0x88, 0x64}));
    peer.start();
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), 0);
    finish();
    std::ifstream f(tmp / "ventolo" / name);
    ASSERT_TRUE(f.good());
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string log = ss.str();
    EXPECT_NE(log.find("\tSent :\t0x01 0x00 0x3D \r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tRcvd:\t0x01 0x03 0x"), std::string::npos) << log;
}

TEST_F(TelegramFixture, UnwritableTelegramLogChangesNothing) {
    open();
    const std::string name = "/proc/no-such-dir/bus.log";
    ActivateSysInitProtocolLogging(1, 1, DXLINK32_LOGGING_ENABLE_CODE, name.c_str(), int32_t(name.size()));
    peer.expectAndAnswer({0xFE, 0x00, 0x3D}, T({1, 0x03, 0x88, 0x64}));
    peer.start();
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), 0);
    EXPECT_DOUBLE_EQ(value, 1.0);
    finish();
}

TEST_F(TelegramFixture, TextReadAndWrite) {
    open();
    // "Hello": byte 7 carries the odd character, byte 8 the even one.
    peer.expectAndAnswer(T({5, 0xF2, 144, 0}), T({5, 0xF5, 144, 0, 'e', 'H'}));
    peer.expectAndAnswer(T({5, 0xF2, 145, 0}), T({5, 0xF5, 145, 0, 'l', 'l'}));
    peer.expectAndAnswer(T({5, 0xF2, 146, 0}), T({5, 0xF5, 146, 0, 0, 'o'}));
    // Writing "AB" sends the pair and then the terminating zeros.
    peer.expectAndAnswer(T({5, 0xF4, 152, 0, 'B', 'A'}), T({5, 0xF5, 152, 0, 'B', 'A'}));
    peer.expectAndAnswer(T({5, 0xF4, 153, 0, 0, 0}), T({5, 0xF5, 153, 0, 0, 0}));
    peer.start();
    char text[32] = "xxxxxxxxxxxxxxxxxxxxxxx";
    int16_t length = 0;
    EXPECT_EQ(DXTransmitString(5, 1, &flag, text, &length), 5);
    EXPECT_EQ(length, 5);
    EXPECT_STREQ(text, "Hello");
    char name[32] = "AB";
    length = 2;
    EXPECT_EQ(DXTransmitString(5, 2, &flag, name, &length), 2);
    EXPECT_STREQ(name, "AB");
    finish();
}

TEST_F(TelegramFixture, SixteenCharacterTextNeedsAllEightTelegrams) {
    open();
    const std::string full = "ABCDEFGHIJKLMNOP";
    for (int k = 0; k < 8; ++k)
        peer.expectAndAnswer(
            T({5, 0xF2, uint8_t(144 + k), 0}),
            T({5, 0xF5, uint8_t(144 + k), 0, uint8_t(full[2 * k + 1]), uint8_t(full[2 * k])}));
    peer.start();
    char text[32] = {};
    int16_t length = 0;
    EXPECT_EQ(DXTransmitString(5, 1, &flag, text, &length), 16);
    EXPECT_EQ(std::string(text), full);
    finish();
}

TEST_F(TelegramFixture, RawMemoryRead) {
    open();
    // Normal reply, a header group whose word as it travels (0x0006) gives 6 more bytes, then two data
    // groups.
    Bytes reply = T({5, 0xF5, 236, 3, 0xFF, 0x06, 0x11, 0x22, 0x33, 0x44});
    peer.expectAndAnswer(T({5, 0xF4, 236, 5, 0x00, 0x04}), reply);
    peer.start();
    char memory[8] = {};
    int16_t length = 4;
    EXPECT_EQ(DXTransmitString(5, 3, &flag, memory, &length), 4);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(Bytes(memory, memory + 4), (Bytes{0x11, 0x22, 0x33, 0x44}));
    finish();
}

TEST_F(TelegramFixture, StringCommandsRefusedWithoutSending) {
    open();
    expectEnd();
    peer.start();
    char buffer[300] = {};
    int16_t length = 257;
    EXPECT_EQ(DXTransmitString(5, 3, &flag, buffer, &length), -46);
    EXPECT_EQ(length, 0);
    length = 4;
    EXPECT_EQ(DXTransmitString(5, 4, &flag, buffer, &length), -30);
    EXPECT_EQ(DXTransmitString(5, 0, &flag, buffer, &length), -30);
    EXPECT_EQ(DXTransmitString(5, 1, &flag, nullptr, &length), -33);
    sendEnd();
    finish();
    EXPECT_EQ(peer.received(), kEndRequest);
}

TEST_F(TelegramFixture, HandheldAddressForm) {
    open();
    // Address 252: the high byte of the address word is the frame type; a short acknowledge is accepted.
    peer.expectAndAnswer(T({252, 0xC2, 2, 0}), T({252, 0x41}));
    // Command 3 becomes operation 115; the status word comes from bytes 7 and 8 (bit 12 set: 4096).
    peer.expectAndAnswer(T({252, 0xC2, 115, 0}), T({252, 0xC5, 115, 0, 0x12, 0x34}));
    peer.start();
    const int16_t handheld = int16_t(0x0CFC);
    value = 9;
    EXPECT_EQ(DXTransmit(handheld, 22, &flag, &value, &value32), 0);
    EXPECT_EQ(DXTransmit(handheld, 3, &flag, &value, &value32), 0);
    EXPECT_EQ(value32, 4096);
    finish();
}

TEST_F(TelegramFixture, ScaledWriteInThe32BitFormat) {
    open();
    // The decimal read answers in the 32-bit format (status 0x05): 0.0 with one decimal place.
    peer.expectAndAnswer(T({1, 0x00}), T({1, 0x05, 0x86, 0x00, 0x00, 0x00}));
    // 123456.7: n = 1234567, sent as ((1 - 15) mod 32) << 27 | (n + 2^25) = 0x9212D687 in a 9-byte request.
    // The module reads it back in the read form: exponent field 16, n - 2^25 as a 27-bit number.
    peer.expectAndAnswer(T({1, 0x14, 0x92, 0x12, 0xD6, 0x87}), T({1, 0x15, 0x86, 0x12, 0xD6, 0x87}));
    peer.start();
    value = 123456.7;
    EXPECT_EQ(DXTransmit(1, 1, &flag, &value, &value32), 0);
    EXPECT_NEAR(value, 123456.7, 1e-9);
    EXPECT_EQ(value32, 1);
    finish();
}

// One exchange per command: the request the module must see and what it answers.
TEST_F(TelegramFixture, CommandTableRoundTrips) {
    open();
    struct Case {
        int16_t command;
        double value;
        int32_t value32;
        Bytes request; // plain bytes, two per group
        Bytes reply;
        double outValue;
        int32_t outValue32;
    };
    const Case cases[] = {
        {24, 0, 0, {8, 0xF2, 4, 0}, {8, 0xF5, 4, 0, 0xAB, 0xCD}, 0, 0xABCD},
        {220, 0, 0, {8, 0xF2, 220, 0}, {8, 0xF5, 220, 0, 0xFF, 0xFE}, 0, -2},
        {191, 0, 0x1234, {8, 0xF4, 191, 0, 0x12, 0x34}, {8, 0xF5, 191, 0, 0x12, 0x34}, 0, 0x1234},
        {221, 0, -2, {8, 0xF4, 221, 0, 0xFF, 0xFE}, {8, 0xF5, 221, 0, 0xFF, 0xFE}, 0, -2},
        {160, 100, 1, {8, 0xF4, 160, 0, 0x80, 0x64}, {8, 0xF5, 160, 0, 0x80, 0x64}, 100, 1},
        {227, 8191, 7, {8, 0xF4, 227, 0, 0xFF, 0xFF}, {8, 0xF5, 227, 0, 0xFF, 0xFF}, 8191, 7},
        {229, 0, 0, {8, 0xF2, 229, 0}, {8, 0xF5, 229, 0, 0x40, 0x05}, 5, 2},
        {212, 200, 0, {8, 0xF4, 212, 0, 0x00, 0xC8}, {8, 0xF5, 212, 0, 0x05, 0x06}, 5, 6},
        {213, 3, 4, {8, 0xF4, 213, 0, 0x03, 0x04}, {8, 0xF5, 213, 0, 0x03, 0x04}, 3, 4},
        {203, 0, 0, {8, 0xF2, 203, 0}, {8, 0xF5, 203, 0, 0x01, 0x02}, 0, 2},
        {208, 0, 0, {8, 0xF2, 208, 0}, {8, 0xF5, 208, 0, 0x01, 0x02}, 1, 2},
        {254, 0, 0, {8, 0xF2, 254, 0}, {8, 0xF5, 254, 0, 0x20, 0x15}, 21, 32},
        {232,
         35432.0,
         0,
         {8, 0xF6, 232, 1, 0x00, 0x01, 0x51, 0x80},
         {8, 0xF7, 232, 1, 0x00, 0x01, 0x51, 0x80},
         35432.0,
         0},
        {230,
         0,
         70000,
         {8, 0xF6, 230, 1, 0x00, 0x01, 0x11, 0x70},
         {8, 0xF7, 230, 1, 0x00, 0x01, 0x11, 0x70},
         0,
         70000},
        {230, 0, 5, {8, 0xF4, 230, 0, 0x00, 0x05}, {8, 0xF5, 230, 0, 0x00, 0x05}, 0, 5},
        {248, 3, 0, {8, 0xF2, 248, 3}, {8, 0xF5, 248, 3, 0x12, 0x34}, 3, 0x1234},
        {248, 300, 0x0102, {8, 0xF4, 248, 44, 0x01, 0x02}, {8, 0xF5, 248, 44, 0x01, 0x02}, 300, 0x0102},
        {249,
         70000,
         0,
         {8, 0xF6, 248, 1, 0x00, 0x00, 0x11, 0x70},
         {8, 0xF7, 248, 1, 0x00, 0x00, 0xAB, 0xCD},
         70000,
         0xABCD},
        {52, 3, 0, {8, 0xF2, 23, 3}, {8, 0xF5, 23, 3, 0x00, 0x07}, 3, 7},
        {53, 3, 9, {8, 0xF4, 23, 3, 0x00, 0x09}, {8, 0xF5, 23, 3, 0x00, 0x09}, 3, 9},
        {240, 0, 0, {8, 0xF2, 240, 0}, {8, 0xF3, 240, 0}, 0, 0},
        {32, 128, 0, {8, 0xF4, 32, 0, 0x00, 0x80}, {8, 0xF5, 32, 0, 0x80, 0x00}, 128, 1},
        {261, 0, 0, {8, 0xF2, 236, 1}, {8, 0xF5, 236, 1, 0x00, 0x09}, 0, 9},
        {266, 0, 0, {8, 0xF2, 236, 4}, {8, 0xF5, 236, 4, 0x00, 0x0A}, 0, 10},
        {179, 0, 0, {8, 0xF2, 176, 0}, {8, 0xF5, 176, 0, 0xC8, 0x00}, 0, 3},
        {204, 0, 0, {8, 0x00}, {8, 0x03, 0x48, 0x00}, 0, 1},
        {13,
         0,
         0x01234567,
         {8, 0xD4, 0x01, 0x23, 0x45, 0x67},
         {8, 0xD5, 0x01, 0x23, 0x45, 0x67},
         0,
         0x01234567},
        {4, 0, 0, {8, 0x40}, {8, 0x41}, 0, 0},
        {174, 0, 1, {8, 0xF4, 174, 0, 0xFF, 0x00}, {8, 0xF5, 174, 0, 0xFF, 0x00}, 0, 1},
    };
    for (const Case& c : cases)
        peer.expectAndAnswer(PtyPeer::telegram(c.request), PtyPeer::telegram(c.reply));
    peer.start();
    for (const Case& c : cases) {
        value = c.value;
        value32 = c.value32;
        EXPECT_EQ(DXTransmit(8, c.command, &flag, &value, &value32), 0) << "command " << c.command;
        EXPECT_DOUBLE_EQ(value, c.outValue) << "command " << c.command;
        EXPECT_EQ(value32, c.outValue32) << "command " << c.command;
    }
    finish();
}
