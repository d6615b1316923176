// Address scan, ID search, address assignment and node search over a scripted bus.
#include "Sysinit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

struct FakeModule {
    uint32_t id;
    int address;
    int node = 0; // 0: directly on the bus, else the ID of the node it hangs behind
    int16_t valueStatus = 0;
    bool parked = false;
};

struct FakeNode {
    uint32_t id;
    int address;
    int channel = 15; // 15: every channel off
    bool parked = false;
};

bool matches(uint32_t pattern, uint32_t id) {
    for (int d = 0; d < 8; ++d) {
        const uint32_t p = (pattern >> (d * 4)) & 0xF;
        if (p != 0xF && p != ((id >> (d * 4)) & 0xF))
            return false;
    }
    return true;
}

// The far side of the bus as the search sees it: modules answer their ID patterns,
// two answers at once garble, parked modules keep quiet until the next reset.
class FakeBus : public dx::BusAccess {
public:
    std::vector<FakeModule> modules;
    std::vector<FakeNode> nodes;
    std::vector<std::string> log;           // "cmd@word" per telegram
    std::optional<uint32_t> breakOnPattern; // answer -70 once for this pattern
    std::optional<uint32_t> crcOnPattern;   // answer -25 to this pattern unless sent to 255
    std::vector<uint32_t> patternsTo255;
    int16_t parkStatus = 0; // status of park telegrams after a break
    bool breakSeen = false;
    int sleptMs = 0;
    bool repeat = true;

    int16_t transmit(int word, int command, double* value, int32_t& v32, int16_t& flag) override {
        flag = 0;
        log.push_back(std::to_string(command) + "@" + std::to_string(word));
        const int address = word & 0xFF;
        const uint32_t arg = static_cast<uint32_t>(v32);
        switch (command) {
        case 240:
            if (word == 255)
                for (auto& m : modules)
                    m.parked = false;
            if (word == dx::kNodeWord)
                for (auto& n : nodes)
                    n.parked = false;
            return 0;
        case 0: {
            const auto here = visibleAt(address);
            if (here.empty())
                return -23;
            if (here.size() > 1)
                return -25;
            return here[0]->valueStatus;
        }
        case 12: {
            const auto here = visibleAt(address);
            if (here.size() != 1)
                return here.empty() ? -23 : -25;
            v32 = static_cast<int32_t>(here[0]->id);
            lastWord = here[0]->id;
            return 0;
        }
        case 14:
            if (word == dx::kNodeWord)
                return findNode(arg, v32);
            if (word == 255)
                patternsTo255.push_back(arg);
            if (crcOnPattern && *crcOnPattern == arg && word != 255)
                return -25;
            if (breakOnPattern && *breakOnPattern == arg) {
                breakOnPattern.reset();
                breakSeen = true;
                return -70;
            }
            return findModule(arg, v32);
        case 13:
            if ((word & 0xFF) == 252) {
                for (auto& n : nodes)
                    if (n.id == arg) {
                        // Channel 14 takes a found node out of the search until the next reset.
                        if (word >> 8 == 14)
                            n.parked = true;
                        else
                            n.channel = word >> 8;
                        return 0;
                    }
                return -23;
            }
            if (address == dx::kParkAddress) {
                if (breakSeen && parkStatus != 0)
                    return parkStatus;
                for (auto& m : modules)
                    if (m.id == arg && visible(m))
                        m.parked = true;
                return 0;
            }
            for (auto& m : modules)
                if (m.id == arg && visible(m)) {
                    m.address = address;
                    return 0;
                }
            return -23;
        case 160:
        case 254:
            if (value)
                *value = 120;
            return 0;
        default:
            return -30;
        }
    }
    uint32_t lastReplyWord() override { return lastWord; }
    void sleepMs(int ms) override { sleptMs += ms; }
    void purge() override {}
    void setRepeatAllowed(bool allowed) override { repeat = allowed; }
    bool repeatAllowed() const override { return repeat; }

    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

private:
    uint32_t lastWord = 0;

