#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;
class QWidget;

// A child window with menus of its own (its property "childMenuBar" names a
// widget whose actions are those menus) has them shown in the frame's menu
// bar while it is the active child; the frame's own menus come back when
// another window, or none, is active, and when the child goes.
class ChildMenus : public QObject
{
    Q_OBJECT
public:
    explicit ChildMenus(QMenuBar *bar);
    // The frame's active child has changed to `child` (nothing: none).
    void follow(QWidget *child);
    bool showsChildMenus() const { return m_swapped; }

private:
    void show(const QList<QAction *> &menus);

    QMenuBar *m_bar;
    QList<QAction *> m_own;
    QPointer<QWidget> m_shown;
    bool m_swapped = false;
};
