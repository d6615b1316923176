#include "plotctl/Diagram.h"

#include "Texte.h"
#include "plotctl/Dezimierung.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plotctl {

namespace {

// OLE date of 1970-01-01; the plot's x coordinate is seconds from there.
constexpr double OleEpoche1970 = 25569.0;

double oleZuSekunden(double ole) {
    return (ole - OleEpoche1970) * 86400.0;
}
double sekundenZuOle(double s) {
    return s / 86400.0 + OleEpoche1970;
}

// The user's date order with a four-digit year; times always on the 24-hour clock.
QString datumsFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

QString oleText(double ole) {
    // The times stand for the clock the loggers keep, so they are shown as given, not shifted
    // by any time zone.
    const QDateTime basis(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return QLocale().toString(basis.addMSecs(std::llround(ole * 86400000.0)),
                              datumsFormat() + QStringLiteral(" HH:mm:ss"));
}

QString zahlText(double v) {
    return QLocale().toString(v, 'g', 7);
}

const QColor& farbe(int i) {
    static const QColor farben[] = {QColor(0, 0, 200),   QColor(200, 0, 0),   QColor(0, 140, 0),
                                    QColor(160, 0, 160), QColor(0, 150, 150), QColor(200, 120, 0),
                                    QColor(90, 90, 90),  QColor(120, 60, 0),  QColor(0, 90, 200),
                                    QColor(220, 0, 120)};
    return farben[i % (sizeof(farben) / sizeof(farben[0]))];
}

struct Serie {
    QString name;
    int art = 0, slot = 0, nr = 0;
    std::vector<double> t, y;
    bool sortiert = true;
    bool bereich = false;
    double bereichMin = 0, bereichMax = 0;
    int farbIndex = 0;
    QCPGraph* graph = nullptr;

    double tErste = 0, tLetzte = -1; // span of the valid times; empty when tLetzte < tErste

    void setzeDaten(std::span<const double> zeiten, std::span<const double> werte) {
        t.assign(zeiten.begin(), zeiten.end());
        y.assign(werte.begin(), werte.end());
        // Times that are no number cannot be searched; such a series is drawn without reduction.
        const bool alleGueltig = std::all_of(t.begin(), t.end(), [](double z) { return std::isfinite(z); });
        sortiert = alleGueltig && std::is_sorted(t.begin(), t.end());
        tErste = std::numeric_limits<double>::infinity();
        tLetzte = -tErste;
        for (double z : t) {
            if (std::isfinite(z)) {
                tErste = std::min(tErste, z);
                tLetzte = std::max(tLetzte, z);
            }
        }
        if (!(tErste <= tLetzte)) {
            tErste = 0;
            tLetzte = -1;
        }
    }

    // Index (0-based) of the point nearest to `zeit` inside the series' time span, or -1.
    long naechsterPunkt(double zeit) const {
        if (tLetzte < tErste || zeit < tErste || zeit > tLetzte) {
            return -1;
        }
        if (!sortiert) {
            long best = -1;
            for (size_t i = 0; i < t.size(); ++i) {
                if (std::isfinite(t[i]) && (best < 0 || std::abs(t[i] - zeit) < std::abs(t[best] - zeit))) {
                    best = static_cast<long>(i);
                }
            }
            return best;
        }
        const auto it = std::lower_bound(t.begin(), t.end(), zeit);
        long i = static_cast<long>(it - t.begin());
        if (i >= static_cast<long>(t.size())) {
            i = static_cast<long>(t.size()) - 1;
        }
        if (i > 0 && std::abs(t[i - 1] - zeit) <= std::abs(t[i] - zeit)) {
            --i;
        }
        return i;
    }
};

struct Gruppe {
    QString einheit, messart;
    std::vector<Serie> serien;
    QCPAxis* achse = nullptr;
};

// One view of the chart: what the axes show and how many zoom steps led there.
struct Ansicht {
    double tmin = 0, tmax = 1;
    std::vector<QCPRange> y;
    int stufeX = 0;
    std::vector<int> stufeY;
};

struct Beschriftung {
    int gruppe = 0, serie = 0;
    qint32 punkt = 0;
    QString text;
    QCPItemText* item = nullptr;
    QCPItemLine* pfeil = nullptr; // from the text down to the point
};

} // namespace

struct Diagram::Impl {
    Diagram* q;
    QToolBar* leiste = nullptr;
    QCustomPlot* plot = nullptr;
    QCPTextElement* titelElement = nullptr;
    QCPItemStraightLine* cursorLinie = nullptr;
    QCPItemText* cursorTextItem = nullptr;

    std::vector<Gruppe> gruppen;
    Ansicht aktuell;
    std::vector<Ansicht> verlauf;
    std::vector<Beschriftung> labels;

    QString titel;
    bool updating = false;
    bool cursorAn = false, legendeAn = false, symboleAn = false;
    bool gitter = true, messbereich = false, dezimierung = true, schliessenAngefordert = false;
    bool letzteAktionRad = false;
    int linienbreite = 1;
    int sprache = SpracheEnglisch;
    double cursorZeit = 0;
    int farbZaehler = 0;

    // What the graphs currently hold, so the reduction only runs again when the view changed.
    bool datenGeaendert = true;
    double dezMin = 0, dezMax = 0;
    int dezSpalten = 0;
    int spaltenVorgabe = 0; // columns while printing

    QAction *aZoomAlles, *aZoomZurueck, *aCursor, *aLegende, *aSymbole, *aKurveHinzu, *aKurvenLoeschen,
        *aLabelHinzu, *aLabelsLoeschen, *aUmbenennen, *aEinstellungen, *aSchliessen;

    explicit Impl(Diagram* diagramm) : q(diagramm) {}

    QString text(int nr) const { return ladeText(sprache + nr); }

    Serie* serie(int g, int s) {
        if (g < 1 || g > static_cast<int>(gruppen.size())) {
            return nullptr;
        }
        auto& liste = gruppen[g - 1].serien;
        return s >= 1 && s <= static_cast<int>(liste.size()) ? &liste[s - 1] : nullptr;
    }
    const Serie* serie(int g, int s) const { return const_cast<Impl*>(this)->serie(g, s); }
    bool gruppeGueltig(int g) const { return g >= 1 && g <= static_cast<int>(gruppen.size()); }

    // --- ranges ---

    bool datenZeitraum(double& von, double& bis) const {
        von = std::numeric_limits<double>::infinity();
        bis = -von;
        for (const auto& g : gruppen) {
            for (const auto& s : g.serien) {
                if (s.tErste <= s.tLetzte) {
                    von = std::min(von, s.tErste);
                    bis = std::max(bis, s.tLetzte);
                }
            }
        }
        return von <= bis;
    }

