#pragma once
#include <QString>
#include <QtGlobal>

// When the frame's two minute timers act. Each tick first counts a minute
// (the counter stops at 32767); the counting goes on while a refresh is
// switched off, so the first tick after switching it on acts at once.
namespace MinuteTimers {

// A time of day as typed ("9:00", "09:00", "9:5", seconds allowed) in
// minutes after midnight; -1 when the text is no time.
int minuteOfDay(const QString &text);

// Inside the trading hours: "UpdStt" <= now <= "UpdEnd", each read as a time
// of day. A setting that is no time counts as its default, "09:00" and
// "15:40".
bool insideHours(const QString &now, const QString &updStt, const QString &updEnd);

// Timer1: the boards are due every `priceTime` minutes while `priceUpdate`
// is 0, inside the hours. A due tick sets the counter back to 0.
bool boardsDue(qint16 &minutes, qint32 priceUpdate, qint32 priceTime, const QString &now,
               const QString &updStt, const QString &updEnd);

// Timer2: the Nikkei average is due every `dowTime` minutes while
// `dowUpdate` is 0 and the title shows it (`shown`), inside the hours.
bool nikkeiDue(qint16 &minutes, qint32 dowUpdate, bool shown, qint32 dowTime, const QString &now,
               const QString &updStt, const QString &updEnd);

} // namespace MinuteTimers
