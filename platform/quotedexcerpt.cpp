#include "quotedexcerpt.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Whether the character `c` shows as something other than itself, or not at all.
bool unseen(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate: // half of a pair, without its other half
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString quotedExcerpt(QStringView text, qsizetype limit)
{
    qsizetype shown = std::min(text.size(), std::max<qsizetype>(limit, 0));
    if (shown < text.size()) {
        // The cut goes back to the start of the character that it would
        // split; the two places after it tell whether it does.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.first(std::min(text.size(), shown + 2)));
        finder.setPosition(shown);
        if (!finder.isAtBoundary())
            shown = std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    }
    QString out;
    out.reserve(shown + 1);
    for (qsizetype i = 0; i < shown; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < shown && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (unseen(code))
                out += QLatin1Char('?');
            else
                out.append(text.sliced(i, 2));
            ++i;
            continue;
        }
        out += unseen(c.unicode()) ? QChar(QLatin1Char('?')) : c;
    }
    if (shown < text.size())
        out += QChar(0x2026);
    return out;
}

QString quotedPath(QStringView path, qsizetype limit)
{
    limit = std::max<qsizetype>(limit, 12);
    if (path.size() <= limit)
        return quotedExcerpt(path, limit);
    // The end keeps the name and, as room allows, the folders it lies in.
    const qsizetype name = path.size() - path.lastIndexOf(QLatin1Char('/'));
    const qsizetype tail = std::min(std::max(name, limit * 2 / 3), limit - limit / 6);
    qsizetype headEnd = limit - tail - 1;
    qsizetype tailStart = path.size() - tail;
    // Neither cut falls inside a character as it shows.
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, path.first(headEnd + 2));
        finder.setPosition(headEnd);
        if (!finder.isAtBoundary())
            headEnd = std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    }
    {
        const qsizetype from = std::max<qsizetype>(tailStart - 2, 0);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, path.sliced(from));
        finder.setPosition(tailStart - from);
        if (!finder.isAtBoundary()) {
            const qsizetype next = finder.toNextBoundary();
            tailStart = next < 0 ? path.size() : from + next;
        }
    }
    const QStringView end = path.sliced(tailStart);
    return quotedExcerpt(path.first(headEnd), headEnd) + QChar(0x2026) + quotedExcerpt(end, end.size());
}

QString listExcerpt(const QStringList &items, qsizetype count, qsizetype limit)
{
    QStringList shown;
    qsizetype used = 0;
    for (const QString &item : items) {
        if (shown.size() >= count || (!shown.isEmpty() && used + item.size() > limit))
            break;
        shown << item;
        used += item.size() + 1;
    }
    if (shown.size() < items.size())
        shown << QStringLiteral("…ほか%1件").arg(items.size() - shown.size());
    return shown.join(QLatin1Char('\n'));
}
