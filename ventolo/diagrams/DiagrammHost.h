#pragma once

#include <QString>
#include <optional>
#include <vector>

class FunktionsDaten;
class LoggerDokument;
class QWidget;
class frm_Diagramm;

// What the diagram windows and the diagram dialog need of the main window:
// the logger and function windows whose series they show, new diagram
// windows, and the main window's commands that their menus repeat.
class DiagrammHost {
public:
    struct LoggerQuelle {
        int slot = 0;
        QString caption;
        const LoggerDokument* dokument = nullptr;
    };
    struct FunktionsQuelle {
        int slot = 0;
        QString caption;
        const FunktionsDaten* daten = nullptr;
    };
    // The main window's toolbar keys that the diagram window's menus follow.
    struct Tastenstand {
        bool diagramm = false; // "diagram" enabled
        bool lesen = false;    // "read" visible
        bool starten = false;  // "start" visible
        bool stoppen = false;  // "stop" visible
        bool funktion = false; // "funktion" enabled
    };
    enum class Befehl {
        DateiOeffnen,
        LetzteDatei, // the argument is the file's path
        Beenden,
        LoggerOeffnen,
        FunktionNeu,
        Schnittstelle,
        Autoread,
        Sprache,
        Info,
        AnordnenV,
        AnordnenH,
        AnordnenC,
        AnordnenI,
        AnsichtOeffnen,
        AnsichtSpeichern,
    };
    // The command of an entry of the Configuration, Window and Info menus (and
    // File > Exit) that every child window shares with the main window, by its
    // object name.
    static std::optional<Befehl> HauptfensterBefehl(const QString& eintrag) {
        static const std::pair<const char*, Befehl> tabelle[] = {
            {"mnu_KSchnittstelle", Befehl::Schnittstelle},
            {"mnu_KAutoread", Befehl::Autoread},
            {"mnu_KSprache", Befehl::Sprache},
            {"mnu_AAnordnenV", Befehl::AnordnenV},
            {"mnu_AAnordnenH", Befehl::AnordnenH},
            {"mnu_AAnordnenC", Befehl::AnordnenC},
            {"mnu_AAnordnenI", Befehl::AnordnenI},
            {"mnu_Info", Befehl::Info},
            {"mnu_DEnde", Befehl::Beenden},
        };
        for (const auto& [name, befehl] : tabelle) {
            if (eintrag == QLatin1String(name)) {
                return befehl;
            }
        }
        return std::nullopt;
    }

    virtual ~DiagrammHost() = default;
    // Logger and function windows in use, in the order of their slots.
    virtual std::vector<LoggerQuelle> loggerQuellen() = 0;
    virtual std::vector<FunktionsQuelle> funktionsQuellen() = 0;
    // A new diagram window titled `titel`; returns its slot.
    virtual int OeffneDiagrammFenster(const QString& titel) = 0;
    virtual frm_Diagramm* diagrammFenster(int slot) = 0;
    // Brings a child window to the front.
    virtual void nachVorne(QWidget* fenster) = 0;
    virtual Tastenstand tasten() = 0;
    // A diagram window became active: no logger window is the active one,
    // the connection and the main window's menus are checked.
    virtual void diagrammAktiviert() = 0;
    virtual void befehl(Befehl befehl, const QString& argument = QString()) = 0;
};
