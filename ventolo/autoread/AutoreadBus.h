#pragma once

#include "autoread/AutoreadLauf.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class LeseBegleitung;
class LoggerDokument;

// The automatic reading over the real bus: the connection layer opens the
// job's connection, a live logger (without a window) is identified and read
// by the memory-reading engine, its document is saved as a data file and
// exported. The program and the headless runner both run their passes
// through this one class, so what they read, write and report cannot differ;
// they differ only in what they show (toolbar, status, the question, the
// progress window) and where a diagram is printed.

// Prints the diagram of one series (1-based) of a document that was saved as
// `datei`, titled `titel`; false with the reason in `fehler`.
using AutoreadDiagrammDruck = std::function<bool(const LoggerDokument& dokument, const QString& datei,
                                                 int serie, const QString& titel, QString& fehler)>;

// The entry of the connection list with that name; nothing when there is none.
using AutoreadVerbindungsliste = std::function<std::optional<AutoreadVerbindung>(const QString& name)>;

class AutoreadBusUmgebung : public AutoreadUmgebung {
public:
    AutoreadBusUmgebung(AutoreadVerbindungsliste liste, AutoreadDiagrammDruck druck);

    bool verbindungOffen() const override;
    QString gewaehlteVerbindung() const override;
    std::optional<AutoreadVerbindung> waehleVerbindung(const QString& name) override;
    void setzeZusatzVerzoegerung(int ms) override;
    int oeffneLokal(const AutoreadVerbindung& v) override;
    bool oeffneModem(const AutoreadVerbindung& v) override;
    void schliesseVerbindung() override;
    QString fehlerText(int code) const override;
    QString modemFehlerText() const override;
    int leseKennung(int adresse) override;
    std::unique_ptr<AutoreadFenster> oeffneLoggerFenster(const QString& titel, int adresse) override;

    // Without a user interface nothing is shown and no dialog is open.
    void zeigeWerkzeugleiste(bool) override {}
    void zeigeStatus() override {}
    void schliesseDialoge() override {}

    // What accompanies a memory read: the program's progress window with its
    // Cancel; without a user interface none (never cancelled).
    virtual std::unique_ptr<LeseBegleitung> leseBegleitung();

    const AutoreadDiagrammDruck& diagrammDruck() const { return druck_; }

private:
    AutoreadVerbindungsliste liste_;
    AutoreadDiagrammDruck druck_;
};

// The connection list as the connection dialog keeps it (the user's
// ConnectionsStore, saved passwords from the keyring or the private file).
std::optional<AutoreadVerbindung> AutoreadVerbindungAusListe(const QString& name);

// The lock that keeps automatic-reading passes apart: the program's pass and
// every `ventolo-cli autoread` take it while they run, so no two read the same
// jobs at once. It lives beside the diagnostic files
// ($XDG_STATE_HOME/ventolo/autoread.lock); a lock left by a process that
// died is taken over.
class AutoreadSperre {
public:
    AutoreadSperre();
    ~AutoreadSperre();
    AutoreadSperre(const AutoreadSperre&) = delete;
    AutoreadSperre& operator=(const AutoreadSperre&) = delete;

    // True when this object holds the lock now (taken at once or never).
    bool nehmen();
    bool gehalten() const;
    // The process that holds it, 0 when unknown.
    qint64 halter() const;
    static QString pfad();

private:
    struct Daten;
    std::unique_ptr<Daten> d_;
};
