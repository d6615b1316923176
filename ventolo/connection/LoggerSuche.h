#pragma once

// The search of the open-loggers dialog: finds the modules on the bus of the
// open connection (locally with the library's search, remotely address by
// address), settles address collisions with the user, and reads the names
// and channel counts of the loggers found into a logger list. Messages and
// questions go through Meldungen; what the dialog shows meanwhile goes
// through LoggerSuchAnzeige.

#include "base/Einstellungen.h"

#include <QString>
#include <QVector>
#include <functional>

struct LoggerSuchAuftrag {
    int wandler = 2;      // level converter of the connection
    bool schnell = false; // "fast": the address search instead of a system initialisation
    bool remote = false;  // modem connection: addresses are asked one by one
    QString anschluss;    // connection name, for the progress texts
    QString titel;        // caption of the dialog, title of its messages
};

struct LoggerSuchAnzeige {
    // The progress text under the list.
    std::function<void(const QString&)> fortschritt;
    // True when the user has asked to stop; checked between modules.
    std::function<bool()> abgebrochen;
    // Closes every window attached to a logger: addresses are about to change.
    std::function<void()> liveFensterSchliessen;
};

struct LoggerSuchErgebnis {
    QVector<LetzterLogger> logger;
    // The search ran to its end (also with nothing found); false after an
    // error message, a refused collision or a cancel.
    bool vollstaendig = false;
};

LoggerSuchErgebnis SucheLogger(const LoggerSuchAuftrag& auftrag, const LoggerSuchAnzeige& anzeige);

// The first line followed by the texts of the given numbers, each on a line
// of its own: the check list under the search's messages.
QString MitPruefliste(const QString& ersteZeile, std::initializer_list<int> texte);

// "<type> <ID in 8 hex digits>": the caption of a logger window.
QString LoggerFensterTitel(std::int32_t id);
