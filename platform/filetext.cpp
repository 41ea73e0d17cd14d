#include "filetext.h"

#include "codepage932.h"
#include "quotedexcerpt.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

constexpr char kEndMark = 0x1A;

// Whether the bytes are UTF-8 with something beyond ASCII. Stops at the
// first byte that is no UTF-8, which for text in code page 932 is mostly its
// first character beyond ASCII: a lead byte 0x81-0x9F is a continuation byte
// of UTF-8.
bool isUtf8BeyondAscii(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    bool beyond = false;
    for (qsizetype i = 0; i < n;) {
        if (uchar(bytes.at(i)) < 0x80) {
            ++i;
            continue;
        }
        const int length = FileText::utf8Length(bytes, i);
        if (length == 0)
            return false;
        beyond = true;
        i += length;
    }
    return beyond;
}

// What a reading of the bytes costs: how far it is from text that a writer
// of names writes, in Japanese or in another alphabet. Text read in its own
// form costs little; the same bytes read in the other form give characters
// of other scripts, rare kanji, half-width kana wedged between kanji and
// words broken across scripts (日本 in UTF-8 reads as 譌･譛ｬ in code page
// 932, Kęty as Kﾄ冲y, 龜田 in code page 932 as U+A753 and "c" in UTF-8,
// NTTﾃｸHD as NTTøHD).
namespace cost {
constexpr int kRare = 1;       // a kanji of the second level, a rare sign, a kana or sign outside code page 932
constexpr int kExtension = 2;  // a kanji of the NEC and IBM extensions
constexpr int kSign = 2;       // a sign of Latin-1 that names seldom carry
constexpr int kLacking = 3;    // a kanji code page 932 lacks (剝, 𠮷)
constexpr int kCharacter = 1;  // every character beyond ASCII but UTF-8's half-width kana: the same bytes read as more characters are less likely
constexpr int kHalfWidth = 1;  // that, for each half-width kana of code page 932: one byte each, where a letter of UTF-8 takes two
constexpr int kGlued = 1;      // a capital right after a kana or kanji (the second byte of a pair, read as UTF-8), a kana or kanji right after a small letter
constexpr int kGluedSign = 3;  // a small letter or a sign there, which text in UTF-8 seldom puts after a kanji
constexpr int kOutOfPlace = 2; // a small kana, a comma or a closing bracket that begins a word
constexpr int kForeign = 8;    // a character no Japanese data file holds
constexpr int kWedged = 8;     // one half-width kana between two kana or kanji, read as code page 932
constexpr int kAgainst = 2;    // half-width kana against a kana or kanji on one side
constexpr int kOddKana = 3;    // half-width kana in an order no name has (ｦｮ, ｰ first), read as code page 932
constexpr int kGluedKana = 3;  // half-width kana between a letter and a small letter (Mﾃｼller), read as code page 932
constexpr int kScriptBreak = 2; // a Latin, Greek or Cyrillic letter glued to one of another of those scripts at a capital (ЯковHD)
constexpr int kInsideWord = 2; // more, between two small letters: inside a word (myμ)
constexpr int kCaseBreak = 3;  // a small letter beyond ASCII after two capitals (NTTøHD)
// A letter of a Latin, Greek or Cyrillic block beyond ASCII by how often
// real words use it where it stands (kLetterUse): once in 100,000 words or
// more, once in 10,000,000 or more, more seldom, never.
constexpr int kLetter[] = {0, 1, 2, 2};
} // namespace cost

// Which form the bytes are read in: what a reading's characters weigh
// depends on how readily the bytes of the other form give them.
enum class Reading {
    CodePage932,
    Utf8,
};

enum class Kind {
    Ascii,     // ASCII, the letters of the Latin blocks and the signs of Latin-1, which stand among its letters
    HalfWidth, // half-width katakana
    Japanese,  // kana and kanji
    Wide,      // full-width forms and symbols of the pairs
    Alphabet,  // Greek and Cyrillic letters
    Other,
};

