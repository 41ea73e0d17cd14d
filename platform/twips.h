#pragma once
#include <QtGlobal>

// Measures of the windows' runtime: 15 twips to the pixel (96 dots to the
// inch, 1440 twips to the inch).
namespace Twips {
constexpr int perPixel = 15;
// Twips to whole pixels, halves to the even neighbour.
int toPixels(double twips);
// Pixels to twips.
constexpr qint32 fromPixels(int pixels) { return qint32(pixels) * perPixel; }
}
