#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The "Notifications" group of the automatic-reading dialog: the user's
// command, the desktop notification and the mail server. It shows the stored settings when made and
// stores them on speichere(); the password goes to the password store, and
// only when the user typed one.
class AutoreadBenachrichtigungsGruppe : public QGroupBox {
    Q_OBJECT
public:
    explicit AutoreadBenachrichtigungsGruppe(QWidget* parent = nullptr);
    // False after a message when the settings or the password could not be stored.
    bool speichere();

private:
    void setzeTexte();
    void mailSchalten();

    QLabel* lbl_Befehl;
    QLineEdit* txb_Befehl;
    QCheckBox* chk_Desktop;
    QCheckBox* chk_Mail;
    QLabel* lbl_MailServer;
    QLineEdit* txb_MailServer;
    QSpinBox* spn_MailPort;
    QLabel* lbl_MailSicherheit;
    QComboBox* cbo_MailSicherheit;
    QLabel* lbl_MailBenutzer;
    QLineEdit* txb_MailBenutzer;
    QLabel* lbl_MailPasswort;
    QLineEdit* txb_MailPasswort;
    QLabel* lbl_MailAbsender;
    QLineEdit* txb_MailAbsender;
    QLabel* lbl_MailEmpfaenger;
    QLineEdit* txb_MailEmpfaenger;
};
