#pragma once
#include <QRect>
#include <QSize>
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

// Rectangles and sizes laid out in twips, in pixels.
namespace TwipsRect {
inline QRect toPixels(const QRect &twips)
{
    return QRect(Twips::toPixels(twips.x()), Twips::toPixels(twips.y()), Twips::toPixels(twips.width()),
                 Twips::toPixels(twips.height()));
}
inline QRect toPixels(int left, int top, int width, int height)
{
    return toPixels(QRect(left, top, width, height));
}
inline QSize toPixels(const QSize &twips)
{
    return QSize(Twips::toPixels(twips.width()), Twips::toPixels(twips.height()));
}
}
