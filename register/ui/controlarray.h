#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

// Controls of one name told apart by their "Index" property, as the program's
// windows carry them (Option1(0) to Option1(3), txtTarget(0) and (1)).
namespace ControlArray {

inline void setIndex(QObject *control, int index)
{
    control->setProperty("Index", index);
}

template<typename T>
T *find(const QObject *window, const QString &name, int index)
{
    for (T *c : window->findChildren<T *>(name))
        if (c->property("Index").isValid() && c->property("Index").toInt() == index)
            return c;
    return nullptr;
}

} // namespace ControlArray
