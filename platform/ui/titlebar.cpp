#include "titlebar.h"

#include <QApplication>
#include <QFontMetrics>

int TitleBar::widthFor(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // The bar is a little higher than its text; its icon and its buttons are
    // square in it, with a margin at either end and between the parts.
    const int bar = fm.height() + 10;
    constexpr int margin = 6;
    constexpr int buttons = 3;
    return margin + bar + margin + fm.horizontalAdvance(title) + margin + buttons * (bar + 2) + margin;
}