// How often each letter beyond ASCII stands first, inside and last in the
// words of five word lists (French, German, Spanish, Polish and Bulgarian,
// words of three letters or more, small and capital letters as one; for each
// place the most of any list), as the step of cost::kLetter: 0 at least once
// in 100,000 words, 1 at least once in 10,000,000, 2 more seldom, 3 never
// there. tools/letteruse.py measures it from the lists tools/testdata.sh
// unpacks. A letter of a Latin or Cyrillic block no list uses is step 3; the
// letters of modern Greek, which no list holds, step 1. Read as code page
// 932, the letters of UTF-8 are half-width kana, one kana for each byte (ł
// as ﾅ and a kanji, ż as ﾅｼ, п as ﾐｿ); what tells the two readings apart is
// which letters real words use, and where.
struct LetterUse
{
    char16_t letter;
    quint8 first, inside, last;
};
constexpr LetterUse kLetterUse[] = {
    {0x00DF, 3, 0, 0}, // ß
    {0x00E0, 0, 0, 0}, // à
    {0x00E1, 0, 0, 0}, // á
    {0x00E2, 0, 0, 3}, // â
    {0x00E4, 0, 0, 3}, // ä
    {0x00E7, 3, 0, 3}, // ç
    {0x00E8, 0, 0, 1}, // è
    {0x00E9, 0, 0, 0}, // é
    {0x00EA, 1, 0, 1}, // ê
    {0x00EB, 3, 0, 0}, // ë
    {0x00ED, 0, 0, 0}, // í
    {0x00EE, 0, 0, 1}, // î
    {0x00EF, 1, 0, 0}, // ï
    {0x00F1, 0, 0, 3}, // ñ
    {0x00F3, 0, 0, 0}, // ó
    {0x00F4, 0, 0, 1}, // ô
    {0x00F6, 0, 0, 0}, // ö
    {0x00FA, 0, 0, 0}, // ú
    {0x00FB, 3, 0, 1}, // û
    {0x00FC, 0, 0, 0}, // ü
    {0x0105, 1, 0, 0}, // ą
    {0x0107, 0, 0, 0}, // ć
    {0x010D, 3, 1, 3}, // č
    {0x0119, 3, 0, 0}, // ę
    {0x0142, 0, 0, 0}, // ł
    {0x0144, 3, 0, 0}, // ń
    {0x015B, 0, 0, 0}, // ś
    {0x015F, 3, 1, 3}, // ş
    {0x0161, 1, 3, 3}, // š
    {0x017A, 0, 0, 0}, // ź
    {0x017C, 0, 0, 0}, // ż
    {0x0430, 0, 0, 0}, // а
    {0x0431, 0, 0, 0}, // б
    {0x0432, 0, 0, 0}, // в
    {0x0433, 0, 0, 0}, // г
    {0x0434, 0, 0, 0}, // д
    {0x0435, 0, 0, 0}, // е
    {0x0436, 0, 0, 0}, // ж
    {0x0437, 0, 0, 0}, // з
    {0x0438, 0, 0, 0}, // и
    {0x0439, 0, 0, 0}, // й
    {0x043A, 0, 0, 0}, // к
    {0x043B, 0, 0, 0}, // л
    {0x043C, 0, 0, 0}, // м
    {0x043D, 0, 0, 0}, // н
    {0x043E, 0, 0, 0}, // о
    {0x043F, 0, 0, 0}, // п
    {0x0440, 0, 0, 0}, // р
    {0x0441, 0, 0, 0}, // с
    {0x0442, 0, 0, 0}, // т
    {0x0443, 0, 0, 0}, // у
    {0x0444, 0, 0, 0}, // ф
    {0x0445, 0, 0, 0}, // х
    {0x0446, 0, 0, 0}, // ц
    {0x0447, 0, 0, 0}, // ч
    {0x0448, 0, 0, 0}, // ш
    {0x0449, 0, 0, 0}, // щ
    {0x044A, 0, 0, 1}, // ъ
    {0x044C, 3, 0, 3}, // ь
    {0x044E, 0, 0, 0}, // ю
    {0x044F, 0, 0, 0}, // я
};

