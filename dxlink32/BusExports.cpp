// Exports of the bus search and the memory reading, over the thread's own port.
#include "Log.h"
#include "MemoryRead.h"
#include "SerialPort.h"
#include "State.h"
#include "Sysinit.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace dx;

namespace {

// The bus through DXTransmit on the calling thread's open port.
class TransmitBus : public BusAccess {
public:
    // Holds the state by reference, so a bus object may live only inside the export call that made
    // it; every call below builds it on the stack.
    explicit TransmitBus(ConnectionState& s) : s_(s) {}
    // Address and command are narrowed to 16 bits for DXTransmit, which fills flag with the
    // reply's attention bit and value or value32 as the command needs.
    int16_t transmit(int addressWord, int command, double* value, int32_t& value32, int16_t& flag) override {
        return DXTransmit(static_cast<int16_t>(addressWord), static_cast<int16_t>(command), &flag, value,
                          &value32);
    }
    uint32_t lastReplyWord() override {
        // GetLastReceivedTransmission copies 12 reply bytes into a non-null buffer, so this
        // scratch array must hold 12.
        char bytes[12];
        return static_cast<uint32_t>(GetLastReceivedTransmission(bytes));
    }
    // Negative waits are clamped to zero before the unsigned conversion; -5 would otherwise become
    // a wait of almost 50 days.
    void sleepMs(int ms) override { dx::sleepMs(static_cast<uint32_t>(std::max(ms, 0))); }
    // Without a port object there is nothing to discard, so the call then does nothing.
    void purge() override {
        if (s_.port)
            s_.port->purge();
    }
    void setRepeatAllowed(bool allowed) override { s_.repeatAllowed = allowed; }
    bool repeatAllowed() const override { return s_.repeatAllowed; }

private:
    ConnectionState& s_;
};

// Copies only the callbacks the state has set, so an unset one leaves the SysinitHost default in
// place; protocol mode 1 also adds two protocol file paths in the state directory.
SysinitHost hostOf(ConnectionState& s) {
    SysinitHost h;
    if (s.moduleFound)
        h.moduleFound = s.moduleFound;
    if (s.moduleFoundOnNode)
        h.moduleFoundOnNode = s.moduleFoundOnNode;
    if (s.nodeFound)
        h.nodeFound = s.nodeFound;
    if (s.adresseGeaendert)
        h.adresseGeaendert = s.adresseGeaendert;
    if (s.dllProgress)
        h.progress = s.dllProgress;
    h.rs232Converter = s.rs232Converter;
    h.portNumber = s.portNumber;
    if (s.sysinitProtocolMode == 1) {
        h.protocolPath = stateDirectory() + "/Sysinit.txt";
        h.nodeProtocolPath = stateDirectory() + "/NodeSysinit.txt";
        std::error_code ec;
        // Errors land in ec and are not checked, so a directory that cannot be made does not stop
        // the search.
        std::filesystem::create_directories(stateDirectory(), ec);
    }
    return h;
}

// The thread's state with an open port, or the status that says why not.
ConnectionState* openState(int16_t& status) {
    // A missing state keeps currentState's status; a state whose port is closed gives -3.
    ConnectionState* s = currentState(status);
    if (s && !s->portOpen()) {
        status = -3;
        return nullptr;
    }
    return s;
}

// A bus search over the thread's open port, reporting through the thread's callbacks.
template <typename Search> int16_t search(Search run) {
    int16_t status = 0;
    ConnectionState* s = openState(status);
    if (!s)
        return status;
    TransmitBus bus(*s);
    SysinitHost host = hostOf(*s);
    return run(bus, host);
}

// A memory read over the thread's open port, with the repeat switch off while it runs.
template <typename Read> int16_t readMemory(int32_t* count, double* startTime, double* values, Read read) {
    int16_t status = 0;
    ConnectionState* s = openState(status);
    if (!s)
        return status;
    // Checked before the bus is built: a null count or startTime, or a null value array with a
    // positive count, gives -33 without any telegram.
    if (!count || !startTime || (!values && *count > 0))
        return -33;
    TransmitBus bus(*s);
    // Repeats are switched off only for this read, and the earlier setting is put back once it
    // returns.
    const bool repeat = s->repeatAllowed;
    s->repeatAllowed = false;
    const int16_t result = read(bus);
    s->repeatAllowed = repeat;
    return result;
}

} // namespace

extern "C" {

int16_t DXSearchAddresses(int16_t stopAtGap) {
    return search([&](BusAccess& bus, SysinitHost& host) {
        return searchAddresses(bus, host, threadTables(), stopAtGap != 0);
    });
}

int16_t DXSysinit(int16_t addressWord) {
    return search([&](BusAccess& bus, SysinitHost& host) {
        return sysinit(bus, host, threadTables(), static_cast<uint16_t>(addressWord));
    });
}

int16_t DXNodeSysinit(void) {
    int16_t status = 0;
    ConnectionState* s = currentState(status);
    if (!s)
        return status;
    // The converter check comes before the port check, so over an RS232 converter the result is
    // -30 even while the port is closed.
    if (s->rs232Converter)
        return -30;
    if (!s->portOpen())
        return -3;
    TransmitBus bus(*s);
    SysinitHost host = hostOf(*s);
    return nodeSysinit(bus, host, threadTables());
}

int16_t CompleteSystemInitialisation(void) {
    return search([](BusAccess& bus, SysinitHost& host) {
        return completeSystemInitialisation(bus, host, threadTables());
    });
}

int32_t DXReadID(int16_t index) {
    int16_t status = 0;
    // Without a state the negative status is returned in place of an ID.
    if (!currentState(status))
        return status;
    return readId(threadTables(), index);
}

int16_t DXReadAddress(int16_t index) {
    int16_t status = 0;
    if (!currentState(status))
        return status;
    // The address from the table is narrowed to 16 bits.
    return static_cast<int16_t>(readAddress(threadTables(), index));
}

int16_t DXReadLogger(int16_t address, int32_t* count, double* startTime, double* values) {
    return readMemory(count, startTime, values,
                      [&](BusAccess& bus) { return readLogger(bus, address, *count, *startTime, values); });
}

int16_t KVT_ReadLogger(int16_t address, int32_t record, int32_t* count, double* startTime, double* values) {
    return readMemory(count, startTime, values, [&](BusAccess& bus) {
        return kvtReadLogger(bus, address, record, *count, *startTime, values);
    });
}

} // extern "C"
