#include "base/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
double logischeDpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s != nullptr ? s->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

int TwipsZuPixel(double twips) {
    return static_cast<int>(std::lround(twips * logischeDpi() / 1440.0));
}

double PixelZuTwips(int pixel) {
    return pixel * 1440.0 / logischeDpi();
}
