#pragma once

#include "diagrams/DiagrammReihe.h"

#include <QWidget>
#include <functional>
#include <vector>

class DiagrammHost;
class QAction;
class QMenu;
class QMenuBar;
struct DruckAuftrag;
namespace plotctl {
class Diagram;
}

// A diagram window: the chart filling the window with series of logger and
// function windows, and its menus. It reaches those windows and the main
// window's commands through its host.
class frm_Diagramm : public QWidget {
    Q_OBJECT
public:
    explicit frm_Diagramm(DiagrammHost& host, QWidget* parent = nullptr);
    ~frm_Diagramm() override;

    int MyIndex = 0;

    plotctl::Diagram* Diagram1() const { return diagram_; }

    // The chart's title.
    QString MyName() const;
    void setMyName(const QString& name);
    int NumGroups() const;
    int NumSeries(int gruppe) const;
    bool Zoomed(int gruppe) const;
    bool ZoomedX() const;
    double Tmin() const;
    double Tmax() const;
    double Ymin(int achse) const;
    double Ymax(int achse) const;
    int QuellFormArt(int gruppe, int serie) const;
    int QuellModul(int gruppe, int serie) const;
    int QuellKanal(int gruppe, int serie) const;
    bool Zoom(int achse, double tmin, double tmax, double ymin, double ymax);
    bool ZoomErweitert(int achse, double tmin, double tmax, double ymin, double ymax);
    // A diagram prints like a window with data.
    std::int32_t P_Datensaetze() const { return 1; }
    QString P_DatenKommentar() const { return QString(); }

    // Adds a series (the logger and function windows' ZeigeDiagramm): the
    // window is shown and rescaled to all data when it was added (a
    // function's series always rescales). False when the chart refused it.
    bool ZeigeDiagramm(const DiagrammReihe& reihe);
    // The source window (kind, slot) has new data: every series of it gets
    // its new values, and the chart redraws unless the time axis is zoomed.
    void QuelleNeu(int quellArt, int slot, const std::function<std::vector<double>(int serie)>& werte,
                   const std::vector<double>& zeiten);
    // The source window (kind, slot) closes: its series leave the chart. With
    // `nummern`, only those series of the window left it: they leave the chart
    // and the window's later series keep showing under their new, lower
    // numbers. False when the chart is empty afterwards (the window should close).
    bool QuelleEntfernen(int quellArt, int slot, const std::vector<int>& nummern = {});
    // True when a series of that source is shown.
    bool zeigtQuelle(int quellArt, int slot) const;

    void CheckMenues();
    // The window became the active child: a chart that asked to close
    // closes it, else the main window hears of it and the menus follow.
    void Form_Activate();
    void mnu_DDrucken_Click();
    void mnu_DKurvenHinzufuegen_Click();
    // What the print dialog prints of this window.
    DruckAuftrag Druckauftrag();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void baueMenues();
    QAction* aktion(QMenu* menue, const char* name, int text);
    // Runs a command unless a logger memory read is going on; records the
    // user's activity.
    bool befehlErlaubt(bool beiLesen = false) const;

    DiagrammHost& host_;
    plotctl::Diagram* diagram_;
    QMenuBar* leiste_;
    QAction* mnu_DDrucken_ = nullptr;
    QAction* mnu_DNeuesDiagramm_ = nullptr;
    QAction* mnu_LOeffnen_ = nullptr;
    QAction* mnu_FNeu_ = nullptr;
    QMenu* mnu_Funktion_ = nullptr;
    QAction* mnu_DCursor_ = nullptr;
    QAction* mnu_DLegende_ = nullptr;
    QAction* mnu_DSymbole_ = nullptr;
    QAction* mnu_DToolbar_ = nullptr;
    QAction* mnu_DLabelsLoeschen_ = nullptr;
    bool schliessen_ = false;
};
