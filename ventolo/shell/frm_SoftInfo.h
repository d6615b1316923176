#pragma once

#include <QDialog>

#include "base/Globales.h"

class QFrame;
class QLabel;
class QPushButton;

// The about window: product, version and the versions of the device library
// and the hosted controls. Shown modally; OK closes it.
class frm_SoftInfo : public QDialog {
    Q_OBJECT
public:
    explicit frm_SoftInfo(QWidget* parent = nullptr, const Programmversion& version = ProgrammVersion());

private:
    QFrame* Frame1;
    QLabel* lbl_Function;
    QLabel* lbl_Prog;
    QLabel* lbl_dll_Version;
    QLabel* pic_Construction;
    QPushButton* btn_Ok;
};
