/*
 * Recognises the full-width ASCII forms U+FF01–U+FF5E and the ideographic space U+3000. One range
 * test serves two uses: wording a note about a quoted value, and mapping those forms back to
 * ASCII.
 */
#include "widthnote.h"

namespace {

// The full-width forms of the ASCII letters, digits and signs, and the
// full-width space.
bool isFullWidth(QChar c)
{
    return (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) || c.unicode() == 0x3000;
}

} // namespace

QString widthNote(QStringView text, qsizetype limit)
{
    const QStringView seen = text.left(limit);
    qsizetype first = -1, count = 0;
    for (qsizetype i = 0; i < seen.size(); ++i)
        if (isFullWidth(seen.at(i))) {
            if (first < 0)
                first = i;
            ++count;
        }
    if (first < 0)
        return QString();
    if (count == seen.size())
        return QStringLiteral("（全角）");
    return QStringLiteral("（全角の「%1」を含む）").arg(seen.at(first));
}

QString halfWidthForms(QStringView text)
{
    QString out = text.toString();
    // Each form in U+FF01–U+FF5E lies 0xFEE0 above its ASCII twin, so U+FF11 gives 0x31, which is
    // "1".
    for (QChar &c : out)
        if (isFullWidth(c))
            c = c.unicode() == 0x3000 ? QChar(u' ') : QChar(char16_t(c.unicode() - 0xFEE0));
    return out;
}
