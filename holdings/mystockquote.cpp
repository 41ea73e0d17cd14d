/*
 * Pulls one value out of a quote page's HTML and turns quote figures into display text. The value
 * is found by locating a label, then the bold or cell text near it. Tag markers are matched
 * without regard to ASCII case. The value is cut from the original text at positions found on a
 * view of it.
 */
#include "mystockquote.h"

#include "pagelabels.h"
#include "quotechange.h"

#include <QStringView>
#include <cstdlib>
#include <limits>

namespace {

bool sameAt(QStringView text, qsizetype i, const QString &s, int length)
{
    // A match also needs length to equal the size of s, because the slice of text is compared with
    // s as a whole.
    if (length <= 0 || s.isEmpty())
        return false;
    return text.mid(i, length) == QStringView(s);
}

bool markerAt(QStringView text, qsizetype i, QLatin1StringView marker)
{
    if (i + marker.size() > text.size())
        return false;
    for (qsizetype m = 0; m < marker.size(); ++m) {
        char16_t c = text[i + m].unicode();
        // Only ASCII lower-case letters are raised, so markers must be written in upper case to
        // match either case in the page.
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        if (c != char16_t(marker[m].unicode()))
            return false;
    }
    return true;
}

} // namespace

QString MyStockQuote::Get_HtmlValue(const QString &text, const QString &label, int labelLength, const QString &image,
                                    int imageLength)
{
    const QStringView page(text);
    const qsizetype n = page.size();
    qsizetype p = -1;
    for (qsizetype i = 0; i < n; ++i) {
        // The first character is tested before the slice compare, so most positions cost one
        // comparison. Whichever of label and image occurs first wins.
        if ((!label.isEmpty() && page[i] == label[0] && sameAt(page, i, label, labelLength))
            || (!image.isEmpty() && page[i] == image[0] && sameAt(page, i, image, imageLength))) {
            p = i;
            break;
        }
    }
    if (p < 0)
        return {};

    // The current price is preceded by its time behind "<BR>": it opens only at "<B>".
    static const QString priceLabel = QString::fromUtf8("取引値");
    const bool price = label == priceLabel || image == PageLabels::priceImage();
    qsizetype start = -1;
    // The window starts at the label itself and covers 101 positions. At each position "<B>" is
    // tried before "<BR>"; the two differ in their third character.
    for (qsizetype q = p; q <= p + 100 && q < n; ++q) {
        if (markerAt(page, q, QLatin1StringView("<B>"))) {
            start = q + 3;
            break;
        }
        if (!price && markerAt(page, q, QLatin1StringView("<BR>"))) {
            start = q + 5;
            break;
        }
    }
    qsizetype end = -1;
    // The close is searched for from the label too, so a close between the label and the open
    // gives end < start and an empty result. Example: a label at 0, "<B>" at 10 and "</B>" at 20
    // give characters 13 to 19.
    for (qsizetype r = p; r <= p + 100 && r < n; ++r) {
        if (markerAt(page, r, QLatin1StringView("</B>")) || markerAt(page, r, QLatin1StringView("</TD>"))) {
            end = r;
            break;
        }
    }
    if (start < 0 || end < 0 || end < start)
        return {};
    return text.mid(start, end - start);
}

std::optional<QString> MyStockQuote::specialQuote(const QString &value)
{
    if (!value.endsWith(PageLabels::specialQuoteImageTail()))
        return value;
    // The last six characters are replaced by the mark; a text ending in the tail but shorter than
    // six has nothing to replace.
    if (value.size() < 6)
        return std::nullopt;
    return value.left(value.size() - 6) + PageLabels::specialQuoteMark();
}

std::optional<MyStockQuote::Change> MyStockQuote::change(qint32 current, qint32 previous)
{
    // The difference is taken in 64 bits so it can be checked against the 32-bit range.
    const qint64 d = qint64(current) - previous;
    if (d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
        return std::nullopt;
    // The percentage uses the absolute difference, so each caption writes its own sign. For a
    // fall, QString::number(d) already carries the minus.
    const double percent = 100.0 * double(std::llabs(d)) / (previous == 0 ? 1.0 : double(previous));
    const QString pct = formatPercent(percent);
    Change c;
    if (d < 0) {
        c.caption = QString::number(d) + QStringLiteral("(-") + pct + QStringLiteral("%)");
        c.colour = 0xFF8080;
    } else if (d == 0) {
        c.caption = QStringLiteral("0(") + pct + QStringLiteral("%)");
        c.colour = 0xC000;
    } else {
        c.caption = QString::number(d) + QStringLiteral("(+") + pct + QStringLiteral("%)");
        c.colour = 0xFF;
    }
    return c;
}
