#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// How the program reads a text file that the user hands it (a price CSV
// file, the stock-addition file). The programs write code page 932 without
// any mark; a file in another form is read whole or refused by name, never
// read in part:
// - a byte-order mark says how the rest is written: UTF-8, or UTF-16 in
//   either byte order. The mark is no part of the text, and the text is
//   decoded as the mark says; bytes that do not decode so refuse the file;
// - a second mark after the first is refused by name;
// - without a mark the text is code page 932 (a pair without a character
//   reads as "・"), unless it is valid UTF-8 beyond ASCII and that reading
//   is the text: its bytes are no code page 932; or the UTF-8 reading
//   costs less than the code page 932 one (the weighing, below). What the
//   program already knows only ever helps, and only the lines it knows: a
//   file users import is mostly one of stocks the database holds, and a
//   line whose name read one way is a name held for its code (the
//   register's in any width, or one its price rows hold) is evidence for
//   that line. Where every line beyond ASCII bears a name held in the
//   reading the weighing does not take, the file is taken that way
//   (Vesslor's day file of a stock named ﾛｻﾘｵ, which weighs as Arabic in
//   UTF-8, stays code page 932; a UTF-8 file of 三菱食品 is refused as
//   UTF-8, never stored as 荳芽廠鬟溷刀). A line without such a name is the
//   weighing's, whatever names the other lines hold: where the weighing
//   refuses the file as UTF-8 and some lines bear a name held in code page
//   932 but another does not, it is refused naming a line of each; where
//   the weighing reads it, it is read. So a name an older import stored garbled (ŻABKA as ﾅｻABKA) never makes
//   the file's other names garbled, and a stock registered as written
//   never makes a file refused that reads without it. The caller knows the database,
//   this reader does not: decode() asks the caller's NamesHeld of single
//   lines, only for bytes valid both ways (RegisterNames answers). The
//   weighing decides the rest: names the database does not hold, the new
//   stocks of the stock-addition file. Each reading is weighed
//   whole by what holds for every writer, not by the letters of a few
//   languages. Read as UTF-8, a word whose letters keep to one script with
//   its combining marks (any Latin letter, Greek, Cyrillic, Armenian,
//   Georgian, Hebrew, Arabic, Thai, Hangul, the Indic scripts) reads
//   plausibly whatever its language, and so do the punctuation and signs
//   writers put among words (McDonald’s, ©, €, m²) and the micro sign or a
//   Greek letter as a unit's prefix (µPa, μSv), the apostrophes typed with
//   another key (Oʻzbekiston, Hawaiʻi, McDonald´s) and an ordinal's sign
//   (Nº 1, 2ª, 1º de, Adv.ª) weigh no more than ASCII's do where writers
//   put them: an apostrophe between two letters (O´Leary, dʼOceania,
//   MECʼHIKO) or the ʻokina before a word (ʻAmelika), a middle dot after a
//   word in capitals (XYZ·), a word of one Latin letter between two words
//   (Bosna û Hersek), a word of one or two letters of a script before a
//   word of capitals (ᲘHD, ፔሩ HD). A Latin letter that keeps its word's
//   case, a capital among ASCII capitals (ŻABKA, BGŻ) or a small letter after two in a name's
//   word (Stróż), weighs no more than an ASCII letter: its bytes read as
//   code page 932 are kana glued into that word. Not two such capitals or
//   more whose bytes are all kana pairs at a word's edge, with its end or
//   ASCII capitals beyond them (NTTŸŻ, ƼŶHD, ŶƼŶ: NTTﾅｸﾅｻ, ﾆｼﾅｶHD, ﾅｶﾆｼﾅｶ),
//   which no word in capitals writes. What costs is what no
//   writer writes: scripts glued inside a word, a small letter beyond ASCII
//   after two capitals (NTTøHD), a letter alone or alone in its script
//   beside another (ἁX for 眈々, KDDIͰ), a word of two letters beyond ASCII
//   on its own (Խշ for ﾔｽﾕｷ), a letter of a script or block no name is
//   written in (Coptic, IPA, ꝓ), C1 controls, private use, unassigned
//   characters. Read as code page 932, half-width kana weigh by
//   the kana pairs the readings of Japanese dictionaries have (ﾃｶﾃｶ, ﾂｷ
//   cheap; ﾃｩ, ﾐｰﾐｱﾐｰ, a run beginning with a small kana dear), and by what
//   stands beside them: between a letter and a small letter (Mﾃｼller),
//   glued to a word of small letters (Caffﾃｨ, ﾅｻabka, ﾃｱa'embe for
//   ña'embe) or to one letter after a word (Lajos ﾃｺt, Minh Tﾃｺ), between
//   kanji, beside
//   a Greek or Cyrillic letter; kanji weigh by level, and more right after
//   a small letter and between two (McDonald窶冱). Readings that cost alike
//   go to code page 932. Such a file was saved in UTF-8, and is refused as
//   such; code page 932 that is valid UTF-8 by chance (龜田, NTTﾃｸHD,
//   NTT ﾏｧ, ﾔｽﾕｷ, 眈々) stays code page 932. Two kana glued after capitals
//   whose bytes are one Latin capital or a middle dot (NTTﾄｽ as NTTĽ, the
//   shape of BGŻ; IHIﾂｷ as IHI·) read as UTF-8: where both readings are
//   words of their form, the weighing refuses the file rather than store it
//   garbled, and the names the database holds read our own files of them.
//   Zero bytes, at least two and all on one side of the pairs, are UTF-16
//   that lost its mark, refused as such. Either refusal advises saving the file again in Shift-JIS; where
//   its text holds characters Shift-JIS lacks (𠮷, ®), which such a save
//   cannot carry, it names them and the first line holding one instead;
// - the end-of-file mark 0x1A that older tools put after the last line end
//   is the end of the file, not a character of it. Where it follows the
//   last item straight, it still ends the file: the last line then lacks
//   its line end, which the reader names as such.
namespace FileText {

enum class Form {
    CodePage932, // no mark: the bytes are code page 932
    Utf8,        // after a UTF-8 mark
    Utf16,       // after a UTF-16 mark, either byte order
};

struct Read
{
    Form form = Form::CodePage932;
    QString text;    // the file's text, without the mark and the end-of-file mark
    QString refusal; // why the file cannot be read, in Japanese; "" when it can
};
Read decode(const QByteArray &bytes);

// What the caller knows of one line of bytes without a mark that read both
// as code page 932 and as UTF-8 beyond ASCII: whether that line, read in
// `reading` (Form::CodePage932 or Form::Utf8, without its line end), carries
// a name the database holds for the code it carries. Such a name is
// evidence for its own line and no other: the weighing of the whole
// decides, as without the caller, unless every line beyond ASCII carries a
// name held in the other reading (then that reading stands); where the
// weighing refuses the file as UTF-8 and some lines carry a name held in
// code page 932 but another does not, the file is refused naming a line of
// each.
// Asked only for bytes valid both ways, of the lines in order up to the
// first that carries no name in the reading the weighing does not take: a
// file of names held that reads as its weighing says costs one question.
using NamesHeld = std::function<bool(QStringView line, Form reading)>;
// decode(), with what the caller knows (when set) weighed line by line.
Read decode(const QByteArray &bytes, const NamesHeld &held);

// How many 0x1A bytes end the bytes: the end-of-file mark, which a reader
// of the bytes themselves passes over. 0 when there is none.
qsizetype endMarkSize(const QByteArray &bytes);

// The length of the well-formed UTF-8 sequence that begins at bytes[at]: 1
// for ASCII, 2 to 4 beyond it; 0 where none begins there (a continuation
// byte, a sequence cut short, an overlong form, a surrogate, a value beyond
// U+10FFFF).
int utf8Length(QByteArrayView bytes, qsizetype at);

} // namespace FileText
