#pragma once

#include <QString>
#include <QTimeZone>

// Conversion between the loggers' clock (local standard time all year) and
// local civil time, from the system's time-zone rules. All date-times are OLE
// dates (see OleDatum.h).

// A yearly transition: month 1-12, week of month 1-5 (5 = last), day of week
// 0 = Sunday, and the local clock reading at which it happens.
struct UmstellungsRegel {
    int monat = 0;
    int woche = 0;
    int wochentag = 0;
    int stunde = 0;
    int minute = 0;
    int sekunde = 0;
};

// The zone as the program sees it. Biases are minutes to add to local time
// to get UTC: bias for the zone's standard time, standardBias/daylightBias on
// top of it (0 and -60 for a zone with one hour of summer time).
struct ZeitzonenInfo {
    QString name;
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
    UmstellungsRegel standardDatum; // start of standard time, local daylight clock
    UmstellungsRegel daylightDatum; // start of daylight time, local standard clock
};

enum class ZeitzonenZustand { Unbekannt, Standard, Sommerzeit };

struct Zeitzonenstand {
    ZeitzonenInfo info;
    ZeitzonenZustand zustand = ZeitzonenZustand::Unbekannt;
    double aktuellerVersatz = 0.0; // the bias in force now, in days

    // Transitions of the year last asked for (UmstellungsTermine): local
    // date-times, daylight start on the standard clock and standard start on
    // the daylight clock. Without a transition in that year both are 0.
    int jahr = 0;
    double sommerzeitBeginn = 0.0;
    double standardzeitBeginn = 0.0;
    int jahrStandardBias = 0;
    int jahrDaylightBias = 0;
};

// Reads the zone (the system zone unless one was injected), its state now
// (by Uhr), the current bias, and the transitions of the current year.
void ZeitzoneLesen();
// Computes daylight and standard start of the year of the given date.
void UmstellungsTermine(double datum);
// The date-time of a transition rule in the given year; 0 when the rule is
// no weekday rule (month outside 1-12, or week 0 or above 5).
double UmstellungsDatum(const UmstellungsRegel& regel, int jahr);

double LokalZuLoggerzeit(double lokal);
double LoggerzeitZuLokal(double loggerzeit);

const Zeitzonenstand& zeitzone();

// Replaces the system zone (an invalid zone restores it) and reads it again.
// For tests and for a zone chosen on the command line.
void setzeZeitzone(const QTimeZone& zone);
// Back to the start of the process: the system zone, not read until first
// use, so that it is read against the clock in force then.
void ZeitzoneZuruecksetzen();
