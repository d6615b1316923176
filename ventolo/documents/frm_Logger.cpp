#include "shell/frm_Logger.h"

#include <QAction>
#include <QCloseEvent>

#include "shell/Fensterregister.h"
#include "shell/Texte.h"

frm_Logger::frm_Logger(QWidget* parent) : QWidget(parent), speichern_(new QAction(this)) {
    setObjectName(QStringLiteral("frm_Logger"));
    setAttribute(Qt::WA_DeleteOnClose);
    speichern_->setObjectName(QStringLiteral("mnu_DSpeichern"));
    speichern_->setText(LadeText(103));
    speichern_->setEnabled(false);
}

frm_Logger::~frm_Logger() {
    auto& reg = fensterregister().logger;
    if (MyIndex > 0 && reg.fenster(MyIndex) == this) {
        reg.freigeben(MyIndex);
    }
}

bool frm_Logger::zeigtDatei() const {
    const auto& reg = fensterregister().logger;
    return reg.gueltig(MyIndex) && reg.satz(MyIndex).Quelladresse == 256;
}

bool frm_Logger::LeseEchtzeit() {
    // Live values come with the logger subsystem; until then a poll has
    // nothing to fetch and nothing fails.
    return true;
}

void frm_Logger::ZeigeMesswerte() {}

void frm_Logger::mnu_DSpeichern_Click() {}

void frm_Logger::mnu_DDrucken_Click() {}

void frm_Logger::Entladen() {
    entladen_ = true;
    if (auto* sub = parentWidget(); sub != nullptr && sub->inherits("QMdiSubWindow")) {
        sub->close();
    } else {
        close();
    }
}

void frm_Logger::closeEvent(QCloseEvent* event) {
    // A window of the automatic reading stays until that reading ends.
    const auto& reg = fensterregister().logger;
    if (!entladen_ && reg.belegt(MyIndex) && reg.satz(MyIndex).AutoreadFenster) {
        event->ignore();
        return;
    }
    // The slot is free as soon as the window is closed, not only when it is deleted.
    auto& register_ = fensterregister().logger;
    if (MyIndex > 0 && register_.fenster(MyIndex) == this) {
        register_.freigeben(MyIndex);
    }
    event->accept();
}
