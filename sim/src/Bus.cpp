#include "Bus.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace dxsim {

bool idMatches(uint32_t id, uint32_t pattern) {
    for (int i = 0; i < 8; ++i) {
        uint32_t p = (pattern >> (4 * i)) & 0xF;
        if (p != 0xF && p != ((id >> (4 * i)) & 0xF))
            return false;
    }
    return true;
}

std::vector<uint8_t> collide(const std::vector<std::vector<uint8_t>>& replies) {
    if (replies.empty())
        return {};
    if (replies.size() == 1)
        return replies[0];
    size_t len = 0;
    for (const auto& r : replies)
        len = std::max(len, r.size());
    std::vector<uint8_t> out(len, 0xFF);
    for (const auto& r : replies)
        for (size_t i = 0; i < r.size(); ++i)
            out[i] &= r[i];
    bool allSame =
        std::all_of(replies.begin(), replies.end(), [&](const auto& r) { return r == replies[0]; });
    if (allSame)
        return out;
    bool valid = out.size() % 3 == 0;
    for (size_t g = 0; valid && g + 2 < out.size(); g += 3)
        valid = checkByte(out[g], out[g + 1]) == out[g + 2];
    if (valid)
        out.back() ^= 0x5A;
    return out;
}

Bus::Bus(const Scenario& scenario, int64_t deviceNow, LogFn log)
    : master_(scenario.master), masterState_(scenario.masterState), masterInitMs_(scenario.masterInitMs),
      log_(std::move(log)) {
    for (const auto& ls : scenario.loggers) {
        int li = int(loggers_.size());
        loggers_.push_back(std::make_unique<Logger>(ls, deviceNow));
        for (int c = 0; c < loggers_.back()->channelCount(); ++c)
            endpoints_.push_back(
                Endpoint{li, c, loggers_.back()->channelIdOf(c), loggers_.back()->initialAddress(c), false});
    }
    for (const auto& ns : scenario.nodes)
        nodes_.push_back(Node{ns, ns.initialChannel, false});
}

int Bus::addressOf(int logger, int channel) const {
    for (const auto& e : endpoints_)
        if (e.logger == logger && e.channel == channel)
            return e.address;
    return -1;
}

bool Bus::parked(int logger, int channel) const {
    for (const auto& e : endpoints_)
        if (e.logger == logger && e.channel == channel)
            return e.parked;
    return false;
}

Logger* Bus::loggerAt(int address) {
    for (const auto& e : endpoints_)
        if (e.address == address && e.channel == 0)
            return loggers_[size_t(e.logger)].get();
    return nullptr;
}

bool Bus::visible(const Endpoint& e) const {
    const std::string& nodeId = loggers_[size_t(e.logger)]->config().node;
    if (nodeId.empty())
        return true;
    for (const auto& n : nodes_)
        if (fmt::format("{:08X}", n.config.id) == nodeId || fmt::format("{:08x}", n.config.id) == nodeId)
            return n.channel == loggers_[size_t(e.logger)]->config().branch;
    return false;
}

void Bus::resetBus() {
    for (auto& e : endpoints_)
        e.parked = false;
}

std::vector<std::vector<uint8_t>> Bus::handle(const Request& r, int64_t deviceNow, int64_t monoMs) {
    resolveMaster(monoMs);
    const uint8_t addr = r.address();
    std::vector<std::vector<uint8_t>> out;
    if (addr == 252)
        return handleNode(r);
    const uint8_t ft = r.frameType();
    const bool is240 = ft == 15 && r.opcode() == 240;

    if (ft == 14) { // ID-addressed: every module whose ID matches the pattern answers with its address
        uint32_t pattern = r.idValue();
        for (const auto& e : endpoints_) {
            if (!visible(e) || e.parked || !idMatches(e.id, pattern))
                continue;
            int a = effectiveAddress(e);
            Reply rep{{{uint8_t(a), statusByte(14, 9, false)},
                       {uint8_t(e.id >> 24), uint8_t(e.id >> 16)},
                       {uint8_t(e.id >> 8), uint8_t(e.id)}}};
            out.push_back(rep.wire());
        }
        return out;
    }
    if (ft == 13) { // the module with this ID takes the address (251: parked until the next reset)
        uint32_t id = r.idValue();
        for (auto& e : endpoints_) {
            if (!visible(e) || e.id != id)
                continue;
            if (addr == 251) {
                e.parked = true;
            } else {
                e.address = addr;
                e.parked = false;
            }
            log_(fmt::format("module {:08X} now at address {}", id, int(addr)));
            Reply rep{{{addr, statusByte(13, 9, false)},
                       {uint8_t(id >> 24), uint8_t(id >> 16)},
                       {uint8_t(id >> 8), uint8_t(id)}}};
            out.push_back(rep.wire());
        }
        return out;
    }
    if (is240 && (addr == 255 || addr == 251)) {
        resetBus();
        if (addr == 255)
            for (auto& n : nodes_)
                n.searchDone = false;
        log_("bus reset");
        return out; // a broadcast is not acknowledged
    }
    if (addr == 254)
        return handleMaster(r, monoMs);

    for (auto& e : endpoints_) {
        if (!visible(e))
            continue;
        if (addr != 255 && effectiveAddress(e) != addr)
            continue;
        if (addr == 255 && e.parked)
            continue;
        if (is240)
            e.parked = false;
        auto rep = loggers_[size_t(e.logger)]->handle(r, e.channel, uint8_t(effectiveAddress(e)), deviceNow);
        if (rep)
            out.push_back(rep->wire());
    }
    return out;
}

