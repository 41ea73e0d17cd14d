/*
 * Free helpers with no shared state of their own; only Get_MaxPriceDate reads anything outside its
 * arguments, namely the clock and the open KabuDB connection.
 */
#include "basfunction.h"

#include "clock.h"
#include "database.h"
#include "kabudb.h"
#include "priceyears.h"
#include "storagetypes.h"
#include "tables.h"

#include <QRegularExpression>
#include <QSqlQuery>

qint16 Check_NumKey(qint32 keyAscii)
{
    switch (keyAscii) {
    case 8:
    case 9:
    case 13:
        return qint16(keyAscii);
    default:
        return (keyAscii >= '0' && keyAscii <= '9') ? qint16(keyAscii) : 0;
    }
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

QDate noPriceDate()
{
    return QDate(9999, 12, 31);
}

QDate Get_MaxPriceDate(int *tableYear)
{
    // Set before the database check, so *tableYear holds this year even when no database is open.
    const int year = Clock::today().year();
    if (tableYear)
        *tableYear = year;
    if (!KabuDBIsOpen())
        return zeroDate();
    const PriceYears::LatestDay latest = PriceYears::latestDay(KabuDB(), year);
    switch (latest.state) {
    case PriceYears::LatestDay::State::Found:
        if (tableYear)
            *tableYear = latest.year;
        return latest.day;
    case PriceYears::LatestDay::State::Empty:
        return noPriceDate();
    // Any other state of the lookup gives the zero date.
    default:
        return zeroDate();
    }
}

QString Make_MarketWhere(qint32 marketIndex, qint32 industryIndex, qint32 industryCount, const QString &prefix)
{
    // Entry 0 is never read: the range check below keeps market 0, and any value outside 1 to 4,
    // from adding a market condition.
    static const char *const markets[] = {nullptr, "ONE", "TWO", "NEWTWO", "TENTO"};
    QString where;
    if (marketIndex >= 1 && marketIndex <= 4)
        where = QStringLiteral(" AND %1=1").arg(QLatin1String(markets[marketIndex]));
    // The industry list's last line stands for every industry.
    if (industryIndex == industryCount - 1)
        return where;
    where += QStringLiteral(" AND ");
    // Compiled once and reused on every call.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!prefix.isEmpty() && plainName.match(prefix).hasMatch())
        where += prefix + QLatin1Char('.');
    where += QStringLiteral("GYOUID=%1").arg(qint64(industryIndex) + 1);
    return where;
}

QString Add_BackSlash(const QString &path)
{
    // Only "/" counts as the separator: a path ending in a backslash still gets "/" appended.
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QStringList subChartEntries(qint32 idouTan, qint32 idouCyou)
{
    const QString tan = QString::number(idouTan);
    const QString cyou = QString::number(idouCyou);
    // Periods 5 and 25 give "5日/25日-乖離率", "5日/終値-乖離率" and "25日/終値-乖離率" for the first three
    // entries; the rest are fixed.
    return {tan + QStringLiteral("日/") + cyou + QStringLiteral("日-乖離率"),
            tan + QStringLiteral("日/終値-乖離率"),
            cyou + QStringLiteral("日/終値-乖離率"),
            QStringLiteral("ストキャスティックス"),
            QStringLiteral("RSI"),
            QStringLiteral("サイコロジカルライン"),
            QStringLiteral("OBV"),
            QStringLiteral("RCI"),
            QStringLiteral("Kabrelo Ratio")};
}
