// Three due automatic-reading jobs on three simulated ports with byte
// pacing, run by `ventolo-cli autoread --once` (one thread per port), beside
// the same jobs run one after another (`--once --job NAME` each). Prints
// both wall times, each single job's, and the parallel run against the
// slowest single job (goal: within 1.2x).

#include "TaktLogger.h"
#include "autoread/Autoread.h"
#include "base/Einstellungen.h"
#include "base/Globales.h"
#include "base/OleDatum.h"
#include "portlist/Umgebung.h"
#include "portlist/Vorbelegung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Number of jobs, and so also of simulators, connections and ports: job k+1 reads over connection
// "Bus<k+1>", which main registers on port bench::kPort + k.
constexpr int Jobs = 3;

// Writes the three jobs, each due now (its loggers last read yesterday at midnight).
void schreibeAuftraege(const QString& ziel) {
    // Resets the whole automatic-reading state first, so each call writes exactly these three jobs
    // instead of adding them to jobs left by an earlier call.
    autoread() = AutoreadZustand{};
    autoread().aktiv = true;
    autoread().protokoll = ziel + QStringLiteral("/report.txt");
    // OLE dates count whole days, so flooring gives today's midnight: now = 45292.6 gives 45292.0,
    // minus one gives 45291.0.
    const double gestern = std::floor(JetztOle()) - 1.0;
    for (int k = 0; k < Jobs; ++k) {
        AutoreadAuftrag a;
        a.name = QStringLiteral("Job%1").arg(k + 1);
        a.anschluss = QStringLiteral("Bus%1").arg(k + 1);
        a.datei = ziel + QStringLiteral("/bus%1").arg(k + 1);
        a.singleFile = 1;
        a.zyklus = ZyklusTaeglich;
        a.logger = {{0x05200001, 1, gestern, 0.0}};
        FuegeAutoreadAuftragHinzu(a);
    }
    // The jobs must be saved to the settings folder, because ventolo-cli runs as a separate
    // process and finds that profile only through XDG_CONFIG_HOME, which main sets.
    SpeichereAutoreadAuftraege();
}

// Runs ventolo-cli with these arguments; the wall time in seconds, or -1.
double laufe(const QString& cli, const QStringList& argumente, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    // The timer starts before the process does, so the measured time includes process startup and
    // the CLI's own setup, not just the reading.
    t.start();
    p.start(cli, argumente);
    // The wait is capped at 30 minutes (1 800 000 ms). A timeout, a process that never started,
    // and a nonzero exit code all count as failure and return -1.
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0) {
        std::fprintf(stderr, "ventolo-cli %s failed:\n%s\n", qPrintable(argumente.join(' ')),
                     p.readAllStandardError().constData());
        return -1;
    }
    // Converts nanoseconds to seconds: 2 500 000 000 ns gives 2.5 s.
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The line speed and each logger's value count can be overridden through the environment; the
    // defaults are 9600 baud and 1500 values.
    const int baud = static_cast<int>(bench::envInt("DXBENCH_BAUD", 9600));
    const std::int64_t werte = bench::envInt("DXBENCH_VALUES", 1500);
    const QString cli = QStringLiteral(VENTOLO_CLI_PFAD);

    // Everything the benchmark writes lives under this temporary profile, which is deleted when
    // main returns.
    QTemporaryDir profil;
    setzeEinstellungsOrdner(profil.path() + QStringLiteral("/Ventolo"));
    QDir().mkpath(einstellungsOrdner());
    const QString ziel = profil.path() + QStringLiteral("/daten");
    QDir().mkpath(ziel);

    // Three buses, each with one logger whose memory takes a while on the line.
    std::vector<std::unique_ptr<dxsim::Simulator>> sims;
    QString ports;
    for (int k = 0; k < Jobs; ++k) {
        sims.push_back(std::make_unique<dxsim::Simulator>(bench::taktLogger(baud, 1, werte)));
        std::string fehler;
        // If any simulator fails to start, main exits with status 1 before running anything.
        if (!sims.back()->start(&fehler)) {
            std::fprintf(stderr, "simulator: %s\n", fehler.c_str());
            return 1;
        }
        const int port = bench::kPort + k;
        // Builds the comma-separated map of port number to simulator device: the first entry gets
        // no comma, so the result reads "P=dev1,P+1=dev2,P+2=dev3".
        ports += (ports.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(port) +
                 QLatin1Char('=') + QString::fromStdString(sims.back()->slavePath());
        // Registers the connection under the same name that schreibeAuftraege gives the job's
        // anschluss, so each job reaches its own simulator.
        portlist::TrageVerbindungEin(
            QStringLiteral("Bus%1").arg(k + 1), port, 2, verbindungsSpeicherDatei(),
            portlist::dateiPasswortSpeicher(einstellungsOrdner() +
                                            QStringLiteral("/ConnectionsStore.passwords")));
    }
    // The child gets the temporary profile for config and state, the port map, and an offscreen
    // platform so it needs no display. Removing the session bus address keeps it off the user's
    // D-Bus session.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profil.path());
    env.insert(QStringLiteral("XDG_STATE_HOME"), profil.path());
    env.insert(QStringLiteral("DXLINK_PORTS"), ports);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    std::printf("%d jobs, one logger each, %lld values, %d baud with byte pacing\n", Jobs,
                static_cast<long long>(werte), baud);
    schreibeAuftraege(ziel);
    const double parallel = laufe(cli, {QStringLiteral("autoread"), QStringLiteral("--once")}, env);

    // The jobs are written again so the single runs start from the same three due jobs as the
    // parallel run.
    schreibeAuftraege(ziel);
    std::vector<double> einzeln;
    for (int k = 0; k < Jobs; ++k) {
        einzeln.push_back(laufe(cli,
                                {QStringLiteral("autoread"), QStringLiteral("--once"),
                                 QStringLiteral("--job"), QStringLiteral("Job%1").arg(k + 1)},
                                env));
    }
    // Every run is attempted before any failure is checked; any single failure ends main with
    // status 1.
    if (parallel < 0 || std::any_of(einzeln.begin(), einzeln.end(), [](double s) { return s < 0; })) {
        return 1;
    }
    double summe = 0;
    for (int k = 0; k < Jobs; ++k) {
        std::printf("  job %d alone      %7.2f s\n", k + 1, einzeln[static_cast<std::size_t>(k)]);
        summe += einzeln[static_cast<std::size_t>(k)];
    }
    // The slowest single job is the floor for the parallel run: parallel 12 s against a slowest
    // single job of 10 s prints 1.20.
    const double langsamster = *std::max_element(einzeln.begin(), einzeln.end());
    std::printf("one after another   %7.2f s\n", summe);
    std::printf("parallel (--once)   %7.2f s   = %.2f x the slowest single job (goal <= 1.20)\n", parallel,
                parallel / langsamster);
    for (auto& s : sims) {
        s->stop();
    }
    return 0;
}
