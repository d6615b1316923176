/*
 * Shows a scrollable list of loggers as check boxes, each with its designations as labels in a
 * second column joined to the box by drawn lines, and tells the host through Change when a box is
 * toggled. AddItem fills slots in Daten::plaetze, reused after Clear, and every change of items,
 * captions, font or style goes through ordneAn, which measures and places everything in twips
 * converted to pixels and fixes the control's size; platziere then fits captions and list to the
 * current width. Change comes from each box's toggled signal, so user clicks, label clicks and
 * setItem all report, while AddItem and Clear silence it.
 */
#include "choicectl/Logger.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <array>
#include <vector>

#include "Baumflaeche.h"
#include "Twips.h"
#include "Version.h"

using choicectl::twipsZuPixel;

namespace {

// All constants are twips, converted with twipsZuPixel at the widget's logical DPI.
constexpr int Rand = 60;               // twips around the content
constexpr int BezeichnerAbstand = 100; // between stacked designations
constexpr int GruppenAbstand = 100;    // between one logger's block and the next
constexpr int Spalte = 400;            // from the widest logger box to the designations
constexpr int MaxListenHoehe = 3000;   // beyond this the list scrolls
constexpr int FussAbstand = 10;
// Set on every designation label; eventFilter uses it to find whose box a press on the label
// toggles.
constexpr const char* LoggerEigenschaft = "choicectlLogger";

} // namespace

// Private state; the slots' widgets are children of the content widget, which the scroll area
// takes over.
struct Logger::Daten {
    struct LoggerPlatz {
        QCheckBox* box = nullptr;
        std::array<QLabel*, MaxBezeichner> bezeichner{};
        // Only the first bezeichnerzahl labels are shown and laid out.
        int bezeichnerzahl = 0;
    };

    QLabel* kopfLogger = nullptr;
    QLabel* kopfBezeichner = nullptr;
    QScrollArea* liste = nullptr;
    choicectl::Baumflaeche* inhalt = nullptr;
    // Widgets of removed loggers are kept for reuse: Clear may be called from a
    // host's Change handler while one of them is still delivering its click.
    std::vector<LoggerPlatz> plaetze;
    // Slots in use from the front of plaetze; later slots are hidden spares.
    int anzahl = 0;

    // Top of the scroll area, 40 twips below the taller caption; platziere derives the caption
    // height from it.
    int listenTop = 0;
    int listenHoehe = 0;
    int spalteX = 0; // designation column in the content, pixels
    // Natural size from the last ordneAn, returned by both size hints.
    QSize groesse;
};

// The content scrolls only vertically; ordneAn widens the list by a scroll bar's width when the
// content does not fit.
Logger::Logger(QWidget* parent) : QWidget(parent), d(std::make_unique<Daten>()) {
    d->kopfLogger = new QLabel(this);
    d->kopfLogger->setObjectName(QStringLiteral("lbl_LoggerCaption"));
    d->kopfBezeichner = new QLabel(this);
    d->kopfBezeichner->setObjectName(QStringLiteral("lbl_BezeichnerCaption"));
    d->liste = new QScrollArea(this);
    d->liste->setObjectName(QStringLiteral("fra_Liste"));
    d->liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->inhalt = new choicectl::Baumflaeche;
    d->liste->setWidget(d->inhalt);
    ordneAn();
}

Logger::~Logger() = default;

QString Logger::VersionString() const {
    return choicectl::versionsText();
}

