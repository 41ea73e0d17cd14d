#pragma once
#include "chartmodel.h"

#include <QString>
#include <QVector>
#include <optional>

// The read-out panel's content apart from its labels: which variable rows
// the chart kind and the sub-chart show (caption and the Tag that names the
// value's source), the text of a row's value at a bar, and the bar under a
// pointer position.
namespace ReadOut {

// Variable rows 1 to 10 of the panel.
constexpr int VariableRows = 10;

struct GuidRow
{
    QString caption;
    QString tag;
};

// The rows of the kind (kind index, -1 for none) followed by the rows of the
// sub-chart (index of the technical list, -1 for none); at most nine.
QVector<GuidRow> guidRows(int kind, int tec);

// The text of a variable row's value at `row` for its Tag: a column of the
// chart table cut to its whole part (an empty cell reads 0), or a member of
// the Ichimoku or band row. An overlay row that the overlay does not reach
// reads 0. Nothing for a Tag that names no source (the row keeps its text).
// A cell that is no number is ChartError.
std::optional<QString> guidValue(const QString &tag, int row, const ChartModel &model);

// Texts of the fixed rows (date, open, high, low, close, change, volume):
// columns 1 to 7 of the row, as stored. ChartError outside the table.
QVector<QString> fixedValues(int row, const ChartData &table);

// The row under the pointer at x (the panes' units, five to a bar): the
// first visible row plus the whole bars to x, cut toward zero. Nothing when
// it falls outside the table.
std::optional<int> rowAt(double x, int firstVisibleRow, const ChartData &table);

}
