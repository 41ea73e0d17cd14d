#include "htmlvalue.h"

#include "portaltext.h"

#include <QStringView>

namespace {

// Where a value after a "<BR>" at k begins: past the line break that follows
// the tag on the page. A page read back item by item has lost its line
// breaks; its value then begins right after the tag.
qsizetype afterBreak(QStringView text, qsizetype k)
{
    const qsizetype after = k + 4;
    if (after < text.size()) {
        const QChar c = text.at(after);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char(' '))
            return after + 1;
    }
    return after;
}

enum class Form { WholePage, Positioned };

// The text of `len` characters at index i (cut at the end of the examined
// text) equals s exactly.
bool matchAt(QStringView text, qsizetype i, const QString &s, int len)
{
    if (len <= 0 || s.isEmpty())
        return false;
    const qsizetype take = qMin<qsizetype>(len, text.size() - i);
    if (take != s.size())
        return false;
    if (text[i] != s[0])
        return false;
    return text.mid(i, take) == QStringView(s);
}

// The first index from `from` on where matchAt holds, or -1: the text of
// `len` characters there is s itself, or, for a length beyond s, s is what
// is left of the text.
qsizetype firstMatch(QStringView text, qsizetype from, const QString &s, int len)
{
    if (len <= 0 || s.isEmpty())
        return -1;
    if (len == s.size()) {
        // The label's first character is found by the fast single-character
        // search, the rest compared there: a label is a few characters long.
        const QStringView needle(s);
        for (qsizetype p = text.indexOf(needle.front(), from); p >= 0 && p + needle.size() <= text.size();
             p = text.indexOf(needle.front(), p + 1))
            if (text.mid(p, needle.size()) == needle)
                return p;
        return -1;
    }
    const qsizetype last = text.size() - s.size();
    if (len > s.size() && last >= from && matchAt(text, last, s, len))
        return last;
    return -1;
}

bool exactAt(QStringView text, qsizetype i, const QString &marker)
{
    return i + marker.size() <= text.size() && text.mid(i, marker.size()) == QStringView(marker);
}

struct UnitMarkers
{
    QString share = QString::fromUtf8("ｳ・/td>");  // 株</td> on an EUC-JP page
    QString yen = QString::fromUtf8("ｱﾟ</td>");    // 円</td>
    QString times = QString::fromUtf8("ﾇﾜ</td>");  // 倍</td>
};

const UnitMarkers &units()
{
    static const UnitMarkers u;
    return u;
}

QString lookup(const QString &page, const QString &label, int labelLength, const QString &image, int imageLength,
               qint32 &position, int mode, Form form, qint32 end)
{
    qsizetype n = page.size();
    if (end > 0 && end - 1 < n)
        n = end - 1;
    if (position < 1 || position > n)
        return {};
    const QStringView text = QStringView(page).left(n);

    // 1. The first occurrence of the label or of its image.
    // An EUC-JP page holds only the image: the label is looked for only
    // where it would begin before it.
    const qsizetype atImage = firstMatch(text, position - 1, image, imageLength);
    const qsizetype labelEnd = atImage >= 0 && labelLength == label.size() ? qMin(n, atImage + label.size()) : n;
    const qsizetype atLabel = firstMatch(text.left(labelEnd), position - 1, label, labelLength);
    const qsizetype i = atLabel < 0 ? atImage : atImage < 0 ? atLabel : qMin(atLabel, atImage);
    if (i < 0)
        return {};

    if (form == Form::WholePage && mode != 3)
        mode = 0;
    static const QString priceLabelText = QString::fromUtf8("取引値");
    static const QString priceImage = PageLabels::priceImage();
    const bool priceLabel = label == priceLabelText || image == priceImage;
    const qsizetype last = qMin<qsizetype>(i + 100, n - 1);

    // 2-3. Opening marker within the window.
    qsizetype start = -1;
    for (qsizetype k = i; k <= last && start < 0; ++k) {
        switch (mode) {
        case 1:
            if (PortalText::upperAt(text, k, QLatin1StringView(": ")))
                start = k + 2;
            break;
        case 2:
            if (PortalText::upperAt(text, k, QLatin1StringView("<BR>")))
                start = afterBreak(text, k);
            break;
        default:
            if (PortalText::upperAt(text, k, QLatin1StringView("<B>")))
                start = k + 3;
            else if (!priceLabel && PortalText::upperAt(text, k, QLatin1StringView("<BR>")))
                start = afterBreak(text, k);
            break;
        }
    }

    // 4. Closing marker within the same window, again from the label.
    qsizetype close = -1;
    for (qsizetype j = i; j <= last && close < 0; ++j) {
        bool hit = false;
        switch (mode) {
        case 1:
            hit = PortalText::upperAt(text, j, QLatin1StringView(") <SMALL>"));
            break;
        case 2:
            hit = PortalText::upperAt(text, j, QLatin1StringView("<B>"));
            break;
        case 3:
            hit = exactAt(text, j, units().share) || exactAt(text, j, units().yen) || exactAt(text, j, units().times);
            break;
        default:
            hit = PortalText::upperAt(text, j, QLatin1StringView("</B>")) || PortalText::upperAt(text, j, QLatin1StringView("</TD>"))
                  || (form == Form::Positioned && exactAt(text, j, units().share));
            break;
        }
        if (hit)
            close = j;
    }

    // 5. The value lies between them; a closing marker before the opening one fails.
    if (start < 0 || close < 0 || close < start)
        return {};
    const QString value = page.mid(start, close - start);

    // 6. The position moves to the closing marker (mode 2: 49 characters before it,
    // so that the same label is found again for its second value).
    if (form == Form::Positioned)
        position = qint32(close + 1) - (mode == 2 ? 49 : 0);
    return value;
}

} // namespace

QString Get_HtmlValue(const QString &page, const QString &label, int labelLength, const QString &image,
                      int imageLength, int mode)
{
    qint32 position = 1;
    return lookup(page, label, labelLength, image, imageLength, position, mode, Form::WholePage, 0);
}

QString Get_HtmlValue(const QString &page, const PageLabel &label)
{
    return Get_HtmlValue(page, label.label, label.labelLength, label.image, label.imageLength, label.mode);
}

QString Get_HtmlValue(const QString &page, const QString &label, int labelLength, const QString &image,
                      int imageLength, qint32 &position, int mode, qint32 end)
{
    return lookup(page, label, labelLength, image, imageLength, position, mode, Form::Positioned, end);
}

QString Get_HtmlValue(const QString &page, const PageLabel &label, qint32 &position, int mode, qint32 end)
{
    return lookup(page, label.label, label.labelLength, label.image, label.imageLength, position, mode,
                  Form::Positioned, end);
}
