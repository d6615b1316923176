#include "documents/DokumentSchliessen.h"

#include "base/Meldungen.h"
#include "base/Texte.h"

bool SpeichertDirekt(const LoggerDokument& dokument) {
    return dokument.P_DatenDatei() &&
           !dokument.Filename.contains(QStringLiteral(".PVF"), Qt::CaseInsensitive);
}

bool DarfLoggerFensterSchliessen(bool autoreadFenster, bool geaendert, const QString& titel,
                                 const std::function<bool()>& speichern) {
    if (autoreadFenster) {
        return false;
    }
    if (!geaendert) {
        return true;
    }
    switch (ZeigeMeldung(LadeText(722), Meldungen::JaNeinAbbrechen, Meldungen::Frage, titel)) {
    case Meldungen::AntwortJa:
        return speichern && speichern();
    case Meldungen::AntwortNein:
        return true;
    default:
        return false;
    }
}
