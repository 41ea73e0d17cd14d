#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <cmath>

// Window measures are kept in twips, as the program stores and computes them;
// the screen works in pixels at 96 dpi, that is 15 twips to the pixel.
namespace Twips {
constexpr int perPixel = 15;

inline int toPixels(double twips)
{
    return int(std::nearbyint(twips / perPixel));
}
inline qint32 fromPixels(int pixels)
{
    return qint32(pixels) * perPixel;
}
inline QRect toPixels(const QRect &twips)
{
    return QRect(toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()),
                 toPixels(twips.height()));
}
inline QSize toPixels(const QSize &twips)
{
    return QSize(toPixels(twips.width()), toPixels(twips.height()));
}
} // namespace Twips
