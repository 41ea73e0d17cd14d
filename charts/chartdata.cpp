#include "chartdata.h"

#include "vbruntime.h"

#include <cmath>
#include <cstdio>

void ChartData::erase()
{
    m_cells.clear();
    m_rows = 0;
}

void ChartData::resizeRows(int rows)
{
    if (rows < 0)
        throw ChartError{};
    m_cells.resize(size_t(rows) * Columns);
    m_rows = rows;
}

const QString &ChartData::at(int column, int row) const
{
    if (column < 0 || column >= Columns || row < 0 || row >= m_rows)
        throw ChartError{};
    return m_cells[size_t(row) * Columns + size_t(column)];
}

QString &ChartData::cell(int column, int row)
{
    if (column < 0 || column >= Columns || row < 0 || row >= m_rows)
        throw ChartError{};
    return m_cells[size_t(row) * Columns + size_t(column)];
}

QString ChartText::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw ChartError{};
    if (v == 0.0)
        return QStringLiteral("0");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return QString::fromLatin1(buf);
}

QString ChartText::fromLong(qint64 v)
{
    return QString::number(v);
}

double ChartText::toDouble(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    // Text written by other hands (a stored change such as "+1,200") goes
    // through the runtime's own number test.
    if (const auto n = Vb::toNumber(text))
        return *n;
    throw ChartError{};
}

qint32 ChartText::toLong(const QString &text)
{
    return toLong(toDouble(text));
}

qint32 ChartText::toLong(double v)
{
    const auto r = Vb::CLng(v);
    if (!r)
        throw ChartError{};
    return *r;
}

qint16 ChartText::toInteger(double v)
{
    const auto r = Vb::CInt(v);
    if (!r)
        throw ChartError{};
    return *r;
}

Currency ChartText::toCurrency(const QString &text)
{
    const double v = toDouble(text);
    if (std::fabs(v) > 9.2e14)
        throw ChartError{};
    return Currency::fromDouble(v);
}

double ChartText::divide(double a, double b)
{
    if (b == 0.0)
        throw ChartError{};
    return a / b;
}
