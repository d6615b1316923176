/*
 * Finds the modules on a bus and records them in three places: a per-thread result table, a
 * process-wide module table and the host's callbacks. Modules are found either by polling
 * addresses or by an ID search. The ID search probes 32-bit patterns whose nibbles are either a
 * decimal digit or the wildcard 0xF. Each probe ends in silence, one unique answer, a collision or
 * an abort, and collisions are narrowed digit by digit. ModuleSearch supplies the probe for
 * modules directly on the bus and nodeSysinit supplies its own for nodes.
 * completeSystemInitialisation chains them: node search, direct search, then one search per node
 * with its channel switched on.
 */
#include "Sysinit.h"

#include "Log.h"
#include "State.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace dx {

namespace {

// The only addresses asked when the host uses an RS232 converter, both by scanRs232 and by
// searchAddresses, in this order.
constexpr std::array<int, 11> kRs232Addresses = {0, 1, 11, 21, 31, 41, 51, 61, 71, 81, 91};
// Values placed in bits 20..27 of a group prefix in the direct search; each prefix (group << 28) |
// (type << 20) | 0xFFFFF leaves digits 0..4 wildcard.
constexpr std::array<uint32_t, 16> kModuleTypeCodes = {0x52, 0x02, 0x62, 0x12, 0x25, 0x23, 0x60, 0x00,
                                                       0x32, 0x22, 0x20, 0x21, 0x37, 0x82, 0x80, 0x92};
// takeModule and the node probe abort once this many are found, which keeps storeFound within the
// kTableSize (255) entries of the tables.
constexpr int kMaxFound = 250;
// Outer bound on the rounds of the final walk: each round must find a module.
constexpr int kMaxFinalRounds = kMaxFound + 1;

// Replaces nibble `digit` (0 is the lowest) by value; value must fit in four bits. Example:
// withDigit(0xFFFFFFFF, 2, 7) clears bits 8..11 and gives 0xFFFFF7FF.
uint32_t withDigit(uint32_t pattern, int digit, uint32_t value) {
    const int shift = digit * 4;
    return (pattern & ~(0xFu << shift)) | (value << shift);
}

// Returns the lowest nibble that is still 0xF, or -1 when all eight are fixed. For 0xFFFFF123 it
// returns 3.
int lowestWildcard(uint32_t pattern) {
    for (int d = 0; d < 8; ++d)
        if (((pattern >> (d * 4)) & 0xF) == 0xF)
            return d;
    return -1;
}

// True only when each listed bit of p is 1; an empty list gives true.
bool allBitsSet(uint32_t p, std::initializer_list<int> bits) {
    for (int b : bits)
        if (!(p & (1u << b)))
            return false;
    return true;
}

// Appends protocol text to a file while it is open; does nothing when it is not.
class Protocol {
public:
    // An empty path, or a failed open, leaves file_ null, so every write does nothing. Append mode
    // lets successive searches add to one file.
    explicit Protocol(const std::string& path) {
        if (!path.empty())
            file_ = std::fopen(path.c_str(), "ab");
    }
    ~Protocol() {
        if (file_)
            std::fclose(file_);
    }
    Protocol(const Protocol&) = delete;
    Protocol& operator=(const Protocol&) = delete;
    void write(const std::string& text) {
        if (file_) {
            std::fwrite(text.data(), 1, text.size(), file_);
            // Flushed after each piece so the text reaches the file at once rather than at the
            // close.
            std::fflush(file_);
        }
    }

private:
    FILE* file_ = nullptr;
};

std::string hex8(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Restores the repeat-allowed switch on every way out of a search.
class RepeatGuard {
public:
    // Saves the bus's repeat switch and turns it off for the guard's life; the destructor puts the
    // saved value back on every return path.
    explicit RepeatGuard(BusAccess& bus) : bus_(bus), saved_(bus.repeatAllowed()) {
        bus_.setRepeatAllowed(false);
    }
    ~RepeatGuard() { bus_.setRepeatAllowed(saved_); }
    RepeatGuard(const RepeatGuard&) = delete;
    RepeatGuard& operator=(const RepeatGuard&) = delete;

private:
    BusAccess& bus_;
    bool saved_;
};

// The double and 32-bit value are locals of this call, so the caller never sees what transmit
// leaves in them; both default to 0.
int16_t send(BusAccess& bus, int addressWord, int command, double value = 0, int32_t value32 = 0) {
    return bus.transmit(addressWord, command, value, value32);
}

// In searchAddresses: a status that counts as something answering at the address, meaning any
// non-negative status or one of six listed negative codes. Any other negative status ends the
// scan.
bool isModuleAnswer(int16_t status) {
    if (status >= 0)
        return true;
    switch (status) {
    case -48:
    case -46:
    case -44:
    case -41:
    case -38:
    case -36:
        return true;
    default:
        return false;
    }
}

// Statuses that probe treats as several modules answering at once, so the pattern is narrowed
// instead of failing the search.
bool isGarbled(int16_t status) {
    return status == -32 || status == -26 || status == -25 || status == -24 || status == -14;
}

// Statuses after which park tries again when retryAnyError is false; -17..-13 is a range of five
// codes.
bool isParkRetryable(int16_t status) {
    return status == -32 || status == -26 || status == -25 || (status >= -17 && status <= -13);
}

// Command 13 to the park address with the module's ID, up to `tries` times.
int16_t park(BusAccess& bus, uint32_t id, int tries, int pauseMs, bool retryAnyError) {
    // With tries 0 the loop does not run and 0 is returned.
    int16_t st = 0;
    for (int t = 0; t < tries; ++t) {
        // The pause comes only between tries, never before the first.
        if (t > 0)
            bus.sleepMs(pauseMs);
        st = send(bus, kParkAddress, 13, 0, static_cast<int32_t>(id));
        if (st >= 0)
            return st;
        // parkAllAfterBreak passes retryAnyError true and takeModule passes false.
        if (!retryAnyError && !isParkRetryable(st))
            return st;
    }
    // Only reached when every try failed, so this is the last negative status.
    return st;
}

// Holds the probe callback by reference, so the callback must outlive the Walk; runIdSearch keeps
// both in its own frame. ended_ latches for good, and uniques_ counts Unique outcomes for the
// final loop's progress check.
class Walk {
public:
    explicit Walk(const std::function<Outcome(uint32_t)>& probe) : probe_(probe) {}

    Outcome probe(uint32_t pattern) {
        // Once ended, no probe reaches the bus again; every later call yields Abort, which unwinds
        // narrow and walkPrefix.
        if (ended_)
            return Outcome::Abort;
        const Outcome o = probe_(pattern);
        if (o == Outcome::Abort)
            ended_ = true;
        else if (o == Outcome::Unique)
            ++uniques_;
        return o;
    }

    // Depth-first narrowing from the lowest wildcard digit upward. Returns false when
    // the whole search has ended.
    bool narrow(uint32_t pattern, bool prefixPhase) {
        const int digit = lowestWildcard(pattern);
        if (digit < 0)
            return true; // every digit fixed: nothing left to tell apart
        // In the prefix phase, digits 6 and 7 belong to the prefix. A collision that survives
        // fixing digits 0..5 ends the whole search, including the final loop of runIdSearch.
        if (prefixPhase && digit >= 6) {
            ended_ = true;
            return false;
        }
        // Each digit takes only the decimal values 0..9.
        for (uint32_t v = 0; v <= 9; ++v) {
            const uint32_t q = withDigit(pattern, digit, v);
            const Outcome o = probe(q);
            if (o == Outcome::Abort)
                return false;
            // A collision recurses to the next wildcard up with this digit fixed; Silence and
            // Unique move on to the next value.
            if (o == Outcome::Collision && !narrow(q, prefixPhase))
                return false;
        }
        return true;
    }

    bool ended() const { return ended_; }
    int uniques() const { return uniques_; }

private:
    const std::function<Outcome(uint32_t)>& probe_;
    bool ended_ = false;
    int uniques_ = 0;
};

// Walks one prefix: a collision narrows it. Returns false when the search ended.
bool walkPrefix(Walk& walk, uint32_t prefix) {
    const Outcome o = walk.probe(prefix);
    if (o == Outcome::Abort)
        return false;
    // Silence or Unique at the prefix needs no narrowing.
    if (o == Outcome::Collision)
        return walk.narrow(prefix, true);
    return true;
}

// The tables list what a search found in the order of the IDs.
void sortById(std::vector<ModuleEntry>& found) {
    // Stable, so entries with equal IDs keep the order in which they were found.
    std::stable_sort(found.begin(), found.end(),
                     [](const ModuleEntry& a, const ModuleEntry& b) { return a.id < b.id; });
}

// Copies in list order; entries past count keep what clear() put there. found must fit the tables,
// which the kMaxFound aborts ensure.
void storeFound(FoundTables& tables, const std::vector<ModuleEntry>& found) {
    tables.count = static_cast<int16_t>(found.size());
    for (size_t k = 0; k < found.size(); ++k) {
        tables.ids[k] = static_cast<int32_t>(found[k].id);
        tables.addresses[k] = static_cast<int16_t>(found[k].address);
    }
}

// One DXSysinit: the reset, the ID search (or the fixed addresses of an RS232 converter), and the
// address assignment; arg is the address word the caller gave.
class ModuleSearch {
public:
    // nodeMode and nodeId are read once here; clear() empties only the count, IDs and addresses,
    // so they stay as the caller set them.
    ModuleSearch(BusAccess& bus, SysinitHost& host, FoundTables& tables, int arg)
        : bus_(bus), host_(host), tables_(tables), arg_(arg), nodeMode_(tables.nodeMode),
          nodeId_(tables.nodeId), repeat_(bus), proto_(host.protocolPath) {
        tables.clear();
    }

    int16_t run();

private:
    // Writes the protocol's summary of the modules found and passes result on.
    int16_t finish(int16_t result);
    // A module found at its address: into the list, the protocol, the host and the module table.
    void record(uint32_t id, int address);
    // An RS232 converter reaches only a few fixed addresses: each is asked for its ID.
    int16_t scanRs232();
    // One probe of the ID search with pattern p.
    Outcome probe(uint32_t p);
    // Command 14 with the pattern; patterns of particular bits that fail at the caller's address
    // are asked again of every module.
    int16_t sendPattern(uint32_t p, double& d);
    // A break on the bus during the search: every module found so far goes back to the park address.
    Outcome parkAllAfterBreak();
    // The one module that answered: its address, its record and its move to the park address.
    Outcome takeModule(double& d);
    // Addresses 1, 2, ... for the modules in the order of their IDs; 0 or the status that ended it.
    int16_t assignAddresses();

    BusAccess& bus_;
    SysinitHost& host_;
    FoundTables& tables_;
    const int arg_;
    const bool nodeMode_;
    const int32_t nodeId_;
    std::vector<ModuleEntry> found_;
    // Members are built in declaration order, so repetition is off before proto_ opens and stays
    // off until the search object is destroyed.
    RepeatGuard repeat_;
    Protocol proto_;
    // Set before an Abort that comes from a failure. It stays 0 when the walk ends by silence, by
    // exhaustion or by a full table, so those runs still store their tables.
    int16_t error_ = 0;
};

int16_t ModuleSearch::run() {
    // The address word is shown as a signed 16-bit value, so 0xFF80 appears as -128.
    proto_.write("DXSysinit(" + std::to_string(static_cast<int16_t>(arg_)) + ") started ");
    // Only the broadcast word 255 sends the reset, command 240, first; a 150 ms pause follows
    // before any probe.
    if (arg_ == 255) {
        send(bus_, 255, 240);
        proto_.write("----------------------------------------------------------\nReset done\r\n");
        bus_.sleepMs(150);
    }
    // An RS232 converter skips the ID search: the fixed addresses are read instead and no
    // addresses are assigned.
    if (host_.rs232Converter)
        return finish(scanRs232());

    runIdSearch(false, [this](uint32_t p) { return probe(p); });
    if (error_ != 0)
        return finish(error_);
    sortById(found_);
    storeFound(tables_, found_);
    // Only 0xFF80 assigns addresses; sysinit masks the word to 16 bits, so a caller's -128 also
    // matches.
    if (arg_ == 0xFF80) {
        if (const int16_t st = assignAddresses(); st != 0)
            return finish(st);
    }
    return finish(tables_.count);
}

int16_t ModuleSearch::finish(int16_t result) {
    // Runs on every exit of run, errors included, so the protocol lists whatever was found up to
    // that point.
    proto_.write("Sysinit finished, " + std::to_string(found_.size()) + " Modules\r\n");
    for (size_t k = 0; k < found_.size(); ++k)
        proto_.write("Modul:" + std::to_string(k + 1) + " ID:" + std::to_string(found_[k].id) +
                     " Address: " + std::to_string(found_[k].address) + "\r\n");
    return result;
}

void ModuleSearch::record(uint32_t id, int address) {
    found_.push_back({id, address});
    proto_.write(" Module found: " + hex8(id) + " initial Address: " + std::to_string(address) + "\r\n");
    // In node mode the module is added to the node record whose ID equals nodeId_; if no record
    // matches, it goes into no list.
    if (nodeMode_) {
        if (host_.moduleFoundOnNode)
            host_.moduleFoundOnNode(nodeId_, kNodeWord, static_cast<int32_t>(id), address);
        for (auto& n : moduleTable().nodes)
            if (static_cast<int32_t>(n.id) == nodeId_)
                n.modules.push_back({id, address});
    } else {
        if (host_.moduleFound)
            host_.moduleFound(static_cast<int32_t>(id), address);
        moduleTable().modules.push_back({id, address});
    }
}

int16_t ModuleSearch::scanRs232() {
    for (int a : kRs232Addresses) {
        double d = 0;
        int32_t id = 0;
        // Command 12; a non-negative status means id now holds what the module reported.
        const int16_t st = bus_.transmit(a, 12, d, id);
        if (st >= 0)
            record(static_cast<uint32_t>(id), a);
        else
            proto_.write("Module: " + std::to_string(a) + ", not Responding\r\n");
    }
    // This path skips sortById, so the tables stay in address order.
    storeFound(tables_, found_);
    return tables_.count;
}

Outcome ModuleSearch::probe(uint32_t p) {
    double d = 0;
    const int16_t st = sendPattern(p, d);
    // A 4 ms pause follows every probe, whatever its outcome.
    bus_.sleepMs(4);
    // No module matches the pattern.
    if (st == -23)
        return Outcome::Silence;
    if (isGarbled(st)) {
        proto_.write(" Error, CRC, ErrorCode: " + std::to_string(st) + "\r\n");
        return Outcome::Collision;
    }
    // A break during a probe: modules already found are parked again, and Collision makes the walk
    // narrow below this pattern.
    if (st == -70)
        return parkAllAfterBreak();
    // Any other negative status stops the whole search with that status.
    if (st < 0) {
        proto_.write(" Failed, unknown Error: " + std::to_string(st) + "\r\n");
        error_ = st;
        return Outcome::Abort;
    }
    // A non-negative status means exactly one module answered.
    return takeModule(d);
}

int16_t ModuleSearch::sendPattern(uint32_t p, double& d) {
    int32_t v = static_cast<int32_t>(p);
    int16_t st = bus_.transmit(arg_, 14, d, v);
    // A second try at 255 happens only when arg_ is not 255 and digit 4 of the pattern is fixed.
    // Both checks can fire in turn, since the second one sees the status of the first retry.
    if (arg_ != 255 && (p & 0x000F0000u) != 0x000F0000u) {
        if (st == -25 && allBitsSet(p, {20, 21, 25})) {
            // transmit writes its reply into v (scanRs232 reads an ID from it), so the pattern is
            // put back before resending.
            v = static_cast<int32_t>(p);
            st = bus_.transmit(255, 14, d, v);
        }
        if (st == -23 && allBitsSet(p, {21, 24, 26})) {
            v = static_cast<int32_t>(p);
            st = bus_.transmit(255, 14, d, v);
        }
    }
    return st;
}

Outcome ModuleSearch::parkAllAfterBreak() {
    proto_.write(" Kavrel Break detected, ModuleCount: " + std::to_string(found_.size()) + "\r\n");
    bus_.purge();
    // With modules found, all are reset by broadcast, then each is parked by ID with up to 20
    // tries 125 ms apart. The first park that still fails ends the search with -47.
    if (!found_.empty()) {
        send(bus_, 255, 240);
        bus_.sleepMs(25);
        bus_.purge();
        bus_.sleepMs(100);
        for (const auto& m : found_) {
            const int16_t ps = park(bus_, m.id, 20, 125, true);
            if (ps < 0) {
                proto_.write(" Assign Parkaddress failed, ErrorCode: " + std::to_string(ps) + "\r\n");
                error_ = -47;
                return Outcome::Abort;
            }
        }
        proto_.write("All modules on parkaddress\r\n");
    }
    return Outcome::Collision;
}

Outcome ModuleSearch::takeModule(double& d) {
    // The reply word of the probe that just got a unique answer, so nothing may be sent on the bus
    // before this read.
    const uint32_t id = bus_.lastReplyWord();
    // The address is asked by the full ID; a lost reply here is tried again
    // rather than losing the module.
    int32_t address = static_cast<int32_t>(id);
    int16_t as = 0;
    for (int t = 0; t < 3; ++t) {
        // Reset before each try because transmit leaves the reply in it; after success it holds
        // the module's address, which record stores.
        address = static_cast<int32_t>(id);
        as = bus_.transmit(255, 14, d, address);
        if (as >= 0)
            break;
    }
    if (as < 0) {
        error_ = as;
        return Outcome::Abort;
    }
    record(id, address);
    // Up to 3 tries 150 ms apart, retrying only the isParkRetryable statuses.
    const int16_t ps = park(bus_, id, 3, 150, false);
    if (ps < 0) {
        proto_.write(" Assign Parkaddress failed, ErrorCode: " + std::to_string(ps) + "\r\n");
        error_ = ps;
        return Outcome::Abort;
    }
    // Checked after parking, so the 250th module is recorded and parked before the search stops;
    // error_ 0 lets run store the tables.
    if (static_cast<int>(found_.size()) >= kMaxFound) {
        error_ = 0;
        return Outcome::Abort; // the tables are full
    }
    return Outcome::Unique;
}

// Runs on found_ after sortById, so address k+1 goes to the k-th smallest ID.
int16_t ModuleSearch::assignAddresses() {
    for (size_t k = 0; k < found_.size(); ++k) {
        const int address = static_cast<int>(k) + 1;
        proto_.write(", Assigning Module ID: " + hex8(found_[k].id) + ", Module: " + std::to_string(address));
        const int16_t st = send(bus_, address, 13, 0, static_cast<int32_t>(found_[k].id));
        proto_.write(", ErrorCode: " + std::to_string(st) + "\r\n");
        // These statuses stop the assignment without failing: run still returns the count, and
        // modules not reached keep their search addresses.
        if (st == -48 || st == -26 || st == -25 || st == -24 || st == 14)
            break;
        // -23 skips this module and the loop goes on; any other negative status fails run with
        // that status.
        if (st < 0 && st != -23)
            return st;
        // Only an assignment that got an answer updates both the list and the table entry.
        if (st >= 0) {
            found_[k].address = address;
            tables_.addresses[k] = static_cast<int16_t>(address);
        }
    }
    return 0;
}

} // namespace

// IDs become -1 and addresses 255; nodeMode and nodeId are left unchanged.
void FoundTables::clear() {
    count = 0;
    ids.fill(-1);
    addresses.fill(255);
}

FoundTables& threadTables() {
    // One table per thread, cleared on its first use in that thread.
    thread_local FoundTables tables = [] {
        FoundTables t;
        t.clear();
        return t;
    }();
    return tables;
}

ModuleTableData& moduleTable() {
    // One table for the whole process; the searches here append to it, and
    // completeSystemInitialisation clears it first.
    static ModuleTableData table;
    return table;
}

void runIdSearch(bool nodeMode, const std::function<Outcome(uint32_t)>& probe) {
    Walk walk(probe);
    const uint32_t start = nodeMode ? kNodeStartPattern : kAllWildcard;
    // A start pattern that is silent, unique or aborted ends the search here; a unique answer was
    // already taken by the probe.
    if (walk.probe(start) != Outcome::Collision)
        return;

    if (nodeMode) {
        // Two prefixes: group 0 gives 0x058FFFFF and group 15 gives 0xF58FFFFF, the node start
        // pattern.
        for (uint32_t group : {0u, 15u}) {
            const uint32_t prefix = (group << 28) | (0x58u << 20) | 0xFFFFFu;
            if (!walkPrefix(walk, prefix))
                return;
        }
    } else {
        // Groups 0, 8 and 5 in digit 7; a group whose probe does not collide needs no type
        // prefixes.
        for (uint32_t group : {0u, 8u, 5u}) {
            const Outcome o = walk.probe((group << 28) | 0x0FFFFFFFu);
            if (o == Outcome::Abort)
                return;
            if (o != Outcome::Collision)
                continue;
            for (uint32_t type : kModuleTypeCodes)
                if (!walkPrefix(walk, (group << 28) | (type << 20) | 0xFFFFFu))
                    return;
            // After the type prefixes, the group prefix itself is walked again.
            if (!walkPrefix(walk, (group << 28) | 0x0FFFFFFFu))
                return;
        }
    }

    // What the prefixes did not separate: the start pattern until it is silent.
    for (int round = 0; round < kMaxFinalRounds; ++round) {
        // A silent start pattern or an abort ends the search.
        const Outcome o = walk.probe(start);
        if (o == Outcome::Silence || o == Outcome::Abort)
            return;
        // A unique answer needs no narrowing; the next round probes again.
        if (o == Outcome::Unique)
            continue;
        const int before = walk.uniques();
        // Outside the prefix phase, narrowing may go on to fix all eight digits.
        if (!walk.narrow(start, false))
            return;
        // Modules that answer together but cannot be told apart by decimal digits
        // would keep the walk going for ever.
        if (walk.uniques() == before)
            return;
    }
}

int16_t searchAddresses(BusAccess& bus, SysinitHost& host, FoundTables& tables, bool stopAtGap) {
    tables.clear();
    RepeatGuard repeat(bus);
    // Resets all modules by broadcast, then waits a second before polling.
    send(bus, 255, 240);
    bus.sleepMs(1000);

    std::vector<int> list;
    // Without a converter, addresses 0..239 are polled in order.
    if (host.rs232Converter)
        list.assign(kRs232Addresses.begin(), kRs232Addresses.end());
    else
        for (int a = 0; a < 240; ++a)
            list.push_back(a);

    for (int a : list) {
        // Written into the next free slot before the poll, so a slot holds its module's address
        // once count moves past it; a non-answering address is overwritten on the next pass.
        tables.addresses[static_cast<size_t>(tables.count)] = static_cast<int16_t>(a);
        const int16_t st = send(bus, a, 0);
        if (st == -23) {
            // With stopAtGap, the first silent address other than 0 ends the scan.
            if (stopAtGap && a != 0)
                break;
            continue;
        }
        // A status that isModuleAnswer rejects returns at once with that status.
        if (!isModuleAnswer(st))
            return st;
        double d = 0;
        int32_t id = 0;
        // A module that answers the poll but fails the ID read is skipped and its slot is reused.
        if (bus.transmit(a, 12, d, id) < 0)
            continue;
        tables.ids[static_cast<size_t>(tables.count)] = id;
        if (host.moduleFound)
            host.moduleFound(id, a);
        moduleTable().modules.push_back({static_cast<uint32_t>(id), a});
        ++tables.count;
    }
    // An address written for a module that did not answer is not a result.
    for (size_t i = static_cast<size_t>(tables.count); i < tables.addresses.size(); ++i)
        tables.addresses[i] = 255;
    return tables.count;
}

int16_t sysinit(BusAccess& bus, SysinitHost& host, FoundTables& tables, int addressWord) {
    // Only the low 16 bits of the address word reach the search.
    ModuleSearch search(bus, host, tables, addressWord & 0xFFFF);
    return search.run();
}

int16_t nodeSysinit(BusAccess& bus, SysinitHost& host, FoundTables& tables) {
    tables.clear();
    // Nodes are not searched through an RS232 converter.
    if (host.rs232Converter)
        return -30;
    Protocol proto(host.nodeProtocolPath);
    std::vector<ModuleEntry> nodes;
    send(bus, kNodeWord, 240);
    bus.sleepMs(25);

    int16_t error = 0;
    // Unlike the direct probe, -70 here counts as a plain collision and nothing is parked again.
    auto probe = [&](uint32_t p) -> Outcome {
        proto.write("\nSuche ModulID: " + hex8(p) + " ...");
        double d = 0;
        int32_t v = static_cast<int32_t>(p);
        const int16_t st = bus.transmit(kNodeWord, 14, d, v);
        if (st == -23)
            return Outcome::Silence;
        if (st == -70 || st == -32 || st == -26 || st == -25 || st == -24) {
            proto.write(" Fehlgeschlagen, CRC");
            return Outcome::Collision;
        }
        if (st < 0) {
            proto.write(" Fehlgeschlagen, ErrorCode: " + std::to_string(st));
            error = st;
            return Outcome::Abort;
        }
        const uint32_t id = bus.lastReplyWord();
        int32_t address = static_cast<int32_t>(id);
        // The status of this read is not checked; address keeps whatever transmit left in it.
        bus.transmit(kNodeWord, 14, d, address);
        proto.write(" Modul gefunden: " + hex8(id) + " setze auf Parkadresse ...");
        nodes.push_back({id, address});
        if (host.nodeFound)
            host.nodeFound(static_cast<int32_t>(id), address);
        NodeEntry entry;
        entry.id = id;
        entry.address = address;
        moduleTable().nodes.push_back(entry);
        // Commands 13 and 160 go to kNodeWordAlt, then 13 with the ID goes to kNodeWord; only this
        // last status is checked.
        send(bus, kNodeWordAlt, 13, 0, static_cast<int32_t>(id));
        send(bus, kNodeWordAlt, 160, 257, 0);
        send(bus, kNodeWordAlt, 160, 256, 0);
        const int16_t last = send(bus, kNodeWord, 13, 0, static_cast<int32_t>(id));
        if (last < 0) {
            proto.write(" Fehlgeschlagen, ErrorCode: " + std::to_string(last));
            error = last;
            return Outcome::Abort;
        }
        // An Abort at kMaxFound nodes leaves error 0, so the nodes found are still stored.
        return nodes.size() >= static_cast<size_t>(kMaxFound) ? Outcome::Abort : Outcome::Unique;
    };
    runIdSearch(true, probe);
    if (error != 0)
        return error;
    sortById(nodes);
    storeFound(tables, nodes);
    return tables.count;
}

int16_t completeSystemInitialisation(BusAccess& bus, SysinitHost& host, FoundTables& tables) {
    // Clears both the module table and the count, and selects direct mode.
    moduleTable().clear();
    tables.count = 0;
    tables.nodeMode = false;
    send(bus, kNodeWord, 240);
    send(bus, 255, 240);
    bus.sleepMs(1200);

    auto progress = [&](int32_t code, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
        if (host.progress)
            host.progress(code, a, b, c, d);
    };
    // Command 13 with the node's ID goes to channel * 256 + 252: channel 1 gives 508 and channel
    // 15 gives 4092, which is kNodeWord. Progress code 0 comes before and 1 after, with the
    // status; adresseGeaendert is called only on success.
    auto switchChannel = [&](uint32_t node, int channel) {
        progress(0, static_cast<int32_t>(node), channel, 0, 0);
        const int16_t st = send(bus, channel * 256 + 252, 13, 0, static_cast<int32_t>(node));
        if (st >= 0 && host.adresseGeaendert)
            host.adresseGeaendert(host.portNumber, static_cast<int32_t>(node), channel);
        progress(1, static_cast<int32_t>(node), channel, st, 0);
        return st;
    };
    // Command 160 with 256 to the channel word, bracketed by progress 5000 and 5001.
    auto nodeWrite = [&](uint32_t node, int channel) {
        progress(5000, static_cast<int32_t>(node), channel, 0, 0);
        const int16_t st = send(bus, channel * 256 + 252, 160, 256, 0);
        progress(5001, static_cast<int32_t>(node), channel, 0, st);
        return st;
    };
    // The pointer goes into moduleTable().nodes and stays valid only while that vector does not
    // grow.
    auto nodeEntry = [&](uint32_t node) -> NodeEntry* {
        for (auto& n : moduleTable().nodes)
            if (n.id == node)
                return &n;
        return nullptr;
    };
    // Channel 1 on, the node write, then every channel off.
    auto nodeOff = [&](uint32_t node) {
        switchChannel(node, 1);
        nodeWrite(node, 1);
        return switchChannel(node, 15);
    };

    // Progress codes 50000..50005 mark the phases for the host.
    progress(50000, host.portNumber);
    const int16_t nodeCount = nodeSysinit(bus, host, tables);
    if (nodeCount < 0)
        return nodeCount;
    progress(50001, host.portNumber, nodeCount);
    std::vector<uint32_t> nodes;
    // The node IDs are copied out because each later sysinit clears the tables.
    for (int k = 0; k < nodeCount; ++k)
        nodes.push_back(static_cast<uint32_t>(tables.ids[static_cast<size_t>(k)]));

    for (uint32_t node : nodes) {
        switchChannel(node, 15);
        switchChannel(node, 1);
        double d = 0;
        int32_t v = 0;
        // Command 254 on channel word 508; the double divided by 10 becomes the node's property.
        if (bus.transmit(1 * 256 + 252, 254, d, v) >= 0)
            if (NodeEntry* e = nodeEntry(node)) {
                e->property = d / 10;
                e->channel = 1;
            }
        nodeWrite(node, 1);
        switchChannel(node, 15);
    }

    progress(50002, host.portNumber);
    // 0xFFFF is neither 255 nor 0xFF80, so this search sends no reset and assigns no addresses.
    const int16_t direct = sysinit(bus, host, tables, 0xFFFF);
    if (direct < 0) {
        // On failure every node is switched off before returning.
        for (uint32_t node : nodes)
            nodeOff(node);
        return direct;
    }
    progress(50003, host.portNumber, direct);

    for (uint32_t node : nodes) {
        switchChannel(node, 1);
        // Makes record file this node's modules under its entry; it is reset right after the
        // search.
        tables.nodeMode = true;
        tables.nodeId = static_cast<int32_t>(node);
        progress(50004, host.portNumber, static_cast<int32_t>(node));
        const int16_t count = sysinit(bus, host, tables, 0xFFFF);
        tables.nodeMode = false;
        // More than kMaxModulesPerNode (20) modules on one node, or a failure, switches every node
        // off and returns the failure or -49.
        if (count > kMaxModulesPerNode || count < 0) {
            for (uint32_t n : nodes)
                switchChannel(n, 15);
            return count < 0 ? count : -49;
        }
        nodeWrite(node, 1);
        progress(0, static_cast<int32_t>(node), 1, 15, 0);
        switchChannel(node, 15);
        progress(50005, host.portNumber, static_cast<int32_t>(node), count, 0);
    }

    // The result is the status of the last node's final switch-off; with no nodes it is 0.
    int16_t result = 0;
    for (uint32_t node : nodes)
        result = nodeOff(node);
    return result;
}

int32_t readId(const FoundTables& tables, int index) {
    // Index 255 asks for the last valid index, count - 1, which is -1 when the table is empty.
    // Indices above 249 give -1 although the table holds 255 entries.
    if (index == 255)
        return tables.count - 1;
    if (index < 0 || index > 249)
        return -1;
    return tables.ids[static_cast<size_t>(index)];
}

int32_t readAddress(const FoundTables& tables, int index) {
    // Same index rules as readId, applied to the address table.
    if (index == 255)
        return tables.count - 1;
    if (index < 0 || index > 249)
        return -1;
    return tables.addresses[static_cast<size_t>(index)];
}

} // namespace dx
