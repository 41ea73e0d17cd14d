/*
 * Holds one clock state behind a mutex: either pinned to a moment, or the system time plus an
 * accumulated offset. Every reader goes through now(), and advance() moves whichever of the two is
 * in force. A nap either runs a replacement hook, moves the pinned moment, or really sleeps.
 */
#include "clock.h"

#include <QThread>

#include <atomic>
#include <mutex>

namespace {
std::mutex g_lock;
bool g_fixed = false;
QDateTime g_moment;
qint64 g_offset = 0;
std::function<void(qint64)> g_nap;
}

QDateTime Clock::now()
{
    std::lock_guard guard(g_lock);
    if (g_fixed)
        return g_moment;
    // Moving a local time, even by nothing, converts it through the time
    // zone again; the program reads the clock at every stored quote.
    if (g_offset == 0)
        return QDateTime::currentDateTime();
    return QDateTime::currentDateTime().addMSecs(g_offset);
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setFixed(const QDateTime &moment)
{
    std::lock_guard guard(g_lock);
    g_fixed = true;
    g_moment = moment;
}

void Clock::advance(qint64 msecs)
{
    std::lock_guard guard(g_lock);
    if (g_fixed)
        g_moment = g_moment.addMSecs(msecs);
    else
        g_offset += msecs;
}

void Clock::reset()
{
    std::lock_guard guard(g_lock);
    // g_moment is left as it stands; it is read only after setFixed() overwrites it.
    g_fixed = false;
    g_offset = 0;
    g_nap = nullptr;
}

void Clock::nap(qint64 msecs)
{
    // The hook and flag are copied under the lock and used outside it, because a hook that calls
    // advance() would otherwise lock the non-recursive mutex twice.
    std::function<void(qint64)> nap;
    bool fixed;
    {
        std::lock_guard guard(g_lock);
        nap = g_nap;
        fixed = g_fixed;
    }
    if (nap)
        nap(msecs);
    else if (fixed)
        advance(msecs);
    else
        QThread::msleep(quint64(std::max<qint64>(msecs, 0)));
}

void Clock::setNap(std::function<void(qint64)> nap)
{
    std::lock_guard guard(g_lock);
    g_nap = std::move(nap);
}
