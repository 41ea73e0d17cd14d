#include "boundedtext.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

const QChar kEllipsis(0x2026);

// The first `count` characters of `line`, one fewer where that would split a
// surrogate pair.
QStringView head(QStringView line, qsizetype count)
{
    if (count >= line.size())
        return line;
    if (count > 0 && line.at(count - 1).isHighSurrogate())
        --count;
    return line.first(std::max<qsizetype>(count, 0));
}

// `line` broken into lines of at most `width` pixels, at most `limit` of them.
QStringList wrapped(QStringView line, const QFont &font, const QFontMetrics &fm, int width, qsizetype limit)
{
    if (fm.horizontalAdvance(line.toString()) <= width)
        return {line.toString()};
    QStringList out;
    const QString text = line.toString();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (out.size() < limit) {
        QTextLine l = layout.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(width);
        QString part = text.mid(l.textStart(), l.textLength());
        // The blank where the line broke stays behind at its end; it would
        // only widen the label.
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        out << part;
    }
    layout.endLayout();
    return out;
}

} // namespace

QString BoundedText::fit(const QString &text, const QFont &font, QSize room, bool *leftOut)
{
    const QFontMetrics fm(font);
    const int width = std::max(room.width(), 1);
    const qsizetype maxLines = std::max(room.height() / std::max(fm.lineSpacing(), 1), 1);
    // No character is narrower than a pixel, so a line shows at most `width`
    // of them, and one line of the message fills at most every shown line.
    const qsizetype lineBudget = maxLines * width;

    QStringList lines;
    bool cut = false;
    bool changed = false;
    qsizetype pos = 0;
    while (pos <= text.size()) {
        if (lines.size() >= maxLines) {
            cut = true;
            break;
        }
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).sliced(pos, end - pos);
        if (line.size() > lineBudget) {
            line = head(line, lineBudget);
            cut = true;
        }
        const QStringList parts = wrapped(line, font, fm, width, maxLines - lines.size() + 1);
        changed = changed || parts.size() != 1;
        lines << parts;
        pos = end + 1;
    }
    if (lines.size() > maxLines) {
        lines.resize(maxLines);
        cut = true;
    }
    if (leftOut)
        *leftOut = cut;
    if (!cut && !changed)
        return text;
    if (cut) {
        // The longest start of the last line that leaves room for the "…".
        QString &last = lines.last();
        qsizetype fits = 0, over = last.size() + 1;
        while (over - fits > 1) {
            const qsizetype mid = (fits + over) / 2;
            if (fm.horizontalAdvance(head(last, mid).toString() + kEllipsis) <= width)
                fits = mid;
            else
                over = mid;
        }
        last = head(last, fits).toString() + kEllipsis;
    }
    return lines.join(QLatin1Char('\n'));
}

bool BoundedText::outrunsWordWrap(const QString &text, const QFont &font, int width)
{
    const QFontMetrics fm(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (fm.horizontalAdvance(line) <= width)
            continue;
        QTextLayout layout(line, font);
        layout.setTextOption(option);
        layout.beginLayout();
        bool over = false;
        for (QTextLine l = layout.createLine(); l.isValid() && !over; l = layout.createLine()) {
            l.setLineWidth(width);
            over = l.naturalTextWidth() > width;
        }
        layout.endLayout();
        if (over)
            return true;
    }
    return false;
}
