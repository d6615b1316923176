/*
 * Shows a scrollable tree of loggers, each name followed by its curves as check boxes joined to it
 * by drawn lines, and lets a host read and set which curves are ticked. AddItem fills slots in
 * Daten::plaetze one logger at a time. Every change of items, captions, language, font or style
 * goes through ordneAn, which measures the tree in twips converted to pixels, stores the results
 * in Daten and fixes the control's own size; platziere then places the captions, list and buttons
 * for the current width. All programmatic ticking goes through setzeKurve, which enforces
 * single-select mode, and Change follows only when a box actually changed, except for direct
 * clicks on a box, which always report.
 */
#include "choicectl/Kurven.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <array>
#include <vector>

#include "Baumflaeche.h"
#include "Texte.h"
#include "Twips.h"
#include "Version.h"

using choicectl::twipsZuPixel;

namespace {

// All layout constants are twips and pass through twipsZuPixel in ordneAn and platziere, so the
// spacing follows the widget's logical DPI.
constexpr int Rand = 60;             // twips around the content
constexpr int KurvenAbstand = 40;    // from one curve's bottom to the next curve
constexpr int GruppenAbstand = 80;   // from a logger's last curve to the next logger
constexpr int KurvenEinzug = 360;    // curve boxes right of the logger name
constexpr int LinienX = 180;         // the vertical tree line
constexpr int MaxListenHoehe = 3000; // beyond this the list scrolls
constexpr int FussAbstand = 10;
// Dynamic property set on each logger name label; eventFilter reads it to learn which logger a
// press belongs to, and passes on any watched object that lacks it.
constexpr const char* LoggerEigenschaft = "choicectlLogger";

} // namespace

// Private state behind d; the widgets it points to are children of this control or of the content
// area, which the scroll area takes over in the constructor.
struct Kurven::Daten {
    // One logger's widgets; the array holds MaxKurven boxes so a slot can take any later logger,
    // and only the first kurvenzahl of them are shown and count as curves.
    struct LoggerPlatz {
        QLabel* name = nullptr;
        std::array<QCheckBox*, MaxKurven> kurven{};
        int kurvenzahl = 0;
    };

    QLabel* kopfLogger = nullptr;
    QLabel* kopfBezeichner = nullptr;
    QScrollArea* liste = nullptr;
    choicectl::Baumflaeche* inhalt = nullptr;
    QPushButton* alle = nullptr;
    QPushButton* keine = nullptr;
    // Widgets of removed loggers are kept for reuse: Clear may be called from a
    // host's Change handler while one of them is still delivering its click.
    std::vector<LoggerPlatz> plaetze;
    // Number of slots in use, counted from the front of plaetze; slots beyond it are hidden
    // spares.
    int anzahl = 0;
    // Single-select mode: at most one curve ticked across all loggers, presses on logger names
    // ignored and the two buttons hidden.
    bool einzeln = false;
    // Language base as returned by sprachBasis; the button texts are base + 1 and base + 2.
    int sprache = choicectl::SpracheEnglisch;

    // Result of the last layout, in pixels.
    int listenTop = 0;
    // Height of the scroll area, capped at MaxListenHoehe; platziere puts the buttons right below
    // it.
    int listenHoehe = 0;
    int kopfBezeichnerX = 0; // the curve column's caption, right of the logger caption
    // Natural size of the whole control, returned by both size hints and applied with resize at
    // the end of ordneAn.
    QSize groesse;
};

// SetLanguage lays out, so it may only run once every widget below has been created; the content
// widget is handed to the scroll area before that.
Kurven::Kurven(QWidget* parent) : QWidget(parent), d(std::make_unique<Daten>()) {
    d->kopfLogger = new QLabel(this);
    d->kopfLogger->setObjectName(QStringLiteral("lbl_LoggerCaption"));
    d->kopfBezeichner = new QLabel(this);
    d->kopfBezeichner->setObjectName(QStringLiteral("lbl_BezeichnerCaption"));
    d->liste = new QScrollArea(this);
    d->liste->setObjectName(QStringLiteral("fra_Liste"));
    // Only vertical scrolling; ordneAn instead makes the list wide enough for the content plus a
    // scroll bar when one is needed.
    d->liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->inhalt = new choicectl::Baumflaeche;
    d->liste->setWidget(d->inhalt);
    d->alle = new QPushButton(this);
    d->alle->setObjectName(QStringLiteral("btn_Alle"));
    d->keine = new QPushButton(this);
    d->keine->setObjectName(QStringLiteral("btn_Keine"));
    // Both buttons go through alleSetzen, so Change is raised once per press and only if some box
    // changed.
    connect(d->alle, &QPushButton::clicked, this, [this] { alleSetzen(true); });
    connect(d->keine, &QPushButton::clicked, this, [this] { alleSetzen(false); });
    SetLanguage(d->sprache);
    ordneAn();
}

