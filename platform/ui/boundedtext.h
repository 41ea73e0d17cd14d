#pragma once
#include <QSize>
#include <QString>

class QFont;

// The text of a message box laid out so that it never needs more room than
// the box can have on its screen. Used by both message boxes.
namespace BoundedText {
// `text` as it shows in `font` within `room` pixels: a line wider than the
// room breaks between words where it can, and anywhere inside a word that is
// longer than the line (a folder path, a run of letters without blanks); the
// lines that the room's height does not hold are left out and the last one
// shown ends in "…". A text that fits comes back unchanged. Only the part of
// the text that could ever show is looked at, so a text of millions of
// characters costs no more than one screenful. `cut`, when given, tells
// whether anything was left out.
QString fit(const QString &text, const QFont &font, QSize room, bool *cut = nullptr);

// Whether a line of `text` holds a run that breaking between words cannot
// bring within `width` pixels in `font` (a file name, a run of digits
// without a blank): a label that wraps at words only would cut it at its
// edge. Only worth asking of a text that `fit` leaves whole.
bool outrunsWordWrap(const QString &text, const QFont &font, int width);
}
