#pragma once

class QMenuBar;
class QWidget;

// The frame's menu bar: every menu and entry with its name (the objectName
// of both the entry's QAction and, for a menu, its QMenu), caption, shortcut
// and state at start. The hidden pop-up menu "ﾃﾞｲﾄﾚｰﾄﾞ" stands in the bar but
// never shows there.
namespace FrameMenus {
void build(QMenuBar *bar);
}
