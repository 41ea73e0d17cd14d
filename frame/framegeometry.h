#pragma once
#include "twips.h"

#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <optional>

// The frame's own size rules, in twips.
namespace FrameGeometry {

// The frame is never smaller than this across and down.
constexpr qint32 minimumWidth = 3000;
constexpr qint32 minimumHeight = 3000;
// The frame's size and the message panel's width as designed.
constexpr qint32 designWidth = 11310;
constexpr qint32 designHeight = 5325;
constexpr qint32 designMessagePanelWidth = 8555;

// The message panel follows the frame's width: the running width grows and
// shrinks with the frame; the panel takes it only while it is 0 or more.
struct MessagePanel
{
    qint32 runningWidth;            // MessagePanelWidth after the change
    std::optional<qint32> applied; // the width the panel takes now, if any
};
MessagePanel followWidth(qint32 messagePanelWidth, qint32 lastWidth, qint32 presentWidth);

// A normal placement brought onto the screen's available area (pixels): a
// frame wider or taller than the area takes the area's width or height, then
// it moves as little as it must to lie wholly inside. A placement that lies
// inside already comes back unchanged. `outer` is the frame with the window
// manager's decorations where they are known.
QRect onScreen(const QRect &outer, const QRect &available);

} // namespace FrameGeometry

// The browser window's layout: the page over an address line with the
// secure-page sign and the progress bar to its right. Twips, from the
// window's outer size.
namespace BrowserLayout {

constexpr qint32 addressHeight = 255;
constexpr qint32 signWidth = 255;       // picSec, covering the sign
constexpr qint32 signImageWidth = 270;  // imgSec
constexpr qint32 progressWidth = 1695;
constexpr qint32 designWidth = 8730;
constexpr qint32 designHeight = 4125;
// The caption and borders that the layout's outer size includes.
constexpr qint32 designChromeWidth = 120;
constexpr qint32 designChromeHeight = 405;

struct Layout
{
    QRect page;     // WebStock
    QRect address;  // txtURL
    QRect cover;    // picSec
    QRect sign;     // imgSec
    QRect progress; // prgNavigate
};
Layout compute(qint32 windowWidth, qint32 windowHeight);

} // namespace BrowserLayout
