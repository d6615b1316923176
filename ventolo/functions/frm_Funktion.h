#pragma once

#include "base/Fensterbausteine.h"
#include "functions/FunktionsDefinition.h"

#include <QWidget>
#include <cstdint>
#include <vector>

class FunktionsFensterHost;
class FunktionsTabellenModell;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolBar;
class StatistikAnsicht;

// A function window: up to ten series derived from the series of one logger
// window, or the stored series of a function file. The user adds, edits,
// removes and renames them, saves and exports the window.
class frm_Funktion : public QWidget, public Schliessfrage {
    Q_OBJECT
public:
    // `host` lists the logger windows that feed the series and opens the
    // other windows; it outlives the window.
    explicit frm_Funktion(FunktionsFensterHost& host, QWidget* parent = nullptr);
    ~frm_Funktion() override;

    int MyIndex = 0;
    QString Filename; // function file shown or last saved; empty for a new window

    // The window name shown in bold above the tabs (at most 40 characters).
    QString MyName() const { return myName_; }
    void setzeMyName(const QString& name);
    QString Kommentar() const;
    bool Geaendert() const { return geaendert_; }

    // The series as diagrams, printing and view files read them.
    const FunktionsDaten& Daten() const { return daten_; }
    std::int32_t P_Daten_Serien() const { return daten_.P_Daten_Serien(); }
    std::int32_t P_Daten_Datensaetze() const { return daten_.P_Daten_Datensaetze(); }
    double P_Daten_T(std::int32_t j) const { return daten_.P_Daten_T(j); }
    double P_Daten_Y(std::int32_t serie, std::int32_t j) const { return daten_.P_Daten_Y(serie, j); }
    QString P_Daten_Messart(std::int32_t serie) const { return daten_.P_Daten_Messart(serie); }
    QString P_Daten_Einheit(std::int32_t serie) const { return daten_.P_Daten_Einheit(serie); }
    QString P_DezimalFormat(std::int32_t serie) const { return daten_.P_DezimalFormat(serie); }
    // True when the window was loaded from a function file.
    bool P_Daten_Datei() const { return !daten_.Bearbeitbar(); }
    int M_Funktion(std::int32_t j) const { return daten_.M_Funktion(j); }
    int M_DP(std::int32_t j) const { return daten_.M_DP(j); }
    double M_KonstantenFeld(int l, std::int32_t j) const { return daten_.M_KonstantenFeld(l, j); }
    std::int32_t M_VariablenQuelle(int l, std::int32_t j) const { return daten_.M_VariablenQuelle(l, j); }
    std::int32_t M_VariablenIndex(int l, std::int32_t j) const { return daten_.M_VariablenIndex(l, j); }
    std::int32_t ZeitQuelle() const { return daten_.ZeitQuelle(); }

    // The series chosen in the last series chooser (1-based).
    std::int32_t GewaehlteKurven() const { return static_cast<std::int32_t>(GewaehlteKurve.size()); }
    std::vector<std::int32_t> GewaehlteKurve;

    // Reads the function file named by Filename and shows it; false (the
    // reader has shown why) when it could not be read.
    bool DateiLaden();
    // The first function of a new, empty window; a window still without a
    // series afterwards unloads itself.
    void Anlegen();

    void mnu_FAdd_Click();
    // Adds a series of that definition without asking (a view being
    // restored); its sources name logger slots. 0 or the number of the text
    // that says why not.
    int SerieHinzufuegen(FunktionsDefinition definition);
    void mnu_FEdit_Click();
    void mnu_FDelete_Click();
    void mnu_FUmbenennen_Click();
    // Both: 0 = saved, DateiAbgebrochen when cancelled or refused because the
    // program is busy, else an error number.
    int mnu_DSpeichern_Click();
    int mnu_DSpeichernUnter_Click();
    void mnu_DExport_Click();
    // Asks the program to print the window (druckenAngefordert) when it
    // holds data and the program is not busy.
    void mnu_DDrucken_Click();

    // Sizes the columns of series `serie` (0 = all) to their texts and the
    // window to its table.
    void grd_Daten_SpaltenFormatieren(std::int32_t serie);
    // Enables menus and toolbar from the window's state and tells the main
    // window (zustandGeaendert).
    void CheckMenues();

    QAction* mnu_DSpeichern() const { return speichern_; }
    // Shows the Logger menu's read, start and stop like the main toolbar's keys.
    void ZeigeLoggerBefehle();

public slots:
    // Logger window `loggerFenster` was read again: the series it feeds are
    // computed anew over its new records. True when a series changed.
    bool QuellfensterNeuGelesen(int loggerFenster);

signals:
    void zustandGeaendert();
    // File > Print: the program prints the window's table; the print dialog
    // lives layers above the window.
    void druckenAngefordert();
    // "Save View" (true) or "Open View" of the File menu.
    void AnsichtAngefordert(bool speichern);
    // An entry of the Configuration, Window or Info menu (its object name),
    // which the main window runs as its own.
    void HauptfensterBefehlAngefordert(const QString& eintrag);
    // The values of the window's series changed (a series was edited):
    // diagrams that show them follow.
    void datenNeu();
    // These series (numbers before the removal) left the window and the later
    // ones moved to lower numbers: diagrams drop and renumber theirs.
    void serienEntfernt(const std::vector<int>& nummern);
    // The Diagram menu's "create new diagram", and the Logger menu's
    // "read", "start" or "stop", for the main window to run.
    void neuesDiagrammAngefordert();
    void LoggerBefehlAngefordert(const QString& schluessel);
    // The window closes (its slot is free from now on).
    void geschlossen(int slot);

protected:
    void closeEvent(QCloseEvent* event) override;

public:
    bool schliessenVorbereiten() override;
    void schliessenZuruecknehmen() override { schliessenZugesagt_ = false; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void baueOberflaeche();
    void baueMenues();
    void zeigeDaten();
    void setzeGeaendert(bool geaendert);
    bool befehlErlaubt() const;
    // Closes the window from program code once the current event is done.
    void entladen();

    FunktionsFensterHost& host_;
    FunktionsDaten daten_;
    QString myName_;
    bool geaendert_ = true;
    bool zeigt_ = false;
    bool entladen_ = false; // closing was requested from program code
    // The program's end asked already, and the user agreed to close.
    bool schliessenZugesagt_ = false;
    FunktionsTabellenModell* tabelle_;
    QLabel* lbl_MyName_;
    QToolBar* toolbar_;
    QTabWidget* register_;
    StatistikAnsicht* statistik_;
    QTableWidget* grd_DatenInfo_;
    QTableView* grd_Daten_;
    QPlainTextEdit* txb_Kommentar_;
    QMenu* mnu_Funktion_;
    LoggerMenue loggerMenue_;
    QAction* oeffnen_;
    QAction* speichern_;
    QAction* speichernUnter_;
    QAction* schliessen_;
    QAction* export_;
    QAction* drucken_;
    QAction* neu_;
    QAction* umbenennen_;
    QAction* hinzufuegen_;
    QAction* bearbeiten_;
    QAction* entfernen_;
    QAction* tasteName_;
    QAction* tasteAdd_;
    QAction* tasteEdit_;
    QAction* tasteRemove_;
};
