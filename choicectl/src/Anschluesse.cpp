#include "choicectl/Anschluesse.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <vector>

#include "Baumflaeche.h"
#include "Twips.h"
#include "Version.h"

using choicectl::twipsZuPixel;

namespace {

constexpr int ObererRand = 60; // first item's top, twips
constexpr int LinkerRand = 60;
constexpr int Abstand = 20;         // between items, and from picture top to label top
constexpr int TextZugabe = 300;     // label width beyond the text
constexpr int KleinerSchritt = 150; // scroll bar small change
constexpr const char* IndexEigenschaft = "choicectlIndex";

} // namespace

struct Anschluesse::Daten {
    struct Eintrag {
        QLabel* bild = nullptr;
        QLabel* text = nullptr;
        bool remote = false;
        int top = 0; // twips, in the unscrolled list
    };

    QScrollArea* rahmen = nullptr;
    choicectl::Baumflaeche* inhalt = nullptr;
    // Item widgets are kept and reused after Clear: a host may clear the list
    // from inside a click or double-click handler of one of them.
    std::vector<Eintrag> eintraege;
    int anzahl = 0;
    int auswahl = 0;
    int laufTop = ObererRand;
};

Anschluesse::Anschluesse(QWidget* parent) : QWidget(parent), d(std::make_unique<Daten>()) {
    setFocusPolicy(Qt::StrongFocus);
    d->rahmen = new QScrollArea(this);
    d->rahmen->setObjectName(QStringLiteral("fra_Liste"));
    d->rahmen->setFocusPolicy(Qt::NoFocus);
    d->rahmen->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->inhalt = new choicectl::Baumflaeche;
    d->rahmen->setWidget(d->inhalt);
    d->rahmen->verticalScrollBar()->setSingleStep(twipsZuPixel(this, KleinerSchritt));
    resize(sizeHint());
}

Anschluesse::~Anschluesse() = default;

QString Anschluesse::VersionString() const {
    return choicectl::versionsText();
}

void Anschluesse::AddItem(const QString& Name, bool Remote) {
    if (d->anzahl == static_cast<int>(d->eintraege.size())) {
        Daten::Eintrag e;
        e.bild = new QLabel(d->inhalt);
        e.text = new QLabel(d->inhalt);
        const int nr = d->anzahl;
        e.bild->setObjectName(QStringLiteral("pic_Anschluss_%1").arg(nr));
        e.text->setObjectName(QStringLiteral("lbl_Anschluss_%1").arg(nr));
        e.bild->setProperty(IndexEigenschaft, nr);
        e.text->setProperty(IndexEigenschaft, nr);
        // The content area paints with the base role; the labels carry their own colours.
        e.text->setBackgroundRole(QPalette::Window);
        e.text->setForegroundRole(QPalette::WindowText);
        e.text->setAutoFillBackground(true);
        e.bild->installEventFilter(this);
        e.text->installEventFilter(this);
        d->eintraege.push_back(e);
    }
    Daten::Eintrag& e = d->eintraege[d->anzahl];
    e.remote = Remote;
    e.text->setText(Name);
    e.text->setToolTip(Name);
    e.bild->setProperty("Tag", QStringLiteral("0"));
    ++d->anzahl;
    ordneAn();
    e.bild->show();
    e.text->show();
    faerbe();
}

bool Anschluesse::Item(int Index) const {
    return Index >= 0 && Index < d->anzahl && Index == d->auswahl;
}

int Anschluesse::ListIndex() const {
    return d->auswahl;
}

void Anschluesse::setListIndex(int Index) {
    if (Index < 0 || Index >= d->anzahl || Index == d->auswahl) {
        return;
    }
    waehle(Index);
    emit Change();
}

void Anschluesse::Refresh() {
    faerbe();
    d->inhalt->update();
    update();
}

void Anschluesse::Clear() {
    for (auto& e : d->eintraege) {
        e.bild->hide();
        e.text->hide();
        e.bild->setProperty("Tag", QStringLiteral("0"));
    }
    d->anzahl = 0;
    d->auswahl = 0;
    d->laufTop = ObererRand;
    faerbe();
    ordneAn();
}

int Anschluesse::ListCount() const {
    return d->anzahl;
}

QString Anschluesse::List(int Index) const {
    if (Index < 0 || Index >= d->anzahl) {
        return {};
    }
    const QString text = d->eintraege[Index].text->text();
    const qsizetype klammer = text.indexOf(QStringLiteral(" ["));
    return klammer < 0 ? text : text.left(klammer);
}

