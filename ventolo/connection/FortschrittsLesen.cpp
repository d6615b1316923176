#include "connection/FortschrittsLesen.h"

#include "base/Globales.h"
#include "base/frm_WaitProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

FortschrittsLesen::FortschrittsLesen(QWidget* fenster, Anlass anlass) : fenster_(fenster), anlass_(anlass) {}

FortschrittsLesen::~FortschrittsLesen() {
    beenden();
}

void FortschrittsLesen::einstellungenLesen(LiveLogger& live) {
    EinstellungenVorDemLesen(live);
}

void FortschrittsLesen::beginnen(const QString& beschriftung) {
    const bool benutzer = anlass_ == Anlass::Benutzer;
    if (benutzer) {
        // Like the Cancel button, a request to end applies to the read it meets.
        beschaeftigt().LeseAbbrechen = false;
    }
    frm_WaitProgress& w = frm_WaitProgress::instanz(benutzer ? fenster_->window() : fenster_);
    w.setWindowTitle(beschriftung);
    w.lbl_Rest()->clear();
    w.setShowCancel(true);
    w.ProgressBar()->show();
    w.setzeFortschritt(0);
    if (benutzer) {
        w.setWindowModality(Qt::ApplicationModal);
    }
    w.show();
    if (benutzer && !gezeigt_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    gezeigt_ = true;
    QCoreApplication::processEvents();
}

void FortschrittsLesen::fortschritt(int prozent, const QString& rest) {
    frm_WaitProgress& w = frm_WaitProgress::instanz();
    w.setzeFortschritt(prozent);
    w.lbl_Rest()->setText(rest);
}

bool FortschrittsLesen::abbruchGewuenscht() {
    QCoreApplication::processEvents();
    if (anlass_ == Anlass::Benutzer && beschaeftigt().LeseAbbrechen) {
        return true;
    }
    return frm_WaitProgress::vorhanden() && frm_WaitProgress::instanz().Cancel();
}

void FortschrittsLesen::beenden() {
    if (!gezeigt_) {
        return;
    }
    gezeigt_ = false;
    if (anlass_ == Anlass::Automatisch) {
        if (frm_WaitProgress::vorhanden()) {
            frm_WaitProgress::instanz().hide();
        }
        return;
    }
    frm_WaitProgress& w = frm_WaitProgress::instanz();
    w.hide();
    w.setWindowModality(Qt::NonModal);
    w.setShowCancel(false);
    QApplication::restoreOverrideCursor();
    fenster_->activateWindow();
}
