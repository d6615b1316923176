// The commands of the main window's menus and toolbar, of the entries the
// child windows pass up to it, and the logger commands read, start, stop and
// clear with their dialogs.

#include "shell/MDI.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <exception>

#include "autoread/frm_Autoread.h"
#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Meldungen.h"
#include "connection/NormsignalEingang.h"
#include "connection/Verbindung.h"
#include "connection/frm_ConfigTLogg.h"
#include "connection/frm_Logger.h"
#include "connection/frm_LoggerLesen.h"
#include "connection/frm_LoggerLoeschen.h"
#include "connection/frm_LoggerStarten.h"
#include "connection/frm_LoggerStoppen.h"
#include "diagrams/frm_Diagramm.h"
#include "functions/frm_Funktion.h"
#include "shell/frm_ConfigSprache.h"
#include "shell/frm_SoftInfo.h"

void MDI::mnu_DOeffnen_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    // The file dialog and reading belong to the data-file subsystem.
    emit DatendateiAngefordert(QString());
}

void MDI::mnu_DProjektOeffnen_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    AnsichtOeffnen();
}

void MDI::mnu_DProjektSpeichern_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    AnsichtSpeichern();
}

void MDI::mnu_DLetzteDatei_Click(int index) {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    OeffneDatendatei(mnu_DLetzteDatei[index]->text());
    ::ZeigeLetzteDateien();
}

void MDI::mnu_DEnde_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    if (!DokumentFensterOffen()) {
        close();
    }
}

void MDI::mnu_LOeffnen_Click() {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    ZeigeVerbindungsDialog(true);
}

void MDI::mnu_KSchnittstelle_Click() {
    merkeAktivitaet();
    ZeigeVerbindungsDialog(false);
}

void MDI::mnu_KAutoread_Click() {
    merkeAktivitaet();
    frm_Autoread dialog(this);
    dialog.exec();
    AutoreadAnzeigeAktualisieren();
}

void MDI::mnu_KSprache_Click() {
    merkeAktivitaet();
    frm_ConfigSprache dialog(this);
    dialog.exec();
}

void MDI::mnu_Info_Click() {
    merkeAktivitaet();
    frm_SoftInfo info(this);
    info.exec();
}

void MDI::Toolbar1_ButtonClick(QAction* aktion) {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    try {
        toolbarBefehl(aktion->objectName());
    } catch (const std::exception& e) {
        ZeigeMeldung(StandardFehlermeldung(0, QString::fromUtf8(e.what())), Meldungen::Ok, Meldungen::Stop,
                     QStringLiteral("Ventolo"));
    }
}

void MDI::toolbarBefehl(const QString& schluessel) {
    QWidget* aktiv = aktivesKind();
    if (schluessel == QLatin1String("open")) {
        emit DatendateiAngefordert(QString());
    } else if (schluessel == QLatin1String("save")) {
        if (auto* l = qobject_cast<frm_Logger*>(aktiv)) {
            l->mnu_DSpeichern_Click();
        } else if (auto* f = qobject_cast<frm_Funktion*>(aktiv)) {
            f->mnu_DSpeichern_Click();
        }
    } else if (schluessel == QLatin1String("print")) {
        if (auto* l = qobject_cast<frm_Logger*>(aktiv)) {
            l->mnu_DDrucken_Click();
        } else if (auto* f = qobject_cast<frm_Funktion*>(aktiv)) {
            f->mnu_DDrucken_Click();
        } else if (auto* d = qobject_cast<frm_Diagramm*>(aktiv)) {
            d->mnu_DDrucken_Click();
        }
    } else if (schluessel == QLatin1String("search")) {
        ZeigeVerbindungsDialog(true);
    } else if (schluessel == QLatin1String("interface")) {
        ZeigeVerbindungsDialog(false);
    } else if (schluessel == QLatin1String("info")) {
        frm_SoftInfo info(this);
        info.exec();
    } else if (schluessel == QLatin1String("funktion")) {
        OeffneFunktionsFenster(QString(), true, true);
    } else if (schluessel == QLatin1String("diagram")) {
        NeuesDiagramm();
    } else if (schluessel == QLatin1String("read")) {
        LoggerLesen();
    } else if (schluessel == QLatin1String("start")) {
        LoggerStarten();
    } else if (schluessel == QLatin1String("stop")) {
        LoggerStoppen();
    } else if (schluessel == QLatin1String("clear")) {
        LoggerLoeschen();
    }
}

