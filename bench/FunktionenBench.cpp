// Moving mean and dew point over 500 000 records, the size of a long
// recording read from a full logger.
#include "functions/Funktionen.h"
#include "functions/FunktionsQuelle.h"
#include "functions/Rechenauftrag.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr std::int32_t Datensaetze = 500'000;

// Times step by one minute from 46000; values swing around mitte by ±hub, so (20, 5) gives 15 to
// 25.
ArrayQuelle messreihe(double mitte, double hub) {
    std::vector<double> z(Datensaetze), w(Datensaetze);
    for (std::int32_t i = 0; i < Datensaetze; ++i) {
        z[i] = 46000.0 + i / 1440.0;
        w[i] = mitte + hub * std::sin(i * 0.001);
    }
    return ArrayQuelle(std::move(z), std::move(w));
}

void BM_Mittelwert(benchmark::State& state) {
    const ArrayQuelle q = messreihe(20.0, 5.0);
    for (auto _ : state) {
        Rechenauftrag a;
        a.typ = FunktionMittelwert;
        // The argument sets the averaging window: 5, 60 or 1440 records.
        a.konstanten = {static_cast<double>(state.range(0))};
        a.dp = 2;
        auto werte = BerechneSerie(a, {&q});
        benchmark::DoNotOptimize(werte.data());
    }
    // Reports throughput as records processed per second across all iterations.
    state.SetItemsProcessed(state.iterations() * Datensaetze);
}
BENCHMARK(BM_Mittelwert)->ArgName("window")->Arg(5)->Arg(60)->Arg(1440)->Unit(benchmark::kMillisecond);

void BM_Taupunkt(benchmark::State& state) {
    // Humidity swings from 30 to 90 and temperature from 5 to 35, on the same times.
    const ArrayQuelle rh = messreihe(60.0, 30.0);
    const ArrayQuelle t = messreihe(20.0, 15.0);
    for (auto _ : state) {
        Rechenauftrag a;
        a.typ = FunktionTaupunkt;
        a.dp = 1;
        // The sources are passed humidity first, then temperature.
        auto werte = BerechneSerie(a, {&rh, &t});
        benchmark::DoNotOptimize(werte.data());
    }
    state.SetItemsProcessed(state.iterations() * Datensaetze);
}
BENCHMARK(BM_Taupunkt)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
