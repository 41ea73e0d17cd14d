/*
 * Converts program values to and from the database's column values: booleans as 0 or 1, currency
 * through a scaled double, singles narrowed to float, dates as "yyyy-MM-dd" text and date-times as
 * "yyyy-MM-dd HH:mm:ss" text. A null column reads back as false, a default Currency, an invalid
 * date or date-time. The fits checks tell whether a value fits a 16-bit or 32-bit integer column
 * or a text column's length.
 */
#include "storagetypes.h"

#include <optional>

#include <cmath>
#include <cstring>
#include <limits>

Currency Currency::fromDouble(double value)
{
    // std::nearbyint rounds in the current rounding mode, ties to even by default, so a value
    // exactly halfway between two scaled units goes to the even one.
    return fromScaled(qint64(std::nearbyint(value * Scale)));
}

QVariant Storage::fromBool(bool v)
{
    return QVariant(v ? 1 : 0);
}

bool Storage::toBool(const QVariant &v)
{
    if (v.isNull())
        return false;
    // Any non-zero number is true, -1 as much as 1.
    return v.toLongLong() != 0;
}

QVariant Storage::fromCurrency(Currency c)
{
    return QVariant(c.toDouble());
}

Currency Storage::toCurrency(const QVariant &v)
{
    if (v.isNull())
        return {};
    return Currency::fromDouble(v.toDouble());
}

QVariant Storage::fromSingle(double v)
{
    // No column keeps an infinity or NaN: such a value is no number the
    // program can show or reckon with, so it is stored as none.
    const float f = float(v);
    if (!std::isfinite(f))
        return QVariant(QMetaType(QMetaType::Double));
    return QVariant(double(f));
}

QVariant Storage::fromDate(const QDate &d)
{
    if (!d.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // Years of other than four digits go through QDate::toString instead of the digit-by-digit
    // form below.
    if (y < 1000 || y > 9999)
        return QVariant(d.toString(QStringLiteral("yyyy-MM-dd")));
    // Written digit by digit: every stored row carries a date.
    const char16_t text[10] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),       u'-',
                               char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),       u'-',
                               char16_t(u'0' + day / 10),     char16_t(u'0' + day % 10)};
    // For 2024-03-07 the digits are 2024/1000=2, 2024/100%10=0, 2024/10%10=2, 2024%10=4, 3/10=0,
    // 3%10=3, giving "2024-03-07".
    return QVariant(QString(reinterpret_cast<const QChar *>(text), 10));
}

// Writes exactly ten characters and no terminator, so out must hold ten; on false, for an invalid
// date or a year outside 1000 to 9999, out is left untouched.
bool Storage::dateChars(const QDate &d, char *out)
{
    if (!d.isValid())
        return false;
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1000 || y > 9999)
        return false;
    const char text[10] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10),
                           '-',
                           char('0' + m / 10),   char('0' + m % 10),       '-',
                           char('0' + day / 10), char('0' + day % 10)};
    std::memcpy(out, text, sizeof text);
    return true;
}

QVariant Storage::fromDateTime(const QDateTime &t)
{
    if (!t.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

namespace {
// "YYYY-MM-DD" at the start of a text, read straight off its digits (lists
// read thousands of dates); nothing when the text starts otherwise.
template <typename Char>
std::optional<QDate> plainDate(const Char *p, qsizetype n)
{
    // The length is checked before any index, so a short text never reads past its end.
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (p[i] < '0' || p[i] > '9')
            return std::nullopt;
    auto at = [p](int i) { return int(p[i] - '0'); };
    // Any digits in the right places yield a date, even an invalid one such as "2024-13-01", and
    // the caller then returns that invalid date without trying the slower parse.
    return QDate(at(0) * 1000 + at(1) * 100 + at(2) * 10 + at(3), at(5) * 10 + at(6), at(8) * 10 + at(9));
}
} // namespace

QDate Storage::toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    if (const auto d = plainDate(s.utf16(), s.size()))
        return *d;
    // Only text not shaped as "YYYY-MM-DD" at its start reaches this parse of its first ten
    // characters.
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDate Storage::toDate(const char *utf8, int bytes)
{
    if (!utf8)
        return {};
    if (const auto d = plainDate(utf8, bytes))
        return *d;
    return toDate(QVariant(QString::fromUtf8(utf8, bytes)));
}

QDateTime Storage::toDateTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    // A ten-character text is a bare date and is read as that date at midnight.
    if (s.size() == 10)
        return QDateTime(toDate(v), QTime(0, 0));
    return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool Storage::fitsInteger(qint64 v)
{
    // True only within -32768 to 32767.
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}

bool Storage::fitsLong(qint64 v)
{
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

bool Storage::textFits(const QString &v, int size, bool allowEmpty)
{
    if (!allowEmpty && v.isEmpty())
        return false;
    // The size is counted in UTF-16 units, so a character outside the Basic Multilingual Plane
    // counts as two.
    return v.size() <= size;
}
