#pragma once

#include "connection/Speicherlesen.h"

class QWidget;

// A memory read shown in the shared progress window with its Cancel button,
// the events serviced between blocks so that the window repaints and Cancel
// takes effect within one block.
class FortschrittsLesen : public LeseBegleitung {
public:
    enum class Anlass {
        // The user asked for the read in a logger window: modal so that
        // nothing else moves while values come in, the wait cursor, and the
        // reading's own stop request honoured; the window comes back to the
        // front afterwards.
        Benutzer,
        // A pass of automatic reading: the window only reports; the program
        // stays as the user left it.
        Automatisch,
    };

    FortschrittsLesen(QWidget* fenster, Anlass anlass);
    ~FortschrittsLesen() override;
    FortschrittsLesen(const FortschrittsLesen&) = delete;
    FortschrittsLesen& operator=(const FortschrittsLesen&) = delete;

    void einstellungenLesen(LiveLogger& live) override;
    void beginnen(const QString& beschriftung) override;
    void fortschritt(int prozent, const QString& rest) override;
    bool abbruchGewuenscht() override;
    void beenden() override;

private:
    QWidget* fenster_;
    Anlass anlass_;
    bool gezeigt_ = false;
};
