#include "plotctl/Dezimierung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>

using plotctl::LueckenWert;
using plotctl::minMaxDezimieren;

namespace {

struct Reihe {
    std::vector<double> t, y;
};

Reihe gleichmaessig(size_t n, auto wert) {
    Reihe r;
    for (size_t i = 0; i < n; ++i) {
        r.t.push_back(45000.0 + static_cast<double>(i) / 1440.0); // one point a minute
        r.y.push_back(wert(i));
    }
    return r;
}

// Checks what the reduction promises against the full series: the output is the input in order
// (gaps as NaN), every pixel column keeps its smallest and largest value, every run of gaps
// inside the shown part leaves exactly one line break, and no column holds more than 4 points
// per run.
void pruefe(const Reihe& r, double xmin, double xmax, int spalten, const std::vector<double>& t,
            const std::vector<double>& y) {
    ASSERT_EQ(t.size(), y.size());
    // Output points are input points in order.
    size_t j = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        while (j < r.t.size() &&
               !(r.t[j] == t[k] && (std::isnan(y[k]) ? !(r.y[j] < LueckenWert) : r.y[j] == y[k]))) {
            ++j;
        }
        ASSERT_LT(j, r.t.size()) << "output point " << k << " is not the next input point";
        ++j;
    }
    // Per column extremes and gap runs of the shown part (plus its two neighbours).
    const double breite = (xmax - xmin) / spalten;
    std::map<long, std::pair<double, double>> extreme;
    int lueckenLaeufe = 0;
    bool inLuecke = false;
    for (size_t i = 0; i < r.t.size(); ++i) {
        const bool sichtbar = (r.t[i] >= xmin && r.t[i] <= xmax) ||
                              (i + 1 < r.t.size() && r.t[i + 1] >= xmin && r.t[i] < xmin) ||
                              (i > 0 && r.t[i - 1] <= xmax && r.t[i] > xmax);
        if (!sichtbar) {
            continue;
        }
        if (!(r.y[i] < LueckenWert)) {
            lueckenLaeufe += inLuecke ? 0 : 1;
            inLuecke = true;
            continue;
        }
        inLuecke = false;
        const long s = std::clamp(static_cast<long>(std::floor((r.t[i] - xmin) / breite)), -1L,
                                  static_cast<long>(spalten));
        auto [it, neu] = extreme.try_emplace(s, r.y[i], r.y[i]);
        it->second.first = std::min(it->second.first, r.y[i]);
        it->second.second = std::max(it->second.second, r.y[i]);
    }
    std::map<long, std::pair<double, double>> gefunden;
    int nans = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        if (std::isnan(y[k])) {
            ++nans;
            continue;
        }
        const long s = std::clamp(static_cast<long>(std::floor((t[k] - xmin) / breite)), -1L,
                                  static_cast<long>(spalten));
        auto [it, neu] = gefunden.try_emplace(s, y[k], y[k]);
        it->second.first = std::min(it->second.first, y[k]);
        it->second.second = std::max(it->second.second, y[k]);
    }
    EXPECT_EQ(gefunden, extreme) << "a column lost its smallest or largest value";
    EXPECT_EQ(nans, lueckenLaeufe) << "gaps must stay, one break per run of gap values";
}

struct Fall {
    std::string name;
    Reihe reihe;
    double xmin, xmax;
    int spalten;
    // Upper bound of the output size: 4 per column, and a gap inside a column adds a second run
    // of up to 4 points plus its break.
    size_t hoechstens;
};

std::vector<Fall> faelle() {
    std::mt19937 zufall(7);
    std::normal_distribution<double> rauschen(0, 3);
    auto sinus = [&](size_t i) {
        return 20 + 10 * std::sin(static_cast<double>(i) / 5000.0) + rauschen(zufall);
    };
    std::vector<Fall> f;
    {
        Reihe r = gleichmaessig(500000, sinus);
        f.push_back({"halbe Million, alles sichtbar", r, r.t.front(), r.t.back(), 800, 4 * 802});
    }
    {
        Reihe r = gleichmaessig(200000, sinus);
        for (size_t i = 1000; i < r.y.size(); i += 7919) {
            for (size_t k = i; k < std::min(r.y.size(), i + 50); ++k) {
                r.y[k] = LueckenWert;
            }
        }
        r.y[123457] = 500; // a single spike must survive
        f.push_back({"Luecken und Spitze", r, r.t.front(), r.t.back(), 300, 4 * 302 + 5 * 26});
    }
    {
        Reihe r = gleichmaessig(100000, sinus);
        f.push_back({"Ausschnitt", r, r.t[40000], r.t[40000] + (r.t[60000] - r.t[40000]) / 2, 200, 4 * 202});
    }
    {
        Reihe r =
            gleichmaessig(50, [](size_t i) { return i % 7 == 3 ? LueckenWert : static_cast<double>(i); });
        f.push_back({"wenige Punkte", r, r.t.front(), r.t.back(), 100, 50});
    }
    {
        Reihe r = gleichmaessig(100000, [](size_t i) { return i < 100 ? 1.0 : LueckenWert; });
        f.push_back({"fast nur Luecke", r, r.t.front(), r.t.back(), 100, 4 * 102});
    }
    return f;
}

