#pragma once

#include "functions/FunktionsDefinition.h"
#include "views/ProfilDatei.h"

#include <QString>
#include <optional>
#include <vector>

// What a view file records of the open windows, and its translation to and
// from the profile file's sections "MDI", "Logger" n, "Funktionen" n and
// "Diagramm" n. Positions and sizes are in twips.

// The text that marks a file as a view file.
inline const QString AnsichtProgramm = QStringLiteral("Ventolo32bit");

// A window's state (0 normal, 1 minimised, 2 maximised) and placement; a
// placement value missing from the file stays empty.
struct FensterPlatz {
    int zustand = 0;
    std::optional<int> oben, links, breite, hoehe;
};

struct AnsichtLogger {
    // Saving: the window's slot. Reading: the section's "Index" (0 = left out).
    int slot = 0;
    QString name; // the display name (MyName)
    int adresse = 0;
    std::optional<QString> pfad; // a data-file window
    QString verbindung;          // a live logger's connection
    int tab = 0;
    int daten = 0;
    FensterPlatz platz;
    bool mehrfach = false;
    int mehrfachNr = 0;
};

struct AnsichtFunktion {
    int slot = 0;                // as for loggers
    std::optional<QString> pfad; // a function-file window: no definitions
    QString name;
    // quellen[].fenster: saving the source window's slot, reading the
    // source's logger section number.
    std::vector<FunktionsDefinition> reihen;
    int tab = 0;
    int daten = 0;
    FensterPlatz platz;
};

struct AnsichtKurve {
    // Saving the source window's slot, reading its section number.
    int quelle = 0;
    int serie = 0;
    int art = 0; // 0 logger, 1 function
};

struct AnsichtGruppenZoom {
    int gruppe = 0;
    double ymin = 0.0;
    double ymax = 0.0;
};

struct AnsichtLabel {
    QString text;
    int gruppe = 0;
    int serie = 0;
    int punkt = 0;
};

struct AnsichtDiagramm {
    FensterPlatz platz;
    bool toolbar = true;
    std::vector<AnsichtKurve> kurven;
    // The zoomed time range as the file has it (date-time texts in the
    // user's regional format); empty when no group was zoomed.
    std::optional<QString> xmin, xmax;
    std::vector<AnsichtGruppenZoom> zooms;
    QString name;
    bool cursor = false;
    bool legende = false;
    bool symbole = false;
    bool xall = true;
    std::vector<AnsichtLabel> labels;
};

struct Ansicht {
    QString version;  // "7.24.0"
    QString programm; // AnsichtProgramm for a view file
    FensterPlatz hauptfenster;
    int port = 0;
    std::vector<AnsichtLogger> logger;
    std::vector<AnsichtFunktion> funktionen;
    std::vector<AnsichtDiagramm> diagramme;
};

// Bounds of what a view is read with: more sections or entries than these
// are left out (the program never writes as many).
inline constexpr int AnsichtMaxFenster = 240;
inline constexpr int AnsichtMaxKurven = 200;
inline constexpr int AnsichtMaxLabels = 99;
inline constexpr int AnsichtMaxKonstanten = 16;

// The sections of a view in the file's order. Sources named by slot become
// the section numbers of their windows.
ProfilDatei AnsichtZuProfil(const Ansicht& ansicht);
// A view as the file holds it; programm tells whether it is one at all.
Ansicht AnsichtAusProfil(const ProfilDatei& datei);

// True when the file was written before version 7.13, whose logger tabs
// were counted one lower. This program's own version line starts below 7.13
// and never counted that way: a version up to `eigene` (the running
// program's) is one of its own files.
bool AlteAnsichtVersion(const QString& version, const QString& eigene);

// A date-time (OLE date) as the view writes it: date and time in the user's
// regional format; and back, nothing when the text is no date-time.
QString AnsichtDatumText(double datum);
std::optional<double> AnsichtDatumAusText(const QString& text);

// A number with the regional decimal sign, and back (the regional sign or a
// point); nothing when the text is no number.
QString AnsichtZahlText(double wert);
std::optional<double> AnsichtZahlAusText(const QString& text);
