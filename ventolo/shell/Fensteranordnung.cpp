/*
 * Splits the area into n equal strips by integer division, so up to n-1 pixels stay uncovered.
 */
#include "shell/Fensteranordnung.h"

QRect KachelRechteck(const QRect& flaeche, int i, int n, bool nebeneinander) {
    const QRect& r = flaeche;
    if (nebeneinander) {
        return {r.x() + i * r.width() / n, r.y(), r.width() / n, r.height()};
    }
    return {r.x(), r.y() + i * r.height() / n, r.width(), r.height() / n};
}
