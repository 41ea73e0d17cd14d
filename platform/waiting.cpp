#include "waiting.h"

#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

struct Pending
{
    QPointer<QObject> context;
    std::function<void()> action;
};

thread_local int t_depth = 0;
thread_local QList<Pending> *t_pending = nullptr;

QList<Pending> &pending()
{
    if (!t_pending)
        t_pending = new QList<Pending>;
    return *t_pending;
}

void runPending()
{
    if (t_depth > 0 || !t_pending)
        return;
    const QList<Pending> due = std::exchange(*t_pending, {});
    for (const Pending &p : due)
        if (p.context)
            // From the event loop: the code that has just stopped waiting
            // finishes its own work first.
            QTimer::singleShot(0, p.context.data(), p.action);
}

} // namespace

Waiting::Scope::Scope()
{
    ++t_depth;
}

Waiting::Scope::~Scope()
{
    if (--t_depth == 0)
        runPending();
}

bool Waiting::active()
{
    return t_depth > 0;
}

void Waiting::whenIdle(QObject *context, std::function<void()> action)
{
    pending().append({QPointer<QObject>(context), std::move(action)});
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
