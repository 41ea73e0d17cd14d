#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// What a message shows of a text it quotes (a line of a file, a value read
// from a file, a page or the database, a file's name): at most `limit`
// characters, then "…" when the text goes on, and every character that
// would not show as itself as "?": the control characters (below 0x20, 0x7F
// to 0x9F: a stray byte 0x80 of a damaged file reads as U+0080), the format
// characters (a right-to-left override would turn the rest of the message
// round) and the line and paragraph separators. The cut never falls inside a
// character as it shows: a character beyond the plane of the common
// characters, a letter with its combining marks. A damaged or hostile file
// can hold a line of millions of characters, or a NUL in the middle of a
// value; the message stays short and readable whatever it quotes. Only the
// characters shown are looked at.
QString quotedExcerpt(QStringView text, qsizetype limit = 100);

// What a message shows of a path (a file's full name): its characters as
// quotedExcerpt shows them, and a path longer than `limit` characters
// shortened in its middle, its start and its end kept with "…" between. The
// file's own name is at the end: it stays in sight however deep its folder
// (whole unless it alone takes more than five sixths of the limit, then cut
// in its middle too), and so does whatever the message says after the path,
// which a message box cutting the end of a text too long for it would drop.
QString quotedPath(QStringView path, qsizetype limit = 120);

// What a message shows of a list, one item a line (the files a run could not
// read): the first items, as many as `limit` characters hold but at least
// one, and at most `count` of them; when some are left out, a last line
// "…ほか12件" says how many. A message box cuts a text too long for it at its
// end, which would drop the names past the cut without saying so; a list
// bounded here stays within the box, and its count with it.
QString listExcerpt(const QStringList &items, qsizetype count = 10, qsizetype limit = 400);