// The alphabets whose letters stand together in words: which one a letter
// is of, None for any other character.
enum class Script {
    None,
    Latin,
    Greek,
    Cyrillic,
};

Script asciiScript(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? Script::Latin : Script::None;
}

Script scriptOf(char32_t c)
{
    if (c < 0x80)
        return asciiScript(c);
    if (c < 0xC0)
        return Script::None;
    if (c <= 0x24F) // Latin-1, Latin Extended-A and -B
        return c == 0xD7 || c == 0xF7 ? Script::None : Script::Latin;
    if (c >= 0x1E00 && c <= 0x1EFF) // Latin Extended Additional (Việt)
        return Script::Latin;
    if (c >= 0x370 && c <= 0x52F && QChar::isLetter(c))
        return c < 0x400 ? Script::Greek : Script::Cyrillic;
    return Script::None;
}

// What the letter c beyond ASCII, of a Latin, Greek or Cyrillic block, costs
// where it stands in its word.
int letterCost(char32_t c, bool first, bool last)
{
    const char16_t lower = char16_t(QChar::toLower(c));
    const auto *end = std::end(kLetterUse);
    const auto *at = std::lower_bound(std::begin(kLetterUse), end, lower,
                                      [](const LetterUse &use, char16_t l) { return use.letter < l; });
    if (at == end || at->letter != lower) {
        const bool modernGreek = lower >= 0x3AC && lower <= 0x3CE; // ά-ώ
        return cost::kLetter[modernGreek ? 1 : 3];
    }
    return cost::kLetter[first ? at->first : last ? at->last : at->inside];
}

