#pragma once

#include "autoread/Autoread.h"

#include <QDialog>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// What the logger search of a new job brings back: the connection chosen and
// its loggers.
struct AutoreadLoggerWahl {
    QString anschluss;
    QVector<AutoreadLoggerEintrag> logger;
};

// The job editor: a new job (Default) or the job EditIndex of the list.
// Only a new job chooses its connection and loggers.
class frm_AutoreadEingabe : public QDialog {
    Q_OBJECT
public:
    frm_AutoreadEingabe(bool neuerAuftrag, int editIndex, QWidget* parent = nullptr);

    const bool Default;
    const int EditIndex;

    // The logger search behind btn_Logger; by default the connection dialog
    // in automatic-reading mode, then the connection's recent loggers.
    // Nothing when the user cancelled.
    std::function<std::optional<AutoreadLoggerWahl>(QWidget* eltern)> loggerSuche;
    static std::optional<AutoreadLoggerWahl> StandardLoggerSuche(QWidget* eltern);

    void btn_Logger_Click();
    void btn_Filename_Click();
    void btn_Ok_Click();
    void btn_Cancel_Click();

private:
    void baue();
    void setzeTexte();
    void laden();
    void zeigeLogger();
    void zyklusGewaehlt();
    void datenGewaehlt();
    void aktualisiereVorschau();
    bool pruefe();
    void warne(int text, QWidget* fokus);

    QLabel* lbl_Name;
    QLineEdit* txb_Name;
    QLabel* lbl_Quelle;
    QLabel* lbl_Anschluss;
    QLineEdit* txb_Anschluss;
    QLabel* lbl_Logger;
    QListWidget* lst_Logger;
    QPushButton* btn_Logger;
    QLabel* lbl_Ziel;
    QLabel* lbl_Path;
    QLineEdit* txb_Path;
    QPushButton* btn_Filename;
    QLabel* lbl_File[4];
    QLineEdit* txb_File;
    QCheckBox* chk_SingleFile;
    QCheckBox* chk_Export;
    QCheckBox* chk_DiagrammDruck;
    QLabel* lbl_Vorschau[4];
    QFrame* lin_Vorschau[3];
    QLabel* lbl_Zyklus;
    QRadioButton* opt_Zyklus[3];
    QButtonGroup* grp_Zyklus;
    QLabel* lbl_TagImMonat;
    QComboBox* cmb_TagImMonat;
    QLabel* lbl_DesMonats;
    QComboBox* cmb_Wochentag;
    QLabel* lbl_Um;
    QLineEdit* txb_Uhrzeit;
    QLabel* lbl_Uhr;
    QRadioButton* opt_AlleDaten[2];
    QButtonGroup* grp_AlleDaten;
    QLabel* lbl_Ueberlappung;
    QComboBox* cmb_Ueberlappung;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;

    QVector<AutoreadLoggerEintrag> logger_;
};
