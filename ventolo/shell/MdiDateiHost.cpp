#include "shell/MdiDateiHost.h"

#include "base/Fensterregister.h"
#include "connection/frm_Logger.h"
#include "documents/Datendatei.h"
#include "documents/frm_ConfigExport.h"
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
    const int slot = mdi_->OeffneFunktionsFenster(pfad, false, false);
    frm_Funktion* f = mdi_->funktionsFenster(slot);
    if (f == nullptr) {
        return false;
    }
    if (!f->DateiLaden()) {
        // A file that cannot be shown leaves no window behind.
        fensterregister().funktionen.freigeben(slot);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget())) {
            sub->close();
        } else {
            f->close();
        }
        return false;
    }
    return true;
}

std::vector<FunktionsFensterHost::LoggerFenster> MdiDateiHost::loggerFenster() const {
    std::vector<LoggerFenster> liste;
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (frm_Logger* f = mdi_->loggerFenster(i)) {
            liste.push_back({i, f->windowTitle(), &f->dokument()});
        }
    }
    return liste;
}

bool MdiDateiHost::anderesFunktionsDateiFensterZeigt(const QString& pfad, int ausser) const {
    const auto& reg = fensterregister().funktionen;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        if (i == ausser) {
            continue;
        }
        if (frm_Funktion* f = mdi_->funktionsFenster(i);
            f != nullptr && f->P_Daten_Datei() && f->windowTitle() == pfad) {
            return true;
        }
    }
    return false;
}

void MdiDateiHost::neuesFunktionsFenster() {
    mdi_->OeffneFunktionsFenster(QString(), true, true);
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

std::optional<ExportOptionen> MdiDateiHost::exportOptionenBestaetigen(const QString& titel) {
    return frm_ConfigExport::Bestaetigen(titel, mdi_);
}
