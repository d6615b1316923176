// The main window as the connection's host: what the connection shows here,
// its dialog, and the windows on live loggers that the connection's dialogs
// open, activate and close.

#include "shell/MDI.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "autoread/Autoread.h"
#include "base/Fensterregister.h"
#include "base/frm_WaitProgress.h"
#include "connection/Verbindung.h"
#include "connection/frm_ConfigAnschluss.h"
#include "connection/frm_Logger.h"
#include "connection/frm_LoggerOeffnen.h"
#include "connection/frm_Password.h"

// What the connection shows here: the wait window, the connection panels,
// menus, hourglass, and the password dialog of a remote site.
void MDI::zeigeVerbindung() {
    VerbindungsAnzeige a;
    a.warteZeigen = [this](const QString& titel, const QString& text) {
        frm_WaitProgress& w = frm_WaitProgress::instanz(this);
        w.setWindowTitle(titel);
        w.lbl_Rest()->setText(text);
        w.ProgressBar()->hide();
        w.show();
        QCoreApplication::processEvents();
    };
    a.warteSchliessen = [] {
        if (frm_WaitProgress::vorhanden()) {
            frm_WaitProgress::instanz().hide();
        }
    };
    a.statusText = [this](const QString& text) {
        if (text.isEmpty()) {
            panels_[2]->clear();
        } else {
            panels_[2]->setText(text);
        }
    };
    a.countdownLeeren = [this] { panels_[3]->clear(); };
    a.menuesAktualisieren = [this] { CheckMDIMenues(); };
    a.sanduhr = [](bool an) {
        if (an) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    };
    a.piep = [] { QApplication::beep(); };
    a.loggerDialogSchliessen = [this] { EntladeLoggerDialoge(); };
    a.fehlerVerschweigen = [] { return autoread().aktiv; };
    setzeVerbindungsAnzeige(std::move(a));
    setzePasswortAbfrage(&frm_Password::Abfragen);
}

void MDI::VerbindungSchliessen() {
    ::VerbindungSchliessen();
}

void MDI::VerbindungBeenden() {
    ::VerbindungBeenden();
}

void MDI::PruefeModemLeitung() {
    ::PruefeModemLeitung();
}

void MDI::ZeigeVerbindungsDialog(bool loggerOeffnen) {
    frm_ConfigAnschluss dialog(isVisible() ? this : nullptr);
    dialog.ShowForOpeningLogger = loggerOeffnen;
    dialog.LoggerFuerAutoread = false;
    dialog.Host = this;
    dialog.exec();
}

bool MDI::LoggerOeffnenDialogAktiv() const {
    return frm_LoggerOeffnen::offen() != nullptr;
}

void MDI::EntladeLoggerDialoge() {
    frm_LoggerOeffnen::schliesseOffenen();
}

bool MDI::oeffneLiveLoggerFenster(const QString& titel, std::int16_t adresse) {
    const int slot = OeffneLoggerFenster(titel, adresse, false);
    frm_Logger* f = loggerFenster(slot);
    if (f == nullptr) {
        return false;
    }
    if (!f->LoggerOeffnen()) {
        f->Entladen();
        return false;
    }
    CheckMDIMenues();
    return true;
}

bool MDI::aktiviereLiveLoggerFenster(std::int16_t adresse) {
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Logger* f = loggerFenster(i);
        if (f != nullptr && reg.satz(i).Quelladresse == adresse && adresse != DateiAdresse) {
            nachVorne(f);
            return true;
        }
    }
    return false;
}

void MDI::schliesseLiveLoggerFenster() {
    for (int i = 1; i <= fensterregister().logger.obereGrenze(); ++i) {
        if (istLiveLoggerFenster(i)) {
            loggerFenster(i)->Entladen();
        }
    }
}

void MDI::pruefeVerbindung() {
    CheckSchnittstelle();
    CheckMDIMenues();
}

std::vector<LiveLoggerFenster*> MDI::liveLoggerFenster() {
    std::vector<LiveLoggerFenster*> fenster;
    const auto& reg = fensterregister().logger;
    for (int i = 1; i <= reg.obereGrenze(); ++i) {
        frm_Logger* f = loggerFenster(i);
        if (f != nullptr && f->istLiveGeoeffnet()) {
            fenster.push_back(f);
        }
    }
    return fenster;
}
