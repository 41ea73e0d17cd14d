#pragma once
#include <QString>

class QToolBar;
class mdiKabrelo;

// The four toolbars of the frame's cool bar. Every button runs the command of
// the menu entry that does the same thing, whatever that entry's enabled
// state; the buttons are QActions named after their keys, the drop-down
// entries QActions named after theirs.
namespace FrameToolbars {

// Fills Toolbar, Toolbar1, Toolbar2 and Toolbar3 of the frame with their buttons.
void fill(mdiKabrelo *frame);

// The menu entry whose command a key of a toolbar runs ("" for a key that
// runs nothing there: separators, the faces of most drop-down buttons).
QString commandOf(const QString &toolbar, const QString &key);

// Runs the command of a button's or drop-down entry's key on its toolbar. A
// key found in no table does nothing.
void dispatch(mdiKabrelo *frame, const QString &toolbar, const QString &key);

// The text the customise dialog lists for a button of the browsing toolbar.
QString description(const QString &key);

} // namespace FrameToolbars
