#pragma once
#include <QString>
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
