#pragma once

// Small building blocks the document windows share: named actions, read-only
// grids and their cells, and a logger time as a cell shows it.

#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QTableWidget;
class QWidget;

// An action owned by `besitzer`, with its object name and text.
QAction* NeueAktion(QWidget* besitzer, const char* name, const QString& text);
// A grid the user reads but does not edit, without header rows or columns.
QTableWidget* NeuesGitter(const char* name, QWidget* eltern);
// Sets a cell's text, creating the cell when it has none yet.
void SetzeZelle(QTableWidget* gitter, int zeile, int spalte, const QString& text);
// A logger time (standard time) in local time: short date, ", ", long time.
QString LoggerzeitText(double loggerzeit);

// A window that may hold unsaved work. The program's end asks every such
// window first and closes none of them until all have answered, so that a
// Cancel anywhere leaves every window as it was.
class Schliessfrage {
public:
    virtual ~Schliessfrage() = default;
    // Asks about unsaved work as the window's own close would (saving on Yes);
    // true when the window may close. The answer holds for its next close.
    virtual bool schliessenVorbereiten() = 0;
    // Forgets that answer: another window kept the program open.
    virtual void schliessenZuruecknehmen() = 0;
};

// ---- The menus the logger and function windows share ------------------------

// The File menu: open, save, save as, close, open view, save view, export,
// print and the recent files, which the main window keeps current in every
// window by their names (mnu_DLetzteDatei_0 is the separator above them). A
// recent entry calls `letzteOeffnen` with its path, the view entries call
// `ansicht` (true for "save view"), Exit (last) calls `beenden`; the other
// entries are connected by the window.
struct DateiMenue {
    QMenu* menue = nullptr;
    QAction* oeffnen = nullptr;
    QAction* speichern = nullptr;
    QAction* speichernUnter = nullptr;
    QAction* schliessen = nullptr;
    QAction* ansichtOeffnen = nullptr;
    QAction* ansichtSpeichern = nullptr;
    QAction* exportieren = nullptr;
    QAction* drucken = nullptr;
    QAction* beenden = nullptr;
};
DateiMenue BaueDateiMenue(QWidget* fenster, QMenuBar* leiste,
                          const std::function<void(const QString&)>& letzteOeffnen,
                          const std::function<void(bool speichern)>& ansicht,
                          const std::function<void()>& beenden);

// The Logger menu's read, start and stop, which run the main window's
// commands: `befehl` gets "read", "start" or "stop".
struct LoggerMenue {
    QMenu* menue = nullptr;
    QAction* lesen = nullptr;
    QAction* startTrenner = nullptr;
    QAction* starten = nullptr;
    QAction* stoppen = nullptr;
    // Shown like the main toolbar's read, start and stop keys.
    void zeige(bool lesbar, bool live, bool stoppbar) const;
};
LoggerMenue BaueLoggerMenue(QWidget* fenster, QMenuBar* leiste,
                            const std::function<void(const QString&)>& befehl);

// The Diagram menu with "create new diagram" (mnu_DNeuesDiagramm), which the
// main window enables like its "diagram" key; disabled until it does.
QAction* BaueDiagrammMenue(QWidget* fenster, QMenuBar* leiste, const std::function<void()>& neu);

// The Configuration, Window and Info menus every child window shares with the
// main window: connections, automatic reading, language; tile vertically, tile
// horizontally, cascade, arrange icons; the about window. An entry records the
// user's activity and calls `befehl` with its object name (mnu_KSchnittstelle,
// mnu_KAutoread, mnu_KSprache, mnu_AAnordnenV/H/C/I, mnu_Info); they run even
// while a memory read is busy.
void BaueHauptfensterMenues(QWidget* fenster, QMenuBar* leiste,
                            const std::function<void(const QString&)>& befehl);
