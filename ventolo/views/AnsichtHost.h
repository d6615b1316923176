#pragma once

#include "views/Ansicht.h"

#include <QString>
#include <cstdint>
#include <vector>

// What saving and restoring a view needs of the main window: a picture of
// the open windows, and the steps that close, open and place them. Slots are
// the window registries' slots.
class AnsichtHost {
public:
    virtual ~AnsichtHost() = default;

    // ---- Saving
    virtual FensterPlatz hauptfensterPlatz() = 0;
    // The windows in use in slot order; sources named by slot.
    virtual std::vector<AnsichtLogger> loggerFenster() = 0;
    virtual std::vector<AnsichtFunktion> funktionsFenster() = 0;
    // Diagrams: Xmin/Xmax already as text, sources named by slot.
    virtual std::vector<AnsichtDiagramm> diagrammFenster() = 0;
    // The name of the connection in use (or chosen in the connection list)
    // and the port of the chosen one.
    virtual QString verbindungsName() = 0;
    virtual int verbindungsPort() = 0;

    // ---- Restoring
    virtual void hauptfensterPlatzieren(const FensterPlatz& platz) = 0;
    // Closes every diagram, logger and function window; false when a window
    // stayed (its user kept unsaved data).
    virtual bool alleFensterSchliessen() = 0;
    // Opens the connection of that name (an empty name: the one chosen in
    // the list, as a local connection); `gefunden` false when the name is not
    // in the list and the chosen one was opened instead. The library status;
    // failures were shown.
    virtual std::int16_t verbindungOeffnen(const QString& name, bool& gefunden) = 0;
    // LoggerFensterAnlegen, then the window identifies its logger and reads
    // its state and live values. The slot of the window, 0 when it could not
    // stay (it was closed).
    virtual int liveLoggerFensterOeffnen(int slot, const QString& caption, std::int16_t adresse) = 0;
    // A data file in a new logger window; its slot, 0 when it could not be read.
    virtual int loggerDateiOeffnen(const QString& pfad) = 0;
    // The display name; the window counts as unchanged afterwards.
    virtual void loggerNameSetzen(int slot, const QString& name) = 0;
    // Selects the tab (when it is one of the window's) and places the window.
    virtual void loggerFensterPlatzieren(int slot, int tab, const FensterPlatz& platz) = 0;
    // The window in use at slot holds data records.
    virtual bool loggerHatDaten(int slot) = 0;
    // The read dialog for the open loggers.
    virtual void loggerLesen() = 0;

    virtual int funktionsDateiOeffnen(const QString& pfad) = 0;
    // A new, empty, editable function window; its slot.
    virtual int funktionsFensterAnlegen() = 0;
    // Adds a series whose sources name logger slots; 0 or the number of the
    // text that says why not.
    virtual int funktionsReiheHinzufuegen(int slot, const FunktionsDefinition& definition) = 0;
    virtual void funktionsNameSetzen(int slot, const QString& name) = 0;
    virtual void funktionsFensterPlatzieren(int slot, int tab, const FensterPlatz& platz) = 0;
    virtual void funktionsFensterSchliessen(int slot) = 0;

    // A new diagram window with that title; its slot.
    virtual int diagrammAnlegen(const QString& titel) = 0;
    virtual void diagrammPlatzieren(int slot, const FensterPlatz& platz) = 0;
    // Suspends (false) or resumes drawing.
    virtual void diagrammZeichnen(int slot, bool an) = 0;
    // Adds series `serie` of the logger (art 0) or function (1) window in
    // quellSlot; false when that window is not in use or holds no data.
    // erst and letzt become the source's first and last record time.
    virtual bool diagrammReiheHinzufuegen(int slot, int art, int quellSlot, int serie, double& erst,
                                          double& letzt) = 0;
    // True when the chart has series (in group 1 or 2).
    virtual bool diagrammHatReihen(int slot) = 0;
    virtual void diagrammOptionen(int slot, bool cursor, bool legende, bool symbole, bool toolbar) = 0;
    virtual void diagrammZoom(int slot, int gruppe, double tmin, double tmax, double ymin, double ymax) = 0;
    virtual void diagrammLabel(int slot, int gruppe, int serie, int punkt, const QString& text) = 0;
    virtual void diagrammSchliessen(int slot) = 0;

    // The progress window: caption and percentage; and closing it.
    virtual void fortschritt(const QString& titel, int prozent) = 0;
    virtual void fortschrittSchliessen() = 0;
};
