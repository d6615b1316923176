#include "base/frm_WaitProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "base/Texte.h"
#include "base/Twips.h"

namespace {
QPointer<frm_WaitProgress>& geteilt() {
    static QPointer<frm_WaitProgress> f;
    return f;
}
} // namespace

frm_WaitProgress::frm_WaitProgress(QWidget* parent)
    : QDialog(parent), bar_(new QProgressBar(this)), rest_(new QLabel(this)),
      cancelButton_(new QPushButton(this)) {
    setObjectName(QStringLiteral("frm_WaitProgress"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    rest_->setObjectName(QStringLiteral("lbl_Rest"));
    cancelButton_->setObjectName(QStringLiteral("btn_Cancel"));
    cancelButton_->setText(LadeText(201));
    connect(cancelButton_, &QPushButton::clicked, this, &frm_WaitProgress::abbrechen);

    // The remaining-time label and the bar fit into the 450 twips the window
    // has without its Cancel button.
    const int rand = TwipsZuPixel(120);
    const int breite = TwipsZuPixel(4800);
    rest_->setGeometry(rand, TwipsZuPixel(30), breite - 2 * rand, TwipsZuPixel(210));
    bar_->setGeometry(rand, TwipsZuPixel(255), breite - 2 * rand, TwipsZuPixel(165));
    const QSize knopf(TwipsZuPixel(1200), TwipsZuPixel(360));
    cancelButton_->setGeometry((breite - knopf.width()) / 2, TwipsZuPixel(540), knopf.width(),
                               knopf.height());
    setFixedWidth(breite);
    cancel_ = false;
    setShowCancel(false);
}

frm_WaitProgress& frm_WaitProgress::instanz(QWidget* parent) {
    auto& f = geteilt();
    if (f.isNull()) {
        f = new frm_WaitProgress(parent);
        f->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return *f;
}

bool frm_WaitProgress::vorhanden() {
    return !geteilt().isNull();
}

void frm_WaitProgress::entladen() {
    auto& f = geteilt();
    if (!f.isNull()) {
        delete f.data();
        f = nullptr;
    }
}

void frm_WaitProgress::setShowCancel(bool zeigen) {
    cancelButton_->setVisible(zeigen);
    setFixedHeight(zeigen ? cancelButton_->geometry().bottom() + 1 + TwipsZuPixel(100) : TwipsZuPixel(450));
    cancel_ = false;
}

void frm_WaitProgress::setzeFortschritt(int prozent) {
    bar_->setValue(std::clamp(prozent, 0, 100));
}

void frm_WaitProgress::abbrechen() {
    cancel_ = true;
    QCoreApplication::processEvents();
}
