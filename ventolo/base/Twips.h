#pragma once

// Distances given in twips convert with the screen's logical resolution
// (96 dpi when no screen is known).
int TwipsZuPixel(double twips);
double PixelZuTwips(int pixel);
