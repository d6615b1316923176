#include "documents/DateiOperationen.h"

#include "base/Einstellungen.h"
#include "base/Meldungen.h"
#include "base/TextHilfen.h"
#include "base/Texte.h"
#include "documents/DateiFehler.h"
#include "documents/Datendatei.h"
#include "documents/DokumentSchliessen.h"

#include <QDir>
#include <QFileInfo>
#include <new>
#include <stdexcept>

namespace {

// An unexpected failure of an operation as a numbered error.
DateiFehler ausAusnahme(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
        return dateiFehler(FehlerNichtGenugSpeicher);
    }
    DateiFehler f = dateiFehler(FehlerUngueltigerAufruf);
    if (const QString was = QString::fromUtf8(e.what()); !was.isEmpty()) {
        f.beschreibung = was;
    }
    return f;
}

void merkeDatenVerzeichnis(const QString& pfad) {
    const QString verzeichnis = QFileInfo(pfad).absolutePath();
    if (programmeinstellungen().verzeichnisDaten != verzeichnis) {
        programmeinstellungen().verzeichnisDaten = verzeichnis;
        SpeichereVerzeichnisse();
    }
}

bool endetAufDatenEndung(const QString& pfad) {
    return pfad.endsWith(QLatin1String(".pvf"), Qt::CaseInsensitive) ||
           pfad.endsWith(QLatin1String(".pv1"), Qt::CaseInsensitive);
}

} // namespace

QStringList DateienAusDialogText(const QString& text) {
    const QStringList teile = text.split(QChar(u'\0'), Qt::SkipEmptyParts);
    if (teile.size() <= 1) {
        return teile;
    }
    QStringList dateien;
    const QDir verzeichnis(teile.front());
    for (qsizetype i = 1; i < teile.size(); ++i) {
        dateien.append(verzeichnis.filePath(teile.at(i)));
    }
    return dateien;
}

int DateiOeffnen(DateiFensterHost& host, const QString& angegeben) {
    try {
        const QFileInfo info(angegeben);
        if (angegeben.isEmpty() || !info.exists() || !info.isFile()) {
            ZeigeMeldung(LadeText(719), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(310));
            EntferneLetzteDatei(angegeben);
            return -1;
        }
        // Captions are compared to find an open window, so one file gets one
        // spelling: absolute, without "." or ".." steps.
        const QString pfad = QDir::cleanPath(info.absoluteFilePath());
        bool fensterAngelegt = false;
        switch (DateiTypErmitteln(pfad)) {
        case DateiAltesFormat:
        case DateiLogger:
            if (!host.aktiviereLoggerFenster(pfad)) {
                host.oeffneLoggerDatei(pfad);
                fensterAngelegt = true;
            }
            break;
        case DateiFunktion:
            if (!host.aktiviereFunktionsFenster(pfad)) {
                host.oeffneFunktionsDatei(pfad);
                fensterAngelegt = true;
            }
            break;
        default:
            // The recognition has told the user that the format is unknown.
            break;
        }
        if (fensterAngelegt) {
            NeueLetzteDatei(pfad);
        }
        return 0;
    } catch (const std::exception& e) {
        const DateiFehler f = ausAusnahme(e);
        ZeigeMeldung(f.text(), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(310));
        return f.nummer;
    }
}

int DateiOeffnenDialog(DateiFensterHost& host) {
    QStringList dateien;
    for (const QString& antwort : meldungen().dateienOeffnen(
             LadeText(5), LadeText(403), DialogStartVerzeichnis(programmeinstellungen().verzeichnisDaten))) {
        dateien += DateienAusDialogText(antwort);
    }
    if (dateien.isEmpty()) {
        return DateiAbgebrochen;
    }
    int ergebnis = 0;
    for (const QString& datei : dateien) {
        merkeDatenVerzeichnis(datei);
        ergebnis = DateiOeffnen(host, datei);
    }
    return ergebnis;
}

QString SpeichernVorschlag(const QString& caption, bool dateiDokument) {
    if (dateiDokument && endetAufDatenEndung(caption)) {
        return caption.left(caption.size() - 4);
    }
    return caption;
}

int DateiSpeichernUnter(DateiFensterHost& host, LoggerDokument& dokument, QString& caption, int slot,
                        const Fortschritt& fortschritt) {
    try {
        const bool dateiDokument = dokument.P_DatenDatei();
        QString vorschlag = SpeichernVorschlag(caption, dateiDokument);
        if (QFileInfo(vorschlag).isRelative()) {
            vorschlag =
                QDir(DialogStartVerzeichnis(programmeinstellungen().verzeichnisDaten)).filePath(vorschlag);
        }
        const QString titel = caption + Doppelpunkt() + LadeText(6);
        QString ziel;
        for (;;) {
            ziel = meldungen().dateiSpeichern(titel, LadeText(404), vorschlag);
            if (ziel.isEmpty()) {
                return DateiAbgebrochen;
            }
            merkeDatenVerzeichnis(ziel);
            if (!host.anderesDateiFensterZeigt(ziel, slot)) {
                break;
            }
            ZeigeMeldung(LadeText(728), Meldungen::Ok, Meldungen::Ausrufezeichen, caption);
            vorschlag = ziel;
        }
        const int ergebnis = FILE_DateiSpeichern(dokument, ziel, true, fortschritt);
        if (ergebnis == 0 && dateiDokument) {
            caption = ziel;
        }
        return ergebnis;
    } catch (const std::exception& e) {
        const DateiFehler f = ausAusnahme(e);
        ZeigeMeldung(f.text(), Meldungen::Ok, Meldungen::Ausrufezeichen, LadeText(6));
        return f.nummer;
    }
}

int DateiSpeichern(DateiFensterHost& host, LoggerDokument& dokument, QString& caption, int slot,
                   const Fortschritt& fortschritt) {
    if (SpeichertDirekt(dokument)) {
        return FILE_DateiSpeichern(dokument, caption, true, fortschritt);
    }
    return DateiSpeichernUnter(host, dokument, caption, slot, fortschritt);
}
