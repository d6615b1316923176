// Port numbers ("COMn") to device paths.
#pragma once

#include <map>
#include <string>

namespace dx {

constexpr int kHighestPort = 4096;

class PortMap {
public:
    // Defaults, then the per-user file ~/.config/Ventolo/ports.conf, then DXLINK_PORTS (which wins).
    static PortMap fromEnvironment();

    // Builds a map from the override texts (either may be empty).
    // fileText: lines "n=path", '#' starts a comment. envText: "n=path,n=path".
    static PortMap fromTexts(const std::string& fileText, const std::string& envText);

    // Device path of port n, empty when n has none.
    std::string path(int n) const;

    // Port numbers with a path, ascending.
    std::map<int, std::string> all() const;

private:
    std::map<int, std::string> overrides_;
    void addEntries(const std::string& text, char separator);
};

} // namespace dx
