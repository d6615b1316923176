#pragma once

#include <cmath>

// The windows lay out their controls in twips (1/1440 inch), as the program's
// layouts were drawn; each caller converts with the logical resolution it
// draws at (a widget's, or the screen's).
namespace twips {

inline constexpr double ProZoll = 1440.0;

inline int zuPixel(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / ProZoll));
}

inline double ausPixel(double pixel, double dpi) {
    return pixel * ProZoll / dpi;
}

} // namespace twips