Kurven::~Kurven() = default;

QString Kurven::VersionString() const {
    return choicectl::versionsText();
}

// SetLanguage lays out again, so the new caption widths are taken into account in the same call.
void Kurven::Init(int LanCode, const QString& LoggerCaption, const QString& BezeichnerCaption) {
    d->kopfLogger->setText(LoggerCaption);
    d->kopfBezeichner->setText(BezeichnerCaption);
    SetLanguage(LanCode);
}

// Appends logger number anzahl + 1 with its curves named from Bezeichnerliste; the count is
// clamped to 0..MaxKurven and a name missing from the list gives an empty text. A new slot is
// built only when every existing one is in use, so after Clear the old widgets and their
// connections are reused in order. The new curves start ticked, or unticked in single-select mode,
// and no Change is emitted.
void Kurven::AddItem(const QString& Name, int BezeichnerZahl, const QStringList& Bezeichnerliste) {
    const int logger = d->anzahl + 1;
    if (d->anzahl == static_cast<int>(d->plaetze.size())) {
        Daten::LoggerPlatz platz;
        platz.name = new QLabel(d->inhalt);
        platz.name->setObjectName(QStringLiteral("lbl_Logger_%1").arg(logger));
        platz.name->setProperty(LoggerEigenschaft, logger);
        // The name label gets the event filter so a left press on it toggles that logger's curves.
        platz.name->installEventFilter(this);
        for (int k = 1; k <= MaxKurven; ++k) {
            auto* box = new QCheckBox(d->inhalt);
            // Object names run logger * 10 + k - 1, e.g. logger 2, curve 1 gives chk_Kurve_20.
            box->setObjectName(QStringLiteral("chk_Kurve_%1").arg(logger * 10 + k - 1));
            box->hide();
            // logger and k are fixed per slot; this matches because slot i is always reused for
            // logger i + 1.
            connect(box, &QCheckBox::clicked, this,
                    [this, logger, k](bool wert) { kurveGeklickt(logger, k, wert); });
            platz.kurven[k - 1] = box;
        }
        d->plaetze.push_back(platz);
    }
    Daten::LoggerPlatz& platz = d->plaetze[d->anzahl];
    platz.kurvenzahl = qBound(0, BezeichnerZahl, MaxKurven);
    platz.name->setText(Name);
    platz.name->show();
    for (int k = 1; k <= MaxKurven; ++k) {
        QCheckBox* box = platz.kurven[k - 1];
        const bool benutzt = k <= platz.kurvenzahl;
        box->setText(benutzt ? Bezeichnerliste.value(k - 1) : QString());
        box->setChecked(benutzt && !d->einzeln);
        box->setVisible(benutzt);
    }
    ++d->anzahl;
    ordneAn();
}

// 1-based indices; false for any logger or curve outside the shown range, so the hidden boxes of a
// spare slot never read as ticked.
bool Kurven::Item(int Loggerindex, int Kurvenindex) const {
    if (Loggerindex < 1 || Loggerindex > d->anzahl) {
        return false;
    }
    const Daten::LoggerPlatz& platz = d->plaetze[Loggerindex - 1];
    if (Kurvenindex < 1 || Kurvenindex > platz.kurvenzahl) {
        return false;
    }
    return platz.kurven[Kurvenindex - 1]->isChecked();
}

// Goes through setzeKurve, so in single-select mode a tick unticks all others; Change only when
// some box changed, so ticking an already ticked curve emits nothing.
void Kurven::setItem(int Loggerindex, int Kurvenindex, bool Wert) {
    if (setzeKurve(Loggerindex, Kurvenindex, Wert)) {
        emit Change();
    }
}

// An unknown code falls back to English through sprachBasis; the new button texts change their
// size hints, hence the relayout.
void Kurven::SetLanguage(int LanCode) {
    d->sprache = choicectl::sprachBasis(LanCode);
    d->alle->setText(choicectl::ladeText(d->sprache + 1));
    d->keine->setText(choicectl::ladeText(d->sprache + 2));
    ordneAn();
}

