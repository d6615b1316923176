#pragma once

#include "connection/NormsignalEingang.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The input configuration of a normalised-signal logger: display range,
// decimal point, unit and measuring kind of channel 1. Every change is sent
// at once (NormsignalEingang); cfg_Changed tells the caller afterwards
// whether the logger's channels must be read again.
class frm_ConfigTLogg : public QDialog {
    Q_OBJECT
public:
    // `eingabe` as NormsignalVorbereiten filled it; the dialog keeps it current.
    explicit frm_ConfigTLogg(NormsignalEingang& eingabe, QWidget* parent = nullptr);

    NormsignalEingang& eingabe() { return e_; }

private:
    void zeigeBereich();
    void waehle(QComboBox* liste, std::int32_t code);
    void anzeigeGrenzeGeaendert(QLineEdit* feld, bool minimum);

    NormsignalEingang& e_;
    QComboBox* cmb_Dezimalpunkt;
    QLineEdit* txb_AnzeigeVon;
    QLineEdit* txb_AnzeigeBis;
    QLabel* lbl_MessVon;
    QLabel* lbl_MessBis;
    QComboBox* cmb_Einheit;
    QComboBox* cmb_Messart;
    QPushButton* btn_Ok;
};
