#pragma once

#include "reports/Bericht.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

// The print dialog: printer ("PDF file" always among them), paper, margins,
// orientation, print options, header and footer pictures, the table range
// of a table report, a preview, and OK to print the window's report.
class frm_Print : public QDialog {
    Q_OBJECT
public:
    // `auftrag` is what the window prints; its kind decides the report
    // (any other kind disables OK).
    explicit frm_Print(DruckAuftrag auftrag, QWidget* parent = nullptr);
    ~frm_Print() override;

    // Printing for the automatic reading: no messages, nothing asked.
    bool AutoreadAusdruck = false;
    // The file a report goes to when "PDF file" is the printer; asked for
    // when empty (unless AutoreadAusdruck, which then fails).
    QString PdfDatei;
    // Called after a diagram was printed, so its window lays itself out again.
    std::function<void()> nachDiagrammDruck;

    bool PrintSuccessfull() const { return printSuccessfull_; }
    int ActivePapersize() const { return activePapersize_; }
    void setActivePapersize(int code) { activePapersize_ = code; }
    std::int32_t TabellenStartIndex() const { return start_; }
    std::int32_t TabellenStopIndex() const { return stop_; }
    int Berichtsart() const { return auftrag_.art; }

    // The paper sizes the chosen printer offers, selecting ActivePapersize
    // (else A4).
    void PapierformateLesen();
    void btn_All_Click();
    void btn_ok_Click();
    // The preview of the pages OK would print.
    void btn_Vorschau_Click();

    // The index of "PDF file" in the printer list.
    int pdfEintrag() const;

private:
    void baueOberflaeche();
    void leseEinstellungen();
    void speichereEinstellungen();
    void druckerGewaehlt();
    void bildWaehlen(bool kopf);
    DruckOptionen optionen() const;
    // Sets the printer up as the dialog's choices say; false after a message.
    bool richteDruckerEin(QPrinter& drucker, bool vorschau);
    bool pruefeBereich();
    bool druckeAuf(QPrinter& drucker, bool mitFortschritt);

    DruckAuftrag auftrag_;
    bool printSuccessfull_ = false;
    int activePapersize_ = 9;
    std::int32_t start_ = 1;
    std::int32_t stop_ = 0;

    QLabel* lbl_Printer_txt_;
    QComboBox* cmb_Printer_;
    QGroupBox* frm_Raender_;
    QLineEdit* txb_top_;
    QLineEdit* txb_bottom_;
    QLineEdit* txb_left_;
    QLineEdit* txb_right_;
    QCheckBox* chk_Titel_;
    QCheckBox* chk_Remark_;
    QCheckBox* chk_Einstellungen_;
    QCheckBox* chk_Info_;
    QCheckBox* chk_Statistik_;
    QCheckBox* chk_Printdate_;
    QRadioButton* opt_Orientation_[2];
    QComboBox* Combo1_;
    QCheckBox* chk_Kopfbild_;
    QCheckBox* chk_Fussbild_;
    QLineEdit* txb_Kopfbild_;
    QLineEdit* txb_Fussbild_;
    QGroupBox* frm_TabellenBereich_;
    QLineEdit* txb_ReadStartDate_;
    QLineEdit* txb_ReadStartTime_;
    QLineEdit* txb_ReadStopDate_;
    QLineEdit* txb_ReadStopTime_;
    QPushButton* btn_Ok_;
};
