/*
 * Holds the process-wide clock: an installed Uhr pointer, or else a system clock built on local
 * time, the steady clock and a thread sleep. Warte turns seconds into milliseconds and sleeps
 * through whichever clock aktuell returns.
 */
#include "base/Uhr.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

class SystemUhr : public Uhr {
public:
    QDateTime jetzt() const override { return QDateTime::currentDateTime(); }
    std::int64_t millisekunden() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void schlafe(int ms) override {
        if (ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
    }
};

SystemUhr& systemUhr() {
    static SystemUhr uhr;
    return uhr;
}

Uhr* g_uhr = nullptr;

} // namespace

Uhr& Uhr::aktuell() {
    return g_uhr ? *g_uhr : systemUhr();
}

void Uhr::setze(Uhr* uhr) {
    // Only the pointer is stored; the caller keeps the clock alive until setze(nullptr).
    g_uhr = uhr;
}

void Warte(float sekunden) {
    // Zero, negative values and NaN all fail this test and return at once.
    if (!(sekunden > 0.0f)) {
        return;
    }
    // Sleep rather than spin; the duration is the same as the tick-count poll.
    const double ms = std::round(static_cast<double>(sekunden) * 1000.0);
    // Example: 2.5 s gives 2500 ms; larger values are clamped to the int maximum.
    Uhr::aktuell().schlafe(ms > 2147483647.0 ? 2147483647 : static_cast<int>(ms));
}

Uhr* Uhr::installiert() {
    return g_uhr;
}
