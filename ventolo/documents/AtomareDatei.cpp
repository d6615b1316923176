#include "documents/AtomareDatei.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        QByteArray muster = QFile::encodeName(info.absoluteFilePath()) + ".XXXXXX";
        fd_ = ::mkstemp(muster.data());
        if (fd_ < 0) {
            fehler_ = DateiFehler::ausErrno(errno);
            return;
        }
        temp_ = QFile::decodeName(muster);
    }
    // mkstemp makes the file private; give it the mode a new file or the
    // replaced one would have.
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
    return true;
}

bool AtomareDatei::benenne() {
    const QByteArray quelle = "/proc/self/fd/" + QByteArray::number(fd_);
    const QByteArray basis = QFile::encodeName(ziel_) + "." + QByteArray::number(::getpid()) + ".";
    for (int n = 0; n < 100; ++n) {
        const QByteArray name = basis + QByteArray::number(n);
        if (::linkat(AT_FDCWD, quelle.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = QFile::decodeName(name);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}
