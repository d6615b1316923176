#pragma once

#include <QString>
#include <QStringList>

// Splits a command-line text into arguments. Only the tab separates
// arguments, so a path with blanks stays one argument. At most
// `maxArgumente` arguments are taken; the scan ends when another would start.
// Returns the arguments in order (the count is their size).
QStringList BefehlsZeileAbrufen(const QString& befehlszeile, int maxArgumente = 10);

// The data files a start asks to open: every argument that is a quoted path
// ending in .pv1 (case-sensitive), without its quotation marks. Others are
// ignored.
QStringList DatendateienAusArgumenten(const QStringList& argumente);

// The command-line text of this platform's start: each argument (made
// absolute when it names an existing file, since the program changes its
// working folder) quoted as a file manager hands it over, tab-separated.
QString BefehlszeileAusArgv(const QStringList& argv);

// The answer to --help (-h) or --version among the arguments (before a "--"),
// printed on standard output before any window or the single-instance socket
// exists; empty when the program is to start normally.
QString KonsolenAntwort(const QStringList& argumente);