    bool visible(const FakeModule& m) const {
        if (m.node == 0)
            return true;
        for (const auto& n : nodes)
            if (static_cast<int>(n.id) == m.node)
                return n.channel == 1;
        return false;
    }
    std::vector<FakeModule*> visibleAt(int address) {
        std::vector<FakeModule*> out;
        for (auto& m : modules)
            if (visible(m) && m.address == address)
                out.push_back(&m);
        return out;
    }
    int16_t findModule(uint32_t pattern, int32_t& v32) {
        std::vector<FakeModule*> hits;
        for (auto& m : modules)
            if (visible(m) && !m.parked && matches(pattern, m.id))
                hits.push_back(&m);
        if (hits.empty())
            return -23;
        if (hits.size() > 1)
            return -25;
        lastWord = hits[0]->id;
        v32 = hits[0]->address;
        return 0;
    }
    int16_t findNode(uint32_t pattern, int32_t& v32) {
        std::vector<FakeNode*> hits;
        for (auto& n : nodes)
            if (!n.parked && matches(pattern, n.id))
                hits.push_back(&n);
        if (hits.empty())
            return -23;
        if (hits.size() > 1)
            return -26;
        lastWord = hits[0]->id;
        v32 = hits[0]->address;
        return 0;
    }
};

struct Found {
    std::vector<std::pair<uint32_t, int>> modules;
    std::vector<std::tuple<int32_t, int32_t, uint32_t, int>> onNode;
    std::vector<std::pair<uint32_t, int>> nodes;
    std::vector<std::tuple<int, int, int>> switched;
    std::vector<std::vector<int32_t>> progress;
};

dx::SysinitHost hostFor(Found& f) {
    dx::SysinitHost h;
    h.portNumber = 7;
    h.moduleFound = [&f](int32_t id, int32_t a) { f.modules.emplace_back(static_cast<uint32_t>(id), a); };
    h.moduleFoundOnNode = [&f](int32_t n, int32_t w, int32_t id, int32_t a) {
        f.onNode.emplace_back(n, w, static_cast<uint32_t>(id), a);
    };
    h.nodeFound = [&f](int32_t id, int32_t a) { f.nodes.emplace_back(static_cast<uint32_t>(id), a); };
    h.adresseGeaendert = [&f](int32_t p, int32_t n, int32_t c) { f.switched.emplace_back(p, n, c); };
    h.progress = [&f](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
        f.progress.push_back({a, b, c, d, e});
    };
    return h;
}

std::vector<uint32_t> idsOf(const dx::FoundTables& t) {
    std::vector<uint32_t> out;
    for (int k = 0; k < t.count; ++k)
        out.push_back(static_cast<uint32_t>(t.ids[static_cast<size_t>(k)]));
    return out;
}

class SysinitSearchTest : public ::testing::Test {
protected:
    FakeBus bus;
    Found found;
    dx::SysinitHost host = hostFor(found);
    dx::FoundTables tables;
    void SetUp() override {
        tables.clear();
        dx::moduleTable().clear();
    }
};

TEST_F(SysinitSearchTest, AddressScanStopsAtTheFirstGapWhenAsked) {
    bus.modules = {{0x02100001, 0}, {0x02100002, 1}, {0x02100003, 3}};
    EXPECT_EQ(dx::searchAddresses(bus, host, tables, true), 2);
    EXPECT_EQ(dx::readId(tables, 255), 1);
    EXPECT_EQ(dx::readAddress(tables, 2), 255);
    EXPECT_EQ(bus.count("0@4"), 0); // nothing asked behind the gap

    found = {};
    EXPECT_EQ(dx::searchAddresses(bus, host, tables, false), 3);
    EXPECT_EQ(dx::readAddress(tables, 2), 3);
    EXPECT_EQ(dx::readId(tables, 2), 0x02100003);
    EXPECT_EQ(found.modules.size(), 3u);
    EXPECT_EQ(bus.count("0@239"), 1); // only the full scan reaches the last address
    EXPECT_EQ(bus.count("0@240"), 0);
    EXPECT_TRUE(bus.repeat); // the switch is back
}

