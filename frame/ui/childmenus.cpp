/*
 * Swaps the frame menu bar's actions between the frame's own set and the holder widget named by
 * the active child. follow runs on each activation. m_own is captured on leaving the frame's own
 * menus, and m_shown and m_swapped record what is shown.
 */
#include "childmenus.h"

#include <QAction>
#include <QMenuBar>
#include <QWidget>

ChildMenus::ChildMenus(QMenuBar *bar)
    : QObject(bar)
    , m_bar(bar)
{
}

void ChildMenus::follow(QWidget *child)
{
    // A child without the property gives a null holder.
    QWidget *holder = child ? qobject_cast<QWidget *>(child->property("childMenuBar").value<QObject *>()) : nullptr;
    if (m_swapped && holder && holder == m_shown)
        return;
    if (!m_swapped && !holder)
        return;
    // The own set is captured only when leaving it, so moving from child to child keeps it.
    if (!m_swapped)
        m_own = m_bar->actions();
    if (holder) {
        show(holder->actions());
        m_shown = holder;
        m_swapped = true;
        // The child's menus go with it; the frame's own come back. One watch
        // per holder, however often its child is activated.
        if (!holder->property("childMenusWatched").toBool()) {
            holder->setProperty("childMenusWatched", true);
            connect(holder, &QObject::destroyed, this, [this, holder] {
                // The QPointer is already null once the shown holder is destroyed.
                if (m_swapped && (m_shown.isNull() || m_shown == holder))
                    follow(nullptr);
            });
        }
    } else {
        show(m_own);
        m_shown = nullptr;
        m_swapped = false;
    }
}

void ChildMenus::show(const QList<QAction *> &menus)
{
    // removeAction only detaches the actions; they stay owned where they were.
    for (QAction *a : m_bar->actions())
        m_bar->removeAction(a);
    m_bar->addActions(menus);
}
