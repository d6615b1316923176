/*
 * Converts between the program's start arguments and a tab-separated command-line text, and reads
 * that text back. BefehlszeileAusArgv quotes each argument and joins them with tabs.
 * BefehlsZeileAbrufen splits such a text on tabs into at most a given number of arguments.
 * DatendateienAusArgumenten keeps only the quoted .pv1 paths, without their quotes.
 * KonsolenAntwort separately answers --help and --version.
 */
#include "shell/Befehlszeile.h"

#include <QFileInfo>

#include <ventolo_version.h>

QStringList BefehlsZeileAbrufen(const QString& befehlszeile, int maxArgumente) {
    QStringList argumente;
    bool inArgument = false;
    for (const QChar c : befehlszeile) {
        // A tab only ends the current argument, so runs of tabs never produce empty arguments.
        if (c == QLatin1Char('\t')) {
            inArgument = false;
            continue;
        }
        if (!inArgument) {
            // With maxArgumente 2, the first character of a third argument ends the scan and the
            // rest of the text is dropped.
            if (argumente.size() >= maxArgumente) {
                break;
            }
            argumente.append(QString());
            inArgument = true;
        }
        argumente.last().append(c);
    }
    return argumente;
}

QStringList DatendateienAusArgumenten(const QStringList& argumente) {
    QStringList dateien;
    for (const QString& a : argumente) {
        // The length check keeps the opening quote apart from the closing suffix, so "\".pv1\"" is
        // the shortest match and yields ".pv1".
        if (a.size() >= 6 && a.startsWith(QLatin1Char('"')) && a.endsWith(QStringLiteral(".pv1\""))) {
            // Drops the first and last character, so "\"a.pv1\"" (7 characters) yields "a.pv1".
            dateien.append(a.mid(1, a.size() - 2));
        }
    }
    return dateien;
}

QString BefehlszeileAusArgv(const QStringList& argv) {
    QStringList teile;
    for (const QString& a : argv) {
        QString pfad = a;
        const QFileInfo info(a);
        // Empty or non-existent arguments are quoted unchanged.
        if (!a.isEmpty() && info.exists()) {
            pfad = info.absoluteFilePath();
        }
        teile.append(QLatin1Char('"') + pfad + QLatin1Char('"'));
    }
    return teile.join(QLatin1Char('\t'));
}

namespace {

const char* const kHilfe = R"(Usage: ventolo [OPTION]... [FILE.pv1]...

Operating software for Pelvar data loggers on the Dravix serial bus: keeps the list of
logger connections, searches the bus, shows and edits loggers, reads their memory, and
shows, prints, exports and saves the data. The named logger data files (.pv1) open in windows;
when Ventolo is already running, they open in the running program instead.

Options:
  -h, --help     show this help and exit
  --version      show the version and exit
  Qt's options (-platform NAME, -style NAME, -reverse, ...) are understood as well.

Environment:
  DXLINK_PORTS   port numbers mapped to devices, "3=/dev/ttyUSB1,4=/dev/ttyACM0"
                 (wins over ports.conf)
  XDG_CONFIG_HOME, XDG_STATE_HOME
                 where settings (Ventolo/) and diagnostic files (ventolo/) live

Files:
  ~/.config/Ventolo/Ventolo.ini           the program's settings
  ~/.config/Ventolo/ConnectionsStore.ini  the list of logger connections
  ~/.config/Ventolo/ports.conf            port map, lines "3=/dev/ttyUSB1"

Serial ports are numbered: 1..32 are /dev/ttyS0..31, 33..64 /dev/ttyUSB0..31 and
65..96 /dev/ttyACM0..31. The user needs read and write access to the device, which
usually means membership of the group "dialout" (log in again after being added).
)";

} // namespace

QString KonsolenAntwort(const QStringList& argumente) {
    for (const QString& a : argumente) {
        // Options after "--" are not examined.
        if (a == QLatin1String("--")) {
            break;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return QString::fromUtf8(kHilfe);
        }
        if (a == QLatin1String("--version")) {
            return QStringLiteral("ventolo " VENTOLO_VERSION "\n");
        }
    }
    return QString();
}
