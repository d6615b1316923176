#pragma once

#include <QDialog>
#include <vector>

class LiveLoggerFenster;
class Logger;
class LoggerFensterHost;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class StartLinien;

// The start dialog: a new recording on the ticked open live loggers, with
// start time and condition, interval and memory mode. The sequence itself
// is StarteLogger's; the dialog collects the input and shows the outcome.
class frm_LoggerStarten : public QDialog {
    Q_OBJECT
public:
    // `host` hands out the open live logger windows; it outlives the dialog.
    explicit frm_LoggerStarten(LoggerFensterHost& host, QWidget* parent = nullptr);

    void btn_Ok_Click();
    // One tick of StartTimer: the computer's time, and a start time that
    // has passed moves on while the user has not typed one.
    void StartTimer_Timer();

    // The listed windows, in list order.
    const std::vector<LiveLoggerFenster*>& logger() const { return logger_; }

private:
    void zeigeZeitraum();
    void setzeStartAufJetzt();

    LoggerFensterHost& host_;
    std::vector<LiveLoggerFenster*> logger_;
    Logger* Logger1;
    QLabel* lbl_at;
    QLineEdit* txb_StartDate;
    QLineEdit* txb_StartTime;
    QRadioButton* opt_Start[3];
    StartLinien* linien_;
    QLabel* lbl_cLoggerTime;
    QLabel* lbl_LoggerDate;
    QLabel* lbl_LoggerTime;
    QGroupBox* frm_Cycle;
    QLineEdit* txb_CycleTime;
    QLabel* lbl_Zeitraum;
    QGroupBox* frm_Memory;
    QRadioButton* opt_Memory[2];
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
    QTimer* StartTimer;
    bool startGetippt_ = false; // the user typed a start date or time
};
