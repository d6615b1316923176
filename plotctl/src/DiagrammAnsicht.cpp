/*
 * Draws the model's groups and series on a QCustomPlot and routes mouse input back to the model as
 * zoom and cursor changes. aufbauen creates one y axis per group and one graph per series and
 * keeps them in achsen_ and graphen_ by 0-based index, so jedeKurve can pair each model series
 * with its graph. neuZeichnen applies the model's current view to the axes and replots. The
 * beforeReplot hook then picks the tick format and refills the graph data, reducing it per pixel
 * column only when data, x range or column count changed. vektorZeichnen runs the same steps by
 * hand with a fixed column count, then lets the screen's own reduction return.
 */
#include "DiagrammAnsicht.h"

#include "Darstellung.h"
#include "plotctl/Dezimierung.h"

#include <QPicture>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotctl {

namespace {

// Cycles through ten fixed colours by index. The model hands out farbIndex from a running counter,
// so colours repeat after ten series: index 10 gives 10 % 10 = 0, the first colour again.
const QColor& farbe(int i) {
    static const QColor farben[] = {QColor(0, 0, 200),   QColor(200, 0, 0),   QColor(0, 140, 0),
                                    QColor(160, 0, 160), QColor(0, 150, 150), QColor(200, 120, 0),
                                    QColor(90, 90, 90),  QColor(120, 60, 0),  QColor(0, 90, 200),
                                    QColor(220, 0, 120)};
    return farben[i % (sizeof(farben) / sizeof(farben[0]))];
}

// Copies the model's bounds unchanged; any padding is already in the Wertebereich.
QCPRange achsenBereich(const Wertebereich& b) {
    return QCPRange(b.min, b.max);
}

} // namespace

DiagrammAnsicht::DiagrammAnsicht(QWidget* widget, DiagrammModell& modell, std::function<void()> zoomGeaendert)
    : widget_(widget), modell_(modell), zoomGeaendert_(std::move(zoomGeaendert)),
      plot_(new QCustomPlot(widget)) {
    plot_->setObjectName(QStringLiteral("plt_Diagramm"));

    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeSpec(Qt::UTC); // see oleText: the times are shown as given
    plot_->xAxis->setTicker(ticker);
    plot_->yAxis2->setVisible(false);
    plot_->legend->setVisible(false);
    plot_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    // In custom mode QCustomPlot draws the rectangle but leaves the zoom to the accepted handler
    // below, which goes through the model so the step can be undone.
    plot_->setSelectionRectMode(QCP::srmCustom);
    plot_->setPlottingHint(QCP::phCacheLabels, true);

    // Runs before every replot, including those QCustomPlot starts itself, so the tick format
    // follows the width of the x range and the graph data follow the range about to be drawn.
    QObject::connect(plot_, &QCustomPlot::beforeReplot, &empfaenger_, [this] {
        zeitFormat();
        datenSynchronisieren();
    });
    QObject::connect(plot_->selectionRect(), &QCPSelectionRect::accepted, &empfaenger_,
                     [this](const QRect& r, QInputEvent* e) {
                         // An event that is not a mouse event, or a left-button drag, zooms;
                         // rectangles drawn with other buttons are ignored.
                         auto* maus = dynamic_cast<QMouseEvent*>(e);
                         if (!maus || maus->button() == Qt::LeftButton) {
                             rechteckZoom(r);
                         }
                     });
    QObject::connect(plot_, &QCustomPlot::mouseWheel, &empfaenger_, [this](QWheelEvent* e) { radZoom(e); });
    QObject::connect(plot_, &QCustomPlot::mousePress, &empfaenger_, [this](QMouseEvent* e) {
        // Any click ends a wheel sequence in the model, so the next wheel turn records its own
        // undo step.
        modell_.radFolgeBeenden();
        // The right button steps back, the counterpart of dragging a rectangle with the left.
        if (e->button() == Qt::RightButton) {
            if (modell_.zoomZurueck()) {
                neuZeichnen();
                zoomGeaendert_();
            }
            return;
        }
        maus(e);
    });
    QObject::connect(plot_, &QCustomPlot::mouseMove, &empfaenger_, [this](QMouseEvent* e) { maus(e); });
}

