#include "shell/frm_Diagramm.h"

#include "shell/Fensterregister.h"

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
