/*
 * Reads one stock's snapshots of a day from ZARABA and turns them into chart boxes and read-out
 * columns. load must run first: boxOf flips each price against the sum of the high and low that
 * load finds, and load fills the read-out table row by row in TIME order.
 */
#include "zarabachart.h"

#include "database.h"
#include "storagetypes.h"
#include "vbruntime.h"

#include <QSqlQuery>

namespace ZarabaChart {

qint32 TimeToScale(const QString &time)
{
    // Minutes as hundredths of an hour, two digits at least, behind the hour's text.
    QString minutes;
    const QString m = time.mid(3, 2);
    if (Vb::IsNumeric(m)) {
        const double hundredths = Vb::Fix(Vb::toNumber(m).value_or(0) / 60.0 * 100.0);
        // Padded to two digits: 5 minutes gives 8, written "08", so "09:05" reads 908, not 98.
        minutes = QStringLiteral("%1").arg(qint64(hundredths), 2, 10, QLatin1Char('0'));
    }
    return Vb::CLng(time.left(2) + minutes).value_or(0);
}

qint32 slotOf(qint32 x, qint32 width, qint32 left)
{
    const double divisor = width == 0 ? 1 : width;
    // With width 5, x 912 gives 17 / 5, slot 3, and x 890 gives -5 / 5, slot -1.
    return qint32(Vb::Fix(double(qint64(x) - left + width) / divisor));
}

Day load(const QSqlDatabase &db, const QString &code, const QDate &date, qint32 width)
{
    Day day;
    const QVariantList key{code, Storage::fromDate(date)};
    {
        QSqlQuery q(db);
        if (Database::exec(q,
                           QStringLiteral("SELECT MAX(S_PRICE) AS S_MAX,MAX(E_PRICE) AS E_MAX"
                                          ",MIN(S_PRICE) AS S_MIN,MIN(E_PRICE) AS E_MIN"
                                          " FROM ZARABA WHERE SCODE=? AND \"DATE\"=?"),
                           key)
            && q.next()) {
            // A day without rows gives NULL maxima and minima, which read as 0.
            const qint32 sMax = q.value(0).toInt(), eMax = q.value(1).toInt();
            const qint32 sMin = q.value(2).toInt(), eMin = q.value(3).toInt();
            day.high = sMax > eMax ? sMax : eMax;
            day.low = sMin > eMin ? eMin : sMin;
        }
    }
    day.readOut = {QStringList(4)};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Database::exec(q,
                        QStringLiteral("SELECT TIME, WEB_TIME, S_PRICE, E_PRICE FROM ZARABA WHERE SCODE=? AND \"DATE\"=? "
                                       "ORDER BY TIME"),
                        key))
        return day;
    while (q.next()) {
        Snapshot s;
        s.time = q.value(0).toString();
        s.webTime = q.value(1).toString();
        s.before = q.value(2).toInt();
        s.price = q.value(3).toInt();
        day.rows << s;
        const qint32 x = TimeToScale(s.time);
        const qint32 slot = slotOf(x, width);
        // A slot below 0 has no column: the row is drawn, not read out.
        if (slot < 0)
            continue;
        // Columns between readings stay four empty texts, and a later row of the same slot
        // overwrites an earlier one.
        while (day.readOut.size() <= slot)
            day.readOut << QStringList(4);
        // Rows outside 900 to 1600 can still lengthen the table, but their slot is left as it was.
        if (x >= kScaleLeft && x <= kScaleLeft + kScaleWidth)
            day.readOut[slot] = {QString::number(s.before), QString::number(s.price), s.time, s.webTime};
    }
    return day;
}

Box boxOf(const Snapshot &s, const Day &day, qint32 width)
{
    const qint32 x = TimeToScale(s.time);
    // Prices flip within the day's range: with low 100 and high 120, a price of 120 lands at y
    // 100, and a price of 100 at y 120.
    const qint32 top = day.low + day.high;
    return {x, top - s.before, x + width, top - s.price, s.before > s.price ? 2 : s.before < s.price ? 1 : 0};
}

} // namespace ZarabaChart