// Returns nullptr for indices outside what aufbauen built, for example a series the model gained
// after the last aufbauen.
QCPGraph* DiagrammAnsicht::graph(size_t g, size_t s) const {
    return g < graphen_.size() && s < graphen_[g].size() ? graphen_[g][s] : nullptr;
}

// Indices here are 0-based, unlike the model's 1-based serie(g, s); series without a graph are
// skipped.
void DiagrammAnsicht::jedeKurve(const std::function<void(const Serie&, QCPGraph*)>& f) const {
    const auto& gruppen = modell_.gruppen();
    for (size_t gi = 0; gi < gruppen.size(); ++gi) {
        for (size_t si = 0; si < gruppen[gi].serien.size(); ++si) {
            if (QCPGraph* gr = graph(gi, si)) {
                f(gruppen[gi].serien[si], gr);
            }
        }
    }
}

// g and s are 1-based as in the model: the model lookup rejects unknown series, then the graph is
// found with 0-based indices. The count is what the graph holds after reduction, not the series'
// raw length.
int DiagrammAnsicht::gezeichnetePunkte(int g, int s) const {
    const QCPGraph* gr = modell_.serie(g, s) ? graph(g - 1, s - 1) : nullptr;
    return gr ? gr->data()->size() : 0;
}

// The model keeps times as OLE day numbers and the axis uses seconds. A y range is applied only
// where both an axis and a stored range exist for that index.
void DiagrammAnsicht::anwendenAnsicht() {
    const Ansicht& a = modell_.aktuell();
    plot_->xAxis->setRange(oleZuSekunden(a.tmin), oleZuSekunden(a.tmax));
    for (size_t i = 0; i < achsen_.size(); ++i) {
        if (achsen_[i] && i < a.y.size()) {
            achsen_[i]->setRange(achsenBereich(a.y[i]));
        }
    }
}

// clearPlottables and clearItems delete all graphs and items, cursor and labels included, so their
// pointers are reset here to be created anew below.
void DiagrammAnsicht::aufbauen() {
    plot_->clearPlottables();
    plot_->clearItems();
    cursorLinie_ = nullptr;
    cursorTextItem_ = nullptr;
    labelItems_.clear();
    QCPAxisRect* rect = plot_->axisRect();
    // Extra left axes from an earlier build are removed from the end; the first left axis stays as
    // yAxis.
    while (rect->axisCount(QCPAxis::atLeft) > 1) {
        rect->removeAxis(rect->axis(QCPAxis::atLeft, rect->axisCount(QCPAxis::atLeft) - 1));
    }
    const auto& gruppen = modell_.gruppen();
    plot_->yAxis2->setVisible(gruppen.size() >= 2);
    plot_->yAxis->setLabel(QString());
    achsen_.clear();
    graphen_.clear();
    for (size_t gi = 0; gi < gruppen.size(); ++gi) {
        const Gruppe& g = gruppen[gi];
        // Group 0 uses the default left axis, group 1 the right axis, and every further group gets
        // a new axis on the left.
        QCPAxis* achse = gi == 0 ? plot_->yAxis : gi == 1 ? plot_->yAxis2 : rect->addAxis(QCPAxis::atLeft);
        achse->setVisible(true);
        achse->setTickLabels(true);
        // Without a measurement kind the label is "[unit]", otherwise "kind [unit]".
        achse->setLabel(g.messart.isEmpty() ? QStringLiteral("[%1]").arg(g.einheit)
                                            : QStringLiteral("%1 [%2]").arg(g.messart, g.einheit));
        // Only the first group's axis draws a horizontal grid, so grids of different scales do not
        // overlap.
        achse->grid()->setVisible(modell_.gitter && gi == 0);
        achsen_.push_back(achse);
        auto& graphen = graphen_.emplace_back();
        for (const auto& s : g.serien) {
            QCPGraph* gr = plot_->addGraph(plot_->xAxis, achse);
            gr->setName(s.name);
            // QCustomPlot's own sampling is off; the points per column are chosen by
            // datenSynchronisieren instead.
            gr->setAdaptiveSampling(false);
            graphen.push_back(gr);
        }
    }
    plot_->xAxis->grid()->setVisible(modell_.gitter);
    stilAnwenden();
    labelsAufbauen();
    cursorAufbauen();
    // The new graphs are empty, so the next datenSynchronisieren must fill them regardless of the
    // range.
    datenGeaendert_ = true;
    anwendenAnsicht();
}

