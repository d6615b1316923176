// Feeds arbitrary text to the port map as ports.conf and as DXLINK_PORTS
// (split at the first zero byte): no crash, no exception, and only port
// numbers the library knows come out.
#include "dxlink32_portmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const char* text = reinterpret_cast<const char*>(daten);
    const void* null = std::memchr(text, 0, groesse);
    const std::size_t teil = null ? static_cast<std::size_t>(static_cast<const char*>(null) - text) : groesse;
    const std::string datei(text, teil);
    const std::string umgebung =
        teil < groesse ? std::string(text + teil + 1, groesse - teil - 1) : std::string();

    const dx::PortMap karte = dx::PortMap::fromTexts(datei, umgebung);
    for (const auto& [nummer, pfad] : karte.all()) {
        if (nummer < 1 || nummer > dx::kHighestPort || pfad.empty() || karte.path(nummer) != pfad)
            std::abort();
    }
    return 0;
}
