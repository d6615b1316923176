#include "dxlink32_portmap.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dx {

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string defaultPath(int n) {
    if (n >= 1 && n <= 32)
        return "/dev/ttyS" + std::to_string(n - 1);
    if (n >= 33 && n <= 64)
        return "/dev/ttyUSB" + std::to_string(n - 33);
    if (n >= 65 && n <= 96)
        return "/dev/ttyACM" + std::to_string(n - 65);
    return {};
}

} // namespace

void PortMap::addEntries(const std::string& text, char separator) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, separator)) {
        if (const auto hash = item.find('#'); hash != std::string::npos)
            item.erase(hash);
        const auto eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = trim(item.substr(0, eq));
        const std::string value = trim(item.substr(eq + 1));
        if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos || key.size() > 4)
            continue;
        const int n = std::stoi(key);
        if (n < 1 || n > kHighestPort)
            continue;
        overrides_[n] = value; // an empty path removes the port
    }
}

PortMap PortMap::fromTexts(const std::string& fileText, const std::string& envText) {
    PortMap m;
    m.addEntries(fileText, '\n');
    m.addEntries(envText, ',');
    return m;
}

PortMap PortMap::fromEnvironment() {
    std::string fileText;
    std::string configDir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        configDir = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        configDir = std::string(home) + "/.config";
    if (!configDir.empty()) {
        std::ifstream f(configDir + "/Ventolo/ports.conf");
        std::stringstream ss;
        ss << f.rdbuf();
        fileText = ss.str();
    }
    const char* env = std::getenv("DXLINK_PORTS");
    return fromTexts(fileText, env ? env : "");
}

std::string PortMap::path(int n) const {
    if (const auto it = overrides_.find(n); it != overrides_.end())
        return it->second;
    return defaultPath(n);
}

std::map<int, std::string> PortMap::all() const {
    std::map<int, std::string> out;
    for (int n = 1; n <= 96; ++n)
        out[n] = defaultPath(n);
    for (const auto& [n, p] : overrides_)
        out[n] = p;
    std::erase_if(out, [](const auto& kv) { return kv.second.empty(); });
    return out;
}

} // namespace dx
