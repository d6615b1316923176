#pragma once

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <utility>

#include "base/Fensterregister.h"
#include "connection/LoggerFensterHost.h"
#include "diagrams/DiagrammHost.h"

class DateiFensterHost;
class EinzelInstanz;
class MdiAnsicht;
class MdiDateiHost;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class frm_Diagramm;
class frm_Funktion;
class frm_Logger;

// The program's main window: hosts the logger, function and diagram windows,
// owns the menus, toolbar and status bar, the 400 ms timer, start-up and
// shut-down.
class MDI : public QMainWindow, public LoggerFensterHost, public DiagrammHost {
    Q_OBJECT
public:
    explicit MDI(QWidget* parent = nullptr);
    ~MDI() override;

    // The main window of the running program (nullptr before one exists).
    static MDI* instanz();

    // The start-up of the program: settings, placement, time zone, printer,
    // library check, menus, recent files, then the data files named in
    // `befehlszeile` (tab-separated arguments, see BefehlsZeileAbrufen).
    void Laden(const QString& befehlszeile = QString());

    void CheckMDIMenues();
    void CheckSchnittstelle();
    void LoggerButtonsAus();
    // Reads one logger's memory into one file without asking (automatic
    // reading); the read dialog of the logger subsystem does the work.
    void LoggerLesenSingleFile(int loggerIndex, int dateiIndex);
    // The read dialog (toolbar "read", the Logger menus' "read"), modal.
    void LoggerLesen();

    int OeffneLoggerFenster(const QString& caption, int adresse, bool automatisch);
    // A logger window in exactly that slot when it is free (the registry
    // grows to reach it), else in the first free one; returns the slot.
    int LoggerFensterAnlegen(int slot, const QString& caption, int adresse);
    int OeffneFunktionsFenster(const QString& filename, bool bearbeitbar, bool neuAnlegen);
    int OeffneDiagrammFenster(const QString& titel) override;

    frm_Logger* loggerFenster(int slot) const;
    frm_Funktion* funktionsFenster(int slot) const;
    frm_Diagramm* diagrammFenster(int slot) const;
    frm_Diagramm* diagrammFenster(int slot) override { return std::as_const(*this).diagrammFenster(slot); }

    // The second-instance hand-over: files a later start asks for are opened here.
    void verbindeEinzelInstanz(EinzelInstanz* instanz);
    // Opens the .pv1 files of a command-line text, as at start-up.
    void OeffneDateienAusBefehlszeile(const QString& befehlszeile);

    // Shows the recent files (newest first) in the File menu of this window
    // and of every child window.
    void ZeigeLetzteDateienImMenue(const QStringList& dateien);

    std::int16_t AktivesLoggerFenster() const;
    bool MDI_entladen = false;

    QMdiArea* mdiArea() const { return area_; }
    // Opens, activates and checks the file windows of this main window.
    DateiFensterHost& dateiHost();

    // Windows on live loggers, for the connection's dialogs.
    bool oeffneLiveLoggerFenster(const QString& titel, std::int16_t adresse) override;
    bool aktiviereLiveLoggerFenster(std::int16_t adresse) override;
    void schliesseLiveLoggerFenster() override;
    void pruefeVerbindung() override;
    std::vector<LiveLoggerFenster*> liveLoggerFenster() override;

    // The logger and function windows for the diagrams and their dialog.
    std::vector<LoggerQuelle> loggerQuellen() override;
    std::vector<FunktionsQuelle> funktionsQuellen() override;
    void nachVorne(QWidget* fenster) override;
    Tastenstand tasten() override;
    void diagrammAktiviert() override;
    void befehl(Befehl befehl, const QString& argument = QString()) override;
    // An entry of a logger or function window's Configuration, Window or Info
    // menu, run as the main window's own.
    void HauptfensterBefehl(const QString& eintrag);
    // The dialog for a new diagram (toolbar "diagram", the windows' Diagram menus).
    void NeuesDiagramm();
    // File > Open View and Save View of every window (MdiAnsicht.cpp).
    void AnsichtOeffnen();
    void AnsichtSpeichern();

public slots:
    // One tick of the 400 ms timer.
    void Timer1_Timer();
    // The data part of the logger window in `slot` was filled anew (a file
    // loaded, a memory read): every diagram showing its series follows.
    void LoggerDatenNeu(int slot);
    // Function window `slot` has new values: the diagrams showing its series redraw them.
    void FunktionsDatenNeu(int slot);
    // The logger (quellArt 0) or function (1) window in `slot` closed: its
    // series leave the diagrams, and a diagram left empty closes. With
    // `nummern`, only those series left the window; the diagrams keep showing
    // its later series under their new numbers.
    void DiagrammQuelleGeschlossen(int quellArt, int slot, const std::vector<int>& nummern = {});

signals:
    // A data file is to be opened (command line, second start, recent file);
    // an empty path asks for one (File > Open, toolbar "open").
    void DatendateiAngefordert(const QString& pfad);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    // Steps of Laden (MDI.cpp): the default printer, the library's version,
    // the window shown with its texts and first key states.
    void ermittleDrucker();
    void pruefeBibliothek();
    void zeigeStartzustand();
    // Notes the user's activity, for the automatic disconnection of a telephone line.
    void merkeAktivitaet();

