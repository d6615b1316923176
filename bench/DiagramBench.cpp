// Redrawing a chart of 500 000 points, with and without the per-pixel-column min/max
// reduction, and the reduction alone.
#include "plotctl/Dezimierung.h"
#include "plotctl/Diagram.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVector>

#include <cmath>

namespace {

// Number of points in the test series; the chart draws it as a single series.
constexpr int kPunkte = 500000;

struct Reihe {
    QVector<double> t, y;
    Reihe() : t(kPunkte), y(kPunkte) {
        for (int i = 0; i < kPunkte; ++i) {
            // The times step by one minute in OLE days (1/1440), so 500 000 points span about 347
            // days.
            t[i] = 45292.0 + i / 1440.0;
            // In every fourth block of 50 000 points, the first 500 are gap markers: indices
            // 150000–150499 and 350000–350499. All other points are a sine wave plus a small 0–0.6
            // sawtooth.
            y[i] = (i / 50000) % 4 == 3 && i % 50000 < 500 ? plotctl::LueckenWert
                                                           : 20 + 5 * std::sin(i / 800.0) + (i % 7) * 0.1;
        }
    }
};

// Built once on first use and shared by both benchmarks, so generating the data is never timed.
const Reihe& reihe() {
    static const Reihe r;
    return r;
}

// Each iteration changes the view (so the reduction runs again) and redraws at once.
void BM_Neuzeichnen(benchmark::State& state) {
    const bool reduziert = state.range(0) != 0;
    plotctl::Diagram d;
    d.resize(1200, 700);
    d.show();
    d.SetDecimation(reduziert);
    d.AddSeries("lang", 0, 1, 1, kPunkte, reihe().t, reihe().y, "°C", "T", false, 0, 0);
    d.ZoomAll();
    const double t0 = d.Tmin(), t1 = d.Tmax();
    bool schmal = false;
    for (auto _ : state) {
        // Alternates between the full range and the range trimmed by 1% at each end. Every Zoom is
        // then a real change of view, so the reduction and the redraw run each time.
        const double rand = schmal ? (t1 - t0) * 0.01 : 0;
        d.Zoom(1, t0 + rand, t1 - rand, 10, 30);
        schmal = !schmal;
    }
    // Read after the loop, this shows how many points the last view actually drew, with or without
    // reduction.
    state.counters["drawn"] = d.DrawnPoints(1, 1);
    state.SetLabel(reduziert ? "min/max per column" : "all points");
}
BENCHMARK(BM_Neuzeichnen)->Arg(1)->Arg(0)->ArgName("decimation")->Unit(benchmark::kMillisecond);

void BM_Reduktion(benchmark::State& state) {
    std::vector<double> t(reihe().t.begin(), reihe().t.end()), y(reihe().y.begin(), reihe().y.end());
    std::vector<double> ta, ya;
    for (auto _ : state) {
        // The argument is the number of pixel columns to reduce the full time range into.
        plotctl::minMaxDezimieren(t, y, t.front(), t.back(), static_cast<int>(state.range(0)), ta, ya);
        benchmark::DoNotOptimize(ta.data());
    }
    state.counters["out"] = static_cast<double>(ta.size());
}
BENCHMARK(BM_Reduktion)->Arg(1000)->Arg(8000)->ArgName("columns")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
