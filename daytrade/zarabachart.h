#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The intraday chart of one stock: its snapshots of the day, each a box from
// the price before the fetch to the price at the fetch, on a time axis from
// 09:00 to 16:00 in hundredths of an hour.
namespace ZarabaChart {

constexpr qint32 kScaleLeft = 900;
constexpr qint32 kScaleWidth = 700;

// "HH:MM" as hundredths of an hour: 09:00 is 900, 09:30 950, 10:05 1008.
// Minutes that are no number leave the hour alone (9); an hour that is no
// number gives 0.
qint32 TimeToScale(const QString &time);

// The read-out slot of a position: the whole part of (x - left + w) / w, the
// fraction cut toward zero; a width of 0 divides by 1.
qint32 slotOf(qint32 x, qint32 width, qint32 left = kScaleLeft);

struct Snapshot
{
    QString time;    // TIME
    QString webTime; // WEB_TIME
    qint32 before = 0; // S_PRICE
    qint32 price = 0;  // E_PRICE
};

struct Day
{
    qint32 high = 0; // H: the highest of both prices
    qint32 low = 0;  // L: the lowest of both prices
    QList<Snapshot> rows; // in TIME order
    // Read-out columns by slot (0 to last): S_PRICE, E_PRICE, TIME, WEB_TIME.
    QList<QStringList> readOut;
};

// Reads the stock's snapshots of `date` (the code and the date are bound) and
// fills the read-out table for slot width `width` ("PriceTime"). A failed read
// gives no rows. The snapshots are cleared only at start-up: a program left
// running over midnight still holds the day before's.
Day load(const QSqlDatabase &db, const QString &code, const QDate &date, qint32 width);

// The box of one snapshot in chart units: from (x, L + H - before) to
// (x + w, L + H - price).
struct Box
{
    qint32 x1, y1, x2, y2;
    int colour; // 0 black (unchanged), 1 red (rise), 2 blue (fall)
};
Box boxOf(const Snapshot &s, const Day &day, qint32 width);

} // namespace ZarabaChart