QSize Anschluesse::sizeHint() const {
    return {twipsZuPixel(this, 3000), twipsZuPixel(this, 2000)};
}

bool Anschluesse::eventFilter(QObject* watched, QEvent* event) {
    const QVariant index = watched->property(IndexEigenschaft);
    if (index.isValid() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* maus = static_cast<QMouseEvent*>(event);
        const int nr = index.toInt();
        if (maus->button() == Qt::LeftButton && nr < d->anzahl) {
            setFocus(Qt::MouseFocusReason);
            if (event->type() == QEvent::MouseButtonPress) {
                // A click on the selected item still raises Change: hosts use it as "chosen".
                waehle(nr);
                emit Change();
            } else {
                emit DblClick();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Anschluesse::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ordneAn();
}

void Anschluesse::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        setListIndex(d->auswahl - 1);
        break;
    case Qt::Key_Down:
        setListIndex(d->auswahl + 1);
        break;
    case Qt::Key_Home:
        setListIndex(0);
        break;
    case Qt::Key_End:
        setListIndex(d->anzahl - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Anschluesse::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        faerbe();
    } else if (event->type() == QEvent::FontChange) {
        ordneAn();
    }
}

void Anschluesse::waehle(int index) {
    d->auswahl = index;
    faerbe();
    d->rahmen->ensureWidgetVisible(d->eintraege[index].text, 0, 0);
}

void Anschluesse::faerbe() {
    const QPalette& p = palette();
    for (int i = 0; i < static_cast<int>(d->eintraege.size()); ++i) {
        Daten::Eintrag& e = d->eintraege[i];
        const bool gewaehlt = i < d->anzahl && i == d->auswahl;
        QPalette farben = e.text->palette();
        farben.setColor(QPalette::Window, p.color(gewaehlt ? QPalette::Highlight : QPalette::Base));
        farben.setColor(QPalette::WindowText, p.color(gewaehlt ? QPalette::HighlightedText : QPalette::Text));
        e.text->setPalette(farben);
        e.bild->setProperty("Tag", gewaehlt ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void Anschluesse::ordneAn() {
    // The frame is the control less 20 twips on every side.
    const int rand = twipsZuPixel(this, Abstand / 2);
    d->rahmen->setGeometry(rand, rand, qMax(0, width() - 2 * rand), qMax(0, height() - 2 * rand));

    const int symbolGroesse = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const QIcon lokal = style()->standardIcon(QStyle::SP_ComputerIcon, nullptr, this);
    const QIcon fern = style()->standardIcon(QStyle::SP_DriveNetIcon, nullptr, this);
    // The picture box is at least as high as its label, so that labels never overlap the next item.
    const int bildPixel = qMax(symbolGroesse, fontMetrics().height() + twipsZuPixel(this, Abstand));
    const int bildHoehe = choicectl::pixelZuTwips(this, bildPixel);

    int top = ObererRand;
    int breite = 0;
    for (int i = 0; i < d->anzahl; ++i) {
        Daten::Eintrag& e = d->eintraege[i];
        e.top = top;
        e.bild->setPixmap((e.remote ? fern : lokal).pixmap(symbolGroesse, symbolGroesse));
        e.bild->setAlignment(Qt::AlignCenter);
        e.bild->setGeometry(twipsZuPixel(this, LinkerRand), twipsZuPixel(this, top), symbolGroesse,
                            bildPixel);
        const int textX = twipsZuPixel(this, 2 * LinkerRand) + symbolGroesse;
        const int textBreite =
            e.text->fontMetrics().horizontalAdvance(e.text->text()) + twipsZuPixel(this, TextZugabe);
        e.text->setGeometry(textX, twipsZuPixel(this, top + Abstand), textBreite,
                            e.text->fontMetrics().height());
        breite = qMax(breite, textX + textBreite);
        top += bildHoehe + Abstand;
    }
    d->laufTop = top;

    const QSize sicht = d->rahmen->maximumViewportSize();
    const int inhaltHoehe = twipsZuPixel(this, top);
    const bool rollen = inhaltHoehe > sicht.height();
    const int sichtBreite =
        sicht.width() - (rollen ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0);
    // Fill the visible area when the list is short, so the window colour reaches the frame.
    d->inhalt->resize(qMax(breite + twipsZuPixel(this, LinkerRand), sichtBreite),
                      qMax(inhaltHoehe, sicht.height()));
}
