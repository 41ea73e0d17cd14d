/*
 * Maps the price list's 1-based row addressing onto QTableWidget's 0-based rows, with row 0
 * standing for the header. Row(), setCell() and TextMatrix() do the translation, and out-of-range
 * arguments are ignored or read as empty. When a cell source is set, m_made flags which rows
 * already hold items. paintEvent() and item() fill rows through makeRows() just before use, while
 * TextMatrix() asks m_text directly, so reading text never creates items.
 */
#include "pricegrid.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QSignalBlocker>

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
    // No current cell (-1) reads as 0; table row 4 reads as 5.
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
    // Example: setCell(1, 0) selects table row 0; setCell(0, c) is ignored.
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
    if (m_text)
        return row <= rowCount() ? m_text(row - 1, col) : QString();
    const QTableWidgetItem *it = QTableWidget::item(row - 1, col);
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

QTableWidgetItem *PriceGrid::item(int row, int col) const
{
    // Rows beyond the source's count are read as plain table items.
    if (m_make && row >= 0 && row < int(m_made.size()))
        makeRows(row, row);
    return QTableWidget::item(row, col);
}

void PriceGrid::setCellSource(int rows, ItemMaker make, TextOf text)
{
    m_make = std::move(make);
    m_text = std::move(text);
    // Every row starts unmade; a negative count gives no sourced rows.
    m_made.assign(size_t(qMax(0, rows)), false);
}

void PriceGrid::clearCellSource()
{
    m_make = nullptr;
    m_text = nullptr;
    m_made.clear();
}

void PriceGrid::makeRows(int first, int last) const
{
    // item() is const, yet making items changes the table.
    auto *self = const_cast<PriceGrid *>(this);
    last = qMin(last, int(m_made.size()) - 1);
    const int cols = columnCount();
    // Nothing has been drawn of these rows yet: the table need not hear of
    // each new item.
    const QSignalBlocker quiet(model());
    for (int r = qMax(0, first); r <= last; ++r) {
        if (m_made[size_t(r)])
            continue;
        // Flagged before making, so a row whose maker returns null everywhere is not retried.
        m_made[size_t(r)] = true;
        for (int c = 0; c < cols; ++c)
            if (QTableWidgetItem *it = m_make(r, c))
                self->setItem(r, c, it);
    }
}

void PriceGrid::paintEvent(QPaintEvent *event)
{
    if (m_make && rowCount() > 0) {
        // The rows the repaint reaches; none when it lies below the last.
        const int first = rowAt(event->rect().top());
        const int last = rowAt(event->rect().bottom());
        if (first >= 0)
            makeRows(first, last < 0 ? rowCount() - 1 : last);
    }
    QTableWidget::paintEvent(event);
}
