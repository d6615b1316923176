#include "Modem.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace dxsim {

Modem::Modem(ModemConfig config, LogFn log) : config_(std::move(config)), log_(std::move(log)) {}

void Modem::result(const std::string& text, Output& out) const {
    out.toPc += "\r\n" + text + "\r\n";
}

int64_t Modem::nextDeadline() const {
    int64_t d = -1;
    auto take = [&](int64_t t) {
        if (t >= 0 && (d < 0 || t < d))
            d = t;
    };
    if (state_ == State::Dialing)
        take(dialDoneAt_);
    if (state_ == State::Online && pendingPlus_ > 0)
        take(pendingPlus_ == 3 ? escapeAt_ : lastRxMs_ + guardMs());
    return d;
}

void Modem::flushPlus(Output& out) {
    out.toBus.insert(out.toBus.end(), size_t(pendingPlus_), uint8_t('+'));
    pendingPlus_ = 0;
    escapeAt_ = -1;
}

void Modem::receive(const uint8_t* p, size_t n, int64_t ms, Output& out) {
    for (size_t i = 0; i < n; ++i) {
        const char ch = char(p[i]);
        switch (state_) {
        case State::Online:
            if (ch == '+' && pendingPlus_ < 3 && (pendingPlus_ > 0 || ms - lastRxMs_ >= guardMs())) {
                if (++pendingPlus_ == 3)
                    escapeAt_ = ms + guardMs();
            } else {
                if (pendingPlus_ > 0)
                    flushPlus(out);
                out.toBus.push_back(p[i]);
            }
            break;
        case State::Dialing:
            break; // the modem is busy dialling
        case State::PasswordLong:
            if (ch == '\r') {
                bool ok = line_ == target_->password;
                line_.clear();
                if (ok) {
                    log_("modem: password accepted");
                    result("OK", out);
                    state_ = State::Online;
                } else if (++attempts_ >= 3) {
                    log_("modem: password refused three times, line dropped");
                    result("NO CARRIER", out);
                    state_ = State::Command;
                } else {
                    log_("modem: wrong password");
                    result("ERROR", out);
                }
            } else if (ch != '\n') {
                line_ += ch;
                out.toPc += '*';
            }
            break;
        case State::PasswordShort:
            if (ch == '\r') {
                bool ok = line_ == target_->password;
                line_.clear();
                if (ok) {
                    log_("modem: password accepted");
                    out.toPc += "IAM 80\r\n";
                    state_ = State::ShortSetup;
                } else {
                    log_("modem: wrong password");
                    result("ERROR", out);
                }
            } else if (ch != '\n') {
                line_ += ch;
            }
            break;
        case State::Command:
        case State::OnlineCommand:
        case State::ShortSetup:
            if (echo_ && state_ != State::ShortSetup)
                out.toPc += ch;
            if (ch == '\r') {
                std::string line = line_;
                line_.clear();
                commandLine(line, ms, out);
            } else if (ch != '\n' && line_.size() < 200) {
                line_ += ch;
            }
            break;
        }
    }
    lastRxMs_ = ms;
}

void Modem::lineDropped() {
    if (state_ != State::Command)
        log_("modem: DTR dropped, hung up");
    state_ = State::Command;
    line_.clear();
    pendingPlus_ = 0;
    escapeAt_ = -1;
    dialDoneAt_ = -1;
}

void Modem::remoteHungUp(Output& out) {
    if (state_ != State::Online && state_ != State::OnlineCommand)
        return;
    log_("modem: the remote site hung up");
    result("NO CARRIER", out);
    state_ = State::Command;
    line_.clear();
    pendingPlus_ = 0;
    escapeAt_ = -1;
}

void Modem::tick(int64_t ms, Output& out) {
    if (state_ == State::Dialing && dialDoneAt_ >= 0 && ms >= dialDoneAt_)
        finishDial(out);
    if (state_ == State::Online && pendingPlus_ == 3 && ms >= escapeAt_) {
        pendingPlus_ = 0;
        escapeAt_ = -1;
        state_ = State::OnlineCommand;
        log_("modem: escape to command mode");
        result("OK", out);
    } else if (state_ == State::Online && pendingPlus_ > 0 && pendingPlus_ < 3 &&
               ms - lastRxMs_ >= guardMs()) {
        flushPlus(out);
    }
}

