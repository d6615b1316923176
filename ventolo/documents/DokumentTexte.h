#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The device library's text tables as the documents use them: unit and
// measuring-kind texts by code, the device type name by module ID and the
// text of a recorded error value. The codes passed already carry the
// library language offset. ventolo_core does not link the library itself;
// the program installs lookups that call it (InstalliereBibliotheksTexte),
// tests install their own.
struct DokumentTexte {
    std::function<QString(int code)> einheit;
    std::function<QString(int code)> messart;
    std::function<QString(std::uint32_t id)> loggerTyp;
    std::function<QString(double wert)> fehler;
};

// The lookups in force. Before anything is installed every lookup gives an
// empty text.
const DokumentTexte& dokumentTexte();
void setzeDokumentTexte(DokumentTexte texte);

// The lookups of the device library (defined with the program's windows,
// which link it).
void InstalliereBibliotheksTexte();
