#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>

// The user's program settings: one INI store per user (application
// "Ventolo", ~/.config/Ventolo/Ventolo.ini), addressed as section -> key ->
// text, every key with its default when missing. Flags are stored as "-1" /
// "0", check-box states as "1" / "0". Logic only: where start-up must show a
// dialog, the caller passes it in.

// ---- The store ----------------------------------------------------------------

// The folder of Ventolo.ini and ConnectionsStore.ini. Defaults to
// $XDG_CONFIG_HOME/Ventolo (~/.config/Ventolo); tests point it at a
// temporary profile. An empty text restores the default.
void setzeEinstellungsOrdner(const QString& ordner);
QString einstellungsOrdner();
QString einstellungsDatei();        // .../Ventolo.ini
QString verbindungsSpeicherDatei(); // .../ConnectionsStore.ini (the connection list's own store)

// A handle on the program's store, for modules that keep their own section
// there (automatic-reading jobs).
std::unique_ptr<QSettings> oeffneEinstellungen();

// The name of a settings area as the message of text 784 appends it: " (Paths)"
// for text 432.
QString EinstellungsBereich(int text);

// Writes through schreiben, then flushes the store. When the store cannot be
// written, shows text 784 + bereich + CR + error number + ": " + description
// (stop icon, title "Ventolo") and returns false; nothing is retried.
bool SchreibeEinstellungen(const QString& bereich, const std::function<void(QSettings&)>& schreiben);

// Flag text as the store reads it: "-1"/"0" and any number (non-zero is
// True), "True"/"False"; anything else gives the default.
bool TextAlsFlag(const QString& text, bool vorgabe);
inline QString FlagText(bool wert) {
    return wert ? QStringLiteral("-1") : QStringLiteral("0");
}

// ---- Start-up and exit ----------------------------------------------------------

// Values read at start-up and written back at exit.
struct Programmeinstellungen {
    QString verzeichnisAnsicht;    // "Directories" "view"
    QString verzeichnisDaten;      // "Directories" "data"
    bool legenden = true;          // "Options" "Legends"
    bool autoZeitabgleich = false; // "Options" "AutoRealTimeSync"
    int anzahlVerbindungen = 0;    // "Count" of the connection list's store
};
Programmeinstellungen& programmeinstellungen();

// The dialogs start-up may need: the language dialog (no language stored
// yet) and the connection dialog in configure mode (no connection stored).
struct StartDialoge {
    std::function<void()> sprachDialog;
    std::function<void()> verbindungsDialog;
};

// Start-up, in this order: directories, regional values, language (may show
// the language dialog), the number of stored connections (none: the
// connection dialog), legends and automatic clock setting.
void LeseProgrammEinstellungen(const StartDialoge& dialoge);

// The regional values: the system locale, each value overridable in the
// section "intl" of the store (keys iTime, iDate, sTime, sDate, sDecimal).
// Sets regionalwerte() (TextHilfen.h).
void LeseRegionalwerte();

// The language stored in "International" "Language": sets Sprachbasis;
// "NONE" (nothing stored) shows the language dialog as a first start.
void LeseSprache(const std::function<void()>& sprachDialog);
// Stores the code of the current Sprachbasis ("DEU", "ENG", "CZ", "FRA").
bool SpeichereSprache();

// Main window placement, in twips. State 0 normal, 1 minimised, 2 maximised.
struct Fenstereinstellungen {
    int zustand = 2;
    int breite = 9000;
    int hoehe = 6000;
    int oben = 0;
    int links = 0;
    std::uint32_t nurLeseFarbe = 14811135; // BGR, E1FFFF
};
// A stored minimised state is not restored: it reads as normal.
Fenstereinstellungen LeseFensterEinstellungen();
// Always writes the state; size and position only for the normal state.
bool SpeichereFensterEinstellungen(const Fenstereinstellungen& f);

