#pragma once
#include <QRect>
#include <QSize>
#include <QVector>
#include <optional>

// Where the window menu's arrangements put the frame's child windows. Pure
// geometry: the frame hands in what it knows of its windows and applies the
// rectangles that come back.
namespace WindowArrangement {

// The full-size price board, used for the board arrangement when the board
// size in force is unusable (0 or less).
constexpr qint32 fullBoardWidth = 2745;
constexpr qint32 fullBoardHeight = 2000;

// The board arrangement: every window that takes a cell (not the frame, not
// minimised) gets the next cell of a grid of board-sized cells, as many
// columns as whole boards fit across the screen, rows from the top. Measures
// in twips. One entry per window in load order; nothing for a window that
// takes no cell.
QVector<std::optional<QRect>> boardCells(const QVector<bool> &takesCell, qint32 screenWidth,
                                         qint32 bordWidth, qint32 bordHeight);

// The number of columns the board arrangement uses.
qint16 boardColumns(qint32 screenWidth, qint32 bordWidth);

enum class Tile { OneAboveOther, SideBySide };

// The standard tiling of `count` windows over the area (pixels): the rows
// and columns of the square root. Side by side fills columns, the last
// column taking what is left; one above the other fills rows, the last row
// taking what is left.
// `iconBand` is kept free at the bottom for minimised windows.
QVector<QRect> tiled(const QSize &area, int count, Tile kind, int iconBand = 0);

// The cascade of `count` windows over the area (pixels), first to last (the
// last one ends on top): each window one `spacing` (a title bar) further
// right and down than the one before, starting again at the top left after
// as many steps as fit into a third of the area's height; every window is as
// large as the area less those steps, so each is whole and usable.
QVector<QRect> cascaded(const QSize &area, int count, int spacing);

// Where a new child window opens when nothing else places it (pixels): the
// cascade's place for the `index`th window (counting from 0), as for the
// window menu's cascade, but never so far right or down that the window
// reaches past the area's right or bottom edge; a window larger than the area
// opens at the top left.
QPoint newWindowSpot(const QSize &area, const QSize &window, int index, int spacing);

// The icons of minimised windows lined up along the bottom of the area from
// the left, a new row above when a row is full.
QVector<QPoint> iconPositions(const QSize &area, const QVector<QSize> &icons);

} // namespace WindowArrangement
