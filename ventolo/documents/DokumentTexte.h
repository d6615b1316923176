#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>

// One text call of the device library (GetUnit, GetType, ...): it writes
// UTF-8 and a zero into the buffer and returns the text's byte length. Every
// such call goes through here, so that buffer and length are handled one way.
template <class Aufruf> QString BibliotheksText(Aufruf&& aufruf) {
    std::array<char, 260> puffer{};
    const int laenge = static_cast<int>(aufruf(puffer.data()));
    if (laenge <= 0) {
        return QString();
    }
    return QString::fromUtf8(puffer.data(),
                             qsizetype(strnlen(puffer.data(), std::size_t(std::min(laenge, 255)))));
}

// The device library's text tables as the documents use them: unit and
// measuring-kind texts by code, the device type name by module ID and the
// text of a recorded error value. The codes passed already carry the
// library language offset. They ask the device library unless a test has
// installed lookups of its own.
struct DokumentTexte {
    std::function<QString(int code)> einheit;
    std::function<QString(int code)> messart;
    std::function<QString(std::uint32_t id)> loggerTyp;
    std::function<QString(double wert)> fehler;
};

// The lookups in force: the device library's until others are installed. A
// lookup left empty in an installed set gives empty texts.
const DokumentTexte& dokumentTexte();
void setzeDokumentTexte(DokumentTexte texte);

// Back to the device library's lookups.
void setzeBibliotheksTexte();
