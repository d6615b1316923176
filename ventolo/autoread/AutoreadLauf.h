#pragma once

#include "autoread/Autoread.h"
#include "sicher/GeheimerText.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The scheduler pass and the unattended run of automatic reading. The pass
// decides what is due, in which order, what is asked, which files are
// written under which names, what goes into the report and how the job times
// move on. What it does to loggers, files and the connection goes through
// the two interfaces below, which the connection, document, export and
// diagram code implement for the program (and scripted fakes in tests).

// An entry of the connection list, as a run needs it.
struct AutoreadVerbindung {
    QString name;
    int port = 0;
    int wandler = 0; // converter kind 0..10
    bool modem = false;
    QString telefon;
    bool abheben = false; // the modem's off-hook option
    int minuten = 0;
    int zusatzVerzoegerung = 0;
    QString initString;    // the modem's own initialisation, empty for none
    GeheimerText passwort; // the saved password of the remote site, empty when none is saved
};

// How a memory read ended.
struct AutoreadLesung {
    bool abgebrochen = false;
    int fehlercode = 0; // dxlink32 code of a cancelled read, 0 when cancelled without one
};

// A logger window opened by the run (automatic: it shows no message boxes
// and asks nothing). It exists from its activation (connected, state read)
// until schliesse().
class AutoreadFenster {
public:
    virtual ~AutoreadFenster() = default;

    // The window closed itself during activation (its slot is free again).
    virtual bool selbstGeschlossen() const = 0;
    // Records in the logger's memory (P_Datensaetze).
    virtual int datensaetze() const = 0;
    // Logger interval in seconds (P_Zykluszeit).
    virtual double zykluszeit() const = 0;
    // The earliest time still in the logger's memory, as local time
    // (LLS_CalcReadStartTime); nothing when it cannot be computed.
    virtual std::optional<double> fruehesteZeit() = 0;
    // First and last record time of the recording (P_LoggerStart,
    // P_LoggerStopp), logger time.
    virtual double loggerStart() const = 0;
    virtual double loggerStopp() const = 0;
    // Reads the range start..stop (logger time) into the window: sets the
    // data offset, counts the values wanted (capped at the memory size), sets
    // the progress total and reads (LLS_LeseLoggerspeicher).
    virtual AutoreadLesung lese(double start, double stop) = 0;
    // The slot's Geaendert: the read brought new data.
    virtual bool geaendert() const = 0;
    virtual void setzeGeaendert(bool geaendert) = 0;
    // Series read (P_Daten_Serien) and the logger time of the last record
    // read (P_Daten_T of P_Daten_Datensaetze).
    virtual int datenSerien() const = 0;
    virtual double letzteDatenZeit() const = 0;
    // Records read (P_Daten_Datensaetze); 0 where nobody asks.
    virtual int datenDatensaetze() const { return 0; }
    // Saves as a data file (FILE_DateiSpeichern, flag 0): 0 or an error number.
    virtual int speichere(const QString& datei) = 0;
    // Writes the CSV export (with the stored export settings); false with
    // the standard error message in fehler.
    virtual bool exportiere(const QString& datei, QString& fehler) = 0;
    // Prints a diagram of one series (1-based) with the given title through
    // the print dialog in automatic mode; false with the error text in fehler.
    virtual bool druckeDiagramm(int serie, const QString& titel, QString& fehler) = 0;
    // Clears AutoreadFenster, unloads the window and frees its slot.
    virtual void schliesse() = 0;
};

// How one logger of a job came out of a run, or the job itself when its
// connection could not be opened (no logger then): told as its last report
// line is written, so that a runner without windows can say it too.
struct AutoreadErgebnis {
    int auftrag = 0;
    std::optional<std::uint32_t> logger;
    bool ok = false;
    int datensaetze = 0; // records in the data file; 0 when none was written
    int serien = 0;
    QString datei;  // the data file written (also after a failure that kept it); empty when none
    QString fehler; // what went wrong, as the report says it; empty when ok
};

// The program around a run: busy state, user interface, the connection.
class AutoreadUmgebung {
public:
    virtual ~AutoreadUmgebung() = default;

