/*
 * Decides when the frame's two minute timers act: each tick bumps a counter that stops at the
 * qint16 limit, then checks the refresh switch and the interval, and only then the trading hours.
 * boardsDue and nikkeiDue follow the same steps and both rely on insideHours, which parses every
 * time through minuteOfDay.
 */
#include "minutetimers.h"

#include <QRegularExpression>

namespace {
void countMinute(qint16 &minutes)
{
    // Stopping at the limit keeps a counter left running for a long time from wrapping to a
    // negative value, which would hold back the next due tick.
    if (minutes < 32767)
        ++minutes;
}
}

int MinuteTimers::minuteOfDay(const QString &text)
{
    // Seconds are matched and range-checked but then dropped: "15:40:59" gives 940, the same as
    // "15:40".
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch())
        return -1;
    const int hours = m.captured(1).toInt(), minutes = m.captured(2).toInt();
    // Examples: "24:00" gives -1, while "9:5" gives 545.
    if (hours > 23 || minutes > 59 || (m.hasCaptured(3) && m.captured(3).toInt() > 59))
        return -1;
    return hours * 60 + minutes;
}

bool MinuteTimers::insideHours(const QString &now, const QString &updStt, const QString &updEnd)
{
    constexpr int defaultStart = 9 * 60, defaultEnd = 15 * 60 + 40;
    const int at = minuteOfDay(now);
    int start = minuteOfDay(updStt), end = minuteOfDay(updEnd);
    if (start < 0)
        start = defaultStart;
    if (end < 0)
        end = defaultEnd;
    // Both bounds are inclusive. With the defaults (540 to 940), "15:40" is inside, and an
    // unreadable `now` is never inside.
    return at >= 0 && start <= at && at <= end;
}

bool MinuteTimers::boardsDue(qint16 &minutes, qint32 priceUpdate, qint32 priceTime, const QString &now,
                             const QString &updStt, const QString &updEnd)
{
    countMinute(minutes);
    if (priceUpdate != 0 || minutes < priceTime)
        return false;
    // The counter is reset before the hours check, so a due tick outside the hours still restarts
    // the interval without acting.
    minutes = 0;
    return insideHours(now, updStt, updEnd);
}

bool MinuteTimers::nikkeiDue(qint16 &minutes, qint32 dowUpdate, bool shown, qint32 dowTime, const QString &now,
                             const QString &updStt, const QString &updEnd)
{
    countMinute(minutes);
    if (dowUpdate != 0 || !shown || minutes < dowTime)
        return false;
    minutes = 0;
    return insideHours(now, updStt, updEnd);
}