// Appends logger anzahl + 1, unticked, with its designations clamped to 0..MaxBezeichner; a
// missing name in the list gives an empty label. A slot is created only when all existing ones are
// in use, so slot i always belongs to logger i + 1.
void Logger::AddItem(const QString& Name, int BezeichnerZahl, const QStringList& Bezeichnerliste) {
    const int logger = d->anzahl + 1;
    if (d->anzahl == static_cast<int>(d->plaetze.size())) {
        Daten::LoggerPlatz platz;
        platz.box = new QCheckBox(d->inhalt);
        platz.box->setObjectName(QStringLiteral("chk_Logger_%1").arg(logger));
        // Every toggle, by the user, a label press or setItem, raises Change; AddItem and Clear
        // block it.
        connect(platz.box, &QCheckBox::toggled, this, [this] { emit Change(); });
        for (int k = 0; k < MaxBezeichner; ++k) {
            auto* label = new QLabel(d->inhalt);
            // Label names run logger * 10 + k, e.g. logger 3, first designation gives
            // lbl_Bezeichner_30.
            label->setObjectName(QStringLiteral("lbl_Bezeichner_%1").arg(logger * 10 + k));
            label->setProperty(LoggerEigenschaft, logger);
            label->installEventFilter(this);
            label->hide();
            platz.bezeichner[k] = label;
        }
        d->plaetze.push_back(platz);
    }
    Daten::LoggerPlatz& platz = d->plaetze[d->anzahl];
    platz.bezeichnerzahl = qBound(0, BezeichnerZahl, MaxBezeichner);
    {
        // A new entry starts unticked; that is no change of the user's choice.
        const QSignalBlocker still(platz.box);
        platz.box->setChecked(false);
    }
    platz.box->setText(Name);
    platz.box->show();
    for (int k = 0; k < MaxBezeichner; ++k) {
        const bool benutzt = k < platz.bezeichnerzahl;
        platz.bezeichner[k]->setText(benutzt ? Bezeichnerliste.value(k) : QString());
        platz.bezeichner[k]->setVisible(benutzt);
    }
    ++d->anzahl;
    ordneAn();
}

void Logger::Init(const QString& LoggerCaption, const QString& BezeichnerCaption) {
    d->kopfLogger->setText(LoggerCaption);
    d->kopfBezeichner->setText(BezeichnerCaption);
    ordneAn();
}

// 1-based; false outside 1..anzahl, so a hidden spare slot never reads as ticked.
bool Logger::Item(int Index) const {
    return Index >= 1 && Index <= d->anzahl && d->plaetze[Index - 1].box->isChecked();
}

void Logger::setItem(int Index, bool Wert) {
    if (Index >= 1 && Index <= d->anzahl) {
        d->plaetze[Index - 1].box->setChecked(Wert); // raises Change through toggled when it changes
    }
}

// Repaints the content, where the lines are drawn, and the control itself; nothing is laid out
// again.
void Logger::Refresh() {
    d->inhalt->update();
    update();
}

// Unticks and hides all slots with signals blocked, so Clear raises no Change, and keeps the
// widgets for later AddItem calls.
void Logger::Clear() {
    for (auto& platz : d->plaetze) {
        const QSignalBlocker still(platz.box);
        platz.box->setChecked(false);
        platz.box->hide();
        platz.bezeichnerzahl = 0;
        for (QLabel* label : platz.bezeichner) {
            label->hide();
        }
    }
    d->anzahl = 0;
    ordneAn();
}

int Logger::Loggercount() const {
    return d->anzahl;
}

QSize Logger::sizeHint() const {
    return d->groesse;
}

QSize Logger::minimumSizeHint() const {
    return d->groesse;
}

// A left press on a designation label toggles its logger's box, which raises Change through
// toggled; the press is swallowed even when that number is no longer in use after a Clear.
bool Logger::eventFilter(QObject* watched, QEvent* event) {
    const QVariant logger = watched->property(LoggerEigenschaft);
    if (logger.isValid() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const int nr = logger.toInt();
        if (nr >= 1 && nr <= d->anzahl) {
            d->plaetze[nr - 1].box->toggle();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Only the list and captions follow the width; the content layout stays as it is.
void Logger::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    platziere();
}

void Logger::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        ordneAn();
    }
}

