// Plays arbitrary bytes as the reply to a memory block request: the reply is
// checked (lengths, check bytes, count) and decoded into values. No reply may
// crash it, write past the reply or value buffers, or give more values than
// the buffer holds.
#include "BlockReply.h"
#include "State.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse < 3)
        return 0;
    static constexpr int befehle[] = {224, 239, 260, 263};
    const int befehl = befehle[daten[0] & 3];
    const int angefragt = daten[1];
    const int wertePlatz = 1 + daten[2] % 300;
    daten += 3;
    groesse -= 3;

    // The exchange has read the reply's first bytes already; the rest comes through readMore.
    std::array<std::uint8_t, dx::kReplyBufferSize> antwort{};
    int laenge = static_cast<int>(std::min<std::size_t>(groesse, dx::kBlockPrefix));
    std::memcpy(antwort.data(), daten, static_cast<std::size_t>(laenge));
    std::size_t pos = static_cast<std::size_t>(laenge);
    const auto mehr = [&](std::uint8_t* ziel, int anzahl) {
        if (anzahl < 0)
            std::abort();
        const int n =
            static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(anzahl), groesse - pos));
        std::memcpy(ziel, daten + pos, static_cast<std::size_t>(n));
        pos += static_cast<std::size_t>(n);
        return n;
    };
    std::vector<double> werte(static_cast<std::size_t>(wertePlatz));
    std::int32_t gruppen = -1;
    const std::int16_t status = dx::completeBlockReply(antwort.data(), dx::kReplyBufferSize, laenge, befehl,
                                                       angefragt, mehr, werte.data(), wertePlatz, gruppen);
    if (laenge < 0 || laenge > dx::kReplyBufferSize)
        std::abort();
    if (status == 0 && (gruppen < 0 || gruppen > wertePlatz))
        std::abort();
    if (status > 0)
        std::abort();
    return 0;
}
