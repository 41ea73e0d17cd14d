#include "filetext.h"

#include "codepage932.h"

#include <QStringDecoder>
#include <QStringList>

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
    // Text in code page 932 is almost never valid UTF-8 with kana or kanji:
    // its lead bytes 0x81-0x9F are UTF-8's continuation bytes. Such a file was saved by an editor in UTF-8, and read as code
    // page 932 it would store its names garbled.
    if (isUtf8BeyondAscii(body)) {
        read.refusal = QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。"
                                      "シフトJISで保存し直してください。");
        return read;
    }
    read.text = CodePage932::decode(body);
    return read;
}
