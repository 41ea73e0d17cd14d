/*
 * Keeps the chart table as three parallel row-major vectors: the cell texts, a cached double per
 * cell and a parse state per cell. It also supplies the text and number conversions the
 * calculations use. A cell is parsed only on its first numeric read, and set() resets its state so
 * the next read parses the new text. Each out-of-range index, failed conversion, overflow or zero
 * divisor throws ChartError, which the calling calculation catches.
 */
#include "chartdata.h"

#include "vbruntime.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
// Our own cells hold plain decimal text ("-15", "1234.25", "1E-05"): read
// those directly, and anything else through the runtime's number test.
std::optional<double> parseNumber(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return std::nullopt;
    // Only texts shorter than the 40-byte buffer take the fast path; longer ones go straight to
    // the runtime test.
    if (n < 40) {
        char buf[40];
        bool plain = true;
        for (qsizetype i = 0; i < n && plain; ++i) {
            const char16_t c = text.at(i).unicode();
            plain = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'E' || c == u'e' || c == u'+';
            buf[i] = char(c);
        }
        // from_chars accepts no leading plus sign, so such text is left to the runtime test;
        // buf[0] exists because n is at least 1 here.
        if (plain && buf[0] != '+') {
            double v = 0;
            const auto r = std::from_chars(buf, buf + n, v);
            // The whole text must be consumed: "1-2" stops at the minus sign, so it falls through
            // to the runtime test.
            if (r.ec == std::errc() && r.ptr == buf + n && std::isfinite(v))
                return v;
        }
    }
    return Vb::toNumber(text);
}
} // namespace

void ChartData::erase()
{
    m_cells.clear();
    m_values.clear();
    m_state.clear();
    m_rows = 0;
}

void ChartData::resizeRows(int rows)
{
    if (rows < 0)
        throw ChartError{};
    m_cells.resize(size_t(rows) * Columns);
    m_values.resize(size_t(rows) * Columns);
    // Cells added by growing start Unread; kept cells keep their text and their cached value.
    m_state.resize(size_t(rows) * Columns, Unread);
    m_rows = rows;
}

void ChartData::reserveRows(int rows)
{
    if (rows <= 0)
        return;
    m_cells.reserve(size_t(rows) * Columns);
    m_values.reserve(size_t(rows) * Columns);
    m_state.reserve(size_t(rows) * Columns);
}

size_t ChartData::index(int column, int row) const
{
    if (column < 0 || column >= Columns || row < 0 || row >= m_rows)
        throw ChartError{};
    return size_t(row) * Columns + size_t(column);
}

const QString &ChartData::at(int column, int row) const
{
    return m_cells[index(column, row)];
}

void ChartData::set(int column, int row, const QString &text)
{
    const size_t i = index(column, row);
    m_cells[i] = text;
    m_state[i] = Unread;
}

std::optional<double> ChartData::value(int column, int row) const
{
    const size_t i = index(column, row);
    // The cache vectors are mutable, so a const read may fill them.
    if (m_state[i] == Unread) {
        const auto v = parseNumber(m_cells[i]);
        m_state[i] = v ? Numeric : NotNumeric;
        m_values[i] = v ? *v : 0.0;
    }
    if (m_state[i] != Numeric)
        return std::nullopt;
    return m_values[i];
}

double ChartData::number(int column, int row) const
{
    if (const auto v = value(column, row))
        return *v;
    throw ChartError{};
}

qint32 ChartData::whole(int column, int row) const
{
    return ChartText::toLong(number(column, row));
}

Currency ChartData::currency(int column, int row) const
{
    const double v = number(column, row);
    // At four decimals 9.2e14 becomes 9.2e18, just under the largest 64-bit integer of about
    // 9.22e18.
    if (std::fabs(v) > 9.2e14)
        throw ChartError{};
    return Currency::fromDouble(v);
}

QString ChartText::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw ChartError{};
    if (v == 0.0)
        return QStringLiteral("0");
    // Whole values below 1e15 print as integers, so 102.0 becomes "102"; other values take 15
    // significant digits, so 6666.666666666667 becomes "6666.66666666667".
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(qint64(v));
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    QString out = QString::fromLatin1(buf, r.ptr - buf);
    // The runtime writes the exponent with a capital E (1E-05).
    out.replace(QLatin1Char('e'), QLatin1Char('E'));
    return out;
}

QString ChartText::fromLong(qint64 v)
{
    return QString::number(v);
}

double ChartText::toDouble(const QString &text)
{
    if (const auto n = parseNumber(text))
        return *n;
    throw ChartError{};
}

qint32 ChartText::toLong(const QString &text)
{
    return toLong(toDouble(text));
}

qint32 ChartText::toLong(double v)
{
    const double r = std::nearbyint(v); // halves to even
    // Written in negated form, the test also rejects NaN, which fails both comparisons; before it,
    // 2.5 rounds to 2 and 3.5 to 4.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw ChartError{};
    return qint32(r);
}

qint16 ChartText::toInteger(double v)
{
    const auto r = Vb::CInt(v);
    if (!r)
        throw ChartError{};
    return *r;
}

double ChartText::divide(double a, double b)
{
    // Only an exact zero is an error; a tiny divisor still divides.
    if (b == 0.0)
        throw ChartError{};
    return a / b;
}
