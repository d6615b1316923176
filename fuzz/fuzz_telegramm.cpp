// Plays arbitrary bytes as everything the bus answers while the library runs
// a few of its calls on an open port: single telegrams of any command, block
// reads, text telegrams, memory reads and the address search. No reply may
// crash the library, write past a caller's buffer or make it wait without
// end. The line and the clock are virtual (SpielLeitung), so a silent line
// costs no time.
//
// Input: converter type (high bit: the converter echoes faithfully), the
// number of calls, three bytes per call, then the bytes of the line.
#include "SpielLeitung.h"
#include "dxlink32.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::int16_t kPort = 7;

void einzelTelegramm(std::int16_t adresse, std::int16_t befehl, std::uint8_t argument) {
    std::int16_t flag = 0;
    double wert = argument;
    std::int32_t zahl = argument;
    (void)DXTransmit(adresse, befehl, &flag, &wert, &zahl);
}

// Block commands write up to value32 values into the caller's array, which
// begins with the start position.
void blockLesen(std::int16_t adresse, std::int16_t befehl, std::uint8_t anzahl) {
    const std::size_t platz = anzahl > 0 ? anzahl : 1;
    auto werte = std::make_unique<double[]>(platz);
    werte[0] = 0;
    std::int16_t flag = 0;
    std::int32_t zahl = anzahl;
    const std::int16_t status = DXTransmit(adresse, befehl, &flag, werte.get(), &zahl);
    if (status >= 0 && (zahl < 0 || std::size_t(zahl) > platz))
        std::abort();
}

void textTelegramm(std::int16_t adresse, std::uint8_t art, std::uint8_t laenge) {
    std::int16_t flag = 0;
    const std::int16_t befehl = std::int16_t(1 + art % 3);
    // Reading a name gives up to 16 characters and the zero; reading memory as many bytes as asked.
    std::int16_t n = befehl == 1 ? 16 : laenge;
    const std::size_t platz = befehl == 1 ? 17 : std::size_t(laenge) + 1;
    auto puffer = std::make_unique<char[]>(platz);
    std::memset(puffer.get(), 'a', platz - 1);
    puffer[platz - 1] = 0;
    const std::int16_t status = DXTransmitString(adresse, befehl, &flag, puffer.get(), &n);
    if (status >= 0 && (n < 0 || std::size_t(n) >= platz + (befehl == 2 ? 1 : 0)))
        std::abort();
}

void speicherLesen(std::int16_t adresse, std::uint8_t anzahl) {
    std::int32_t zahl = anzahl;
    auto werte = std::make_unique<double[]>(std::size_t(anzahl) + 1);
    double start = 10000.0;
    const std::int16_t status = DXReadLogger(adresse, &zahl, &start, werte.get());
    if (status >= 0 && (zahl < 0 || zahl > anzahl))
        std::abort();
}

} // namespace

// The port map and the diagnostic files must not come from the user's own folders.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char vorlage[] = "/tmp/fuzz-telegramm-XXXXXX";
    if (const char* ordner = mkdtemp(vorlage)) {
        setenv("XDG_CONFIG_HOME", ordner, 1);
        setenv("XDG_STATE_HOME", ordner, 1);
    }
    unsetenv("DXLINK_PORTS");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse < 2)
        return 0;
    const std::int16_t wandler = std::int16_t(daten[0] % 11);
    const bool echo = (daten[0] & 0x80) != 0;
    const std::size_t aufrufe = 1 + daten[1] % 4;
    const std::size_t kopf = 2 + 3 * aufrufe;
    if (groesse < kopf)
        return 0;
    spielleitung::spielen(daten + kopf, groesse - kopf, echo);
    if (DXOpenCom(kPort, 9600, wandler) <= 0)
        return 0;
    for (std::size_t i = 0; i < aufrufe; ++i) {
        const std::uint8_t* a = daten + 2 + 3 * i;
        const std::int16_t adresse = std::int16_t(a[1]);
        switch (a[0] % 8) {
        case 0:
        case 1:
            einzelTelegramm(adresse, std::int16_t(a[2] + (a[0] & 8 ? 256 : 0)), a[0]);
            break;
        case 2:
            blockLesen(adresse, 224, a[2]);
            break;
        case 3:
            blockLesen(adresse, a[2] & 1 ? 260 : 239, std::uint8_t(a[2] >> 1));
            break;
        case 4:
            textTelegramm(adresse, a[0] >> 3, a[2]);
            break;
        case 5:
            speicherLesen(adresse, a[2]);
            break;
        case 6:
            einzelTelegramm(std::int16_t(a[1] | (a[2] << 8)), std::int16_t(a[0] >> 3), 0);
            break;
        default:
            (void)DXSearchAddresses(std::int16_t(a[2] & 1));
            break;
        }
    }
    DXCloseCom();
    return 0;
}
