#pragma once

#include <QWidget>
#include <cstdint>

class QAction;

// A logger window: a logger on the bus, or a logger data file. This is the
// frame the main window manages (slot, caption, state the menus depend on);
// the document, tables and bus work are added by the logger subsystem.
class frm_Logger : public QWidget {
    Q_OBJECT
public:
    explicit frm_Logger(QWidget* parent = nullptr);
    ~frm_Logger() override;

    int MyIndex = 0;
    QString Filename; // data file shown; empty for a live logger

    // State the main window's toolbar rules read.
    std::int32_t P_Datensaetze = 0;       // records read from the logger
    std::int32_t P_Daten_Datensaetze = 0; // records in the document's data part
    bool Info_LoggerMehrfach = false;     // the logger keeps several recordings
    std::int16_t Info_LMA_Anzahl = 0;     // number of stored recordings
    bool LoggerAktiv = false;             // recording running
    bool P_LoggerHalted = false;          // recording halted
    bool LoggerHasData = false;

    QAction* mnu_DSpeichern() const { return speichern_; }

    // True when the window shows a data file rather than a live logger.
    bool zeigtDatei() const;

    // One live-measurement poll; false when the logger did not answer.
    bool LeseEchtzeit();
    // Shows the values of the last polls.
    void ZeigeMesswerte();
    void mnu_DSpeichern_Click();
    void mnu_DDrucken_Click();

    // Closes the window from program code (the automatic reading, a failed
    // poll); a user's close of an automatic-reading window is refused.
    void Entladen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* speichern_;
    bool entladen_ = false;
};