int Kurven::Loggercount() const {
    return d->anzahl;
}

// 0 for a logger outside 1..anzahl, which also makes the loops in the other methods skip it.
int Kurven::Kurvencount(int Logger) const {
    return Logger >= 1 && Logger <= d->anzahl ? d->plaetze[Logger - 1].kurvenzahl : 0;
}

// Kurvencount already rejects a bad logger, so the slot is indexed only for a valid pair.
QString Kurven::KurvenName(int Logger, int Kurve) const {
    if (Kurve < 1 || Kurve > Kurvencount(Logger)) {
        return {};
    }
    return d->plaetze[Logger - 1].kurven[Kurve - 1]->text();
}

QString Kurven::LoggerName(int Logger) const {
    return Logger >= 1 && Logger <= d->anzahl ? d->plaetze[Logger - 1].name->text() : QString();
}

// Hides and unticks every slot, spares included, without deleting a widget and without emitting
// Change; the next AddItem calls reuse the slots from the first one.
void Kurven::Clear() {
    for (auto& platz : d->plaetze) {
        platz.name->hide();
        platz.kurvenzahl = 0;
        for (QCheckBox* box : platz.kurven) {
            box->setChecked(false);
            box->hide();
        }
    }
    d->anzahl = 0;
    ordneAn();
}

bool Kurven::SingleSelect() const {
    return d->einzeln;
}

// Switching on keeps only the first ticked curve in logger-then-curve order and unticks the rest:
// with curves 1/2 and 2/1 ticked, 2/1 is cleared and Change is emitted once. Switching off changes
// no box. ordneAn runs either way because the buttons' visibility depends on the mode.
void Kurven::setSingleSelect(bool Wert) {
    if (Wert == d->einzeln) {
        return;
    }
    d->einzeln = Wert;
    bool geaendert = false;
    if (Wert) {
        bool erster = true;
        for (int l = 1; l <= d->anzahl; ++l) {
            for (int k = 1; k <= Kurvencount(l); ++k) {
                if (Item(l, k)) {
                    if (!erster) {
                        // setzeKurve with false skips its single-select clearing, so only this box
                        // changes although einzeln is already set.
                        geaendert |= setzeKurve(l, k, false);
                    }
                    erster = false;
                }
            }
        }
    }
    ordneAn();
    if (geaendert) {
        emit Change();
    }
}

// True as soon as any shown curve is ticked; false when there are no loggers.
bool Kurven::ItemSelected() const {
    for (int l = 1; l <= d->anzahl; ++l) {
        for (int k = 1; k <= Kurvencount(l); ++k) {
            if (Item(l, k)) {
                return true;
            }
        }
    }
    return false;
}

QString Kurven::Caption() const {
    return d->kopfLogger->text();
}

void Kurven::setCaption(const QString& Wert) {
    d->kopfLogger->setText(Wert);
    ordneAn();
}

// Both hints return the size from the last ordneAn, which calls updateGeometry so layouts pick up
// a new value.
QSize Kurven::sizeHint() const {
    return d->groesse;
}

QSize Kurven::minimumSizeHint() const {
    return d->groesse;
}

// A left press on a logger name is consumed and toggles that logger's curves; other buttons, other
// events and widgets without LoggerEigenschaft go on to the base class.
bool Kurven::eventFilter(QObject* watched, QEvent* event) {
    const QVariant logger = watched->property(LoggerEigenschaft);
    if (logger.isValid() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        loggerGeklickt(logger.toInt());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A resize only stretches the list and the buttons to the new width; the tree itself is not laid
// out again.
void Kurven::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    platziere();
}

// Font and style changes alter every size hint, so the whole tree is measured again.
void Kurven::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        ordneAn();
    }
}

void Kurven::kurveGeklickt(int logger, int kurve, bool wert) {
    // The box has already changed its own state; in single-select mode a tick clears every other one.
    if (wert && d->einzeln) {
        for (int l = 1; l <= d->anzahl; ++l) {
            for (int k = 1; k <= Kurvencount(l); ++k) {
                if (l != logger || k != kurve) {
                    d->plaetze[l - 1].kurven[k - 1]->setChecked(false);
                }
            }
        }
    }
    // Unlike the setter paths, a click always reports, even an untick that leaves nothing ticked.
    emit Change();
}