    QCPRange wertBereich(const Gruppe& g) const {
        if (messbereich) {
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            for (const auto& s : g.serien) {
                if (s.bereich && s.bereichMin < s.bereichMax) {
                    lo = std::min(lo, s.bereichMin);
                    hi = std::max(hi, s.bereichMax);
                }
            }
            if (lo < hi) {
                return QCPRange(lo, hi);
            }
        }
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const auto& s : g.serien) {
            for (double v : s.y) {
                if (!istLuecke(v) && std::isfinite(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
        }
        if (!(lo <= hi)) {
            return QCPRange(0, 1);
        }
        if (lo == hi) {
            const double rand = lo == 0 ? 1.0 : std::abs(lo) * 0.05;
            return QCPRange(lo - rand, hi + rand);
        }
        const double rand = (hi - lo) * 0.05;
        return QCPRange(lo - rand, hi + rand);
    }

    Ansicht alles() const {
        Ansicht a;
        double von, bis;
        if (datenZeitraum(von, bis)) {
            if (von == bis) {
                von -= 1.0 / 48;
                bis += 1.0 / 48;
            }
            a.tmin = von;
            a.tmax = bis;
        } else {
            a.tmin = aktuell.tmin;
            a.tmax = aktuell.tmax;
        }
        for (const auto& g : gruppen) {
            a.y.push_back(wertBereich(g));
            a.stufeY.push_back(0);
        }
        return a;
    }

    bool irgendwoGezoomt() const {
        return aktuell.stufeX > 0 ||
               std::any_of(aktuell.stufeY.begin(), aktuell.stufeY.end(), [](int s) { return s > 0; });
    }

    void merke() {
        // A long session of zooming keeps the last hundred views, not every one.
        if (verlauf.size() >= 100) {
            verlauf.erase(verlauf.begin());
        }
        verlauf.push_back(aktuell);
        letzteAktionRad = false;
    }

    void anwendenAnsicht() {
        plot->xAxis->setRange(oleZuSekunden(aktuell.tmin), oleZuSekunden(aktuell.tmax));
        for (size_t i = 0; i < gruppen.size(); ++i) {
            if (gruppen[i].achse && i < aktuell.y.size()) {
                gruppen[i].achse->setRange(aktuell.y[i]);
            }
        }
    }

    // --- building the plot from the model ---

    void aufbauen() {
        plot->clearPlottables();
        plot->clearItems();
        cursorLinie = nullptr;
        cursorTextItem = nullptr;
        QCPAxisRect* rect = plot->axisRect();
        while (rect->axisCount(QCPAxis::atLeft) > 1) {
            rect->removeAxis(rect->axis(QCPAxis::atLeft, rect->axisCount(QCPAxis::atLeft) - 1));
        }
        plot->yAxis2->setVisible(gruppen.size() >= 2);
        plot->yAxis->setLabel(QString());
        for (size_t gi = 0; gi < gruppen.size(); ++gi) {
            Gruppe& g = gruppen[gi];
            g.achse = gi == 0 ? plot->yAxis : gi == 1 ? plot->yAxis2 : rect->addAxis(QCPAxis::atLeft);
            g.achse->setVisible(true);
            g.achse->setTickLabels(true);
            g.achse->setLabel(g.messart.isEmpty() ? QStringLiteral("[%1]").arg(g.einheit)
                                                  : QStringLiteral("%1 [%2]").arg(g.messart, g.einheit));
            g.achse->grid()->setVisible(gitter && gi == 0);
            for (auto& s : g.serien) {
                s.graph = plot->addGraph(plot->xAxis, g.achse);
                s.graph->setName(s.name);
                s.graph->setAdaptiveSampling(false);
            }
        }
        plot->xAxis->grid()->setVisible(gitter);
        stilAnwenden();
        for (auto& l : labels) {
            l.item = nullptr;
            l.pfeil = nullptr;
        }
        labelsAufbauen();
        cursorAufbauen();
        datenGeaendert = true;
        anwendenAnsicht();
    }

    void stilAnwenden() {
        for (auto& g : gruppen) {
            for (auto& s : g.serien) {
                if (!s.graph) {
                    continue;
                }
                s.graph->setPen(QPen(farbe(s.farbIndex), linienbreite));
                s.graph->setScatterStyle(symboleAn ? QCPScatterStyle(QCPScatterStyle::ssCircle, 5)
                                                   : QCPScatterStyle(QCPScatterStyle::ssNone));
            }
        }
        plot->legend->setVisible(legendeAn);
    }

    void labelsAufbauen() {
        for (auto& l : labels) {
            const Serie* s = serie(l.gruppe, l.serie);
            if (!s) {
                continue;
            }
            if (!l.item) {
                // The arrow ends on the point; the text hangs off its other end, a little above
                // and to the right, so it does not hide the line.
                l.pfeil = new QCPItemLine(plot);
                l.pfeil->end->setType(QCPItemPosition::ptPlotCoords);
                l.pfeil->start->setParentAnchor(l.pfeil->end);
                l.pfeil->start->setCoords(12, -18);
                l.pfeil->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 6, 8));
                l.pfeil->setClipToAxisRect(true);
                l.item = new QCPItemText(plot);
                l.item->position->setParentAnchor(l.pfeil->start);
                l.item->position->setCoords(0, 0);
                l.item->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
                l.item->setPadding(QMargins(3, 1, 3, 1));
                l.item->setBrush(QBrush(QColor(255, 255, 225)));
                l.item->setClipToAxisRect(true);
            }
            l.pfeil->end->setAxes(plot->xAxis, gruppen[l.gruppe - 1].achse);
            l.pfeil->setPen(QPen(farbe(s->farbIndex)));
            l.item->setPen(QPen(farbe(s->farbIndex)));
            l.item->setText(l.text);
            // A label on a gap or on a point the current data does not reach stays, hidden.
            const long i = static_cast<long>(l.punkt) - 1;
            const bool da =
                i >= 0 && i < static_cast<long>(std::min(s->t.size(), s->y.size())) && !istLuecke(s->y[i]);
            l.item->setVisible(da);
            l.pfeil->setVisible(da);
            if (da) {
                l.pfeil->end->setCoords(oleZuSekunden(s->t[i]), s->y[i]);
            }
        }
    }

