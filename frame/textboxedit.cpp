/*
 * Builds the edit commands' new text from a box's text and selection. The selection is clamped
 * first, so a stale start or length never reaches left or mid.
 */
#include "textboxedit.h"

#include <algorithm>

namespace {
// The selection clamped to the text, as the box itself keeps it.
void clamp(const TextBoxEdit::Box &box, qsizetype &start, qsizetype &length)
{
    // With text "abcde", start 7 and length 2, this gives start 5 and length 0.
    start = std::clamp<qsizetype>(box.start, 0, box.text.size());
    length = std::clamp<qsizetype>(box.length, 0, box.text.size() - start);
}
} // namespace

QString TextBoxEdit::selected(const Box &box)
{
    qsizetype start, length;
    clamp(box, start, length);
    return box.text.mid(start, length);
}

QString TextBoxEdit::withoutSelection(const Box &box)
{
    qsizetype start, length;
    clamp(box, start, length);
    return box.text.left(start) + box.text.mid(start + length);
}

QString TextBoxEdit::pasted(const Box &box, const QString &clip)
{
    qsizetype start, length;
    clamp(box, start, length);
    return box.text.left(start) + clip + box.text.mid(start);
}
