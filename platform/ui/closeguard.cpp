#include "closeguard.h"

#include "forms.h"
#include "netfetch.h"
#include "waiting.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {

class Guard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !Waiting::active() || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        QWidget *form = window;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window))
            form = sub->widget();
        if (!form || !Forms::isLoaded(form) || window->isModal() || form->property("closesAfterWaits").toBool())
            return false;
        // Only the waits whose code uses this window hold its close; another
        // window's page on the way does not.
        if (!Waiting::holds(form))
            return false;
        event->ignore();
        // A page of the window's own on the way would hold the close until
        // its time-out: it is given up now, as a cancel would, and the window
        // goes as soon as the waits holding it have returned.
        NetFetch::cancelWaitingIn(window);
        if (!m_held.contains(window)) {
            m_held << window;
            Waiting::whenFree(form, window, [this, window] {
                m_held.removeAll(window);
                window->close();
            });
        }
        return true;
    }

private:
    QList<QPointer<QWidget>> m_held;
};

} // namespace

void CloseGuard::install()
{
    static QPointer<Guard> guard;
    if (guard || !qApp)
        return;
    guard = new Guard(qApp);
    qApp->installEventFilter(guard);
}