void MDI::HauptfensterBefehl(const QString& eintrag) {
    if (const auto b = DiagrammHost::HauptfensterBefehl(eintrag)) {
        befehl(*b);
    }
}

void MDI::befehl(Befehl b, const QString& argument) {
    switch (b) {
    case Befehl::DateiOeffnen:
        mnu_DOeffnen_Click();
        break;
    case Befehl::LetzteDatei:
        if (!beschaeftigt().LeseAktiv) {
            OeffneDatendatei(argument);
            ::ZeigeLetzteDateien();
        }
        break;
    case Befehl::Beenden:
        // A child window's Exit ends the program with its questions, unlike the
        // main window's own entry, which only acts when no such window is open.
        if (!beschaeftigt().LeseAktiv) {
            merkeAktivitaet();
            close();
        }
        break;
    case Befehl::LoggerOeffnen:
        mnu_LOeffnen_Click();
        break;
    case Befehl::FunktionNeu:
        OeffneFunktionsFenster(QString(), true, true);
        break;
    case Befehl::Schnittstelle:
        mnu_KSchnittstelle_Click();
        break;
    case Befehl::Autoread:
        mnu_KAutoread_Click();
        break;
    case Befehl::Sprache:
        mnu_KSprache_Click();
        break;
    case Befehl::Info:
        mnu_Info_Click();
        break;
    case Befehl::AnordnenV:
        kacheln(true);
        break;
    case Befehl::AnordnenH:
        kacheln(false);
        break;
    case Befehl::AnordnenC:
        area_->cascadeSubWindows();
        break;
    case Befehl::AnordnenI:
        symboleAnordnen();
        break;
    case Befehl::AnsichtOeffnen:
        mnu_DProjektOeffnen_Click();
        break;
    case Befehl::AnsichtSpeichern:
        mnu_DProjektSpeichern_Click();
        break;
    }
}

void MDI::LoggerBefehl(const QString& schluessel) {
    if (beschaeftigt().LeseAktiv) {
        return;
    }
    merkeAktivitaet();
    toolbarBefehl(schluessel);
}

void MDI::LoggerStarten() {
    frm_LoggerStarten dialog(*this, this);
    dialog.exec();
    CheckMDIMenues();
}

void MDI::LoggerStoppen() {
    frm_LoggerStoppen dialog(*this, this);
    dialog.exec();
    CheckMDIMenues();
}

void MDI::LoggerLoeschen() {
    // Only a logger that holds data and stopped, or one that keeps several
    // recordings, has something to clear.
    bool etwas = false;
    for (LiveLoggerFenster* f : liveLoggerFenster()) {
        const LoggerDokument& d = f->dokument();
        etwas = etwas || (d.LoggerHasData() && d.P_LoggerHalted) || d.Info_LoggerMehrfach;
    }
    if (!etwas) {
        return;
    }
    frm_LoggerLoeschen dialog(*this, this);
    dialog.exec();
    CheckMDIMenues();
}

void MDI::NormsignalKonfigurieren(frm_Logger* f) {
    NormsignalEingang eingabe;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bereit = NormsignalVorbereiten(*f, eingabe);
    QApplication::restoreOverrideCursor();
    if (!bereit) {
        return;
    }
    frm_ConfigTLogg dialog(eingabe, this);
    dialog.exec();
    if (eingabe.cfg_Changed) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        NormsignalNachlesen(*f);
        QApplication::restoreOverrideCursor();
        f->ZeigeGeraet();
        f->ZeigeEinstellungen();
    }
}

void MDI::LoggerLesenSingleFile(int loggerIndex, int dateiIndex) {
    frm_LoggerLesen dialog(*this, this);
    dialog.SingleFile = true;
    dialog.SF_LoggerIndex = static_cast<std::int16_t>(loggerIndex);
    dialog.SF_FileIndex = static_cast<std::int16_t>(dateiIndex);
    dialog.laden();
    if (!dialog.gelistet().empty()) {
        dialog.btn_Ok_Click();
    }
    CheckMDIMenues();
}

void MDI::LoggerLesen() {
    {
        frm_LoggerLesen dialog(*this, this);
        dialog.exec();
    }
    CheckMDIMenues();
}
