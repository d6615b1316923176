/*
 * A steady-clock millisecond count cut to 32 bits, so it wraps after about 49.7 days, and a
 * blocking sleep.
 */
#include "State.h"

#include <chrono>
#include <thread>

namespace dx {

uint32_t msClock() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace dx
