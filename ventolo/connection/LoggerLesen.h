#pragma once

// What the read dialog decides, apart from its window: which logger windows
// it lists and how, the common time range of the ticked ones, the load
// information, the checks of OK, the question about unsaved data, and the
// reading of every ticked logger one after the other.

#include <QString>
#include <cstdint>
#include <vector>

class LiveLoggerFenster;

// A time range in local time.
struct LeseBereich {
    bool vorhanden = false;
    double anfang = 0;
    double ende = 0;
};

// The live logger windows that have something to read (stored values or
// recordings). A multi-recording logger's list of recordings is read when it
// was not loaded yet or its last (perhaps still growing) recording is selected.
std::vector<LiveLoggerFenster*> LesbareLoggerFenster(const std::vector<LiveLoggerFenster*>& alle);

// The caption of a listed logger: the window caption, for a multi-recording
// logger followed by "recording #" and the selected recording's number.
QString LeseListenText(LiveLoggerFenster& f);

// Selects the last recording of every multi-recording logger (or
// `aufzeichnung` when it is 0 or more) and returns the range all ticked
// loggers hold: from the latest first value to the earliest last one.
LeseBereich ZeitbereichVorbelegen(const std::vector<LiveLoggerFenster*>& angehakt, int aufzeichnung = -1);

// The four time fields of the dialog.
struct LeseFelder {
    QString startDatum, startZeit, stoppDatum, stoppZeit;
};

struct LadeInfo {
    bool okAktiv = false;
    QString text;       // lbl_LoadInfo
    int feldFehler = 0; // text of a field that is not a date or time (shown to the user)
};

// Sums the values to read of the ticked loggers into RestWerte and words the
// load information. alleDaten: each logger's whole memory; otherwise the
// entered range. `gelistet` is the number of loggers the dialog lists.
LadeInfo LadeInfoBerechnen(const std::vector<LiveLoggerFenster*>& angehakt, bool alleDaten,
                           const LeseFelder& felder, double bereichAnfang, int gelistet);

// OK's checks of an entered range: 0 when it may be read, else the text to
// show (a field's own text, or 723 when the start is after the end).
int BereichPruefen(const LeseFelder& felder);
// The start lies before the common range (by more than a second's fraction).
bool StartVorBereich(const LeseFelder& felder, double bereichAnfang);

// Asks about unsaved data of the ticked loggers (Yes saves each, asking for
// a name). The answer: read on, show the dialog again (a save was
// cancelled), or give up.
enum class UngesicherteDaten { Weiter, DialogZeigen, Abbrechen };
UngesicherteDaten UngesicherteDatenFragen(const std::vector<LiveLoggerFenster*>& angehakt);

// Reads every ticked logger in turn: all its data, or the entered range
// (local time). For a single-file reading `aufzeichnung` names the recording
// to read. A cancel by the user ends the whole reading; an error ends only
// that logger's.
void AngehakteLoggerLesen(const std::vector<LiveLoggerFenster*>& angehakt, bool alleDaten, double startLokal,
                          double stoppLokal, int aufzeichnung = -1);
