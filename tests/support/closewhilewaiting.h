#pragma once
#include <QList>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Closes windows as × does once a page that another window awaits hangs on
// the test portal, and then lets that page come: when the windows are gone,
// or at once when a close was held, so the wait never outlasts the test.
// Lives for the wait (its timer and signals stop with it).
class CloseWhileWaiting
{
public:
    // `waiting` tells when the hanging page is awaited; `release` lets it come.
    CloseWhileWaiting(const QList<QWidget *> &windows, std::function<bool()> waiting, std::function<void()> release)
        : m_waiting(std::move(waiting)), m_release(std::move(release))
    {
        for (QWidget *w : windows) {
            m_windows << w;
            QObject::connect(w, &QObject::destroyed, &m_context, [this] {
                if (++m_gone < m_windows.size())
                    return;
                goneWhileWaiting = m_waiting();
                m_release();
            });
        }
        QObject::connect(&m_user, &QTimer::timeout, &m_context, [this] {
            if (!m_waiting())
                return;
            m_user.stop();
            closedAtOnce = true;
            for (const QPointer<QWidget> &w : std::as_const(m_windows)) {
                auto *sub = w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
                closedAtOnce = (w && (sub ? sub->close() : w->close())) && closedAtOnce;
            }
            if (!closedAtOnce)
                m_release(); // held: only the page can end the wait now
        });
        m_user.start(20);
    }

    bool closedAtOnce = false;     // every close was taken when asked
    bool goneWhileWaiting = false; // every window went while the page was still awaited

private:
    QObject m_context;
    QTimer m_user;
    QList<QPointer<QWidget>> m_windows;
    int m_gone = 0;
    std::function<bool()> m_waiting;
    std::function<void()> m_release;
};
