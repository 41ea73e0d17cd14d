#include "repaintwindows.h"

#include <QApplication>
#include <QWidget>

void repaintOpenWindows()
{
    // The window system's news of the closed box first (what it uncovered),
    // but no clicks or keys: the work has not begun and must not begin twice.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized())
            w->repaint();
    // The pictures reach the screen before the work holds the program.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