    // Menus, toolbar and status bar (MdiMenues.cpp).
    void baueMenues();
    void baueToolbar();
    void baueStatusleiste();
    void setzeTexte();
    QAction* taste(const char* schluessel) const;
    // The steps of CheckMDIMenues: whether a diagram has something to show,
    // then "save" and "print", the diagram keys and entries, the function
    // keys and entries, and the connection panel.
    bool diagrammMoeglich() const;
    void zeigeDateiTasten();
    void zeigeDiagrammTasten(bool diagrammFaehig);
    void zeigeFunktionsTasten();
    void zeigeVerbindungsText();

    // Child windows (MdiFenster.cpp).
    QMdiSubWindow* zeigeKind(QWidget* fenster);
    int richteLoggerFensterEin(int slot, const QString& caption, int adresse, bool automatisch);
    QWidget* aktivesKind() const;
    // A logger window in `slot` on a live logger (not on a data file).
    bool istLiveLoggerFenster(int slot) const;
    // The highest slot with a live logger window, 256 when there is none.
    std::int16_t hoechstesLiveLoggerFenster() const;
    // Tiles the child windows side by side (vertical strips) or one above the other.
    void kacheln(bool nebeneinander);
    // Minimised windows in a row along the bottom edge.
    void symboleAnordnen();

    // The close sequence (MdiSchliessen.cpp): every child window asked to
    // close; false when a function window stays open.
    bool schliesseKindfenster();

    // Menu and toolbar commands (MdiBefehle.cpp).
    void mnu_DOeffnen_Click();
    void mnu_DProjektOeffnen_Click();
    void mnu_DProjektSpeichern_Click();
    void mnu_DLetzteDatei_Click(int index);
    void mnu_DEnde_Click();
    void mnu_LOeffnen_Click();
    void mnu_KSchnittstelle_Click();
    void mnu_KAutoread_Click();
    void mnu_KSprache_Click();
    void mnu_Info_Click();
    void Toolbar1_ButtonClick(QAction* taste);
    void toolbarBefehl(const QString& schluessel);

    // The logger keys and menu entries start, stop and clear, their state
    // from the open logger windows, and the commands of a logger window's
    // own Logger menu.
    void baueLoggerBefehle();
    void zeigeLoggerTasten();
    void LoggerBefehl(const QString& schluessel);
    void LoggerStarten();
    void LoggerStoppen();
    void LoggerLoeschen();
    // btn_ConfigNormsignal of a logger window: the input configuration
    // dialog, and the channels read again after a change.
    void NormsignalKonfigurieren(frm_Logger* f);

    // Settings of the main window.
    void LeseEinstellungen();
    void StelleFensterWiederHer();
    void SpeichereEinstellungen();
    // The connection dialog, to open a logger (true) or to configure (false).
    void ZeigeVerbindungsDialog(bool loggerOeffnen);

    // Timer steps (MdiTimer.cpp).
    void starteTimer();
    void EchtzeitSchritt();
    void RemoteSchritt();

    // Steps that belong to subsystems still to come; each is where that
    // subsystem's call goes.
    void OeffneDatendatei(const QString& pfad);
    void AutoreadJobsLaden();
    // The timer's automatic-reading step (MdiAutoread.cpp): a pass when a
    // job is due, shown in this window.
    void AutoreadSchritt();
    friend class MdiAutoread;
    void AutoreadAnzeigeAktualisieren();
    void AutoreadBerichtProgrammEnde();
    void VerbindungBeenden();
    void VerbindungSchliessen();
    void PruefeModemLeitung();
    void zeigeVerbindung();
    void EntladeLoggerDialoge();
    bool LoggerOeffnenDialogAktiv() const;

    QMdiArea* area_;
    QTimer* timer_;
    QToolBar* toolbar_ = nullptr;
    QMenu* mnu_Datei = nullptr;
    QMenu* mnu_Logger = nullptr;
    QMenu* mnu_Konfiguration = nullptr;
    QAction* mnu_LRead = nullptr;
    QAction* mnu_LStart = nullptr;
    QAction* mnu_LStop = nullptr;
    QAction* mnu_LLoeschen = nullptr;
    QAction* mnu_DLetzteDatei[5] = {};
    QLabel* panels_[5] = {};
    EchtzeitRunde echtzeit_;
    QPointer<EinzelInstanz> einzelInstanz_;
    std::unique_ptr<MdiDateiHost> dateiHost_;
    std::unique_ptr<MdiAnsicht> ansicht_;
};
