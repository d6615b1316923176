#include "documents/AtomareDatei.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file is named "<target>.~<process>.<n>": the process number
// lets a later save tell a file a killed save left behind from one that a
// running process is writing at this moment. Tries n = 0, 1, ... until
// anlegen makes one of them.
template <typename Anlegen> QString ersterFreierTempName(const QString& ziel, Anlegen anlegen) {
    const QByteArray basis = QFile::encodeName(ziel) + ".~" + QByteArray::number(::getpid()) + ".";
    for (int n = 0; n < 100; ++n) {
        const QByteArray name = basis + QByteArray::number(n);
        if (anlegen(name.constData())) {
            return QFile::decodeName(name);
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
}

// The process number of a temporary file name "<pid>.<n>" after the prefix, or 0.
pid_t tempProzess(const char* rest) {
    pid_t pid = 0;
    const char* p = rest;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (pid > 100000000) {
            return 0;
        }
        pid = pid * 10 + (*p - '0');
    }
    if (p == rest || *p != '.' || !p[1]) {
        return 0;
    }
    for (++p; *p; ++p) {
        if (*p < '0' || *p > '9') {
            return 0;
        }
    }
    return pid;
}

bool prozessLebt(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Removes the temporary files that saves of this target left when their
// process was killed before the rename. Files of live processes stay.
void entferneReste(const QString& ziel) {
    const QFileInfo info(ziel);
    const QByteArray praefix = QFile::encodeName(info.fileName()) + ".~";
    const QByteArray ordner = QFile::encodeName(info.absolutePath());
    DIR* verzeichnis = ::opendir(ordner.constData());
    if (!verzeichnis) {
        return;
    }
    while (const dirent* eintrag = ::readdir(verzeichnis)) {
        if (std::strncmp(eintrag->d_name, praefix.constData(), std::size_t(praefix.size())) != 0) {
            continue;
        }
        const pid_t pid = tempProzess(eintrag->d_name + praefix.size());
        struct stat st {};
        if (pid > 0 && !prozessLebt(pid) &&
            ::fstatat(::dirfd(verzeichnis), eintrag->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(verzeichnis), eintrag->d_name, 0);
        }
    }
    ::closedir(verzeichnis);
}

} // namespace

AtomareDatei::AtomareDatei(const QString& ziel) : ziel_(ziel) {
    QFileInfo info(ziel);
    // A link stays a link: the file it points to is the one replaced.
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty()) {
        ziel_ = info.canonicalFilePath();
        info = QFileInfo(ziel_);
    }
    if (ziel_.isEmpty() || info.isDir()) {
        fehler_ = dateiFehler(FehlerZugriff);
        return;
    }
    // An unnamed file in the target's folder: a process killed while writing
    // leaves nothing behind. It gets a name only for the moment before the
    // rename. Where the file system cannot do that, a named temporary file.
    fd_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        temp_ = ersterFreierTempName(info.absoluteFilePath(), [this](const char* name) {
            fd_ = ::open(name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            return fd_ >= 0;
        });
        if (fd_ < 0) {
            fehler_ = DateiFehler::ausErrno(errno);
            return;
        }
    }
    // The file starts private; give it the mode a new file or the replaced
    // one would have.
    struct stat alt {};
    mode_t modus = 0;
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &alt) == 0) {
        modus = alt.st_mode & 07777;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        modus = 0666 & ~maske;
    }
    ::fchmod(fd_, modus);
}

AtomareDatei::~AtomareDatei() {
    verwerfen();
}

void AtomareDatei::verwerfen() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
}

bool AtomareDatei::schreibe(const void* daten, std::size_t laenge) {
    if (fehler_ || fd_ < 0) {
        return false;
    }
    const char* p = static_cast<const char*>(daten);
    while (laenge > 0) {
        const ssize_t n = ::write(fd_, p, laenge);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fehler_ = DateiFehler::ausErrno(errno);
            verwerfen();
            return false;
        }
        p += n;
        laenge -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomareDatei::abschliessen() {
    if (fehler_ || fd_ < 0) {
        return false;
    }
    if (::fsync(fd_) != 0) {
        fehler_ = DateiFehler::ausErrno(errno);
        verwerfen();
        return false;
    }
    if (temp_.isEmpty() && !benenne()) {
        fehler_ = DateiFehler::ausErrno(errno);
        verwerfen();
        return false;
    }
    if (::close(fd_) != 0) {
        fd_ = -1;
        fehler_ = DateiFehler::ausErrno(errno);
        verwerfen();
        return false;
    }
    fd_ = -1;
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(ziel_).constData()) != 0) {
        fehler_ = DateiFehler::ausErrno(errno);
        verwerfen();
        return false;
    }
    temp_.clear();
    entferneReste(ziel_);
    return true;
}

bool AtomareDatei::benenne() {
    const QByteArray quelle = "/proc/self/fd/" + QByteArray::number(fd_);
    temp_ = ersterFreierTempName(ziel_, [&quelle](const char* name) {
        return ::linkat(AT_FDCWD, quelle.constData(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
    });
    return !temp_.isEmpty();
}
