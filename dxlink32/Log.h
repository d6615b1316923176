// Diagnostic files of the library: the telegram log and the debug file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace dx {

struct ConnectionState;

// Folder of the diagnostic files: $XDG_STATE_HOME/ventolo, default ~/.local/state/ventolo.
std::string stateDirectory();

// Path of the telegram log for a configured name: an absolute name is used as it
// stands, a relative one lies in the state folder, an empty one is "TelegramLog.TXT" there.
std::string telegramLogPath(const std::string& configuredName);

// One telegram log line (with its line end) for bytes sent or received at a local time.
std::string formatTelegramLine(std::chrono::system_clock::time_point when, bool sent, const uint8_t* bytes,
                               int count);

// Appends a telegram line when the thread's telegram logging is on. Never fails.
void logTelegram(const ConnectionState& state, bool sent, const uint8_t* bytes, int count);

// Appends one line to Debug.TXT in the state folder. Never fails.
void diagnosticLine(const std::string& text);

// Appends a line when the thread's diagnostic flag is on.
void diag(const ConnectionState& state, const std::string& text);

// Appends the step name and the text of a system error number when the diagnostic flag is on.
void diagError(const ConnectionState& state, const std::string& step, int systemError);

} // namespace dx
