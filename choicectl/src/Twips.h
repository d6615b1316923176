#pragma once

#include <QWidget>
#include <QtMath>

namespace choicectl {

// Positions and sizes of the controls are worked out in twips (1/1440 inch)
// and placed in pixels at the widget's logical resolution.
inline int twipsZuPixel(const QWidget* w, int twips) {
    return qRound(twips * w->logicalDpiY() / 1440.0);
}

inline int pixelZuTwips(const QWidget* w, int pixel) {
    return qRound(pixel * 1440.0 / w->logicalDpiY());
}

} // namespace choicectl
