#pragma once

#include "DiagrammModell.h"

#include <QObject>

#include <functional>
#include <vector>

class QCPAxis;
class QCPGraph;
class QCPItemLine;
class QCPItemStraightLine;
class QCPItemText;
class QCPTextElement;
class QCustomPlot;
class QMouseEvent;
class QPicture;
class QRect;
class QWheelEvent;
class QWidget;

namespace plotctl {

// Draws a DiagrammModell with QCustomPlot and turns the mouse on the plot into zoom steps and
// cursor moves. After series came or went, or labels went, the plot needs aufbauen(); any other
// change needs only neuZeichnen().
class DiagrammAnsicht {
public:
    // The plot becomes a child of `widget`. `zoomGeaendert` runs after the mouse changed the view.
    DiagrammAnsicht(QWidget* widget, DiagrammModell& modell, std::function<void()> zoomGeaendert);
    DiagrammAnsicht(const DiagrammAnsicht&) = delete;
    DiagrammAnsicht& operator=(const DiagrammAnsicht&) = delete;

    QCustomPlot* plot() const { return plot_; }

    // Builds axes, graphs, labels and cursor from the model anew.
    void aufbauen();
    // Pens, symbols and legend from the settings.
    void stilAnwenden();
    void titelAnwenden();
    // With the cursor on, dragging moves it instead of drawing a zoom rectangle.
    void mausModusAnwenden();
    // Redraws now unless updating is set.
    void neuZeichnen();
    // The series' data changed: the next redraw reduces them again.
    void datenGeaendert() { datenGeaendert_ = true; }

    bool updating() const { return updating_; }
    void setUpdating(bool an);
    void setDezimierung(bool an);
    int dezimierungsSpalten() const { return dezSpalten_; }
    int gezeichnetePunkte(int g, int s) const;

    // Records the chart as vectors into `bild`, `breite` x `hoehe` of its pixels, with the series
    // reduced to `spalten` columns.
    void vektorZeichnen(QPicture& bild, int breite, int hoehe, int spalten);

private:
    struct LabelItems {
        QCPItemText* text = nullptr;
        QCPItemLine* pfeil = nullptr; // from the text down to the point
    };

    QCPGraph* graph(size_t g, size_t s) const;
    // Runs `f(serie, graph)` for every series that has its graph.
    void jedeKurve(const std::function<void(const Serie&, QCPGraph*)>& f) const;
    void anwendenAnsicht();
    void labelsAufbauen();
    void cursorAufbauen();
    void zeitFormat();
    // Brings the graphs' data in line with the view: long series are reduced per pixel column.
    void datenSynchronisieren();
    void rechteckZoom(const QRect& r);
    void radZoom(QWheelEvent* e);
    void maus(QMouseEvent* e);

    QWidget* widget_;
    DiagrammModell& modell_;
    std::function<void()> zoomGeaendert_;
    QCustomPlot* plot_;
    QCPTextElement* titelElement_ = nullptr;
    QCPItemStraightLine* cursorLinie_ = nullptr;
    QCPItemText* cursorTextItem_ = nullptr;
    std::vector<QCPAxis*> achsen_;                // one per group
    std::vector<std::vector<QCPGraph*>> graphen_; // per group, one per series
    std::vector<LabelItems> labelItems_;          // one per label of the model

    bool updating_ = false;
    bool dezimierung_ = true;
    // What the graphs currently hold, so the reduction only runs again when the view changed.
    bool datenGeaendert_ = true;
    double dezMin_ = 0, dezMax_ = 0;
    int dezSpalten_ = 0;
    int spaltenVorgabe_ = 0; // columns while printing

    // Receives the plot's signals. The plot, a child of the widget, outlives this object by a
    // moment; going with it, the receiver cuts those signals before they could call in here.
    QObject empfaenger_;
};

} // namespace plotctl
