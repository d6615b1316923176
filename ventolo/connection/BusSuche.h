#pragma once

// The search for modules on the bus of a local connection, as the
// open-loggers dialog and ventolo-cli both run it: behind a Varnok master the
// addresses 1 to 9 are asked one by one; behind a Tessik system unit its own
// address search runs; elsewhere the library's address search runs, a
// collision (or a full search) falls back to the system initialisation, and
// the bus is reset afterwards so the modules return to normal service. A
// Tessik system unit answering where a plain bus is expected stops the search:
// it needs its own converter type.

#include <cstdint>
#include <vector>

struct BusFund {
    std::int32_t id = 0; // -1 for a module that collided with another at its address
    std::int16_t adresse = 0;
};

struct BusSuchAuftrag {
    int wandler = 2;           // level converter of the connection
    bool voll = false;         // full search (system initialisation) at once
    bool alleAdressen = false; // search the whole address range, not only up to the highest known
};

struct BusSuchErgebnis {
    std::vector<BusFund> funde;
    // 0, or the library status that ended the search (< 0).
    std::int16_t status = 0;
    // The address that failed behind a Varnok master (0 for the whole search).
    std::int16_t fehlerAdresse = 0;
    // A Tessik system unit answered where none belongs: nothing was searched.
    bool tessik = false;
    // The Tessik converter found no Tessik system unit: nothing was searched.
    bool tessikFehlt = false;
    // Status of the bus reset after the search (0 when none was sent).
    std::int16_t ruecksetzStatus = 0;

    bool ok() const { return status >= 0 && !tessik && !tessikFehlt; }
};

// Runs the search on the open connection.
BusSuchErgebnis SucheModule(const BusSuchAuftrag& auftrag);

// A module the program takes for a logger: its type byte ends in 2, or is 23h.
bool IstLogger(std::int32_t id);
