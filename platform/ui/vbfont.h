#pragma once
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>

class QWidget;

// The faces the windows and printed pages name, as this platform has them.
// Every window and every printed page asks for its fonts here, so one table
// decides which installed face stands in for each named one.
namespace VbFont {

// The installed family that stands in for a named face; a face the table does
// not know is passed on as named.
QString family(const QString &faceName);

// The rounded gothic among installed faces, each given as its family names
// with the language of each ("en", "ja", or empty), as fontconfig lists them:
// the English name of a face that has "Maru" or "Rounded" in any of its
// names, the first such by name; empty when there is none.
QString roundedFamily(const QList<QList<QPair<QString, QString>>> &faces);

// A font of the named face at the given size in points.
QFont font(const QString &faceName, double points, bool bold = false);

// The font of a form that names none: ＭＳ Ｐゴシック 9 pt. Controls without a
// font of their own take their form's.
QFont formFont();
// Makes formFont the program's default, for every window and control.
void useFormFont();

// The smallest size a text is ever set at to make it fit.
constexpr double smallestPoints = 8.0;

// Whether the widget's text shows whole in the widget with its present font:
// a label's text (wrapped when it wraps) inside its contents, a text box's
// text inside its width, a button's or option's caption beside its mark and
// inside the control, a frame's caption along its top.
bool textFits(const QWidget *widget);
// Where a text does not fit, it is set a little smaller, step by step, until
// it does, but never below `smallest` points: a text that still does not fit
// then needs wrapping or room.
void fitText(QWidget *widget, double smallest = smallestPoints);

} // namespace VbFont
