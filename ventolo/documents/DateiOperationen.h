#pragma once

#include "documents/Datendatei.h"
#include "documents/LoggerDokument.h"

#include <QString>
#include <QStringList>

// The windows the file operations open, find and activate. The main window
// implements it; tests can use a small fake.
class DateiFensterHost {
public:
    virtual ~DateiFensterHost() = default;
    // Activates the logger (function) window in use whose caption is pfad;
    // false when there is none.
    virtual bool aktiviereLoggerFenster(const QString& pfad) = 0;
    virtual bool aktiviereFunktionsFenster(const QString& pfad) = 0;
    // Creates a file window for pfad and reads the file into it; when reading
    // fails (the reader has shown why) the window is unloaded again and the
    // result is false.
    virtual bool oeffneLoggerDatei(const QString& pfad) = 0;
    virtual bool oeffneFunktionsDatei(const QString& pfad) = 0;
    // True when a logger window in use other than slot `ausser` holds a file
    // document whose caption is pfad.
    virtual bool anderesDateiFensterZeigt(const QString& pfad, int ausser) = 0;
};

// Result of a save-as the user cancelled.
inline constexpr int DateiAbgebrochen = 2;

// The paths of an open dialog's answer: one full path, or a directory followed
// by file names, all separated by NUL characters.
QStringList DateienAusDialogText(const QString& text);

// Opens one file into a new window (or activates the window that shows it);
// the window's caption is the file's absolute, cleaned path.
// 0 = done (also "already open" and a failed load), -1 = the file does not
// exist (text 719 shown, the path leaves the recent files), else the number of
// an error that was shown.
int DateiOeffnen(DateiFensterHost& host, const QString& pfad);

// The open dialog (several files), then DateiOeffnen for each chosen file in
// order; the data directory follows each file. Returns the last result,
// DateiAbgebrochen when the dialog was cancelled.
int DateiOeffnenDialog(DateiFensterHost& host);

// The file name save-as proposes: a file document's caption without a ".pv1"
// or ".pvf" ending (any case), otherwise the caption.
QString SpeichernVorschlag(const QString& caption, bool dateiDokument);

// Save-as of the document of logger slot `slot` whose window caption is
// `caption`. A file document's caption becomes the chosen path; a live
// document keeps its caption. 0 = saved, DateiAbgebrochen, else the error
// number (a message was shown). fortschritt hears the writing's progress.
int DateiSpeichernUnter(DateiFensterHost& host, LoggerDokument& dokument, QString& caption, int slot,
                        const Fortschritt& fortschritt = {});

// "Save": in place for a file document that is not an old ".pvf" file, else
// save-as. Same results as DateiSpeichernUnter.
int DateiSpeichern(DateiFensterHost& host, LoggerDokument& dokument, QString& caption, int slot,
                   const Fortschritt& fortschritt = {});
