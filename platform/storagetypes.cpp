#include "storagetypes.h"

#include <cmath>
#include <limits>

Currency Currency::fromDouble(double value)
{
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
    return QVariant(double(float(v)));
}

QVariant Storage::fromDate(const QDate &d)
{
    if (!d.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return QVariant(d.toString(QStringLiteral("yyyy-MM-dd")));
}

QVariant Storage::fromDateTime(const QDateTime &t)
{
    if (!t.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QDate Storage::toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime Storage::toDateTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString();
    if (s.size() == 10)
        return QDateTime(toDate(v), QTime(0, 0));
    return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool Storage::fitsInteger(qint64 v)
{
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
    return v.size() <= size;
}
