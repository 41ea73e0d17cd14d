#pragma once
#include "storagetypes.h"

#include <QString>
#include <QVector>
#include <optional>
#include <vector>

// The chart table of one chart window: 28 columns of text by rows, oldest row
// first. Whole prices and volumes are plain integer text, computed values the
// text of a double, dates "yyyy/mm/dd"; an empty cell is a value not computed.
//
// Column  0 average of open, high, low, close    14 slow %D        21 OBV / 1000
//         1 date                                  15 %K             22 long RSI
//         2 open  3 high  4 low  5 close          16 carried close  23 (unused)
//         6 change (daily)  7 volume              17 short RSI      24 short RCI
//         8 rights mark (daily)                   18 psychological  25 long RCI
//         9 / 10 short / long close average       19 / 20 short / long volume average
//        11 / 12 close deviation from 9 / 10      26 centre average (bands, watch curve)
//        13 deviation of 9 from 10                27 volume average of the watch curve
class ChartData
{
public:
    static constexpr int Columns = 28;

    bool isEmpty() const { return m_rows == 0; }
    int rowCount() const { return m_rows; }
    // Index of the last row; -1 when the table has no rows.
    int last() const { return m_rows - 1; }
    void erase();
    // Grows or shrinks the table to `rows` rows, keeping the existing ones.
    void resizeRows(int rows);
    // Room for this many rows, so that growing one row at a time up to it
    // moves no cell.
    void reserveRows(int rows);

    // A cell; a column or row outside the table is the calculation's runtime
    // error (ChartError), never a read out of bounds.
    const QString &at(int column, int row) const;
    void set(int column, int row, const QString &text);

    // The value of a cell's text; an empty or non-numeric cell is an error.
    // Each cell's text is converted once and the value kept until the cell
    // is written again, as the calculations read the same cells many times.
    double number(int column, int row) const;
    // The value of a cell whose text passes the number test; nothing otherwise.
    std::optional<double> value(int column, int row) const;
    // The value as a whole number, halves to even; an error beyond 32 bits.
    qint32 whole(int column, int row) const;
    // The value as a four-decimal fixed-point sum term.
    Currency currency(int column, int row) const;

private:
    size_t index(int column, int row) const;

    enum : quint8 { Unread = 0, Numeric = 1, NotNumeric = 2 };
    std::vector<QString> m_cells; // row-major, Columns per row
    mutable std::vector<double> m_values;
    mutable std::vector<quint8> m_state;
    int m_rows = 0;
};

// The runtime error that stops a chart calculation: an empty or non-numeric
// cell converted, an index outside a table, a division by zero, an overflow.
// Each calculation catches it at its own boundary and keeps what it wrote.
struct ChartError
{
};

// The conversions the chart calculations make, each raising ChartError where
// the runtime would stop with an error.
namespace ChartText {
// The text form of a double: up to 15 significant digits, no grouping, no
// trailing zeros, no point for whole values (102, 6666.66666666667, 1E-05).
QString fromDouble(double v);
QString fromLong(qint64 v);
// The value of a cell; an empty or non-numeric text is an error.
double toDouble(const QString &text);
// A cell as a whole number, halves to even; an error beyond 32 bits.
qint32 toLong(const QString &text);
// A whole number from a double, halves to even; an error beyond 32 bits.
qint32 toLong(double v);
// A 16-bit whole number, halves to even.
qint16 toInteger(double v);
// a / b; a zero divisor is an error.
double divide(double a, double b);
}
