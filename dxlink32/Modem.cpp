#include "Modem.h"

namespace dx {

namespace {

constexpr int kFirstByteMs = 2000;   // a short answer must start within this
constexpr int kAnswerGapMs = 200;    // a short answer ends after this much silence
constexpr int kDialSilenceMs = 6000; // the dial answer ends after this much silence
constexpr int kDialLimitMs = 80000;  // the whole dial
constexpr int kPasswordLimitMs = 40000;
constexpr int kEchoWaitMs = 2000;

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// More than three bytes within windowMs of `since` (windowMs counts from the start of
// the exchange), then until silenceMs pass without a byte, at most maxBytes.
// Returns false when the first bytes did not come in time or the line failed.
// limitMs (if > 0) bounds the whole collection from `since`; exceeding it sets overLimit.
bool collect(ModemLine& line, uint32_t since, int windowMs, int silenceMs, int maxBytes, std::string& out,
             int limitMs = 0, bool* overLimit = nullptr) {
    out.clear();
    char c = 0;
    while (out.size() <= 3) {
        const int64_t left = static_cast<int64_t>(since) + windowMs - line.nowMs();
        if (left <= 0)
            return false;
        const int n = line.read(&c, 1, static_cast<int>(left));
        if (n < 0)
            return false;
        if (n == 1)
            out.push_back(c);
    }
    while (static_cast<int>(out.size()) < maxBytes) {
        if (limitMs > 0 && static_cast<int64_t>(line.nowMs()) - since > limitMs) {
            if (overLimit)
                *overLimit = true;
            return true;
        }
        const int n = line.read(&c, 1, silenceMs);
        if (n <= 0)
            break;
        out.push_back(c);
    }
    return true;
}

// Up to maxBytes: the first within kFirstByteMs, the answer ends at a pause.
std::string readShortAnswer(ModemLine& line, int maxBytes) {
    std::string out;
    char c = 0;
    int timeout = kFirstByteMs;
    while (static_cast<int>(out.size()) < maxBytes) {
        const int n = line.read(&c, 1, timeout);
        if (n <= 0)
            break;
        out.push_back(c);
        timeout = kAnswerGapMs;
    }
    return out;
}

} // namespace

std::string visibleAnswer(const std::string& answer) {
    // The modem frames its answer in line ends; the caller gets the text between them.
    std::string out = answer.size() > 2 ? answer.substr(2) : std::string();
    for (int k = 0; k < 3 && !out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == '\0');
         ++k)
        out.pop_back();
    return out;
}

int16_t modemInitDialogue(ModemLine& line, const std::string& text, std::string& answer) {
    answer.clear();
    const int written = line.write(text);
    if (written < 0)
        return -22;
    if (written < static_cast<int>(text.size()))
        return -37;
    std::string raw;
    if (!collect(line, line.nowMs(), kFirstByteMs, kAnswerGapMs, 99, raw))
        return -51;
    answer = visibleAnswer(raw);
    return contains(answer, "OK") ? 0 : -52;
}

int16_t modemDial(ModemLine& line, const std::string& dialText, ModemSession& session, std::string& answer) {
    answer.clear();
    session.passwordPrompt = false;
    session.form = PromptForm::None;
    line.purge();

    int16_t shortWrite = 0;
    static const std::string setup = "ATS12=1S2=43E0X3\r";
    const int w = line.write(setup);
    if (w < static_cast<int>(setup.size()))
        return -37;
    std::string reply = readShortAnswer(line, 28);
    if (reply.empty())
        return -51;
    if (contains(reply, "ERROR")) {
        // A modem without these registers: echo off and extended results only.
        static const std::string fallback = "ATE0X3\r";
        if (line.write(fallback) < static_cast<int>(fallback.size()))
            shortWrite = -37;
        if (readShortAnswer(line, 18).empty())
            return -51;
    } else if (!contains(reply, "OK")) {
        return -51;
    }

    line.purge();
    const int d = line.write(dialText);
    if (d < 0)
        return -22;
    if (d < static_cast<int>(dialText.size()))
        return -37;

    std::string raw;
    bool overLimit = false;
    const uint32_t start = line.nowMs();
    if (!collect(line, start, kDialLimitMs, kDialSilenceMs, 219, raw, kDialLimitMs, &overLimit) || overLimit)
        return -54;
    answer = visibleAnswer(raw);

    int16_t result;
    if (contains(raw, "REMOTE PASSWORD:") || contains(raw, "REMOTE PASSWORT:")) {
        session.passwordPrompt = true;
        session.form = PromptForm::Long;
        result = -57;
    } else if (contains(raw, "PASSWORT EINGEBEN\r")) {
        session.passwordPrompt = true;
        session.form = PromptForm::Short;
        result = -57;
    } else if (contains(raw, "NO CARRIER")) {
        result = -53;
    } else if (contains(raw, "CARRIER") || contains(raw, "CONNECT")) {
        result = shortWrite;
    } else {
        result = -53;
    }
    line.purge();
    return result;
}

