// Bus system initialisation: address scan, ID search with address assignment,
// bus-node search and the complete initialisation over the node channels.
#pragma once

#include "BusAccess.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dx {

constexpr int kTableSize = 255;
constexpr int kParkAddress = 251;
constexpr int kNodeWord = 4092;    // 15 * 256 + 252: every node, all channels
constexpr int kNodeWordAlt = 3836; // 14 * 256 + 252
constexpr int kMaxModulesPerNode = 20;
constexpr uint32_t kAllWildcard = 0xFFFFFFFFu;
constexpr uint32_t kNodeStartPattern = 0xF58FFFFFu;

// Modules (or nodes) found by the last search of a thread.
struct FoundTables {
    int16_t count = 0;
    std::array<int32_t, kTableSize> ids{};
    std::array<int16_t, kTableSize> addresses{};
    bool nodeMode = false;
    int32_t nodeId = 0;
    void clear();
};
FoundTables& threadTables();

// Process-wide table of the last initialisation.
struct ModuleEntry {
    uint32_t id = 0;
    int address = 0;
};
struct NodeEntry {
    uint32_t id = 0;
    int address = 0;
    int channel = 0;
    double property = 0;
    std::vector<ModuleEntry> modules;
};
struct ModuleTableData {
    std::vector<ModuleEntry> modules; // directly on the bus
    std::vector<NodeEntry> nodes;
    void clear() {
        modules.clear();
        nodes.clear();
    }
};
ModuleTableData& moduleTable();

// How one probe of the ID search ended.
enum class Outcome { Silence, Unique, Collision, Abort };

// The ID-search walk. probe sends a pattern and reports its outcome; Abort ends the
// search at once. nodeMode selects the node prefix list and start pattern.
void runIdSearch(bool nodeMode, const std::function<Outcome(uint32_t)>& probe);

// Everything a search reports to the outside.
struct SysinitHost {
    std::function<void(int32_t, int32_t)> moduleFound;
    std::function<void(int32_t, int32_t, int32_t, int32_t)> moduleFoundOnNode;
    std::function<void(int32_t, int32_t)> nodeFound;
    std::function<void(int32_t, int32_t, int32_t)> adresseGeaendert;
    std::function<void(int32_t, int32_t, int32_t, int32_t, int32_t)> progress;
    bool rs232Converter = false;
    int portNumber = 0;
    // Protocol file for the sysinit protocol mode; empty when off.
    std::string protocolPath;
    std::string nodeProtocolPath;
};

int16_t searchAddresses(BusAccess& bus, SysinitHost& host, FoundTables& tables, bool stopAtGap);
int16_t sysinit(BusAccess& bus, SysinitHost& host, FoundTables& tables, int addressWord);
int16_t nodeSysinit(BusAccess& bus, SysinitHost& host, FoundTables& tables);
int16_t completeSystemInitialisation(BusAccess& bus, SysinitHost& host, FoundTables& tables);

// DXReadID / DXReadAddress on a table.
int32_t readId(const FoundTables& tables, int index);
int32_t readAddress(const FoundTables& tables, int index);

} // namespace dx
