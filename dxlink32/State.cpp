#include "State.h"

#include "Log.h"
#include "SerialPort.h"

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

    ~ThreadRecord() { release(); }

    void release() {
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

// The calling thread's record; create: also when an earlier one was dropped or could not be made.
ConnectionState* threadState(int16_t& status, bool create) {
    if (g_slot < 0) {
        status = -62;
        return nullptr;
    }
    if (!t_record.attached || (create && !t_record.state))
        attachThread();
    if (!t_record.state) {
        status = -63;
        return nullptr;
    }
    status = 0;
    return t_record.state.get();
}

__attribute__((constructor)) void onLoad() {
    attachProcess();
}

__attribute__((destructor)) void onUnload() {
    detachProcess();
}

} // namespace

ConnectionState::ConnectionState() {
    ownerThread = static_cast<uint64_t>(pthread_self());
}

// Out of line: the port type is complete only here.
ConnectionState::~ConnectionState() = default;

ConnectionState* currentState(int16_t& status) {
    return threadState(status, false);
}

ConnectionState* currentOrNewState(int16_t& status) {
    return threadState(status, true);
}

int32_t tlsSlot() {
    return g_slot;
}

void attachProcess() {
    std::lock_guard lock(stateMutex());
    g_slot = 0;
}

void detachProcess() {
    std::lock_guard lock(stateMutex());
    g_slot = -1;
}

void detachThread() {
    t_record.attached = true;
    t_record.release();
}

} // namespace dx
