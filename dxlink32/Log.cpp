#include "Log.h"

#include "State.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace dx {

namespace {

// Lines from several threads must not interleave inside one line.
std::mutex& fileMutex() {
    static std::mutex m;
    return m;
}

void appendToFile(const std::string& path, const std::string& text) {
    std::lock_guard lock(fileMutex());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

} // namespace

std::string stateDirectory() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/ventolo";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/state/ventolo";
}

std::string telegramLogPath(const std::string& configuredName) {
    if (configuredName.empty())
        return stateDirectory() + "/TelegramLog.TXT";
    if (configuredName.front() == '/')
        return configuredName;
    return stateDirectory() + "/" + configuredName;
}

std::string formatTelegramLine(std::chrono::system_clock::time_point when, bool sent, const uint8_t* bytes,
                               int count) {
    using namespace std::chrono;
    const std::time_t secs = system_clock::to_time_t(when);
    const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    char head[64];
    std::snprintf(head, sizeof head, "%04d-%02d-%02d %02d:%02d:%02d.%04d\t", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    std::string line = head;
    line += sent ? "Sent :\t" : "Rcvd:\t";
    for (int i = 0; i < count; ++i) {
        // First bytes of each group travel complemented; the log shows them plain.
        const uint8_t b = (i % 3 == 0) ? static_cast<uint8_t>(~bytes[i]) : bytes[i];
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X ", b);
        line += hex;
    }
    line += "\r\n";
    return line;
}

void logTelegram(const ConnectionState& state, bool sent, const uint8_t* bytes, int count) {
    if (state.telegramLogging != 1 || count <= 0)
        return;
    const std::string name(state.logFileName.data(),
                           strnlen(state.logFileName.data(), state.logFileName.size()));
    appendToFile(telegramLogPath(name),
                 formatTelegramLine(std::chrono::system_clock::now(), sent, bytes, count));
}

void diagnosticLine(const std::string& text) {
    appendToFile(stateDirectory() + "/Debug.TXT", text + "\r\n");
}

void diag(const ConnectionState& state, const std::string& text) {
    if (state.diagnosticFlag)
        diagnosticLine(text);
}

void diagError(const ConnectionState& state, const std::string& step, int systemError) {
    if (!state.diagnosticFlag)
        return;
    diagnosticLine(step);
    diagnosticLine(std::strerror(systemError));
}

} // namespace dx
