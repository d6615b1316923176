/*
 * Keeps the visible indices plus one neighbour on each side, then either copies them all or walks
 * them column by column, feeding a Lauf per run and flushing it whenever the column changes, a gap
 * appears or the series ends.
 */
#include "plotctl/Dezimierung.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotctl {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Collects one run (consecutive non-gap points of one column) and writes its first, min, max
// and last point in index order.
struct Lauf {
    // Indices into the series, -1 while the run is empty; the strict comparisons keep the earliest
    // index on ties.
    long erster = -1, kleinster = -1, groesster = -1, letzter = -1;

    void nimm(long i, std::span<const double> y) {
        if (erster < 0) {
            erster = kleinster = groesster = i;
        } else {
            if (y[i] < y[kleinster]) {
                kleinster = i;
            }
            if (y[i] > y[groesster]) {
                groesster = i;
            }
        }
        letzter = i;
    }

    void schreibe(std::span<const double> t, std::span<const double> y, std::vector<double>& tAus,
                  std::vector<double>& yAus) {
        if (erster < 0) {
            return;
        }
        // Sorting restores index order and puts equal indices side by side, so each point is
        // written once before the run is reset; a single point that fills all four slots comes out
        // once.
        long idx[4] = {erster, kleinster, groesster, letzter};
        std::sort(idx, idx + 4);
        long vorher = -1;
        for (long i : idx) {
            if (i != vorher) {
                tAus.push_back(t[i]);
                yAus.push_back(y[i]);
                vorher = i;
            }
        }
        *this = Lauf{};
    }
};

} // namespace

void minMaxDezimieren(std::span<const double> t, std::span<const double> y, double xmin, double xmax,
                      int spalten, std::vector<double>& tAus, std::vector<double>& yAus) {
    tAus.clear();
    yAus.clear();
    const size_t n = std::min(t.size(), y.size());
    if (n == 0) {
        return;
    }
    t = t.first(n);
    y = y.first(n);

    // Visible part plus one neighbour on each side.
    size_t von = static_cast<size_t>(std::lower_bound(t.begin(), t.end(), xmin) - t.begin());
    // Both searches need ascending times: von is the first time at or after xmin, bis the first
    // after xmax, and each is then widened by one index within the series.
    size_t bis = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), xmax) - t.begin());
    von = von > 0 ? von - 1 : 0;
    bis = std::min(n, bis + 1);
    if (bis <= von) {
        return;
    }

    // Example: 50 columns allow 200 points, so 180 visible ones are copied whole; a non-positive
    // column count or an empty or NaN x range is copied whole too.
    const bool alle = spalten <= 0 || !(xmax > xmin) || bis - von <= 4 * static_cast<size_t>(spalten);
    if (alle) {
        tAus.reserve(bis - von);
        yAus.reserve(bis - von);
        for (size_t i = von; i < bis; ++i) {
            // An invalid time becomes a break at the previous output time, and only right after a
            // value, so leading or repeated ones add nothing.
            if (std::isfinite(t[i])) {
                tAus.push_back(t[i]);
                yAus.push_back(istLuecke(y[i]) ? NaN : y[i]);
            } else if (!yAus.empty() && !std::isnan(yAus.back())) {
                tAus.push_back(tAus.back());
                yAus.push_back(NaN);
            }
        }
        return;
    }

    tAus.reserve(8 * static_cast<size_t>(spalten));
    yAus.reserve(8 * static_cast<size_t>(spalten));
    const double breite = (xmax - xmin) / spalten;
    Lauf lauf;
    long spalte = std::numeric_limits<long>::min();
    bool inLuecke = false;
    for (size_t i = von; i < bis; ++i) {
        if (istLuecke(y[i]) || !std::isfinite(t[i])) {
            lauf.schreibe(t, y, tAus, yAus);
            if (!inLuecke) {
                // A break without a time of its own sits at the last point drawn.
                tAus.push_back(std::isfinite(t[i]) ? t[i] : (tAus.empty() ? xmin : tAus.back()));
                yAus.push_back(NaN);
                inLuecke = true;
            }
            continue;
        }
        inLuecke = false;
        // Example: xmin 0, xmax 100 and 50 columns give width 2, so t 7.3 lands in column 3;
        // points beyond the range clamp to column -1 or 50.
        const long s = std::clamp(static_cast<long>(std::floor((t[i] - xmin) / breite)), -1L,
                                  static_cast<long>(spalten));
        if (s != spalte) {
            lauf.schreibe(t, y, tAus, yAus);
            spalte = s;
        }
        lauf.nimm(static_cast<long>(i), y);
    }
    lauf.schreibe(t, y, tAus, yAus);
}

} // namespace plotctl
