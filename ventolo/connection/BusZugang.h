#pragma once

// The way every logger telegram leaves the program: a small seam around the
// library's DXTransmit and DXTransmitString, so that the command layer can be
// driven by a scripted bus in tests, and the two wrappers BusSenden and
// BusSendenText that add the retries of a remote connection.

#include <QString>
#include <cstdint>

class BusZugang {
public:
    virtual ~BusZugang() = default;
    // As DXTransmit: value may point to an array of doubles (block commands).
    virtual std::int16_t transmit(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung,
                                  double* wert, std::int32_t* zahl) = 0;
    // As DXTransmitString: buffer of at least 257 bytes, length in/out.
    virtual std::int16_t transmitString(std::int16_t adresse, std::int16_t befehl, std::int16_t* achtung,
                                        char* puffer, std::int16_t* laenge) = 0;
};

// The seam in force: the installed one, else the real library.
BusZugang& busZugang();
// nullptr puts the real library back.
void setzeBusZugang(BusZugang* zugang);
BusZugang* installierterBusZugang();

// Installs a seam for the lifetime of a scope and puts the previous one back.
class BusZugangScope {
public:
    explicit BusZugangScope(BusZugang* zugang) : vorher_(installierterBusZugang()) { setzeBusZugang(zugang); }
    ~BusZugangScope() { setzeBusZugang(vorher_); }
    BusZugangScope(const BusZugangScope&) = delete;
    BusZugangScope& operator=(const BusZugangScope&) = delete;

private:
    BusZugang* vorher_;
};

// One numeric telegram. On a remote connection (verbindung().VerbindungRemote)
// a failure other than -38, -36 and -44 is tried up to two more times, each
// time with value and number as they were before the first attempt.
std::int16_t BusSenden(std::int16_t adresse, std::int16_t befehl, std::int16_t& achtung, double& wert,
                       std::int32_t& zahl);

// One text telegram. For command 2 the text goes out as one byte per
// character (Latin-1, "?" for what it cannot hold, at most 255), for every
// other command the buffer starts empty. Afterwards text holds the buffer up
// to its first zero byte and laenge the library's length. On a remote
// connection a failure other than -38 is tried up to three more times with
// the text restored. Returns the library's result: the text length (>= 0) or
// a negative status.
std::int16_t BusSendenText(std::int16_t adresse, std::int16_t befehl, std::int16_t& achtung, QString& text,
                           std::int16_t& laenge);

// Status groups the callers tell apart.
bool IstVerbindungVerloren(std::int16_t status); // -23, -22, -37
bool IstKollision(std::int16_t status);          // -26, -25, -24, -14
// The modem said "NO CARRIER": the remote site hung up, nothing more gets through.
inline bool IstTraegerVerloren(std::int16_t status) {
    return status == -53;
}
inline bool IstNichtUnterstuetzt(std::int16_t status) {
    return status == -38;
}
