#include "documents/DokumentTexte.h"

#include <dxlink32.h>

namespace {

// The library writes UTF-8 into a 256-byte buffer and returns the length.
QString ausPuffer(const char* puffer, int laenge) {
    if (laenge <= 0) {
        return QString();
    }
    return QString::fromUtf8(puffer, qMin(laenge, 255));
}

DokumentTexte bibliothek() {
    DokumentTexte t;
    t.einheit = [](int code) {
        char puffer[256] = {};
        return ausPuffer(puffer, GetUnit(static_cast<std::int16_t>(code), puffer));
    };
    t.messart = [](int code) {
        char puffer[256] = {};
        return ausPuffer(puffer, GetMeasurement(static_cast<std::int16_t>(code), puffer));
    };
    t.loggerTyp = [](std::uint32_t id) {
        char puffer[256] = {};
        return ausPuffer(puffer, GetType(static_cast<std::int32_t>(id), puffer)).trimmed();
    };
    t.fehler = [](double wert) {
        char puffer[256] = {};
        return ausPuffer(puffer, GetErrorMessageFL(wert, puffer));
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
