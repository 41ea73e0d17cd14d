#include "windowarrangement.h"

#include <QPoint>
#include <algorithm>
#include <cmath>
#include <limits>

qint16 WindowArrangement::boardColumns(qint32 screenWidth, qint32 bordWidth)
{
    if (bordWidth <= 0)
        bordWidth = fullBoardWidth;
    const double columns = std::floor(double(screenWidth) / double(bordWidth));
    // A screen narrower than one board still shows one column; a number of
    // columns beyond the 16-bit range cannot come from a board size of 1 twip
    // or more, but is kept in range all the same.
    if (columns < 1)
        return 1;
    if (columns > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    return qint16(columns);
}

QVector<std::optional<QRect>> WindowArrangement::boardCells(const QVector<bool> &takesCell,
                                                            qint32 screenWidth, qint32 bordWidth,
                                                            qint32 bordHeight)
{
    // A board size of 0 would divide the screen by nothing: arrange full-size
    // boards instead.
    if (bordWidth <= 0 || bordHeight <= 0) {
        bordWidth = fullBoardWidth;
        bordHeight = fullBoardHeight;
    }
    const qint32 columns = boardColumns(screenWidth, bordWidth);
    QVector<std::optional<QRect>> cells;
    cells.reserve(takesCell.size());
    qint32 k = 0;
    for (bool takes : takesCell) {
        if (!takes) {
            cells.append(std::nullopt);
            continue;
        }
        cells.append(QRect((k % columns) * bordWidth, (k / columns) * bordHeight, bordWidth, bordHeight));
        ++k;
    }
    return cells;
}

QVector<QRect> WindowArrangement::tiled(const QSize &area, int count, Tile kind, int iconBand)
{
    QVector<QRect> rects;
    if (count <= 0)
        return rects;
    int height = area.height();
    if (iconBand > 0 && height - iconBand > iconBand)
        height -= iconBand;
    // Side by side fills columns from the left, the last column taking what
    // is left; one above the other is the same with rows and columns
    // exchanged: rows from the top, the last row taking what is left.
    const bool across = kind == Tile::SideBySide;
    const int width = across ? area.width() : height;
    const int depth = across ? height : area.width();
    int rows = int(std::sqrt(double(count)));
    const int columns = count / rows;
    const int xsize = width / columns;
    int ysize = depth / rows;
    int x = 0;
    int placed = 0;
    for (int c = 1; c <= columns && placed < count; ++c) {
        if (c == columns) {
            rows = count - placed;
            ysize = depth / rows;
        }
        int y = 0;
        for (int r = 1; r <= rows && placed < count; ++r, ++placed) {
            rects.append(across ? QRect(x, y, xsize, ysize) : QRect(y, x, ysize, xsize));
            y += ysize;
        }
        x += xsize;
    }
    return rects;
}

QVector<QRect> WindowArrangement::cascaded(const QSize &area, int count, int spacing)
{
    QVector<QRect> rects;
    if (count <= 0)
        return rects;
    spacing = std::max(spacing, 1);
    const int steps = std::max(area.height() / (3 * spacing), 0);
    const QSize size(std::max(area.width() - spacing * steps, 1), std::max(area.height() - spacing * steps, 1));
    for (int n = 0; n < count; ++n) {
        const int offset = spacing * (n % (steps + 1));
        rects.append(QRect(QPoint(offset, offset), size));
    }
    return rects;
}

QPoint WindowArrangement::newWindowSpot(const QSize &area, const QSize &window, int index, int spacing)
{
    spacing = std::max(spacing, 1);
    const int room = std::min(area.width() - window.width(), area.height() - window.height());
    const int steps = std::clamp(std::min(area.height() / (3 * spacing), room / spacing), 0, area.height());
    const int offset = spacing * (std::max(index, 0) % (steps + 1));
    return {offset, offset};
}

QVector<QPoint> WindowArrangement::iconPositions(const QSize &area, const QVector<QSize> &icons)
{
    QVector<QPoint> positions;
    int x = 0;
    int rowBottom = area.height();
    int rowHeight = 0;
    for (const QSize &icon : icons) {
        if (x > 0 && x + icon.width() > area.width()) {
            x = 0;
            rowBottom -= rowHeight;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, icon.height());
        positions.append(QPoint(x, rowBottom - icon.height()));
        x += icon.width();
    }
    return positions;
}
