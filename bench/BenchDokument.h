#pragma once

// The logger document of the export and data file benchmarks: 13 series (as
// many as a data file holds) of DXBENCH_RECORDS records (default 1 000 000),
// one per minute from 2026-01-01.
#include "base/OleDatum.h"
#include "documents/LoggerDokument.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

inline constexpr std::int32_t BenchSerien = 13;

inline std::int32_t BenchDatensaetze() {
    const char* e = std::getenv("DXBENCH_RECORDS");
    return e ? std::max(1, std::atoi(e)) : 1'000'000;
}

// Values as loggers record them: two decimal places, signs on both sides of
// zero, one series with a whole-number count and now and then an error marker.
inline std::unique_ptr<LoggerDokument> BenchDokument(std::int32_t n) {
    auto d = std::make_unique<LoggerDokument>();
    d->ID = 0x0012AB34;
    d->ProgVersion = 23;
    DatenKopf k;
    k.P_Daten_Serien = BenchSerien;
    k.P_Daten_Datensaetze = n;
    k.P_Daten_Zyklus = 60;
    k.DatenStart = ZuOleDatum(QDate(2026, 1, 1));
    d->DatenRedimensionieren(k);
    for (std::int32_t s = 1; s <= BenchSerien; ++s) {
        d->setzeEinheitCode(s, 1 + s % 8);
    }
    std::vector<double> y(static_cast<std::size_t>(n) * BenchSerien);
    for (std::int32_t j = 0; j < n; ++j) {
        for (std::int32_t s = 0; s < BenchSerien; ++s) {
            double v = std::round((s * 3 - 10 + 15 * std::sin(j * 0.0007 + s)) * 100) / 100;
            if (s == 12) {
                v = j % 5000;
            }
            if (j % 100'000 == 99'999 && s == 3) {
                v = 16352 + 12;
            }
            y[static_cast<std::size_t>(j) * BenchSerien + static_cast<std::size_t>(s)] = v;
        }
    }
    d->uebernimmWerte(std::move(y));
    d->setzeKommentar(QStringLiteral("Benchmark"));
    return d;
}