void DiagrammAnsicht::stilAnwenden() {
    jedeKurve([this](const Serie& s, QCPGraph* gr) {
        // Line width comes from the model; the colour follows the series' farbIndex, not its
        // position, so a series keeps its colour when others are removed.
        gr->setPen(QPen(farbe(s.farbIndex), modell_.linienbreite));
        gr->setScatterStyle(modell_.symboleAn ? QCPScatterStyle(QCPScatterStyle::ssCircle, 5)
                                              : QCPScatterStyle(QCPScatterStyle::ssNone));
    });
    plot_->legend->setVisible(modell_.legendeAn);
}

// Items for a label index are created once and only updated on later calls; aufbauen clears
// labelItems_ first so a new build starts from nothing.
void DiagrammAnsicht::labelsAufbauen() {
    const auto& labels = modell_.labels();
    labelItems_.resize(labels.size());
    for (size_t li = 0; li < labels.size(); ++li) {
        const Beschriftung& l = labels[li];
        LabelItems& items = labelItems_[li];
        const Serie* s = modell_.serie(l.gruppe, l.serie);
        // A label whose series does not exist keeps its slot in labelItems_ but gets no items.
        if (!s) {
            continue;
        }
        if (!items.text) {
            // The arrow ends on the point; the text hangs off its other end, a little above
            // and to the right, so it does not hide the line.
            items.pfeil = new QCPItemLine(plot_);
            items.pfeil->end->setType(QCPItemPosition::ptPlotCoords);
            // The start is anchored to the end with a pixel offset of 12 right and 18 up (negative
            // y is up on screen), so arrow and text follow the point.
            items.pfeil->start->setParentAnchor(items.pfeil->end);
            items.pfeil->start->setCoords(12, -18);
            items.pfeil->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 6, 8));
            items.pfeil->setClipToAxisRect(true);
            items.text = new QCPItemText(plot_);
            // The text hangs from the arrow's start, aligned bottom-left, so it grows up and to
            // the right, away from the point.
            items.text->position->setParentAnchor(items.pfeil->start);
            items.text->position->setCoords(0, 0);
            items.text->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
            items.text->setPadding(QMargins(3, 1, 3, 1));
            items.text->setBrush(QBrush(QColor(255, 255, 225)));
            items.text->setClipToAxisRect(true);
        }
        // Set on every call because aufbauen creates new axes; l.gruppe is 1-based.
        items.pfeil->end->setAxes(plot_->xAxis, achsen_[l.gruppe - 1]);
        items.pfeil->setPen(QPen(farbe(s->farbIndex)));
        items.text->setPen(QPen(farbe(s->farbIndex)));
        items.text->setText(l.text);
        // A label on a gap or on a point the current data does not reach stays, hidden.
        const long i = static_cast<long>(l.punkt) - 1;
        const bool da =
            i >= 0 && i < static_cast<long>(std::min(s->t.size(), s->y.size())) && !istLuecke(s->y[i]);
        items.text->setVisible(da);
        items.pfeil->setVisible(da);
        if (da) {
            items.pfeil->end->setCoords(oleZuSekunden(s->t[i]), s->y[i]);
        }
    }
}

// Line and text exist only while the model's cursor is on; turning it off removes both items and
// forgets them.
void DiagrammAnsicht::cursorAufbauen() {
    if (!modell_.cursorAn()) {
        if (cursorLinie_) {
            plot_->removeItem(cursorLinie_);
            plot_->removeItem(cursorTextItem_);
            cursorLinie_ = nullptr;
            cursorTextItem_ = nullptr;
        }
        return;
    }
    if (!cursorLinie_) {
        cursorLinie_ = new QCPItemStraightLine(plot_);
        cursorLinie_->setPen(QPen(Qt::black, 1, Qt::DashLine));
        cursorTextItem_ = new QCPItemText(plot_);
        // Placed by axis-rect ratio, 1% in from the top-left corner, so the box stays in place
        // while the axes zoom.
        cursorTextItem_->position->setType(QCPItemPosition::ptAxisRectRatio);
        cursorTextItem_->position->setCoords(0.01, 0.01);
        cursorTextItem_->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        cursorTextItem_->setTextAlignment(Qt::AlignLeft);
        cursorTextItem_->setPadding(QMargins(4, 2, 4, 2));
        cursorTextItem_->setBrush(QBrush(QColor(255, 255, 255, 220)));
        cursorTextItem_->setPen(QPen(Qt::gray));
    }
    const double x = oleZuSekunden(modell_.cursorZeit());
    // A straight line through (x, 0) and (x, 1) in plot coordinates is vertical and crosses the
    // whole axis rect at any y range.
    cursorLinie_->point1->setCoords(x, 0);
    cursorLinie_->point2->setCoords(x, 1);
    cursorTextItem_->setText(modell_.cursorText());
}

