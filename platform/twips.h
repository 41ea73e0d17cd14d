#pragma once
#include <QtGlobal>
#include <cmath>

// Measures in twips (1/1440 inch) at the fixed 96 dots per inch the windows
// were laid out for: 15 twips to the pixel across and down.
namespace Twips {
constexpr int PerPixel = 15;

// Twips to whole pixels, halves to even as the runtime rounds.
inline int toPixels(double twips)
{
    return int(std::nearbyint(twips / PerPixel));
}

inline qint32 fromPixels(double pixels)
{
    return qint32(std::nearbyint(pixels * PerPixel));
}
}
