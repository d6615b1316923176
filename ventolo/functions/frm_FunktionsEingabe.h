#pragma once

#include "functions/FunktionsDefinition.h"
#include "functions/FunktionsFenster.h"

#include <QDialog>
#include <vector>

class Kurven;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The function input dialog: the function type, one series picker per
// source, the constants, name, unit and decimal places. It only collects and
// checks the input; the function window computes the series.
class frm_FunktionsEingabe : public QDialog {
    Q_OBJECT
public:
    // Lists the series of every logger window with data, or only those of
    // window `zeitQuelle` when it is not -1. With `bearbeiten` set the dialog
    // shows that definition and keeps its name and unit.
    frm_FunktionsEingabe(QuellenVerzeichnis& quellen, std::int32_t zeitQuelle,
                         const FunktionsDefinition* bearbeiten, QWidget* parent = nullptr);

    // The checked definition after the dialog was accepted.
    const FunktionsDefinition& definition() const { return definition_; }

private:
    void FunktionZeigen();
    void pruefeOk();
    void quelleGewaehlt(int picker);
    void btn_Ok_Click();
    QuellenVerweis gewaehlt(int picker) const;
    void waehle(int picker, const QuellenVerweis& verweis);

    QuellenVerzeichnis& quellen_;
    // Picker group l is fenster_[l - 1]; its document is looked up afresh.
    std::vector<FunktionsFensterHost::LoggerFenster> fenster_;
    bool bearbeiten_ = false;
    bool nameGetippt_ = false;
    bool zeigt_ = false;
    int gezeigterTyp_ = -1;
    FunktionsDefinition definition_;

    QComboBox* cmb_Funktion_;
    QLabel* lbl_Beschreibung_;
    QWidget* quellenBereich_;
    QVBoxLayout* quellenLayout_;
    std::vector<Kurven*> kurven_;
    std::vector<QLineEdit*> konstanten_;
    QLineEdit* txb_Name_;
    QLineEdit* txb_Einheit_;
    QComboBox* cmb_DP_;
    QPushButton* btn_Ok_;
};
