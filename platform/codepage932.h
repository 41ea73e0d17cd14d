#pragma once
#include <QByteArray>
#include <QString>

// Code page 932 as the Windows platform applies it. Every page fetched from a
// portal is read through decode(), whatever the page's own encoding, and the
// files the programs write (CSV, backups, personal-data files) go out through
// encode().
//
// Decoding:
// - 0x00-0x7F are ASCII; 0xA1-0xDF the half-width katakana U+FF61-U+FF9F;
// - a lead byte (0x81-0x9F, 0xE0-0xFC) takes the next byte with it: a defined
//   pair gives its character (the user-defined area 0xF040-0xF9FC gives
//   U+E000-U+E757), any other pair gives "・" (U+30FB) and consumes both bytes,
//   even when the second byte is "<" or a line break;
// - a lead byte at the very end gives "・";
// - the single bytes 0x80, 0xA0, 0xFD, 0xFE, 0xFF give U+0080, U+F8F0-U+F8F3.
// An EUC-JP page therefore reads as a fixed garble, which the label lookups
// match as the labels' "EUC images".
namespace CodePage932 {

QString decode(const QByteArray &bytes);

// A page read back item by item the way the runtime's sequential reader splits
// a file (an item ends at a comma or a line end) and the items joined with
// nothing between them: the bytes are decoded first, so a comma or line break
// that is the second byte of a pair stays inside its character, and then every
// comma and line break is gone. A volume written 1,234 arrives as 1234.
QString decodeItems(const QByteArray &bytes);

// Characters that have no code give "?". Where a character has several codes,
// the one Windows writes is used (the lowest, NEC-selected IBM extensions last).
QByteArray encode(const QString &text);

// True: the table of pairs is built into the program and needs nothing of
// the system's converters.
bool available();

} // namespace CodePage932
