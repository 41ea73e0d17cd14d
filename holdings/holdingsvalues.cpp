/*
 * Parses and formats the holdings window's numbers and dates. 32-bit arithmetic is checked through
 * toLong; box text is read through the runtime's conversions, with a blank box read as 0. Numbers
 * and dates are written in fixed formats.
 */
#include "holdingsvalues.h"

#include "baspublic.h"
#include "vbruntime.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <limits>

using HoldingsError::Fault;

qint32 HoldingsValues::toLong(qint64 v)
{
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw Fault{};
    return qint32(v);
}

qint32 HoldingsValues::add(qint32 a, qint32 b)
{
    // Widening to 64 bits first means the sum cannot wrap before toLong checks it.
    return toLong(qint64(a) + b);
}

qint32 HoldingsValues::sub(qint32 a, qint32 b)
{
    return toLong(qint64(a) - b);
}

qint32 HoldingsValues::mul(qint32 a, qint32 b)
{
    return toLong(qint64(a) * b);
}

qint32 HoldingsValues::readLong(const QString &text)
{
    if (IsSpace(text))
        return 0;
    const auto v = Vb::CLng(text);
    if (!v)
        throw Fault{};
    return *v;
}

double HoldingsValues::readDouble(const QString &text)
{
    if (IsSpace(text))
        return 0;
    const auto v = Vb::toNumber(text);
    if (!v)
        throw Fault{};
    return *v;
}

QString HoldingsValues::numberText(double v)
{
    // A negative zero also compares equal to 0, so it is written "0", never "-0".
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    return s;
}

QString HoldingsValues::format4(double v)
{
    // Example: 1.23456 scales to 12,346 and is written "1.2346". -0.00004 rounds to 0 and gets no
    // minus sign.
    const double scaled = std::round(std::abs(v) * 10000.0); // halves away from zero
    const qint64 whole = qint64(scaled) / 10000;
    const qint64 frac = qint64(scaled) % 10000;
    QString s = QStringLiteral("%1.%2").arg(whole).arg(frac, 4, 10, QLatin1Char('0'));
    if (v < 0 && scaled != 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString HoldingsValues::thousands(qint64 v)
{
    QString digits = QString::number(v < 0 ? -v : v);
    // Commas go in from the right every three digits: "1234567" gets one at position 4, then at 1,
    // giving "1,234,567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

namespace {
bool wholeNumber(const QString &t, int *value)
{
    // At most nine ASCII digits, so toInt cannot overflow, and signs, inner spaces and other
    // characters are refused.
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (QChar c : t)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    *value = t.toInt();
    return true;
}
}

QDate HoldingsValues::dateOf(const QString &year, const QString &month, const QString &day)
{
    const QString y = year.trimmed(), m = month.trimmed(), d = day.trimmed();
    int yv = 0, mv = 0, dv = 0;
    if (!wholeNumber(y, &yv) || !wholeNumber(m, &mv) || !wholeNumber(d, &dv))
        return {};
    // Only a year of one or two digits is moved: "29" becomes 2029 and "30" becomes 1930. A
    // three-digit text such as "099" stays 99 and is refused below.
    if (y.size() <= 2)
        yv += yv < 30 ? 2000 : 1900;
    if (yv < 100 || yv > 9999)
        return {};
    // QDate itself gives an invalid date for a month or day out of range.
    return QDate(yv, mv, dv);
}

QDate HoldingsValues::dateOf(const QString &joined)
{
    // Exactly two slashes are needed; spaces around each part are allowed because the parts are
    // trimmed.
    const QStringList parts = joined.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    return dateOf(parts[0], parts[1], parts[2]);
}
