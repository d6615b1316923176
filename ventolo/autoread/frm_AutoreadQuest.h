#pragma once

#include "autoread/AutoreadBericht.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;

// The question before an automatic-reading run: go ahead now (OK, or the
// countdown runs out) or postpone (Cancel). The countdown follows the
// program clock, so a busy event loop cannot stretch it.
class frm_AutoreadQuest : public QDialog {
    Q_OBJECT
public:
    explicit frm_AutoreadQuest(QWidget* parent = nullptr);

    // Caption and message; the window's width follows the message.
    void setzeFrage(const QString& titel, const QString& meldung);

    // True once confirmed by OK or by the countdown; false after Cancel.
    bool Bestaetigt() const { return bestaetigt_; }
    const AutoreadCountdown& countdown() const { return countdown_; }

    void btn_Ok_Click();
    void btn_Cancel_Click();
    // One tick of CountDownTimer.
    void CountDownTimer_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int ergebnis) override;

private:
    void anordnen();

    QLabel* img_Quest;
    QLabel* Message;
    QLabel* lbl_CountDown;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
    QTimer* CountDownTimer;
    AutoreadCountdown countdown_;
    std::int64_t startMs_ = -1;
    bool bestaetigt_ = false;
    bool beendet_ = false;
};

// Shows the question modally; true to run now, false to postpone.
bool FrageAutoreadStart(QWidget* parent, const QString& titel, const QString& meldung);
