#pragma once
#include <QString>
#include <QStringView>

// What a message shows of a text it quotes (a line of a file, a value read
// from a file, a page or the database): at most `limit` characters, then "…"
// when the text goes on, and every control character (below 0x20, and 0x7F)
// as "?". A damaged or hostile file can hold a line of millions of
// characters, or a NUL in the middle of a value; the message stays short and
// readable whatever it quotes. Only the characters shown are looked at.
QString quotedExcerpt(QStringView text, qsizetype limit = 100);
