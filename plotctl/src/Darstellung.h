#pragma once

#include <QString>

namespace plotctl {

// OLE date of 1970-01-01; the plot's x coordinate is seconds from there.
inline constexpr double OleEpoche1970 = 25569.0;

inline double oleZuSekunden(double ole) {
    return (ole - OleEpoche1970) * 86400.0;
}
inline double sekundenZuOle(double s) {
    return s / 86400.0 + OleEpoche1970;
}

// The user's date order with a four-digit year.
QString datumsFormat();

// An OLE date as the user's date and the clock time on the 24-hour clock.
QString oleText(double ole);

// A value with seven significant digits in the user's number format.
QString zahlText(double v);

} // namespace plotctl
