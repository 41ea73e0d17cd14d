#include "waiting.h"

#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

struct Pending
{
    QPointer<QObject> context;
    // Waits for the waits holding this window only; with none, for every wait.
    bool oneWindow = false;
    QPointer<const QObject> window;
    std::function<void()> action;
};

thread_local QList<const Waiting::Scope *> *t_scopes = nullptr;
thread_local QList<Pending> *t_pending = nullptr;

QList<const Waiting::Scope *> &scopes()
{
    if (!t_scopes)
        t_scopes = new QList<const Waiting::Scope *>;
    return *t_scopes;
}

QList<Pending> &pending()
{
    if (!t_pending)
        t_pending = new QList<Pending>;
    return *t_pending;
}

bool due(const Pending &p)
{
    if (p.oneWindow)
        return !p.window || !Waiting::holds(p.window);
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

} // namespace

Waiting::Scope::Scope(QObject *user) : m_everyWindow(user == nullptr), m_user(user)
{
    scopes().append(this);
}

Waiting::Scope::~Scope()
{
    scopes().removeOne(this);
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
    for (const Scope *s : std::as_const(*t_scopes))
        if (s->holds(window))
            return true;
    return false;
}

void Waiting::whenIdle(QObject *context, std::function<void()> action)
{
    pending().append({QPointer<QObject>(context), false, nullptr, std::move(action)});
    runPending();
}

void Waiting::whenFree(const QObject *window, QObject *context, std::function<void()> action)
{
    pending().append({QPointer<QObject>(context), true, QPointer<const QObject>(window), std::move(action)});
    runPending();
}

void Waiting::TimerRun::start(QObject *context, std::function<void()> run)
{
    if (m_running || m_held)
        return;
    if (active()) {
        m_held = true;
        const unsigned generation = m_generation;
        whenIdle(context, [this, context, generation, run = std::move(run)] {
            if (generation != m_generation)
                return;
            m_held = false;
            // Another held run may have started first and be waiting now.
            start(context, run);
        });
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
