#include "autoread/AutoreadBenachrichtigungsGruppe.h"

#include "autoread/AutoreadBenachrichtigung.h"
#include "base/Meldungen.h"
#include "base/Texte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

template <typename T> T* benannt(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

AutoreadBenachrichtigungsGruppe::AutoreadBenachrichtigungsGruppe(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("grp_Benachrichtigung"));
    lbl_Befehl = benannt(new QLabel(this), "lbl_Befehl");
    txb_Befehl = benannt(new QLineEdit(this), "txb_Befehl");
    chk_Desktop = benannt(new QCheckBox(this), "chk_Desktop");
    chk_Mail = benannt(new QCheckBox(this), "chk_Mail");
    lbl_MailServer = benannt(new QLabel(this), "lbl_MailServer");
    txb_MailServer = benannt(new QLineEdit(this), "txb_MailServer");
    spn_MailPort = benannt(new QSpinBox(this), "spn_MailPort");
    spn_MailPort->setRange(1, 65535);
    lbl_MailSicherheit = benannt(new QLabel(this), "lbl_MailSicherheit");
    cbo_MailSicherheit = benannt(new QComboBox(this), "cbo_MailSicherheit");
    lbl_MailBenutzer = benannt(new QLabel(this), "lbl_MailBenutzer");
    txb_MailBenutzer = benannt(new QLineEdit(this), "txb_MailBenutzer");
    lbl_MailPasswort = benannt(new QLabel(this), "lbl_MailPasswort");
    txb_MailPasswort = benannt(new QLineEdit(this), "txb_MailPasswort");
    txb_MailPasswort->setEchoMode(QLineEdit::Password);
    lbl_MailAbsender = benannt(new QLabel(this), "lbl_MailAbsender");
    txb_MailAbsender = benannt(new QLineEdit(this), "txb_MailAbsender");
    lbl_MailEmpfaenger = benannt(new QLabel(this), "lbl_MailEmpfaenger");
    txb_MailEmpfaenger = benannt(new QLineEdit(this), "txb_MailEmpfaenger");
    const std::pair<QLabel*, QWidget*> paare[] = {{lbl_Befehl, txb_Befehl},
                                                  {lbl_MailServer, txb_MailServer},

                                                  {lbl_MailSicherheit, cbo_MailSicherheit},
                                                  {lbl_MailBenutzer, txb_MailBenutzer},
                                                  {lbl_MailPasswort, txb_MailPasswort},
                                                  {lbl_MailAbsender, txb_MailAbsender},
                                                  {lbl_MailEmpfaenger, txb_MailEmpfaenger}};
    for (const auto& [label, feld] : paare) {
        label->setBuddy(feld);
    }

    auto* gitter = new QGridLayout(this);
    gitter->addWidget(lbl_Befehl, 0, 0);
    gitter->addWidget(txb_Befehl, 0, 1, 1, 3);
    gitter->addWidget(chk_Desktop, 1, 0, 1, 4);
    gitter->addWidget(chk_Mail, 2, 0, 1, 4);
    gitter->addWidget(lbl_MailServer, 3, 0);
    gitter->addWidget(txb_MailServer, 3, 1, 1, 2);
    gitter->addWidget(spn_MailPort, 3, 3);
    gitter->addWidget(lbl_MailSicherheit, 4, 0);
    gitter->addWidget(cbo_MailSicherheit, 4, 1);
    gitter->addWidget(lbl_MailBenutzer, 5, 0);
    gitter->addWidget(txb_MailBenutzer, 5, 1);
    gitter->addWidget(lbl_MailPasswort, 5, 2);
    gitter->addWidget(txb_MailPasswort, 5, 3);
    gitter->addWidget(lbl_MailAbsender, 6, 0);
    gitter->addWidget(txb_MailAbsender, 6, 1, 1, 3);
    gitter->addWidget(lbl_MailEmpfaenger, 7, 0);
    gitter->addWidget(txb_MailEmpfaenger, 7, 1, 1, 3);
    gitter->setColumnStretch(1, 1);
    gitter->setColumnStretch(3, 1);

    setzeTexte();
    const BenachrichtigungsEinstellungen e = LeseBenachrichtigungsEinstellungen();
    txb_Befehl->setText(e.befehl);
    chk_Desktop->setChecked(e.desktop);
    chk_Mail->setChecked(e.mail.an);
    txb_MailServer->setText(e.mail.server);
    spn_MailPort->setValue(e.mail.port);
    cbo_MailSicherheit->setCurrentIndex(static_cast<int>(e.mail.sicherheit));
    txb_MailBenutzer->setText(e.mail.benutzer);
    // A stored password is never shown; the dots only say that there is one.
    if (!e.mail.benutzer.isEmpty() && LeseMailPasswort()) {
        txb_MailPasswort->setPlaceholderText(QStringLiteral("••••••••"));
    }
    txb_MailAbsender->setText(e.mail.absender);
    txb_MailEmpfaenger->setText(e.mail.empfaenger.join(QStringLiteral(", ")));
    mailSchalten();
    connect(chk_Mail, &QCheckBox::toggled, this, &AutoreadBenachrichtigungsGruppe::mailSchalten);
}

