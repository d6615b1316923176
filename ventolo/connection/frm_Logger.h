#pragma once

#include "base/Fensterbausteine.h"
#include "connection/LiveLoggerEinstellungen.h"
#include "connection/LiveLoggerFenster.h"
#include "documents/Export.h"
#include "documents/LoggerDokument.h"

class DateiFensterHost;

#include <QWidget>
#include <cstdint>
#include <memory>

class DatenTabelle;
class LiveLogger;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class StatistikAnsicht;
class QTableView;
class QTableWidget;
class QVBoxLayout;

// A logger window: a logger on the bus, or a logger data file. It holds the
// document and shows it on six tabs (device, recordings, data, comment,
// settings, about); its File and Logger commands act on that document.
// frm_Logger.cpp builds it and holds the file side and the File commands,
// frm_LoggerGeraet.cpp the device side on a live logger,
// frm_LoggerEinstellungen.cpp the settings tab.
class frm_Logger : public QWidget, public Schliessfrage, public LiveLoggerFenster {
    Q_OBJECT
public:
    // `dateien` opens, activates and checks the other file windows; it
    // outlives the window.
    explicit frm_Logger(DateiFensterHost& dateien, QWidget* parent = nullptr);
    ~frm_Logger() override;

    int MyIndex = 0;
    QString Filename; // data file shown; empty for a live logger

    LoggerDokument& dokument() override { return dokument_; }
    const LoggerDokument& dokument() const { return dokument_; }
    // The device side; only meaningful on a live logger's window.
    LiveLogger& live() override { return *live_; }
    QString titel() const override { return windowTitle(); }
    bool speichernUnter() override { return mnu_DSpeichernUnter_Click() == 0; }
    void menuesAktualisieren() override { CheckMenues(); }
    int fensterIndex() const override { return MyIndex; }
    void speicherLesen(double& start, double& stop) override;
    void einstellungenLesen() override;
    // The window is on a live logger that was identified and read.
    bool istLiveGeoeffnet() const { return liveGeoeffnet_ && !zeigtDatei(); }

    QAction* mnu_DSpeichern() const { return speichern_; }

    // True when the window shows a data file rather than a live logger.
    bool zeigtDatei() const;

    // Reads the file named by Filename into the document and shows it; false
    // (the reader has shown why) when the file could not be read.
    bool DateiLaden();
    // Shows a loaded file document: names, tables, grids, menus; the
    // document counts as saved.
    void FILE_ZeigeDaten();
    // Fills the data tab from the document.
    void ZeigeTabelle();
    // The display name a restored view gives the window; the document
    // counts as unchanged afterwards.
    void setzeAnzeigename(const QString& name);
    // Enables the File menu entries and legends from the document's state
    // and tells the main window (zustandGeaendert) to recompute its own.
    void CheckMenues();

    // Opens the window on the live logger at its slot's address, behind the
    // wait window: identifies the logger and reads its properties, state and
    // current values. False when the window cannot stay and must be unloaded
    // (FormSollEntladenWerden is then set).
    bool LoggerOeffnen();

    // One poll of the main window's timer: logger clock, stored values and
    // now and then the whole state. False after the message that the logger
    // is lost; the caller then closes the window. A file window only clears
    // its logger time.
    bool LeseEchtzeit();
    // Reads and shows the current value and status of every channel; false
    // when the logger did not answer.
    bool ZeigeMesswerte();
    // Puts the device tab and the labels above the tabs on screen from what
    // the device side last read.
    void ZeigeGeraet();
    // Fills the extended information grid from the document.
    void ZeigeEinstellungen();
    // Sets the logger clock to the computer's clock.
    void btn_Clock_Click();

    // Both: 0 = saved, DateiAbgebrochen when cancelled or refused because the
    // program is busy reading, else an error number.
    int mnu_DSpeichern_Click();
    int mnu_DSpeichernUnter_Click();
    // Asks the program to print the window (druckenAngefordert) when it
    // holds data and the program is not busy.
    void mnu_DDrucken_Click();
    // The logger's serial number as the device labels show it.
    QString seriennummer() const;
    // Asks for the export options, then the file, and writes it.
    void mnu_DExport_Click();
    // The caption and the shown rows of the settings and information grids,
    // as an export of this window writes them.
    LoggerExportFenster exportFenster() const;
    void mnu_LLegenden_Click();

