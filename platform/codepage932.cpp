#include "codepage932.h"

#include "quotedexcerpt.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace {

constexpr char16_t kUndefined = 0x30FB; // "・"

bool isLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

int leadSlot(unsigned char b)
{
    return b <= 0x9F ? b - 0x81 : b - 0xE0 + 31;
}

constexpr int kLeadCount = 31 + 29; // 0x81-0x9F and 0xE0-0xFC

constexpr int kTrailFirst = 0x40;
constexpr int kTrailCount = 0xFC - 0x40 + 1;

// The table is part of the program, so every pair reads the same on any
// machine, whatever converters the system has.
constexpr char16_t kPairTable[kLeadCount * kTrailCount] = {
#include "codepage932table.inc"
};
static_assert(sizeof(kPairTable) / sizeof(kPairTable[0]) == kLeadCount * kTrailCount);

// The seven pairs that Windows reads as a full-width or compatibility
// character and JIS as another one. Stored data holds the Windows form, so
// that is what the pairs read as; the JIS form, which a Japanese input
// method on Linux types, is written to the same pair.
constexpr struct
{
    quint16 code;
    char16_t stored; // as read, and as every file and page decoded so far holds it
    char16_t typed;  // the JIS form
} kTwoForms[] = {
    {0x8160, 0xFF5E, 0x301C}, // ～ 〜 wave dash
    {0x815C, 0x2015, 0x2014}, // ― — dash
    {0x817C, 0xFF0D, 0x2212}, // － − minus sign
    {0x8161, 0x2225, 0x2016}, // ∥ ‖ double vertical line
    {0x8191, 0xFFE0, 0x00A2}, // ￠ ¢
    {0x8192, 0xFFE1, 0x00A3}, // ￡ £
    {0x81CA, 0xFFE2, 0x00AC}, // ￢ ¬
};

// The lookups built from the table once: pair -> character by lead and any
// trail byte, character -> the pair Windows writes.
struct Tables
{
    std::vector<char16_t> pairs = std::vector<char16_t>(kLeadCount * 256, kUndefined);
    QHash<char16_t, quint16> codes;
    // The same as a flat table, for a reader that looks up every character of a file.
    std::vector<quint16> pairByCharacter = std::vector<quint16>(0x10000, 0);

    Tables()
    {
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(uchar(lead)))
                continue;
            for (int trail = kTrailFirst; trail < kTrailFirst + kTrailCount; ++trail) {
                const char16_t ch = kPairTable[leadSlot(uchar(lead)) * kTrailCount + trail - kTrailFirst];
                if (ch == kUndefined)
                    continue;
                pairs[leadSlot(uchar(lead)) * 256 + trail] = ch;
                const quint16 code = quint16(lead << 8 | trail);
                const auto it = codes.constFind(ch);
                if (it == codes.constEnd() || prefer(code, *it))
                    codes.insert(ch, code);
            }
        }
        // "・" itself is a character of the table too.
        pairs[leadSlot(0x81) * 256 + 0x45] = kUndefined;
        codes.insert(kUndefined, quint16(0x8145));
        // A Japanese input method on Linux types these characters in their
        // JIS form: they are written as the pairs of their Windows forms,
        // which the pairs still read as, like the data stored before.
        for (const auto &[code, stored, typed] : kTwoForms)
            codes.insert(typed, code);
        for (auto it = codes.constBegin(); it != codes.constEnd(); ++it)
            pairByCharacter[it.key()] = it.value();
    }

    // Windows writes a character that has two codes with the JIS rows first,
    // then the NEC special row, then the IBM extensions (0xFA-0xFC), and the
    // NEC-selected copies of the IBM extensions (0xED-0xEE) only as a last resort.
    static bool prefer(quint16 candidate, quint16 current)
    {
        const auto rank = [](quint16 c) {
            const int lead = c >> 8;
            return (lead == 0xED || lead == 0xEE) ? 0x10000 + c : int(c);
        };
        return rank(candidate) < rank(current);
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

bool CodePage932::available()
{
    return !tables().codes.isEmpty();
}

QString CodePage932::decode(const QByteArray &bytes)
{
    const Tables &t = tables();
    // Never more characters than bytes: written in place, cut to size at the end.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    char16_t *const begin = o;
    const qsizetype n = bytes.size();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            *o++ = b;
        } else if (b >= 0xA1 && b <= 0xDF) {
            *o++ = char16_t(0xFF61 + (b - 0xA1));
        } else if (isLead(b)) {
            if (i + 1 >= n) {
                *o++ = kUndefined;
                break;
            }
            const unsigned char trail = in[++i];
            *o++ = t.pairs[leadSlot(b) * 256 + trail];
        } else {
            switch (b) {
            case 0x80: *o++ = 0x0080; break;
            case 0xA0: *o++ = 0xF8F0; break;
            case 0xFD: *o++ = 0xF8F1; break;
            case 0xFE: *o++ = 0xF8F2; break;
            default: *o++ = 0xF8F3; break; // 0xFF
            }
        }
    }
    out.truncate(o - begin);
    return out;
}

