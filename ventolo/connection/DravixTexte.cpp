#include "connection/DravixTexte.h"

#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"

#include <dxlink32.h>

#include <array>
#include <cstring>

namespace {

// The library writes at most 255 bytes and a zero into the buffer.
using TextPuffer = std::array<char, 260>;

QString ausPuffer(const TextPuffer& puffer) {
    return QString::fromUtf8(puffer.data(), qsizetype(strnlen(puffer.data(), 255)));
}

std::int16_t mitSprache(std::int32_t code) {
    return std::int16_t(code + Bibliothekssprache());
}

} // namespace

QString FehlerText(std::int16_t status) {
    TextPuffer puffer{};
    GetErrorMessageRet(mitSprache(status), puffer.data());
    // Before start-up has set the prefix the table's text serves.
    const QString prefix =
        shell().FehlerPrefix.isEmpty() ? LadeText(702) + QLatin1Char(' ') : shell().FehlerPrefix;
    return prefix + QString::number(status) + Doppelpunkt() + ausPuffer(puffer);
}

QString TypText(std::int32_t id) {
    TextPuffer puffer{};
    GetType(id, puffer.data());
    return ausPuffer(puffer);
}

QString EinheitText(std::int32_t code) {
    const auto textcode = BibliotheksTextcode(code);
    if (!textcode) {
        return UnbekannterText;
    }
    TextPuffer puffer{};
    GetUnit(*textcode, puffer.data());
    return ausPuffer(puffer);
}

QString MessartText(std::int32_t code) {
    const auto textcode = BibliotheksTextcode(code);
    if (!textcode) {
        return UnbekannterText;
    }
    TextPuffer puffer{};
    GetMeasurement(*textcode, puffer.data());
    return ausPuffer(puffer);
}

namespace {

template <class Abfrage> std::vector<CodeText> codeListe(Abfrage abfrage) {
    std::vector<CodeText> liste;
    for (std::int32_t code = 0; code <= 255; ++code) {
        TextPuffer puffer{};
        if (abfrage(mitSprache(code), puffer.data()) <= 0) {
            continue;
        }
        const QString text = ausPuffer(puffer);
        if (text != QLatin1String("?")) {
            liste.push_back({code, text});
        }
    }
    return liste;
}

} // namespace

std::vector<CodeText> Einheitenliste() {
    return codeListe([](std::int16_t code, char* puffer) { return GetUnit(code, puffer); });
}

std::vector<CodeText> Messartenliste() {
    return codeListe([](std::int16_t code, char* puffer) { return GetMeasurement(code, puffer); });
}

QString FehlerTextMesswert(double gespeicherterWert) {
    TextPuffer puffer{};
    GetErrorMessageFL(gespeicherterWert - 16352.0 + 100000000.0 + Bibliothekssprache(), puffer.data());
    return ausPuffer(puffer);
}

QString StatusText(std::int32_t statuswort, bool& hatFehler, bool& hohesBit) {
    QString text;
    for (int bit = 0; bit < 16; ++bit) {
        if (statuswort & (1 << bit)) {
            TextPuffer puffer{};
            GetStatusMessage(mitSprache(bit), puffer.data());
            text = ausPuffer(puffer);
        }
    }
    hohesBit = (statuswort & 0x8000) != 0;
    hatFehler = (statuswort & 0x7FFF) > 3;
    return text;
}
