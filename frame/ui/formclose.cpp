/*
 * Closes loaded windows found through Forms; a window inside a child frame is closed through that
 * frame. A null window is ignored. unloadAllBut also spares every window that shares keep's name,
 * not only keep itself.
 */
#include "formclose.h"

#include "forms.h"

#include <QMdiSubWindow>
#include <QWidget>

void FormClose::unload(QWidget *form)
{
    if (!form)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        sub->close();
    else
        form->close();
}

void FormClose::unloadNamed(const QString &name)
{
    for (int i = Forms::count() - 1; i >= 0; --i) {
        QWidget *form = Forms::at(i);
        if (form && Forms::name(form) == name)
            unload(form);
    }
}

void FormClose::unloadAllBut(const QWidget *keep)
{
    for (int i = Forms::count() - 1; i >= 0; --i) {
        QWidget *form = Forms::at(i);
        if (form && form != keep && Forms::name(form) != Forms::name(keep))
            unload(form);
    }
}
