#pragma once

#include <span>
#include <vector>

#include "plotctl/plotctl_export.h"

namespace plotctl {

// A value at or above this is a gap: the line is interrupted there.
inline constexpr double LueckenWert = 1e308;

// True for a value that marks a gap: the gap value itself, anything beyond ±1e308 (infinities)
// and NaN.
inline bool istLuecke(double y) {
    return !(y < LueckenWert && y > -LueckenWert);
}

// Reduces a time series to what can be seen in `spalten` pixel columns across [xmin, xmax].
// Times must be ascending. Per column and per run of values between gaps the first, the
// smallest, the largest and the last point are kept in their original order, so the drawn
// line covers exactly the same pixels as the full series. A gap inside the visible part comes
// out as one point with value NaN (a line break for the plot), and so does a point without a
// valid time (NaN or infinite), which cannot be placed; the nearest point outside the
// range on either side is kept so the line runs to the edges. When the visible part has no
// more than 4 points per column, every point is returned (gaps again as NaN).
PLOTCTL_EXPORT void minMaxDezimieren(std::span<const double> t, std::span<const double> y, double xmin,
                                     double xmax, int spalten, std::vector<double>& tAus,
                                     std::vector<double>& yAus);

} // namespace plotctl
