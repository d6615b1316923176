#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Date-times in the program are OLE dates: days since 1899-12-30 as a double,
// the fraction being the time of day. They are plain calendar values with no
// zone attached (the loggers' local standard time, or local civil time for
// displays); QDateTime values made from them carry Qt::UTC only so that no
// daylight-saving gap or overlap of the machine's zone can shift them.

inline constexpr double OleTagesMillisekunden = 86'400'000.0;

// The calendar value of a date and a time of day.
double ZuOleDatum(const QDate& datum, const QTime& zeit = QTime(0, 0));
// The date and time fields of t, whatever its time config.
double ZuOleDatum(const QDateTime& t);
// Rounded to the millisecond. Invalid for values outside years 100..9999.
QDateTime AusOleDatum(double ole);
QDate OleDatumTag(double ole);

// The calendar fields of an OLE date, as AusOleDatum gives them (rounded to
// the millisecond), without building a QDateTime: for writers of many dates.
struct OleFelder {
    int jahr = 0;
    int monat = 0;
    int tag = 0;
    int stunde = 0;
    int minute = 0;
    int sekunde = 0;
};
// False where AusOleDatum gives an invalid date-time.
bool OleDatumFelder(double ole, OleFelder& felder);
