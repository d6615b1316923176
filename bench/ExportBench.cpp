// Export of a 13-series, 1 000 000-record logger document as delimited text
// (semicolon, decimal comma), beside pandas' DataFrame.to_csv of the same
// table with the same separator, decimal sign and date column.
#include "BenchDokument.h"
#include "base/OleDatum.h"
#include "base/TextHilfen.h"
#include "base/Zeitzone.h"
#include "documents/Export.h"
#include "documents/LoggerDokument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Tisch {
    std::int32_t n = BenchDatensaetze();
    std::unique_ptr<LoggerDokument> d = BenchDokument(n);
    QTemporaryDir dir;
};

Tisch& tisch() {
    static Tisch t;
    return t;
}

ExportOptionen optionen(int datumOption) {
    ExportOptionen o;
    o.spaltentrenner = 2;
    o.dezimalpunkt = 1;
    o.zeilenende = 3;
    SetzeDatumsOption(o, datumOption);
    return o;
}

// pandas on the same table, timed by itself; -1 when python or pandas is missing.
double pandasSekunden() {
    static double sekunden = [] {
        Tisch& t = tisch();
        const LoggerDokument& d = *t.d;
        const QString werte = t.dir.filePath(QStringLiteral("werte.f64"));
        const QString zeiten = t.dir.filePath(QStringLiteral("zeiten.i64"));
        QFile w(werte), z(zeiten);
        if (!w.open(QIODevice::WriteOnly) || !z.open(QIODevice::WriteOnly)) {
            return -1.0;
        }
        w.write(reinterpret_cast<const char*>(d.Werte().data()),
                static_cast<qint64>(d.Werte().size() * sizeof(double)));
        std::vector<std::int64_t> s(static_cast<std::size_t>(t.n));
        for (std::int32_t j = 1; j <= t.n; ++j) {
            const double lokal = std::round(LoggerzeitZuLokal(d.P_Daten_T(j)) * 86400.0);
            s[static_cast<std::size_t>(j - 1)] = static_cast<std::int64_t>(lokal) - 25569LL * 86400;
        }
        z.write(reinterpret_cast<const char*>(s.data()),
                static_cast<qint64>(s.size() * sizeof(std::int64_t)));
        w.close();
        z.close();
        QProcess p;
        // Debian's interpreter, which python3-pandas belongs to, whatever
        // other python comes first on the path.
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(VENTOLO_BENCH_DIR "/pandas_to_csv.py"), werte, zeiten, QString::number(t.n),
                 QString::number(BenchSerien), QStringLiteral(";"), QStringLiteral(","),
                 t.dir.filePath(QStringLiteral("pandas.csv"))});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            std::fprintf(stderr, "pandas: %s\n", p.readAllStandardError().constData());
            return -1.0;
        }
        std::fprintf(stderr, "pandas wrote %.1f MiB\n",
                     QFileInfo(t.dir.filePath(QStringLiteral("pandas.csv"))).size() / 1048576.0);
        return p.readAllStandardOutput().trimmed().toDouble();
    }();
    return sekunden;
}

// Arg: the date option of the dialog (0 one "YYYY-MM-DD HH:MM:SS" column as
// pandas writes it, 1 quoted date and time columns, 2 OLE date numbers).
void BM_Export(benchmark::State& state) {
    Tisch& t = tisch();
    const QString datei = t.dir.filePath(QStringLiteral("export.csv"));
    const ExportOptionen o = optionen(static_cast<int>(state.range(0)));
    double summe = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const ExportErgebnis e = SchreibeLoggerExport(*t.d, {QStringLiteral("bench"), {}, {}}, o, datei);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!e.ok) {
            state.SkipWithError("export failed");
            return;
        }
        state.SetIterationTime(s);
        summe += s;
    }
    const double programm = summe / static_cast<double>(state.iterations());
    const double pandas = pandasSekunden();
    state.counters["records"] = t.n;
    state.counters["MiB"] = QFileInfo(datei).size() / 1048576.0;
    state.counters["program_s"] = programm;
    state.counters["pandas_s"] = pandas;
    state.counters["x_faster"] = pandas > 0 ? pandas / programm : 0.0;
}
BENCHMARK(BM_Export)
    ->ArgName("dates")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A zone with summer time, so the conversion to local civil time is part of it.
    setzeZeitzone(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
