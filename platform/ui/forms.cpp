#include "forms.h"

#include "boxwatch.h"
#include "closeguard.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace {
// Raw pointers: a window leaves the list from its destroyed() signal, so the
// list never holds a dead one.
QList<QWidget *> &loaded()
{
    static QList<QWidget *> list;
    return list;
}

const char *const kTagProperty = "Tag";
}

void Forms::load(QWidget *form)
{
    if (!form || loaded().contains(form))
        return;
    // No loaded window goes while code that waits may still use it.
    CloseGuard::install();
    // A box that waits for the user holds no timer run.
    BoxWatch::install();
    loaded().append(form);
    QObject::connect(form, &QObject::destroyed, [form] { loaded().removeAll(form); });
}

void Forms::unload(QWidget *form)
{
    loaded().removeAll(form);
}

bool Forms::isLoaded(const QWidget *form)
{
    return loaded().contains(const_cast<QWidget *>(form));
}

QList<QWidget *> Forms::all()
{
    return loaded();
}

int Forms::count()
{
    return int(loaded().size());
}

QWidget *Forms::at(int index)
{
    return (index >= 0 && index < loaded().size()) ? loaded().at(index) : nullptr;
}

QString Forms::name(const QWidget *form)
{
    return form ? form->objectName() : QString();
}

QString Forms::tag(const QWidget *form)
{
    return form ? form->property(kTagProperty).toString() : QString();
}

void Forms::setTag(QWidget *form, const QString &tag)
{
    if (form)
        form->setProperty(kTagProperty, tag);
}

QString Forms::caption(const QWidget *form)
{
    return form ? form->windowTitle() : QString();
}

QWidget *Forms::activeForm()
{
    QWidget *top = QApplication::activeWindow();
    if (!top)
        return nullptr;
    // A child window's own top-level widget is the frame; the program means the child.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(top))
        return sub->widget() ? sub->widget() : top;
    if (auto *area = top->findChild<QMdiArea *>()) {
        if (QMdiSubWindow *sub = area->activeSubWindow(); sub && sub->widget())
            return sub->widget();
    }
    return top;
}
