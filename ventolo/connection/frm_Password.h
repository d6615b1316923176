#pragma once

#include <QDialog>

#include "connection/Verbindung.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Asks for the password a remote site wants and sends it to the modem.
class frm_Password : public QDialog {
    Q_OBJECT
public:
    explicit frm_Password(PasswortZugang zugang, QWidget* parent = nullptr);

    bool LoginSucceeded = false;

    void btn_Ok_Click();
    void btn_Cancel_Click();

    // Shows the dialog modally for the connection's password; the answer of
    // the password question the connection asks.
    static bool Abfragen(const PasswortZugang& zugang);

public slots:
    void reject() override;

private:
    // The typed password, taken out of the field (which is left empty).
    GeheimerText nimmEingabe();

    PasswortZugang zugang_;
    QLineEdit* txb_Password;
    QCheckBox* chk_SavePassword;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
    bool beantwortet_ = false;
};
