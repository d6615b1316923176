#include "Drucken.h"

#include "DiagrammAnsicht.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace plotctl {

bool druckeDiagramm(DiagrammAnsicht& ansicht, QPainter* painter, double left, double top, double width,
                    double height) {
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
    ansicht.vektorZeichnen(bild, b, h, std::clamp(static_cast<int>(ziel.width()), 100, 8000));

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
    ansicht.neuZeichnen();
    return true;
}

bool druckeDiagramm(DiagrammAnsicht& ansicht, QPrinter* drucker, double left, double top, double width,
                    double height) {
    if (!drucker || (drucker->paintEngine() && drucker->paintEngine()->isActive())) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(drucker)) {
        return false;
    }
    const bool ok = druckeDiagramm(ansicht, &painter, left, top, width, height);
    painter.end();
    return ok;
}

} // namespace plotctl
