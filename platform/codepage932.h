#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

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
// - the single bytes 0x80, 0xA0, 0xFD, 0xFE, 0xFF give U+0080, U+F8F0-U+F8F3;
// - seven pairs give the full-width or compatibility form that Windows gives
//   and that stored data holds: 0x8160 ～ U+FF5E, 0x815C ― U+2015, 0x817C －
//   U+FF0D, 0x8161 ∥ U+2225, 0x8191 ￠ U+FFE0, 0x8192 ￡ U+FFE1, 0x81CA ￢
//   U+FFE2. The JIS forms that a Japanese input method on Linux types for the
//   same characters (〜 U+301C, — U+2014, − U+2212, ‖ U+2016, ¢ U+00A2,
//   £ U+00A3, ¬ U+00AC) are written as these pairs too, so they come back in
//   the stored form; a name search treats the two forms as one (folded()).
// An EUC-JP page therefore reads as a fixed garble, which the label lookups
// match as the labels' "EUC images".
namespace CodePage932 {

QString decode(const QByteArray &bytes);
// Whether every byte beyond ASCII of bytes is a half-width katakana or one of
// a pair that has its character: text a Shift-JIS writer wrote, which decode()
// reads without a "・" of its own making.
bool wellFormed(const QByteArray &bytes);
// A page read back item by item the way the runtime's sequential reader splits
// a file (an item ends at a comma or a line end) and the items joined with
// nothing between them: the bytes are decoded first, so a comma or line break
// that is the second byte of a pair stays inside its character, and then every
// comma and line break is gone. A volume written 1,234 arrives as 1234.
QString decodeItems(const QByteArray &bytes);

// Characters that have no code give "?". Where a character has several codes,
// the one Windows writes is used (the lowest, NEC-selected IBM extensions last);
// both forms of the seven characters above go to their one pair. A file the
// programs write never holds such a "?": its writer first looks for a
// character that has no code (unwritableAt) and refuses the file by naming it.
QByteArray encode(const QString &text);

// The position of the first character of text that has no code in code page
// 932 (an emoji, "€"); -1 when every character has one.
qsizetype unwritableAt(QStringView text);
// The pair Windows writes for c (0x889F for 亜, 0x8160 for ～ and 〜); 0 when
// c is ASCII, a single byte or has no code. Its lead byte tells the rows
// apart: the common kanji (0x889F-0x9872) from the rarer ones after them.
quint16 pairOf(char16_t c);
// That character as a refusal names it: シフトJISにない文字「€」（U+20AC）.
QString unwritableName(QStringView text, qsizetype at);
// Every character of text that has no code, each once in the order it first
// stands, as a refusal names them: シフトJISにない文字「𠮷」（U+20BB7）、「®」（U+00AE）;
// the first `most` of them, then "など" when there are more. "" when text has
// none.
QString unwritableNames(QStringView text, int most);
// Appends the bytes of line `number` of a file to out. False, out as it was,
// when the line holds a character without a code: *refusal then names the
// line's number, an excerpt of it and the character.
bool appendLine(QByteArray &out, QStringView line, qsizetype number, QString *refusal = nullptr);

// text with each JIS form of the seven characters above replaced by its
// stored form: two names that differ only in those forms fold alike.
QString folded(QStringView text);
// The same fold as an SQL expression over `expression` (a column name of the
// program's own statement), for a LIKE or an ORDER BY that matches both
// forms: compare it with a value that went through folded().
QString foldedSql(const QString &expression);

// True: the table of pairs is built into the program and needs nothing of
// the system's converters.
bool available();

} // namespace CodePage932
