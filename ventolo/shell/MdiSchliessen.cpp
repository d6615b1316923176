// The main window's close: every child window asked to close (a function or
// logger window may ask about unsaved data and keep the program open), then
// the settings saved and the connection and automatic reading ended.

#include "shell/MDI.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QTimer>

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
    for (int i = 1; i <= reg.diagramme.obereGrenze(); ++i) {
        if (reg.diagramme.belegt(i)) {
            schliesse(reg.diagramme.fenster(i));
            reg.diagramme.freigeben(i);
        }
    }
    for (int i = 1; i <= reg.funktionen.obereGrenze(); ++i) {
        // A function window whose user cancels its save question keeps the
        // program open, as a logger window does.
        if (reg.funktionen.belegt(i) && !schliesse(reg.funktionen.fenster(i))) {
            return false;
        }
        reg.funktionen.freigeben(i);
    }
    // A logger window kept open by its user is caught after the settings are saved.
    for (int i = 1; i <= reg.logger.obereGrenze(); ++i) {
        if (reg.logger.belegt(i)) {
            schliesse(reg.logger.fenster(i));
        }
    }
    return true;
}
