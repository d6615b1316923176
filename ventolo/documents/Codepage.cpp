#include "documents/Codepage.h"

#include "base/Texte.h"

#include <array>

namespace {

#include "documents/CodepageTabellen.inc"

const char16_t* tabelle(AnsiCodepage seite) {
    return seite == AnsiCodepage::Windows1250 ? kWindows1250 : kWindows1252;
}

// Reverse lookup for 0x80..0xFF, built once per code page.
struct Rueckweg {
    std::array<std::pair<char16_t, unsigned char>, 128> paare{};
    explicit Rueckweg(const char16_t* t) {
        for (int i = 0; i < 128; ++i) {
            paare[static_cast<std::size_t>(i)] = {t[i], static_cast<unsigned char>(0x80 + i)};
        }
    }
    int suche(char32_t zeichen) const {
        for (const auto& [uni, byte] : paare) {
            if (uni == zeichen) {
                return byte;
            }
        }
        return -1;
    }
};

const Rueckweg& rueckweg(AnsiCodepage seite) {
    static const Rueckweg w1252(kWindows1252);
    static const Rueckweg w1250(kWindows1250);
    return seite == AnsiCodepage::Windows1250 ? w1250 : w1252;
}

} // namespace

AnsiCodepage DateiCodepage() {
    return Sprachbasis() == BasisTschechisch ? AnsiCodepage::Windows1250 : AnsiCodepage::Windows1252;
}

QByteArray ZuAnsi(const QString& text, AnsiCodepage seite) {
    const Rueckweg& weg = rueckweg(seite);
    QByteArray aus;
    aus.reserve(text.size());
    // Walk code points, so a character outside the basic plane becomes one "?".
    for (char32_t zeichen : text.toUcs4()) {
        if (zeichen < 0x80) {
            aus.append(static_cast<char>(zeichen));
            continue;
        }
        const int byte = weg.suche(zeichen);
        aus.append(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return aus;
}

QString AusAnsi(QByteArrayView bytes, AnsiCodepage seite) {
    const char16_t* t = tabelle(seite);
    QString aus;
    aus.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        aus.append(b < 0x80 ? QChar(b) : QChar(t[b - 0x80]));
    }
    return aus;
}
