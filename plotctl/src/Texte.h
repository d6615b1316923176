#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include "plotctl/plotctl_export.h"

namespace plotctl {

inline constexpr int SpracheDeutsch = 1000;
inline constexpr int SpracheEnglisch = 2000;
inline constexpr int SpracheTschechisch = 3000;
inline constexpr int SpracheFranzoesisch = 5000;

// Numbers of the control's texts; the text shown is base + number.
enum TextNr : int {
    T_ZoomAlles = 1,
    T_ZoomZurueck = 2,
    T_Cursor = 3,
    T_Legende = 4,
    T_Symbole = 5,
    T_KurveHinzufuegen = 6,
    T_KurvenLoeschen = 7,
    T_LabelHinzufuegen = 8,
    T_Einstellungen = 9,
    T_Schliessen = 10,
    T_LabelsLoeschen = 11,
    T_Umbenennen = 12,
    T_Ok = 20,
    T_Abbrechen = 21,
    T_DlgLabel = 30,
    T_Kurve = 31,
    T_Punkt = 32,
    T_Text = 33,
    T_Zeit = 34,
    T_Wert = 35,
    T_DlgKurvenLoeschen = 40,
    T_KurvenAuswahl = 41,
    T_DlgLabelsLoeschen = 45,
    T_LabelsAuswahl = 46,
    T_DlgUmbenennen = 50,
    T_Titel = 51,
    T_DlgEinstellungen = 60,
    T_Gitter = 61,
    T_Linienbreite = 62,
    T_Messbereich = 63,
    T_KeinWert = 80,
    T_KeineKurven = 81,
    T_KeineLabels = 82,
};

// Reads one language file: "number<TAB>text" per line, "#" starts a comment line, "\n", "\t"
// and "\\" are escapes. Lines that do not fit are skipped and listed (1-based) in `fehler`.
PLOTCTL_EXPORT QHash<int, QString> leseTextDatei(QStringView inhalt, QList<int>* fehler = nullptr);

// The base for a code a host passes; unknown codes fall back to English.
PLOTCTL_EXPORT int sprachBasis(int code);

// Text `nummer` (base included) from the compiled-in tables; empty when there is none.
PLOTCTL_EXPORT QString ladeText(int nummer);

} // namespace plotctl
