// The dxsim program's command line, parsed apart from main() so that tests can reach it.
#pragma once

#include "dxsim/Scenario.h"

#include <QStringList>
#include <optional>
#include <string>

namespace dxsim {

// What the program is to serve, and how.
struct ProgramOptions {
    std::string scenario;              // a scenario file, or the name of a built-in one
    int port = -1;                     // > 0: write the entry "N=<slave path>" for DXLINK_PORTS
    std::string portsFile;             // where that entry goes; empty or "-": standard output
    bool pace = false;                 // pace every byte at the line speed
    int baud = 0;                      // 0: the scenario's line speed
    int latencyMs = -1;                // < 0: the scenario's reply latency
    int usbLatencyMs = -1;             // < 0: the scenario's USB latency timer
    std::optional<FaultConfig> faults; // set when any fault option was given
    bool quiet = false;
};

struct CommandLine {
    std::optional<ProgramOptions> options; // nothing: the program ends with `exitStatus`
    int exitStatus = 0;                    // 0 after --help, 2 for a wrong command line
    std::string out;                       // for standard output (the help)
    std::string err;                       // for standard error
};

// `arguments` starts with the program name, as argv does.
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace dxsim
