// The modem dialogue against a scripted modem on a virtual clock.
#include "Modem.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

namespace {

// A modem that answers written texts after a delay; time only passes while the
// dialogue waits for bytes.
class FakeModem : public dx::ModemLine {
public:
    // The answer starts delayMs after the write, and each following byte comes gapMs after the one
    // before.
    struct Rule {
        std::string answer;
        int delayMs = 20;
        int gapMs = 0; // pause between the answer's bytes
    };
    // Keyed by the whole text of one write, so the same text split over several writes matches
    // nothing.
    std::map<std::string, Rule> rules; // exact text written -> answer
    // Only one-character writes are echoed, 5 ms later.
    std::map<char, char> echoes;       // single characters written -> echoed character
    std::vector<std::string> written;
    // Virtual milliseconds, starting at 1000. Only read and pauseMs move it.
    uint32_t now = 1000;

    // The echo is queued before any rule answer, so when both apply the echo arrives first. The
    // queue is served in the order things were scheduled, not sorted by time.
    int write(const std::string& bytes) override {
        written.push_back(bytes);
        if (bytes.size() == 1 && echoes.count(bytes[0]))
            schedule(std::string(1, echoes[bytes[0]]), 5, 0);
        if (auto it = rules.find(bytes); it != rules.end()) {
            schedule(it->second.answer, it->second.delayMs, it->second.gapMs);
        }
        return static_cast<int>(bytes.size());
    }
    // Takes queued bytes due by the deadline and advances the clock to each byte's time. A short
    // read costs the whole timeout. Example: now 1000, timeout 100, one byte due at 1020: returns
    // 1 and now ends at 1100.
    int read(char* buffer, int count, int timeoutMs) override {
        int n = 0;
        const uint32_t deadline = now + static_cast<uint32_t>(timeoutMs);
        while (n < count) {
            if (pending.empty() || pending.front().first > deadline)
                break;
            now = std::max(now, pending.front().first);
            buffer[n++] = pending.front().second;
            pending.pop_front();
        }
        if (n < count)
            now = deadline;
        return n;
    }
    // Drops only bytes already due. Bytes scheduled for later still arrive.
    void purge() override {
        while (!pending.empty() && pending.front().first <= now)
            pending.pop_front();
    }
    uint32_t nowMs() override { return now; }
    void pauseMs(int ms) override { now += static_cast<uint32_t>(ms); }

private:
    std::deque<std::pair<uint32_t, char>> pending;
    // Example: now 1000, delay 3000, gap 2 queues the bytes at 4000, 4002, 4004 and so on.
    void schedule(const std::string& text, int delayMs, int gapMs) {
        uint32_t t = now + static_cast<uint32_t>(delayMs);
        for (char c : text) {
            pending.emplace_back(t, c);
            t += static_cast<uint32_t>(gapMs);
        }
    }
};

// First text written on every dial. The short-setup test shows that an ERROR reply leads to
// "ATE0X3\r" instead.
const std::string kSetup = "ATS12=1S2=43E0X3\r";

FakeModem readyModem() {
    FakeModem m;
    m.rules[kSetup] = {"\r\nOK\r\n"};
    return m;
}

// The dial answer starts after 3 s, one byte every 2 ms. Busy and no carrier give -53, and a
// password prompt gives -57 and sets the form. The visible answer loses its outer line ends but
// keeps the inner ones.
TEST(ModemDialogueTest, DialOutcomes) {
    struct Case {
        const char* what;
        std::string dialAnswer;
        int16_t expected;
        std::string visible;
        dx::PromptForm form;
    };
    const std::vector<Case> cases = {
        {"connect", "\r\nCONNECT 9600\r\n", 0, "CONNECT 9600", dx::PromptForm::None},
        {"carrier", "\r\nCARRIER 2400\r\n", 0, "CARRIER 2400", dx::PromptForm::None},
        {"no carrier", "\r\nNO CARRIER\r\n", -53, "NO CARRIER", dx::PromptForm::None},
        {"busy", "\r\nBUSY\r\n", -53, "BUSY", dx::PromptForm::None},
        {"long prompt", "\r\nCONNECT 9600\r\nREMOTE PASSWORD:", -57,
         "CONNECT 9600\r\nREMOTE PASSWORD:", dx::PromptForm::Long},
        {"long prompt, German", "\r\nCONNECT\r\nREMOTE PASSWORT:", -57,
         "CONNECT\r\nREMOTE PASSWORT:", dx::PromptForm::Long},
        {"short prompt", "\r\nCONNECT\r\nPASSWORT EINGEBEN\r", -57, "CONNECT\r\nPASSWORT EINGEBEN",
         dx::PromptForm::Short},
    };
    for (const Case& c : cases) {
        FakeModem m = readyModem();
        m.rules["ATD5551234\r"] = {c.dialAnswer, 3000, 2};
        dx::ModemSession session;
        std::string answer;
        const uint32_t start = m.now;
        EXPECT_EQ(dx::modemDial(m, "ATD5551234\r", session, answer), c.expected) << c.what;
        EXPECT_EQ(answer, c.visible) << c.what;
        EXPECT_EQ(session.form, c.form) << c.what;
        EXPECT_EQ(session.passwordPrompt, c.form != dx::PromptForm::None) << c.what;
        // The answer counts as complete only after six seconds of silence.
        EXPECT_GE(m.now - start, 3000u + 6000u) << c.what;
        EXPECT_EQ(m.written.front(), kSetup);
    }
}

TEST(ModemDialogueTest, ModemWithoutTheRegistersGetsTheShortSetup) {
    FakeModem m;
    m.rules[kSetup] = {"\r\nERROR\r\n"};
    m.rules["ATE0X3\r"] = {"\r\nOK\r\n"};
    m.rules["ATD1\r"] = {"\r\nCONNECT\r\n"};
    dx::ModemSession session;
    std::string answer;
    EXPECT_EQ(dx::modemDial(m, "ATD1\r", session, answer), 0);
    EXPECT_EQ(m.written, (std::vector<std::string>{kSetup, "ATE0X3\r", "ATD1\r"}));
}

// One session and answer are reused in every block. A silent modem gets one write and then -51,
// and an unknown reply also gives -51. An unanswered dial gives -54 with the clock past 80000. 200
// dots 500 ms apart keep arriving for about 100 s and also end in -54.
TEST(ModemDialogueTest, SilentOrConfusedModems) {
    dx::ModemSession session;
    std::string answer;
    {
        FakeModem m; // nothing answers the setup
        EXPECT_EQ(dx::modemDial(m, "ATD1\r", session, answer), -51);
        EXPECT_EQ(m.written.size(), 1u);
    }
    {
        FakeModem m;
        m.rules[kSetup] = {"\r\nWHAT\r\n"};
        EXPECT_EQ(dx::modemDial(m, "ATD1\r", session, answer), -51);
    }
    {
        FakeModem m = readyModem(); // dial never answered
        EXPECT_EQ(dx::modemDial(m, "ATD1\r", session, answer), -54);
        EXPECT_GE(m.now, 80000u);
    }
    {
        FakeModem m = readyModem(); // answer keeps trickling past the dial limit
        m.rules["ATD1\r"] = {std::string(200, '.'), 100, 500};
        EXPECT_EQ(dx::modemDial(m, "ATD1\r", session, answer), -54);
    }
}

// Each password character is echoed as '*' and the line end is echoed back. Success clears
// passwordPrompt, so a second call is refused with -3.
TEST(ModemDialogueTest, LongPasswordPromptIsAnsweredCharacterByCharacter) {
    FakeModem m;
    for (char c : std::string("geheim"))
        m.echoes[c] = '*';
    m.echoes['\r'] = '\r';
    dx::ModemSession session{true, dx::PromptForm::Long};
    std::string answer;
    // The site confirms after the line end.
    m.rules["\r"] = {"\nOK\r\n", 10};
    EXPECT_EQ(dx::modemEnterPassword(m, "geheim\r", session, answer), 0);
    EXPECT_EQ(answer.substr(0, 6), "******");
    EXPECT_FALSE(session.passwordPrompt);
    EXPECT_EQ(dx::modemEnterPassword(m, "geheim\r", session, answer), -3); // works once
}

TEST(ModemDialogueTest, PasswordFailures) {
    struct Case {
        const char* what;
        dx::PromptForm form;
        char echo;               // echo of every password character (long form)
        std::string finalAnswer; // after the line end (long) or the password (short)
        int16_t expected;
    };
    // An echo in clear text gives -58. A refusal, or a short-form reply without IAM, gives -59. A
    // short form with no reply gives -60.
    const std::vector<Case> cases = {
        {"echo in clear", dx::PromptForm::Long, 'g', "\r\nOK\r\n", -58},
        {"site refuses", dx::PromptForm::Long, '#', "\r\nDENIED\r\n", -59},
        {"short form without IAM", dx::PromptForm::Short, 0, "\r\nNO\r\n", -59},
        {"short form silent", dx::PromptForm::Short, 0, "", -60},
    };
    for (const Case& c : cases) {
        FakeModem m;
        for (char ch : std::string("pw"))
            if (c.echo)
                m.echoes[ch] = c.echo;
        if (!c.finalAnswer.empty())
            m.rules[c.form == dx::PromptForm::Long ? "\r" : "pw\r"] = {c.finalAnswer};
        dx::ModemSession session{true, c.form};
        std::string answer;
        EXPECT_EQ(dx::modemEnterPassword(m, "pw\r", session, answer), c.expected) << c.what;
        // Long-form failures must leave passwordPrompt set. For the short form this is not
        // checked.
        EXPECT_TRUE(session.passwordPrompt || c.form == dx::PromptForm::Short) << c.what;
    }
}

// After IAM the read sends AT+XTR=2 and then AT+XMOD. If AT+XTR=2 is refused, the result is -60.
TEST(ModemDialogueTest, ShortPasswordPromptSwitchesTheSiteModemOn) {
    FakeModem m;
    m.rules["1234\r"] = {"\r\nIAM 80\r\n"};
    m.rules["AT+XTR=2\r"] = {"\r\nOK\r\n"};
    m.rules["AT+XMOD\r"] = {"\r\nOK\r\n"};
    dx::ModemSession session{true, dx::PromptForm::Short};
    std::string answer;
    EXPECT_EQ(dx::modemEnterPassword(m, "1234\r", session, answer), 0);
    EXPECT_EQ(m.written, (std::vector<std::string>{"1234\r", "AT+XTR=2\r", "AT+XMOD\r"}));
    EXPECT_FALSE(session.passwordPrompt);

    FakeModem refusing;
    refusing.rules["1234\r"] = {"\r\nIAM 80\r\n"};
    refusing.rules["AT+XTR=2\r"] = {"\r\nERROR\r\n"};
    session = {true, dx::PromptForm::Short};
    EXPECT_EQ(dx::modemEnterPassword(refusing, "1234\r", session, answer), -60);
}

TEST(ModemDialogueTest, LineCheckOutcomes) {
    struct Case {
        const char* what;
        std::string escapeAnswer;
        int escapeDelay;
        std::string onlineAnswer;
        int16_t expected;
    };
    // The escape is one write of "+++". An OK after 40 ms counts, but after 200 ms it is too late
    // (-54). ERROR gives -52, an unknown reply -51, and NO CARRIER after ATO gives -53.
    const std::vector<Case> cases = {
        {"connected", "\r\nOK\r\n", 40, "\r\nCONNECT 9600\r\n", 0},
        {"no escape answer", "", 0, "", -54},
        {"escape answer too late", "\r\nOK\r\n", 200, "", -54},
        {"escape refused", "\r\nERROR\r\n", 40, "", -52},
        {"escape confused", "\r\nHUH\r\n", 40, "", -51},
        {"carrier lost", "\r\nOK\r\n", 40, "\r\nNO CARRIER\r\n", -53},
        {"nothing after ATO", "\r\nOK\r\n", 40, "", -54},
    };
    for (const Case& c : cases) {
        FakeModem m;
        if (!c.escapeAnswer.empty())
            m.rules["+++"] = {c.escapeAnswer, c.escapeDelay};
        if (!c.onlineAnswer.empty())
            m.rules["ATO\r"] = {c.onlineAnswer, 30};
        EXPECT_EQ(dx::modemCheckLine(m), c.expected) << c.what;
    }
}

TEST(ModemDialogueTest, InitialisationText) {
    struct Case {
        std::string answer;
        int16_t expected;
        std::string visible;
    };
    // As the cases show, the visible text loses the first two characters of the answer (a line end
    // or the "AT" of an echo) and the closing line end. "OK" with no line end is not taken as an
    // answer (-51).
    for (const Case& c : std::vector<Case>{{"\r\nOK\r\n", 0, "OK"},
                                           {"AT&F\r\r\nOK\r\n", 0, "&F\r\r\nOK"},
                                           {"\r\nERROR\r\n", -52, "ERROR"},
                                           {"", -51, ""},
                                           {"OK", -51, ""}}) {
        FakeModem m;
        if (!c.answer.empty())
            m.rules["AT&F\r\n"] = {c.answer};
        std::string visible;
        EXPECT_EQ(dx::modemInitDialogue(m, "AT&F\r\n", visible), c.expected) << c.answer;
        EXPECT_EQ(visible, c.visible) << c.answer;
    }
}

} // namespace
