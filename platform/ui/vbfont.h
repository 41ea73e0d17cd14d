#pragma once
#include <QFont>
#include <QString>

// The faces the windows and printed pages name, as this platform has them.
// Every window and every printed page asks for its fonts here, so one table
// decides which installed face stands in for each named one.
namespace VbFont {

// The installed family that stands in for a named face; a face the table does
// not know is passed on as named.
QString family(const QString &faceName);

// A font of the named face at the given size in points.
QFont font(const QString &faceName, double points, bool bold = false);

} // namespace VbFont
