#pragma once
#include "baschart.h"
#include "chartdata.h"
#include "settingsvalues.h"

#include <QDate>
#include <QString>
#include <QVector>

// What the chart on screen and the chart on paper read alike from the
// table's rows; each surface draws it in its own way.
namespace ChartRows {

// The date of a row ("yyyy/MM/dd" or "yyyy-MM-dd"); any other text is ChartError.
QDate rowDate(const ChartData &t, int row);

// Follows the rows' dates from the first visible row on and tells where a
// new month or year begins, with the label of its separator ("yy/MM" at a
// new year, "MM" at a new month).
class MonthTurns
{
public:
    MonthTurns(const ChartData &t, int first);
    // Whether row i begins a new month; its label in *label when it does.
    bool turns(const ChartData &t, int i, QString *label);

private:
    int m_year = 0;
    int m_month = 0;
};

// Row i of the cloud table; an index outside it is ChartError.
const IchimokuRow &ichimokuAt(const QVector<IchimokuRow> &k, int i);

// The band lines from row `previous` to row `now`, each in its colour, the
// outermost two only with rSigma3; a line whose earlier end is 0 is left out.
template <class Line>
void bandLines(const BandRow &previous, const BandRow &now, bool rSigma3, Line line)
{
    auto one = [&](qint32 from, qint32 to, qint32 color) {
        if (from != 0)
            line(from, to, color);
    };
    if (rSigma3)
        one(previous.Plus3, now.Plus3, ChartSetting.Caves);
    one(previous.Plus2, now.Plus2, ChartSetting.Cavel);
    one(previous.Plus1, now.Plus1, ChartSetting.Cavel);
    one(previous.Center, now.Center, ChartSetting.Ksenkou1);
    one(previous.Minus1, now.Minus1, ChartSetting.Cavel);
    one(previous.Minus2, now.Minus2, ChartSetting.Cavel);
    if (rSigma3)
        one(previous.Minus3, now.Minus3, ChartSetting.Caves);
}

} // namespace ChartRows
