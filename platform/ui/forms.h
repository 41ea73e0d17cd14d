#pragma once
#include <QList>
#include <QString>

class QWidget;

// The collection of loaded windows, in load order, as both programs walk it:
// by Name (the window's objectName), Tag and Caption (its title).
//
// A window enters it when it is constructed (Forms::load(this) in its
// constructor, after setting its objectName) and leaves it when it unloads
// (Forms::unload(this) as it closes for good) or, at the latest, when it is
// destroyed. Child windows of the frame register their inner widget, not the
// QMdiSubWindow around it.
namespace Forms {
// Appends the window at the end; a window already loaded keeps its place.
void load(QWidget *form);
// Takes the window out; the others keep their order.
void unload(QWidget *form);
bool isLoaded(const QWidget *form);

// The loaded windows from position 0 to the last.
QList<QWidget *> all();
int count();
QWidget *at(int index); // nullptr outside 0 .. count()-1

QString name(const QWidget *form);
QString tag(const QWidget *form);
void setTag(QWidget *form, const QString &tag);
QString caption(const QWidget *form);

// The active window as the program sees it: the active child window when
// the active top-level window is the frame with a child window active,
// otherwise the active top-level window itself; nullptr when the program
// has no active window.
QWidget *activeForm();
}
