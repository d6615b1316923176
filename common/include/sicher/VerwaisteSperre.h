#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QThread>

// QSettings guards each write of an INI file with the lock file
// "<file>.lock". A process killed between creating that lock and writing its
// process number into it leaves an empty lock, which QLockFile only takes as
// abandoned once it is 30 s old: the next save would freeze that long. Call
// this before writing such a file. A lock that names its holder is left to
// QLockFile (it takes over the lock of a dead process at once and waits for a
// live one); a lock that names nobody is removed once it is older than a
// second, the time a live holder needs at most to write its number.
inline void EntferneVerwaisteSperre(const QString& datei) {
    const QString sperre = datei + QStringLiteral(".lock");
    QLockFile pruefer(sperre);
    pruefer.setStaleLockTime(1000);
    const QDeadlineTimer frist(2000);
    while (QFileInfo::exists(sperre)) {
        qint64 prozess = 0;
        QString rechner;
        QString programm;
        if (pruefer.getLockInfo(&prozess, &rechner, &programm) || frist.hasExpired()) {
            return;
        }
        const qint64 alter = QFileInfo(sperre).lastModified().msecsTo(QDateTime::currentDateTime());
        if (alter > pruefer.staleLockTime() && pruefer.removeStaleLockFile()) {
            return;
        }
        QThread::msleep(50);
    }
}
