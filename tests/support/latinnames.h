#pragma once
#include "codepage932.h"
#include "quotedexcerpt.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Names a file without a mark must not store garbled, and names it must
// store as written. A Latin letter of UTF-8 is two bytes that code page 932
// reads as two half-width kana (Nestlé as Nestlﾃｩ, Żabka as ﾅｻabka, Caffè as
// Caffﾃｨ), or as a half-width kana and a kanji (Kęty as Kﾄ冲y); the
// typographic apostrophe as two kanji (McDonald’s as McDonald窶冱), a
// combining mark as a half-width kana and a kana (Tag̃e as Tagﾌテ); a kanji
// name before an ASCII ending leaves kana in an order no name has (國榮JAPAN
// as 蝨区ｦｮJAPAN). In UTF-8 they are told as UTF-8, naming what Shift-JIS
// lacks (empty where Shift-JIS holds every character), whatever language
// the letters are of.
inline std::vector<std::pair<QString, QString>> namesOnlyUtf8Gives()
{
    return {
        {QStringLiteral("Nestlé"), QStringLiteral("「é」（U+00E9）")},
        {QStringLiteral("Lab®"), QStringLiteral("「®」（U+00AE）")},
        {QStringLiteral("Müller AG"), QStringLiteral("「ü」（U+00FC）")},
        {QStringLiteral("Société Générale"), QStringLiteral("「é」（U+00E9）")},
        {QStringLiteral("國榮JAPAN"), QString()},
        {QStringLiteral("豐澤JAPAN"), QString()},
        {QStringLiteral("國學G"), QString()},
        {QStringLiteral("Żabka"), QStringLiteral("「Ż」（U+017B）")},
        {QStringLiteral("Grupa Kęty"), QStringLiteral("「ę」（U+0119）")},
        {QStringLiteral("Philip Morris ČR"), QStringLiteral("「Č」（U+010C）")},
        {QStringLiteral("Việt Nam"), QStringLiteral("「ệ」（U+1EC7）")},
        {QStringLiteral("LEGO©"), QStringLiteral("「©」（U+00A9）")},
        {QStringLiteral("ABC°"), QString()},
        {QStringLiteral("Caffè Nero"), QStringLiteral("「è」（U+00E8）")},
        {QStringLiteral("Sabancı Holding"), QStringLiteral("「ı」（U+0131）")},
        {QStringLiteral("McDonald’s"), QString()},
        // The micro sign or a Greek letter as a unit's prefix (µPa as ﾂｵPa,
        // μSv as ﾎｼSv), a combining mark on an ASCII letter (Tag̃e as Tagﾌテ),
        // an apostrophe inside a word of ñ (ña'embe as ﾃｱa'embe): kana that
        // names put side by side, told by the word they stand in.
        {QStringLiteral("µPa Instruments"), QStringLiteral("「µ」（U+00B5）")},
        {QStringLiteral("μSv Labs"), QString()},
        {QStringLiteral("Tag\u0303e Holding"), QStringLiteral("「\u0303」（U+0303）")},
        {QStringLiteral("Yvy ña'embe"), QStringLiteral("「ñ」（U+00F1）")},
        // A word in capitals keeps its case through its letters beyond ASCII
        // (ŻABKA as ﾅｻABKA, BGŻ as BGﾅｻ), and so does a word of small letters
        // (Stróż as Strﾃｳﾅｼ); the apostrophes typed with another key
        // (ʻ ʼ ´: Oʻzbekiston as Oﾊｻzbekiston) and an ordinal's sign after a
        // letter (Nº as Nﾂｺ) stand among letters; a word of one letter
        // beyond ASCII and one ASCII letter after a word is a word (út as
        // ﾃｺt).
        {QStringLiteral("ŻABKA"), QStringLiteral("「Ż」（U+017B）")},
        {QStringLiteral("GRUPA ŻYWIEC"), QStringLiteral("「Ż」（U+017B）")},
        {QStringLiteral("BGŻ"), QStringLiteral("「Ż」（U+017B）")},
        {QStringLiteral("Stróż"), QStringLiteral("「ó」（U+00F3）、「ż」（U+017C）")},
        {QStringLiteral("Oʻzbekiston Temir Yoʻllari"), QStringLiteral("「ʻ」（U+02BB）")},
        {QStringLiteral("Hawaiʻi Electric"), QStringLiteral("「ʻ」（U+02BB）")},
        {QStringLiteral("McDonald´s"), QString()},
        {QStringLiteral("Nº 1 Holdings"), QStringLiteral("「º」（U+00BA）")},
        {QStringLiteral("Kossuth Lajos út"), QStringLiteral("「ú」（U+00FA）")},
    };
}

// Code page 932 names with half-width katakana beside letters or kanji:
// read as written. From ABCﾃｨ on, their bytes also read as UTF-8, each pair
// of kana as one letter (ABCè, NTTøHD, eø, myμ, ABCнèHD, eè, öö, NTT ϧ):
// a small letter after two capitals, a Greek or Cyrillic letter glued to
// Latin ones, a letter alone, a letter of a script no name is written in
// make the katakana the plausible reading, and so do kana that Japanese
// names put side by side (ﾃｶﾃｶ). Not IHIﾂｷ: its bytes are IHI·, a word in
// capitals and the middle dot brands put after it (XYZ·), both readings
// words of their form, which the weighing alone refuses and the names the
// database holds read (NTTﾄｽ as NTTĽ likewise).
inline QStringList halfWidthNamesOfCodePage932()
{
    return {QStringLiteral("NTTﾃﾞｰﾀ"), QStringLiteral("ABCﾎｰﾙﾃﾞｨﾝｸﾞｽ"), QStringLiteral("ﾐｽﾞｷ"),
            QStringLiteral("ﾅｶﾞｾ"),    QStringLiteral("ﾃｽﾄ商事"),          QStringLiteral("日本ﾃﾚﾋﾞHD"),
            QStringLiteral("ABCﾃｨ"),   QStringLiteral("NTTﾃｸHD"),          QStringLiteral("eﾃｸ"),
            QStringLiteral("myﾎｼ"),    QStringLiteral("ABCﾐｽﾃｨHD"),        QStringLiteral("eﾃｨ"),
            QStringLiteral("ﾃｶﾃｶ"),    QStringLiteral("NTT ﾏｧ"),
            QStringLiteral("ﾐｽﾐｽ"),    QStringLiteral("KDDI ﾐｳ"),
            // Readings of other dictionaries, whose bytes read as a word of
            // two letters on its own (Խշ) or of letters no word joins (ڲҲ),
            // a Greek letter alone after capitals (KDDIͰ), and a kanji word
            // whose bytes read as a letter alone before a capital (眈々 as ἁX).
            QStringLiteral("ﾔｽﾕｷ"), QStringLiteral("ﾚｲﾒｲ HD"), QStringLiteral("KDDIﾍｰ"), QStringLiteral("眈々")};
}

// The line a refusal of a UTF-8 file quotes, as the refusal quotes it: where
// the file's bytes read as code page 932 too, that reading of the line
// follows (「line」、シフトJISとして読めば「its reading」), so the user finds
// the line as the file shows it either way.
inline QString quotedBothWays(const QString &line, const QByteArray &file)
{
    if (!CodePage932::wellFormed(file))
        return line;
    return line + QStringLiteral("」、シフトJISとして読めば「") + quotedExcerpt(CodePage932::decode(line.toUtf8()));
}
