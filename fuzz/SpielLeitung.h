// A serial line played from a script, for fuzzing the whole library: the
// port's reads hand out the script's bytes, writes always succeed (and come
// back as the converter's echo when asked), and the clock is virtual, so a
// read that runs dry lets its time-out pass at once instead of waiting.
#pragma once

#include <cstddef>
#include <cstdint>

namespace spielleitung {

// The bytes the line delivers from now on; echo: written bytes are read back first.
void spielen(const std::uint8_t* daten, std::size_t groesse, bool echo);
// Bytes of the script not read yet.
std::size_t uebrig();

} // namespace spielleitung
