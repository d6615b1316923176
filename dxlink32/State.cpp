#include "State.h"

#include "Log.h"
#include "SerialPort.h"
#include "TestHooks.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <pthread.h>

namespace dx {

namespace {

// Guards creation and release of records and of the slot itself.
std::mutex& stateMutex() {
    static std::mutex m;
    return m;
}

// The slot is a single process-wide number; -1 means the library has none.
int32_t g_slot = -1;

struct ThreadRecord {
    std::unique_ptr<ConnectionState> state;
    bool attached = false; // attach ran (a record may still be missing after a failed or dropped one)

    ~ThreadRecord() {
        if (!state)
            return;
        const bool diag = state->diagnosticFlag != 0;
        if (diag)
            diagnosticLine("DLL_THREAD_DETACH");
        std::lock_guard lock(stateMutex());
        if (diag)
            diagnosticLine("DeleteTLS");
        // The open port is deliberately not closed on thread end, but its
        // descriptor must not leak once nobody can reach it.
        state.reset();
    }
};

thread_local ThreadRecord t_record;

void attachThread() {
    t_record.attached = true;
    std::lock_guard lock(stateMutex());
    try {
        t_record.state = std::make_unique<ConnectionState>();
    } catch (const std::bad_alloc&) {
        t_record.state.reset();
    }
}

__attribute__((constructor)) void processAttach() {
    std::lock_guard lock(stateMutex());
    g_slot = 0;
}

__attribute__((destructor)) void processDetach() {
    std::lock_guard lock(stateMutex());
    g_slot = -1;
}

} // namespace

ConnectionState::ConnectionState() {
    ownerThread = static_cast<uint64_t>(pthread_self());
}

ConnectionState::~ConnectionState() {
    delete port;
}

ConnectionState* currentState(int16_t& status) {
    if (g_slot < 0) {
        status = -62;
        return nullptr;
    }
    if (!t_record.attached)
        attachThread();
    if (!t_record.state) {
        status = -63;
        return nullptr;
    }
    status = 0;
    return t_record.state.get();
}

ConnectionState* currentOrNewState(int16_t& status) {
    if (g_slot < 0) {
        status = -62;
        return nullptr;
    }
    if (!t_record.attached || !t_record.state)
        attachThread();
    if (!t_record.state) {
        status = -63;
        return nullptr;
    }
    status = 0;
    return t_record.state.get();
}

int32_t tlsSlot() {
    return g_slot;
}

uint32_t msClock() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace dx

extern "C" void dxlink32_test_dropThreadState(void) {
    dx::t_record.attached = true;
    std::lock_guard lock(dx::stateMutex());
    dx::t_record.state.reset();
}

extern "C" void dxlink32_test_setSlotReleased(int32_t released) {
    std::lock_guard lock(dx::stateMutex());
    dx::g_slot = released ? -1 : 0;
}