    void cursorAufbauen() {
        if (!cursorAn) {
            if (cursorLinie) {
                plot->removeItem(cursorLinie);
                plot->removeItem(cursorTextItem);
                cursorLinie = nullptr;
                cursorTextItem = nullptr;
            }
            return;
        }
        if (!cursorLinie) {
            cursorLinie = new QCPItemStraightLine(plot);
            cursorLinie->setPen(QPen(Qt::black, 1, Qt::DashLine));
            cursorTextItem = new QCPItemText(plot);
            cursorTextItem->position->setType(QCPItemPosition::ptAxisRectRatio);
            cursorTextItem->position->setCoords(0.01, 0.01);
            cursorTextItem->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
            cursorTextItem->setTextAlignment(Qt::AlignLeft);
            cursorTextItem->setPadding(QMargins(4, 2, 4, 2));
            cursorTextItem->setBrush(QBrush(QColor(255, 255, 255, 220)));
            cursorTextItem->setPen(QPen(Qt::gray));
        }
        const double x = oleZuSekunden(cursorZeit);
        cursorLinie->point1->setCoords(x, 0);
        cursorLinie->point2->setCoords(x, 1);
        cursorTextItem->setText(cursorText());
    }

    double cursorWert(const Serie& s) const {
        const long i = s.naechsterPunkt(cursorZeit);
        return i < 0 || i >= static_cast<long>(s.y.size()) ? LueckenWert : s.y[i];
    }

    QString cursorText() const {
        QStringList zeilen{oleText(cursorZeit)};
        for (const auto& g : gruppen) {
            for (const auto& s : g.serien) {
                const double v = cursorWert(s);
                zeilen << (istLuecke(v) ? QStringLiteral("%1: %2").arg(s.name, text(T_KeinWert))
                                        : QStringLiteral("%1: %2 %3").arg(s.name, zahlText(v), g.einheit));
            }
        }
        return zeilen.join(u'\n');
    }

    // Brings the graphs' data in line with the view: long series are reduced per pixel column.
    void datenSynchronisieren() {
        const QCPRange x = plot->xAxis->range();
        const int spalten = spaltenVorgabe > 0 ? spaltenVorgabe : std::max(100, plot->axisRect()->width());
        if (!datenGeaendert &&
            (!dezimierung || (x.lower == dezMin && x.upper == dezMax && spalten == dezSpalten))) {
            return;
        }
        std::vector<double> t, y;
        for (auto& g : gruppen) {
            for (auto& s : g.serien) {
                if (!s.graph) {
                    continue;
                }
                const size_t n = std::min(s.t.size(), s.y.size());
                if (dezimierung && s.sortiert) {
                    minMaxDezimieren(std::span(s.t).first(n), std::span(s.y).first(n), sekundenZuOle(x.lower),
                                     sekundenZuOle(x.upper), spalten, t, y);
                } else {
                    t.clear();
                    y.clear();
                    for (size_t i = 0; i < n; ++i) {
                        if (std::isfinite(s.t[i])) {
                            t.push_back(s.t[i]);
                            y.push_back(istLuecke(s.y[i]) ? std::numeric_limits<double>::quiet_NaN()
                                                          : s.y[i]);
                        }
                    }
                }
                QVector<QCPGraphData> daten(static_cast<qsizetype>(t.size()));
                for (size_t i = 0; i < t.size(); ++i) {
                    daten[static_cast<qsizetype>(i)] = QCPGraphData(oleZuSekunden(t[i]), y[i]);
                }
                s.graph->data()->set(daten, s.sortiert);
            }
        }
        datenGeaendert = false;
        dezMin = x.lower;
        dezMax = x.upper;
        dezSpalten = spalten;
    }

    void zeitFormat() {
        auto ticker = qSharedPointerDynamicCast<QCPAxisTickerDateTime>(plot->xAxis->ticker());
        if (!ticker) {
            return;
        }
        const double breite = plot->xAxis->range().size();
        ticker->setDateTimeFormat(breite < 600         ? QStringLiteral("HH:mm:ss")
                                  : breite < 3 * 86400 ? datumsFormat() + QStringLiteral("\nHH:mm")
                                                       : datumsFormat());
    }

    void neuZeichnen() {
        if (updating) {
            return;
        }
        anwendenAnsicht();
        labelsAufbauen();
        cursorAufbauen();
        plot->replot();
    }

    void titelAnwenden() {
        if (titel.isEmpty()) {
            if (titelElement) {
                plot->plotLayout()->remove(titelElement);
                plot->plotLayout()->simplify();
                titelElement = nullptr;
            }
            return;
        }
        if (!titelElement) {
            plot->plotLayout()->insertRow(0);
            titelElement = new QCPTextElement(plot, titel, QFont(q->font().family(), 12, QFont::Bold));
            plot->plotLayout()->addElement(0, 0, titelElement);
        }
        titelElement->setText(titel);
    }

    void aktionenBeschriften() {
        const std::pair<QAction*, int> liste[] = {{aZoomAlles, T_ZoomAlles},
                                                  {aZoomZurueck, T_ZoomZurueck},
                                                  {aCursor, T_Cursor},
                                                  {aLegende, T_Legende},
                                                  {aSymbole, T_Symbole},
                                                  {aKurveHinzu, T_KurveHinzufuegen},
                                                  {aKurvenLoeschen, T_KurvenLoeschen},
                                                  {aLabelHinzu, T_LabelHinzufuegen},
                                                  {aLabelsLoeschen, T_LabelsLoeschen},
                                                  {aUmbenennen, T_Umbenennen},
                                                  {aEinstellungen, T_Einstellungen},
                                                  {aSchliessen, T_Schliessen}};
        for (const auto& [aktion, nr] : liste) {
            aktion->setText(text(nr));
            aktion->setToolTip(text(nr));
        }
    }

    void zustandAnzeigen() {
        aCursor->setChecked(cursorAn);
        aLegende->setChecked(legendeAn);
        aSymbole->setChecked(symboleAn);
        aZoomZurueck->setEnabled(!verlauf.empty());
        aLabelsLoeschen->setEnabled(!labels.empty());
        plot->setSelectionRectMode(cursorAn ? QCP::srmNone : QCP::srmCustom);
    }

    // --- mouse ---

    void rechteckZoom(const QRect& r) {
        if (r.width() < 5 || r.height() < 5 || gruppen.empty()) {
            return;
        }
        merke();
        const double t1 = sekundenZuOle(plot->xAxis->pixelToCoord(r.left()));
        const double t2 = sekundenZuOle(plot->xAxis->pixelToCoord(r.right()));
        aktuell.tmin = std::min(t1, t2);
        aktuell.tmax = std::max(t1, t2);
        ++aktuell.stufeX;
        for (size_t i = 0; i < gruppen.size(); ++i) {
            const double a = gruppen[i].achse->pixelToCoord(r.top());
            const double b = gruppen[i].achse->pixelToCoord(r.bottom());
            aktuell.y[i] = QCPRange(std::min(a, b), std::max(a, b));
            ++aktuell.stufeY[i];
        }
        neuZeichnen();
        zustandAnzeigen();
    }

