#pragma once

#include "documents/Codepage.h"
#include "documents/DateiFehler.h"
#include "documents/LoggerDokument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The binary data files: ".pv1" holds a logger document or the series of a
// function window (the header line tells which), ".pvf" is the older
// single-channel logger format, which is only read. All numbers are
// little-endian; texts are single bytes in the file code page.

// Kinds of data file.
enum DateiArt : int { DateiUnbekannt = 0, DateiAltesFormat = 1, DateiLogger = 2, DateiFunktion = 3 };

inline constexpr int DatenDateiVersion = 4;
// The fixed part of the layout has room for this many series.
inline constexpr int MaxDateiSerien = 13;
inline constexpr int MaxAltDateiWerte = 48000;

// Progress of a long read or write in percent, 0..100.
using Fortschritt = std::function<void(int prozent)>;
// Where a writer puts its bytes; false stops the writer.
using Ausgabe = std::function<bool(const char* daten, std::size_t laenge)>;

// Outcome of reading a data file: a text of the string table that explains
// the refusal (724 unknown format, 791 invalid old file), or an error with
// number and description, or nothing when the file was read.
struct LeseErgebnis {
    int textNummer = 0;
    DateiFehler fehler;
    bool ok() const { return textNummer == 0 && !fehler; }
};

// ---- Recognition ------------------------------------------------------------------------

// The kind by the first bytes (at most 50 are looked at) and the path's extension.
int DateiArtAusKopf(QByteArrayView anfang, const QString& pfad);
// The kind of the file at pfad. An unknown kind shows text 724 (title text 5),
// an unreadable file its error (title text 260); both give 0.
int DateiTypErmitteln(const QString& pfad);

// ---- Logger documents ---------------------------------------------------------------------

// Writes the document in the current layout. A document of more than 13
// series, which the layout cannot hold, is refused (error 5) before a byte is
// written.
DateiFehler SchreibeLoggerDaten(const LoggerDokument& dokument, const Ausgabe& ausgabe, AnsiCodepage seite,
                                const Fortschritt& fortschritt = {});
QByteArray LoggerDatenBytes(const LoggerDokument& dokument, AnsiCodepage seite,
                            DateiFehler* fehler = nullptr);

// Reads a ".pv1" logger file into a freshly created document (its Filename
// set by the caller). Every count and position is checked against the size.
LeseErgebnis LeseLoggerDaten(QByteArrayView inhalt, LoggerDokument& dokument, AnsiCodepage seite,
                             const Fortschritt& fortschritt = {});
// Reads an old ".pvf" file into a freshly created document.
LeseErgebnis LeseAltDaten(QByteArrayView inhalt, LoggerDokument& dokument, AnsiCodepage seite);

// The logger window's save: writes the document to pfad (atomically: on any
// error the old file stays intact), then clears Geaendert and adds the path to
// the recent files. On error, when meldungBeiFehler is set, shows "Error " +
// number + ": " + description (stop icon, title text 6). Returns 0 or the
// error number.
int FILE_DateiSpeichern(LoggerDokument& dokument, const QString& pfad, bool meldungBeiFehler,
                        const Fortschritt& fortschritt = {});

// Reads the document's Filename: a path ending in ".pvf" (any case) as the
// old format, any other as a data file. Shows what went wrong (text 724 with
// the exclamation icon, text 791 with title text 5, or "Error " + number +
// ": " + description with the stop icon and title text 260, or text 5 for the
// old format) and returns false; on success the document is loaded,
// unmodified.
bool DateiLesen(LoggerDokument& dokument, const Fortschritt& fortschritt = {});

// ---- Function windows -----------------------------------------------------------------------

struct FunktionsSerie {
    QString einheit;
    QString name;
    std::int16_t dp = 0;
};

struct FunktionsDatei {
    DatenKopf kopf;
    QString name;
    QString kommentar;                  // the window's comment box
    std::vector<FunktionsSerie> serien; // S entries
    std::vector<double> werte;          // record by record, S values each
    // False when a read file ended before the units and names of its series.
    bool serienTexteGelesen = true;
};

DateiFehler SchreibeFunktionsDaten(const FunktionsDatei& daten, const Ausgabe& ausgabe, AnsiCodepage seite,
                                   const Fortschritt& fortschritt = {});
QByteArray FunktionsDatenBytes(const FunktionsDatei& daten, AnsiCodepage seite,
                               DateiFehler* fehler = nullptr);
LeseErgebnis LeseFunktionsDaten(QByteArrayView inhalt, FunktionsDatei& daten, AnsiCodepage seite,
                                const Fortschritt& fortschritt = {});

// Atomic write of a function file; 0 or the error (no message shown).
DateiFehler SpeichereFunktionsDatei(const FunktionsDatei& daten, const QString& pfad,
                                    const Fortschritt& fortschritt = {});
// Reads a function file, showing failures as DateiLesen does; false on failure.
bool FunktionsDateiLesen(const QString& pfad, FunktionsDatei& daten, const Fortschritt& fortschritt = {});

// ---- The old format's check word --------------------------------------------------------------
//
// An exclusive-or of 32-bit terms: the ID, the further time at offset 208,
// the interval, the start time, and one term per value with its record number
// j (1..N). Times enter as whole seconds, values in thousandths, each rounded
// to the nearest integer and taken modulo 2^32 (0 when not finite or beyond
// 64 bits). The stored value of record j is the measured value + j * step.
namespace altformat {
inline constexpr std::uint32_t IdFaktor = 0x9E37u, IdSummand = 0x1F3Bu;
inline constexpr std::uint32_t ZeitFaktor = 0x2C1Bu, ZeitSummand = 0x0D15u;
inline constexpr std::uint32_t IntervallFaktor = 0x6A09u, IntervallSummand = 0x0B7Fu;
inline constexpr std::uint32_t StartFaktor = 0x4F1Bu, StartSummand = 0x2545u;
inline constexpr std::uint32_t WertFaktor = 0x0101u, WertSummand = 0x3779u;
inline constexpr double WertSchritt = 0.125;

// Term of a value: ganz(stored * 1000) * (WertFaktor + j) + j * WertSummand.
std::uint32_t Pruefwort(std::uint32_t id, double zeit2, std::int16_t intervall, double start,
                        const std::vector<double>& gespeicherteWerte);
} // namespace altformat

// Rounds to 8 decimal places, ties to even (values too large to carry 8
// places are kept as they are).
double RundeAchtStellen(double wert);
