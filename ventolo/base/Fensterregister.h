#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

// Source address of a window that shows a data file.
inline constexpr std::int16_t DateiAdresse = 256;

// Record of a logger window's slot.
struct LoggerSlot {
    std::int16_t Quelladresse = 0;    // bus address shown, 256 for a window showing a data file
    bool AutoreadFenster = false;     // opened by the automatic reading: no questions, no user close
    bool Frei = false;                // slot free
    bool Geaendert = false;           // unsaved changes
    std::int16_t MesswertZaehler = 0; // successful live polls since the values were last shown
};

// Record of a function window's slot.
struct FunktionSlot {
    bool Frei = false;
    bool Geaendert = false;
    bool Bearbeitbar = false;
    bool NeuAnlegen = false;
};

// Record of a diagram window's slot.
struct DiagrammSlot {
    bool Frei = false;
};

// One registry of child windows: windows and records indexed from 1, index 0
// present but never holding a window. Slots are never removed, so a window's
// index stays valid for the program's whole run and is reused after it closes.
template <class Satz> class Fensterregister {
public:
    Fensterregister() { zuruecksetzen(); }

    // Back to index 0 only.
    void zuruecksetzen() {
        saetze_.assign(1, Satz{});
        fenster_.assign(1, QPointer<QObject>());
    }

    // The first free slot from 1 on, taken; or a new slot at the end. A new
    // slot's record starts all-zero, which means "in use".
    int freierPlatz() {
        for (int i = 1; i <= obereGrenze(); ++i) {
            if (saetze_[i].Frei) {
                saetze_[i].Frei = false;
                return i;
            }
        }
        saetze_.push_back(Satz{});
        fenster_.push_back(QPointer<QObject>());
        return obereGrenze();
    }

    // Slot i taken when it is free or beyond the end (the slots between
    // become free ones); otherwise the first free slot, as freierPlatz.
    int platzNehmen(int i) {
        if (i < 1) {
            return freierPlatz();
        }
        while (obereGrenze() < i) {
            saetze_.push_back(Satz{});
            saetze_.back().Frei = true;
            fenster_.push_back(QPointer<QObject>());
        }
        if (!saetze_[i].Frei) {
            return freierPlatz();
        }
        saetze_[i].Frei = false;
        return i;
    }

    int obereGrenze() const { return static_cast<int>(saetze_.size()) - 1; }
    bool gueltig(int i) const { return i >= 0 && i <= obereGrenze(); }
    bool belegt(int i) const { return i >= 1 && i <= obereGrenze() && !saetze_[i].Frei; }

    Satz& satz(int i) { return saetze_.at(static_cast<std::size_t>(i)); }
    const Satz& satz(int i) const { return saetze_.at(static_cast<std::size_t>(i)); }

    QObject* fenster(int i) const {
        return gueltig(i) ? fenster_[static_cast<std::size_t>(i)].data() : nullptr;
    }
    void setzeFenster(int i, QObject* f) { fenster_.at(static_cast<std::size_t>(i)) = f; }

    // Called by a child window's own unload code.
    void freigeben(int i) {
        if (i >= 1 && i <= obereGrenze()) {
            saetze_[i].Frei = true;
            fenster_[i] = nullptr;
        }
    }

    bool irgendeinBelegt() const {
        for (int i = 1; i <= obereGrenze(); ++i) {
            if (!saetze_[i].Frei) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Satz> saetze_;
    std::vector<QPointer<QObject>> fenster_;
};

// The three registries of the main window (process-wide, as there is one main window).
struct Fensterregistrierung {
    Fensterregister<LoggerSlot> logger;
    Fensterregister<FunktionSlot> funktionen;
    Fensterregister<DiagrammSlot> diagramme;

    void zuruecksetzen() {
        logger.zuruecksetzen();
        funktionen.zuruecksetzen();
        diagramme.zuruecksetzen();
        logger.satz(0).Quelladresse = 0;
    }
};

Fensterregistrierung& fensterregister();

int FreierLoggerPlatz();
int FreierFunktionsPlatz();
int FreierDiagrammPlatz();

// True while a logger or diagram window is in use; function windows do not count.
bool DokumentFensterOffen();
// True while a window shows a logger on the bus rather than a data file.
bool LiveLoggerFensterOffen();

// One round of the live-measurement poll over the logger slots.
struct EchtzeitRunde {
    // Slot polled last; the round starts after it.
    int position = 0;
    // Time budget of the round in milliseconds.
    std::int64_t budgetMs = 380;
};

// Polls the live logger slots after `runde.position` until the budget measured
// on `millisekunden` is used up. `lese(i)` polls slot i and returns success;
// `anzeigen(i)` refreshes its displayed values (every 7th success); on a
// failure `fehler(i)` runs (it normally closes the window). Afterwards
// `runde.position` is the slot at which the budget ran out, or 0 when the round
// passed the last slot.
void EchtzeitRundeAusfuehren(EchtzeitRunde& runde, const std::function<std::int64_t()>& millisekunden,
                             const std::function<bool(int)>& lese, const std::function<void(int)>& anzeigen,
                             const std::function<void(int)>& fehler);