// The cost of the character c alone; kind is set to its kind.
int characterCost(char32_t c, Kind &kind)
{
    kind = Kind::Other;
    if (c < 0x80) {
        kind = Kind::Ascii;
        return 0;
    }
    if (c >= 0xFF61 && c <= 0xFF9F) {
        kind = Kind::HalfWidth;
        return 0;
    }
    // Letters of the Latin, Greek and Cyrillic blocks weigh by where they
    // stand in their word (letterCost); Latin letters stand among ASCII
    // letters: é is two bytes of UTF-8, not one character more.
    switch (scriptOf(c)) {
    case Script::Latin:
        kind = Kind::Ascii;
        return 0;
    case Script::Greek:
    case Script::Cyrillic:
        kind = Kind::Alphabet;
        return 0;
    case Script::None:
        break;
    }
    if (c > 0xFFFF) {
        // Four bytes of UTF-8: their lead byte 0xF0-0xF4 would lead a pair of
        // the user-defined area in code page 932, which no Shift-JIS writer
        // of names writes, so such a character is the text's own.
        const bool kanji = c >= 0x20000 && c <= 0x3FFFF;
        if (kanji)
            kind = Kind::Japanese;
        return kanji ? cost::kLacking : cost::kRare;
    }
    const char16_t u = char16_t(c);
    if (const quint16 pair = CodePage932::pairOf(u)) {
        const int lead = pair >> 8;
        if (pair >= 0x889F && pair <= 0x9872) { // kanji of the first level
            kind = Kind::Japanese;
            return 0;
        }
        if (pair >= 0x989F && pair <= 0xEAA4) { // kanji of the second level
            kind = Kind::Japanese;
            return cost::kRare;
        }
        if (lead == 0xED || lead == 0xEE || lead >= 0xFA) { // the NEC and IBM extensions
            kind = (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ? Kind::Japanese : Kind::Other;
            return kind == Kind::Japanese ? cost::kExtension : 0;
        }
        if (lead >= 0xF0) // the user-defined area: no character of its own
            return cost::kForeign;
        kind = (u >= 0x3041 && u <= 0x30FE) || u == 0x3005 ? Kind::Japanese : Kind::Wide;
        // Kana, full-width forms and the punctuation of names cost nothing;
        // the signs of mathematics, arrows and shapes and the box lines are
        // seldom in a name.
        if (pair >= 0x8180 && pair <= 0x81FC) {
            switch (u) {
            case 0xFF06: // ＆
            case 0xFF05: // ％
            case 0xFF03: // ＃
            case 0xFF0A: // ＊
            case 0xFF20: // ＠
            case 0xFF1D: // ＝
            case 0xFF04: // ＄
            case 0xFFE5: // ￥
            case 0x00B0: // °
            case 0x2103: // ℃
                return 0;
            default:
                return cost::kRare;
            }
        }
        return (pair >= 0x839F && pair <= 0x84BE) ? cost::kRare : 0;
    }
    if (u >= 0x80 && u <= 0x9F) // control characters: code page 932's 0x80 reads as U+0080
        return cost::kForeign;
    if (u >= 0xA0 && u <= 0xFF) {
        // The signs of Latin-1: the marks that names of brands carry cost
        // nothing, others (¹ ¯ ¤) are seldom in a name.
        kind = Kind::Ascii;
        switch (u) {
        case 0xAE: // ®
        case 0xA9: // ©
        case 0xB0: // °
        case 0xB7: // ·
            return 0;
        default:
            return cost::kSign;
        }
    }
    if (u == 0x2122) // ™
        return 0;
    if ((u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF)) {
        kind = Kind::Japanese;
        return cost::kLacking;
    }
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF)) { // kana and punctuation beyond code page 932: ゔ ㇰ
        kind = Kind::Japanese;
        return cost::kRare;
    }
    // Punctuation, letter-like signs, arrows, mathematics, enclosed
    // numbers, box lines, shapes, dingbats, enclosed and squared forms,
    // full-width signs.
    if ((u >= 0x2000 && u <= 0x23FF) || (u >= 0x2460 && u <= 0x27BF) || (u >= 0x3200 && u <= 0x33FF)
        || (u >= 0xFF01 && u <= 0xFFEF))
        return cost::kRare;
    // IPA, Armenian, Hebrew, Arabic, Hangul, Yi, the Indic scripts, the
    // private use area and every other script.
    return cost::kForeign;
}

// Whether c never begins a word: a small kana, the long vowel mark, a
// voicing or repeat mark, a comma, a full stop or a closing bracket. Read as
// UTF-8, code page 932 gives one now and then right after a comma or a quote
// (縲、 as "、A").
bool beginsNoWord(char32_t c)
{
    switch (c) {
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: // ぁぃぅぇぉ
    case 0x3063: case 0x3083: case 0x3085: case 0x3087: case 0x308E: // っゃゅょゎ
    case 0x3095: case 0x3096:                                        // ゕゖ
    case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: // ァィゥェォ
    case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: // ッャュョヮ
    case 0x30F5: case 0x30F6:                                        // ヵヶ
    case 0x30FC: case 0x309B: case 0x309C:                           // ー゛゜
    case 0x309D: case 0x309E: case 0x30FD: case 0x30FE:              // ゝゞヽヾ
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E:              // 、。，．
    case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011: // 〉》」』】
    case 0x3015: case 0xFF09: case 0xFF3D: case 0xFF5D:              // 〕）］｝
        return true;
    default:
        return false;
    }
}

