// Feeds arbitrary bytes to the view-file reader: it may refuse them or read
// a view, never crash or run unbounded; a view it reads must write a file
// that reads back as the same windows.
#include "views/Ansicht.h"
#include "views/ProfilDatei.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const QByteArray inhalt(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    const std::optional<ProfilDatei> datei = ProfilDatei::lesen(inhalt);
    if (!datei) {
        return 0;
    }
    const Ansicht a = AnsichtAusProfil(*datei);
    if (a.programm != AnsichtProgramm) {
        return 0;
    }
    if (a.logger.size() > std::size_t(AnsichtMaxFenster) ||
        a.funktionen.size() > std::size_t(AnsichtMaxFenster) ||
        a.diagramme.size() > std::size_t(AnsichtMaxFenster)) {
        std::abort();
    }
    const std::optional<ProfilDatei> wieder = ProfilDatei::lesen(AnsichtZuProfil(a).alsBytes());
    if (!wieder) {
        std::abort();
    }
    const Ansicht b = AnsichtAusProfil(*wieder);
    if (b.programm != a.programm || b.logger.size() != a.logger.size() ||
        b.funktionen.size() != a.funktionen.size() || b.diagramme.size() != a.diagramme.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < a.diagramme.size(); ++i) {
        if (b.diagramme[i].kurven.size() != a.diagramme[i].kurven.size() ||
            b.diagramme[i].labels.size() != a.diagramme[i].labels.size()) {
            std::abort();
        }
    }
    for (std::size_t i = 0; i < a.funktionen.size(); ++i) {
        if (b.funktionen[i].reihen.size() != a.funktionen[i].reihen.size()) {
            std::abort();
        }
    }
    return 0;
}
