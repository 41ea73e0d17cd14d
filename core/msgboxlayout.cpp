/*
 * Plain arithmetic for the message box, with no state. The style is split into its lowest
 * hexadecimal digits for the strip and the picture. windowSize and labelRoom use the same margins
 * (three icon widths across, strip height plus 50 down), so a label sized within labelRoom gives a
 * window that fits the screen. onScreen clamps the window, and the twips helpers place the window
 * and the strip.
 */
#include "msgboxlayout.h"

#include "twips.h"

#include <algorithm>
#include <cmath>

int MsgBoxLayout::stripOf(qint32 style)
{
    // The C++ remainder keeps the sign: 37 (0x25) gives 5, and -3 gives -3.
    return style % 16;
}

int MsgBoxLayout::iconOf(qint32 style)
{
    if (style < 16 || style > 4095)
        return 0;
    // Example: 37 gives 2, while 4096 gives 0 because it is outside the range.
    return (style / 16) % 16;
}

QSize MsgBoxLayout::windowSize(QSize label)
{
    // Example: a 100x40 label gives width max(196, 331) = 331 and height 40 + 25 + 50 = 115.
    const int width = std::max(label.width() + 3 * IconSize, StripWidth + 66);
    const int height = label.height() + StripHeight + 50;
    return {width, height};
}

QSize MsgBoxLayout::labelRoom(QSize screen)
{
    // Clamped to 1, so a very small screen never yields an empty or negative room.
    return {std::max(screen.width() - 3 * IconSize, 1), std::max(screen.height() - StripHeight - 50, 1)};
}

QRect MsgBoxLayout::onScreen(QRect window, QRect screen)
{
    // The right edge is applied first and the left edge last, so a window wider than the screen
    // keeps its left at screen.left().
    const int left = std::max(std::min(window.left(), screen.right() - window.width() + 1), screen.left());
    const int top = std::max(std::min(window.top(), screen.bottom() - window.height() + 1), screen.top());
    window.moveTo(left, top);
    return window;
}

QPoint MsgBoxLayout::windowTwips(QSize windowTwips, QSize screenTwips, qint32 twipLeft, qint32 twipTop)
{
    const auto centred = [](int screen, int window) {
        // Uses the current rounding mode, normally ties to even: a free room of 3 gives 1.5, which
        // rounds to 2; a free room of 1 gives 0.5, which rounds to 0.
        return int(std::nearbyint((double(screen) - double(window)) / 2.0));
    };
    const int left = twipLeft != 0 ? twipLeft : centred(screenTwips.width(), windowTwips.width());
    const int top = twipTop != 0 ? twipTop : centred(screenTwips.height(), windowTwips.height());
    return {left, top};
}

QPoint MsgBoxLayout::stripAt(QSize windowTwips)
{
    // This is half of (window width in pixels minus the strip width), computed in doubles and
    // rounded once at the end.
    const double left =
        (double(windowTwips.width()) - double(Twips::PerPixel) * StripWidth) / 2.0 / Twips::PerPixel;
    const double top = (double(windowTwips.height()) - 1000.0) / Twips::PerPixel + 25.0;
    return {int(std::nearbyint(left)), int(std::nearbyint(top))};
}