TEST_F(SysinitSearchTest, AddressScanCountsModulesThatAnswerWithAnError) {
    bus.modules = {{0x02100001, 0, 0, -38}, {0x02100002, 1, 0, -36}, {0x02100003, 2, 0, -48}};
    EXPECT_EQ(dx::searchAddresses(bus, host, tables, true), 3);
    // A silent address 0 does not end the scan; a module answering garbage does.
    bus.modules = {{0x02100002, 1}, {0x02100003, 2, 0, -29}};
    EXPECT_EQ(dx::searchAddresses(bus, host, tables, true), -29);
    EXPECT_TRUE(bus.repeat);
}

TEST_F(SysinitSearchTest, ScanOverRs232ConverterAsksTheElevenFixedAddresses) {
    host.rs232Converter = true;
    bus.modules = {{0x02100001, 0}, {0x02100002, 21}, {0x02100003, 22}};
    EXPECT_EQ(dx::searchAddresses(bus, host, tables, false), 2);
    EXPECT_EQ(bus.count("0@22"), 0);
    EXPECT_EQ(bus.count("0@91"), 1);
}

TEST_F(SysinitSearchTest, IdSearchFindsEveryModuleOnceSortedByIdAndParksIt) {
    // Two modules share address 5, three sit at the factory address 0, one has a
    // group (3) and one a type (0x41) outside the prefix lists.
    bus.modules = {{0x52300007, 5}, {0x02112345, 5}, {0x02112346, 0}, {0x80200001, 0},
                   {0x02199999, 0}, {0x34100020, 9}, {0x04100001, 12}};
    const int16_t n = dx::sysinit(bus, host, tables, 255);
    ASSERT_EQ(n, 7);
    std::vector<uint32_t> expected;
    for (const auto& m : bus.modules)
        expected.push_back(m.id);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(idsOf(tables), expected);
    // Each reported once, with the address it had.
    ASSERT_EQ(found.modules.size(), 7u);
    std::set<uint32_t> reported;
    for (const auto& [id, a] : found.modules) {
        reported.insert(id);
        const auto it = std::find_if(bus.modules.begin(), bus.modules.end(),
                                     [&](const FakeModule& m) { return m.id == id; });
        EXPECT_EQ(a, it->address) << std::hex << id;
    }
    EXPECT_EQ(reported.size(), 7u);
    for (int k = 0; k < n; ++k) {
        const auto it = std::find_if(bus.modules.begin(), bus.modules.end(), [&](const FakeModule& m) {
            return m.id == expected[static_cast<size_t>(k)];
        });
        EXPECT_EQ(tables.addresses[static_cast<size_t>(k)], it->address);
    }
    EXPECT_EQ(bus.log.front(), "240@255"); // the reset comes first
    EXPECT_EQ(bus.count("13@251"), 7);     // every module parked once
    EXPECT_EQ(dx::moduleTable().modules.size(), 7u);
    EXPECT_TRUE(bus.repeat);
}

TEST_F(SysinitSearchTest, EmptyAndSingleModuleBusesNeedOnlyTheFirstProbe) {
    EXPECT_EQ(dx::sysinit(bus, host, tables, 0xFFFF), 0);
    EXPECT_EQ(bus.count("14@65535"), 1);
    EXPECT_EQ(bus.count("240@255"), 0); // no reset without 255
    EXPECT_EQ(dx::readId(tables, 255), -1);

    bus.log.clear();
    bus.modules = {{0x02100042, 17}};
    EXPECT_EQ(dx::sysinit(bus, host, tables, 255), 1);
    EXPECT_EQ(bus.count("14@255"), 2); // the pattern, then the address by ID
    EXPECT_EQ(dx::readId(tables, 0), 0x02100042);
    EXPECT_EQ(dx::readAddress(tables, 0), 17);
}