std::vector<std::vector<uint8_t>> Bus::handleMaster(const Request& r, int64_t monoMs) {
    std::vector<std::vector<uint8_t>> out;
    if (!master_)
        return out;
    if (masterBusyUntil_ >= 0 && monoMs < masterBusyUntil_)
        return out; // busy with the system initialisation
    if (r.frameType() != 15) {
        out.push_back(negativeAck(254).wire());
        return out;
    }
    const uint8_t op = r.opcode();
    const int len = 9;
    if (op == 254) {
        Reply rep{{{254, statusByte(15, len, false)}, {254, 0}, {1, uint8_t(masterState_)}}};
        out.push_back(rep.wire());
    } else if (op == 240) {
        masterBusyUntil_ = monoMs + masterInitMs_;
        log_("system master: initialisation started");
        Reply rep{{{254, statusByte(15, 6, false)}, {240, 0}}};
        out.push_back(rep.wire());
    } else {
        out.push_back(negativeAck(254).wire());
    }
    return out;
}

void Bus::resolveMaster(int64_t monoMs) {
    if (masterBusyUntil_ < 0 || monoMs < masterBusyUntil_)
        return;
    masterBusyUntil_ = -1;
    // The master gives every module without an address of its own (0 or shared) a free one,
    // in ID order.
    std::vector<Endpoint*> order;
    for (auto& e : endpoints_)
        if (visible(e))
            order.push_back(&e);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::multiset<int> used;
    for (auto* e : order)
        used.insert(e->address);
    std::set<int> taken;
    for (auto* e : order) {
        bool clash = e->address == 0 || used.count(e->address) > 1 || taken.count(e->address);
        if (!clash) {
            taken.insert(e->address);
            continue;
        }
        int a = 1;
        while (a < 240 && (taken.count(a) || used.count(a)))
            ++a;
        used.erase(used.find(e->address));
        e->address = a;
        used.insert(a);
        taken.insert(a);
        log_(fmt::format("system master: module {:08X} gets address {}", e->id, a));
    }
    for (auto& e : endpoints_)
        e.parked = false;
    log_("system master: initialisation finished");
}

std::vector<std::vector<uint8_t>> Bus::handleNode(const Request& r) {
    std::vector<std::vector<uint8_t>> out;
    const int c = r.frameType();
    const uint8_t op = r.opcode();
    auto value32 = [&] { return r.length == 12 ? r.dword() : r.idValue(); };
    if (op == 240) {
        for (auto& n : nodes_)
            n.searchDone = false;
        log_("bus nodes reset");
        return out;
    }
    if (op == 126) { // ID search among the nodes
        uint32_t pattern = value32();
        for (const auto& n : nodes_) {
            if (n.searchDone || !idMatches(n.config.id, pattern))
                continue;
            Reply rep{{{uint8_t(n.config.address), statusByte(uint8_t(c), 9, false)},
                       {uint8_t(n.config.id >> 24), uint8_t(n.config.id >> 16)},
                       {uint8_t(n.config.id >> 8), uint8_t(n.config.id)}}};
            out.push_back(rep.wire());
        }
        return out;
    }
    if (op == 125) { // the node with this ID switches to channel c (15: every branch off)
        uint32_t id = value32();
        for (size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].config.id != id)
                continue;
            nodes_[i].channel = c;
            nodes_[i].searchDone = true;
            selectedNode_ = int(i);
            log_(fmt::format("bus node {:08X}: channel {}", id, c));
            out.push_back(positiveAck(252).wire());
        }
        return out;
    }
    if (selectedNode_ < 0 || selectedNode_ >= int(nodes_.size()))
        return out;
    const Node& n = nodes_[size_t(selectedNode_)];
    Reply rep;
    if (op == 124) {
        rep = Reply{{{252, statusByte(uint8_t(c), 9, false)},
                     {uint8_t(n.config.id >> 24), uint8_t(n.config.id >> 16)},
                     {uint8_t(n.config.id >> 8), uint8_t(n.config.id)}}};
    } else if (op == 160 && r.length == 9) {
        rep = Reply{{{252, statusByte(uint8_t(c), 9, false)}, {160, 0}, {r.b[7], r.b[8]}}};
    } else if (op == 254) {
        rep = Reply{{{252, statusByte(uint8_t(c), 9, false)}, {254, 0}, {0, uint8_t(n.config.property)}}};
    } else {
        rep = negativeAck(252);
    }
    out.push_back(rep.wire());
    return out;
}

} // namespace dxsim
