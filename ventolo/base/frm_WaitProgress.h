#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The small shared progress window of long operations. Callers set the
// caption, ProgressBar and lbl_Rest, show it, and poll Cancel between steps.
class frm_WaitProgress : public QDialog {
    Q_OBJECT
public:
    explicit frm_WaitProgress(QWidget* parent = nullptr);

    // The one shared window, created on first use with the given parent.
    static frm_WaitProgress& instanz(QWidget* parent = nullptr);
    static bool vorhanden();
    // Unloads the shared window (at program end).
    static void entladen();

    bool Cancel() const { return cancel_; }
    void setCancel(bool wert) { cancel_ = wert; }

    // Reading returns Cancel. Writing shows or hides the Cancel button, fits
    // the window to it and clears Cancel.
    bool ShowCancel() const { return cancel_; }
    void setShowCancel(bool zeigen);

    QProgressBar* ProgressBar() const { return bar_; }
    QLabel* lbl_Rest() const { return rest_; }

    // Sets the bar (clamped to 0..100).
    void setzeFortschritt(int prozent);

private:
    void abbrechen();

    QProgressBar* bar_;
    QLabel* rest_;
    QPushButton* cancelButton_;
    bool cancel_ = false;
};
