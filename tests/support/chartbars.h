#pragma once
#include "chartmodel.h"

#include <QDate>
#include <QVector>

// One trading day of a test series.
struct Bar
{
    QDate day;
    qint32 open, high, low, close, volume;
};

// The bars in the chart table as the loader leaves them: date, open, high,
// low, close, volume and the close again in the price column.
inline void fillChartTable(ChartModel &m, const QVector<Bar> &bars)
{
    auto &t = m.chartData;
    t.resizeRows(bars.size());
    for (int i = 0; i < bars.size(); ++i) {
        const Bar &b = bars[i];
        t.set(1, i, b.day.toString("yyyy/MM/dd"));
        t.set(2, i, QString::number(b.open));
        t.set(3, i, QString::number(b.high));
        t.set(4, i, QString::number(b.low));
        t.set(5, i, QString::number(b.close));
        t.set(7, i, QString::number(b.volume));
        t.set(16, i, QString::number(b.close));
    }
}
