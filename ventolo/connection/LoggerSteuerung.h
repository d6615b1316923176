#pragma once

// Ending and resetting what a live logger holds, and the switches of its
// settings tab: stop, clear, the store key, the preparation of a change of
// settings, the configuration flags (alarm hold, stop-key lock, sea-level
// correction), the alarm reset, and the stop and clear dialogs' sequences.
// Questions and messages go through Meldungen; telegrams through the command
// layer. Each function works on one logger window's interface, so the
// dialogs, the logger window and the tests share them.

#include "connection/LoggerBefehle.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class LiveLoggerFenster;

// The logger has data in the sense of stop and clear: stored values, or
// recordings on a multi-recording logger.
bool LoggerHatDaten(LiveLoggerFenster& f);
// The logger records or waits for its start (not stopped, not halted).
bool LoggerZeichnetAuf(LiveLoggerFenster& f);

// Stops the recording (227 with 0); then the memory size of a
// multi-recording logger, the state and the settings are read again. False
// after the error message.
bool LoggerStop(LiveLoggerFenster& f);
// Clears the memory (227 with 7) when the logger has data; a multi-recording
// logger first selects all its recordings. The state is read again. False
// after the error message.
bool LoggerClear(LiveLoggerFenster& f);
// The main window's "store" key: starts at once (227 with 6 and 0 minutes)
// and reads the settings again.
bool LoggerStore(LiveLoggerFenster& f);

// Before a setting the logger refuses while it records or holds data: asks
// whether to clear the data (or to stop and clear), does it, reads the
// settings and updates the menus. True when the setting may now be sent.
bool EinstellungAendernVorbereiten(LiveLoggerFenster& f);

// Reads the switches of the settings tab (flags 0 and 47, and flag 32 of the
// channel that reports an altitude) into live().schalter.
void LeseGeraeteSchalter(LiveLoggerFenster& f);

// Sets configuration flag 0, 47 or 32 (32 goes to the altitude channel) to
// `neu` when it differs from the state last read. A logger that refuses the
// change while it records or holds data is prepared first
// (EinstellungAendernVorbereiten) and asked again. True when the settings
// tab must be shown again (the change went through or was refused with
// -38); false after an error message or when nothing changed.
bool SchalterAendern(LiveLoggerFenster& f, KonfigFlag flag, bool neu);

// Releases the held alarms of every channel (command 100 with 0); stops at
// the first error, which is shown.
bool AlarmZuruecksetzen(LiveLoggerFenster& f);

// The stop dialog's sequence over the ticked windows: every logger that
// still records is stopped after its questions. `verbergen(true)` hides the
// dialog while a window's data are saved. `einzigerLogger`: exactly one live
// logger exists and it is listed (the questions then offer no Cancel).
// Returns false when the user cancelled, so the dialog is shown again.
bool LoggerStoppenAblauf(const std::vector<LiveLoggerFenster*>& markiert, bool einzigerLogger);

// The clear dialog's sequence: asks text 603 (title `titel`), stops the
// ticked loggers that record, then clears those that hold data, and reads
// them again. A logger whose state read fails is reported and left out; the
// others go on. False when the user cancelled or a state read failed.
bool LoggerLoeschenAblauf(const std::vector<LiveLoggerFenster*>& markiert, const QString& titel);

// The windows the clear dialog lists: loggers that hold data.
std::vector<LiveLoggerFenster*> LoeschbareLogger(const std::vector<LiveLoggerFenster*>& alle);
// The windows the stop dialog lists: loggers that record and are not halted.
std::vector<LiveLoggerFenster*> StoppbareLogger(const std::vector<LiveLoggerFenster*>& alle);
