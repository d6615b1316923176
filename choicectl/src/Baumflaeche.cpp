#include "Baumflaeche.h"

#include <QPainter>

namespace choicectl {

Baumflaeche::Baumflaeche(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void Baumflaeche::setzeLinien(QList<QLine> linien) {
    linien_ = std::move(linien);
    update();
}

void Baumflaeche::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.drawLines(linien_);
}

} // namespace choicectl
