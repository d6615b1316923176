// The Hayes modem dialogue: initialisation text, dialling, the remote site's
// password prompt and the line check. Runs over a small line interface so that the
// dialogue can be driven by a scripted modem in tests.
#pragma once

#include <cstdint>
#include <string>

namespace dx {

class ModemLine {
public:
    virtual ~ModemLine() = default;
    // Returns the number of bytes written, or -1.
    virtual int write(const std::string& bytes) = 0;
    // Reads up to count bytes, returning when count arrived or timeoutMs passed; -1 on a failure.
    virtual int read(char* buffer, int count, int timeoutMs) = 0;
    virtual void purge() = 0;
    virtual uint32_t nowMs() = 0;
    // Keeps the line silent for ms (the modem's escape guard time).
    virtual void pauseMs(int ms) = 0;
};

// Silence the modem needs around "+++" before it takes it as an escape (S12=1 is 20 ms).
constexpr int kEscapeGuardMs = 50;

// The form of the password prompt the remote site showed last.
enum class PromptForm { None, Long, Short };

struct ModemSession {
    bool passwordPrompt = false;
    PromptForm form = PromptForm::None;
};

// Caller-visible form of an answer: without its first two characters and its closing line end.
std::string visibleAnswer(const std::string& answer);

// Writes text (line end already appended) and collects the answer; 0 when it holds "OK".
// answer receives the visible answer.
int16_t modemInitDialogue(ModemLine& line, const std::string& text, std::string& answer);

// Prepares the modem and dials. dialText has its "\r" already; answer receives the
// visible answer. 0 connected, -57 password asked (session updated), or an error.
int16_t modemDial(ModemLine& line, const std::string& dialText, ModemSession& session, std::string& answer);

// Answers the remote site's password prompt (password with its "\r").
int16_t modemEnterPassword(ModemLine& line, const std::string& password, ModemSession& session,
                           std::string& answer);

// Escapes to command mode and back online; 0 when the line is still connected.
int16_t modemCheckLine(ModemLine& line);

// Escapes to command mode and hangs up; waits for the modem's answers so that the
// escape is not taken for data. A modem that said "NO CARRIER" is in command mode
// already (escape false): it is only told to hang up.
void modemHangUp(ModemLine& line, bool escape = true);

class SerialPort;
// modemHangUp on an open port (DXCloseCom on a modem line).
void hangUpModem(SerialPort& port);

} // namespace dx
