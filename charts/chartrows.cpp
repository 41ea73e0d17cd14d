#include "chartrows.h"

namespace ChartRows {

QDate rowDate(const ChartData &t, int row)
{
    const QString &text = t.at(1, row);
    QDate d = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw ChartError();
    return d;
}

MonthTurns::MonthTurns(const ChartData &t, int first)
{
    const QDate d = rowDate(t, first);
    m_year = d.year();
    m_month = d.month();
}

bool MonthTurns::turns(const ChartData &t, int i, QString *label)
{
    const QDate d = rowDate(t, i);
    if (d.year() != m_year) {
        m_year = d.year();
        m_month = d.month();
        *label = d.toString(QStringLiteral("yy/MM"));
        return true;
    }
    if (d.month() != m_month) {
        m_month = d.month();
        *label = d.toString(QStringLiteral("MM"));
        return true;
    }
    return false;
}

const IchimokuRow &ichimokuAt(const QVector<IchimokuRow> &k, int i)
{
    if (i < 0 || i >= k.size())
        throw ChartError();
    return k[i];
}

} // namespace ChartRows
