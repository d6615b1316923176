// Stands in for the library's termios port and its clock (SerialPort.cpp and
// Clock.cpp are left out of the fuzz build).
#include "SpielLeitung.h"

#include "SerialPort.h"
#include "State.h"

#include <cstdlib>
#include <deque>

namespace {

struct Leitung {
    const std::uint8_t* daten = nullptr;
    std::size_t groesse = 0;
    std::size_t pos = 0;
    bool echo = false;
    std::deque<std::uint8_t> zurueck; // echo of what was written, read before the script
    std::uint32_t uhr = 100000;
    std::uint64_t lesevorgaenge = 0;
};

Leitung& leitung() {
    static Leitung l;
    return l;
}

} // namespace

namespace spielleitung {

void spielen(const std::uint8_t* daten, std::size_t groesse, bool echo) {
    Leitung& l = leitung();
    l.daten = daten;
    l.groesse = groesse;
    l.pos = 0;
    l.echo = echo;
    l.zurueck.clear();
    l.lesevorgaenge = 0;
}

std::size_t uebrig() {
    return leitung().groesse - leitung().pos;
}

} // namespace spielleitung

namespace dx {

// Every call moves the clock on, so loops that wait for it to change end.
uint32_t msClock() {
    return ++leitung().uhr;
}

void sleepMs(uint32_t ms) {
    leitung().uhr += ms;
}

SerialPort::~SerialPort() = default;

SerialPort::OpenResult SerialPort::open(const std::string&, int& errnoOut) {
    errnoOut = 0;
    fd_ = 1000;
    return OpenResult::Ok;
}

bool SerialPort::close(int& errnoOut) {
    errnoOut = 0;
    fd_ = -1;
    return true;
}

bool SerialPort::configure(int32_t, uint8_t, uint8_t, bool) {
    return true;
}
bool SerialPort::readSettings() {
    return true;
}
void SerialPort::disableFlowControl() {}
void SerialPort::setDtr(bool) {}
void SerialPort::setRts(bool) {}
// The script is what the line delivers after each request; nothing is thrown away.
void SerialPort::purge() {
    leitung().zurueck.clear();
}
void SerialPort::clearBreak() {}
void SerialPort::resetCounters() {}
LineErrors SerialPort::takeLineErrors() {
    return {};
}

int SerialPort::write(const uint8_t* data, int count, int timeoutMs) {
    if (count < 0 || timeoutMs < 0)
        std::abort();
    Leitung& l = leitung();
    if (l.echo)
        l.zurueck.insert(l.zurueck.end(), data, data + count);
    return count;
}

int SerialPort::read(uint8_t* data, int count, int timeoutMs) {
    if (count < 0)
        std::abort();
    Leitung& l = leitung();
    // A read that neither consumes a byte nor lets time pass would let a
    // caller loop for ever; a run-away count of reads shows it.
    if (++l.lesevorgaenge > 1000000)
        std::abort();
    int n = 0;
    while (n < count && !l.zurueck.empty()) {
        data[n++] = l.zurueck.front();
        l.zurueck.pop_front();
    }
    while (n < count && l.pos < l.groesse)
        data[n++] = l.daten[l.pos++];
    if (n < count)
        l.uhr += static_cast<uint32_t>(std::max(timeoutMs, 0));
    return n;
}

bool deviceExists(const std::string&) {
    return true;
}

} // namespace dx
