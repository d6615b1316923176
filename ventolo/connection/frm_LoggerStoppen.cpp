#include "connection/frm_LoggerStoppen.h"

#include "base/Globales.h"
#include "base/Texte.h"
#include "choicectl/Logger.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/LoggerAuswahlListe.h"
#include "connection/LoggerFensterHost.h"
#include "connection/LoggerSteuerung.h"
#include "documents/LoggerDokument.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

frm_LoggerStoppen::frm_LoggerStoppen(LoggerFensterHost& host, QWidget* parent)
    : QDialog(parent), host_(host), Logger1(new Logger(this)), btn_Ok(new QPushButton(LadeText(200), this)),
      btn_Cancel(new QPushButton(LadeText(201), this)) {
    setObjectName(QStringLiteral("frm_LoggerStoppen"));
    setWindowTitle(LadeText(15));
    Logger1->setObjectName(QStringLiteral("Logger1"));
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Ok->setDefault(true);
    beschaeftigt().LesenStoppenDialog = true;

    const std::vector<LiveLoggerFenster*> alle = host.liveLoggerFenster();
    logger_ = StoppbareLogger(alle);
    einziger_ = alle.size() == 1 && logger_.size() == 1;
    Logger1->Init(LadeText(902), LadeText(914));
    FuelleLoggerAuswahl(*Logger1, logger_);
    btn_Ok->setEnabled(!logger_.empty());

    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(Logger1, 1);
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok);
    knoepfe->addWidget(btn_Cancel);
    haupt->addLayout(knoepfe);
    connect(btn_Ok, &QPushButton::clicked, this, &frm_LoggerStoppen::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

frm_LoggerStoppen::~frm_LoggerStoppen() {
    beschaeftigt().LesenStoppenDialog = false;
}

void frm_LoggerStoppen::btn_Ok_Click() {
    // A window that closed meanwhile is left out.
    const std::vector<LiveLoggerFenster*> offen = host_.liveLoggerFenster();
    std::vector<LiveLoggerFenster*> markiert;
    for (std::size_t i = 0; i < logger_.size(); ++i) {
        if (Logger1->Item(int(i) + 1) && std::find(offen.begin(), offen.end(), logger_[i]) != offen.end()) {
            markiert.push_back(logger_[i]);
        }
    }
    hide();
    if (LoggerStoppenAblauf(markiert, einziger_)) {
        accept();
    } else {
        // Cancelled: the dialog comes back for another choice.
        show();
    }
}