void DiagrammAnsicht::datenSynchronisieren() {
    const QCPRange x = plot_->xAxis->range();
    // The column count is the printing value when set, otherwise the axis rect's width in pixels,
    // at least 100.
    const int spalten = spaltenVorgabe_ > 0 ? spaltenVorgabe_ : std::max(100, plot_->axisRect()->width());
    // With reduction off only a data change refills the graphs; with it on, any change of x range
    // or column count since the last run also does.
    if (!datenGeaendert_ &&
        (!dezimierung_ || (x.lower == dezMin_ && x.upper == dezMax_ && spalten == dezSpalten_))) {
        return;
    }
    std::vector<double> t, y;
    jedeKurve([&](const Serie& s, QCPGraph* gr) {
        const size_t n = std::min(s.t.size(), s.y.size());
        // Only sorted series are reduced, to the visible range converted back to OLE days; t and y
        // are reused buffers that receive the result.
        if (dezimierung_ && s.sortiert) {
            minMaxDezimieren(std::span(s.t).first(n), std::span(s.y).first(n), sekundenZuOle(x.lower),
                             sekundenZuOle(x.upper), spalten, t, y);
        } else {
            // Without reduction every point with a finite time is kept; gap values become NaN,
            // which QCustomPlot draws as a break in the line.
            t.clear();
            y.clear();
            for (size_t i = 0; i < n; ++i) {
                if (std::isfinite(s.t[i])) {
                    t.push_back(s.t[i]);
                    y.push_back(istLuecke(s.y[i]) ? std::numeric_limits<double>::quiet_NaN() : s.y[i]);
                }
            }
        }
        QVector<QCPGraphData> daten(static_cast<qsizetype>(t.size()));
        for (size_t i = 0; i < t.size(); ++i) {
            daten[static_cast<qsizetype>(i)] = QCPGraphData(oleZuSekunden(t[i]), y[i]);
        }
        // The second argument tells QCustomPlot whether the data is already sorted by key and
        // needs no sorting.
        gr->data()->set(daten, s.sortiert);
    });
    // Records the range and column count this data was made for, which the check at the top
    // compares against.
    datenGeaendert_ = false;
    dezMin_ = x.lower;
    dezMax_ = x.upper;
    dezSpalten_ = spalten;
}

// The format follows the visible width in seconds: under 600 s time with seconds, under three days
// date with HH:mm on a second line, else date only. A 2-hour range is 7200 s and gets date plus
// HH:mm.
void DiagrammAnsicht::zeitFormat() {
    auto ticker = qSharedPointerDynamicCast<QCPAxisTickerDateTime>(plot_->xAxis->ticker());
    if (!ticker) {
        return;
    }
    const double breite = plot_->xAxis->range().size();
    ticker->setDateTimeFormat(breite < 600         ? QStringLiteral("HH:mm:ss")
                              : breite < 3 * 86400 ? datumsFormat() + QStringLiteral("\nHH:mm")
                                                   : datumsFormat());
}

// The view is applied first so labels and cursor are placed against the new ranges; replot then
// triggers the data refresh through beforeReplot.
void DiagrammAnsicht::neuZeichnen() {
    if (updating_) {
        return;
    }
    anwendenAnsicht();
    labelsAufbauen();
    cursorAufbauen();
    plot_->replot();
}

void DiagrammAnsicht::setUpdating(bool an) {
    // Widget painting stops too, so a batch of changes appears at once.
    updating_ = an;
    plot_->setUpdatesEnabled(!an);
}

