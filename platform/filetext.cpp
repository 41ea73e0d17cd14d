#include "filetext.h"

#include "codepage932.h"
#include "quotedexcerpt.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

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
constexpr int kHalfWidth = 1;  // that, for a run of half-width kana of code page 932; each kana after its first by kKanaPairs
constexpr int kGlued = 1;      // a capital right after a kana or kanji (the second byte of a pair, read as UTF-8), a kana or kanji right after a small letter
constexpr int kGluedSign = 3;  // a small letter or a sign there, which text in UTF-8 seldom puts after a kanji
constexpr int kOutOfPlace = 2; // a small kana, a comma or a closing bracket that begins a word
constexpr int kForeign = 8;    // a character no Japanese data file holds
constexpr int kWedged = 8;     // one half-width kana between two kana or kanji, read as code page 932
constexpr int kAgainst = 2;    // half-width kana against a kana or kanji on one side
constexpr int kGluedKana = 3;  // half-width kana between a letter and a small letter (Mﾃｼller), read as code page 932
constexpr int kScriptBreak = 2; // a letter glued to one of another script that goes on its word (ABCн), half-width kana against a Greek or Cyrillic letter
constexpr int kInsideWord = 2; // more, between two small letters: inside a word (myμ)
constexpr int kCaseBreak = 3;  // a small letter beyond ASCII after two capitals (NTTøHD)
constexpr int kFewWriters = 2; // a letter of a script or block no name is written in (Coptic, Syriac, IPA, ꝓ), read as UTF-8
constexpr int kRepeated = 2;   // a half-width kana the same as two before (ﾐｰﾐｱﾐｰﾐｷ for абаз), read as code page 932; the first one less
constexpr int kGluedWord = 1;  // half-width kana glued to a word of small letters (Caffﾃｨ, ﾅｻabka), read as code page 932
constexpr int kLoneLetter = 3; // a letter beyond ASCII alone, a word of one letter, or alone in its script (ἁX for 眈々), read as UTF-8 (NTT ϧ for NTT ﾏｧ)
constexpr int kWedgedKanji = 3; // a kanji between two small letters (McDonald窶冱 for McDonald’s)
constexpr int kShortWord = 2;   // a word of two letters beyond ASCII on its own, read as UTF-8 (Խշ for ﾔｽﾕｷ)
} // namespace cost

// Which form the bytes are read in: what a reading's characters weigh
// depends on how readily the bytes of the other form give them.
enum class Reading {
    CodePage932,
    Utf8,
};

enum class Kind {
    Ascii,     // ASCII, the Latin letters, and in UTF-8 the punctuation and signs that stand among words
    HalfWidth, // half-width katakana
    Japanese,  // kana and kanji
    Wide,      // full-width forms and symbols of the pairs
    Alphabet,  // the letters of every other script but kana and kanji (Greek, Cyrillic, Hebrew, Thai), and their marks
    Other,
};

// How readily one half-width katakana follows another in the names
// Japanese writers write, measured from the readings of mecab-ipadic and
// naist-jdic (tools/kanapairs.py makes it again): a line for each kana
// U+FF61-U+FF9F after the edge of a run (line 0: a reading's start, a blank
// or ASCII before it), a column for each kana after it and for the edge
// (column 0), as the cost of the step: 0 where at least 1 in 200 of what
// follows the kana is that one, 1 at least 1 in 2,000, 3 more seldom or
// never. Read as code page 932, the letters of UTF-8 are half-width kana,
// one for each byte (ö as ﾃｶ, п as ﾐｿ, · as ﾂｷ); which of them Japanese
// names put side by side tells the two readings apart, whatever language
// the letters are of.
constexpr char kKanaPairs[64][65] = {
    "3333333333333333300000000000000000000001000000000000000101110333", // edge
    "3333333333333333333333333333333333333333333333333333333333333333", // ｡
    "3333333333333333333333333333333333333333333333333333333333333333", // ｢
    "3333333333333333333333333333333333333333333333333333333333333333", // ｣
    "3333333333333333333333333333333333333333333333333333333333333333", // ､
    "0333333333333333333333333333333333333333333333333333333333333333", // ･
    "0333330333333333330303033300033303030333300033330300333300303033", // ｦ
    "0333333333333330010013130100001113310003311311330303333000003033", // ｧ
    "0333333333333330001100010101001101301003031000111111331000011033", // ｨ
    "0333333333333333013333133333113113313113331333333331333330313133", // ｩ
    "0333333333333330000131330101103331100103001003330033133000001033", // ｪ
    "0333333333313330003333313333103333330303333303333303333100000033", // ｫ
    "0333333333333330010111010101011111111113110101111111033001111033", // ｬ
    "0333333330333330011011110111011111011103311111111311131101111033", // ｭ
    "0333333333333330131011010111011111111113311113113311133111103033", // ｮ
    "0333333333333333333333000000000000000333330000033333333333333333", // ｯ
    "0333333333333331300101000000000100000001110000000011111000011033", // ｰ
    "0333333333333330010000000000000001000013110101100101013000010033", // ｱ
    "0333333333333330100100000000000000000001100001000110010001000033", // ｲ
    "0333333313113331310100000000000000000001100000000101010001100013", // ｳ
    "0333333333333330000111000100000000010010100001000010030000001033", // ｴ
    "0333333333333330010000000000000000010001100001000110010101000033", // ｵ
    "0333333331333330110101000000000100010011000101100100011001000003", // ｶ
    "0333333333330000100110000100000000010011100011100110010101010003", // ｷ
    "0333333333333330110000000000000000000001100001000100011000000003", // ｸ
    "0333333333333330000130011100001101010011100101111111030100001003", // ｹ
    "0333333331333330010010000000000000010011100001100000011101100003", // ｺ
    "0333333331333330010101000000011101010011100001100011011010010003", // ｻ
    "0333333333130001000110000000001100010011100101100110011001101003", // ｼ
    "0333333331333330110001000000001101100013100000000101131000010003", // ｽ
    "0333333333333330110131001101011101010113310111101101130100001003", // ｾ
    "0333333333333330010001000000011001000011000001001101131001000003", // ｿ
    "0333333331333330010100000000001100000001100011100101011000100003", // ﾀ
    "0333333333130000100000000000000100010001100001000110010001101003", // ﾁ
    "0333333333133330110000000000010100010011000001000100010000010103", // ﾂ
    "0333333303333330000130000101011111010011110111101031010000001003", // ﾃ
    "0333333331333330010010000000010100010013100001000100030001001003", // ﾄ
    "0333333331333330110000000000000001010011300010100101031000010033", // ﾅ
    "0333333333331000000100000000010100011111300101011131031111110033", // ﾆ
    "0333333333333331010101000001003103101131301001001311033000011133", // ﾇ
    "0333333333333330000010000100001000010011100000000010010000001033", // ﾈ
    "0333333333333330010000000000000000000003100000000000011101100033", // ﾉ
    "0333333333333330130111000100000300001013010111101111013000133000", // ﾊ
    "0333333333330100111111001100011101000013101113111101030010101000", // ﾋ
    "0333333003003330111001000010010100100013011111110311111000011000", // ﾌ
    "0333333333333331110313101101011103131133311013131313131010113000", // ﾍ
    "0333333333333330011011110001011001100113111113111313131101101000", // ﾎ
    "0333333333333330110101000000000100000001100001100100011000010033", // ﾏ
    "0333333333330100100000000100000000000001000001000111010111110033", // ﾐ
    "0333331331333331110101000000000000000003011011111311131001001133", // ﾑ
    "0333333333333330000110000000000100000011100113101110010000001033", // ﾒ
    "0333333333333330000000000100001100000001100001100110010001001033", // ﾓ
    "0333333333333330110010000000000100010013100001100111111101110033", // ﾔ
    "0333333331333331010001000000001101100101100001100100013000110133", // ﾕ
    "0333333331333330010010000000010001010011010011110100131101000033", // ﾖ
    "0333333331333330010000000000000000010001100000000100011111110033", // ﾗ
    "0333333333330000000000000100001101000010300001100110031111110033", // ﾘ
    "0333333331333331010000000000000100100111100000000100011111110133", // ﾙ
    "0333333333333330000110000100001101011013310011101111130100001033", // ﾚ
    "0333333331333330010000000000000100010001100000000100011111111033", // ﾛ
    "0333333333333330010010000000000000000001100001100101011000011033", // ﾜ
    "0333333333333333310101000000000000100001100000000110010101111333", // ﾝ
    "0333333313130000010000000000000100000001100111100100010000000033", // ﾞ
    "0333333331331000000011000000001100000001111101111313133000001033", // ﾟ
};

