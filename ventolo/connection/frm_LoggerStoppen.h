#pragma once

#include <QDialog>
#include <vector>

class LiveLoggerFenster;
class Logger;
class LoggerFensterHost;
class QPushButton;

// The stop dialog: lists the open live loggers that record and stops the
// ticked ones after asking (LoggerStoppenAblauf). While it is open the main
// window's poll leaves the bus alone.
class frm_LoggerStoppen : public QDialog {
    Q_OBJECT
public:
    explicit frm_LoggerStoppen(LoggerFensterHost& host, QWidget* parent = nullptr);
    ~frm_LoggerStoppen() override;

    void btn_Ok_Click();
    const std::vector<LiveLoggerFenster*>& logger() const { return logger_; }

private:
    LoggerFensterHost& host_;
    std::vector<LiveLoggerFenster*> logger_;
    bool einziger_ = false; // the only live logger is the one listed
    Logger* Logger1;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
};
