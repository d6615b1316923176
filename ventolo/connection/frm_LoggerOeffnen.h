#pragma once

#include "base/Einstellungen.h"

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <cstdint>

class Logger;
class LoggerFensterHost;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

// The open-loggers dialog: shows the loggers known on the open connection,
// searches the bus for them on request (or at once when none are known),
// and opens one window per ticked logger after checking it is still the
// same one. For automatic reading it only records which loggers are ticked.
class frm_LoggerOeffnen : public QDialog {
    Q_OBJECT
public:
    // `host` opens and closes the logger windows; it outlives the dialog.
    frm_LoggerOeffnen(LoggerFensterHost& host, QWidget* parent = nullptr);
    ~frm_LoggerOeffnen() override;

    QString AnschlussName;
    bool LoggerFuerAutoread = false;
    bool Cancelled = false;

    // The ticked loggers in list order, for automatic reading.
    struct Auswahl {
        std::int32_t id = 0;
        std::int16_t adresse = 0;
    };
    QVector<Auswahl> AutoreadAuswahl;

    // The dialog that is open (not cancelled) now, if any: while it is, the
    // connection counts as in use.
    static frm_LoggerOeffnen* offen();
    // Closes the open dialog as Cancel would, without asking the main window.
    static void schliesseOffenen();

    void btn_Suchen_Click();
    void btn_Ok_Click();
    void btn_Cancel_Click();
    void btn_trennen_Click();

    // The loggers shown.
    const QVector<LetzterLogger>& liste() const { return liste_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int ergebnis) override;

private:
    void laden();
    void aktivieren();
    void suche();
    void zeigeListe();
    void uebernimmHaken();
    void speichereListe();
    void warteText(const QString& text);
    // Opens the window of one ticked entry; false when the whole procedure stops.
    enum class Schritt { Weiter, Anhalten, DialogZeigen };
    Schritt oeffne(const LetzterLogger& eintrag);
    void fernabfrage();

    LoggerFensterHost& host_;
    Logger* Logger1;
    QPushButton* btn_Suchen;
    QCheckBox* chk_Fast;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
    QPushButton* btn_trennen;
    QLabel* lbl_Wait;
    QTimer* tmr_RemotePolling;
    QVector<LetzterLogger> liste_;
    bool geladen_ = false;
    bool sofortSuchen_ = false;
    bool sucht_ = false;
    bool sucheAbbrechen_ = false;
};
