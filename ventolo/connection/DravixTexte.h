#pragma once

// Library statuses, units, measuring kinds, device types, error values and
// status words as texts in the program's language (Bibliothekssprache).

#include <QString>
#include <cstdint>
#include <vector>

// A memory block that stayed short although the logger answered each time.
// No library code means this: the library's -26 (wrong count) names a
// collision, which would send the user looking for a second module.
constexpr std::int16_t StatusBlockZuKurz = -1001;

// FehlerPrefix ("Error "), the status with its sign, ": " and the library's
// text: "Error -23: ..." in English; the program's own StatusBlockZuKurz has
// its own message.
QString FehlerText(std::int16_t status);
// Device type name of a module ID.
QString TypText(std::int32_t id);
QString EinheitText(std::int32_t code);
QString MessartText(std::int32_t code);
// Every unit (measuring kind) code 0..255 the library names, with its text,
// in code order: the choices a logger input can be set to.
struct CodeText {
    std::int32_t code = 0;
    QString text;
};
std::vector<CodeText> Einheitenliste();
std::vector<CodeText> Messartenliste();
// Text of an error value as recorded data store it (16352 + n).
QString FehlerTextMesswert(double gespeicherterWert);

// The texts of the set bits of a status word; the text of the highest set bit
// is returned. hatFehler: the word without bit 15 is above 3; hohesBit: bit 15
// (battery warning) is set.
QString StatusText(std::int32_t statuswort, bool& hatFehler, bool& hohesBit);
