#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// Months of unattended automatic reading, compressed: two simulated buses
// ("North" and "South", five loggers each), the job list full with 20 daily
// jobs (North at the even hours 00-18, South at the odd hours 01-19, each
// "since the last reading" with one logger interval of overlap, South's with
// a CSV export beside each file), and the program's automatic-reading step
// run at every full hour of a test clock that the loggers' clocks follow.
// After every step it checks what the run left behind: the report lines,
// every file named there (whole, opening, holding exactly the logger's values
// for the range, joined without a gap to the job's reading of the day
// before), the job times in memory and in the store, and that nothing else
// appeared. Everything found is collected as text, nothing is asserted, so a
// test and a benchmark can both run it.

struct DauerlaufTag {
    int tag = 0;      // 1-based
    int schritte = 0; // hourly steps
    int laeufe = 0;   // steps that ran a job
    int lesungen = 0; // loggers read (success lines)
    int dateien = 0;  // data and export files checked
    int zeilen = 0;   // report lines checked
    qint64 werte = 0; // values compared with the simulator
    qint64 berichtBytes = 0;
    qint64 einstellungenBytes = 0;
    int dateienImOrdner = 0; // files in the data folders after the day
};

class Dauerlauf {
public:
    static constexpr int LoggerJeBus = 5;
    static constexpr int Auftraege = 20;

    Dauerlauf();
    ~Dauerlauf();
    Dauerlauf(const Dauerlauf&) = delete;
    Dauerlauf& operator=(const Dauerlauf&) = delete;

    // False when the buses could not be started or the jobs not stored; the
    // reason is the first entry of fehler().
    bool bereit() const;
    // The 24 hourly steps of the next simulated day, each checked.
    DauerlaufTag naechsterTag();

    // Every deviation found so far (the first 200; fehlerzahl() counts all).
    const QStringList& fehler() const;
    int fehlerzahl() const;
    QString datenOrdner() const;

private:
    struct Daten;
    std::unique_ptr<Daten> d_;
};

// The number of simulated days from the environment variable VENTOLO_TAGE,
// `vorgabe` when it is not set or not a positive number.
int DauerlaufTage(int vorgabe);
