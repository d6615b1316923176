#pragma once

// Starting a new recording on one or more open live loggers at once: the
// checks of the start fields and the interval, the questions before a
// running recording is stopped and cleared, the clocks, memory mode,
// interval, start time and start condition, and the reads afterwards. The
// start dialog only collects the input and shows the outcome.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class LiveLoggerFenster;

// The start condition codes of command 227.
namespace StartBedingung {
inline constexpr std::int32_t Sofort = 6;    // at the start time
inline constexpr std::int32_t NachAlarm = 2; // when the alarm is cleared
inline constexpr std::int32_t Extern = 4;    // when started externally
inline constexpr std::int32_t Keine = 0;
} // namespace StartBedingung

// A start time may lie at most this far ahead on a logger without clock (the
// minutes travel in 13 bits), and on any logger not after 2130-12-31.
inline constexpr std::int32_t MaxStartMinuten = 8191;
inline constexpr double SpaetesterStartTag = 84372.0;

struct StartEingabe {
    QString datum;     // txb_StartDate
    QString zeit;      // txb_StartTime
    QString intervall; // txb_CycleTime
    std::int32_t bedingung = StartBedingung::Sofort;
    bool ringspeicher = true;
};

// One listed logger and whether it is ticked (the sequence unticks those
// that cannot be restarted).
struct StartLogger {
    LiveLoggerFenster* fenster = nullptr;
    bool markiert = true;
};

// How the start ended, and where the dialog puts the focus.
enum class StartAusgang {
    Gestartet,       // every ticked logger was started: the dialog closes
    Geschlossen,     // the user said No to the restart question: the dialog closes
    DatumFalsch,     // the date field was refused
    ZeitFalsch,      // the time field was refused
    IntervallFalsch, // the interval could not be read
    Abgebrochen,     // a logger refused a telegram (shown); the dialog stays
};

struct StartErgebnis {
    StartAusgang ausgang = StartAusgang::Abgebrochen;
    // The interval the loggers accepted (it may differ from the input), -1
    // before any was sent.
    std::int32_t intervall = -1;
};

// What the sequence needs of the dialog around it.
struct StartDialogRueckruf {
    // Hides (false) and shows (true) the dialog while a window's data are
    // saved under a new name.
    std::function<void(bool sichtbar)> zeigen;
};

// The whole OK of the start dialog over the listed loggers.
StartErgebnis StarteLogger(std::vector<StartLogger>& logger, const StartEingabe& eingabe,
                           const StartDialogRueckruf& dialog = {});

// The minutes until a start at `start` (local civil time) seen at `jetzt`: 0
// for a start not later than the current minute; -1 when it lies beyond
// what a logger without clock can wait (MaxStartMinuten); else the rounded
// difference.
std::int32_t StartMinuten(double start, double jetzt);

// The longest period the memory holds at this interval: when every listed
// logger reports the same positive capacity and the interval reads as a
// positive number of seconds, that duration with days; otherwise empty.
QString SpeicherbarerZeitraum(const std::vector<LiveLoggerFenster*>& logger, const QString& intervall);

// The external start is offered only when no listed logger is of type 23h or
// an interface (ID 381xxxxxh or 981xxxxxh).
bool ExternerStartMoeglich(const std::vector<LiveLoggerFenster*>& logger);

// A start field's time: today at the current minute.
double JetztAufMinute();
