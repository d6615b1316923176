#pragma once

#include <QString>
#include <cstdint>
#include <functional>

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
