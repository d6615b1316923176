#pragma once

#include <QString>

// The error of a file operation as the program reports it: a number (0 =
// none) and a description, shown as "Error " + number + ": " + description.
// The numbers are the classic run-time error numbers callers compare with.
struct DateiFehler {
    int nummer = 0;
    QString beschreibung;

    explicit operator bool() const { return nummer != 0; }
    QString text() const;

    static DateiFehler ausErrno(int err);
};

inline constexpr int FehlerUngueltigerAufruf = 5;   // "Invalid procedure call or argument"
inline constexpr int FehlerNichtGenugSpeicher = 7;  // "Out of memory"
inline constexpr int FehlerDateiNichtGefunden = 53; // "File not found"
inline constexpr int FehlerEaGeraet = 57;           // "Device I/O error"
inline constexpr int FehlerDatentraegerVoll = 61;   // "Disk full"
inline constexpr int FehlerDateiende = 62;          // "Input past end of file"
inline constexpr int FehlerZugriff = 75;            // "Path/File access error"
inline constexpr int FehlerPfad = 76;               // "Path not found"

DateiFehler dateiFehler(int nummer);
