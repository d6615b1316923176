// Telegrams over a modem line that the simulator's modem connected after a password prompt.
#include "dxlink32.h"
#include "dxsim/Simulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int16_t kPort = 8;

dxsim::Scenario siteWithConstantLogger(dxsim::PasswordPrompt prompt, const std::string& password) {
    dxsim::Scenario s;
    dxsim::LoggerConfig l;
    l.id = 0x05200001;
    l.address = 1;
    dxsim::ChannelConfig c;
    c.curve = dxsim::Curve::Constant;
    c.base = 44.4;
    c.dp = 1;
    l.channels = {c};
    s.loggers = {l};
    dxsim::ModemConfig m;
    m.numbers["5555"] = dxsim::DialTarget{true, prompt, password};
    s.modem = m;
    return s;
}

class ModemSimTest : public ::testing::Test {
protected:
    void start(dxsim::Scenario s) {
        sim = std::make_unique<dxsim::Simulator>(std::move(s));
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        const std::string map = std::to_string(kPort) + "=" + sim->slavePath();
        setenv("DXLINK_PORTS", map.c_str(), 1);
    }
    void TearDown() override {
        DXCloseCom();
        if (sim)
            sim->stop();
    }
    std::unique_ptr<dxsim::Simulator> sim;
};

// Whatever the modem said around the password must not be taken for the logger's reply.
TEST_F(ModemSimTest, FirstReadAfterThePasswordCarriesTheLoggersValue) {
    const struct {
        const char* what;
        dxsim::PasswordPrompt prompt;
        const char* password;
    } cases[] = {
        {"long prompt", dxsim::PasswordPrompt::Long, "geheim"},
        {"short prompt", dxsim::PasswordPrompt::Short, "1234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(siteWithConstantLogger(c.prompt, c.password));
        char dial[256] = "ATD5555";
        ASSERT_EQ(DXModemOpenCom(kPort, 2, dial), -57) << dial;
        char password[256] = {};
        std::snprintf(password, sizeof password, "%s", c.password);
        ASSERT_EQ(DXModemEnterPassword(password), 0) << password;
        for (int read = 1; read <= 2; ++read) {
            int16_t flag = 0;
            double value = 0;
            int32_t decimals = -1;
            EXPECT_EQ(DXTransmit(1, 0, &flag, &value, &decimals), 0) << "read " << read;
            EXPECT_DOUBLE_EQ(value, 44.4) << "read " << read;
            EXPECT_EQ(decimals, 1) << "read " << read;
        }
        EXPECT_EQ(DXCloseCom(), 0);
        sim->stop();
        sim.reset();
    }
}

// The password buffer comes back with the modem's answer; a password longer
// than that answer must not stay in it behind the answer.
TEST_F(ModemSimTest, PasswordBufferHoldsNothingOfThePasswordAfterTheCall) {
    start(siteWithConstantLogger(dxsim::PasswordPrompt::Short, "1234"));
    char dial[256] = "ATD5555";
    ASSERT_EQ(DXModemOpenCom(kPort, 2, dial), -57) << dial;
    const std::string secret = "1234-and-a-long-wrong-tail-xyz";
    char password[256] = {};
    std::snprintf(password, sizeof password, "%s", secret.c_str());
    DXModemEnterPassword(password);
    const std::string whole(password, sizeof password);
    for (size_t n = 4; n + 4 <= secret.size(); ++n)
        EXPECT_EQ(whole.find(secret.substr(n, 4)), std::string::npos)
            << "piece at " << n << " still in the buffer";
}

// A remote site that hangs up: the modem's "NO CARRIER" ends the telegram that met it and every
// later one with -53 at once, instead of each waiting out the modem timeouts for a reply that
// cannot come; the line check says the same, and the port still closes.
TEST_F(ModemSimTest, CarrierLostEndsEveryTelegramWithNoConnection) {
    const struct {
        const char* what;
        int seed; // where inside the reply the carrier goes
        bool text;
    } cases[] = {
        {"value read", 1, false},
        {"name read (string transfer)", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dxsim::Scenario s = siteWithConstantLogger(dxsim::PasswordPrompt::None, "");
        s.modem->connectDelayMs = 20;
        s.faults.seed = uint32_t(c.seed);
        s.faults.modemDropAfter = 1;
        start(std::move(s));
        char dial[256] = "ATD5555";
        ASSERT_GE(DXModemOpenCom(kPort, 2, dial), 0) << dial;
        const auto valueRead = [] {
            int16_t flag = 0;
            double value = 0;
            int32_t decimals = -1;
            return DXTransmit(1, 0, &flag, &value, &decimals);
        };
        ASSERT_EQ(valueRead(), 0) << "the first request is answered";
        if (c.text) {
            int16_t flag = 0;
            char name[300] = {};
            int16_t length = 0;
            EXPECT_EQ(DXTransmitString(1, 1, &flag, name, &length), -53);
        } else {
            EXPECT_EQ(valueRead(), -53);
        }
        EXPECT_EQ(valueRead(), -53);
        EXPECT_EQ(DXModemCheckLine(), -53);
        EXPECT_EQ(DXCloseCom(), 0);
        sim->stop();
        sim.reset();
    }
}

} // namespace