// Ignored in single-select mode and for a logger without curves. The new state is the opposite of
// the first curve's and is applied to all: with curves ticked, unticked, ticked, the first is
// ticked, so all three end unticked.
void Kurven::loggerGeklickt(int logger) {
    if (d->einzeln || logger < 1 || logger > d->anzahl) {
        return;
    }
    Daten::LoggerPlatz& platz = d->plaetze[logger - 1];
    if (platz.kurvenzahl == 0) {
        return;
    }
    const bool neu = !platz.kurven[0]->isChecked();
    bool geaendert = false;
    for (int k = 1; k <= platz.kurvenzahl; ++k) {
        geaendert |= setzeKurve(logger, k, neu);
    }
    if (geaendert) {
        emit Change();
    }
}

void Kurven::alleSetzen(bool wert) {
    bool geaendert = false;
    for (int l = 1; l <= d->anzahl; ++l) {
        for (int k = 1; k <= Kurvencount(l); ++k) {
            geaendert |= setzeKurve(l, k, wert);
        }
    }
    if (geaendert) {
        emit Change();
    }
}

// Sets one curve without emitting anything and reports whether any box changed, so callers can
// batch several calls into one Change. In single-select mode a tick first clears every other
// ticked curve. setChecked does not raise QCheckBox::clicked, so kurveGeklickt is not re-entered
// from here.
bool Kurven::setzeKurve(int logger, int kurve, bool wert) {
    if (kurve < 1 || kurve > Kurvencount(logger)) {
        return false;
    }
    bool geaendert = false;
    if (wert && d->einzeln) {
        for (int l = 1; l <= d->anzahl; ++l) {
            for (int k = 1; k <= Kurvencount(l); ++k) {
                QCheckBox* andere = d->plaetze[l - 1].kurven[k - 1];
                if ((l != logger || k != kurve) && andere->isChecked()) {
                    andere->setChecked(false);
                    geaendert = true;
                }
            }
        }
    }
    QCheckBox* box = d->plaetze[logger - 1].kurven[kurve - 1];
    if (box->isChecked() != wert) {
        box->setChecked(wert);
        geaendert = true;
    }
    return geaendert;
}

// Counts the curves of shown loggers only; ordneAn shows the buttons from five upwards.
int Kurven::kurvenGesamt() const {
    int summe = 0;
    for (int l = 1; l <= d->anzahl; ++l) {
        summe += Kurvencount(l);
    }
    return summe;
}

