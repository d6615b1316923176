#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <string>

#include "base/Texte.h"

// Text helpers shared by many windows: fixed and regional date texts,
// durations, short decimals, export numbers, path pieces, the interval input
// rule and the check of a date field and a time field. Date-times are OLE
// dates (OleDatum.h).

// Regional formats: date order iDate (0 month-day-year, 1 day-month-year,
// 2 year-month-day), iTime (1 = 24-hour clock), separators and decimal sign.
// The defaults are those used when the system says nothing.
struct Regionalwerte {
    int iTime = 1;
    int iDate = 1;
    QString sTime = QStringLiteral(":");
    QString sDate = QStringLiteral(".");
    QString sDecimal = QStringLiteral(",");
};

const Regionalwerte& regionalwerte();
void setzeRegionalwerte(const Regionalwerte& werte);
// The values a locale implies (short date and time formats, decimal point).
Regionalwerte RegionalwerteAusLocale(const QLocale& locale);

// Days of month 1-12 (February always 28); 0 for any other number.
int TageImMonat(int monat);

// DD.MM.YYYY hh:mm:ss whatever the locale, rounded to the second.
QString DatumZuText(double datum);
// The reverse; also takes DD.MM.YYYY alone (midnight). "0", an empty or
// unreadable text and an impossible date give 0.
double TextZuDatum(const QString& text);

// Date in the regional order and separator, two-digit day and month.
QString DatumText(double datum);
// Time of day hh:mm:ss with the regional separator.
QString ZeitText(double datum);

// Durations: "1 h 2 min 5 sec" (DauerText), with whole days first
// (DauerTextTage), and from minutes (MinutenText). Units come from the
// string table; a part that is zero is left out.
QString DauerText(std::int64_t sekunden);
QString DauerTextTage(std::int64_t sekunden);
QString MinutenText(std::int64_t minuten);

// "0", "0.0", "0.00" or "0.000" for 0, other, 2 and 3 places, rounded half
// away from zero, with the regional decimal sign.
QString KurzDezimalText(double wert, int dezimalstellen);

// Number text of the export files: " 12", "-3", "- 0" for a negative value
// above -1, then, when the fraction rounded to 6 places is not 0, the
// decimal character and the fraction's digits (" 12,5"). Integer parts of
// 1e15 and more in magnitude are written in exponent form (" 1E+307").
QString ZahlText(double wert, QChar dezimalzeichen);
// The same text appended as bytes (it is ASCII), for writers of millions of
// numbers; the decimal character must be ASCII too.
void HaengeZahlText(std::string& aus, double wert, char dezimalzeichen);
// Exponent form: at most 15 significant digits, no trailing zeros, "E", the
// exponent's sign and at least two digits, led by a blank or "-" ("-1,5E+15").
QString ExponentText(double wert, QChar dezimalzeichen);

// Path pieces; the folder separator is "/".
QString PfadOrdner(const QString& pfad); // before the last "/", empty without one
QString DateiName(const QString& pfad);  // after the last "/"
QString DateiTitel(const QString& pfad); // file name without its extension
// Shortens a path longer than maxLaenge by replacing folders from the end
// of the path backwards with "...": "/home/a/b/c/x.pv1" -> "/home/.../x.pv1".
QString KuerzePfad(const QString& text, int maxLaenge);

// Text of a zero-terminated byte buffer (UTF-8), at most 255 characters.
QString AnsiText(const QByteArray& bytes);

// Seconds of an interval typed as "1h30m", "90 min", "15 Sek", "2H 5S"; -1
// when it is no valid interval.
std::int64_t IntervallAusText(const QString& text);

// Checks a time field and a date field as typed in the dialogs: 0 valid, -1
// when either field holds "---", else the number of the text to show: 716
// (time not a time, or a day or more), 715 (date not a date or without a
// day), 717 (date before 1990-01-01). fehlerImDatum tells which field gets
// the focus.
int PruefeDatumZeit(const QString& zeitFeld, const QString& datumFeld, bool* fehlerImDatum = nullptr);
// The value of fields that PruefeDatumZeit accepted; 0 otherwise.
double DatumZeitAusFeldern(const QString& zeitFeld, const QString& datumFeld);

// ---- Language rules for texts that code puts together ----
// Each takes the language base of the string table (Sprachbasis); a base
// other than the four languages follows English, as the lookup does.

// A table entry that follows a count holds its forms separated by "|",
// singular first: two forms in German, English and French ("value|values"),
// three in Czech ("hodnota|hodnoty|hodnot" for 1, 2 to 4, and 0 or 5 and
// more). French counts 0 and 1 as singular. An entry without "|" serves every
// count; a missing form falls back to the last one given.
QString Zahlform(std::int64_t anzahl, const QString& formen, std::int16_t sprachbasis = Sprachbasis());
// The count, a blank and the form of text `nummer` for it: "5 hodnot".
QString MitAnzahl(std::int64_t anzahl, int nummer);

// A punctuation mark that code appends to a text: French sets a no-break
// space (U+00A0) before ":" and a narrow no-break space (U+202F) before "!",
// "?" and ";", as the French table does; the other languages add nothing.
QString Satzzeichen(QChar zeichen, std::int16_t sprachbasis = Sprachbasis());
// Satzzeichen(':') and a blank, between a label and what follows it.
QString Doppelpunkt(std::int16_t sprachbasis = Sprachbasis());

// A day of the month as it follows text 984 ("at the"): "15." in German and
// Czech, "15th" in English, "15" and "1er" in French. It follows the program
// language, not the system's date separator, which would give "15/".
QString TagImMonatText(int tag, std::int16_t sprachbasis = Sprachbasis());
// The name of a weekday (1 Monday .. 7 Sunday) in the program language.
QString WochentagName(int wochentag, std::int16_t sprachbasis = Sprachbasis());
// "on" and the weekday, as it follows "each week": "am Montag", "on Monday",
// "le lundi", and in Czech with the accusative "v pondělí", "ve středu".
QString AmWochentagText(int wochentag, std::int16_t sprachbasis = Sprachbasis());