void DiagrammAnsicht::setDezimierung(bool an) {
    dezimierung_ = an;
    // The graphs hold data made under the other setting, so the next redraw refills them.
    datenGeaendert_ = true;
}

// An empty title removes the title element, and simplify drops the row left empty; otherwise the
// row is inserted once at the top and later calls only change its text.
void DiagrammAnsicht::titelAnwenden() {
    const QString& titel = modell_.titel;
    if (titel.isEmpty()) {
        if (titelElement_) {
            plot_->plotLayout()->remove(titelElement_);
            plot_->plotLayout()->simplify();
            titelElement_ = nullptr;
        }
        return;
    }
    if (!titelElement_) {
        plot_->plotLayout()->insertRow(0);
        titelElement_ = new QCPTextElement(plot_, titel, QFont(widget_->font().family(), 12, QFont::Bold));
        plot_->plotLayout()->addElement(0, 0, titelElement_);
    }
    titelElement_->setText(titel);
}

void DiagrammAnsicht::mausModusAnwenden() {
    // Rectangle selection is off while the cursor is on, so a left drag reaches maus and moves the
    // cursor.
    plot_->setSelectionRectMode(modell_.cursorAn() ? QCP::srmNone : QCP::srmCustom);
}

// Calls zeitFormat and datenSynchronisieren directly so the picture gets the tick format and the
// reduction to spalten columns before toPainter draws.
void DiagrammAnsicht::vektorZeichnen(QPicture& bild, int breite, int hoehe, int spalten) {
    spaltenVorgabe_ = spalten;
    datenGeaendert_ = true;
    anwendenAnsicht();
    labelsAufbauen();
    cursorAufbauen();
    zeitFormat();
    datenSynchronisieren();
    {
        QCPPainter p(&bild);
        // Vectorized, uncached, non-cosmetic painting records scalable shapes into the QPicture,
        // with line widths scaling with the drawing.
        p.setMode(QCPPainter::pmVectorized);
        p.setMode(QCPPainter::pmNoCaching);
        p.setMode(QCPPainter::pmNonCosmetic);
        plot_->toPainter(&p, breite, hoehe);
        p.end();
    }
    // The screen's own reduction comes back with the next redraw.
    spaltenVorgabe_ = 0;
    // The graphs now hold print-resolution data, so the next redraw refills them for the screen.
    datenGeaendert_ = true;
}

// --- mouse ---

void DiagrammAnsicht::rechteckZoom(const QRect& r) {
    // A rectangle under 5 pixels in either direction counts as a click, not a zoom; with no groups
    // there is no axis to zoom.
    if (r.width() < 5 || r.height() < 5 || modell_.gruppen().empty()) {
        return;
    }
    // The pixel edges become OLE times; each group's y bounds are ordered with min and max because
    // pixel y grows downward.
    const double t1 = sekundenZuOle(plot_->xAxis->pixelToCoord(r.left()));
    const double t2 = sekundenZuOle(plot_->xAxis->pixelToCoord(r.right()));
    std::vector<Wertebereich> y;
    for (QCPAxis* achse : achsen_) {
        const double a = achse->pixelToCoord(r.top());
        const double b = achse->pixelToCoord(r.bottom());
        y.push_back({std::min(a, b), std::max(a, b)});
    }
    modell_.zoomAufRechteck(std::min(t1, t2), std::max(t1, t2), y);
    neuZeichnen();
    zoomGeaendert_();
}

// The zoom is centred on the time under the mouse; a standard notch is 120 units of angleDelta, so
// one notch gives one step.
void DiagrammAnsicht::radZoom(QWheelEvent* e) {
    const double mitte = sekundenZuOle(plot_->xAxis->pixelToCoord(e->position().x()));
    if (modell_.radZoom(mitte, e->angleDelta().y() / 120.0)) {
        neuZeichnen();
        zoomGeaendert_();
    }
}

void DiagrammAnsicht::maus(QMouseEvent* e) {
    // Only with the cursor on and the left button held does a press or move set the cursor time; a
    // non-finite time is refused by the model and skips the redraw.
    if (modell_.cursorAn() && (e->buttons() & Qt::LeftButton) &&
        modell_.setzeCursorZeit(sekundenZuOle(plot_->xAxis->pixelToCoord(e->pos().x())))) {
        neuZeichnen();
    }
}

} // namespace plotctl
