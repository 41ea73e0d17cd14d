#include "chartrows.h"

namespace {
// The stored form "yyyy/MM/dd" read digit by digit: a redraw reads every
// row's date, and the general date parser costs more than drawing the bar.
// Anything else (or a day that does not exist) is left to the parser.
QDate storedDate(const QString &text)
{
    if (text.size() != 10 || text[4] != u'/' || text[7] != u'/')
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}
}

namespace ChartRows {

QDate rowDate(const ChartData &t, int row)
{
    const QString &text = t.at(1, row);
    QDate d = storedDate(text);
    if (d.isValid())
        return d;
    d = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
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
