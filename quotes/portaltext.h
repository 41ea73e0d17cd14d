#pragma once
#include <QString>
#include <QStringView>

// The cell readers of the portal classes. Positions count from 1, as the
// classes hand them on. Every walk ends at the end of the page: a page that
// ends inside a tag, or a cell marker that no ">" follows, gives the empty
// text (or 0) instead of a walk that never ends.
namespace PortalText {

// Whether the page holds `marker` (given in upper case) at index i, with the
// page's ASCII letters compared in upper case. The page is read as code page
// 932, which holds no other character whose upper case is an ASCII letter.
bool upperAt(QStringView page, qsizetype i, QStringView marker);
bool upperAt(QStringView page, qsizetype i, QLatin1StringView marker);

// Each walk takes an optional `end`: when above 0, the first position that
// does not belong to the text walked (the next row of a table); nothing at or
// after it is read, so a walk never takes another row's text.

// The first position at or after `from` where the page, compared without
// regard to the case of ASCII letters, holds `search` (given in upper case)
// wholly before `end`. 0 when there is none.
qint32 find(const QString &page, const QString &search, qint32 from, qint32 end = 0);

// The position just after the next ">" at or after `from` (and before `end`);
// 0 when none.
qint32 afterNextTagEnd(const QString &page, qint32 from, qint32 end = 0);
// The position of the next "<" at or after `from` (and before `end`); 0 when none.
qint32 nextTagStart(const QString &page, qint32 from, qint32 end = 0);

// From `position`, the next cell opened by `marker`: from just after the
// marker's tag, skips on while it stands on "<" or a line feed (each time to just
// after the next ">"), then takes the text up to the next "<", blanks trimmed.
// `position` becomes that "<". No marker (or a page ending first): the empty
// text, `position` unchanged; *found tells the two apart.
// With `end` inside the page, a marker at or after `end` counts as none, and a
// cell whose text would begin there holds the empty text (found; `position`
// just past the marker); a text runs at most up to `end`.
QString cellValue(const QString &page, const QString &marker, qint32 &position, bool *found = nullptr,
                  qint32 end = 0);

// The number of a page text: a whole number (halves to even) when the text is
// numeric, thousands separators and a sign accepted. False when not numeric
// or out of the 32-bit range.
bool wholeNumber(const QString &text, qint32 *value);
// The whole number of a text, 0 when it is not numeric. False when it is
// numeric but beyond the 32-bit range: the parse cannot hold it and fails.
bool numberOrZero(const QString &text, qint32 *value);
// As text, the way the runtime prints a number: 15, -10, 1.5.
QString numberText(double value);

} // namespace PortalText
