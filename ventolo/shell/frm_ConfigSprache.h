#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The language dialog: asks for the program language at the first start and
// when the user changes it later from the configuration menu. Shown modally.
//
// At the first start (ErsterStart() true) the choice takes effect at once.
// Later the choice is stored and announced, but the running program keeps
// its language until the next start.
class frm_ConfigSprache : public QDialog {
    Q_OBJECT
public:
    explicit frm_ConfigSprache(QWidget* parent = nullptr);

    // The click of button index 0..3 (German, English, French, Czech).
    void waehleSprache(int index);

private:
    QLabel* lbl_Query[4] = {};
    QPushButton* btn_Language[4] = {};
};
