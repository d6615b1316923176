#include "functions/frm_Funktion.h"

#include <QAction>

#include <QCloseEvent>

#include "base/Fensterregister.h"
#include "base/Globales.h"
#include "base/Texte.h"
#include "reports/frm_Print.h"

frm_Funktion::frm_Funktion(QWidget* parent) : QWidget(parent), speichern_(new QAction(this)) {
    setObjectName(QStringLiteral("frm_Funktion"));
    setAttribute(Qt::WA_DeleteOnClose);
    speichern_->setObjectName(QStringLiteral("mnu_DSpeichern"));
    speichern_->setText(LadeText(103));
    speichern_->setEnabled(true);
}

frm_Funktion::~frm_Funktion() {
    auto& reg = fensterregister().funktionen;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
}

bool frm_Funktion::uebernimmDatei(const FunktionsDatei& datei) {
    return daten_.ausDatei(datei);
}

void frm_Funktion::mnu_DSpeichern_Click() {}

DruckAuftrag frm_Funktion::Druckauftrag() const {
    DruckAuftrag a;
    a.art = BerichtFunktion;
    a.caption = windowTitle();
    a.myName = MyName;
    a.tabelle = FunktionsTabelle(daten_);
    return a;
}

void frm_Funktion::mnu_DDrucken_Click() {
    if (beschaeftigt().LeseAktiv || daten_.P_Daten_Datensaetze() <= 0) {
        return;
    }
    verbindung().LetzteAktivitaet = JetztOle();
    frm_Print dialog(Druckauftrag(), window());
    dialog.exec();
}

void frm_Funktion::closeEvent(QCloseEvent* event) {
    // The slot is free as soon as the window is closed, not only when it is deleted.
    auto& reg = fensterregister().funktionen;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
    event->accept();
    emit geschlossen(MyIndex);
}
