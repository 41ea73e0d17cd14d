#include "portaltext.h"

#include "scanwork.h"
#include "vbruntime.h"

#include <QStringView>

#include <algorithm>

namespace {

template<typename Marker>
bool upperMarkerAt(QStringView page, qsizetype i, Marker marker)
{
    if (i < 0 || i + marker.size() > page.size())
        return false;
    for (qsizetype m = 0; m < marker.size(); ++m) {
        char16_t c = page[i + m].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        if (c != char16_t(marker[m].unicode()))
            return false;
    }
    return true;
}

// The index after the last character that a walk bounded by `end` may read.
qsizetype limitOf(const QString &page, qint32 end)
{
    return end > 0 ? std::min<qsizetype>(end - 1, page.size()) : page.size();
}

// The index of `c` at or after position `from` and before `end`; -1 when none.
// Counts the characters looked at.
qsizetype indexBefore(const QString &page, char16_t c, qint32 from, qint32 end)
{
    if (from < 1)
        return -1;
    const qsizetype limit = limitOf(page, end);
    if (from - 1 >= limit)
        return -1;
    const qsizetype at = QStringView(page).left(limit).indexOf(QChar(c), from - 1);
    ScanWork::add((at < 0 ? limit : at + 1) - (from - 1));
    return at;
}

} // namespace

bool PortalText::upperAt(QStringView page, qsizetype i, QStringView marker)
{
    return upperMarkerAt(page, i, marker);
}

bool PortalText::upperAt(QStringView page, qsizetype i, QLatin1StringView marker)
{
    return upperMarkerAt(page, i, marker);
}

qint32 PortalText::find(const QString &page, const QString &search, qint32 from, qint32 end)
{
    if (from < 1 || search.isEmpty())
        return 0;
    const QStringView view = QStringView(page).left(limitOf(page, end));
    const char16_t first = search[0].unicode();
    const bool letter = first >= u'A' && first <= u'Z';
    qsizetype i = from - 1;
    for (; i + search.size() <= view.size(); ++i) {
        const char16_t c = view[i].unicode();
        if (c != first && !(letter && c == first + 32))
            continue;
        ScanWork::add(search.size());
        if (upperAt(view, i, QStringView(search))) {
            ScanWork::add(i - (from - 1) + 1);
            return qint32(i + 1);
        }
    }
    ScanWork::add(i - (from - 1) + 1);
    return 0;
}

qint32 PortalText::afterNextTagEnd(const QString &page, qint32 from, qint32 end)
{
    const qsizetype at = indexBefore(page, u'>', from, end);
    return at < 0 ? 0 : qint32(at + 2);
}

qint32 PortalText::nextTagStart(const QString &page, qint32 from, qint32 end)
{
    const qsizetype at = indexBefore(page, u'<', from, end);
    return at < 0 ? 0 : qint32(at + 1);
}

QString PortalText::cellValue(const QString &page, const QString &marker, qint32 &position, bool *found, qint32 end)
{
    if (found)
        *found = false;
    const qint32 m = find(page, marker, position, end);
    if (m == 0)
        return {};
    // The first position not read; past the page's end when nothing bounds the cell.
    const qint32 limit = qint32(limitOf(page, end)) + 1;
    const bool bounded = limit <= page.size();
    qint32 p = afterNextTagEnd(page, m, limit);
    // Each jump moves past a ">", so this ends at the latest at the limit.
    while (p > 0 && p < limit && (page[p - 1] == QLatin1Char('<') || page[p - 1] == QLatin1Char('\n')))
        p = afterNextTagEnd(page, p, limit);
    if (p == 0 || p >= limit) {
        // A page that ends first has cut the cell; a row that ends first
        // leaves it without text.
        if (!bounded)
            return {};
        position = m + qint32(marker.size());
        if (found)
            *found = true;
        return {};
    }
    qint32 close = nextTagStart(page, p, limit);
    if (close == 0) {
        if (!bounded)
            return {};
        close = limit;
    }
    position = close;
    if (found)
        *found = true;
    ScanWork::add(close - p);
    return Vb::Trim(page.mid(p - 1, close - p));
}

bool PortalText::wholeNumber(const QString &text, qint32 *value)
{
    const auto n = Vb::toNumber(text);
    if (!n)
        return false;
    const auto whole = Vb::CLng(*n);
    if (!whole)
        return false;
    *value = *whole;
    return true;
}

bool PortalText::numberOrZero(const QString &text, qint32 *value)
{
    *value = 0;
    return !Vb::IsNumeric(text) || wholeNumber(text, value);
}

QString PortalText::numberText(double value)
{
    return QString::number(value, 'g', 15);
}
