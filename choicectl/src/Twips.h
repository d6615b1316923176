#pragma once

#include <QWidget>
#include <cmath>

#include "twips/Twips.h"

namespace choicectl {

// Positions and sizes of the controls are worked out in twips and placed in
// pixels at the widget's logical resolution.
inline int twipsZuPixel(const QWidget* w, int wert) {
    return twips::zuPixel(wert, w->logicalDpiY());
}

inline int pixelZuTwips(const QWidget* w, int pixel) {
    return static_cast<int>(std::lround(twips::ausPixel(pixel, w->logicalDpiY())));
}

} // namespace choicectl
