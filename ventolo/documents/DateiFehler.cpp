#include "documents/DateiFehler.h"

#include "base/Laufzeitfehler.h"
#include "base/Texte.h"

#include <cerrno>

QString DateiFehler::text() const {
    return LadeText(702) + QLatin1Char(' ') + QString::number(nummer) + QStringLiteral(": ") + beschreibung;
}

DateiFehler dateiFehler(int nummer) {
    DateiFehler f;
    f.nummer = nummer;
    switch (nummer) {
    case FehlerUngueltigerAufruf:
        f.beschreibung = LaufzeitFehlerText(nummer);
        break;
    case FehlerNichtGenugSpeicher:
        f.beschreibung = LaufzeitFehlerText(nummer);
        break;
    case FehlerDateiNichtGefunden:
        f.beschreibung = LaufzeitFehlerText(nummer);
        break;
    case FehlerDatentraegerVoll:
        f.beschreibung = LaufzeitFehlerText(nummer);
        break;
    case FehlerDateiende:
        f.beschreibung = LaufzeitFehlerText(nummer);
        break;
    case FehlerZugriff:
        f.beschreibung = LaufzeitFehlerText(nummer);
        break;
    case FehlerPfad:
        f.beschreibung = LaufzeitFehlerText(nummer);
        break;
    default:
        f.nummer = FehlerEaGeraet;
        f.beschreibung = LaufzeitFehlerText(FehlerEaGeraet);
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