// Whether the half-width kana c takes the small kana small after it: the
// small vowels after the kana of the u row (ファ ウィ クォ), ィ after テ, ゥ
// after ト and ェ after the i row (ティ トゥ シェ); the small ya, yu and yo
// after the i row, テ and フ (キャ デュ フョ); the small tsu after any kana
// but the small tsu, ン, ヲ and the long mark. A voicing mark passes: c is
// the kana before it.
bool takesSmallKana(char16_t c, char16_t small)
{
    const auto in = [c](std::u16string_view set) { return set.find(c) != std::u16string_view::npos; };
    const std::u16string_view uRow = u"ｳｸｽﾂﾇﾌﾑﾕﾙ";
    const std::u16string_view iRow = u"ｲｷｼﾁﾆﾋﾐﾘ";
    switch (small) {
    case u'ｧ': case u'ｫ':
        return in(uRow);
    case u'ｨ':
        return in(uRow) || c == u'ﾃ';
    case u'ｩ':
        return in(uRow) || c == u'ﾄ';
    case u'ｪ':
        return in(uRow) || in(iRow);
    case u'ｬ': case u'ｮ':
        return in(iRow) || c == u'ﾌ';
    case u'ｭ':
        return in(iRow) || c == u'ﾌ' || c == u'ﾃ' || c == u'ｳ';
    case u'ｯ':
        return c >= u'ｦ' && c <= u'ﾝ' && !in(u"ｦｯｰﾝ");
    default:
        return true;
    }
}

// What a run of half-width kana read as code page 932 shows in its own
// order: a run that begins with what begins no word (a small kana, the long
// mark, a voicing mark, the half-width punctuation), a small kana after a
// kana that takes none, a comma, full stop or bracket inside a name, ヲ
// inside a word. No writer of names writes them; UTF-8 read as code page 932
// gives them again and again (國榮 as 蝨区ｦｮ, 國學 as 蝨句ｭｸ, é as ﾃｩ, ® as
// ﾂｮ), its bytes 0xA1-0xBF being the half-width punctuation and small kana.
int oddKanaCost(QStringView run)
{
    const auto small = [](char16_t c) { return (c >= u'ｧ' && c <= u'ｯ'); };
    const auto mark = [](char16_t c) { return c == u'ﾞ' || c == u'ﾟ'; };
    const auto punctuation = [](char16_t c) { return c >= u'｡' && c <= u'･'; };
    int total = 0;
    const char16_t first = run.front().unicode();
    if (small(first) || mark(first) || first == u'ｰ' || punctuation(first))
        total += cost::kOddKana;
    if (run.size() > 1 && run.back().unicode() == u'･')
        total += cost::kOddKana;
    char16_t kana = first; // the last kana before the voicing marks
    for (qsizetype i = 1; i < run.size(); ++i) {
        const char16_t c = run.at(i).unicode();
        if ((small(c) && !takesSmallKana(kana, c)) || (punctuation(c) && c != u'･') || c == u'ｦ')
            total += cost::kOddKana;
        if (!mark(c))
            kana = c;
    }
    return total;
}

bool isAsciiLetter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// What stands on one side of a run of half-width kana.
struct Side
{
    Kind kind = Kind::Ascii;
    char32_t c = '\n';
};

// The cost of a run of half-width kana by what stands on either side of it.
// Read as code page 932, UTF-8 puts one between two kanji again and again
// (日本 as 譌･譛ｬ: every byte 0xA1-0xBF that no lead byte takes is one); a
// name of code page 932 may well end in half-width kana after a kanji
// (日本ﾎｰﾙﾃﾞｨﾝｸﾞｽ), between capitals (NTTﾃｸHD), after a small word (iﾓｰﾄﾞ,
// eﾃｸ) or before one (ﾃｸnet). Many a letter of UTF-8 (é ü ż п) is two
// bytes, 0xC2-0xDF then 0xA0-0xBF, which code page 932 reads as two
// half-width kana: between a letter and a small letter (Mﾃｼller) no writer
// of names puts them, and in the order of a Latin letter they are no kana
// (Nestlﾃｩ); elsewhere the letter's own weight tells the two readings apart.
// Read as UTF-8, a half-width kana is three bytes EF BD xx or EF BE xx,
// which code page 932 gives only by a rare chance (a pair whose second byte
// is 0xEF, then ｽ or ｾ, then a kana or a lead byte): there it is the text's
// own, as in 駒ｹ林 or 三ｯ嶽 from older brokers' files, and one between two
// kanji weighs no more than a run beside them.
int halfWidthRunCost(QStringView run, Side before, Side after, Reading reading)
{
    const auto wide = [](Kind k) { return k == Kind::Japanese || k == Kind::Wide; };
    if (reading == Reading::CodePage932 && run.size() == 1 && wide(before.kind) && wide(after.kind))
        return cost::kWedged;
    const auto side = [](Kind k) { return k == Kind::Japanese ? cost::kAgainst : k == Kind::Wide ? cost::kRare : 0; };
    int total = side(before.kind) + side(after.kind);
    if (reading == Reading::CodePage932) {
        total += oddKanaCost(run);
        if (isAsciiLetter(before.c) && after.c >= 'a' && after.c <= 'z')
            total += cost::kGluedKana;
    }
    return total;
}

