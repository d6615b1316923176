#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

// The automatic-reading jobs: up to 20 jobs, each reading up to 240 loggers of
// one connection on a monthly, weekly or daily schedule. The list lives in
// memory for the whole run and in the section "Autoread" of the settings
// store. Date-times are OLE dates in local civil time (OleDatum.h).

inline constexpr int MaxAutoreadAuftraege = 20;
inline constexpr int MaxAutoreadLogger = 240;

// Cycle of a job.
enum AutoreadZyklus : int { ZyklusMonatlich = 0, ZyklusWoechentlich = 1, ZyklusTaeglich = 2 };

// Data range of a job: 0 all data, otherwise the data since the last
// successful reading with an overlap of one logger interval, hour, day, week
// or month.
enum AutoreadDaten : int {
    DatenAlle = 0,
    UeberlappungIntervall = 1,
    UeberlappungStunde = 2,
    UeberlappungTag = 3,
    UeberlappungWoche = 4,
    UeberlappungMonat = 5
};

// One logger of a job and the two times that drive its schedule.
struct AutoreadLoggerEintrag {
    std::uint32_t id = 0;
    int adresse = 0;
    double letzter = 0.0;            // nominal point of time of the last run, successful or not
    double letzterErfolgreich = 0.0; // local time of the last record read successfully; 0 = none yet
};

struct AutoreadAuftrag {
    QString name;
    QString anschluss;     // connection name in the connection list
    QString datei;         // folder + "/" + file-name prefix (the prefix may be empty)
    int singleFile = 0;    // check value: 1 = the same file is overwritten on every run
    int exportieren = 0;   // check value: 1 = a CSV export beside each data file
    int diagrammDruck = 0; // check value: 1 = print a diagram of each series
    QVector<AutoreadLoggerEintrag> logger;
    int zyklus = ZyklusMonatlich;
    int zyklusTag = 0;       // monthly: 1..31; weekly: 0..6 from the locale's first day of the week
    double zyklusZeit = 0.0; // time of day as a fraction of a day
    int daten = DatenAlle;
};

// A flag that several threads may set and read at once; a copy takes its value.
class GeteilterSchalter {
public:
    GeteilterSchalter(bool wert = false) : wert_(wert) {}
    GeteilterSchalter(const GeteilterSchalter& o) : wert_(o.wert_.load()) {}
    GeteilterSchalter& operator=(const GeteilterSchalter& o) {
        wert_ = o.wert_.load();
        return *this;
    }
    GeteilterSchalter& operator=(bool wert) {
        wert_ = wert;
        return *this;
    }
    operator bool() const { return wert_.load(); }

private:
    std::atomic<bool> wert_;
};

// Process-wide automatic-reading state. A headless runner works on several
// jobs at once, one thread per port: each thread touches only its own jobs,
// the running flag is shared, and the store and the report are written
// under a lock.
struct AutoreadZustand {
    bool aktiv = false;
    int anzahl = 0;
    QString protokoll; // report file; empty = no report
    GeteilterSchalter laeuft;
    double verschoben = 0.0; // when the user postponed the run; 0 = not postponed
    std::array<AutoreadAuftrag, MaxAutoreadAuftraege> auftraege;
};
AutoreadZustand& autoread();
// The automatic reading's process-wide state back to its start (no jobs, not
// running, the system locale's first day of the week), and that of the
// layers below.
void AutoreadZustandZuruecksetzen();

// The first day of the week of the user's locale, which weekly cycle days
// count from. Defaults to the system locale's; tests and a changed locale set it.
Qt::DayOfWeek AutoreadErsterWochentag();
void setzeAutoreadErsterWochentag(Qt::DayOfWeek tag);

// ---- Storage -------------------------------------------------------------------------

// Reads the whole list from the store (start-up). A malformed value stops the
// reading with a message (stop icon); what was read so far stays, the rest
// stays empty. Returns false after such an error.
bool LeseAutoreadAuftraege();
// Rewrites the section from scratch, so no key of a deleted job survives.
bool SpeichereAutoreadAuftraege();
// Stores both times of one logger in memory and in the store.
bool SpeichereLaufzeiten(double letzter, double letzterErfolgreich, int auftrag, int logger);
// Every logger of the job gets the latest scheduled point of time that is not
// in the future as its last nominal time and 0 as its last successful data time.
bool SetzeNominalzeiten(int auftrag);
// SetzeNominalzeiten for every job (switching automatic reading on).
bool SetzeAlleZurueck();

// ---- Editing the list ----------------------------------------------------------------

// Appends a job; -1 when the list is full.
int FuegeAutoreadAuftragHinzu(const AutoreadAuftrag& auftrag);
// Moves every later job one place up; false for an index outside the list.
bool LoescheAutoreadAuftrag(int auftrag);

// ---- Schedule --------------------------------------------------------------------------

// The latest scheduled point of time of the job that is not after jetzt.
double LetzterPlanzeitpunkt(const AutoreadAuftrag& auftrag, double jetzt);
// The next nominal point of time after a last nominal time.
double NaechsterPlanzeitpunkt(const AutoreadAuftrag& auftrag, double letzter);
// A logger is due when jetzt has reached its next nominal point of time
// (compared to the millisecond).
bool AutoreadFaellig(const AutoreadAuftrag& auftrag, const AutoreadLoggerEintrag& logger, double jetzt);

// A calendar date with roll-over: month 0 is December of the year before, and
// a day beyond the month's end runs into the next month.
QDate KalenderDatum(int jahr, int monat, int tag);

// ---- Texts -------------------------------------------------------------------------------

// The job's line in the job list: name, connection, cycle and time, with the
// day of the month and the weekday in the program language.
QString AuftragsBeschreibung(int auftrag);
QString AuftragsBeschreibung(const AutoreadAuftrag& auftrag);
// The locale's short time form of a time of day (hours and minutes).
QString KurzeZeitText(double zeit);
// A logger identifier as 8 hexadecimal digits.
QString LoggerKennungText(std::uint32_t id);

// ---- What the job dialogs need -------------------------------------------------------

// A time of day typed by the user: hours and minutes (seconds optional) with
// the regional time separator or ":", in 24-hour form or with AM/PM. Nothing
// for a text that is no time of day.
std::optional<double> UhrzeitAusText(const QString& text);

// A job's target from its folder and file-name prefix, and back. The prefix
// may be empty; the target then ends with the folder separator.
QString AutoreadZiel(const QString& ordner, const QString& praefix);
struct AutoreadZielTeile {
    QString ordner;
    QString praefix;
};
AutoreadZielTeile AutoreadZielTeilen(const QString& ziel);

// The date part of a run's file names in the regional date order:
// "MM_DD_YYYY", "DD_MM_YYYY" or "YYYY_MM_DD".
QString AutoreadDatumsMuster();

// The weekday names in the program language, starting with the locale's first
// day of the week (index = weekly cycle day).
QStringList AutoreadWochentagNamen();

// The loggers a new job offers for a connection: those ticked in the
// connection's recent-logger list, or the whole list when none is ticked.
QVector<AutoreadLoggerEintrag> AutoreadLoggerAusLetzten(const QString& verbindung);