// Lays out the two columns, then sizes the scroll area and the control. The designation column
// starts Spalte twips right of the widest logger box or logger caption, and the joining vertical
// line runs halfway, Spalte / 2 = 200 twips left of it.
void Logger::ordneAn() {
    auto tw = [this](int twips) { return twipsZuPixel(this, twips); };

    int boxBreite = 0;
    for (int l = 1; l <= d->anzahl; ++l) {
        boxBreite = qMax(boxBreite, d->plaetze[l - 1].box->sizeHint().width());
    }
    boxBreite = qMax(boxBreite, d->kopfLogger->sizeHint().width());
    d->spalteX = tw(Rand + Spalte) + boxBreite;
    const int linieX = d->spalteX - tw(Spalte / 2);

    // Each logger's designations sit in the second column, the first one level
    // with its box, the others stacked below and joined to the box by lines.
    QList<QLine> linien;
    int y = tw(Rand);
    // The content is at least as wide as the column start plus the designation caption.
    int breite = d->spalteX + d->kopfBezeichner->sizeHint().width();
    for (int l = 1; l <= d->anzahl; ++l) {
        Daten::LoggerPlatz& platz = d->plaetze[l - 1];
        const QSize boxGroesse = platz.box->sizeHint();
        platz.box->setGeometry(tw(Rand), y, boxGroesse.width(), boxGroesse.height());
        const int boxMitte = y + boxGroesse.height() / 2;
        int unten = y + boxGroesse.height();
        // The first label is centred on the box: a 20-pixel box and a 14-pixel label put it 3
        // pixels below the box top.
        int by = y + (boxGroesse.height() - platz.bezeichner[0]->sizeHint().height()) / 2;
        int letzteMitte = boxMitte;
        for (int k = 0; k < platz.bezeichnerzahl; ++k) {
            QLabel* label = platz.bezeichner[k];
            const QSize g = label->sizeHint();
            label->setGeometry(d->spalteX, by, g.width(), g.height());
            breite = qMax(breite, d->spalteX + g.width());
            letzteMitte = by + g.height() / 2;
            linien.append(QLine(linieX, letzteMitte, d->spalteX - tw(40), letzteMitte));
            unten = qMax(unten, by + g.height());
            by += g.height() + tw(BezeichnerAbstand);
        }
        if (platz.bezeichnerzahl > 0) {
            // A line runs from 40 twips past the box to the vertical line at the box centre, and
            // the vertical line goes down to the last label's centre, where the stubs branch off
            // to each label.
            linien.append(QLine(tw(Rand) + boxGroesse.width() + tw(40), boxMitte, linieX, boxMitte));
            linien.append(QLine(linieX, boxMitte, linieX, letzteMitte));
        }
        // The next block starts GruppenAbstand below whichever is lower, the box or its last
        // label.
        y = unten + tw(GruppenAbstand);
    }
    d->inhalt->setzeLinien(linien);
    // Takes back the gap added after the last block and adds the bottom margin: Rand -
    // GruppenAbstand is 60 - 100 = -40 twips.
    const int inhaltHoehe = y + tw(Rand - GruppenAbstand);
    const int inhaltBreite = breite + tw(Rand);

    const int kopfHoehe = qMax(d->kopfLogger->sizeHint().height(), d->kopfBezeichner->sizeHint().height());
    d->listenTop = kopfHoehe + tw(40);
    const int rahmen = 2 * d->liste->frameWidth();
    // Capped at MaxListenHoehe; beyond it the list scrolls and its width grows by the scroll bar.
    d->listenHoehe = qMin(inhaltHoehe + rahmen, tw(MaxListenHoehe));
    const bool rollen = inhaltHoehe + rahmen > d->listenHoehe;
    const int listenBreite = inhaltBreite + rahmen +
                             (rollen ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0);
    d->inhalt->resize(inhaltBreite, inhaltHoehe);

    d->groesse = QSize(listenBreite, d->listenTop + d->listenHoehe + tw(FussAbstand));
    updateGeometry();
    // resize applies the size even without a layout, and platziere runs here because resizing to
    // the same size sends no resize event.
    resize(d->groesse);
    platziere();
}

// Needs listenTop, listenHoehe and spalteX from ordneAn; both captions are shifted by the frame
// width so they line up with the boxes and designations inside the list.
void Logger::platziere() {
    auto tw = [this](int twips) { return twipsZuPixel(this, twips); };
    const int kopfHoehe = d->listenTop - tw(40);
    const int rahmen = d->liste->frameWidth();
    d->kopfLogger->setGeometry(tw(Rand) + rahmen, 0, d->kopfLogger->sizeHint().width(), kopfHoehe);
    d->kopfBezeichner->setGeometry(d->spalteX + rahmen, 0, d->kopfBezeichner->sizeHint().width(), kopfHoehe);
    d->liste->setGeometry(0, d->listenTop, width(), d->listenHoehe);
    // One scroll step moves 150 twips.
    d->liste->verticalScrollBar()->setSingleStep(tw(150));
}