int16_t modemEnterPassword(ModemLine& line, const std::string& password, ModemSession& session,
                           std::string& answer) {
    answer.clear();
    if (!session.passwordPrompt)
        return -3;
    if (session.form == PromptForm::Short) {
        if (line.write(password) < static_cast<int>(password.size()))
            return -60;
        std::string reply = readShortAnswer(line, 20);
        if (reply.empty())
            return -60;
        answer = reply;
        if (!contains(reply, "IAM 80"))
            return -59;
        line.write("AT+XTR=2\r");
        reply = readShortAnswer(line, 20);
        int16_t result = -60;
        if (contains(reply, "OK")) {
            line.write("AT+XMOD\r");
            reply = readShortAnswer(line, 20);
            if (contains(reply, "OK"))
                result = 0;
        }
        session.passwordPrompt = false;
        return result;
    }

    const uint32_t start = line.nowMs();
    std::string masked;
    for (size_t i = 0; i < password.size(); ++i) {
        if (static_cast<int64_t>(line.nowMs()) - start > kPasswordLimitMs)
            return -58;
        if (line.write(std::string(1, password[i])) < 1)
            return -58;
        const bool last = i + 1 == password.size();
        char echo = 0;
        const int n = line.read(&echo, 1, kEchoWaitMs);
        if (n == 1 && (echo == '#' || echo == '*' || echo == 'x')) {
            masked.push_back(echo);
            continue;
        }
        // The line end is echoed as whatever the site sends back; only the
        // characters of the password itself must come back masked.
        if (!last)
            return -58;
        if (n == 1)
            masked.push_back(echo);
    }
    std::string rest = readShortAnswer(line, 12);
    answer = masked + rest;
    if (!contains(answer, "OK") && !contains(answer, "CONNECT"))
        return -59;
    session.passwordPrompt = false;
    return 0;
}

int16_t modemCheckLine(ModemLine& line) {
    line.purge();
    line.pauseMs(kEscapeGuardMs);
    int16_t shortWrite = 0;
    if (line.write("+++") < 3)
        shortWrite = -37;
    std::string raw;
    if (!collect(line, line.nowMs(), 150, 100, 99, raw))
        return -54;
    const std::string visible = raw.size() >= 2 ? raw.substr(2) : std::string();
    if (visible.size() >= 2 && visible.size() <= 11) {
        if (contains(visible, "ERROR"))
            return -52;
        if (!contains(visible, "OK"))
            return -51;
    }
    const int w = line.write("ATO\r");
    if (w < 0)
        return -22;
    if (w < 4)
        return -37;
    if (!collect(line, line.nowMs(), 100, 100, 99, raw))
        return -54;
    return contains(raw, "CONNECT") ? shortWrite : -53;
}

void modemHangUp(ModemLine& line, bool escape) {
    if (escape) {
        line.pauseMs(kEscapeGuardMs);
        line.write("+++");
        std::string ignored;
        collect(line, line.nowMs(), 1000, 100, 99, ignored);
    }
    line.write("ATH0\r");
    readShortAnswer(line, 20);
}

} // namespace dx
