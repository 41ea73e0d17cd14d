#pragma once

class QWidget;
class mdiKabrelo;

// The frame's edit menu ("編集(&E)"): cut, copy, paste, delete and select all
// in the text box that has the focus in the active window, and the browser's
// search page. While a child window is active, the menu's shortcuts in its
// text boxes run these commands instead of the box's own keys.
namespace EditMenu {
void mnuECut_Click(mdiKabrelo *frame);
void mnuECopy_Click(mdiKabrelo *frame);
void mnuEPaste_Click(mdiKabrelo *frame);
void mnuEDelete_Click(mdiKabrelo *frame);
void mnuEAll_Click(mdiKabrelo *frame);
void mnuEFind_Click(mdiKabrelo *frame);

// The text box (a line or a multi-line box) that has the focus in the active
// child window, or in the frame; nothing when that control is no text box.
QWidget *activeTextBox(mdiKabrelo *frame);

void connect(mdiKabrelo *frame);
}