void Modem::finishDial(Output& out) {
    dialDoneAt_ = -1;
    auto it = config_.numbers.find(dialled_);
    if (it == config_.numbers.end() || !it->second.answers) {
        log_(fmt::format("modem: {} does not answer", dialled_));
        result("NO CARRIER", out);
        state_ = State::Command;
        return;
    }
    target_ = &it->second;
    attempts_ = 0;
    ++connections_;
    result(fmt::format("CONNECT {}", config_.connectBaud), out);
    log_(fmt::format("modem: connected to {}", dialled_));
    switch (target_->prompt) {
    case PasswordPrompt::None:
        state_ = State::Online;
        break;
    case PasswordPrompt::Long:
        out.toPc += "REMOTE PASSWORD:";
        state_ = State::PasswordLong;
        break;
    case PasswordPrompt::LongGerman:
        out.toPc += "REMOTE PASSWORT:";
        state_ = State::PasswordLong;
        break;
    case PasswordPrompt::Short:
        out.toPc += "PASSWORT EINGEBEN\r";
        state_ = State::PasswordShort;
        break;
    }
}

void Modem::commandLine(const std::string& raw, int64_t ms, Output& out) {
    std::string line;
    for (char c : raw)
        if (c != ' ')
            line += char(std::toupper(static_cast<unsigned char>(c)));
    if (line.empty())
        return;
    // Like a real modem, it synchronises on "AT": line noise in front of it is dropped.
    size_t at = line.find("AT");
    if (at == std::string::npos) {
        result("ERROR", out);
        return;
    }
    line.erase(0, at);
    const bool connected = state_ == State::OnlineCommand || state_ == State::ShortSetup;
    size_t i = 2;
    auto number = [&]() {
        int v = 0;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
            v = v * 10 + (line[i++] - '0');
        return v;
    };
    while (i < line.size()) {
        char c = line[i++];
        switch (c) {
        case 'E':
            echo_ = number() != 0;
            break;
        case 'V':
        case 'Q':
        case 'X':
        case 'L':
        case 'M':
            number();
            break;
        case 'Z':
            number();
            echo_ = true;
            sreg12_ = 50;
            break;
        case '&':
            if (i < line.size())
                ++i;
            number();
            break;
        case 'S': {
            if (!config_.acceptsRegisters) {
                result("ERROR", out);
                return;
            }
            int reg = number();
            if (i < line.size() && line[i] == '=') {
                ++i;
                int v = number();
                if (reg == 12)
                    sreg12_ = std::clamp(v, 1, 255);
            } else if (i < line.size() && line[i] == '?') {
                ++i;
                out.toPc += fmt::format("\r\n{:03d}\r\n", reg == 12 ? sreg12_ : 0);
            } else {
                result("ERROR", out);
                return;
            }
            break;
        }
        case 'I':
            number();
            out.toPc += "\r\ndxsim modem\r\n";
            break;
        case 'H':
            number();
            if (connected) {
                log_("modem: hung up");
                state_ = State::Command;
            }
            break;
        case 'O':
            number();
            if (state_ == State::OnlineCommand) {
                result(fmt::format("CONNECT {}", config_.connectBaud), out);
                state_ = State::Online;
                return;
            }
            result("NO CARRIER", out);
            return;
        case 'D': {
            if (connected) {
                result("ERROR", out);
                return;
            }
            dialled_.clear();
            for (; i < line.size(); ++i)
                if (std::isdigit(static_cast<unsigned char>(line[i])))
                    dialled_ += line[i];
            state_ = State::Dialing;
            dialDoneAt_ = ms + config_.connectDelayMs;
            log_(fmt::format("modem: dialling {}", dialled_));
            return;
        }
        case '+': {
            std::string rest = line.substr(i - 1);
            if (rest == "+XMOD" && state_ == State::ShortSetup) {
                result("OK", out);
                state_ = State::Online;
                return;
            }
            if (rest.compare(0, 5, "+XTR=") == 0 || rest == "+XMOD") {
                result("OK", out);
                return;
            }
            result("ERROR", out);
            return;
        }
        default:
            result("ERROR", out);
            return;
        }
    }
    result("OK", out);
}

} // namespace dxsim
