#pragma once

// Reading a live logger's memory into its document: the read pointer is
// positioned with telegrams, the values come block by block and channel by
// channel, error values become error markers, and the read pointer is always
// reset at the end. Widget-free: whoever runs a reading (the read dialog, a
// recordings-tab double click, the automatic reading, ventolo-cli) shows its
// progress and answers "cancelled?" through LeseBegleitung.

#include <QString>
#include <cstdint>
#include <vector>

class LiveLogger;
class LoggerDokument;

// The program-wide state of memory reading. (That a read dialog is reading
// is beschaeftigt().LeseAktiv of base/Globales.h: the clock and the main
// window's commands look at it there.)
struct Lesezustand {
    // Values per block telegram of the connection in use (40, 140, 250, 255).
    std::int16_t WerteProBlock = 255;
    // Values still to be read in the current reading, all loggers and
    // channels together; drives the remaining-time text.
    std::int64_t RestWerte = 0;
    // The last reading ended early: an error, or a cancel.
    bool LeseAbgebrochen = false;
    // The status that ended it; 0 when it was cancelled.
    std::int16_t LeseFehlercode = 0;
    // The user cancelled it (the wait window's Cancel): a reading of several
    // loggers stops there.
    bool VomBenutzerAbgebrochen = false;
};
// Each thread has its own, as it has its own connection.
Lesezustand& lesezustand();

// What goes along with one reading besides the bus: the user's side.
class LeseBegleitung {
public:
    virtual ~LeseBegleitung() = default;
    // Before the reading: the logger's settings and extended information,
    // when they were not read yet, so that the document carries them.
    virtual void einstellungenLesen(LiveLogger& live) = 0;
    // The values begin to come: show the wait window with this caption, its
    // bar at 0 and its Cancel button.
    virtual void beginnen(const QString& beschriftung) = 0;
    // After each block of one channel: bar in percent, second line.
    virtual void fortschritt(int prozent, const QString& rest) = 0;
    // Between blocks: let the user interface run; true when the user asked
    // to cancel.
    virtual bool abbruchGewuenscht() = 0;
    // The reading is over, whatever happened: close the wait window.
    virtual void beenden() = 0;
};

// What a reading's einstellungenLesen does in the program: the settings and
// the extended information, each when it was not read yet.
void EinstellungenVorDemLesen(LiveLogger& live);

// The interval of the data being read: the selected recording's for a
// multi-recording logger, unless that is its last one and still running.
std::int32_t DatenIntervall(const LoggerDokument& d);

// Values per channel from start to stop (standard time), both included;
// also sets WerteProBlock for the connection in use. 0 when the interval is
// unknown.
std::int32_t LLS_CalcNrOfValuesWanted(const LoggerDokument& d, double start, double stop);

// Brings LoggerStart/LoggerStopp up to date (a logger without clock is asked
// for the seconds until its next value) and moves LLS_ReadStartTime onto the
// logger's sample grid, not before the first value. False when a telegram
// failed.
bool LLS_CalcReadStartTime(LiveLogger& live);

// Values from the newest back to LLS_ReadStartTime; lowers
// LLS_NrOfValuesWanted to what the logger holds.
std::int32_t LLS_CalcDataOffset(LoggerDokument& d);

// Selects the window's recording (Info_LMA_AufzeichnungsIndex); a failure is
// shown with its library text.
std::int16_t LLS_SetzeFileZeiger(LiveLogger& live);

// Reads the list of recordings of a multi-recording logger (count, end,
// interval of each) into the document and selects the window's recording
// again. False after a telegram error (shown unless automatic).
bool LLS_AufzeichnungenLesen(LiveLogger& live);

// One block of `anzahl` values from `start` (relative to the read pointer),
// with up to four attempts and a second's pause before the third and fourth
// and after the last. 0 only when every value asked for came; a block that
// stays short although the logger answered gives StatusBlockZuKurz.
std::int16_t BlockLesen(std::int16_t adresse, std::int32_t start, std::int32_t anzahl,
                        std::vector<double>& werte);

// The message of a read that a block ended: the status's text and "aborted";
// on converter 6 a collision or a silent module adds the check for two
// modules at one address.
QString BlockFehlerMeldung(std::int16_t status);

// Reads the memory of the live logger from start to stop (standard time)
// into its document. On return stop holds the time of the last value kept.
// The outcome is in lesezustand() (LeseAbgebrochen, LeseFehlercode) and in
// the document's data part; true when the data part was touched (filled,
// cut or cleared), so the window must show it again.
bool LLS_LeseLoggerspeicher(LiveLogger& live, LeseBegleitung& begleitung, double& start, double& stop);
