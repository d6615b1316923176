// dxsim: serves a simulated Dravix bus on a pseudo-terminal until SIGINT or SIGTERM.
#include "CommandLine.h"
#include "dxsim/Simulator.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <string>
#include <sys/stat.h>

namespace {

// The entry appears complete or not at all, so that a reader never sees half a line.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string* error) {
    QSaveFile f(QFile::decodeName(path.c_str()));
    if (f.open(QIODevice::WriteOnly) && f.write(text.data(), qint64(text.size())) == qint64(text.size()) &&
        f.commit())
        return true;
    *error = f.errorString().toStdString();
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const dxsim::CommandLine commandLine = dxsim::parseCommandLine(arguments);
    std::fputs(commandLine.out.c_str(), stdout);
    std::fputs(commandLine.err.c_str(), stderr);
    if (!commandLine.options)
        return commandLine.exitStatus;
    const dxsim::ProgramOptions& o = *commandLine.options;
    const std::string& scenarioArg = o.scenario;
    const std::string& portsFile = o.portsFile;

    std::string error;
    std::optional<dxsim::Scenario> scenario;
    struct stat st {};
    if (::stat(scenarioArg.c_str(), &st) == 0)
        scenario = dxsim::loadScenarioFile(scenarioArg, &error);
    else if (scenarioArg.find('/') == std::string::npos && scenarioArg.find(".json") == std::string::npos)
        scenario = dxsim::builtInScenario(scenarioArg, &error);
    else
        error = fmt::format("{}: no such file", scenarioArg);
    if (!scenario) {
        std::fprintf(stderr, "dxsim: %s\n", error.c_str());
        return 1;
    }
    if (o.faults)
        scenario->faults = *o.faults;

    // Block the stop signals before the serving thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A closed log pipe must not end the simulator.
    std::signal(SIGPIPE, SIG_IGN);

    dxsim::Simulator sim(*scenario);
    if (o.pace)
        sim.setPacing(true, o.baud);
    else if (o.baud)
        sim.setPacing(scenario->pacing, o.baud);
    if (o.latencyMs >= 0)
        sim.setLatencyMs(o.latencyMs);
    if (o.usbLatencyMs >= 0)
        sim.setUsbLatencyMs(o.usbLatencyMs);
    if (!o.quiet)
        sim.setLogSink([](const std::string& line) { std::fprintf(stderr, "dxsim: %s\n", line.c_str()); });
    if (!sim.start(&error)) {
        std::fprintf(stderr, "dxsim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", sim.slavePath().c_str());
    if (o.port > 0) {
        std::string entry = fmt::format("{}={}\n", o.port, sim.slavePath());
        if (portsFile.empty() || portsFile == "-") {
            std::fputs(entry.c_str(), stdout);
        } else if (!writeFileAtomically(portsFile, entry, &error)) {
            std::fprintf(stderr, "dxsim: cannot write %s: %s\n", portsFile.c_str(), error.c_str());
            sim.stop();
            return 1;
        }
    }
    std::fflush(stdout);

    int sig = 0;
    sigwait(&stopSignals, &sig);
    sim.stop();
    if (!portsFile.empty() && portsFile != "-")
        std::remove(portsFile.c_str());
    if (!o.quiet)
        std::fprintf(stderr, "dxsim: stopped (%s)\n", strsignal(sig));
    return 0;
}
