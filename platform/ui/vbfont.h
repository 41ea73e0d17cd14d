#pragma once
#include <QFont>
#include <QString>

class QWidget;

// The faces the windows and printed pages name, as this platform has them.
// Every window and every printed page asks for its fonts here, so one table
// decides which installed face stands in for each named one.
namespace VbFont {

// The installed family that stands in for a named face; a face the table does
// not know is passed on as named.
QString family(const QString &faceName);

// A font of the named face at the given size in points.
QFont font(const QString &faceName, double points, bool bold = false);

// Whether the widget's text shows whole in the widget with its present font:
// a label's text (wrapped when it wraps) inside its contents, a text box's
// text inside its width, a button's caption inside the button.
bool textFits(const QWidget *widget);
// The faces here can run wider or taller than the ones a window was laid out
// for: where the text does not fit, it is set a little smaller, step by step,
// until it does (never below `smallest` points), rather than being clipped.
void fitText(QWidget *widget, double smallest = 6.0);

} // namespace VbFont
