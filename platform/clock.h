#pragma once
#include <QDate>
#include <QDateTime>

// The one source of "now" and "today". Tests pin or advance it; the program
// never reads the system clock anywhere else.
namespace Clock {
QDateTime now();
QDate today();
// Pins the clock to a fixed moment (it then moves only through advance()).
void setFixed(const QDateTime &moment);
// Moves the clock on; with a pinned clock the pinned moment moves, with the
// system clock an offset is added.
void advance(qint64 msecs);
// Back to the system clock.
void reset();
}
