/*
 * Converts between twips and pixels through the twips library, using the primary screen's logical
 * dpi, which is read anew on every call.
 */
#include "base/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include "twips/Twips.h"

namespace {
double logischeDpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s != nullptr ? s->logicalDotsPerInch() : 96.0;
    // A reported dpi of 0 or less also becomes 96.
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

int TwipsZuPixel(double wert) {
    return twips::zuPixel(wert, logischeDpi());
}

double PixelZuTwips(int pixel) {
    return twips::ausPixel(pixel, logischeDpi());
}