bool isSmallLetter(char32_t c)
{
    return c < 0x80 ? c >= 'a' && c <= 'z' : QChar::isLower(c);
}

bool isCapital(char32_t c)
{
    return c < 0x80 ? c >= 'A' && c <= 'Z' : QChar::isUpper(c);
}

bool isAlphabet(Script s)
{
    return s == Script::Latin || s == Script::Greek || s == Script::Cyrillic;
}

// What letters of two scripts glued together cost: a capital may begin a
// word of its own (ЯковHD), two small letters are one word.
int scriptBreak(char32_t left, char32_t right)
{
    return cost::kScriptBreak + (isSmallLetter(left) && isSmallLetter(right) ? cost::kInsideWord : 0);
}

// The character at i, a pair of surrogates taken whole; `size` is set to
// how many units it takes.
char32_t at(QStringView text, qsizetype i, qsizetype &size)
{
    size = 1;
    if (i >= text.size())
        return '\n';
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        size = 2;
        return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    }
    return text.at(i).unicode();
}

// The cost of a whole reading in its form: its characters, and what stands
// beside what. A word that keeps to one script reads plausibly: Latin
// letters of any Latin block among ASCII letters (Nestlé, Żabka), a Greek
// or a Cyrillic word, kana and kanji with ASCII beside them as Japanese
// names have it (NTTﾃﾞｰﾀ, iﾓｰﾄﾞ, ﾃｽﾄ商事, 日本ﾃﾚﾋﾞHD). A break no writer
// makes costs: a letter glued to one of another alphabet (more inside a
// word of small letters), a small letter beyond ASCII after capitals
// (NTTøHD), half-width kana between a letter and a small letter (Mﾃｼller),
// a kana or a kanji right after a small letter, a letter right after a kana
// or a kanji.
qsizetype readingCost(QStringView text, Reading reading)
{
    qsizetype total = 0;
    Kind before = Kind::Ascii;
    char32_t previous = '\n';
    qsizetype runStart = -1; // where the half-width kana in a row so far begin
    Side runBefore;          // what stands before them
    Script was = Script::None, beforeWas = Script::None; // the scripts of previous and the character before it
    qsizetype size = 1;
    char32_t c = at(text, 0, size);
    Script script = scriptOf(c);
    for (qsizetype i = 0; i < text.size(); i += size) {
        qsizetype nextSize;
        const char32_t next = at(text, i + size, nextSize);
        const Script then = next < 0x80 ? asciiScript(next) : scriptOf(next);
        Kind kind = Kind::Ascii;
        if (c < 0x80 && before == Kind::Ascii) {
            // ASCII after ASCII or a Latin letter, most of a file: only a
            // letter glued to a Greek or Cyrillic one weighs.
            if (script == Script::Latin && isAlphabet(was) && was != Script::Latin)
                total += scriptBreak(previous, c);
        } else {
            total += characterCost(c, kind);
            if (isAlphabet(script) && isAlphabet(was) && was != script)
                total += scriptBreak(previous, c);
            if (c >= 0x80 && isAlphabet(script)) {
                total += letterCost(c, !isAlphabet(was), !isAlphabet(then));
                if (script == Script::Latin && isAlphabet(beforeWas) && isCapital(previous) && isSmallLetter(c))
                    total += cost::kCaseBreak;
            }
            if (kind != Kind::HalfWidth && c >= 0x80)
                total += cost::kCharacter;
            if (kind == Kind::HalfWidth) {
                if (reading == Reading::CodePage932)
                    total += cost::kHalfWidth;
                if (runStart < 0) {
                    runStart = i;
                    runBefore = {before, previous};
                }
            } else if (runStart >= 0) {
                total += halfWidthRunCost(text.sliced(runStart, i - runStart), runBefore, {kind, c}, reading);
                runStart = -1;
            }
            const bool wordStart = before == Kind::Ascii && !(previous < 0x80 && QChar::isLetterOrNumber(previous));
            if (wordStart && beginsNoWord(c))
                total += cost::kOutOfPlace;
            if (kind == Kind::Ascii && c >= 0x40 && c <= 0x7E && before != Kind::Ascii && before != Kind::HalfWidth)
                total += (c >= 0x41 && c <= 0x5A) ? cost::kGlued : cost::kGluedSign;
            else if ((kind == Kind::Japanese || kind == Kind::Wide) && previous >= 'a' && previous <= 'z')
                total += cost::kGlued; // a kana or kanji right after a small letter (Vi盻㏄ for Việt)
        }
        before = kind;
        previous = c;
        beforeWas = was;
        was = script;
        c = next;
        script = then;
        size = nextSize;
    }
    if (runStart >= 0)
        total += halfWidthRunCost(text.sliced(runStart), runBefore, {}, reading);
    return total;
}

