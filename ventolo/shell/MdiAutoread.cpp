// The main window's side of automatic reading: the jobs read at start-up, the
// timer step that runs a pass, what the pass shows here (toolbar, status
// panel, the question before a run, the progress window), and the report's
// line at the program's end. What is read, written and reported is
// the shared bus runner's (autoread/AutoreadBus.h), the same as ventolo-cli's.

#include "shell/MDI.h"

#include "autoread/Autoread.h"
#include "autoread/AutoreadBenachrichtigung.h"
#include "autoread/AutoreadBericht.h"
#include "autoread/AutoreadBus.h"
#include "autoread/AutoreadDiagramm.h"
#include "autoread/AutoreadLauf.h"
#include "autoread/frm_AutoreadQuest.h"
#include "base/Globales.h"
#include "base/frm_WaitProgress.h"
#include "connection/FortschrittsLesen.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

class MdiAutoread : public AutoreadBusUmgebung {
public:
    explicit MdiAutoread(MDI& mdi)
        : AutoreadBusUmgebung(&AutoreadVerbindungAusListe, AutoreadDiagrammDrucker(true)), mdi_(mdi) {}

    void ergebnis(const AutoreadErgebnis& e) override { benachrichtigung_.ergebnis(e); }
    // After the pass: tells what it found through the user's channels.
    void benachrichtige() { benachrichtigung_.zustellen(true); }

    void zeigeWerkzeugleiste(bool sichtbar) override {
        if (mdi_.toolbar_ != nullptr) {
            mdi_.toolbar_->setVisible(sichtbar);
        }
    }
    void zeigeStatus() override { mdi_.AutoreadAnzeigeAktualisieren(); }
    void schliesseDialoge() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (dialog != nullptr && dialog->isVisible() && qobject_cast<frm_WaitProgress*>(w) == nullptr) {
                dialog->reject();
                QCoreApplication::processEvents();
            }
        }
    }
    void aktualisiereFortschritt() override { QCoreApplication::processEvents(); }
    bool frage(const QString& titel, const QString& text) override {
        return FrageAutoreadStart(&mdi_, titel, text);
    }
    std::unique_ptr<LeseBegleitung> leseBegleitung() override {
        return std::make_unique<FortschrittsLesen>(&mdi_, FortschrittsLesen::Anlass::Automatisch);
    }

private:
    MDI& mdi_;
    AutoreadBenachrichtigung benachrichtigung_;
};

void MDI::AutoreadSchritt() {
    // The lock is asked for only when there is work: a headless runner that
    // holds it keeps this window's pass away until a later tick.
    if (!AutoreadArbeitFaellig(JetztOle())) {
        return;
    }
    AutoreadSperre sperre;
    if (!sperre.nehmen()) {
        return;
    }
    // The pass holds the user interface; the live poll and the remote
    // steps of this timer wait until it ends.
    const bool timerLief = timer_->isActive();
    timer_->stop();
    MdiAutoread umgebung(*this);
    AutoreadTimerSchritt(umgebung);
    umgebung.benachrichtige();
    if (timerLief && !MDI_entladen) {
        timer_->start();
    }
    CheckMDIMenues();
}

void MDI::AutoreadJobsLaden() {
    LeseAutoreadAuftraege();
}

void MDI::AutoreadAnzeigeAktualisieren() {
    QAction* menue = findChild<QAction*>(QStringLiteral("mnu_KAutoread"));
    if (menue != nullptr) {
        menue->setVisible(true);
    }
    const QString text = AutoreadStatusText();
    // Written only on a change, so the status bar does not flicker every tick.
    if (panels_[4] != nullptr && panels_[4]->text() != text) {
        panels_[4]->setText(text);
        statusBar()->repaint();
    }
}

void MDI::AutoreadBerichtProgrammEnde() {
    ::AutoreadBerichtProgrammEnde();
}