// Lays out the tree top-down in the content widget, then sizes the scroll area and the whole
// control and stores listenTop, listenHoehe and kopfBezeichnerX for platziere.
void Kurven::ordneAn() {
    auto tw = [this](int twips) { return twipsZuPixel(this, twips); };

    // The tree: each logger name, its curves stacked below it and joined by lines.
    QList<QLine> linien;
    int y = tw(Rand);
    int breite = 0;
    for (int l = 1; l <= d->anzahl; ++l) {
        Daten::LoggerPlatz& platz = d->plaetze[l - 1];
        const QSize nameGroesse = platz.name->sizeHint();
        platz.name->setGeometry(tw(Rand), y, nameGroesse.width(), nameGroesse.height());
        breite = qMax(breite, tw(Rand) + nameGroesse.width());
        // The vertical tree line starts right under the logger name.
        const int linieOben = y + nameGroesse.height();
        y += nameGroesse.height() + tw(KurvenAbstand);
        int linieUnten = linieOben;
        for (int k = 1; k <= platz.kurvenzahl; ++k) {
            QCheckBox* box = platz.kurven[k - 1];
            const QSize boxGroesse = box->sizeHint();
            const int x = tw(Rand + KurvenEinzug);
            box->setGeometry(x, y, boxGroesse.width(), boxGroesse.height());
            breite = qMax(breite, x + boxGroesse.width());
            const int mitte = y + boxGroesse.height() / 2;
            // A horizontal stub from the tree line at Rand + LinienX to 40 twips short of the box,
            // at the box's vertical centre.
            linien.append(QLine(tw(Rand + LinienX), mitte, x - tw(40), mitte));
            // The vertical line ends at the last curve's centre, so it does not run past the last
            // stub.
            linieUnten = mitte;
            y += boxGroesse.height() + tw(KurvenAbstand);
        }
        // A logger without curves gets no vertical line.
        if (platz.kurvenzahl > 0) {
            linien.append(QLine(tw(Rand + LinienX), linieOben, tw(Rand + LinienX), linieUnten));
        }
        // y already carries KurvenAbstand from the last row, so only the difference is added: 40 +
        // (80 - 40) gives the 80-twip GruppenAbstand between groups.
        y += tw(GruppenAbstand - KurvenAbstand);
    }
    d->inhalt->setzeLinien(linien);
    // The gap after the last group stays in y, so below the last curve there are GruppenAbstand
    // plus Rand, 140 twips.
    const int inhaltHoehe = y + tw(Rand);
    const int inhaltBreite = breite + tw(Rand);

    // The list area grows with its content up to its maximum, then scrolls.
    const int kopfHoehe = qMax(d->kopfLogger->sizeHint().height(), d->kopfBezeichner->sizeHint().height());
    // The list starts 40 twips below the taller caption; platziere derives the caption height back
    // from listenTop.
    d->listenTop = kopfHoehe + tw(40);
    const int rahmen = 2 * d->liste->frameWidth();
    // E.g. content taller than MaxListenHoehe: the list stops at 3000 twips, rollen is true and
    // the list is widened by the scroll bar so the content is not covered.
    d->listenHoehe = qMin(inhaltHoehe + rahmen, tw(MaxListenHoehe));
    const bool rollen = inhaltHoehe + rahmen > d->listenHoehe;
    const int listenBreite = inhaltBreite + rahmen +
                             (rollen ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0);
    d->inhalt->resize(inhaltBreite, inhaltHoehe);

    // The buttons show only with at least five curves in all and outside single-select mode; with
    // them the control grows by their height and is at least wide enough for both side by side
    // plus Rand.
    const bool knoepfe = !d->einzeln && kurvenGesamt() >= 5;
    d->alle->setVisible(knoepfe);
    d->keine->setVisible(knoepfe);
    const QSize knopf = d->alle->sizeHint().expandedTo(d->keine->sizeHint());

    int hoehe = d->listenTop + d->listenHoehe + tw(FussAbstand);
    // The curve caption starts at the curve column (Rand + KurvenEinzug = 420 twips) or 200 twips
    // past the logger caption's right end, whichever is further right, shifted by the frame to
    // line up with the content inside the scroll area.
    d->kopfBezeichnerX = qMax(tw(Rand + KurvenEinzug), tw(Rand + 200) + d->kopfLogger->sizeHint().width()) +
                         d->liste->frameWidth();
    int gesamtBreite = qMax(listenBreite, d->kopfBezeichnerX + d->kopfBezeichner->sizeHint().width());
    if (knoepfe) {
        hoehe += knopf.height() + tw(FussAbstand);
        gesamtBreite = qMax(gesamtBreite, 2 * knopf.width() + tw(Rand));
    }
    d->groesse = QSize(gesamtBreite, hoehe);
    // updateGeometry tells layouts the hints changed; resize applies the size even without a
    // layout, and platziere is called here because resizing to the same size sends no resize
    // event.
    updateGeometry();
    resize(d->groesse);
    platziere();
}

// Places the parts that depend on the current width: captions over the list, the list across the
// full width, and the two buttons at the left and right edges below it, using the figures stored
// by the last ordneAn.
void Kurven::platziere() {
    auto tw = [this](int twips) { return twipsZuPixel(this, twips); };
    const int kopfHoehe = d->listenTop - tw(40);
    const int rahmen = d->liste->frameWidth();
    // Shifted by the frame width so the caption lines up with the names inside the scroll area.
    d->kopfLogger->setGeometry(tw(Rand) + rahmen, 0, d->kopfLogger->sizeHint().width(), kopfHoehe);
    d->kopfBezeichner->setGeometry(d->kopfBezeichnerX, 0, d->kopfBezeichner->sizeHint().width(), kopfHoehe);
    d->liste->setGeometry(0, d->listenTop, width(), d->listenHoehe);
    d->liste->verticalScrollBar()->setSingleStep(tw(150));
    const int knopfTop = d->listenTop + d->listenHoehe + tw(FussAbstand);
    const QSize knopf = d->alle->sizeHint().expandedTo(d->keine->sizeHint());
    // Each button takes half the width less Rand but never less than its own hint; e.g. 300 pixels
    // wide with Rand as 4 pixels gives 148 each.
    const int knopfBreite = qMax(knopf.width(), (width() - tw(Rand)) / 2);
    d->alle->setGeometry(0, knopfTop, knopfBreite, knopf.height());
    d->keine->setGeometry(width() - knopfBreite, knopfTop, knopfBreite, knopf.height());
}
