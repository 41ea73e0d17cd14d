#pragma once
#include <QString>

// The room a window's title bar needs. The window manager draws the bar with
// its own font and buttons, which the program cannot ask for; the bar is
// taken as the title in the program's font, bold, beside the window's icon
// and the three buttons a bar carries at most, each as wide as the bar is
// high. A window at least this wide shows its title whole.
namespace TitleBar {
int widthFor(const QString &title);
}
