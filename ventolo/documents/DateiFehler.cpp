#include "documents/DateiFehler.h"

#include <cerrno>

QString DateiFehler::text() const {
    return QStringLiteral("Error %1: %2").arg(nummer).arg(beschreibung);
}

DateiFehler dateiFehler(int nummer) {
    DateiFehler f;
    f.nummer = nummer;
    switch (nummer) {
    case FehlerUngueltigerAufruf:
        f.beschreibung = QStringLiteral("Invalid procedure call or argument");
        break;
    case FehlerNichtGenugSpeicher:
        f.beschreibung = QStringLiteral("Out of memory");
        break;
    case FehlerDateiNichtGefunden:
        f.beschreibung = QStringLiteral("File not found");
        break;
    case FehlerDatentraegerVoll:
        f.beschreibung = QStringLiteral("Disk full");
        break;
    case FehlerDateiende:
        f.beschreibung = QStringLiteral("Input past end of file");
        break;
    case FehlerZugriff:
        f.beschreibung = QStringLiteral("Path/File access error");
        break;
    case FehlerPfad:
        f.beschreibung = QStringLiteral("Path not found");
        break;
    default:
        f.nummer = FehlerEaGeraet;
        f.beschreibung = QStringLiteral("Device I/O error");
        break;
    }
    return f;
}

DateiFehler DateiFehler::ausErrno(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return dateiFehler(FehlerDatentraegerVoll);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return dateiFehler(FehlerZugriff);
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return dateiFehler(FehlerPfad);
    case ENOMEM:
        return dateiFehler(FehlerNichtGenugSpeicher);
    default:
        return dateiFehler(FehlerEaGeraet);
    }
}
