#include "shell/MdiDateiHost.h"

#include "base/Fensterregister.h"
#include "documents/Datendatei.h"
#include "documents/frm_Logger.h"
#include "functions/frm_Funktion.h"
#include "shell/MDI.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

bool aktiviere(MDI* mdi, QWidget* fenster) {
    for (QMdiSubWindow* sub : mdi->mdiArea()->subWindowList()) {
        if (sub->widget() == fenster) {
            if (sub->isMinimized()) {
                sub->showNormal();
            }
            mdi->mdiArea()->setActiveSubWindow(sub);
            return true;
        }
    }
    return false;
}

} // namespace

bool MdiDateiHost::aktiviereLoggerFenster(const QString& pfad) {
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Logger* f = mdi_->loggerFenster(i); f != nullptr && f->windowTitle() == pfad) {
            aktiviere(mdi_, f);
            return true;
        }
    }
    return false;
}

bool MdiDateiHost::aktiviereFunktionsFenster(const QString& pfad) {
    const auto& reg = fensterregister().funktionen;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Funktion* f = mdi_->funktionsFenster(i); f != nullptr && f->windowTitle() == pfad) {
            aktiviere(mdi_, f);
            return true;
        }
    }
    return false;
}

bool MdiDateiHost::oeffneLoggerDatei(const QString& pfad) {
    const int slot = mdi_->OeffneLoggerFenster(pfad, DateiAdresse, false);
    frm_Logger* f = mdi_->loggerFenster(slot);
    if (f == nullptr) {
        return false;
    }
    if (!f->DateiLaden()) {
        f->Entladen();
        return false;
    }
    return true;
}

bool MdiDateiHost::oeffneFunktionsDatei(const QString& pfad) {
    // The function window keeps the file's series (for diagrams and
    // printing) until the function subsystem gives it a table; the file is
    // checked here so that a damaged file leaves no window behind.
    FunktionsDatei daten;
    if (!FunktionsDateiLesen(pfad, daten)) {
        return false;
    }
    const int slot = mdi_->OeffneFunktionsFenster(pfad, false, false);
    if (frm_Funktion* f = mdi_->funktionsFenster(slot)) {
        f->uebernimmDatei(daten);
        f->MyName = daten.name.isEmpty() ? f->MyName : daten.name;
        fensterregister().funktionen.satz(slot).Geaendert = false;
    }
    return true;
}

bool MdiDateiHost::anderesDateiFensterZeigt(const QString& pfad, int ausser) {
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (i == ausser) {
            continue;
        }
        if (frm_Logger* f = mdi_->loggerFenster(i);
            f != nullptr && f->dokument().P_DatenDatei() && f->windowTitle() == pfad) {
            return true;
        }
    }
    return false;
}

void VerbindeDateiOperationen(MDI* mdi) {
    QObject::connect(mdi, &MDI::DatendateiAngefordert, mdi, [mdi](const QString& pfad) {
        if (pfad.isEmpty()) {
            DateiOeffnenDialog(mdi->dateiHost());
        } else {
            DateiOeffnen(mdi->dateiHost(), pfad);
        }
        mdi->CheckMDIMenues();
    });
}
