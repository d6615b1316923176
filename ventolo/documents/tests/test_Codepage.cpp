#include "DokumentTestHilfen.h"
#include "documents/Codepage.h"

#include <gtest/gtest.h>

namespace {

struct Fall {
    const char* name;
    AnsiCodepage seite;
    const char* text; // UTF-8
    QByteArray bytes;
};

// Expected bytes from the published code page charts.
TEST(Codepage, GermanAndCzechTextsConvertBothWays) {
    const Fall faelle[] = {
        {"German umlauts", AnsiCodepage::Windows1252, "Grüße aus Köln: Äöü ß",
         QByteArray("Gr\xFC\xDF"
                    "e aus K\xF6ln: \xC4\xF6\xFC \xDF")},
        {"degree, micro, euro", AnsiCodepage::Windows1252, "°C µS €",
         QByteArray("\xB0"
                    "C \xB5S \x80")},
        {"Czech pangram", AnsiCodepage::Windows1250, "Příliš žluťoučký kůň",
         QByteArray("P\xF8\xED"
                    "li\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2")},
        {"Czech capitals", AnsiCodepage::Windows1250, "ŘŠČŽĚŮ", QByteArray("\xD8\x8A\xC8\x8E\xCC\xD9")},
        {"degree in 1250", AnsiCodepage::Windows1250, "°C",
         QByteArray("\xB0"
                    "C")},
        {"line breaks", AnsiCodepage::Windows1252, "a\r\nb", QByteArray("a\r\nb")},
    };
    for (const Fall& f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        EXPECT_EQ(ZuAnsi(text, f.seite), f.bytes) << f.name;
        EXPECT_EQ(AusAnsi(f.bytes, f.seite), text) << f.name;
    }
}

TEST(Codepage, CharactersTheCodePageCannotHoldBecomeQuestionMarks) {
    const Fall faelle[] = {
        {"Czech letters in 1252", AnsiCodepage::Windows1252, "Řž", QByteArray("?\x9E")},
        {"German sharp s in 1250", AnsiCodepage::Windows1250, "ßà", QByteArray("\xDF?")},
        {"CJK", AnsiCodepage::Windows1252, "日本", QByteArray("??")},
        {"outside the basic plane is one character", AnsiCodepage::Windows1252, "a😀b", QByteArray("a?b")},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(ZuAnsi(QString::fromUtf8(f.text), f.seite), f.bytes) << f.name;
    }
}

TEST(Codepage, EveryByteSurvivesAReadAndAWrite) {
    QByteArray alle;
    for (int b = 0; b < 256; ++b) {
        alle.append(static_cast<char>(b));
    }
    for (AnsiCodepage seite : {AnsiCodepage::Windows1252, AnsiCodepage::Windows1250}) {
        const QString text = AusAnsi(alle, seite);
        EXPECT_EQ(text.size(), 256);
        EXPECT_EQ(ZuAnsi(text, seite), alle);
    }
}

TEST(Codepage, CzechProgramLanguageSelectsWindows1250) {
    SpracheUndTexte sprache;
    EXPECT_EQ(DateiCodepage(), AnsiCodepage::Windows1252);
    setzeSprachbasis(BasisTschechisch);
    EXPECT_EQ(DateiCodepage(), AnsiCodepage::Windows1250);
    setzeSprachbasis(BasisDeutsch);
    EXPECT_EQ(DateiCodepage(), AnsiCodepage::Windows1252);
}

} // namespace
