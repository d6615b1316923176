// Feeds arbitrary text to the simulator's scenario reader: a malformed file
// must be refused with a message, never crash, and an accepted one must be
// usable to build a simulator.
#include "dxsim/Simulator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string text(reinterpret_cast<const char*>(daten), groesse);
    std::string fehler;
    const auto szenario = dxsim::parseScenario(text, "fuzz.json", &fehler);
    if (!szenario) {
        // A refusal always says where and why.
        if (fehler.empty())
            std::abort();
        return 0;
    }
    // Building the simulator lays out every logger's memory from the scenario.
    dxsim::Simulator sim(*szenario);
    for (const auto& logger : szenario->loggers)
        (void)sim.loggerSnapshot(logger.address);
    return 0;
}