// Whether the bytes are UTF-16 that lost its mark: text of digits, commas and
// quotes puts a zero byte beside each of them, all on the same side of the
// pair. A file of code page 932 holds no zero byte (one damaged by a few is
// refused for them by the reader). A few bytes without a zero byte (blank
// lines, a code) tell nothing of the kind: there must be zeros to go by.
constexpr qsizetype kFewestZeros = 2;

std::optional<QStringDecoder::Encoding> unmarkedUtf16(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    if (n < 4)
        return std::nullopt;
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < n; ++i)
        if (bytes.at(i) == 0)
            ++zeros[i % 2];
    const int high = zeros[1] >= zeros[0] ? 1 : 0; // little-endian: the high byte comes second
    if (zeros[high] < kFewestZeros || zeros[high] < n / 8 || zeros[1 - high] * 8 > zeros[high])
        return std::nullopt;
    return high == 1 ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
}

// The text without the end-of-file mark at its end.
void dropEndMark(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QChar(kEndMark))
        --end;
    text.truncate(end);
}

FileText::Read marked(FileText::Form form, QStringDecoder::Encoding encoding, const QByteArray &rest,
                      const QString &name)
{
    FileText::Read read;
    read.form = form;
    // An older tool puts the end-of-file mark as one byte after UTF-16 text
    // too: it is no half of a pair.
    const bool oneByteMark = form == FileText::Form::Utf16 && rest.size() % 2 != 0 && rest.endsWith(kEndMark);
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    read.text = decoder.decode(oneByteMark ? rest.chopped(1) : rest);
    // A byte left over after the last pair is no character of UTF-16 either.
    const bool oddByte = form == FileText::Form::Utf16 && rest.size() % 2 != 0 && !oneByteMark;
    if (decoder.hasError() || oddByte) {
        read.text.clear();
        read.refusal = QStringLiteral("ファイルの先頭に%1の印（BOM）がありますが、その後に%1として読めない部分があります。"
                                      "シフトJISか%1で保存し直してください。")
                           .arg(name);
        return read;
    }
    // A second mark right after the first is no character of the first
    // record: it would stand, unseen, in front of its code.
    if (read.text.startsWith(QChar(0xFEFF))) {
        read.text.clear();
        read.refusal = QStringLiteral("ファイルの先頭に%1の印（BOM）が二つ続いています。"
                                      "シフトJISか%1で保存し直してください（印は一つだけにします）。")
                           .arg(name);
        return read;
    }
    dropEndMark(read.text);
    return read;
}

