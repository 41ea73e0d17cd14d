#include "pricegrid.h"

#include <QHeaderView>

PriceGrid::PriceGrid(QWidget *parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

int PriceGrid::Row() const
{
    const int r = currentRow();
    return r < 0 ? 0 : r + 1;
}

int PriceGrid::Col() const
{
    const int c = currentColumn();
    return c < 0 ? 0 : c;
}

void PriceGrid::setRow(int row)
{
    setCell(row, Col());
}

void PriceGrid::setCol(int col)
{
    setCell(Row(), col);
}

void PriceGrid::setCell(int row, int col)
{
    if (row < 1 || row > rowCount() || col < 0 || col >= columnCount())
        return;
    setCurrentCell(row - 1, col);
}

QString PriceGrid::TextMatrix(int row, int col) const
{
    if (col < 0 || col >= columnCount())
        return QString();
    if (row == 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *it = item(row - 1, col);
    return it ? it->text() : QString();
}

void PriceGrid::setTopRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    scrollTo(model()->index(row - 1, qMax(0, Col())), QAbstractItemView::PositionAtTop);
}

void PriceGrid::setRedraw(bool on)
{
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}
