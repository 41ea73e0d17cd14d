#pragma once
#include <QStringList>

// Switches one group of the frame's commands on or off as child windows open,
// close, take or lose the focus:
//   0  mnuFSave
//   1  mnuECopy, mnuECut, mnuEDelete
//   2  mnuMOnChace, mnuMOffChace, mnuMPage, mnuMzaraba, mnuMchart, mnuMsave,
//      mnuMUpdate, and Toolbar2's buttons 4 to 7 ("Update", "HomePage",
//      "Zaraba", "CChart")
//   3  mnuVModoru, mnuVSusumu
// Any other group does nothing. The frame is the loaded window named
// "mdiKabrelo" (see Forms); its entries are the QActions (or QMenus) with those
// objectNames under it, and the buttons are the actions of its QToolBar
// "Toolbar2" named after their keys (by position when unnamed). A member that
// is missing is skipped; the others are still switched. Without a frame
// nothing happens.
void Set_MenuEnabled(bool enabled, qint32 group);

// The members of a group, as above (empty for an unknown group).
QStringList menuGroupEntries(qint32 group);
QStringList menuGroupButtons(qint32 group);
