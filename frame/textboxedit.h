#pragma once
#include <QString>

// The edit menu's commands on a text box's text. Positions count characters
// from 0 as the box's selection start does: the text before the selection is
// its first `start` characters, the text after it begins at start + length.
namespace TextBoxEdit {

struct Box
{
    QString text;
    int start = 0;  // selection start
    int length = 0; // selection length
};

// The selected text (what cut and copy put on the clipboard).
QString selected(const Box &box);
// Cut and delete: the text before the selection, then the text after it.
QString withoutSelection(const Box &box);
// Paste: the text before the selection, the clipboard's text, then the text
// from the selection start on, so the selected text stays, after the insert.
QString pasted(const Box &box, const QString &clip);

} // namespace TextBoxEdit
