// DXTransmit faults that go through the repetition rule (several tries with pauses each).
#include "TelegramFixture.h"

TEST_F(TelegramFixture, ReservedValuesInReplies) {
    open();
    peer.expectAndAnswer(T({1, 0x00}), T({1, 0x03, 0x7F, 0xE0})); // error value, 1 decimal place
    peer.expectAndAnswer(T({1, 0x00}), repeat(T({1, 0x03, 0x3E, 0xB1}), 1));
    peer.expectAndAnswer(T({1, 0x00}), T({1, 0x03, 0x3E, 0xB1}));
    peer.expectAndAnswer(T({1, 0x00}), T({1, 0x03, 0x3E, 0xB1}));
    peer.start();
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), -36);
    EXPECT_DOUBLE_EQ(value, 100000000.0);
    EXPECT_EQ(value32, 1);
    // An invalid reserved value is repeated like a transmission error, then reported with zeros.
    value = 5;
    value32 = 5;
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), -41);
    finish();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(value32, 0);
}

TEST_F(TelegramFixture, WrongAddressIsRepeatedThenRefusedButAcceptedForAddress255) {
    open();
    for (int i = 0; i < 3; ++i)
        peer.expectAndAnswer(T({1, 0x00}), T({2, 0x03, 0x88, 0x64}));
    peer.expectAndAnswer(T({255, 0x00}), T({7, 0x03, 0x08, 0x05}));
    peer.start();
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), -26);
    EXPECT_EQ(DXTransmit(255, 0, &flag, &value, &value32), 0);
    finish();
    EXPECT_DOUBLE_EQ(value, 5.0);
}

TEST_F(TelegramFixture, EchoingConverter) {
    open(5);
    PtyPeer::Step good;
    good.expect = T({1, 0x00});
    good.echo = true;
    good.answer = T({1, 0x03, 0x08, 0x07});
    peer.addStep(good);
    // A corrupted echo that still has a valid check byte: -29, the reply is never read.
    for (int i = 0; i < 3; ++i) {
        PtyPeer::Step bad = good;
        bad.echoInstead = T({2, 0x00});
        peer.addStep(bad);
    }
    // An echo with a broken check byte: -42.
    for (int i = 0; i < 3; ++i) {
        PtyPeer::Step broken = good;
        broken.corruptEcho = 1;
        peer.addStep(broken);
    }
    peer.start();
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), 0);
    EXPECT_DOUBLE_EQ(value, 7.0);
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), -29);
    char last[12];
    EXPECT_EQ(GetLastReceivedTransmission(last), 0);
    EXPECT_EQ(last[0], 0) << "no reply was read";
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), -42);
    finish();
}

TEST_F(TelegramFixture, SilentModuleGivesNoReplyAfterTheRetries) {
    open();
    for (int i = 0; i < 3; ++i)
        peer.expectAndAnswer(T({1, 0x00}), {}); // no answer
    expectEnd();
    peer.start();
    EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), -23);
    sendEnd();
    finish();
    // Three tries, each the same request, and nothing after the last.
    Bytes expected = repeat(T({1, 0x00}), 3);
    expected.insert(expected.end(), kEndRequest.begin(), kEndRequest.end());
    EXPECT_EQ(peer.received(), expected);
}

TEST_F(TelegramFixture, ReplyFaults) {
    open();
    Bytes badCheck = T({1, 0x03, 0x88, 0x64});
    badCheck[5] ^= 0xFF;
    Bytes shortReply = T({1, 0x03, 0x88, 0x64});
    shortReply.resize(4);
    const struct {
        const char* what;
        Bytes reply;
        int16_t expected;
    } cases[] = {
        {"check byte of group 2", badCheck, -25},
        {"reply too short", shortReply, -24},
        {"acknowledge where data was expected", T({1, 0x41}), -48},
        {"bit 0 of the status clear", T({1, 0x02, 0x88, 0x64}), -32},
        {"other frame type", T({1, 0x13, 0x88, 0x64}), -32},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 3; ++i)
            peer.expectAndAnswer(T({1, 0x00}), c.reply);
    peer.start();
    for (const auto& c : cases)
        EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), c.expected) << c.what;
    finish();
}

TEST_F(TelegramFixture, OperationCodeEchoAndLengthChecks) {
    open();
    const struct {
        const char* what;
        Bytes reply;
        int16_t expected;
    } cases[] = {
        {"wrong operation echo", T({3, 0xF5, 5, 0, 0x12, 0x34}), -39},
        {"length code differs", T({3, 0xF3, 4, 0, 0x12, 0x34}), -40},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 3; ++i)
            peer.expectAndAnswer(T({3, 0xF2, 4, 0}), c.reply);
    peer.expectAndAnswer(T({3, 0xF2, 4, 0}), T({3, 0xF5, 4, 0, 0x12, 0x34}));
    peer.start();
    for (const auto& c : cases)
        EXPECT_EQ(DXTransmit(3, 24, &flag, &value, &value32), c.expected) << c.what;
    EXPECT_EQ(DXTransmit(3, 24, &flag, &value, &value32), 0);
    finish();
    EXPECT_EQ(value32, 0x1234);
}

TEST_F(TelegramFixture, BlockCommandRequestReachesTheWire) {
    open();
    peer.addStep({T({6, 0xF4, 224, 100, 0x01, 0x2C}), {}, 0, false, {}, {}});
    peer.start();
    value = 300;
    value32 = 100;
    DXTransmit(6, 224, &flag, &value, &value32);
    finish();
}

// Modem text still on its way when a telegram goes out lands in front of the reply: that try must
// fail, never yield a value; the repeated try reads the module's value.
TEST_F(TelegramFixture, ModemTextInFrontOfAReplyIsNeverTakenForTheValue) {
    const Bytes reply = T({1, 0x03, 0x49, 0xBC}); // 44.4 with one decimal place
    const std::string texts[] = {"\r\nOK\r\n", "\r\nCONNECT 9600\r\n", "*", "\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        PtyPeer local;
        setenv("DXLINK_PORTS", ("11=" + local.slavePath()).c_str(), 1);
        ASSERT_GT(DXOpenCom(kPort, 9600, 4), 0);
        Bytes first(text.begin(), text.end());
        first.insert(first.end(), reply.begin(), reply.end());
        local.expectAndAnswer(T({1, 0x00}), first);
        local.expectAndAnswer(T({1, 0x00}), reply);
        // Text and reply arrive together every time: every try fails.
        for (int i = 0; i < 3; ++i)
            local.expectAndAnswer(T({1, 0x00}), first);
        local.start();
        value = 0;
        value32 = 0;
        EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &value32), 0);
        EXPECT_DOUBLE_EQ(value, 44.4);
        EXPECT_EQ(value32, 1);
        value = -7;
        EXPECT_LT(DXTransmit(1, 0, &flag, &value, &value32), 0);
        EXPECT_DOUBLE_EQ(value, -7) << "a failed read keeps the caller's value";
        EXPECT_TRUE(local.waitDone(2000));
        for (const auto& f : local.failures())
            ADD_FAILURE() << f;
        DXCloseCom();
        local.stop();
    }
}