void AutoreadBenachrichtigungsGruppe::setzeTexte() {
    setTitle(LadeText(541));
    lbl_Befehl->setText(LadeText(543));
    txb_Befehl->setToolTip(LadeText(544));
    chk_Desktop->setText(LadeText(564));
    chk_Mail->setText(LadeText(549));
    lbl_MailServer->setText(LadeText(550));
    lbl_MailSicherheit->setText(LadeText(552));
    cbo_MailSicherheit->addItems({LadeText(553), LadeText(554), LadeText(555)});
    lbl_MailBenutzer->setText(LadeText(556));
    lbl_MailPasswort->setText(LadeText(557));
    lbl_MailAbsender->setText(LadeText(558));
    lbl_MailEmpfaenger->setText(LadeText(559));
}

void AutoreadBenachrichtigungsGruppe::mailSchalten() {
    const bool an = chk_Mail->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             lbl_MailServer, txb_MailServer, spn_MailPort, lbl_MailSicherheit, cbo_MailSicherheit,
             lbl_MailBenutzer, txb_MailBenutzer, lbl_MailPasswort, txb_MailPasswort, lbl_MailAbsender,
             txb_MailAbsender, lbl_MailEmpfaenger, txb_MailEmpfaenger}) {
        w->setEnabled(an);
    }
}

bool AutoreadBenachrichtigungsGruppe::speichere() {
    BenachrichtigungsEinstellungen e = LeseBenachrichtigungsEinstellungen();
    e.befehl = txb_Befehl->text().trimmed();
    e.desktop = chk_Desktop->isChecked();
    MailEinstellungen& m = e.mail;
    m.an = chk_Mail->isChecked();
    m.server = txb_MailServer->text().trimmed();
    m.port = spn_MailPort->value();
    m.sicherheit = static_cast<MailSicherheit>(cbo_MailSicherheit->currentIndex());
    m.benutzer = txb_MailBenutzer->text().trimmed();
    m.absender = txb_MailAbsender->text().trimmed();
    m.empfaenger.clear();
    for (const QString& r : txb_MailEmpfaenger->text().split(QLatin1Char(','))) {
        if (!r.trimmed().isEmpty()) {
            m.empfaenger.append(r.trimmed());
        }
    }
    if (!SpeichereBenachrichtigungsEinstellungen(e)) {
        return false;
    }
    if (txb_MailPasswort->isModified()) {
        if (!SpeichereMailPasswort(GeheimerText::ausText(txb_MailPasswort->text()))) {
            ZeigeMeldung(LadeText(551), Meldungen::Ok, Meldungen::Ausrufezeichen, window()->windowTitle());
            return false;
        }
        txb_MailPasswort->clear();
        txb_MailPasswort->setModified(false);
    }
    return true;
}
