#pragma once
#include <QDate>
#include <QDateTime>
#include <functional>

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
// Back to the system clock (and the plain nap).
void reset();

// A short rest inside a loop that waits for the clock: the thread sleeps, or,
// with a pinned clock, the pinned moment moves on instead.
void nap(qint64 msecs);
// Replaces what a nap does (a test watches the waiting loop and moves the
// clock itself); empty gives the plain nap back.
void setNap(std::function<void(qint64 msecs)> nap);
}
