#pragma once

// The "Settings" tab of a logger window without its widgets: the texts of
// the settings grid and which of its cells can be edited (from the document
// alone, so that live and file windows share them), and writing a value
// typed into a cell of a live logger. Reading the settings is
// LiveLogger::Register_EinstellungenLesen.

#include "connection/LiveLogger.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

// Rows of grd_Einstellungen.
enum EinstellungsZeile : int {
    EZeileName = 0,
    EZeileAlarmUnten,
    EZeileAlarmOben,
    EZeileVerzoegerung,
    EZeileHoehe,
    EZeileOffset,
    EZeileSteigung,
    EinstellungsZeilen
};

// Column 0 holds the captions, column k channel k.
struct EinstellungsGitter {
    std::vector<std::array<QString, EinstellungsZeilen>> spalten;
    std::vector<std::array<bool, EinstellungsZeilen>> editierbar; // column 0 never
    std::array<bool, EinstellungsZeilen> zeileSichtbar{};
};

// Caption of a row ("Alarm Min" and so on).
QString EinstellungsZeilenText(int zeile);
// The grid of a document; cells are editable only on a live logger's window.
// The altitude row shows only when some channel has an altitude, offset and
// scale only for interfaces.
EinstellungsGitter EinstellungenTexte(const LoggerDokument& d, bool live);
// The text of one cell of channel `kanal` (1-based).
QString EinstellungsZellenText(const LoggerDokument& d, std::int32_t kanal, int zeile);

// Writes values typed into the settings grid of a live logger.
class EinstellungsEditor {
public:
    EinstellungsEditor(LiveLogger& live, LoggerDokument& dokument);

    // Asked before a setting that cannot be changed at the moment (the logger
    // records or holds data) is written: true when the logger has been made
    // ready for the change. Without it nothing such is written.
    std::function<bool()> aendernVorbereiten;

    struct Ergebnis {
        QString text;               // what the edit box shows afterwards
        bool geschrieben = false;   // something was sent and stored
        bool nameGeaendert = false; // properties and settings are to be shown again
    };
    // The input typed into row `zeile` of channel `kanal` (1-based): checked,
    // compared with the stored value (an equal value writes nothing) and
    // written. Messages go through Meldungen.
    Ergebnis Schreiben(std::int32_t kanal, int zeile, const QString& eingabe);

private:
    Ergebnis schreibeName(std::int32_t kanal, const QString& eingabe);
    Ergebnis schreibeWert(std::int32_t kanal, int zeile, const QString& eingabe);
    Ergebnis schreibeVerzoegerung(std::int32_t kanal, const QString& eingabe);
    Ergebnis schreibeHoehe(std::int32_t kanal, const QString& eingabe);
    // The setting may be written now, after preparing the logger if needed.
    bool darfSchreiben(bool jetztEinstellbar);
    // Shows the outcome of a write: -44 tells the value was adjusted; another
    // error is shown and false returned.
    bool schreibStatus(std::int16_t status);
    void meldung(const QString& text, int symbol, const QString& titel);

    LiveLogger& live_;
    LoggerDokument& d_;
};
