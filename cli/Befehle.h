#pragma once

#include <QStringList>

#include <ostream>

// Where a command writes: normal output, and messages and failures.
struct Ausgaben {
    std::ostream& aus;
    std::ostream& fehler;
};

// The commands of ventolo-cli, one file each. Each gets the whole command
// line behind a program name (the command itself first) and returns the exit
// status (Cli.h).
int BefehlPorts(const QStringList& argumente, Ausgaben& a);
int BefehlSuche(const QStringList& argumente, Ausgaben& a);
int BefehlInfo(const QStringList& argumente, Ausgaben& a);
int BefehlLesen(const QStringList& argumente, Ausgaben& a);
int BefehlKonvertieren(const QStringList& argumente, Ausgaben& a);
int BefehlExport(const QStringList& argumente, Ausgaben& a);
int BefehlBericht(const QStringList& argumente, Ausgaben& a);
int BefehlAutoread(const QStringList& argumente, Ausgaben& a);
int BefehlStats(const QStringList& argumente, Ausgaben& a);
