#pragma once

#include "connection/LoggerLesen.h"

#include <QDialog>
#include <vector>

class Logger;
class LiveLoggerFenster;
class LoggerFensterHost;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The read dialog: the user ticks open live loggers and reads all their
// data or the range they have in common into their windows. For the
// automatic reading it reads one logger's chosen recording without being
// shown (SingleFile).
class frm_LoggerLesen : public QDialog {
    Q_OBJECT
public:
    // `host` hands out the open logger windows; it outlives the dialog.
    frm_LoggerLesen(LoggerFensterHost& host, QWidget* parent = nullptr);
    ~frm_LoggerLesen() override;

    bool Cancel = false;
    bool SingleFile = false;
    std::int16_t SF_LoggerIndex = 0; // window slot of the single-file reading
    std::int16_t SF_FileIndex = 0;   // its recording (from 0)

    // Lists the loggers and pre-fills the range; done by the first show, or
    // by the caller of a reading without window. Runs once.
    void laden();
    void btn_Ok_Click();
    void btn_Cancel_Click();
    // The automatic reading takes the dialog away.
    void CancelDownload();

    // The windows listed, in list order.
    const std::vector<LiveLoggerFenster*>& gelistet() const { return liste_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int ergebnis) override;

private:
    std::vector<LiveLoggerFenster*> angehakt() const;
    LeseFelder felder() const;
    bool alleDaten() const;
    void zeitbereichVorbelegen();
    void ladeInfoBerechnen();
    void optionGewechselt();
    void feldVerlassen();

    LoggerFensterHost& host_;
    Logger* Logger1;
    QRadioButton* opt_Bereich[2];
    QLineEdit* txb_StartDate;
    QLineEdit* txb_StartTime;
    QLineEdit* txb_StoppDate;
    QLineEdit* txb_StoppTime;
    QLabel* lbl_vom;
    QLabel* lbl_bis;
    QLabel* lbl_um[2];
    QLabel* lbl_LoadInfo;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
    std::vector<LiveLoggerFenster*> liste_;
    double BereichAnfang = 0;
    double BereichEnde = 0;
    bool geladen_ = false;
    bool rechnet_ = false;       // LadeInfoBerechnen is running
    bool feldGeaendert_ = false; // a time field was edited since the last recalculation
    bool busyGesetzt_ = false;
};
