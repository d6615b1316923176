#include "diagrams/frm_Diagramm.h"

#include <QCloseEvent>

#include "base/Fensterregister.h"

frm_Diagramm::frm_Diagramm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_Diagramm"));
    setAttribute(Qt::WA_DeleteOnClose);
}

frm_Diagramm::~frm_Diagramm() {
    auto& reg = fensterregister().diagramme;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
}

void frm_Diagramm::mnu_DDrucken_Click() {}

void frm_Diagramm::closeEvent(QCloseEvent* event) {
    // The slot is free as soon as the window is closed, not only when it is deleted.
    auto& reg = fensterregister().diagramme;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
    event->accept();
}
