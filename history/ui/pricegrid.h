#pragma once
#include <QTableWidget>

// The price list's grid as its commands and the find dialog address it: row
// 0 is the header, data rows count from 1, columns from 0; a current cell
// that can be read and set, a top row, and drawing that can be suspended.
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
};
