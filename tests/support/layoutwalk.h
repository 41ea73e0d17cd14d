#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

// Walks a window as it stands and tells every place where something leaves
// its room, by the widgets' rectangles and the fonts' metrics alone (so it
// holds without a window manager):
// - a control cut by the edge of its parent (one wholly beyond the edge is
//   not shown at all, and a bare label counts as large as its text);
// - a child window of a workspace that does not lie whole inside the
//   workspace's visible area;
// - a text inside a frame (group box) that does not stand inside the room
//   the style gives the frame's contents, so it reaches the frame's lines;
// - a text partly covered by a sibling stacked in front of it (or of one of
//   its containers), so that a part of it shows beside what covers it (a
//   label or bare container without a background of its own covers nothing);
// - a window with a title bar narrower than its title needs
//   (TitleBar::widthFor).
// A fault reads "window/control: what is wrong". `exempt` names controls by
// objectName or "window/objectName", each with the reason; they are skipped.
QStringList layoutFaults(const QWidget *window, const QHash<QString, QString> &exempt = {});
