#pragma once

#include <QStringList>

#include <ostream>

// ventolo-cli: the device library and the data files without windows. The
// arguments exclude the program name; normal output goes to `aus`, messages
// and failures to `fehler`. Returns the exit status: 0 success, 1 a failed
// operation, 2 a wrong command line.
int FuehreCliAus(const QStringList& argumente, std::ostream& aus, std::ostream& fehler);

inline constexpr int CliErfolg = 0;
inline constexpr int CliFehlschlag = 1;
inline constexpr int CliAufruffehler = 2;
