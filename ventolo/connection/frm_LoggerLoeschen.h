#pragma once

#include <QDialog>
#include <vector>

class LiveLoggerFenster;
class LoggerFensterHost;
class QCheckBox;
class QPushButton;

// The clear dialog: one ticked box per open live logger that holds data;
// OK asks once and clears the ticked loggers, stopping recording ones first
// (LoggerLoeschenAblauf). With a single live logger OK is pressed at once.
class frm_LoggerLoeschen : public QDialog {
    Q_OBJECT
public:
    explicit frm_LoggerLoeschen(LoggerFensterHost& host, QWidget* parent = nullptr);

    void btn_Ok_Click();
    const std::vector<LiveLoggerFenster*>& logger() const { return logger_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    LoggerFensterHost& host_;
    std::vector<LiveLoggerFenster*> logger_;
    std::vector<QCheckBox*> chk_Logger;
    bool einziger_ = false;
    bool gezeigt_ = false;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
};