// Directories are written only when not blank.
bool SpeichereVerzeichnisse();
// Where a file dialog starts: the stored folder, or while none is stored the
// user's documents folder (home when there is none), never the program's own.
QString DialogStartVerzeichnis(const QString& gespeichert);
bool SpeichereOptionen();

// ---- Options of single dialogs -----------------------------------------------------

// "OpenInterface" "Fast" (16-bit, default 1). A read error is shown.
int LeseSchnittstellenOption();
bool SpeichereSchnittstellenOption(int schnell);

struct Kommentarvorlage {
    bool automatisch = false;
    bool ueberschreiben = false;
    QString datei;
};
Kommentarvorlage LeseKommentarVorlage();
bool SpeichereKommentarVorlage(const Kommentarvorlage& k);

struct Exporteinstellungen {
    int spaltentrenner = 2;
    int dezimalpunkt = 2; // 1 ",", 2 "."
    int zeilenende = 3;
    int datumsformat = 1;
    int datumsformatUnix = 0;
};
// The decimal-point default follows the regional decimal sign while no
// value is stored.
Exporteinstellungen LeseExportEinstellungen();
bool SpeichereExportEinstellungen(const Exporteinstellungen& e);

struct Druckeinstellungen {
    QString randOben = QStringLiteral("5");
    QString randUnten = QStringLiteral("5");
    QString randLinks = QStringLiteral("15");
    QString randRechts = QStringLiteral("5");
    int ausrichtung = 1;  // 1 portrait, 2 landscape
    int papierformat = 9; // printer paper code, 9 = A4
    int druckdatum = 1;   // check values 1 / 0
    int titel = 1;
    int bemerkung = 1;
    int info = 0;
    int einstellungen = 0;
    int statistik = 0; // the statistics section after a table
    int kopfbild = 1;
    int fussbild = 1;
    QString kopfbildDatei;
    QString fussbildDatei;
};
Druckeinstellungen LeseDruckEinstellungen();
bool SpeichereDruckEinstellungen(const Druckeinstellungen& d);

// ---- Recent files ---------------------------------------------------------------------

inline constexpr int AnzahlLetzteDateien = 4;

// "RecentFile1".. in order, newest first, up to the first missing entry.
QStringList LetzteDateien();
// Where the menus show the list: the main window registers itself.
void setzeLetzteDateienAnzeige(std::function<void(const QStringList&)> anzeige);
// Passes the current list to the registered display.
void ZeigeLetzteDateien();
// A newly saved file becomes entry 1 and the oldest drops out; a file
// already listed leaves the order as it is.
bool NeueLetzteDatei(const QString& datei);
// Removes a listed file and closes the gap.
bool EntferneLetzteDatei(const QString& datei);

// ---- Recent loggers per connection -----------------------------------------------------

inline constexpr int MaxLetzteLogger = 240;

struct LetzterLogger {
    int adresse = 0;
    QString typ;
    std::int32_t id = 0;
    bool markiert = false;
    QStringList namen; // labels 1..n
};

// The section of a connection: "Recent Loggers", or "Recent Loggers_" +
// name (a "/" or "\" in the name is stored escaped, so it cannot split the
// section).
QString LetzteLoggerAbschnitt(const QString& verbindung);

// Fills liste (index 0 = entry 1) and returns the count; -1 when there is no
// list; 0 after a damaged entry (the error is shown, warning icon).
int GetRecentLoggers(const QString& verbindung, QVector<LetzterLogger>& liste);
// Replaces the connection's list by the first anzahl entries.
bool SpeichereLetzteLogger(const QVector<LetzterLogger>& liste, int anzahl, const QString& verbindung);
// Gives channel `kanal` (1-based) of every entry with this ID in the
// connection's list the label (after the logger's channel was renamed).
bool BenenneLetztenLogger(const QString& verbindung, std::int32_t id, int kanal, const QString& bezeichnung);
// When a connection is deleted.
bool LoescheLetzteLogger(const QString& verbindung);
// When a connection is renamed; true when a list was moved.
bool VerlegeLetzteLogger(const QString& alterName, const QString& neuerName);
