#pragma once

#include <QDateTime>
#include <cstdint>

// The program's clock. Schedules, countdowns, time-outs and waits read time
// only through here, so tests can move time without waiting.
class Uhr {
public:
    virtual ~Uhr() = default;
    virtual QDateTime jetzt() const = 0;            // local civil time
    virtual std::int64_t millisekunden() const = 0; // monotonic milliseconds
    virtual void schlafe(int ms) = 0;               // a wait of ms milliseconds

    static Uhr& aktuell();
    static void setze(Uhr* uhr); // nullptr restores the system clock
    static Uhr* installiert();   // what setze installed, nullptr for the system clock
};

// Waits the given seconds without processing window events (the program's
// pause between telegrams and for modems); through Uhr, so tests do not wait.
void Warte(float sekunden);
