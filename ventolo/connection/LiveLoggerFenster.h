#pragma once

#include <QString>

class LiveLogger;
class LoggerDokument;

// What the dialogs that act on several open loggers at once (reading,
// starting, stopping, clearing) need of one logger window: its document, its
// device side, its caption, saving its data, recomputing its menus and
// reading its settings again. The logger window implements it; the main
// window hands the open ones out.
class LiveLoggerFenster {
public:
    virtual ~LiveLoggerFenster() = default;
    virtual LoggerDokument& dokument() = 0;
    virtual LiveLogger& live() = 0;
    // The window caption: shown in the dialogs' lists and as the title of
    // messages about this logger.
    virtual QString titel() const = 0;
    // Saves the window's data under a new name, asking for it; false when the
    // user cancelled or the file could not be written.
    virtual bool speichernUnter() = 0;
    // The window's menus (and the main window's) follow the logger's state.
    virtual void menuesAktualisieren() = 0;
    // The window's slot number (MyIndex).
    virtual int fensterIndex() const = 0;
    // Reads the logger's memory from start to stop (standard time) behind
    // the wait window and shows what came; stop becomes the last value's time.
    virtual void speicherLesen(double& start, double& stop) = 0;
    // Reads the logger's settings again and shows them (after a stop, a
    // clear or a changed setting).
    virtual void einstellungenLesen() = 0;
};
