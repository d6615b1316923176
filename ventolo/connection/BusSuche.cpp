/*
 * Searches the bus of an open local connection for modules and reports each found ID with its
 * address in a BusSuchErgebnis. SucheModule picks the path from the converter type: 0 asks
 * addresses one by one via sucheVarnok, 1 and others use the library's address search, with a
 * system initialisation as fallback for types other than 1. IstLogger then classifies a found ID
 * by its type byte.
 */
#include "connection/BusSuche.h"

#include "base/Uhr.h"
#include "connection/BusZugang.h"
#include "connection/LoggerBefehle.h"

#include <dxlink32.h>

namespace {

// The modules need this long after a bus reset before they answer again.
constexpr float RuecksetzPause = 0.5f;

bool tessikAntwortet() {
    bool tessik = false;
    SondiereTessik(tessik);
    return tessik;
}

BusSuchErgebnis sucheVarnok() {
    BusSuchErgebnis e;
    if (tessikAntwortet()) {
        e.tessik = true;
        return e;
    }
    // Behind a Varnok master only the addresses 1 to 9 are used.
    for (std::int16_t adresse = 1; adresse <= 9; ++adresse) {
        std::int32_t id = 0;
        const std::int16_t st = LeseID(adresse, id);
        // A collision means at least two modules share the address, so two entries with ID -1 are
        // recorded.
        if (IstKollision(st)) {
            e.funde.push_back({-1, adresse});
            e.funde.push_back({-1, adresse});
        } else if (st >= 0) {
            e.funde.push_back({id, adresse});
        } else if (st != -23) {
            e.status = st;
            e.fehlerAdresse = adresse;
            return e;
        }
    }
    return e;
}

} // namespace

BusSuchErgebnis SucheModule(const BusSuchAuftrag& auftrag) {
    if (auftrag.wandler == 0) {
        return sucheVarnok();
    }
    BusSuchErgebnis e;
    std::int16_t n = 0;
    if (auftrag.wandler == 1) {
        bool tessik = false;
        if (SondiereTessik(tessik) == -23) {
            e.tessikFehlt = true;
            return e;
        }
        // Argument 0 searches the whole address range, 1 only up to the highest known address.
        n = DXSearchAddresses(auftrag.voll || auftrag.alleAdressen ? 0 : 1);
    } else {
        if (!auftrag.voll) {
            n = DXSearchAddresses(auftrag.alleAdressen ? 0 : 1);
        }
        if (auftrag.voll || IstKollision(n)) {
            if (!auftrag.voll) {
                // The failed search leaves the modules in search mode, so they are reset before
                // the Tessik probe.
                SendeBusRuecksetzen();
                Warte(RuecksetzPause);
            }
            if (tessikAntwortet()) {
                e.tessik = true;
                return e;
            }
            n = DXSysinit(255);
        }
        // The search leaves the modules in its own mode; the reset returns
        // them to normal service.
        e.ruecksetzStatus = SendeBusRuecksetzen();
        Warte(RuecksetzPause);
    }
    // A negative count is a library status; nothing is read.
    if (n < 0) {
        e.status = n;
        return e;
    }
    for (std::int16_t i = 0; i < n; ++i) {
        e.funde.push_back({DXReadID(i), DXReadAddress(i)});
    }
    return e;
}

bool IstLogger(std::int32_t id) {
    // Type 0x12 has low nibble 2 and counts; 0x23 has low nibble 3 and is accepted only by the
    // second test.
    const int typ = TypByte(id);
    return (typ & 0x0F) == 2 || typ == 0x23;
}
