#pragma once

#include <QStringList>

#include <ostream>

// ventolo-cli: the device library and the data files without windows. The
// arguments exclude the program name; normal output goes to `aus`, messages
// and failures to `fehler`. Returns one of the exit statuses below.
int FuehreCliAus(const QStringList& argumente, std::ostream& aus, std::ostream& fehler);

// The exit statuses, the same for every command; --help, the manual page made
// from it and the systemd unit (which counts only CliGesperrt a success) say
// what they mean.
// Done; autoread: every due job was read, or none was due.
inline constexpr int CliErfolg = 0;
// The operation failed; read --all and autoread: at least one logger or job
// failed, the others were done.
inline constexpr int CliFehlschlag = 1;
// Nothing could start: a wrong command line; autoread: also a job list or
// settings store that could not be read.
inline constexpr int CliAufruffehler = 2;
// autoread: another runner or the program's own pass holds the lock; nothing
// was done.
inline constexpr int CliGesperrt = 3;
