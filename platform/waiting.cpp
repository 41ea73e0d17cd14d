#include "waiting.h"

#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

enum class Until {
    NoWait,        // every wait has returned
    WindowFree,    // no wait holds the window
    NoRunHolding,  // no wait holds timer runs
};

struct Pending
{
    QPointer<QObject> context;
    Until until = Until::NoWait;
    QPointer<const QObject> window;
    std::function<void()> action;
};

struct Open
{
    const Waiting::Scope *scope;
    quint64 serial;
};

struct Box
{
    const void *box;
    quint64 serial;
};

// Waits and boxes are numbered in the order they open: a wait counts for the
// timer runs only when it opened after the last box that is still up.
thread_local quint64 t_serial = 0;
thread_local QList<Open> *t_scopes = nullptr;
thread_local QList<Box> *t_boxes = nullptr;
thread_local QList<Pending> *t_pending = nullptr;

template <typename T>
QList<T> &listOf(QList<T> *&list)
{
    if (!list)
        list = new QList<T>;
    return *list;
}

quint64 lastBoxSerial()
{
    quint64 last = 0;
    if (t_boxes)
        for (const Box &b : std::as_const(*t_boxes))
            last = std::max(last, b.serial);
    return last;
}

bool due(const Pending &p)
{
    switch (p.until) {
    case Until::WindowFree:
        return !p.window || !Waiting::holds(p.window);
    case Until::NoRunHolding:
        return !Waiting::holdsTimerRuns();
    case Until::NoWait:
        break;
    }
    return !Waiting::active();
}

void runPending()
{
    if (!t_pending || t_pending->isEmpty())
        return;
    QList<Pending> kept;
    const QList<Pending> all = std::exchange(*t_pending, {});
    for (const Pending &p : all) {
        if (!due(p)) {
            kept.append(p);
            continue;
        }
        if (p.context)
            // From the event loop: the code that has just stopped waiting
            // finishes its own work first.
            QTimer::singleShot(0, p.context.data(), p.action);
    }
    kept.append(*t_pending);
    *t_pending = kept;
}

void addPending(Pending p)
{
    listOf(t_pending).append(std::move(p));
    runPending();
}

} // namespace

Waiting::Scope::Scope(QObject *user, Kind kind) : m_kind(kind), m_everyWindow(user == nullptr), m_user(user)
{
    listOf(t_scopes).append({this, ++t_serial});
}

Waiting::Scope::~Scope()
{
    QList<Open> &open = listOf(t_scopes);
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (open.at(i).scope == this) {
            open.removeAt(i);
            break;
        }
    }
    runPending();
}

bool Waiting::Scope::holds(const QObject *window) const
{
    if (m_everyWindow)
        return true;
    for (const QObject *o = m_user.data(); o; o = o->parent())
        if (o == window)
            return true;
    return false;
}

bool Waiting::active()
{
    return t_scopes && !t_scopes->isEmpty();
}

bool Waiting::holds(const QObject *window)
{
    if (!t_scopes)
        return false;
    for (const Open &o : std::as_const(*t_scopes))
        if (o.scope->holds(window))
            return true;
    return false;
}

bool Waiting::holdsTimerRuns()
{
    if (!t_scopes || t_scopes->isEmpty())
        return false;
    const quint64 box = lastBoxSerial();
    for (const Open &o : std::as_const(*t_scopes))
        if (o.serial > box || o.scope->kind() == Scope::Kind::Page)
            return true;
    return false;
}

void Waiting::userBoxOpened(const void *box)
{
    if (!box)
        return;
    userBoxClosed(box);
    listOf(t_boxes).append({box, ++t_serial});
    // The runs held by the waits below the box go now, inside its own loop.
    runPending();
}

void Waiting::userBoxClosed(const void *box)
{
    if (!t_boxes)
        return;
    for (qsizetype i = t_boxes->size() - 1; i >= 0; --i)
        if (t_boxes->at(i).box == box)
            t_boxes->removeAt(i);
}

void Waiting::whenIdle(QObject *context, std::function<void()> action)
{
    addPending({QPointer<QObject>(context), Until::NoWait, nullptr, std::move(action)});
}

void Waiting::whenFree(const QObject *window, QObject *context, std::function<void()> action)
{
    addPending({QPointer<QObject>(context), Until::WindowFree, QPointer<const QObject>(window), std::move(action)});
}

void Waiting::TimerRun::start(QObject *context, std::function<void()> run)
{
    if (m_running || m_held)
        return;
    if (holdsTimerRuns()) {
        m_held = true;
        const unsigned generation = m_generation;
        addPending({QPointer<QObject>(context), Until::NoRunHolding, nullptr,
                    [this, context, generation, run = std::move(run)] {
                        if (generation != m_generation)
                            return;
                        m_held = false;
                        // Another held run may have started first and be
                        // waiting now, or the box that let it go be gone.
                        start(context, run);
                    }});
        return;
    }
    m_running = true;
    run();
    m_running = false;
}

void Waiting::TimerRun::drop()
{
    ++m_generation;
    m_held = false;
}
