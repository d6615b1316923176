#pragma once

// The program's string table: every user-visible text of ventolo is fetched
// here by number. The tables are text files compiled in as Qt resources
// (prefix "/texte"), one per language plus one for the language-neutral
// texts, parsed once on first use.

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Language bases of the string table (text n of a language is n + base).
inline constexpr std::int16_t BasisDeutsch = 1000;
inline constexpr std::int16_t BasisEnglisch = 2000;
inline constexpr std::int16_t BasisTschechisch = 3000;
inline constexpr std::int16_t BasisFranzoesisch = 5000;

// Language offsets that dxlink32 expects added to every text code.
inline constexpr std::int16_t BibliothekDeutsch = 0;
inline constexpr std::int16_t BibliothekEnglisch = 4096;
inline constexpr std::int16_t BibliothekTschechisch = 8192;
inline constexpr std::int16_t BibliothekFranzoesisch = 16384;

// Text n + Sprachbasis. A number missing in the current language falls back
// to the English text of the same number, and a number missing everywhere
// gives the visible marker "[text <absolute number>]", so a gap in a
// translation never stops an operation.
QString LadeText(int nummer);

// Text by absolute number: 0..999 are the language-neutral texts (0, 1, 2, 4:
// captions of the language buttons), 1000.. the language blocks (1708, 2708,
// 3708, 5708 are the language question in each language). Same fallback.
QString LadeTextAbsolut(int nummer);

// True when the table itself holds the absolute number (no fallback).
bool TextVorhanden(int absoluteNummer);

// Process-wide language state. Sprachbasis is read-only after start-up except
// in the language dialog; Bibliothekssprache is added to dxlink32 text codes.
std::int16_t Sprachbasis();
void setzeSprachbasis(std::int16_t basis);
std::int16_t Bibliothekssprache();
void setzeBibliothekssprache(std::int16_t offset);
// Back to the language the process starts in, before the stored one is read:
// English, and not the first start.
void SpracheZuruecksetzen();

// A unit or measuring-kind code of a file or a logger as the library's text
// code in the program's language; nothing for a code outside the library's
// tables (0 to 4095), whose text is UnbekannterText. A far-off code must
// neither overflow nor wrap into another language's texts.
std::optional<std::int16_t> BibliotheksTextcode(std::int32_t code);
// What the library shows for a code it has no text for.
inline const QString UnbekannterText = QStringLiteral("?");

// True only while the language dialog is shown because no language is stored.
bool ErsterStart();
void setzeErsterStart(bool ersterStart);

// Mapping between the stored code, the table base and the library offset.
// "DEU" -> 1000, "ENG" -> 2000, "CZ" -> 3000, "FRA" -> 5000, anything else
// (including "NONE" and unknown values) -> 2000.
std::int16_t SprachbasisAusCode(const QString& code);
// 1000 -> "DEU", 3000 -> "CZ", 5000 -> "FRA", any other base -> "ENG".
QString SprachcodeAusBasis(std::int16_t basis);
// 1000 -> 0, 3000 -> 8192, 5000 -> 16384, any other base -> 4096.
std::int16_t BibliotheksspracheAusBasis(std::int16_t basis);

// The language chosen with button index 0..3 of the language dialog (German,
// English, French, Czech); any other index gives English.
struct SprachWahl {
    std::int16_t basis;
    std::int16_t bibliothek;
};
SprachWahl SpracheFuerKnopf(int index);

// Parsing of one table file, exposed so the files themselves can be checked.
// Lines are "number<TAB>text"; blank lines and lines starting with '#' are
// ignored; in the text \n, \r, \t and \\ are escapes, everything else is
// literal. Numbers outside [minNummer, maxNummer], lines without a TAB or
// number and repeated numbers are reported in fehler (one message per line)
// and left out (a repeat keeps the first text).
QMap<int, QString> LeseTextTabelle(const QByteArray& inhalt, int minNummer, int maxNummer,
                                   QStringList* fehler = nullptr);
QString EntschluesseleText(QStringView roh);

// The resource file of each language block, e.g. ":/texte/eng.txt" for 2000.
QString TabellenDatei(std::int16_t basis);
