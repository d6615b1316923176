#pragma once

// The input configuration of a normalised-signal logger (program 75): which
// display range, decimal point, unit and measuring kind the signal of
// channel 1 stands for. Each change goes to the logger at once; the dialog
// only shows the values and takes the user's choices.

#include <QString>
#include <cstdint>

class LiveLoggerFenster;

struct NormsignalEingang {
    std::int16_t cfg_Adresse = 0;
    double cfg_AnzMin = 0; // display range
    double cfg_AnzMax = 0;
    std::int32_t cfg_AnzDP = 0; // decimal point position
    std::int32_t cfg_AnzEinheit = 0;
    std::int32_t cfg_AnzMessart = 0;
    double cfg_MessMin = 0; // measuring range of the input
    double cfg_MessMax = 0;
    std::int32_t cfg_MessDP = 0;
    QString cfg_MessEinheit;
    bool cfg_Changed = false;
};

// Whether the logger takes a change now (the display minimum written back
// unchanged; a refusal while it records or holds data leads through
// EinstellungAendernVorbereiten), then the values of channel 1. False when
// the dialog is not to open. A first read that fails is shown under the
// window's title, except -23 (no answer).
bool NormsignalVorbereiten(LiveLoggerFenster& f, NormsignalEingang& e);

// The changes of the dialog, each sent at once to cfg_Adresse. -44 shows
// text 776 and takes the value the logger returned; another error is shown
// with `titel` and the value is not taken. True when the value was taken
// (cfg_Changed is then set).
bool NormsignalMessartAendern(NormsignalEingang& e, std::int32_t code, const QString& titel);
bool NormsignalEinheitAendern(NormsignalEingang& e, std::int32_t code, const QString& titel);
// Also reads the display range back, which the logger rescales.
bool NormsignalDezimalpunktAendern(NormsignalEingang& e, std::int32_t dp, const QString& titel);
bool NormsignalAnzeigeMinAendern(NormsignalEingang& e, double wert, const QString& titel);
bool NormsignalAnzeigeMaxAendern(NormsignalEingang& e, double wert, const QString& titel);

// After a change: every channel's decimal point, display range, unit,
// measuring kind and alarm limits are read again (stopping silently at the
// first error), then the properties are shown again.
void NormsignalNachlesen(LiveLoggerFenster& f);
