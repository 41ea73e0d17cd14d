#include "codepage932.h"

#include <QHash>

#include <array>
#include <iconv.h>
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

// Every double-byte pair and its character, read once from the C library's
// converter. A pair the converter does not know stays undefined.
struct Tables
{
    std::vector<char16_t> pairs = std::vector<char16_t>(kLeadCount * 256, kUndefined);
    QHash<char16_t, quint16> codes; // character -> pair, the Windows choice
    bool loaded = false;

    Tables()
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == iconv_t(-1))
            return;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(uchar(lead)))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                char in[2] = {char(lead), char(trail)};
                char16_t out[4] = {};
                char *ip = in;
                size_t il = 2;
                char *op = reinterpret_cast<char *>(out);
                size_t ol = sizeof(out);
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || il != 0 || ol != sizeof(out) - 2)
                    continue;
                const char16_t ch = out[0];
                pairs[leadSlot(uchar(lead)) * 256 + trail] = ch;
                const quint16 code = quint16(lead << 8 | trail);
                const auto it = codes.constFind(ch);
                if (it == codes.constEnd() || prefer(code, *it))
                    codes.insert(ch, code);
            }
        }
        iconv_close(cd);
        loaded = true;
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
    return tables().loaded;
}

QString CodePage932::decode(const QByteArray &bytes)
{
    const Tables &t = tables();
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = uchar(bytes[i]);
        if (b < 0x80) {
            out += QChar(b);
        } else if (b >= 0xA1 && b <= 0xDF) {
            out += QChar(char16_t(0xFF61 + (b - 0xA1)));
        } else if (isLead(b)) {
            if (i + 1 >= n) {
                out += QChar(kUndefined);
                break;
            }
            const unsigned char trail = uchar(bytes[++i]);
            out += QChar(t.pairs[leadSlot(b) * 256 + trail]);
        } else {
            switch (b) {
            case 0x80: out += QChar(char16_t(0x0080)); break;
            case 0xA0: out += QChar(char16_t(0xF8F0)); break;
            case 0xFD: out += QChar(char16_t(0xF8F1)); break;
            case 0xFE: out += QChar(char16_t(0xF8F2)); break;
            default: out += QChar(char16_t(0xF8F3)); break; // 0xFF
            }
        }
    }
    return out;
}

QString CodePage932::decodeItems(const QByteArray &bytes)
{
    QString text = decode(bytes);
    text.removeIf([](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
    return text;
}

QByteArray CodePage932::encode(const QString &text)
{
    const Tables &t = tables();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            out += char(c);
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            out += char(0xA1 + (c - 0xFF61));
        } else if (c == 0x0080) {
            out += char(0x80);
        } else if (c >= 0xF8F0 && c <= 0xF8F3) {
            out += char(c == 0xF8F0 ? 0xA0 : 0xFD + (c - 0xF8F1));
        } else if (const auto it = t.codes.constFind(c); it != t.codes.constEnd()) {
            out += char(*it >> 8);
            out += char(*it & 0xFF);
        } else {
            out += '?';
        }
    }
    return out;
}
