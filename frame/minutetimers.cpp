/*
 * Counts minutes for the frame's two refresh timers and says when each is due; only a due tick
 * sets its counter back to 0.
 */
#include "minutetimers.h"

namespace {
void countMinute(qint16 &minutes)
{
    // The cap keeps the qint16 counter from overflowing.
    if (minutes < 32767)
        ++minutes;
}
}

bool MinuteTimers::insideHours(const QString &now, const QString &updStt, const QString &updEnd)
{
    // With fixed "hh:mm" text, character order is time order: "09:00" <= "10:30" <= "15:00".
    return QString::compare(updStt, now) <= 0 && QString::compare(now, updEnd) <= 0;
}

bool MinuteTimers::boardsDue(qint16 &minutes, qint32 priceUpdate, qint32 priceTime, const QString &now,
                             const QString &updStt, const QString &updEnd)
{
    countMinute(minutes);
    // With priceTime 5, the fifth tick resets the counter even outside the hours, so the count
    // starts over without a refresh.
    if (priceUpdate != 0 || minutes < priceTime)
        return false;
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
