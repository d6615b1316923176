#pragma once

#include <QDialog>
#include <cstdint>

#include "portlist/Connections.h"

class LoggerFensterHost;
class QPushButton;

// The connection dialog: configure the list of logger connections, choose the
// one to open, or choose one for an automatic-reading job. The caller sets
// the two flags before showing it modally and reads the dialog result after.
class frm_ConfigAnschluss : public QDialog {
    Q_OBJECT
public:
    // `optionen` chooses the connection list's store; by default the one
    // beside the program's settings.
    explicit frm_ConfigAnschluss(QWidget* parent = nullptr);
    frm_ConfigAnschluss(Connections::Optionen optionen, QWidget* parent);

    bool ShowForOpeningLogger = false;
    bool LoggerFuerAutoread = false;
    // Opens the logger windows after a connection is opened; needed in
    // open-logger mode, and asked to check the connection's use on Cancel.
    LoggerFensterHost* Host = nullptr;

    // The connection chosen in automatic-reading mode, for the job editor.
    QString AutoreadAnschlussName;

    Connections* Connections1() const { return connections_; }

    // Adds the simulated bus named by the environment (see DemoBus.h) to the
    // program's connection list, unless it is there already.
    static bool TrageDemoBusEin();

    // The connection chosen in the program's connection list: its name and port.
    static QString GewaehlteVerbindung(int* port = nullptr);
    // Opens a connection of the program's list by name, as OK of the dialog
    // opens the chosen one (a modem connection dials). An empty name opens
    // the chosen connection as a local one; a name not in the list opens the
    // chosen one and sets `gefunden` false. An open connection is used as it
    // is. The library's status.
    static std::int16_t OeffneVerbindungNachName(const QString& name, bool& gefunden);

    void btn_Ok_Click();
    void btn_Cancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void laden();
    void aktivieren();
    // The open-loggers dialog of the open connection, or the one logger of
    // a direct USB device.
    void oeffneLogger(const QString& anschluss);
    void oeffneDirektesGeraet();
    void okFreigeben();

    Connections* connections_;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
    bool geladen_ = false;
    bool selbstGewaehlt_ = false;
};
