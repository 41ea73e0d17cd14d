#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The sixteen indicator periods of the chart-settings dialog, page by page:
// each box's key, program-wide value and refusal message, and the saver of
// one page.
namespace ChartPeriods {

struct Field
{
    const char *box;      // the text box's name
    const char *key;      // settings key in "Option"
    qint16 *value;        // the program-wide value
    QString message;      // shown when the box holds no period
};

constexpr int PageCount = 7;
// The boxes of page 0 to 6, in test and write order.
QVector<Field> page(int index);

// Saves one page from the texts of its boxes (in page order): every text must
// be a number that fits a period (16 bits, halves to even); at the first that
// is not, its message comes back and nothing is assigned or written. Otherwise
// all values are assigned, then written in order; `written` tells whether the
// store took them all (a failing write leaves the later keys unwritten).
struct Result
{
    bool saved = false;
    QString message; // non-empty: the refusal to show
};
Result savePage(int index, const QStringList &texts);

} // namespace ChartPeriods
