#pragma once
#include <QString>
#include <QtGlobal>

// When the frame's two minute timers act. Each tick first counts a minute
// (the counter stops at 32767); the counting goes on while a refresh is
// switched off, so the first tick after switching it on acts at once.
namespace MinuteTimers {

// Inside the trading hours: "UpdStt" <= now <= "UpdEnd", all "hh:mm" text
// compared character by character.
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