    // ---- Recording control and the settings tab's switches ----
    // What the logger keys of the main window and of every logger window
    // offer, from the state of all open logger windows.
    struct LoggerTasten {
        bool live = false;      // a live logger is open: "start"
        bool lesbar = false;    // one holds records or recordings: "read"
        bool stoppbar = false;  // one records and is not halted: "stop"
        bool loeschbar = false; // one is halted with data: "clear"
    };
    static LoggerTasten LoggerTastenZustand();
    // The Logger menu's read, start and stop entries as the main window's
    // keys show them (the main window calls it for every logger window).
    void ZeigeLoggerBefehle();
    // Shows the alarm hold, alarm reset, stop-key lock, sea-level
    // correction and input configuration controls as the logger allows.
    void ZeigeSchalter();
    void chk_AlarmHalten_Click();
    void chk_LoggerMitTastenStoppen_Click();
    void chk_Altitude_Aktivieren_Click();
    void btn_AlarmReset_Click();

    // "load template": the comment becomes the template file's fields, each
    // followed by CR LF.
    void LadeKommentarVorlage();

    // Double click on a recording: reads that recording into the data tab
    // (index 0 .. Info_LMA_Anzahl - 1).
    void AufzeichnungLesen(int index);
    // F5 on the recordings tab: reads the list of recordings again.
    void AufzeichnungenNeuLesen();
    QAction* mnu_LRead() const { return mnu_LRead_; }