bool CodePage932::wellFormed(const QByteArray &bytes)
{
    const Tables &t = tables();
    const qsizetype n = bytes.size();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = in[i];
        if (b < 0x80 || (b >= 0xA1 && b <= 0xDF))
            continue;
        if (!isLead(b) || i + 1 >= n)
            return false;
        const unsigned char trail = in[++i];
        // "・" is its own pair's character, and the table reads every
        // undefined pair as it too.
        if (t.pairs[leadSlot(b) * 256 + trail] == kUndefined && !(b == 0x81 && trail == 0x45))
            return false;
    }
    return true;
}

QString CodePage932::folded(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out)
        for (const auto &[code, stored, typed] : kTwoForms)
            if (c.unicode() == typed) {
                c = QChar(stored);
                break;
            }
    return out;
}

QString CodePage932::foldedSql(const QString &expression)
{
    // char() keeps the statement's own text ASCII; nothing of it comes from outside.
    QString sql = expression;
    for (const auto &[code, stored, typed] : kTwoForms)
        sql = QStringLiteral("REPLACE(%1, char(%2), char(%3))")
                  .arg(sql, QString::number(int(typed)), QString::number(int(stored)));
    return sql;
}

QString CodePage932::decodeItems(const QByteArray &bytes)
{
    QString text = decode(bytes);
    text.removeIf([](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
    return text;
}

namespace {

// The single byte of a character that is one outside ASCII, or -1.
int singleByte(char16_t c)
{
    if (c >= 0xFF61 && c <= 0xFF9F)
        return 0xA1 + (c - 0xFF61);
    if (c == 0x0080)
        return 0x80;
    if (c >= 0xF8F0 && c <= 0xF8F3)
        return c == 0xF8F0 ? 0xA0 : 0xFD + (c - 0xF8F1);
    return -1;
}

// Appends the bytes of text to out; a character without a code gives "?",
// or stops the work when `stop` is set. The position of the first such
// character, or -1.
qsizetype encodeInto(QStringView text, QByteArray &out, bool stop)
{
    const Tables &t = tables();
    qsizetype first = -1;
    out.reserve(out.size() + text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out += char(c);
        } else if (const int b = singleByte(c); b >= 0) {
            out += char(b);
        } else if (const auto it = t.codes.constFind(c); it != t.codes.constEnd()) {
            out += char(*it >> 8);
            out += char(*it & 0xFF);
        } else {
            if (first < 0)
                first = i;
            if (stop)
                return first;
            out += '?';
        }
    }
    return first;
}

} // namespace

QByteArray CodePage932::encode(const QString &text)
{
    QByteArray out;
    encodeInto(text, out, false);
    return out;
}

bool CodePage932::appendLine(QByteArray &out, QStringView line, qsizetype number, QString *refusal)
{
    const qsizetype before = out.size();
    const qsizetype at = encodeInto(line, out, true);
    if (at < 0)
        return true;
    out.truncate(before);
    if (refusal) {
        const QStringView shown = line.endsWith(u"\r\n") ? line.chopped(2) : line;
        *refusal = QStringLiteral("%1行目「%2」は%3を含みます。")
                       .arg(QString::number(number), quotedExcerpt(shown), unwritableName(line, at));
    }
    return false;
}

qsizetype CodePage932::unwritableAt(QStringView text)
{
    const Tables &t = tables();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80 && singleByte(c) < 0 && !t.codes.contains(c))
            return i;
    }
    return -1;
}

quint16 CodePage932::pairOf(char16_t c)
{
    return tables().pairByCharacter[c];
}

namespace {

// The character at `at` as it stands in the text: a character beyond the
// first 65,536 is the pair of halves that hold it.
QStringView characterAt(QStringView text, qsizetype at)
{
    const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    return text.mid(at, pair ? 2 : 1);
}

// The character quoted with its code point: 「€」（U+20AC）.
QString quotedCharacter(QStringView ch)
{
    const char32_t code = ch.size() == 2 ? QChar::surrogateToUcs4(ch.at(0), ch.at(1)) : ch.at(0).unicode();
    return QStringLiteral("「%1」（U+%2）")
        .arg(quotedExcerpt(ch), QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
}

} // namespace

QString CodePage932::unwritableName(QStringView text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return QString();
    return QStringLiteral("シフトJISにない文字") + quotedCharacter(characterAt(text, at));
}

QString CodePage932::unwritableNames(QStringView text, int most)
{
    QStringList named;
    QSet<QStringView> seen;
    bool more = false;
    for (qsizetype from = 0; from < text.size() && !more;) {
        const qsizetype at = unwritableAt(text.mid(from));
        if (at < 0)
            break;
        const QStringView ch = characterAt(text, from + at);
        from += at + ch.size();
        if (seen.contains(ch))
            continue;
        seen.insert(ch);
        if (named.size() < most)
            named << quotedCharacter(ch);
        else
            more = true;
    }
    if (named.isEmpty())
        return QString();
    return QStringLiteral("シフトJISにない文字") + named.join(QStringLiteral("、")) + (more ? QStringLiteral("など") : QString());
}
