#pragma once
#include <QTableWidget>
#include <functional>
#include <vector>

// The price list's grid as its commands and the find dialog address it: row
// 0 is the header, data rows count from 1, columns from 0; a current cell
// that can be read and set, a top row, and drawing that can be suspended.
// Its cells are either set one by one, or given on demand by a cell source:
// then a row's items are made only when the row is drawn or asked for, so a
// list of thousands of rows is filled at once.
class PriceGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit PriceGrid(QWidget *parent = nullptr);

    int Rows() const { return rowCount() + 1; }
    int Cols() const { return columnCount(); }
    // The current row (0 the header, when no data row is current) and column.
    int Row() const;
    int Col() const;
    void setRow(int row);
    void setCol(int col);
    void setCell(int row, int col);
    // The text of the current cell, and of any cell.
    QString Text() const { return TextMatrix(Row(), Col()); }
    QString TextMatrix(int row, int col) const;
    void setTopRow(int row);
    void setRedraw(bool on);

    // The item of a data cell (counted from 0 as the table counts them),
    // made first when a cell source gives it.
    QTableWidgetItem *item(int row, int col) const;
    // Gives `rows` data rows on demand: `make` the item of a cell, `text` its
    // text without an item. No source (the default, or after clearCellSource)
    // leaves the items as they are set.
    using ItemMaker = std::function<QTableWidgetItem *(int row, int col)>;
    using TextOf = std::function<QString(int row, int col)>;
    void setCellSource(int rows, ItemMaker make, TextOf text);
    void clearCellSource();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Makes the items of rows first to last (0-based) not made yet.
    void makeRows(int first, int last) const;
    ItemMaker m_make;
    TextOf m_text;
    mutable std::vector<bool> m_made;
};
