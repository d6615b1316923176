#include "connection/DravixTexte.h"

#include "base/Globales.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"

#include <dxlink32.h>

#include "documents/DokumentTexte.h"

namespace {

std::int16_t mitSprache(std::int32_t code) {
    return std::int16_t(code + Bibliothekssprache());
}

} // namespace

QString FehlerText(std::int16_t status) {
    if (status == StatusBlockZuKurz) {
        return LadeText(584);
    }
    const QString text =
        BibliotheksText([status](char* p) { return GetErrorMessageRet(mitSprache(status), p); });
    // Before start-up has set the prefix the table's text serves.
    const QString prefix =
        shell().FehlerPrefix.isEmpty() ? LadeText(702) + QLatin1Char(' ') : shell().FehlerPrefix;
    return prefix + QString::number(status) + Doppelpunkt() + text;
}

QString TypText(std::int32_t id) {
    return BibliotheksText([id](char* p) { return GetType(id, p); });
}

QString EinheitText(std::int32_t code) {
    const auto textcode = BibliotheksTextcode(code);
    if (!textcode) {
        return UnbekannterText;
    }
    return BibliotheksText([&textcode](char* p) { return GetUnit(*textcode, p); });
}

QString MessartText(std::int32_t code) {
    const auto textcode = BibliotheksTextcode(code);
    if (!textcode) {
        return UnbekannterText;
    }
    return BibliotheksText([&textcode](char* p) { return GetMeasurement(*textcode, p); });
}

namespace {

template <class Abfrage> std::vector<CodeText> codeListe(Abfrage abfrage) {
    std::vector<CodeText> liste;
    for (std::int32_t code = 0; code <= 255; ++code) {
        const QString text = BibliotheksText([&](char* p) { return abfrage(mitSprache(code), p); });
        if (!text.isEmpty() && text != QLatin1String("?")) {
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
    return BibliotheksText([gespeicherterWert](char* p) {
        return GetErrorMessageFL(gespeicherterWert - 16352.0 + 100000000.0 + Bibliothekssprache(), p);
    });
}

QString StatusText(std::int32_t statuswort, bool& hatFehler, bool& hohesBit) {
    QString text;
    for (int bit = 0; bit < 16; ++bit) {
        if (statuswort & (1 << bit)) {
            text = BibliotheksText([bit](char* p) { return GetStatusMessage(mitSprache(bit), p); });
        }
    }
    hohesBit = (statuswort & 0x8000) != 0;
    hatFehler = (statuswort & 0x7FFF) > 3;
    return text;
}