    // Closes the window from program code (the automatic reading, a failed
    // poll); a user's close of an automatic-reading window is refused.
    void Entladen();

signals:
    // The document's state that menus and toolbar follow may have changed.
    void zustandGeaendert();
    // The Function menu's "new function window" was chosen.
    void FunktionsFensterAngefordert();
    // The data part was filled anew, from a file or the logger's memory:
    // whoever shows series or diagrams of this window follows.
    void datenNeu();
    // The window closes (its slot is free from now on).
    void geschlossen(int slot);
    // "Create new diagram" of the Diagram menu.
    void neuesDiagrammAngefordert();
    // The Logger menu's start, stop or read entry: the main window runs its
    // command of that toolbar key ("start", "stop", "read").
    void LoggerBefehlAngefordert(const QString& schluessel);
    // btn_ConfigNormsignal: the main window shows the input configuration.
    void NormsignalKonfigurationAngefordert();
    // File > Print: the program prints what the window shows; the print
    // dialog lives layers above the window.
    void druckenAngefordert();
    // "Save View" (true) or "Open View" of the File menu.
    void AnsichtAngefordert(bool speichern);
    // An entry of the Configuration, Window or Info menu (its object name),
    // which the main window runs as its own.
    void HauptfensterBefehlAngefordert(const QString& eintrag);

protected:
    void closeEvent(QCloseEvent* event) override;

public:
    bool schliessenVorbereiten() override;
    void schliessenZuruecknehmen() override { schliessenZugesagt_ = false; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The tabs, in their order.
    enum Tab {
        TabGeraet = 0,
        TabAufzeichnungen,
        TabDaten,
        TabKommentar,
        TabEinstellungen,
        TabInfo,
        TabStatistik
    };

    void baueOberflaeche();
    // The name, ID and type labels above the tabs.
    void baueKopf(QVBoxLayout* haupt);
    QWidget* baueGeraet();
    QWidget* baueAufzeichnungen();
    QWidget* baueDaten();
    QWidget* baueKommentar();
    // The template box of the comment tab: its file, the load command and
    // the automatic load after a reading.
    QWidget* baueKommentarvorlage(QWidget* kommentar);
    // cmd_VorlageAendern: asks for the template file and keeps it when it
    // can be read.
    void kommentarvorlageWaehlen();
    QWidget* baueInfo();
    void baueMenues();
    void zeigeDatenInfo();
    void zeigeAufzeichnungen();
    // After a reading that touched the data part: comment template, table,
    // data tab, menus, and the news for derived series and diagrams.
    void zeigeGeleseneDaten();
    void registerGewechselt(int tab);
    // Runs a File command unless the main window is busy; records the time of
    // the last user action.
    bool befehlErlaubt() const;
    void baueLoggerBefehle(QMenuBar* leiste);
    void baueSchalter(QWidget* tab, QLayout* layout);
    void schalterGeklickt(QCheckBox* box, int flag);

    DateiFensterHost& dateien_;
    LoggerDokument dokument_;
    std::unique_ptr<LiveLogger> live_;
    bool liveGeoeffnet_ = false; // the logger was identified and read
    DatenTabelle* tabelle_;
    QAction* oeffnen_;
    QAction* speichern_;
    QAction* speichernUnter_;
    QAction* schliessen_;
    QAction* drucken_;
    QAction* export_;
    QAction* legenden_;
    QAction* neuesDiagramm_;
    QMenu* menueLogger_;
    QLabel* lbl_MyName_;
    QLabel* lbl_ID_;
    QLabel* lbl_cType_;
    QLabel* lbl_Type_;
    QLabel* lbl_Version_;
    QFrame* frm_Geraet_;
    QTableWidget* grd_Messungen_;
    QFrame* pic_LoggerMeldung_;
    QLabel* lbl_LoggerMeldung_;
    QTableWidget* grd_Logger_;
    QPushButton* btn_Clock_;
    QLabel* lbl_UhrGestellt_;
    QProgressBar* pb_Batterie_;
    QLabel* lbl_Batterie_;
    QLabel* lbl_cBatterie_;
    QTabWidget* register_;
    QTableWidget* grd_DatenInfo_;
    QTableView* grd_Daten_;
    QLabel* keineDaten_;
    QFrame* legende_[2];
    QPlainTextEdit* txb_Kommentar_;
    QLineEdit* vorlagePfad_;
    QCheckBox* vorlageAutomatisch_;
    QCheckBox* vorlageUeberschreiben_;
    QTableWidget* grd_Einstellungen_;
    QTableWidget* grd_Info_;
    QTableWidget* grd_Aufzeichnungen_;
    StatistikAnsicht* statistik_ = nullptr;
    LoggerMenue loggerMenue_;
    QAction* mnu_LRead_ = nullptr;
    QWidget* frm_Schalter_ = nullptr;
    QCheckBox* chk_AlarmHalten_ = nullptr;
    QPushButton* btn_AlarmReset_ = nullptr;
    QCheckBox* chk_LoggerMitTastenStoppen_ = nullptr;
    QCheckBox* chk_Altitude_Aktivieren_ = nullptr;
    QPushButton* btn_ConfigNormsignal_ = nullptr;
    bool zeigt_ = false; // document being put on screen: edits are not the user's
    bool entladen_ = false;
    // The program's end asked already, and the user agreed to close.
    bool schliessenZugesagt_ = false;

    // ---- The settings tab ----
public:
    // Puts the settings grid's values (and the info grid's) on screen, from
    // the document, for live and file windows alike.
    void Register_EinstellungenZeigeWerte();
    // Marks the cells that can be edited with the comment box's background.
    void Register_EinstellungenZeigeFarben();
    // The edit box over the settings grid (hidden while nothing is edited).
    QLineEdit* txb_Edit() const { return txb_Edit_; }

private:
    QWidget* baueEinstellungen();
    // The settings of a live logger are read when its settings or info tab
    // is first shown, and again after a failed read.
    void einstellungenErstmalsLesen();
    // A release of the mouse on a cell: an editable cell gets the edit box.
    void grd_Einstellungen_MouseUp(int zeile, int spalte);
    // Enter in the edit box, or leaving it: the typed value is written.
    void txb_Edit_Schreiben();
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void txb_Edit_Verbergen();
    // Makes the logger ready for a change it refuses at the moment.
    bool einstellungAendernVorbereiten();

    QLineEdit* txb_Edit_ = nullptr;
    EinstellungsEditor einstellungsEditor_;
    EinstellungsGitter einstellungsGitter_;
    std::int32_t editKanal_ = 0; // channel of the edited cell, 0 = none
    int editZeile_ = 0;
    bool einstellungenZeichnen_ = false; // the grid is being redrawn
};
