/*
 * A modal dialog for clearing the memory of open live loggers. The constructor takes the deletable
 * windows from the host and shows one pre-ticked box for each, in the same order as logger_. When
 * exactly one window is open and it is deletable, the first show presses OK by itself. OK hands
 * the ticked windows that are still open to LoggerLoeschenAblauf. Both OK and Cancel end by asking
 * the host to check the connection.
 */
#include "connection/frm_LoggerLoeschen.h"

#include "base/Texte.h"
#include "base/Twips.h"
#include "connection/LiveLoggerFenster.h"
#include "connection/LoggerFensterHost.h"
#include "connection/LoggerSteuerung.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

frm_LoggerLoeschen::frm_LoggerLoeschen(LoggerFensterHost& host, QWidget* parent)
    : QDialog(parent), host_(host), btn_Ok(new QPushButton(LadeText(200), this)),
      btn_Cancel(new QPushButton(LadeText(201), this)) {
    setObjectName(QStringLiteral("frm_LoggerLoeschen"));
    setWindowTitle(LadeText(602));
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Ok->setDefault(true);

    const std::vector<LiveLoggerFenster*> alle = host.liveLoggerFenster();
    logger_ = LoeschbareLogger(alle);
    // If two windows are open and only one holds data, einziger_ is false, so the box is shown and
    // OK is not pressed automatically.
    einziger_ = alle.size() == 1 && logger_.size() == 1;
    auto* haupt = new QVBoxLayout(this);
    haupt->setSpacing(TwipsZuPixel(100));
    for (std::size_t i = 0; i < logger_.size(); ++i) {
        auto* box = new QCheckBox(logger_[i]->titel(), this);
        box->setObjectName(QStringLiteral("chk_Logger_%1").arg(i));
        box->setChecked(true);
        haupt->addWidget(box);
        chk_Logger.push_back(box);
    }
    haupt->addStretch();
    auto* knoepfe = new QHBoxLayout();
    knoepfe->addStretch();
    knoepfe->addWidget(btn_Ok);
    knoepfe->addWidget(btn_Cancel);
    haupt->addLayout(knoepfe);
    btn_Ok->setEnabled(!logger_.empty());
    connect(btn_Ok, &QPushButton::clicked, this, &frm_LoggerLoeschen::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, [this] {
        reject();
        host_.pruefeVerbindung();
    });
}

void frm_LoggerLoeschen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // One logger alone needs no choice: only the question remains.
    if (!gezeigt_ && einziger_) {
        // The zero-delay shot runs OK after the show event has finished; gezeigt_ keeps later
        // shows from pressing it again.
        QTimer::singleShot(0, this, &frm_LoggerLoeschen::btn_Ok_Click);
    }
    gezeigt_ = true;
}

void frm_LoggerLoeschen::btn_Ok_Click() {
    // A window that closed meanwhile is left out.
    const std::vector<LiveLoggerFenster*> offen = host_.liveLoggerFenster();
    std::vector<LiveLoggerFenster*> markiert;
    for (std::size_t i = 0; i < logger_.size(); ++i) {
        // logger_ is a snapshot taken at construction, so each ticked window is checked against
        // the windows open now.
        if (chk_Logger[i]->isChecked() && std::find(offen.begin(), offen.end(), logger_[i]) != offen.end()) {
            markiert.push_back(logger_[i]);
        }
    }
    hide();
    LoggerLoeschenAblauf(markiert, windowTitle());
    accept();
    host_.pruefeVerbindung();
}
