// dxsim: serves a simulated Dravix bus on a pseudo-terminal until SIGINT or SIGTERM.
#include "dxsim/Simulator.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void usage(std::FILE* to) {
    std::fputs("usage: dxsim [options] SCENARIO\n"
               "  SCENARIO            a scenario file (JSON), or a built-in one: demo, nodes, varnok, modem\n"
               "  --port N            write the entry \"N=<slave path>\" for DXLINK_PORTS\n"
               "  --ports-file FILE   write that entry to FILE instead of standard output\n"
               "  --pace              pace every byte at the line speed (10 bits per byte)\n"
               "  --baud N            line speed for pacing (default: the scenario's)\n"
               "  --latency MS        reply latency in milliseconds\n"
               "  --seed N            seed of the fault injection\n"
               "  --corrupt RATE      share of replies with a corrupted byte (0..1)\n"
               "  --loss RATE         share of replies that are lost (0..1)\n"
               "  --collide ADDR      a second module answers at this address\n"
               "  --break             a break persists on the line\n"
               "  --quiet             no log on standard error\n",
               to);
}

bool parseNumber(const char* s, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s, &end);
    return errno == 0 && end && *end == '\0' && end != s;
}

bool writeFileAtomically(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f)
        return false;
    bool ok = std::fputs(text.c_str(), f) >= 0;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string scenarioArg, portsFile;
    int port = -1;
    bool quiet = false;
    std::optional<bool> pace;
    int baud = 0, latency = -1;
    std::optional<dxsim::FaultConfig> faults;
    auto fault = [&]() -> dxsim::FaultConfig& {
        if (!faults)
            faults = dxsim::FaultConfig{};
        return *faults;
    };

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](double lo, double hi) -> double {
            double v = 0;
            if (i + 1 >= argc || !parseNumber(argv[i + 1], v) || v < lo || v > hi) {
                std::fprintf(stderr, "dxsim: %s needs a number from %g to %g\n", a.c_str(), lo, hi);
                std::exit(2);
            }
            ++i;
            return v;
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--port") {
            port = int(value(1, 4096));
        } else if (a == "--ports-file") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "dxsim: --ports-file needs a file name\n");
                return 2;
            }
            portsFile = argv[++i];
        } else if (a == "--pace") {
            pace = true;
        } else if (a == "--baud") {
            baud = int(value(300, 115200));
        } else if (a == "--latency") {
            latency = int(value(0, 10000));
        } else if (a == "--seed") {
            fault().seed = uint32_t(value(0, 4294967295.0));
        } else if (a == "--corrupt") {
            fault().corruptRate = value(0, 1);
        } else if (a == "--loss") {
            fault().lossRate = value(0, 1);
        } else if (a == "--collide") {
            fault().collideAddress = int(value(0, 255));
        } else if (a == "--break") {
            fault().persistentBreak = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "dxsim: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        } else if (scenarioArg.empty()) {
            scenarioArg = a;
        } else {
            std::fprintf(stderr, "dxsim: only one scenario can be served\n");
            return 2;
        }
    }
    if (scenarioArg.empty()) {
        usage(stderr);
        return 2;
    }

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
    if (faults) {
        if (!faults->seed)
            faults->seed = 1;
        scenario->faults = *faults;
    }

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
    if (pace)
        sim.setPacing(true, baud);
    else if (baud)
        sim.setPacing(scenario->pacing, baud);
    if (latency >= 0)
        sim.setLatencyMs(latency);
    if (!quiet)
        sim.setLogSink([](const std::string& line) { std::fprintf(stderr, "dxsim: %s\n", line.c_str()); });
    if (!sim.start(&error)) {
        std::fprintf(stderr, "dxsim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", sim.slavePath().c_str());
    if (port > 0) {
        std::string entry = fmt::format("{}={}\n", port, sim.slavePath());
        if (portsFile.empty() || portsFile == "-") {
            std::fputs(entry.c_str(), stdout);
        } else if (!writeFileAtomically(portsFile, entry)) {
            std::fprintf(stderr, "dxsim: cannot write %s: %s\n", portsFile.c_str(), std::strerror(errno));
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
    if (!quiet)
        std::fprintf(stderr, "dxsim: stopped (%s)\n", strsignal(sig));
    return 0;
}
