#pragma once

#include "autoread/Autoread.h"

#include <QString>
#include <cstdint>

// The automatic-reading report: a text file chosen by the user (the
// "Protokoll" setting) to which every run appends one line per event.

// A date-time in the locale's general form: date and time, the date alone at
// midnight, the time alone for a bare time of day.
QString AllgemeinesDatum(double datum);

// Appends the line and a line break to the report file; nothing happens when
// no report file is set. Earlier lines are never rewritten: the file is only
// ever appended to, and a last line left without its line break (an earlier
// interrupted write) gets one first so the new line stands on its own.
// Returns 0, or the error number after showing the standard error message
// (stop icon, title text 6) when fehlerZeigen is set.
int SchreibeBericht(const QString& zeile, bool fehlerZeigen = true);

// A report line: the current date-time, a blank and the parts.
QString BerichtZeile(const QString& teile);

// "Auto read of <job>: " (the colon spaced as the language wants, see Doppelpunkt)
QString AuftragsPraefix(const AutoreadAuftrag& auftrag);
// Job prefix + connection + "\" + identifier (8 hex digits) + ": "
QString LoggerPraefix(const AutoreadAuftrag& auftrag, std::uint32_t id);

// Lines written outside a run: the program is closed while automatic reading
// is active; automatic reading is switched on or off.
void AutoreadBerichtProgrammEnde();
void AutoreadBerichtAktivierung(bool aktiviert);

// The countdown of the question before a run: starts at 30, each tick of the
// 1000 ms timer counts one down, and at 0 the question counts as confirmed.
class AutoreadCountdown {
public:
    static constexpr int StartSekunden = 30;
    static constexpr int TaktMs = 1000;

    explicit AutoreadCountdown(int sekunden = StartSekunden) : rest_(sekunden) {}

    // One timer tick; true when the count has reached 0 (confirm and close).
    bool tick() {
        if (rest_ > 0) {
            --rest_;
        }
        return rest_ == 0;
    }
    int rest() const { return rest_; }
    bool abgelaufen() const { return rest_ == 0; }
    // Text 818 + ": " (Doppelpunkt) + count + " " + text 870.
    QString anzeige() const;

private:
    int rest_;
};

// The report path as the list dialog stores it: ".txt" appended unless the
// path holds ".txt" anywhere (in any case); an empty path stays empty.
QString BerichtPfadMitEndung(const QString& pfad);

// The report file's lines, each followed by a line break, for the report
// view. A missing file or an empty path give an empty text and 0; a file that
// cannot be read, or a folder in its place, gives its error number and
// description.
int LeseBerichtInhalt(const QString& pfad, QString& inhalt, QString* beschreibung = nullptr);
