#include "filetext.h"

#include "codepage932.h"

#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace {

constexpr char kEndMark = 0x1A;

// Whether the bytes are UTF-8 that holds a character of three bytes or more
// (every kana and kanji is one): the form an editor saves Japanese in when it
// is not told otherwise. Stops at the first byte that is no UTF-8, which for
// text in code page 932 is mostly its first character beyond ASCII. Pairs of
// half-width kana (0xC2-0xDF then 0xA1-0xBF) also read as UTF-8 of two bytes,
// so those alone say nothing: a name written in them is code page 932.
bool isUtf8BeyondAscii(const QByteArray &bytes)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    bool beyond = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t c = 0, least = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1, c = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2, c = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3, c = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char t = in[i + k];
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (more >= 2)
            beyond = true;
        i += more + 1;
    }
    return beyond;
}

// Whether every character beyond ASCII of text is Japanese text that code
// page 932 holds: kana, kanji, full-width forms, Japanese punctuation and the
// symbols that stand beside them. Text in code page 932 that happens to be
// valid UTF-8 reads as characters of other scripts or none (the bytes of
// 龜田 read as U+A753 and "c"), which a user never wrote.
bool plainlyJapanese(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            continue;
        const bool japanese = (c >= 0x3000 && c <= 0x30FF)    // punctuation, kana
                              || (c >= 0x31F0 && c <= 0x33FF) // small kana, enclosed and squared forms
                              || (c >= 0x4E00 && c <= 0x9FFF) // kanji
                              || (c >= 0xF900 && c <= 0xFAFF) // kanji of the IBM extensions
                              || (c >= 0xFF01 && c <= 0xFFEF) // full-width and half-width forms
                              || (c >= 0x2010 && c <= 0x2044) // dashes, quotes, ※
                              || (c >= 0x2100 && c <= 0x22FF) // ℃ № Ⅰ → ≠
                              || (c >= 0x2460 && c <= 0x24FF) // ①
                              || (c >= 0x25A0 && c <= 0x26FF); // ○ ★ ♪
        if (!japanese || CodePage932::unwritableAt(text.mid(i, 1)) >= 0)
            return false;
    }
    return true;
}

// How many letters and marks of ASCII (0x40-0x7E) stand right after a
// character beyond it. Read as UTF-8, code page 932 puts the second byte of a
// pair there (龜田 gives U+A753 and "c"); read as code page 932, UTF-8 text
// swallows such a letter into a pair instead. So the reading with more of
// them is the wrong one.
qsizetype gluedLetters(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text.at(i).unicode() >= 0x40 && text.at(i).unicode() <= 0x7E && text.at(i - 1).unicode() >= 0x80)
            ++n;
    return n;
}

// Whether the bytes are UTF-16 that lost its mark: text of digits, commas and
// quotes puts a zero byte beside each of them, all on the same side of the
// pair. A file of code page 932 holds no zero byte (one damaged by a few is
// refused for them by the reader).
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
    if (zeros[high] < n / 8 || zeros[1 - high] * 8 > zeros[high])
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

} // namespace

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
    if (unmarkedUtf16(body)) {
        read.refusal = QStringLiteral("シフトJISのファイルではありません（UTF-16で書かれていますが、先頭にその印（BOM）がありません）。"
                                      "シフトJISで保存し直してください。");
        return read;
    }
    // Text in code page 932 is seldom valid UTF-8 with kana or kanji: its
    // lead bytes 0x81-0x9F are UTF-8's continuation bytes. Yet names such as
    // 龜田 are, by chance: code page 932 keeps the file unless its bytes are
    // no code page 932 at all, or its UTF-8 reading is plainly the text
    // (Japanese throughout, with no more letters glued to a kanji than the
    // code page 932 reading has). Such a file was saved by an editor in
    // UTF-8, and read as code page 932 it would store its names garbled.
    read.text = CodePage932::decode(body);
    if (isUtf8BeyondAscii(body)) {
        const QString utf8 = QString::fromUtf8(body);
        if (!CodePage932::wellFormed(body)
            || (plainlyJapanese(utf8) && gluedLetters(utf8) <= gluedLetters(read.text))) {
            read.text.clear();
            read.refusal = QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。"
                                          "シフトJISで保存し直してください。");
        }
    }
    return read;
}
