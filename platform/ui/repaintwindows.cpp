#include "repaintwindows.h"

#include <QApplication>
#include <QWidget>

void repaintOpenWindows()
{
    // What the window system has to tell of the closed box first (what it
    // uncovered), but no clicks, keys or timers: the work has not begun, and
    // nothing may start before it or start it twice.
    constexpr auto windowNewsOnly = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
    QCoreApplication::processEvents(windowNewsOnly);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized())
            w->repaint();
    // The pictures reach the screen before the work holds the program.
    QCoreApplication::processEvents(windowNewsOnly);
}
