#pragma once
#include <QColor>
#include <QPalette>
#include <optional>

class QWidget;

// Colour values of the runtime on screen: a plain value is its RGB colour, a
// system colour is the colour of the palette role that plays its part.
namespace VbColor {

struct PaletteSlot
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role that stands for system colour `index`; nothing for a number
// that names no system colour.
std::optional<PaletteSlot> paletteSlot(int index);
// The colour of a runtime value; a system colour is read from `palette`
// (unknown system colours are black, as the system answers for them).
QColor toQColor(qint32 value, const QPalette &palette);
// The same against the application's palette.
QColor toQColor(qint32 value);

// Gives a control its back colour `value`: the field of a text box or a
// drop-down list, the face of any other control. The window style paints a
// drop-down list as a shaded button in the button colour, so a list with a
// back colour of its own paints its text field flat in that colour, as a
// text box does, and its opened list in that colour too.
void applyBackColor(QWidget *control, qint32 value);

}
