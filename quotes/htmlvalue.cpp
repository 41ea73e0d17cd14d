#include "htmlvalue.h"

#include "portaltext.h"
#include "scanwork.h"

#include <QStringView>

#include <algorithm>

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

// The first index in [from, limit) where the text of `len` characters (cut at
// the end of the examined text) equals s exactly; -1 when there is none. Such a
// text is s itself where s is `len` long; a longer `len` meets s only at the
// very end of the text, and a shorter one never does. The characters looked
// at are counted (ScanWork): the scan once, and each candidate's rest.
qsizetype firstMatch(QStringView text, qsizetype from, qsizetype limit, const QString &s, int len)
{
    if (len <= 0 || s.isEmpty() || from >= limit)
        return -1;
    if (len == s.size()) {
        // Candidates are found by the label's first character (a vectorised
        // scan), then compared whole: a page is short, and preparing a
        // search per label would cost more than it saves.
        const QChar *const data = text.data();
        const QChar *const needle = s.constData();
        const qsizetype lastStart = qMin<qsizetype>(limit, text.size() - len + 1);
        if (from >= lastStart)
            return -1;
        const QStringView starts = text.left(lastStart);
        for (qsizetype at = from;;) {
            const qsizetype p = starts.indexOf(needle[0], at);
            ScanWork::add((p < 0 ? lastStart : p + 1) - at);
            if (p < 0)
                return -1;
            ScanWork::add(len - 1);
            if (std::equal(needle + 1, needle + len, data + p + 1))
                return p;
            at = p + 1;
        }
    }
    if (len < s.size())
        return -1;
    const qsizetype atEnd = text.size() - s.size();
    ScanWork::add(s.size());
    return atEnd >= from && atEnd < limit && text.mid(atEnd) == QStringView(s) ? atEnd : -1;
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

// The markers compared without regard to case open with a character that is
// no letter: a window is walked by that character first.
inline bool markerAt(QStringView text, qsizetype k, QLatin1StringView marker)
{
    ScanWork::add(1);
    if (text[k] != QLatin1Char(marker[0]))
        return false;
    ScanWork::add(marker.size() - 1);
    return PortalText::upperAt(text, k, marker);
}

inline bool unitAt(QStringView text, qsizetype k, const QString &unit)
{
    ScanWork::add(1);
    if (text[k] != unit.front())
        return false;
    ScanWork::add(unit.size() - 1);
    return exactAt(text, k, unit);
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

    // 1. The first occurrence of the label or of its image: the image, which a
    // page read as code page 932 shows, is sought first, the label only before it.
    const qsizetype atImage = firstMatch(text, position - 1, n, image, imageLength);
    const qsizetype atLabel = firstMatch(text, position - 1, atImage < 0 ? n : atImage, label, labelLength);
    const qsizetype i = atLabel >= 0 ? atLabel : atImage;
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
            if (markerAt(text, k, QLatin1StringView(": ")))
                start = k + 2;
            break;
        case 2:
            if (markerAt(text, k, QLatin1StringView("<BR>")))
                start = afterBreak(text, k);
            break;
        default:
            if (markerAt(text, k, QLatin1StringView("<B>")))
                start = k + 3;
            else if (!priceLabel && markerAt(text, k, QLatin1StringView("<BR>")))
                start = afterBreak(text, k);
            break;
        }
    }

    // 4. Closing marker within the same window, again from the label.
    const UnitMarkers &unit = units();
    qsizetype close = -1;
    for (qsizetype j = i; j <= last && close < 0; ++j) {
        bool hit = false;
        switch (mode) {
        case 1:
            hit = markerAt(text, j, QLatin1StringView(") <SMALL>"));
            break;
        case 2:
            hit = markerAt(text, j, QLatin1StringView("<B>"));
            break;
        case 3:
            hit = unitAt(text, j, unit.share) || unitAt(text, j, unit.yen) || unitAt(text, j, unit.times);
            break;
        default:
            hit = markerAt(text, j, QLatin1StringView("</B>")) || markerAt(text, j, QLatin1StringView("</TD>"))
                  || (form == Form::Positioned && unitAt(text, j, unit.share));
            break;
        }
        if (hit)
            close = j;
    }

    // 5. The value lies between them; a closing marker before the opening one fails.
    if (start < 0 || close < 0 || close < start)
        return {};
    const QString value = page.mid(start, close - start);
    ScanWork::add(close - start);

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