TEST(Dezimierung, HaeltJedeSpalteUndJedeLuecke) {
    for (const Fall& fall : faelle()) {
        SCOPED_TRACE(fall.name);
        std::vector<double> t, y;
        minMaxDezimieren(fall.reihe.t, fall.reihe.y, fall.xmin, fall.xmax, fall.spalten, t, y);
        pruefe(fall.reihe, fall.xmin, fall.xmax, fall.spalten, t, y);
        EXPECT_LE(t.size(), fall.hoechstens);
        EXPECT_GT(t.size(), 0u);
    }
}

TEST(Dezimierung, KurzeReiheBleibtVollstaendigMitLueckenAlsNaN) {
    const std::vector<double> t{1, 2, 3, 4, 5};
    const std::vector<double> y{1, LueckenWert, 3, std::numeric_limits<double>::infinity(), 5};
    std::vector<double> ta, ya;
    minMaxDezimieren(t, y, 1, 5, 100, ta, ya);
    ASSERT_EQ(ta, t);
    EXPECT_EQ(ya[0], 1);
    EXPECT_TRUE(std::isnan(ya[1]));
    EXPECT_EQ(ya[2], 3);
    EXPECT_TRUE(std::isnan(ya[3]));
}

// Values beyond the gap value either way and times that are no number break the line instead
// of reaching the plot.
TEST(Dezimierung, UngueltigeWerteUndZeitenWerdenZuLuecken) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> t{1, 2, nan, 4, 5, 6};
    const std::vector<double> y{1, -inf, 3, -LueckenWert, 5, nan};
    std::vector<double> ta, ya;
    minMaxDezimieren(t, y, 1, 6, 100, ta, ya);
    ASSERT_EQ(ta.size(), ya.size());
    for (size_t i = 0; i < ta.size(); ++i) {
        EXPECT_TRUE(std::isfinite(ta[i])) << i;
    }
    EXPECT_EQ(std::count_if(ya.begin(), ya.end(), [](double v) { return !std::isnan(v); }), 2);
    EXPECT_EQ(ya.front(), 1);
    EXPECT_TRUE(std::isnan(ya.back()));

    // The same in the reducing branch: a long series with a stretch of times that are no number.
    std::vector<double> lt(10000), ly(10000);
    for (size_t i = 0; i < lt.size(); ++i) {
        lt[i] = i >= 5000 && i < 5010 ? nan : static_cast<double>(i);
        ly[i] = static_cast<double>(i % 17);
    }
    minMaxDezimieren(lt, ly, 0, 9999, 50, ta, ya);
    EXPECT_LE(ta.size(), 4u * 52 + 5);
    for (size_t i = 0; i < ta.size(); ++i) {
        ASSERT_TRUE(std::isfinite(ta[i])) << i;
        if (i > 0) {
            EXPECT_LE(ta[i - 1], ta[i]);
        }
    }
    EXPECT_EQ(std::count_if(ya.begin(), ya.end(), [](double v) { return std::isnan(v); }), 1);
}

TEST(Dezimierung, RandfaelleGebenNurDieNachbarnOderNichts) {
    const std::vector<double> t{1, 2, 3};
    const std::vector<double> y{10, 20, 30};
    std::vector<double> ta, ya;
    minMaxDezimieren({}, {}, 0, 1, 10, ta, ya);
    EXPECT_TRUE(ta.empty());
    // A view right of all data keeps the last point, so the line still reaches the edge.
    minMaxDezimieren(t, y, 5, 6, 10, ta, ya);
    EXPECT_EQ(ta, std::vector<double>{3});
    // A view between two points keeps both.
    minMaxDezimieren(t, y, 1.2, 1.8, 10, ta, ya);
    EXPECT_EQ(ta, (std::vector<double>{1, 2}));
    // Arrays of different lengths are cut to the shorter one.
    minMaxDezimieren(t, std::vector<double>{10, 20}, 0, 10, 10, ta, ya);
    EXPECT_EQ(ya, (std::vector<double>{10, 20}));
}

} // namespace
