// The main window as the diagrams' host: the logger and function windows a
// diagram can show, the dialog for a new diagram, and the diagrams following
// their sources as those are read anew or closed.

#include "shell/MDI.h"

#include <QAction>
#include <QMdiSubWindow>

#include "base/Einstellungen.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "connection/frm_Logger.h"
#include "diagrams/DiagrammReihe.h"
#include "diagrams/frm_Diagramm.h"
#include "diagrams/frm_DiagrammOeffnen.h"
#include "functions/frm_Funktion.h"

std::vector<DiagrammHost::LoggerQuelle> MDI::loggerQuellen() {
    std::vector<LoggerQuelle> quellen;
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Logger* f = loggerFenster(i)) {
            quellen.push_back({i, f->windowTitle(), &f->dokument()});
        }
    }
    return quellen;
}

std::vector<DiagrammHost::FunktionsQuelle> MDI::funktionsQuellen() {
    std::vector<FunktionsQuelle> quellen;
    const auto& reg = fensterregister().funktionen;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Funktion* f = funktionsFenster(i)) {
            quellen.push_back({i, f->windowTitle(), &f->Daten()});
        }
    }
    return quellen;
}

DiagrammHost::Tastenstand MDI::tasten() {
    CheckMDIMenues();
    Tastenstand t;
    t.diagramm = taste("diagram")->isEnabled();
    t.lesen = taste("read")->isVisible();
    t.starten = taste("start")->isVisible();
    t.stoppen = taste("stop")->isVisible();
    t.funktion = taste("funktion")->isEnabled();
    return t;
}

void MDI::diagrammAktiviert() {
    ::ZeigeLetzteDateien();
    LoggerButtonsAus();
    CheckSchnittstelle();
}

void MDI::NeuesDiagramm() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    frm_DiagrammOeffnen dialog(*this, this);
    dialog.DiagrammNeuOeffnen = true;
    dialog.DiagrammIndex = 0;
    dialog.exec();
    CheckMDIMenues();
}

void MDI::LoggerDatenNeu(int slot) {
    frm_Logger* f = loggerFenster(slot);
    if (f == nullptr) {
        return;
    }
    const LoggerDokument& d = f->dokument();
    const std::vector<double> zeiten = LoggerZeiten(d);
    const auto& reg = fensterregister().diagramme;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Diagramm* diagramm = diagrammFenster(i)) {
            diagramm->QuelleNeu(
                QuelleLogger, slot,
                [&d](int serie) {
                    return serie >= 1 && serie <= d.P_Daten_Serien() ? LoggerWerte(d, serie)
                                                                     : std::vector<double>{};
                },
                zeiten);
        }
    }
    // The function windows it feeds compute their series again, and the
    // diagrams showing those follow.
    const auto& funktionen = fensterregister().funktionen;
    for (int j = 1; j <= funktionen.obereGrenze(); ++j) {
        frm_Funktion* fu = funktionsFenster(j);
        if (fu == nullptr || !fu->QuellfensterNeuGelesen(slot)) {
            continue;
        }
        FunktionsDatenNeu(j);
    }
    CheckMDIMenues();
}

void MDI::FunktionsDatenNeu(int slot) {
    frm_Funktion* fu = funktionsFenster(slot);
    if (fu == nullptr) {
        return;
    }
    const FunktionsDaten& fd = fu->Daten();
    const std::vector<double>& zeiten = fd.zeiten();
    const auto& reg = fensterregister().diagramme;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Diagramm* diagramm = diagrammFenster(i)) {
            diagramm->QuelleNeu(
                QuelleFunktion, slot,
                [&fd](int serie) {
                    return serie >= 1 && serie <= fd.P_Daten_Serien() ? FunktionsWerte(fd, serie)
                                                                      : std::vector<double>{};
                },
                zeiten);
        }
    }
}

void MDI::DiagrammQuelleGeschlossen(int quellArt, int slot, const std::vector<int>& nummern) {
    const auto& reg = fensterregister().diagramme;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Diagramm* diagramm = diagrammFenster(i);
        if (diagramm == nullptr || !diagramm->zeigtQuelle(quellArt, slot)) {
            continue;
        }
        if (!diagramm->QuelleEntfernen(quellArt, slot, nummern)) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(diagramm->parentWidget())) {
                sub->close();
            } else {
                diagramm->close();
            }
        }
    }
    CheckMDIMenues();
}
