#include "functions/frm_Funktion.h"

#include <QAction>

#include <QCloseEvent>

#include "base/Fensterregister.h"
#include "base/Texte.h"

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

void frm_Funktion::mnu_DSpeichern_Click() {}

void frm_Funktion::mnu_DDrucken_Click() {}

void frm_Funktion::closeEvent(QCloseEvent* event) {
    // The slot is free as soon as the window is closed, not only when it is deleted.
    auto& reg = fensterregister().funktionen;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
    event->accept();
}
