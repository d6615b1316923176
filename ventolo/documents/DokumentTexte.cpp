#include "documents/DokumentTexte.h"

#include <dxlink32.h>

namespace {

DokumentTexte bibliothek() {
    DokumentTexte t;
    t.einheit = [](int code) {
        return BibliotheksText([code](char* p) { return GetUnit(static_cast<std::int16_t>(code), p); });
    };
    t.messart = [](int code) {
        return BibliotheksText(
            [code](char* p) { return GetMeasurement(static_cast<std::int16_t>(code), p); });
    };
    t.loggerTyp = [](std::uint32_t id) {
        return BibliotheksText([id](char* p) { return GetType(static_cast<std::int32_t>(id), p); }).trimmed();
    };
    t.fehler = [](double wert) {
        return BibliotheksText([wert](char* p) { return GetErrorMessageFL(wert, p); });
    };
    return t;
}

DokumentTexte& texte() {
    static DokumentTexte t = bibliothek();
    return t;
}

} // namespace

const DokumentTexte& dokumentTexte() {
    return texte();
}

void setzeDokumentTexte(DokumentTexte neu) {
    DokumentTexte& t = texte();
    t.einheit = neu.einheit ? std::move(neu.einheit) : [](int) { return QString(); };
    t.messart = neu.messart ? std::move(neu.messart) : [](int) { return QString(); };
    t.loggerTyp = neu.loggerTyp ? std::move(neu.loggerTyp) : [](std::uint32_t) { return QString(); };
    t.fehler = neu.fehler ? std::move(neu.fehler) : [](double) { return QString(); };
}

void setzeBibliotheksTexte() {
    texte() = bibliothek();
}
