#pragma once
#include <QStringList>

class QWidget;

// The frame's groups of commands that the child windows switch together as
// they are activated and deactivated: 0 saving the page's stock, 1 copy, cut
// and delete, 2 the commands on a selected stock, 3 page back and forward.
namespace MenuGroups {
QStringList members(int group);
// Enables or disables every entry of the group; a group other than 0 to 3,
// or an entry that cannot be found, changes nothing.
void switchGroup(QWidget *frame, bool enabled, int group);
}
