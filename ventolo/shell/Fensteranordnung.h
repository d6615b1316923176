#pragma once

#include <QRect>

// Where child window `i` of `n` goes when the windows are tiled over
// `flaeche`: side by side in vertical strips, or one above the other.
QRect KachelRechteck(const QRect& flaeche, int i, int n, bool nebeneinander);