TEST_F(SysinitSearchTest, AssignmentGivesAddressesOneToNInIdOrder) {
    bus.modules = {{0x02300002, 0}, {0x02300001, 0}, {0x52300001, 0}, {0x02200009, 44}};
    ASSERT_EQ(dx::sysinit(bus, host, tables, 0xFF80), 4);
    const std::map<uint32_t, int> expected = {
        {0x02200009, 1}, {0x02300001, 2}, {0x02300002, 3}, {0x52300001, 4}};
    for (const auto& m : bus.modules)
        EXPECT_EQ(m.address, expected.at(m.id)) << std::hex << m.id;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(dx::readAddress(tables, k), k + 1);
    // The callbacks report the address each module had before.
    EXPECT_TRUE(std::count(found.modules.begin(), found.modules.end(), std::make_pair(0x02200009u, 44)));
}

TEST_F(SysinitSearchTest, ChecksumErrorOnSomePatternsIsAskedAgainOfEveryModule) {
    // Digits 6 and 5 (type 0x23) set bits 25, 21 and 20; digit 4 is fixed.
    auto asked255 = [&](uint32_t p) {
        return std::count(bus.patternsTo255.begin(), bus.patternsTo255.end(), p);
    };
    bus.modules = {{0x02300000, 3}, {0x02310000, 4}};
    ASSERT_EQ(dx::sysinit(bus, host, tables, 0xFFFF), 2);
    EXPECT_EQ(asked255(0x02300000u), 1); // only the address query by ID

    bus.patternsTo255.clear();
    for (auto& m : bus.modules)
        m.parked = false; // as after a bus reset
    bus.crcOnPattern = 0x02300000u;
    ASSERT_EQ(dx::sysinit(bus, host, tables, 0xFFFF), 2);
    EXPECT_EQ(asked255(0x02300000u), 2); // the pattern once more, then the address query
    EXPECT_EQ(idsOf(tables), (std::vector<uint32_t>{0x02300000, 0x02310000}));
}

TEST_F(SysinitSearchTest, ConverterBreakParksTheFoundModulesAgainAndGoesOn) {
    bus.modules = {{0x02100001, 1}, {0x02100002, 2}, {0x02100003, 3}};
    // The probe that tells 0x...2 apart from the others breaks once.
    bus.breakOnPattern = 0x021FFFF2u;
    EXPECT_EQ(dx::sysinit(bus, host, tables, 255), 3);
    EXPECT_TRUE(bus.breakSeen);
    EXPECT_EQ(idsOf(tables), (std::vector<uint32_t>{0x02100001, 0x02100002, 0x02100003}));
    EXPECT_GE(bus.count("240@255"), 2); // the reset after the break
}

TEST_F(SysinitSearchTest, ModuleThatCannotBeParkedAfterABreakEndsTheSearch) {
    bus.modules = {{0x02100001, 1}, {0x02100002, 2}, {0x02100003, 3}};
    bus.breakOnPattern = 0x021FFFF2u;
    bus.parkStatus = -25;
    EXPECT_EQ(dx::sysinit(bus, host, tables, 255), -47);
    EXPECT_EQ(bus.count("13@251"), 1 + 20); // the first park, then twenty tries
    EXPECT_TRUE(bus.repeat);
}

TEST_F(SysinitSearchTest, ProtocolFileRecordsTheResult) {
    const std::string path = ::testing::TempDir() + "/sysinit_protocol.txt";
    std::filesystem::remove(path);
    host.protocolPath = path;
    bus.modules = {{0x02100001, 4}, {0x02100002, 6}};
    ASSERT_EQ(dx::sysinit(bus, host, tables, 255), 2);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("DXSysinit(255) started"), std::string::npos);
    EXPECT_NE(text.str().find("Sysinit finished, 2 Modules"), std::string::npos);
    EXPECT_NE(text.str().find("Address: 6"), std::string::npos);
}

