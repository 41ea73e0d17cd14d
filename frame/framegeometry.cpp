/*
 * Tracks the message panel's width as the frame resizes, brings a window rectangle inside the
 * screen's available area, and places the browser window's controls from its outer size in twips.
 */
#include "framegeometry.h"

FrameGeometry::MessagePanel FrameGeometry::followWidth(qint32 messagePanelWidth, qint32 lastWidth,
                                                       qint32 presentWidth)
{
    MessagePanel result;
    // The running width is kept even when negative: at 100, shrinking the frame by 300 gives -200
    // and no width is applied, and growing it back by 300 returns 100.
    result.runningWidth = messagePanelWidth + (presentWidth - lastWidth);
    if (result.runningWidth >= 0)
        result.applied = result.runningWidth;
    return result;
}

QRect FrameGeometry::onScreen(const QRect &outer, const QRect &available)
{
    if (!available.isValid())
        return outer;
    // The size is bounded first, so the moves that follow can always fit the rectangle inside the
    // area.
    QRect placed(outer.topLeft(), outer.size().boundedTo(available.size()));
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    if (placed.left() < available.left())
        placed.moveLeft(available.left());
    if (placed.top() < available.top())
        placed.moveTop(available.top());
    return placed;
}

BrowserLayout::Layout BrowserLayout::compute(qint32 windowWidth, qint32 windowHeight)
{
    Layout l;
    const qint32 pageWidth = windowWidth - 120;
    // The page takes the height less 680 twips, kept at 1 or more; the design height 4125 gives
    // 3445.
    qint32 pageHeight = windowHeight - 300 - 380;
    if (pageHeight < 1)
        pageHeight = 1;
    l.page = QRect(0, 0, pageWidth, pageHeight);
    // The design width 8730 gives an address line of 8730 - 1695 - 255 - 125 = 6655.
    const qint32 addressWidth = windowWidth - progressWidth - signWidth - 125;
    const qint32 top = pageHeight + 20;
    l.address = QRect(0, top, addressWidth, addressHeight);
    l.cover = QRect(addressWidth, top, signWidth, addressHeight);
    l.sign = QRect(addressWidth, top, signImageWidth, addressHeight);
    l.progress = QRect(addressWidth + signWidth, top, progressWidth, addressHeight);
    return l;
}