int kanaStep(char16_t from, char16_t to)
{
    const auto index = [](char16_t c) { return c >= 0xFF61 && c <= 0xFF9F ? c - 0xFF60 : 0; };
    return kKanaPairs[index(from)][index(to)] - '0';
}

// Which script a letter is of, as Unicode tells it; QChar::Script_Unknown
// for any character that is no letter. A combining mark takes the script of
// the letter it follows.
inline QChar::Script scriptOf(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? QChar::Script_Latin : QChar::Script_Unknown;
    if (c >= 0xFF66 && c <= 0xFF9D) // half-width katakana, the most of code page 932's readings of UTF-8
        return QChar::Script_Katakana;
    if (c >= 0x4E00 && c <= 0x9FFF)
        return QChar::Script_Han;
    if (c >= 0x3041 && c <= 0x3096)
        return QChar::Script_Hiragana;
    if (c >= 0x30A1 && c <= 0x30FA)
        return QChar::Script_Katakana;
    return QChar::isLetter(c) ? QChar::script(c) : QChar::Script_Unknown;
}

bool isMark(char32_t c)
{
    if (c < 0x300 || (c >= 0x3040 && c < 0xFE00 && c != 0x3099 && c != 0x309A) || (c >= 0xFF00 && c < 0xFFF0))
        return false;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// Whether the script is one that words of names are written in, one word
// to one script: the alphabets of Europe and Western Asia, the scripts of
// India and Southeast Asia, Hangul, Ethiopic, Mongolian. Kana and kanji are
// Japanese, weighed apart.
bool isWritersScript(QChar::Script s)
{
    switch (s) {
    case QChar::Script_Latin: case QChar::Script_Greek: case QChar::Script_Cyrillic:
    case QChar::Script_Armenian: case QChar::Script_Georgian: case QChar::Script_Hebrew:
    case QChar::Script_Arabic: case QChar::Script_Thai: case QChar::Script_Lao:
    case QChar::Script_Hangul: case QChar::Script_Devanagari: case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi: case QChar::Script_Gujarati: case QChar::Script_Oriya:
    case QChar::Script_Tamil: case QChar::Script_Telugu: case QChar::Script_Kannada:
    case QChar::Script_Malayalam: case QChar::Script_Sinhala: case QChar::Script_Tibetan:
    case QChar::Script_Myanmar: case QChar::Script_Khmer: case QChar::Script_Ethiopic:
    case QChar::Script_Mongolian:
        return true;
    default:
        return false;
    }
}

// Whether the letters stand together in words of one script: any letter but
// kana and kanji, which Japanese writes among each other and among ASCII.
bool isAlphabet(QChar::Script s)
{
    return s != QChar::Script_Unknown && s != QChar::Script_Han && s != QChar::Script_Hiragana
           && s != QChar::Script_Katakana && s != QChar::Script_Common && s != QChar::Script_Inherited;
}

// The cost of the character c alone; kind is set to its kind.
int characterCost(char32_t c, Kind &kind, Reading reading)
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
    // A letter of a script words are written in costs nothing of its own,
    // whatever its language: what it stands beside weighs (readingCost).
    // Latin letters stand among ASCII letters: é is two bytes of UTF-8, not
    // one character more. The IPA, the modifier letters and scripts no name
    // is written in (Coptic, Syriac, Thaana, N'Ko: what the bytes of
    // half-width kana give read as UTF-8), and the Latin letters of
    // medieval and phonetic writing (ꝓ: 龜 in UTF-8) cost a little.
    if (const QChar::Script script = scriptOf(c); isAlphabet(script)) {
        kind = script == QChar::Script_Latin ? Kind::Ascii : Kind::Alphabet;
        const bool fewWriters = (c >= 0x250 && c <= 0x2FF) || (c >= 0x1D00 && c <= 0x1DBF) // IPA, modifiers, phonetics
                                || (c >= 0x2C60 && c <= 0x2C7F) || (c >= 0xA720 && c <= 0xA7FF)   // Latin Extended-C and -D
                                || (c >= 0xAB30 && c <= 0xAB6F) || !isWritersScript(script);       // Latin Extended-E
        return fewWriters ? cost::kFewWriters : 0;
    }
    // The apostrophes writers type with another key (Oʻzbekiston, Hawaiʻi,
    // Kʼicheʼ, McDonald´s) stand among letters as ' does.
    if (reading == Reading::Utf8 && (c == 0x2BB || c == 0x2BC || c == 0xB4)) {
        kind = Kind::Ascii;
        return 0;
    }
    if (reading == Reading::Utf8 && (c < 0x3000 || (c >= 0xE000 && c < 0xF900))) {
        // Read as UTF-8, the punctuation and signs that writers put among
        // words (’ “ ” – — … • € ™ « » ¿ § © ® °) stand among its letters as
        // ASCII's do (McDonald’s); a combining mark is part of its letter.
        switch (QChar::category(c)) {
        case QChar::Punctuation_Connector: case QChar::Punctuation_Dash: case QChar::Punctuation_Open:
        case QChar::Punctuation_Close: case QChar::Punctuation_InitialQuote: case QChar::Punctuation_FinalQuote:
        case QChar::Punctuation_Other: case QChar::Symbol_Currency: case QChar::Number_Other:
            if (c >= 0x3000)
                break; // the punctuation of CJK: full-width, as code page 932 has it
            kind = Kind::Ascii;
            return c == 0xB6 ? cost::kSign : 0; // ¶; m², CO₂; a script's own (׳ ، ;) by what stands before it (readingCost)
        case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
            kind = Kind::Alphabet;
            return 0; // what it sits on weighs (readingCost)
        case QChar::Other_NotAssigned: case QChar::Other_PrivateUse: case QChar::Other_Control:
            return cost::kForeign;
        default:
            break;
        }
        // © ® ° ™, and the micro sign, which stands before a unit as ° does
        // (µg, µPa): a sign, though Unicode counts it a small letter.
        if (c == 0xA9 || c == 0xAE || c == 0xB0 || c == 0x2122 || c == 0xB5) {
            kind = Kind::Ascii;
            return 0;
        }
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

// What a run of half-width kana read as code page 932 shows in its own
// order, by how readily Japanese names put each kana after the one before
// (kKanaPairs; the edges of the run and a "･" in it as the edge of a word).
// A kana the same as the one two before, of those that are a first byte of
// UTF-8 (ﾂ-ﾟ), costs too: the bytes of a word of a UTF-8 alphabet lead every
// letter with the same byte (абаз as ﾐｰﾐｱﾐｰﾐｷ), where a name repeats a pair
// of kana once at most (ﾃｶﾃｶ). No
// writer of names writes kana in orders no name has; UTF-8 read as code
// page 932 gives them again and again (國榮 as 蝨区ｦｮ, é as ﾃｩ, ® as ﾂｮ),
// its bytes 0xA1-0xBF being the half-width punctuation and small kana.
int kanaRunCost(QStringView run, bool glued)
{
    // A pair of kana said twice (ﾃｶﾃｶ) weighs as the pair once, but before a
    // small letter (õõne as ﾃｵﾃｵne).
    const bool pairTwice = !glued && run.size() == 4 && run.at(0) == run.at(2) && run.at(1) == run.at(3);
    const QStringView weighed = pairTwice ? run.first(2) : run;
    int total = cost::kHalfWidth;
    char16_t before = 0; // the edge
    int repeated = 0;
    for (qsizetype i = 0; i < weighed.size(); ++i) {
        const char16_t c = weighed.at(i).unicode();
        const bool dot = c == u'･' && i > 0 && i + 1 < weighed.size();
        total += kanaStep(before, dot ? 0 : c);
        before = dot ? 0 : c;
        if (i >= 2 && c >= u'ﾂ' && weighed.at(i - 2).unicode() == c)
            ++repeated;
    }
    total += kanaStep(before, 0);
    return total + (repeated > 0 ? repeated * cost::kRepeated - 1 : 0);
}

bool isAsciiLetter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isApostrophe(char32_t c)
{
    return c == '\'' || c == 0x2019 || c == 0x2BB || c == 0x2BC || c == 0xB4;
}

// What joins two parts of a word (com'è, ű-vel, McDonald’s).
bool isJoin(char32_t c)
{
    return isApostrophe(c) || c == '-';
}

// What stands on one side of a run of half-width kana.
struct Side
{
    Kind kind = Kind::Ascii;
    char32_t c = '\n';
    bool word = false;   // a word right beside the run: Caff, ch, com' before it, abka after it
    bool longer = false; // before it, a word of four letters or more (Geirr)
    bool single = false; // one letter, and no more, glued to the run, the two a word after another word (Lajos ﾃｺt, Minh Tﾃｺ), or before it (Vﾃｵ Xu)
    bool capitals = false; // after it, a blank and a word of capitals (ﾎｻ HD)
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
    // Against a kana or kanji on one side, a full-width sign, a Greek or
    // Cyrillic letter (ﾑσｽ for уне), which no name glues to half-width kana.
    const auto side = [](Kind k) {
        return k == Kind::Japanese ? cost::kAgainst : k == Kind::Wide ? cost::kRare : k == Kind::Alphabet ? cost::kScriptBreak : 0;
    };
    int total = side(before.kind) + side(after.kind);
    if (reading == Reading::CodePage932) {
        // Two kana that make a name's first word before a word of capitals
        // (ﾎｻ HD, ﾚｺ TV) are its reading, as plausible as the one letter
        // their bytes are in UTF-8 before it (λ HD): the pair weighs no more
        // than a run does, and the two readings weigh alike.
        const bool firstWord = run.size() == 2 && after.capitals && !QChar::isLetterOrNumber(before.c) && before.c != ' ';
        const int kana = kanaRunCost(run, after.c >= 'a' && after.c <= 'z');
        total += firstWord ? std::max(cost::kHalfWidth, kana - 1) : kana;
        if ((isAsciiLetter(before.c) || isJoin(before.c)) && after.c >= 'a' && after.c <= 'z')
            total += cost::kGluedKana;
        else if (run.size() == 2 ? before.word || after.word : before.longer)
            total += cost::kGluedWord;
        else if (run.size() == 2 && ((before.single && !QChar::isLetter(after.c)) || after.single))
            total += cost::kGluedWord;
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

// Whether c, read as UTF-8, is the prefix of the Latin word it begins: the
// micro sign or a Greek small letter right before a Latin capital, after a
// blank, a digit, a quote or the start (µF, μPa, μSv, 10µA), as units and
// names of sciences write them. It weighs no more than an ASCII letter
// there; glued to a sign after letters (KDDI·κS for KDDIﾂｷﾎｺS) it does not.
bool isPrefix(char32_t c, char32_t previous, char32_t next)
{
    if (!(next >= 'A' && next <= 'Z') || previous >= 0x80 || isAsciiLetter(previous) || isJoin(previous))
        return false;
    return c == 0xB5 || (c >= 0x3B1 && c <= 0x3C9);
}

// Whether c, read as UTF-8, is a sign where writers put it among letters and
// digits: an ordinal's sign after a digit or a word of one letter (1º, 2ª,
// Nº), a square or cube after the metre's unit or a unit after a slash
// (m², KM², cm³, m/s²: every word of the lists that holds one is such a
// unit; NTT², i² and au² are the bytes of NTTﾂｲ, iﾂｲ and auﾂｲ), the middle dot between two l's (Catalan's AL·LEGAT, col·lecció).
// It weighs no more than an ASCII letter there. `letters`: how many letters
// in a row stand right before c.
bool isOrdinal(char32_t c, char32_t previous, char32_t beforePrevious, char32_t next, int letters)
{
    if (c == 0xB2 || c == 0xB3)
        return ((previous | 0x20) == 'm' && letters <= 2) || (isAsciiLetter(previous) && beforePrevious == '/');
    if (c == 0xB7)
        return (previous | 0x20) == 'l' && (next | 0x20) == 'l';
    if (c != 0xAA && c != 0xBA)
        return false;
    return (previous >= '0' && previous <= '9') || (isAsciiLetter(previous) && !QChar::isLetter(beforePrevious))
           || (previous == '.' && isAsciiLetter(beforePrevious)); // an abbreviation's: Adv.ª, Eng.º
}

// Whether the letter U+0080-U+07FF is one whose two bytes of UTF-8 read as
// two half-width kana in code page 932 (its second byte 0xA1-0xBF): Ż as
// ﾅｻ, Ÿ as ﾅｸ, Ƽ as ﾆｼ. Latin-1's letters are none of them.
bool kanaShaped(char32_t c)
{
    return c >= 0x80 && c < 0x800 && (c & 0x3F) >= 0x21;
}

// Whether c is a Latin letter of Extended-B past Vietnamese's Ư ư whose
// bytes are two kana and that is no ASCII letter with marks (Ƽ Ʒ Ⱥ Ƚ: the
// bytes of ﾆｼ ﾆｷ ﾈｺ ﾈｽ): letters of a few orthographies that words of the
// lists do not write, where those with marks (Ǻ, ǧ) they do. Glued to
// capitals such a letter is a Japanese reading (IHIﾆｼ), not a word in
// capitals.
bool fewWritersLetter(char32_t c)
{
    return c > 0x1B0 && c < 0x250 && kanaShaped(c) && QChar::decompositionTag(c) != QChar::Canonical;
}

// Whether c, read as UTF-8, is an apostrophe typed with another key where
// writers put one: between two letters (O´Leary, dʼOceania, MECʼHIKO), or
// the ʻokina before the letter that begins a word (ʻAmelika); or a middle
// dot after a word in capitals (XYZ·). It weighs no more than ' does there.
bool standsAmongLetters(char32_t c, char32_t previous, char32_t beforePrevious, char32_t next)
{
    // Not before a letter few words write (iʼƼ, the bytes of iﾊｼﾆｼ).
    if ((c == 0xB4 || c == 0x2BC || c == 0x2BB) && fewWritersLetter(next))
        return false;
    if (c == 0xB4 || c == 0x2BC || c == 0x2BB)
        return QChar::isLetter(next) && (QChar::isLetter(previous) || (c == 0x2BB && !QChar::isLetterOrNumber(previous)));
    if (c == 0xB7)
        return isCapital(previous) && isCapital(beforePrevious) && !QChar::isLetterOrNumber(next);
    return false;
}

// Whether the Latin letter c, read as UTF-8, keeps the case of the word it
// stands in: a capital with two capitals right before or after it, or one
// on each side (ŻABKA, BAŻANT, BGŻ, BƯA); a small letter with two small
// letters right before it in a word begun by a capital (Stróż, Wahlöö). Its
// word is written in one case through it, as writers write words in
// capitals, or a name's word with a capital first; its bytes read as code
// page 932 are half-width kana glued into that word. There it weighs no
// more than an ASCII letter. A letter beside fewer letters of its case
// (eø, NTTøHD) or after a word of small letters (webï, as a brand's
// small word before half-width kana writes it) weighs as every other.
bool keepsCase(char32_t c, char32_t previous, char32_t beforePrevious, char32_t next, char32_t afterNext, QChar first)
{
    if (!((c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF)))
        return false;
    if (fewWritersLetter(c))
        return false;
    const bool capital = isCapital(c);
    if (!capital && !isSmallLetter(c))
        return false;
    const auto same = [capital](char32_t l) {
        return scriptOf(l) == QChar::Script_Latin && (capital ? isCapital(l) : isSmallLetter(l));
    };
    if (!capital)
        return same(previous) && same(beforePrevious) && first.isUpper();
    // Two capitals beyond ASCII in a row keep it too (AIZDUĻĶOT), though
    // their bytes are also four kana between capitals (KDDIﾅｶﾅｲS as
    // KDDIŶŲS): read in the wrong form, a name in UTF-8 would be stored
    // garbled, one in code page 932 is refused by name.
    return (same(previous) && same(beforePrevious)) || (same(next) && same(afterNext)) || (same(previous) && same(next));
}

// Whether the capital at i, read as UTF-8, stands in a run of two or more
// capitals beyond ASCII whose bytes are all kana pairs, and the run is a
// word's edge with nothing but its end or ASCII capitals beyond it:
// NTTŸŻ, KDDIƼŶ, ƼŶHD, ŶƼŶ, the bytes of NTTﾅｸﾅｻ, KDDIﾆｼﾅｶ, ﾆｼﾅｶHD,
// ﾅｶﾆｼﾅｶ, Japanese readings of two kana or more glued to capitals or on
// their own; or one alone of the letters few write before capitals (ȺHD). Words in capitals put such letters one at an edge (BGŻ,
// ŻABKA) or two inside (AIZDUĻĶOT), and Latin-1's capitals are none of
// them: there the letters keep their word's case. A run is looked at for
// eight letters each way: a longer one is a word in capitals.
bool kanaPairsAtWordsEdge(QStringView text, qsizetype i)
{
    const auto kanaCapital = [](QChar c) { return kanaShaped(c.unicode()) && c.isUpper(); };
    constexpr qsizetype kMost = 8;
    qsizetype start = i, end = i + 1;
    while (start > 0 && i - start < kMost && kanaCapital(text.at(start - 1)))
        --start;
    while (end < text.size() && end - i < kMost && kanaCapital(text.at(end)))
        ++end;
    if ((start > 0 && kanaCapital(text.at(start - 1))) || (end < text.size() && kanaCapital(text.at(end))))
        return false;
    // A small ASCII letter beside the run is an edge too: no word glues
    // capitals beyond ASCII to one (iŶƼŶ, the bytes of iﾅｶﾆｼﾅｶ).
    const auto edge = [](QChar c) { return (!c.isLetterOrNumber() && c != u'-' && c != u'\'') || (c >= u'a' && c <= u'z'); };
    const auto asciiCapital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    const QChar before = start > 0 ? text.at(start - 1) : QChar(u'\n');
    const QChar after = end < text.size() ? text.at(end) : QChar(u'\n');
    // One alone, from U+01C0 on (past the letters of Vietnamese and of the
    // languages of West Africa), before capitals: ȺHD, the bytes of ﾈｺHD.
    if (end - start < 2)
        return text.at(i).unicode() >= 0x1C0 && edge(before) && asciiCapital(after);
    return (edge(before) && (edge(after) || asciiCapital(after))) || (asciiCapital(before) && edge(after));
}

// What letters of two scripts glued together cost: a capital begins a word
// of its own (ЯковHD, שלוםHD), a small letter or one of a script without
// capitals goes on the word before (ABCн), more between two small letters
// (myμ).
int scriptBreak(char32_t left, char32_t right)
{
    if (isCapital(right))
        return 0;
    return cost::kScriptBreak + (isSmallLetter(left) && isSmallLetter(right) ? cost::kInsideWord : 0);
}

// The character at i, a pair of surrogates taken whole; `size` is set to
// how many units it takes.
inline char32_t at(QStringView text, qsizetype i, qsizetype &size)
{
    size = 1;
    if (i >= text.size())
        return '\n';
    const char16_t u = text.utf16()[i];
    if (u < 0xD800 || u > 0xDBFF)
        return u;
    if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        size = 2;
        return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    }
    return text.at(i).unicode();
}

// The cost of a whole reading in its form: its characters, and what stands
// beside what. A word that keeps to one script, with that script's
// combining marks, reads plausibly whatever its language: Latin letters of
// any Latin block among ASCII letters (Nestlé, Żabka, Sabancı), a Greek,
// Hebrew, Thai or Hangul word, kana and kanji with ASCII beside them as
// Japanese names have it (NTTﾃﾞｰﾀ, iﾓｰﾄﾞ, ﾃｽﾄ商事, 日本ﾃﾚﾋﾞHD), and so do
// the punctuation and signs writers put among words (McDonald’s) and a
// unit's prefix (µPa, μSv), and a Latin letter that keeps its word's case
// (ŻABKA, Stróż) weighs no more than an ASCII one. A break no writer makes
// costs: a letter glued to one of another script (more inside a word of
// small letters), a letter alone in its script, a word of two letters
// beyond ASCII on its own, a small
// letter beyond ASCII after two capitals (NTTøHD), half-width kana between
// a letter and a small letter (Mﾃｼller) or glued to a word of small letters
// (Caffﾃｨ, ﾃｱa'embe) or to one letter after a word (Lajos ﾃｺt), a kana or a
// kanji right after a small letter and more between two (McDonald窶冱), a
// letter right after a kana or a kanji.
qsizetype readingCost(QStringView text, Reading reading)
{
    qsizetype total = 0;
    Kind before = Kind::Ascii;
    char32_t previous = '\n', beforePrevious = '\n'; // the last two characters but marks
    qsizetype runStart = -1; // where the half-width kana in a row so far begin
    Side runBefore;          // what stands before them
    bool wedge = false;      // kana or kanji in a row so far, right after a small letter
    int letters = 0;         // how many letters in a row end at previous
    QChar::Script was = QChar::Script_Unknown, beforeWas = QChar::Script_Unknown; // the scripts of the last two letters in a row
    const auto small = [](char32_t l) { return l >= 'a' && l <= 'z'; };
    // A letter, or what joins two parts of a word (bain-dè, com'è).
    const auto isLetterOrJoin = [](char32_t l) { return isJoin(l) || QChar::isLetter(l); };
    qsizetype size = 1;
    char32_t c = at(text, 0, size);
    QChar::Script script = scriptOf(c);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (c < 0x80 && before == Kind::Ascii) {
            // ASCII after ASCII or a Latin letter, most of a file: only a
            // letter glued to one of another script weighs. The ASCII that
            // follows is passed over at once, keeping only what the next
            // character beyond it is weighed by.
            if (script == QChar::Script_Latin && was != QChar::Script_Latin && was != QChar::Script_Unknown
                && isAlphabet(was))
                total += scriptBreak(previous, c);
            const auto asciiLetter = [](char16_t a) { return (a | 0x20) >= 'a' && (a | 0x20) <= 'z'; };
            const char16_t *units = text.utf16();
            qsizetype end = i + 1;
            while (end < n && units[end] < 0x80)
                ++end;
            qsizetype trailing = 0; // the letters that end the ASCII
            while (trailing < end - i && asciiLetter(units[end - 1 - trailing]))
                ++trailing;
            letters = trailing == end - i ? letters + trailing : trailing;
            beforePrevious = end - i >= 2 ? char32_t(units[end - 2]) : previous;
            previous = units[end - 1];
            beforeWas = end - i >= 2 ? scriptOf(beforePrevious) : was;
            was = scriptOf(previous);
            wedge = false;
            i = end;
            c = at(text, i, size);
            script = scriptOf(c);
            continue;
        }
        qsizetype nextSize;
        const char32_t next = at(text, i + size, nextSize);
        const QChar::Script then = scriptOf(next);
        Kind kind = Kind::Ascii;
        {
            total += characterCost(c, kind, reading);
            // An apostrophe typed with another key that ends a word: no word
            // of the lists ends in one (they put it between letters or
            // before a word's first capital), where half-width kana after a
            // small word give one (myʼ, web´: the bytes of myﾊｼ, webﾂｴ).
            // Nor does one begin a word before a small letter (ʼnet, ´web).
            if (reading == Reading::Utf8 && (c == 0x2BB || c == 0x2BC || c == 0xB4)
                && (QChar::isLetter(previous) ? !QChar::isLetterOrNumber(next) && !isMark(next) && !isJoin(next) : isSmallLetter(next)))
                total += cost::kSign;
            if (isAlphabet(script) && isAlphabet(was) && was != script)
                total += scriptBreak(previous, c);
            if (reading == Reading::Utf8 && c >= 0x80 && isAlphabet(script) && was != script && then != script
                && !isMark(next) && !isPrefix(c, previous, next) && !isOrdinal(c, previous, beforePrevious, next, letters)
                && !(previous == ' ' && next == ' ' && script == QChar::Script_Latin && QChar::isLetter(beforePrevious)
                     && [&] { // a word of one Latin letter between two (Bosna û Hersek, Pont à Mousson)
                            qsizetype afterSize;
                            return QChar::isLetter(at(text, i + size + nextSize, afterSize));
                        }())
                && !(isJoin(previous) && QChar::isLetter(beforePrevious))
                && !(!QChar::isLetterOrNumber(previous) && previous != ' ' && isWritersScript(script) && [&] {
                       // a name's word of one letter before a word of capitals (ХHD, ש HD,
                       // 현HD); alone, its bytes are a name of two kana (Х as ﾐ･)
                       qsizetype afterSize, thenSize;
                       const char32_t after = at(text, i + size + nextSize, afterSize);
                       const char32_t first = next == ' ' ? after : next;
                       const char32_t second = next == ' ' ? at(text, i + size + nextSize + afterSize, thenSize) : after;
                       // or, a letter of three bytes (whose bytes in code page
                       // 932 are kanji, never kana), glued to one capital that
                       // ends the name's word (ᲘG, ইG, ຄG: 盍賂, 爬⑧, 犲Ж); not
                       // Greek's, whose three bytes are the polytonic letters
                       // no name begins with alone (ἁX for 眈々)
                       return first >= 'A' && first <= 'Z'
                              && ((second >= 'A' && second <= 'Z')
                                  || (c >= 0x800 && script != QChar::Script_Greek && next != ' '
                                      && !QChar::isLetterOrNumber(second)));
                   }())
                && !(isJoin(next) && [&] {
                       qsizetype afterSize;
                       return QChar::isLetter(at(text, i + size + nextSize, afterSize));
                   }()))
                total += cost::kLoneLetter;
            else if (reading == Reading::Utf8 && c >= 0x80 && previous >= 0x80 && isAlphabet(script) && was == script
                     && !QChar::isLetter(beforePrevious) && !isJoin(beforePrevious) && !QChar::isLetter(next)
                     && !isMark(next) && !isJoin(next) && !(next == ' ' && [&] { // not on its own: before a word (ፔሩ HD)
                            qsizetype afterSize;
                            return isAsciiLetter(at(text, i + size + nextSize, afterSize));
                        }()))
                total += cost::kShortWord;
            else if (c >= 0x300 && isMark(c)) {
                // A combining mark with no letter under it, or one of
                // another script's (a Thaana vowel sign on a Latin letter).
                const QChar::Script own = QChar::script(c);
                if (!isAlphabet(was))
                    total += cost::kLoneLetter;
                else if (own != was && own != QChar::Script_Inherited && own != QChar::Script_Common)
                    total += cost::kScriptBreak + cost::kInsideWord;
            } else if (reading == Reading::Utf8 && c >= 0x370 && c < 0x2000 && QChar::isPunct(c) && !isAlphabet(was))
                total += cost::kLoneLetter; // a script's own punctuation (׳ ، ;) with no word before it
            if (c >= 0x80 && isAlphabet(script) && isAlphabet(beforeWas) && isCapital(previous)
                && isCapital(beforePrevious) && isSmallLetter(c) && !isSmallLetter(next))
                total += cost::kCaseBreak;
            if (kind != Kind::HalfWidth && c >= 0x80
                && !(reading == Reading::Utf8
                     && (isPrefix(c, previous, next) || isOrdinal(c, previous, beforePrevious, next, letters)
                         || standsAmongLetters(c, previous, beforePrevious, next) || [&] {
                            qsizetype afterSize;
                            return keepsCase(c, previous, beforePrevious, next, at(text, i + size + nextSize, afterSize),
                                             letters <= i ? text.at(i - letters) : QChar())
                                   && !kanaPairsAtWordsEdge(text, i);
                        }())))
                total += cost::kCharacter;
            if (kind == Kind::HalfWidth) {
                if (runStart < 0) {
                    runStart = i;
                    // A word of two letters or more ends right before the
                    // run: Caffﾃｨ, chﾃｨ, com'ﾃｨ (not iﾓｰﾄﾞ, e-ﾃｸ).
                    runBefore = {before, previous,
                                 (small(previous) || isApostrophe(previous)) && isLetterOrJoin(beforePrevious),
                                 small(previous) && letters >= 4,
                                 isAsciiLetter(previous) && beforePrevious == ' ' && i >= 3
                                     && text.at(i - 3).isLetter()};
                }
            } else if (runStart >= 0) {
                // A word of two letters or more begins right after the run:
                // ﾃｸnet, ﾃｱa'embe (ña'embe), ﾂｵg-mal (µg-mal).
                const bool word = ((small(c) || c == '-' || c == '\'') && small(next))
                                  || (small(c) && isJoin(next) && [&] {
                                         qsizetype afterSize;
                                         return QChar::isLetter(at(text, i + size + nextSize, afterSize));
                                     }());
                // Or one letter that ends the word, begun after another
                // word: Lajos ﾃｺt.
                // Or one capital glued before it that begins the name's first
                // word, and another word after a blank: Võ Xu, Gò Quao, whose
                // bytes are Vﾃｵ Xu, Gﾃｲ Quao.
                const bool single = (small(c) && !QChar::isLetter(next) && runStart >= 2
                                     && text.at(runStart - 1) == u' ' && text.at(runStart - 2).isLetter())
                                    || (c == ' ' && QChar::isLetter(next) && runStart >= 1
                                        && text.at(runStart - 1) >= u'A' && text.at(runStart - 1) <= u'Z'
                                        && (runStart < 2 || !text.at(runStart - 2).isLetterOrNumber()));
                const bool capitals = c == ' ' && next >= 'A' && next <= 'Z' && [&] {
                    qsizetype afterSize;
                    const char32_t after = at(text, i + size + nextSize, afterSize);
                    return after >= 'A' && after <= 'Z';
                }();
                total += halfWidthRunCost(text.sliced(runStart, i - runStart), runBefore,
                                          {kind, c, word, false, single, capitals}, reading);
                runStart = -1;
            }
            const bool wordStart = before == Kind::Ascii && !(previous < 0x80 && QChar::isLetterOrNumber(previous));
            if (wordStart && beginsNoWord(c))
                total += cost::kOutOfPlace;
            // A capital may begin a word after a Greek or Cyrillic one (ЯковHD).
            if (kind == Kind::Ascii && c >= 0x40 && c <= 0x7E && before != Kind::Ascii && before != Kind::HalfWidth
                && !(before == Kind::Alphabet && c <= 0x5A)) {
                total += (c >= 0x41 && c <= 0x5A) ? cost::kGlued : cost::kGluedSign;
                if (wedge && small(c))
                    total += cost::kWedgedKanji;
            } else if ((kind == Kind::Japanese || kind == Kind::Wide) && small(previous)) {
                total += cost::kGlued; // a kana or kanji right after a small letter (Vi盻㏄ for Việt)
                wedge = true;
            }
        }
        if (kind != Kind::Japanese && kind != Kind::Wide)
            wedge = false;
        // A combining mark belongs to the letter before it.
        if (!(c >= 0x300 && isMark(c))) {
            beforePrevious = previous;
            previous = c;
            letters = script == QChar::Script_Latin || (script != QChar::Script_Unknown && isAlphabet(script)) ? letters + 1 : 0;
            beforeWas = was;
            was = script;
        }
        // A combining mark on an ASCII letter is part of that Latin letter
        // (g̃ in ag̃e): what follows is weighed as after the letter. One on
        // a letter beyond ASCII (ŷ̽ for ﾅｷﾌｽ) or on nothing stays a mark.
        if (!(c >= 0x300 && isMark(c) && isAsciiLetter(previous)))
            before = kind;
        i += size;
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
// otherwise first. Where the bytes read as code page 932 too
// (`codePage932`, the text so read), that line is quoted as that reading
// gives it as well: the letter named is the UTF-8 reading's, and a user
// whose file shows the other sees the line as the file holds it there.
constexpr int kNamedCharacters = 5;

QString otherFormRefusal(const QString &form, QStringView text, QStringView codePage932 = {})
{
    const QString refusal = QStringLiteral("シフトJISのファイルではありません（%1）。").arg(form);
    const qsizetype at = CodePage932::unwritableAt(text);
    if (at < 0)
        return refusal + QStringLiteral("シフトJISで保存し直してください。");
    const auto lineAt = [](QStringView in, qsizetype start) {
        qsizetype end = in.indexOf(u'\n', start);
        if (end < 0)
            end = in.size();
        if (end > start && in.at(end - 1) == u'\r')
            --end;
        return in.sliced(start, end - start);
    };
    const qsizetype start = text.lastIndexOf(u'\n', at) + 1;
    const qsizetype number = text.first(start).count(u'\n');
    QString where = QStringLiteral("%1行目「%2」").arg(QString::number(number + 1), quotedExcerpt(lineAt(text, start)));
    if (!codePage932.isEmpty()) {
        // A line end is one byte in both forms: the line of that number.
        qsizetype from = 0;
        for (qsizetype k = 0; k < number && from >= 0; ++k) {
            from = codePage932.indexOf(u'\n', from);
            if (from >= 0)
                ++from;
        }
        if (from >= 0)
            where += QStringLiteral("、シフトJISとして読めば「%1」").arg(quotedExcerpt(lineAt(codePage932, from)));
    }
    return refusal
           + QStringLiteral("%1を含むため、そのままではシフトJISで保存し直せません（%2）。"
                            "シフトJISにない文字を書き換えてから、シフトJISで保存し直してください。")
                 .arg(CodePage932::unwritableNames(text, kNamedCharacters), where);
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
    return decode(bytes, NamesHeld());
}

namespace {

// One line beyond ASCII of both readings of bytes that read both ways (its
// line end dropped).
struct BothLines
{
    QStringView codePage932, utf8;
    qsizetype number = 0; // from 1
};

// The next line beyond ASCII of both readings from *c and *u on, which it
// moves past that line; false when none is left. A line end is one byte in
// both forms and no part of any character of either, so the two readings
// have the same lines.
bool nextBothLine(QStringView codePage932, QStringView utf8, qsizetype *c, qsizetype *u, qsizetype *number,
                  BothLines *line)
{
    const auto lineOf = [](QStringView text, qsizetype *from) {
        const qsizetype start = *from;
        qsizetype end = text.indexOf(u'\n', start);
        *from = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        if (end > start && text.at(end - 1) == u'\r')
            --end;
        return text.sliced(start, end - start);
    };
    while (*c < codePage932.size() || *u < utf8.size()) {
        ++*number;
        const QStringView lineC = lineOf(codePage932, c);
        const QStringView lineU = lineOf(utf8, u);
        if (std::all_of(lineU.begin(), lineU.end(), [](QChar ch) { return ch.unicode() < 0x80; }))
            continue; // ASCII: read alike both ways
        *line = {lineC, lineU, *number};
        return true;
    }
    return false;
}

// Which reading the names the caller holds leave the file in, beside the
// weighing of the whole (`weighing`: it reads as UTF-8), the verdict without
// them. A name held settles the line that bears it and no other: the lines
// without one are the weighing's, so the file goes the other way only where
// every line beyond ASCII bears a name held in that reading (Vesslor's day
// file of ﾛｻﾘｵ, which weighs as Arabic; a stock ŻABKA an older import stored
// as ﾅｻABKA, alone). Where the weighing refuses the file as UTF-8 and some
// lines bear a name held in code page 932 but another does not, the file is
// refused naming a line of each (ﾅｻABKA held beside a new 毕果 HD, which
// alone would weigh as 豈墓棡 HD); where the weighing reads the file, it is
// read, whatever some lines' names say. Lines are asked in order up to the
// first that bears no name in the other reading: a file of names the
// weighing reads as held costs one line's question.
std::optional<bool> readsAsUtf8(QStringView codePage932, QStringView utf8, bool weighing,
                                const FileText::NamesHeld &held, QString *refusal)
{
    using FileText::Form;
    const Form other = weighing ? Form::CodePage932 : Form::Utf8;
    qsizetype c = 0, u = 0, number = 0;
    BothLines line, first;
    bool any = false;
    while (nextBothLine(codePage932, utf8, &c, &u, &number, &line)) {
        if (held(other == Form::CodePage932 ? line.codePage932 : line.utf8, other)) {
            if (!any)
                first = line;
            any = true;
            continue;
        }
        if (!any || !weighing)
            return weighing;
        *refusal = QStringLiteral("シフトJISかUTF-8か決められません（%1行目「%2」はUTF-8として、%3行目「%4」はシフトJISとして読めます）。"
                                  "シフトJISで保存し直してください。")
                       .arg(QString::number(line.number), quotedExcerpt(line.utf8), QString::number(first.number),
                            quotedExcerpt(first.codePage932));
        return std::nullopt;
    }
    return any ? !weighing : weighing;
}

} // namespace

FileText::Read FileText::decode(const QByteArray &bytes, const NamesHeld &held)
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
    bool inUtf8 = true;
    if (CodePage932::wellFormed(body)) {
        inUtf8 = readingCost(utf8, Reading::Utf8) < readingCost(read.text, Reading::CodePage932);
        // What the caller knows (the names the database holds) settles the
        // lines it holds names for; the weighing the rest.
        if (held) {
            const std::optional<bool> found = readsAsUtf8(read.text, utf8, inUtf8, held, &read.refusal);
            if (!found) {
                read.text.clear();
                return read;
            }
            inUtf8 = *found;
        }
    }
    if (inUtf8) {
        read.refusal = otherFormRefusal(QStringLiteral("UTF-8で書かれています"), utf8,
                                        CodePage932::wellFormed(body) ? QStringView(read.text) : QStringView());
        read.text.clear();
    }
    return read;
}