    void radZoom(QWheelEvent* e) {
        const double schritte = e->angleDelta().y() / 120.0;
        if (schritte == 0 || gruppen.empty()) {
            return;
        }
        // One turn of the wheel is one step back for ZoomBack, not one per notch.
        if (!letzteAktionRad) {
            merke();
            ++aktuell.stufeX;
        }
        letzteAktionRad = true;
        const double faktor = std::pow(0.85, schritte);
        const double mitte = sekundenZuOle(plot->xAxis->pixelToCoord(e->position().x()));
        const double tmin = mitte + (aktuell.tmin - mitte) * faktor;
        const double tmax = mitte + (aktuell.tmax - mitte) * faktor;
        if (tmax - tmin > 1e-7) {
            aktuell.tmin = tmin;
            aktuell.tmax = tmax;
        }
        neuZeichnen();
        zustandAnzeigen();
    }

    void maus(QMouseEvent* e) {
        if (cursorAn && (e->buttons() & Qt::LeftButton)) {
            q->SetCursorTime(sekundenZuOle(plot->xAxis->pixelToCoord(e->pos().x())));
        }
    }

    // --- dialogs ---

    QDialog* dialog(int titelNr, const QString& name, QDialogButtonBox*& knoepfe, QVBoxLayout*& layout) {
        auto* dlg = new QDialog(q);
        dlg->setObjectName(name);
        dlg->setWindowTitle(text(titelNr));
        dlg->setAttribute(Qt::WA_DeleteOnClose, false);
        layout = new QVBoxLayout(dlg);
        knoepfe = new QDialogButtonBox(dlg);
        QPushButton* ok = knoepfe->addButton(text(T_Ok), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("btn_Ok"));
        ok->setDefault(true);
        knoepfe->addButton(text(T_Abbrechen), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("btn_Cancel"));
        QObject::connect(knoepfe, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
        QObject::connect(knoepfe, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
        return dlg;
    }

    void hinweis(int titelNr, int textNr) {
        QMessageBox box(QMessageBox::Information, text(titelNr), text(textNr), QMessageBox::Ok, q);
        box.setObjectName(QStringLiteral("msg_Hinweis"));
        box.exec();
    }
};

// ---------------------------------------------------------------------------

Diagram::Diagram(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    d->leiste = new QToolBar(this);
    d->leiste->setObjectName(QStringLiteral("tbr_Diagramm"));
    d->leiste->setToolButtonStyle(Qt::ToolButtonTextOnly);
    d->plot = new QCustomPlot(this);
    d->plot->setObjectName(QStringLiteral("plt_Diagramm"));
    layout->addWidget(d->leiste);
    layout->addWidget(d->plot, 1);

    auto aktion = [this](const char* name, bool umschaltbar, auto funktion) {
        QAction* a = d->leiste->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setCheckable(umschaltbar);
        // Checkable actions flip their own mark before triggering; the handler sets it from the state.
        connect(a, &QAction::triggered, this, funktion);
        return a;
    };
    d->aZoomAlles = aktion("act_ZoomAlles", false, [this] { ZoomAll(); });
    d->aZoomZurueck = aktion("act_ZoomZurueck", false, [this] { ZoomBack(); });
    d->leiste->addSeparator();
    d->aCursor = aktion("act_Cursor", true, [this] { ToggleCursor(); });
    d->aLegende = aktion("act_Legende", true, [this] { ToggleLegend(); });
    d->aSymbole = aktion("act_Symbole", true, [this] { ToggleSymbols(); });
    d->leiste->addSeparator();
    d->aKurveHinzu = aktion("act_KurveHinzufuegen", false, [this] { emit AddSeriesRequested(); });
    d->aKurvenLoeschen = aktion("act_KurvenLoeschen", false, [this] { RemoveSeriesDialog(); });
    d->aLabelHinzu = aktion("act_LabelHinzufuegen", false, [this] { AddLabel(); });
    d->aLabelsLoeschen = aktion("act_LabelsLoeschen", false, [this] { RemoveLabels(); });
    d->aUmbenennen = aktion("act_Umbenennen", false, [this] { Rename(); });
    d->aEinstellungen = aktion("act_Einstellungen", false, [this] { ShowSettings(); });
    d->leiste->addSeparator();
    d->aSchliessen = aktion("act_Schliessen", false, [this] {
        d->schliessenAngefordert = true;
        emit CloseRequestedChanged();
    });

    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeSpec(Qt::UTC); // see oleText: the times are shown as given
    d->plot->xAxis->setTicker(ticker);
    d->plot->yAxis2->setVisible(false);
    d->plot->legend->setVisible(false);
    d->plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    d->plot->setSelectionRectMode(QCP::srmCustom);
    d->plot->setPlottingHint(QCP::phCacheLabels, true);

    connect(d->plot, &QCustomPlot::beforeReplot, this, [this] {
        d->zeitFormat();
        d->datenSynchronisieren();
    });
    connect(d->plot->selectionRect(), &QCPSelectionRect::accepted, this,
            [this](const QRect& r, QInputEvent* e) {
                auto* maus = dynamic_cast<QMouseEvent*>(e);
                if (!maus || maus->button() == Qt::LeftButton) {
                    d->rechteckZoom(r);
                }
            });
    connect(d->plot, &QCustomPlot::mouseWheel, this, [this](QWheelEvent* e) { d->radZoom(e); });
    connect(d->plot, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
        d->letzteAktionRad = false;
        // The right button steps back, the counterpart of dragging a rectangle with the left.
        if (e->button() == Qt::RightButton) {
            ZoomBack();
            return;
        }
        d->maus(e);
    });
    connect(d->plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { d->maus(e); });

    const double heute = sekundenZuOle(QDateTime::currentSecsSinceEpoch());
    d->aktuell.tmin = std::floor(heute);
    d->aktuell.tmax = d->aktuell.tmin + 1;
    d->aktionenBeschriften();
    d->zustandAnzeigen();
    d->aufbauen();
}

Diagram::~Diagram() {
    // The plot outlives this object's own members by a moment; it must not call back into them.
    d->plot->selectionRect()->disconnect(this);
    d->plot->disconnect(this);
}

// --- series ---

bool Diagram::AddSeries(const QString& name, int quellArt, int quellSlot, int quellSerie, int anzahl,
                        const QVector<double>& zeiten, const QVector<double>& werte, const QString& einheit,
                        const QString& messart, bool bereich, double bereichMin, double bereichMax) {
    if (anzahl < 0 || anzahl > zeiten.size() || anzahl > werte.size()) {
        return false;
    }
    return AddSeries(name, quellArt, quellSlot, quellSerie, std::span(zeiten.constData(), anzahl),
                     std::span(werte.constData(), anzahl), einheit, messart, bereich, bereichMin, bereichMax);
}

bool Diagram::AddSeries(const QString& name, int quellArt, int quellSlot, int quellSerie,
                        std::span<const double> zeiten, std::span<const double> werte, const QString& einheit,
                        const QString& messart, bool bereich, double bereichMin, double bereichMax) {
    if (zeiten.size() != werte.size()) {
        return false;
    }
    const bool warLeer = d->gruppen.empty();
    auto gruppe = std::find_if(d->gruppen.begin(), d->gruppen.end(),
                               [&](const Gruppe& g) { return g.einheit == einheit && g.messart == messart; });
    const bool neueGruppe = gruppe == d->gruppen.end();
    if (neueGruppe) {
        d->gruppen.push_back(Gruppe{einheit, messart, {}, nullptr});
        gruppe = d->gruppen.end() - 1;
    }
    Serie s;
    s.name = name;
    s.art = quellArt;
    s.slot = quellSlot;
    s.nr = quellSerie;
    s.setzeDaten(zeiten, werte);
    s.bereich = bereich;
    s.bereichMin = bereichMin;
    s.bereichMax = bereichMax;
    s.farbIndex = d->farbZaehler++;
    gruppe->serien.push_back(std::move(s));

    if (warLeer) {
        d->aktuell = d->alles();
        d->verlauf.clear();
    } else if (neueGruppe) {
        // A new axis starts showing all of its data, in every remembered view as well.
        const QCPRange r = d->wertBereich(*gruppe);
        d->aktuell.y.push_back(r);
        d->aktuell.stufeY.push_back(0);
        for (auto& a : d->verlauf) {
            a.y.push_back(r);
            a.stufeY.push_back(0);
        }
    }
    d->aufbauen();
    d->zustandAnzeigen();
    d->neuZeichnen();
    emit SeriesChanged();
    return true;
}

bool Diagram::UpdateSeries(int quellArt, int quellSlot, int quellSerie, int anzahl,
                           const QVector<double>& zeiten, const QVector<double>& werte) {
    if (anzahl < 0 || anzahl > zeiten.size() || anzahl > werte.size()) {
        return false;
    }
    return UpdateSeries(quellArt, quellSlot, quellSerie, std::span(zeiten.constData(), anzahl),
                        std::span(werte.constData(), anzahl));
}

bool Diagram::UpdateSeries(int quellArt, int quellSlot, int quellSerie, std::span<const double> zeiten,
                           std::span<const double> werte) {
    if (zeiten.size() != werte.size()) {
        return false;
    }
    bool gefunden = false;
    for (auto& g : d->gruppen) {
        for (auto& s : g.serien) {
            if (s.art == quellArt && s.slot == quellSlot && s.nr == quellSerie) {
                s.setzeDaten(zeiten, werte);
                gefunden = true;
            }
        }
    }
    if (gefunden) {
        d->datenGeaendert = true;
        d->neuZeichnen();
    }
    return gefunden;
}

bool Diagram::RemoveSeries(int gruppe, int serie) {
    if (!d->serie(gruppe, serie)) {
        return !d->gruppen.empty();
    }
    auto& liste = d->gruppen[gruppe - 1].serien;
    liste.erase(liste.begin() + (serie - 1));
    std::erase_if(d->labels, [&](const Beschriftung& l) { return l.gruppe == gruppe && l.serie == serie; });
    for (auto& l : d->labels) {
        if (l.gruppe == gruppe && l.serie > serie) {
            --l.serie;
        }
    }
    if (liste.empty()) {
        d->gruppen.erase(d->gruppen.begin() + (gruppe - 1));
        for (auto& l : d->labels) {
            if (l.gruppe > gruppe) {
                --l.gruppe;
            }
        }
        auto entferne = [gruppe](Ansicht& a) {
            if (gruppe <= static_cast<int>(a.y.size())) {
                a.y.erase(a.y.begin() + (gruppe - 1));
                a.stufeY.erase(a.stufeY.begin() + (gruppe - 1));
            }
        };
        entferne(d->aktuell);
        std::for_each(d->verlauf.begin(), d->verlauf.end(), entferne);
    }
    if (d->gruppen.empty()) {
        d->verlauf.clear();
        d->aktuell.stufeX = 0;
    }
    d->aufbauen();
    d->zustandAnzeigen();
    d->neuZeichnen();
    emit SeriesChanged();
    return !d->gruppen.empty();
}

int Diagram::NumGroups() const {
    return static_cast<int>(d->gruppen.size());
}

int Diagram::NumSeries(int gruppe) const {
    return d->gruppeGueltig(gruppe) ? static_cast<int>(d->gruppen[gruppe - 1].serien.size()) : 0;
}

int Diagram::SourceKind(int gruppe, int serie) const {
    const Serie* s = d->serie(gruppe, serie);
    return s ? s->art : -1;
}

int Diagram::SourceWindow(int gruppe, int serie) const {
    const Serie* s = d->serie(gruppe, serie);
    return s ? s->slot : -1;
}

int Diagram::SourceChannel(int gruppe, int serie) const {
    const Serie* s = d->serie(gruppe, serie);
    return s ? s->nr : -1;
}

QString Diagram::SeriesName(int gruppe, int serie) const {
    const Serie* s = d->serie(gruppe, serie);
    return s ? s->name : QString();
}

QString Diagram::GroupUnit(int gruppe) const {
    return d->gruppeGueltig(gruppe) ? d->gruppen[gruppe - 1].einheit : QString();
}

QString Diagram::GroupKind(int gruppe) const {
    return d->gruppeGueltig(gruppe) ? d->gruppen[gruppe - 1].messart : QString();
}

QString Diagram::Titel() const {
    return d->titel;
}

void Diagram::setTitel(const QString& titel) {
    if (titel == d->titel) {
        return;
    }
    d->titel = titel;
    d->titelAnwenden();
    d->neuZeichnen();
    emit TitleChanged(titel);
}

bool Diagram::Updating() const {
    return d->updating;
}

void Diagram::setUpdating(bool an) {
    if (an == d->updating) {
        return;
    }
    d->updating = an;
    d->plot->setUpdatesEnabled(!an);
    d->neuZeichnen();
}

// --- zoom ---

void Diagram::ZoomAll() {
    d->aktuell = d->alles();
    d->verlauf.clear();
    d->letzteAktionRad = false;
    d->neuZeichnen();
    d->zustandAnzeigen();
}

bool Diagram::ZoomBack() {
    if (d->verlauf.empty()) {
        return false;
    }
    d->aktuell = d->verlauf.back();
    d->verlauf.pop_back();
    d->letzteAktionRad = false;
    d->neuZeichnen();
    d->zustandAnzeigen();
    return true;
}

bool Diagram::Zoom(int gruppe, double tmin, double tmax, double ymin, double ymax) {
    if (!d->gruppeGueltig(gruppe) || !std::isfinite(tmin) || !std::isfinite(tmax) || !std::isfinite(ymin) ||
        !std::isfinite(ymax) || !(tmin < tmax) || !(ymin < ymax)) {
        return false;
    }
    d->merke();
    d->aktuell.tmin = tmin;
    d->aktuell.tmax = tmax;
    d->aktuell.y[gruppe - 1] = QCPRange(ymin, ymax);
    ++d->aktuell.stufeX;
    ++d->aktuell.stufeY[gruppe - 1];
    d->neuZeichnen();
    d->zustandAnzeigen();
    return true;
}

bool Diagram::ZoomExtended(int gruppe, double tmin, double tmax, double ymin, double ymax) {
    if (!d->gruppeGueltig(gruppe) || !std::isfinite(tmin) || !std::isfinite(tmax) || !std::isfinite(ymin) ||
        !std::isfinite(ymax) || tmin > tmax) {
        return false;
    }
    const Ansicht alles = d->alles();
    double von, bis;
    const bool daten = d->datenZeitraum(von, bis);
    bool xGezoomt = true;
    if (daten) {
        tmin = std::max(tmin, von);
        tmax = std::min(tmax, bis);
        if (!(tmin < tmax)) {
            // Nothing of the data lies inside: show it all rather than an empty plot.
            tmin = alles.tmin;
            tmax = alles.tmax;
        }
        xGezoomt = tmin > von || tmax < bis;
    } else if (!(tmin < tmax)) {
        return false;
    }
    if (ymin > ymax) {
        std::swap(ymin, ymax);
    }
    if (ymin == ymax) {
        const double rand = ymin == 0 ? 1.0 : std::abs(ymin) * 0.05;
        ymin -= rand;
        ymax += rand;
    }
    d->merke();
    d->aktuell.tmin = tmin;
    d->aktuell.tmax = tmax;
    d->aktuell.y[gruppe - 1] = QCPRange(ymin, ymax);
    if (xGezoomt) {
        ++d->aktuell.stufeX;
    }
    ++d->aktuell.stufeY[gruppe - 1];
    d->neuZeichnen();
    d->zustandAnzeigen();
    return true;
}

double Diagram::Tmin() const {
    return d->aktuell.tmin;
}
double Diagram::Tmax() const {
    return d->aktuell.tmax;
}

double Diagram::Ymin(int gruppe) const {
    return d->gruppeGueltig(gruppe) ? d->aktuell.y[gruppe - 1].lower : 0.0;
}

double Diagram::Ymax(int gruppe) const {
    return d->gruppeGueltig(gruppe) ? d->aktuell.y[gruppe - 1].upper : 0.0;
}

bool Diagram::Zoomed(int gruppe) const {
    return d->gruppeGueltig(gruppe) && d->aktuell.stufeY[gruppe - 1] > 0;
}
bool Diagram::ZoomedX() const {
    return d->aktuell.stufeX > 0;
}
int Diagram::ZoomDepth() const {
    return static_cast<int>(d->verlauf.size());
}

// --- toggles ---

bool Diagram::ToolbarVisible() const {
    return !d->leiste->isHidden();
}
void Diagram::setToolbarVisible(bool an) {
    d->leiste->setVisible(an);
}
bool Diagram::CursorOn() const {
    return d->cursorAn;
}
bool Diagram::LegendOn() const {
    return d->legendeAn;
}
bool Diagram::SymbolsOn() const {
    return d->symboleAn;
}

void Diagram::ToggleCursor() {
    d->cursorAn = !d->cursorAn;
    if (d->cursorAn && !(d->cursorZeit >= d->aktuell.tmin && d->cursorZeit <= d->aktuell.tmax)) {
        d->cursorZeit = (d->aktuell.tmin + d->aktuell.tmax) / 2;
    }
    d->zustandAnzeigen();
    d->neuZeichnen();
    emit CursorToggled(d->cursorAn);
}

void Diagram::ToggleLegend() {
    d->legendeAn = !d->legendeAn;
    d->stilAnwenden();
    d->zustandAnzeigen();
    d->neuZeichnen();
    emit LegendToggled(d->legendeAn);
}

void Diagram::ToggleSymbols() {
    SetSymbols(!d->symboleAn);
}

void Diagram::SetSymbols(bool an) {
    if (an == d->symboleAn) {
        d->zustandAnzeigen();
        return;
    }
    d->symboleAn = an;
    d->stilAnwenden();
    d->zustandAnzeigen();
    d->neuZeichnen();
    emit SymbolsToggled(an);
}

double Diagram::CursorTime() const {
    return d->cursorZeit;
}

void Diagram::SetCursorTime(double zeit) {
    if (!std::isfinite(zeit)) {
        return;
    }
    d->cursorZeit = zeit;
    d->neuZeichnen();
}

double Diagram::CursorValue(int gruppe, int serie) const {
    const Serie* s = d->serie(gruppe, serie);
    return s ? d->cursorWert(*s) : LueckenWert;
}

QString Diagram::CursorText() const {
    return d->cursorText();
}

// --- labels ---

int Diagram::LabelCount() const {
    return static_cast<int>(d->labels.size());
}

int Diagram::LabelGroup(int index) const {
    return index >= 1 && index <= LabelCount() ? d->labels[index - 1].gruppe : 0;
}

int Diagram::LabelSeries(int index) const {
    return index >= 1 && index <= LabelCount() ? d->labels[index - 1].serie : 0;
}

int Diagram::LabelPoint(int index) const {
    return index >= 1 && index <= LabelCount() ? d->labels[index - 1].punkt : 0;
}

QString Diagram::LabelText(int index) const {
    return index >= 1 && index <= LabelCount() ? d->labels[index - 1].text : QString();
}

bool Diagram::SetLabel(int gruppe, int serie, qint32 punkt, const QString& text) {
    const Serie* s = d->serie(gruppe, serie);
    if (!s || punkt < 1 || punkt > static_cast<qint64>(s->t.size())) {
        return false;
    }
    // One label per point: placing another one there replaces its text.
    auto vorhanden = std::find_if(d->labels.begin(), d->labels.end(), [&](const Beschriftung& l) {
        return l.gruppe == gruppe && l.serie == serie && l.punkt == punkt;
    });
    if (vorhanden != d->labels.end()) {
        vorhanden->text = text;
    } else {
        d->labels.push_back(Beschriftung{gruppe, serie, punkt, text, nullptr, nullptr});
    }
    d->zustandAnzeigen();
    d->neuZeichnen();
    return true;
}

bool Diagram::HasLabels() const {
    return !d->labels.empty();
}

// --- dialogs ---

bool Diagram::AddLabel() {
    if (d->gruppen.empty()) {
        d->hinweis(T_DlgLabel, T_KeineKurven);
        return false;
    }
    QDialogButtonBox* knoepfe;
    QVBoxLayout* layout;
    std::unique_ptr<QDialog> dlg(
        d->dialog(T_DlgLabel, QStringLiteral("frm_LabelHinzufuegen"), knoepfe, layout));
    auto* form = new QFormLayout;
    auto* kurve = new QComboBox(dlg.get());
    kurve->setObjectName(QStringLiteral("cmb_Kurve"));
    for (int g = 1; g <= NumGroups(); ++g) {
        for (int s = 1; s <= NumSeries(g); ++s) {
            kurve->addItem(SeriesName(g, s), QPoint(g, s));
        }
    }
    auto* punkt = new QSpinBox(dlg.get());
    punkt->setObjectName(QStringLiteral("spn_Punkt"));
    auto* wert = new QLabel(dlg.get());
    wert->setObjectName(QStringLiteral("lbl_Wert"));
    auto* text = new QLineEdit(dlg.get());
    text->setObjectName(QStringLiteral("txb_Text"));
    form->addRow(d->text(T_Kurve), kurve);
    form->addRow(d->text(T_Punkt), punkt);
    form->addRow(QString(), wert);
    form->addRow(d->text(T_Text), text);
    layout->addLayout(form);
    layout->addWidget(knoepfe);

    auto gewaehlt = [&]() -> const Serie* {
        const QPoint gs = kurve->currentData().toPoint();
        return d->serie(gs.x(), gs.y());
    };
    auto zeigeWert = [&] {
        const Serie* s = gewaehlt();
        const long i = punkt->value() - 1;
        if (!s || i < 0 || i >= static_cast<long>(s->t.size())) {
            wert->clear();
            return;
        }
        wert->setText(QStringLiteral("%1: %2   %3: %4")
                          .arg(d->text(T_Zeit), oleText(s->t[i]), d->text(T_Wert),
                               istLuecke(s->y[i]) ? d->text(T_KeinWert) : zahlText(s->y[i])));
    };
    auto waehleKurve = [&] {
        const Serie* s = gewaehlt();
        const int n = s ? static_cast<int>(s->t.size()) : 0;
        punkt->setRange(n > 0 ? 1 : 0, n);
        // Start at the point under the cursor when it is shown.
        const long beiCursor = s && d->cursorAn ? s->naechsterPunkt(d->cursorZeit) : -1;
        punkt->setValue(beiCursor >= 0 ? static_cast<int>(beiCursor) + 1 : 1);
        zeigeWert();
    };
    QPushButton* ok = dlg->findChild<QPushButton*>(QStringLiteral("btn_Ok"));
    auto pruefe = [&] { ok->setEnabled(!text->text().trimmed().isEmpty() && punkt->value() >= 1); };
    QObject::connect(kurve, &QComboBox::currentIndexChanged, dlg.get(), [&] {
        waehleKurve();
        pruefe();
    });
    QObject::connect(punkt, &QSpinBox::valueChanged, dlg.get(), [&] {
        zeigeWert();
        pruefe();
    });
    QObject::connect(text, &QLineEdit::textChanged, dlg.get(), pruefe);
    waehleKurve();
    pruefe();
    if (dlg->exec() != QDialog::Accepted) {
        return false;
    }
    const QPoint gs = kurve->currentData().toPoint();
    return SetLabel(gs.x(), gs.y(), punkt->value(), text->text());
}

bool Diagram::RemoveLabels() {
    if (d->labels.empty()) {
        d->hinweis(T_DlgLabelsLoeschen, T_KeineLabels);
        return false;
    }
    QDialogButtonBox* knoepfe;
    QVBoxLayout* layout;
    std::unique_ptr<QDialog> dlg(
        d->dialog(T_DlgLabelsLoeschen, QStringLiteral("frm_LabelsLoeschen"), knoepfe, layout));
    layout->addWidget(new QLabel(d->text(T_LabelsAuswahl), dlg.get()));
    auto* liste = new QListWidget(dlg.get());
    liste->setObjectName(QStringLiteral("lst_Labels"));
    for (int i = 1; i <= LabelCount(); ++i) {
        auto* eintrag = new QListWidgetItem(QStringLiteral("%1 (%2, %3)")
                                                .arg(LabelText(i), SeriesName(LabelGroup(i), LabelSeries(i)))
                                                .arg(LabelPoint(i)),
                                            liste);
        eintrag->setCheckState(Qt::Checked);
    }
    layout->addWidget(liste);
    layout->addWidget(knoepfe);
    if (dlg->exec() != QDialog::Accepted) {
        return false;
    }
    bool geloescht = false;
    for (int i = liste->count() - 1; i >= 0; --i) {
        if (liste->item(i)->checkState() == Qt::Checked) {
            d->labels.erase(d->labels.begin() + i);
            geloescht = true;
        }
    }
    d->aufbauen();
    d->zustandAnzeigen();
    d->neuZeichnen();
    return geloescht;
}

bool Diagram::RemoveSeriesDialog() {
    if (d->gruppen.empty()) {
        d->hinweis(T_DlgKurvenLoeschen, T_KeineKurven);
        return false;
    }
    QDialogButtonBox* knoepfe;
    QVBoxLayout* layout;
    std::unique_ptr<QDialog> dlg(
        d->dialog(T_DlgKurvenLoeschen, QStringLiteral("frm_KurvenLoeschen"), knoepfe, layout));
    layout->addWidget(new QLabel(d->text(T_KurvenAuswahl), dlg.get()));
    auto* liste = new QListWidget(dlg.get());
    liste->setObjectName(QStringLiteral("lst_Kurven"));
    for (int g = 1; g <= NumGroups(); ++g) {
        for (int s = 1; s <= NumSeries(g); ++s) {
            auto* eintrag =
                new QListWidgetItem(QStringLiteral("%1 [%2]").arg(SeriesName(g, s), GroupUnit(g)), liste);
            eintrag->setData(Qt::UserRole, QPoint(g, s));
            eintrag->setCheckState(Qt::Unchecked);
        }
    }
    layout->addWidget(liste);
    layout->addWidget(knoepfe);
    if (dlg->exec() != QDialog::Accepted) {
        return false;
    }
    // From the last entry backwards, so the numbers of the ones still to remove stay valid.
    bool geloescht = false;
    for (int i = liste->count() - 1; i >= 0; --i) {
        if (liste->item(i)->checkState() == Qt::Checked) {
            const QPoint gs = liste->item(i)->data(Qt::UserRole).toPoint();
            RemoveSeries(gs.x(), gs.y());
            geloescht = true;
        }
    }
    return geloescht;
}

bool Diagram::Rename() {
    QDialogButtonBox* knoepfe;
    QVBoxLayout* layout;
    std::unique_ptr<QDialog> dlg(
        d->dialog(T_DlgUmbenennen, QStringLiteral("frm_Umbenennen"), knoepfe, layout));
    auto* form = new QFormLayout;
    auto* titel = new QLineEdit(d->titel, dlg.get());
    titel->setObjectName(QStringLiteral("txb_Titel"));
    titel->setMinimumWidth(300);
    form->addRow(d->text(T_Titel), titel);
    layout->addLayout(form);
    layout->addWidget(knoepfe);
    if (dlg->exec() != QDialog::Accepted) {
        return false;
    }
    setTitel(titel->text());
    return true;
}

bool Diagram::ShowSettings() {
    QDialogButtonBox* knoepfe;
    QVBoxLayout* layout;
    std::unique_ptr<QDialog> dlg(
        d->dialog(T_DlgEinstellungen, QStringLiteral("frm_Einstellungen"), knoepfe, layout));
    auto* gitter = new QCheckBox(d->text(T_Gitter), dlg.get());
    gitter->setObjectName(QStringLiteral("chk_Gitter"));
    gitter->setChecked(d->gitter);
    auto* bereich = new QCheckBox(d->text(T_Messbereich), dlg.get());
    bereich->setObjectName(QStringLiteral("chk_Messbereich"));
    bereich->setChecked(d->messbereich);
    auto* breite = new QSpinBox(dlg.get());
    breite->setObjectName(QStringLiteral("spn_Linienbreite"));
    breite->setRange(1, 5);
    breite->setValue(d->linienbreite);
    auto* form = new QFormLayout;
    form->addRow(d->text(T_Linienbreite), breite);
    layout->addWidget(gitter);
    layout->addWidget(bereich);
    layout->addLayout(form);
    layout->addWidget(knoepfe);
    if (dlg->exec() != QDialog::Accepted) {
        return false;
    }
    SetGrid(gitter->isChecked());
    SetLineWidth(breite->value());
    SetRangeScaling(bereich->isChecked());
    return true;
}

// --- language and host notifications ---

void Diagram::SetLanguage(int basis) {
    d->sprache = sprachBasis(basis);
    d->aktionenBeschriften();
    d->neuZeichnen();
}

int Diagram::Language() const {
    return d->sprache;
}
QString Diagram::Text(int nummer) const {
    return d->text(nummer);
}

void Diagram::Activated() {
    d->zustandAnzeigen();
    d->neuZeichnen();
}

void Diagram::Refresh() {
    // Live data moves the end of the series; follow it unless the user chose a view.
    if (!d->irgendwoGezoomt()) {
        d->aktuell = d->alles();
        d->verlauf.clear();
    }
    d->datenGeaendert = true;
    d->zustandAnzeigen();
    d->neuZeichnen();
}

bool Diagram::CloseRequested() const {
    return d->schliessenAngefordert;
}

QString Diagram::VersionText() const {
    return QStringLiteral("plotctl %1 (QCustomPlot %2)")
        .arg(QStringLiteral(PLOTCTL_VERSION), QStringLiteral(QCUSTOMPLOT_VERSION_STR));
}

bool Diagram::GridOn() const {
    return d->gitter;
}

void Diagram::SetGrid(bool an) {
    d->gitter = an;
    d->aufbauen();
    d->neuZeichnen();
}

int Diagram::LineWidth() const {
    return d->linienbreite;
}

void Diagram::SetLineWidth(int breite) {
    d->linienbreite = std::clamp(breite, 1, 5);
    d->stilAnwenden();
    d->neuZeichnen();
}

bool Diagram::RangeScaling() const {
    return d->messbereich;
}

void Diagram::SetRangeScaling(bool an) {
    if (an == d->messbereich) {
        return;
    }
    d->messbereich = an;
    if (!d->irgendwoGezoomt()) {
        ZoomAll();
    }
}

// --- printing ---

bool Diagram::PrintToDestination(QPainter* painter, double left, double top, double width, double height) {
    if (!painter || !painter->isActive() || !(width > 0) || !(height > 0) || !std::isfinite(left) ||
        !std::isfinite(top)) {
        return false;
    }
    QPaintDevice* geraet = painter->device();
    const double pxProMmX = geraet->logicalDpiX() / 25.4;
    const double pxProMmY = geraet->logicalDpiY() / 25.4;
    const QRectF ziel(left * pxProMmX, top * pxProMmY, width * pxProMmX, height * pxProMmY);

    // The chart is recorded as vector commands at picture resolution with its real size in
    // millimetres, so fonts keep their point size, then scaled onto the page.
    QPicture bild;
    const int b = std::max(1, static_cast<int>(std::lround(width / 25.4 * bild.logicalDpiX())));
    const int h = std::max(1, static_cast<int>(std::lround(height / 25.4 * bild.logicalDpiY())));
    d->spaltenVorgabe = std::clamp(static_cast<int>(ziel.width()), 100, 8000);
    d->datenGeaendert = true;
    d->anwendenAnsicht();
    d->labelsAufbauen();
    d->cursorAufbauen();
    d->zeitFormat();
    d->datenSynchronisieren();
    {
        QCPPainter p(&bild);
        p.setMode(QCPPainter::pmVectorized);
        p.setMode(QCPPainter::pmNoCaching);
        p.setMode(QCPPainter::pmNonCosmetic);
        d->plot->toPainter(&p, b, h);
        p.end();
    }
    d->spaltenVorgabe = 0;
    d->datenGeaendert = true;

    // Playing a picture scales it by device resolution / picture resolution by itself; only the
    // rounding of its size in pixels is left to correct.
    painter->save();
    painter->resetTransform();
    painter->translate(ziel.topLeft());
    painter->scale(ziel.width() / b / (geraet->logicalDpiX() / static_cast<double>(bild.logicalDpiX())),
                   ziel.height() / h / (geraet->logicalDpiY() / static_cast<double>(bild.logicalDpiY())));
    painter->setClipRect(QRectF(0, 0, b, h));
    painter->drawPicture(0, 0, bild);
    painter->restore();
    d->neuZeichnen();
    return true;
}

bool Diagram::PrintToDestination(QPrinter* drucker, double left, double top, double width, double height) {
    if (!drucker || (drucker->paintEngine() && drucker->paintEngine()->isActive())) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(drucker)) {
        return false;
    }
    const bool ok = PrintToDestination(&painter, left, top, width, height);
    painter.end();
    return ok;
}

int Diagram::DecimationColumns() const {
    return d->dezSpalten;
}

int Diagram::DrawnPoints(int gruppe, int serie) const {
    const Serie* s = d->serie(gruppe, serie);
    return s && s->graph ? s->graph->data()->size() : 0;
}

void Diagram::SetDecimation(bool an) {
    d->dezimierung = an;
    d->datenGeaendert = true;
    d->neuZeichnen();
}

void Diagram::Redraw() {
    d->neuZeichnen();
}

} // namespace plotctl
