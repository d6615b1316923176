// The text tables on both sides: the library's text exports with any code,
// module ID or error value (each text must fit the 256-byte buffer a caller
// passes and its length must be the one returned), and the program's string
// table reader (shared by the program and the controls) with any file content.
#include "dxlink32.h"

#include <texttabelle/TextTabelle.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A canary after the buffer the caller owns shows a text that ran over it.
struct Puffer {
    std::array<char, 256> text{};
    std::array<char, 16> waechter{};
};

void pruefe(const Puffer& p, std::size_t laenge) {
    if (laenge >= p.text.size() || std::strlen(p.text.data()) != laenge)
        std::abort();
    for (char c : p.waechter)
        if (c != 0x5A)
            std::abort();
}

template <typename F> void mitPuffer(F&& f) {
    Puffer p;
    p.waechter.fill(0x5A);
    const std::size_t laenge = f(p.text.data());
    pruefe(p, laenge);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse >= 8) {
        std::int16_t code;
        std::int32_t id;
        double wert;
        std::memcpy(&code, daten, 2);
        std::memcpy(&id, daten + 2, 4);
        mitPuffer([&](char* t) { return std::size_t(GetMeasurement(code, t)); });
        mitPuffer([&](char* t) { return std::size_t(GetStatusMessage(code, t)); });
        mitPuffer([&](char* t) { return std::size_t(GetUnit(code, t)); });
        mitPuffer([&](char* t) { return std::size_t(GetErrorMessageRet(code, t)); });
        mitPuffer([&](char* t) { return std::size_t(GetType(id, t)); });
        if (groesse >= 16) {
            std::memcpy(&wert, daten + 8, 8);
            mitPuffer([&](char* t) {
                const std::int16_t n = GetErrorMessageFL(wert, t);
                if (n < 0)
                    std::abort();
                return std::size_t(n);
            });
        }
    }

    const QString inhalt =
        QString::fromUtf8(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    QList<texttabelle::Zeilenfehler> fehler;
    const QMap<int, QString> tabelle = texttabelle::lese(inhalt, 1000, 1999, &fehler);
    for (auto it = tabelle.begin(); it != tabelle.end(); ++it)
        if (it.key() < 1000 || it.key() > 1999)
            std::abort();
    // The controls' tables take every number.
    QList<int> zeilen;
    (void)texttabelle::leseAlsHash(inhalt, &zeilen);
    return 0;
}
