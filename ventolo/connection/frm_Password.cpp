#include "connection/frm_Password.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "base/Texte.h"

frm_Password::frm_Password(PasswortZugang zugang, QWidget* parent)
    : QDialog(parent), zugang_(std::move(zugang)), txb_Password(new QLineEdit(this)),
      chk_SavePassword(new QCheckBox(this)), btn_Ok(new QPushButton(this)),
      btn_Cancel(new QPushButton(this)) {
    setObjectName(QStringLiteral("frm_Password"));
    setWindowTitle(LadeText(7));
    txb_Password->setObjectName(QStringLiteral("txb_Password"));
    txb_Password->setEchoMode(QLineEdit::Password);
    chk_SavePassword->setObjectName(QStringLiteral("chk_SavePassword"));
    chk_SavePassword->setText(LadeText(968));
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setText(LadeText(200));
    btn_Ok->setDefault(true);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Cancel->setText(LadeText(201));

    auto* layout = new QGridLayout(this);
    layout->addWidget(txb_Password, 0, 0);
    layout->addWidget(btn_Ok, 0, 1);
    layout->addWidget(chk_SavePassword, 1, 0);
    layout->addWidget(btn_Cancel, 1, 1);

    connect(btn_Ok, &QPushButton::clicked, this, &frm_Password::btn_Ok_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &frm_Password::btn_Cancel_Click);
    connect(txb_Password, &QLineEdit::returnPressed, this, &frm_Password::btn_Ok_Click);

    const GeheimerText gespeichert = GespeichertesPasswort(zugang_);
    chk_SavePassword->setChecked(!gespeichert.isEmpty());
    if (!gespeichert.isEmpty()) {
        // The field keeps a Qt text of its own until it is cleared; ours is wiped at once.
        QString text = gespeichert.alsText();
        txb_Password->setText(text);
        WischeText(text);
        txb_Password->selectAll();
    }
}

void frm_Password::btn_Ok_Click() {
    // Enter reaches both the field and the default button: the modem hears one answer.
    if (beantwortet_) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::int16_t status = PasswortEingeben(nimmEingabe(), chk_SavePassword->isChecked(), zugang_);
    QApplication::restoreOverrideCursor();
    LoginSucceeded = status == 0;
    beantwortet_ = true;
    accept();
}

GeheimerText frm_Password::nimmEingabe() {
    QString text = txb_Password->text();
    // Once the field has let go of its text, ours is the only owner and is wiped.
    txb_Password->clear();
    return GeheimerText::ausText(std::move(text));
}

void frm_Password::btn_Cancel_Click() {
    reject();
}

void frm_Password::reject() {
    // Escape and the caption's close count as Cancel: the modem must hear an answer.
    if (!beantwortet_) {
        beantwortet_ = true;
        LoginSucceeded = false;
        PasswortAbbrechen();
        nimmEingabe();
    }
    QDialog::reject();
}

bool frm_Password::Abfragen(const PasswortZugang& zugang) {
    frm_Password dialog(zugang, QApplication::activeWindow());
    dialog.exec();
    return dialog.LoginSucceeded;
}