    // A logger read or stop dialog is open, loggers are being opened,
    // start-up is running, a logger window is loading or a view file is
    // being chosen. The default reads the main window's busy flags.
    virtual bool beschaeftigt() const;
    // A memory read of a logger window is running (LeseAktiv); the default
    // reads the busy flag.
    virtual bool leseAktiv() const;
    // Asks the running read to end after its block, as its Cancel button
    // does; the default sets the busy flag LeseAbbrechen, which the logger
    // window's read polls.
    virtual void brecheLesenAb();

    // The connection is in use (VerbindungOffen).
    virtual bool verbindungOffen() const = 0;
    // The connection currently selected in the connection list (the open one).
    virtual QString gewaehlteVerbindung() const = 0;
    // Selects a connection of the list by name and returns its settings;
    // nothing when the list has no such entry.
    virtual std::optional<AutoreadVerbindung> waehleVerbindung(const QString& name) = 0;
    virtual void setzeZusatzVerzoegerung(int ms) = 0;
    // Opens a local connection: 0, or the dxlink32 error code.
    virtual int oeffneLokal(const AutoreadVerbindung& v) = 0;
    // Dials a modem connection (messages suppressed, stored password used);
    // false on failure (the reason is modemFehlerText()).
    virtual bool oeffneModem(const AutoreadVerbindung& v) = 0;
    virtual void schliesseVerbindung() = 0;
    virtual QString fehlerText(int code) const = 0;
    virtual QString modemFehlerText() const = 0;
    // Bus command 12 (read the identifier) with its retries: 0 or a negative
    // dxlink32 code.
    virtual int leseKennung(int adresse) = 0;
    // Opens and activates an automatic logger window; never null.
    virtual std::unique_ptr<AutoreadFenster> oeffneLoggerFenster(const QString& titel, int adresse) = 0;

    // User interface: the main toolbar, the status panel and menu
    // (ZeigeAutoreadStatus), every open dialog, the progress window.
    virtual void zeigeWerkzeugleiste(bool sichtbar) = 0;
    virtual void zeigeStatus() = 0;
    virtual void schliesseDialoge() = 0;
    virtual void aktualisiereFortschritt() {}
    // Each outcome of the run (AutoreadErgebnis); the program needs none
    // beside its report. Runners on several ports call it from their threads.
    virtual void ergebnis(const AutoreadErgebnis&) {}

    // The question before a run (caption, message): true to go ahead now,
    // false to postpone. The program shows frm_AutoreadQuest, which confirms
    // by itself when its 30 s countdown runs out. The default asks through
    // Meldungen (OK/Cancel) and counts an answer that came only after the
    // countdown time on the program clock as the countdown's confirmation.
    virtual bool frage(const QString& titel, const QString& text);
};

// One scheduler pass (AutoreadPruefen): runs every due job in index order.
void AutoreadPruefen(AutoreadUmgebung& umgebung);
// The same pass over the jobs `auswahl` accepts (by index) only, at the
// given time: a runner that splits the due jobs between threads hands each
// its share and one common time.
void AutoreadPruefen(AutoreadUmgebung& umgebung, const std::function<bool(int auftrag)>& auswahl,
                     double jetzt);

// The jobs due at jetzt, in index order.
std::vector<int> FaelligeAutoreadAuftraege(double jetzt);

// Whether the timer's step has work now: automatic reading is on, no
// postponement holds it back, and a job is due (or a pass is still to finish).
bool AutoreadArbeitFaellig(double jetzt);

// The main timer's step: while automatic reading is active, runs a pass;
// after a postponement only once 5 minutes have passed.
void AutoreadTimerSchritt(AutoreadUmgebung& umgebung);

// The status panel's text: 976 while running, else 974 / 975 after the
// active flag.
QString AutoreadStatusText();

// The data file of a logger and its CSV name for a run at nominal time n:
// target, "_" unless the target ends in a folder separator, identifier, and
// for a job that is not single-file "__" + the date in the regional order;
// a free name is found by counting _2, _3, ... (the CSV takes the same
// number). A single-file job always names the same files, which a run
// replaces whole.
struct AutoreadDateinamen {
    QString datei;
    QString csv;
};
AutoreadDateinamen AutoreadDateiname(const AutoreadAuftrag& auftrag, std::uint32_t id, double nominal);
