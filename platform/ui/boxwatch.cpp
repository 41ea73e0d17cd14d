/*
 * One application-wide event filter tells Waiting of boxes: each program-made show of a modal
 * top-level window counts as a box opened, and each hide of a top-level window, or destruction of
 * a seen modal one, as a box closed; every event still passes on.
 */
#include "boxwatch.h"

#include "waiting.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

class Watch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // A box minimised and shown again by the window system stays the
        // same box: only the program's own show and hide count.
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow())
            return false;
        if (type == QEvent::Hide) {
            Waiting::userBoxClosed(window);
            return false;
        }
        if (!window->isModal())
            return false;
        // Connecting once per window keeps a box shown again from stacking handlers, and a box
        // destroyed without a hide still closes in Waiting.
        if (!m_seen.contains(window)) {
            m_seen.insert(window);
            connect(window, &QObject::destroyed, this, [this, window] {
                m_seen.remove(window);
                Waiting::userBoxClosed(window);
            });
        }
        Waiting::userBoxOpened(window);
        return false;
    }

private:
    QSet<QObject *> m_seen;
};

} // namespace

void BoxWatch::install()
{
    static QPointer<Watch> watch;
    // Installing again, or before the application exists, does nothing.
    if (watch || !qApp)
        return;
    watch = new Watch(qApp);
    qApp->installEventFilter(watch);
}
