// The main window's close: every function and logger window asked about its
// unsaved data first (a Cancel keeps the program and every window open), then
// every child window closed, the settings saved and the connection and
// automatic reading ended.

#include "shell/MDI.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <vector>

#include "base/Fensterbausteine.h"
#include "base/Fensterregister.h"
#include "base/frm_WaitProgress.h"
#include "dxlink32.h"

namespace {

// Closes a child window through its frame, so that its own close handling
// (and its questions) run; false when the window stays open.
bool schliesse(QObject* fenster) {
    if (auto* w = qobject_cast<QWidget*>(fenster)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            return sub->close();
        }
        return w->close();
    }
    return true;
}

} // namespace

void MDI::closeEvent(QCloseEvent* event) {
    if (!schliesseKindfenster()) {
        event->ignore();
        return;
    }

    SpeichereEinstellungen();
    frm_WaitProgress::entladen();
    SetAdditionalDelay(0);
    if (DokumentFensterOffen()) {
        event->ignore();
        return;
    }
    DXCloseCom();
    AutoreadBerichtProgrammEnde();
    timer_->stop();
    event->accept();
}

bool MDI::schliesseKindfenster() {
    auto& reg = fensterregister();
    // Every window with unsaved work is asked before any window closes: a
    // Cancel (or a window of the automatic reading) keeps them all.
    std::vector<Schliessfrage*> gefragt;
    const auto fragen = [&gefragt](const auto& liste) {
        for (int i = 1; i <= liste.obereGrenze(); ++i) {
            auto* f = liste.belegt(i) ? dynamic_cast<Schliessfrage*>(liste.fenster(i)) : nullptr;
            if (f == nullptr) {
                continue;
            }
            if (!f->schliessenVorbereiten()) {
                return false;
            }
            gefragt.push_back(f);
        }
        return true;
    };
    if (!fragen(reg.funktionen) || !fragen(reg.logger)) {
        for (Schliessfrage* f : gefragt) {
            f->schliessenZuruecknehmen();
        }
        return false;
    }
    for (int i = 1; i <= reg.diagramme.obereGrenze(); ++i) {
        if (reg.diagramme.belegt(i)) {
            schliesse(reg.diagramme.fenster(i));
            reg.diagramme.freigeben(i);
        }
    }
    for (int i = 1; i <= reg.funktionen.obereGrenze(); ++i) {
        // A window that still refuses (its save failed) keeps the program open.
        if (reg.funktionen.belegt(i) && !schliesse(reg.funktionen.fenster(i))) {
            return false;
        }
        reg.funktionen.freigeben(i);
    }
    // A logger window that still refuses is caught after the settings are saved.
    for (int i = 1; i <= reg.logger.obereGrenze(); ++i) {
        if (reg.logger.belegt(i)) {
            schliesse(reg.logger.fenster(i));
        }
    }
    return true;
}
