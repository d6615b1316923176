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

} // namespace

void InstalliereBibliotheksTexte() {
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
    setzeDokumentTexte(std::move(t));
}