TEST_F(SysinitSearchTest, ReadIdAndAddressIndexRules) {
    bus.modules = {{0x02100001, 4}, {0x02100002, 6}, {0x02100003, 8}, {0x02100004, 9}};
    ASSERT_EQ(dx::sysinit(bus, host, tables, 255), 4);
    EXPECT_EQ(dx::readId(tables, 255), 3);
    EXPECT_EQ(dx::readAddress(tables, 255), 3);
    EXPECT_EQ(dx::readId(tables, 250), -1);
    EXPECT_EQ(dx::readId(tables, -2), -1);
    EXPECT_EQ(dx::readId(tables, 4), -1); // empty entry
    EXPECT_EQ(dx::readAddress(tables, 4), 255);
}

TEST_F(SysinitSearchTest, CompleteInitialisationSearchesEveryNodeBranch) {
    bus.nodes = {{0xF5800002, 2}, {0x05800001, 1}};
    bus.modules = {{0x02100001, 1},                               // on the bus itself
                   {0x02100011, 1, static_cast<int>(0x05800001)}, // behind node 1
                   {0x02100012, 2, static_cast<int>(0x05800001)},
                   {0x02100021, 1, static_cast<int>(0xF5800002)}}; // behind node 2
    EXPECT_EQ(dx::completeSystemInitialisation(bus, host, tables), 0);
    ASSERT_EQ(found.nodes.size(), 2u);
    EXPECT_EQ(found.modules, (std::vector<std::pair<uint32_t, int>>{{0x02100001, 1}}));
    ASSERT_EQ(found.onNode.size(), 3u);
    for (const auto& [node, word, id, a] : found.onNode) {
        EXPECT_EQ(word, 4092);
        const auto it = std::find_if(bus.modules.begin(), bus.modules.end(),
                                     [&, id = id](const FakeModule& m) { return m.id == id; });
        EXPECT_EQ(static_cast<int32_t>(it->node), node);
    }
    const auto& mt = dx::moduleTable();
    EXPECT_EQ(mt.modules.size(), 1u);
    ASSERT_EQ(mt.nodes.size(), 2u);
    for (const auto& n : mt.nodes)
        EXPECT_EQ(n.modules.size(), n.id == 0x05800001 ? 2u : 1u);
    // Every node ends switched off.
    for (const auto& n : bus.nodes)
        EXPECT_EQ(n.channel, 15);
    // The step events in order.
    std::vector<int32_t> steps;
    for (const auto& p : found.progress)
        if (p[0] >= 50000)
            steps.push_back(p[0]);
    EXPECT_EQ(steps, (std::vector<int32_t>{50000, 50001, 50002, 50003, 50004, 50005, 50004, 50005}));
    EXPECT_EQ(found.progress[1], (std::vector<int32_t>{50001, 7, 2, 0, 0}));
    EXPECT_FALSE(found.switched.empty());
    EXPECT_EQ(std::get<0>(found.switched.front()), 7);
}

TEST_F(SysinitSearchTest, MoreThanTwentyModulesBehindANodeIsAnError) {
    bus.nodes = {{0x05800001, 1}};
    for (int k = 0; k < 21; ++k)
        bus.modules.push_back(
            {0x02100100u + static_cast<uint32_t>(k / 10) * 16 + static_cast<uint32_t>(k % 10), k,
             static_cast<int>(0x05800001)});
    EXPECT_EQ(dx::completeSystemInitialisation(bus, host, tables), -49);
    EXPECT_EQ(bus.nodes[0].channel, 15);
}

TEST_F(SysinitSearchTest, NodeSearchIsRefusedOverAnRs232Converter) {
    host.rs232Converter = true;
    EXPECT_EQ(dx::nodeSysinit(bus, host, tables), -30);
    EXPECT_TRUE(bus.log.empty());
}

} // namespace
