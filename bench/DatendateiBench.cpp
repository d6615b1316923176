// Loading and saving a 13-series, 1 000 000-record data file (about 104 MB)
// the way the program does (read and check every value; write to a temporary
// file, sync, rename), beside a raw read and a raw write with sync of the
// same bytes.
#include "BenchDokument.h"
#include "documents/Datendatei.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Datei {
    QTemporaryDir dir;
    QString pfad = dir.filePath(QStringLiteral("bench.pv1"));
    std::int32_t n = BenchDatensaetze();
    QByteArray bytes;
    Datei() {
        auto d = BenchDokument(n);
        if (FILE_DateiSpeichern(*d, pfad, false) != 0) {
            std::abort();
        }
        QFile f(pfad);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
        // A copy to try ventolo-cli on the same file.
        if (const char* kopie = std::getenv("DXBENCH_SAVE_AS")) {
            QFile::remove(QFile::decodeName(kopie));
            QFile::copy(pfad, QFile::decodeName(kopie));
        }
    }
};

Datei& datei() {
    static Datei d;
    return d;
}

double sekundenSeit(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The raw operations, each timed once per call.
double rohLesen(const QString& pfad, std::size_t groesse) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<char> puffer(groesse);
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY);
    std::size_t gelesen = 0;
    while (gelesen < groesse) {
        const ssize_t k = ::read(fd, puffer.data() + gelesen, groesse - gelesen);
        if (k <= 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(k);
    }
    ::close(fd);
    benchmark::DoNotOptimize(puffer.data());
    return sekundenSeit(t0);
}

double rohSchreiben(const QString& pfad, const QByteArray& bytes) {
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t geschrieben = 0;
    const auto groesse = static_cast<std::size_t>(bytes.size());
    while (geschrieben < groesse) {
        const ssize_t k = ::write(fd, bytes.constData() + geschrieben, groesse - geschrieben);
        if (k <= 0) {
            break;
        }
        geschrieben += static_cast<std::size_t>(k);
    }
    ::fsync(fd);
    ::close(fd);
    return sekundenSeit(t0);
}

// Each iteration times the program's operation and, right after it, the raw
// one, so both see the same machine load; the ratio is over all iterations.
void BM_Laden(benchmark::State& state) {
    Datei& d = datei();
    double programm = 0, roh = 0;
    for (auto _ : state) {
        LoggerDokument dokument;
        dokument.Filename = d.pfad;
        const auto t0 = std::chrono::steady_clock::now();
        if (!DateiLesen(dokument)) {
            state.SkipWithError("load failed");
            return;
        }
        const double s = sekundenSeit(t0);
        programm += s;
        state.SetIterationTime(s);
        roh += rohLesen(d.pfad, static_cast<std::size_t>(d.bytes.size()));
    }
    state.counters["MB"] = d.bytes.size() / 1e6;
    state.counters["program_s"] = programm / static_cast<double>(state.iterations());
    state.counters["raw_s"] = roh / static_cast<double>(state.iterations());
    state.counters["x_raw"] = programm / roh;
}
BENCHMARK(BM_Laden)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Speichern(benchmark::State& state) {
    Datei& d = datei();
    LoggerDokument dokument;
    dokument.Filename = d.pfad;
    if (!DateiLesen(dokument)) {
        state.SkipWithError("load failed");
        return;
    }
    const QString ziel = d.dir.filePath(QStringLiteral("gespeichert.pv1"));
    const QString rohZiel = d.dir.filePath(QStringLiteral("roh.pv1"));
    double programm = 0, roh = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (FILE_DateiSpeichern(dokument, ziel, false) != 0) {
            state.SkipWithError("save failed");
            return;
        }
        const double s = sekundenSeit(t0);
        programm += s;
        state.SetIterationTime(s);
        roh += rohSchreiben(rohZiel, d.bytes);
    }
    QFile gespeichert(ziel);
    gespeichert.open(QIODevice::ReadOnly);
    if (gespeichert.readAll() != d.bytes) {
        state.SkipWithError("the saved file differs from the loaded one");
        return;
    }
    state.counters["MB"] = d.bytes.size() / 1e6;
    state.counters["program_s"] = programm / static_cast<double>(state.iterations());
    state.counters["raw_s"] = roh / static_cast<double>(state.iterations());
    state.counters["x_raw"] = programm / roh;
}
BENCHMARK(BM_Speichern)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// What a day of automatic reading saves (288 records, one every five minutes)
// into a data folder that already holds range(0) files: each save also looks
// through the folder for temporary files of killed saves.
void BM_SpeichernImVollenOrdner(benchmark::State& state) {
    QTemporaryDir ordner;
    for (int k = 0; k < state.range(0); ++k) {
        QFile(ordner.filePath(QStringLiteral("Halle_%1.pv1").arg(k))).open(QIODevice::WriteOnly);
    }
    const auto dokument = BenchDokument(288);
    const QString ziel = ordner.filePath(QStringLiteral("Halle_neu.pv1"));
    for (auto _ : state) {
        if (FILE_DateiSpeichern(*dokument, ziel, false) != 0) {
            state.SkipWithError("save failed");
            return;
        }
    }
}
BENCHMARK(BM_SpeichernImVollenOrdner)->Arg(0)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Saving adds the file to the recent files: keep that out of the user's settings.
    QTemporaryDir einstellungen;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(einstellungen.path()).constData(), 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
