// A diagram window with four series of 2 000 000 points redrawn offscreen, beside the same
// data in a plain QCustomPlot without reduction; and a PDF report of a 100 000-record table.
#include "diagrams/DiagrammHost.h"
#include "diagrams/DiagrammReihe.h"
#include "diagrams/frm_Diagramm.h"
#include "reports/Bericht.h"

#include <plotctl/Diagram.h>
#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int kPunkte = 2000000;
constexpr int kReihen = 4;

// What a diagram window asks of the main window; nothing here but the chart.
class LeererHost : public DiagrammHost {
public:
    std::vector<LoggerQuelle> loggerQuellen() override { return {}; }
    std::vector<FunktionsQuelle> funktionsQuellen() override { return {}; }
    int OeffneDiagrammFenster(const QString&) override { return 0; }
    frm_Diagramm* diagrammFenster(int) override { return nullptr; }
    void nachVorne(QWidget*) override {}
    Tastenstand tasten() override { return {}; }
    void diagrammAktiviert() override {}
    void befehl(Befehl, const QString&) override {}
};

// Series k is shifted by k in both sine phase and level, so the four series are distinct;
// quellSlot is k and quellSerie is 1.
DiagrammReihe reihe(int k) {
    DiagrammReihe r;
    r.name = QStringLiteral("Series %1").arg(k);
    r.quellSlot = k;
    r.quellSerie = 1;
    r.einheit = QStringLiteral("°C");
    r.messart = QStringLiteral("Temperature");
    r.zeiten.resize(kPunkte);
    r.werte.resize(kPunkte);
    for (int i = 0; i < kPunkte; ++i) {
        r.zeiten[i] = 45292.0 + i / 1440.0;
        r.werte[i] = 20 + 5 * std::sin(i / 800.0 + k) + (i % 7) * 0.1 + k;
    }
    return r;
}

// The four series of 2 000 000 points each are built once, lazily, and shared by both chart
// benchmarks, so generating them is not timed.
const std::vector<DiagrammReihe>& reihen() {
    static const std::vector<DiagrammReihe> r = [] {
        std::vector<DiagrammReihe> v;
        for (int k = 1; k <= kReihen; ++k) {
            v.push_back(reihe(k));
        }
        return v;
    }();
    return r;
}

// Each iteration changes the time range (so the reduction runs again) and redraws.
void BM_DiagrammFenster(benchmark::State& state) {
    LeererHost host;
    frm_Diagramm fenster(host);
    fenster.resize(1200, 700);
    fenster.show();
    for (const DiagrammReihe& r : reihen()) {
        fenster.ZeigeDiagramm(r);
    }
    // The time bounds are read after all series are shown, so they cover the data of all four
    // series.
    const double t0 = fenster.Tmin(), t1 = fenster.Tmax();
    bool schmal = false;
    for (auto _ : state) {
        const double rand = schmal ? (t1 - t0) * 0.01 : 0;
        // The y range 10 to 35 contains all values: 20 ± 5 plus 0–0.6 plus k = 1..4 gives about 16
        // to 29.6.
        fenster.Zoom(1, t0 + rand, t1 - rand, 10, 35);
        schmal = !schmal;
    }
    state.counters["points"] = static_cast<double>(kReihen) * kPunkte;
    state.counters["drawn"] = fenster.Diagram1()->DrawnPoints(1, 1);
    state.SetLabel("diagram window, 4 x 2 000 000 points, min/max per column");
}
// Runs for at least 2 s of measured time instead of a fixed count of iterations.
BENCHMARK(BM_DiagrammFenster)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_QCustomPlotOhneReduktion(benchmark::State& state) {
    QCustomPlot plot;
    plot.resize(1200, 700);
    plot.show();
    for (const DiagrammReihe& r : reihen()) {
        QCPGraph* g = plot.addGraph();
        // The data is copied into QVectors; the true argument tells QCustomPlot the keys are
        // already sorted.
        g->setData(QVector<double>(r.zeiten.begin(), r.zeiten.end()),
                   QVector<double>(r.werte.begin(), r.werte.end()), true);
        // With adaptive sampling off, QCustomPlot draws every point; this is the unreduced
        // baseline.
        g->setAdaptiveSampling(false);
    }
    // All four series share the same times, so the first series' bounds serve for all of them.
    const double t0 = reihen()[0].zeiten.front(), t1 = reihen()[0].zeiten.back();
    plot.yAxis->setRange(10, 35);
    bool schmal = false;
    for (auto _ : state) {
        const double rand = schmal ? (t1 - t0) * 0.01 : 0;
        plot.xAxis->setRange(t0 + rand, t1 - rand);
        // rpImmediateRefresh repaints synchronously, so each iteration's time includes the actual
        // drawing.
        plot.replot(QCustomPlot::rpImmediateRefresh);
        schmal = !schmal;
    }
    state.SetLabel("plain QCustomPlot, all points");
}
BENCHMARK(BM_QCustomPlotOhneReduktion)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 100 000-record table of four series to a PDF file: the time and the file's size.
class Tabelle : public DruckTabelle {
public:
    std::int32_t serien() const override { return 4; }
    std::int32_t datensaetze() const override { return 100000; }
    // Record numbers start at 1, so record 1 falls at 45292.0 and each later record is one minute
    // on.
    double zeit(std::int32_t j) const override { return 45292.0 + (j - 1) / 1440.0; }
    QStringList kopf(std::int32_t s) const override {
        return {QStringLiteral("Channel %1").arg(s), QStringLiteral("[°C]")};
    }
    QString wert(std::int32_t s, std::int32_t j) const override {
        return QString::number(20 + 5 * std::sin(j / 800.0 + s), 'f', 1);
    }
};

void BM_PdfBericht100000(benchmark::State& state) {
    QTemporaryDir ordner;
    DruckAuftrag a;
    a.art = BerichtLogger;
    a.myName = QStringLiteral("Cellar North");
    a.tabelle = std::make_shared<Tabelle>();
    const QString pfad = ordner.filePath(QStringLiteral("bericht.pdf"));
    int seiten = 0;
    for (auto _ : state) {
        // Each iteration creates a new writer on the same path, overwriting the previous PDF.
        // Pages are A4 at 1200 dpi with zero margins.
        QPdfWriter pdf(pfad);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        Bericht b(pdf, DruckOptionen{});
        // Prints records 1 through 100000, the whole table.
        b.Drucke(a, 1, 100000);
        seiten = b.seiten();
    }
    state.counters["pages"] = seiten;
    // The size of the file the last iteration wrote, in MiB.
    state.counters["MiB"] = QFileInfo(pfad).size() / 1048576.0;
}
BENCHMARK(BM_PdfBericht100000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the caller has chosen one, so the benchmark needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