// Why a file in another form without a mark is refused: `form` says which,
// and saved again in Shift-JIS the file is read. Where its text holds
// characters Shift-JIS lacks (𠮷, ®), saving it again cannot carry them:
// those are named, with the first line that holds one, to be written
// otherwise first.
constexpr int kNamedCharacters = 5;

QString otherFormRefusal(const QString &form, QStringView text)
{
    const QString refusal = QStringLiteral("シフトJISのファイルではありません（%1）。").arg(form);
    const qsizetype at = CodePage932::unwritableAt(text);
    if (at < 0)
        return refusal + QStringLiteral("シフトJISで保存し直してください。");
    const qsizetype start = text.lastIndexOf(u'\n', at) + 1;
    qsizetype end = text.indexOf(u'\n', at);
    if (end < 0)
        end = text.size();
    if (end > start && text.at(end - 1) == u'\r')
        --end;
    return refusal
           + QStringLiteral("%1を含むため、そのままではシフトJISで保存し直せません（%2行目「%3」）。"
                            "シフトJISにない文字を書き換えてから、シフトJISで保存し直してください。")
                 .arg(CodePage932::unwritableNames(text, kNamedCharacters),
                      QString::number(text.first(start).count(u'\n') + 1),
                      quotedExcerpt(text.sliced(start, end - start)));
}

} // namespace

int FileText::utf8Length(QByteArrayView bytes, qsizetype at)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    const unsigned char b = in[at];
    if (b < 0x80)
        return 1;
    int more = 0;
    char32_t c = 0, least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        more = 1, c = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2, c = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        more = 3, c = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + more >= n)
        return 0;
    for (int k = 1; k <= more; ++k) {
        const unsigned char t = in[at + k];
        if ((t & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (t & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return more + 1;
}

qsizetype FileText::endMarkSize(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && bytes.at(end - 1) == kEndMark)
        --end;
    return bytes.size() - end;
}

FileText::Read FileText::decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return marked(Form::Utf8, QStringDecoder::Utf8, bytes.mid(3), QStringLiteral("UTF-8"));
    if (bytes.startsWith("\xFF\xFE"))
        return marked(Form::Utf16, QStringDecoder::Utf16LE, bytes.mid(2), QStringLiteral("UTF-16"));
    if (bytes.startsWith("\xFE\xFF"))
        return marked(Form::Utf16, QStringDecoder::Utf16BE, bytes.mid(2), QStringLiteral("UTF-16"));

    Read read;
    const qsizetype mark = endMarkSize(bytes);
    const QByteArray body = mark > 0 ? bytes.chopped(mark) : bytes;
    if (const std::optional<QStringDecoder::Encoding> utf16 = unmarkedUtf16(body)) {
        QStringDecoder decoder(*utf16, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(body);
        read.refusal = otherFormRefusal(QStringLiteral("UTF-16で書かれていますが、先頭にその印（BOM）がありません"),
                                        decoder.hasError() ? QString() : text);
        return read;
    }
    // Text in code page 932 is seldom valid UTF-8 beyond ASCII: its lead
    // bytes 0x81-0x9F are UTF-8's continuation bytes. Yet names such as 龜田
    // are, by chance, and text in UTF-8 often reads as pairs of code page 932
    // too. Where both readings hold, the one that is plausibly the text is
    // taken: the cheaper, code page 932 when they cost alike, since that is
    // what the programs write. A file in UTF-8 is refused as such; read as
    // code page 932 it would store its names garbled.
    read.text = CodePage932::decode(body);
    if (!isUtf8BeyondAscii(body))
        return read;
    const QString utf8 = QString::fromUtf8(body);
    if (!CodePage932::wellFormed(body)
        || readingCost(utf8, Reading::Utf8) < readingCost(read.text, Reading::CodePage932)) {
        read.text.clear();
        read.refusal = otherFormRefusal(QStringLiteral("UTF-8で書かれています"), utf8);
    }
    return read;
}
