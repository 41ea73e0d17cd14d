#include "portaltext.h"

#include "scanwork.h"
#include "vbruntime.h"

#include <QStringView>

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

} // namespace

bool PortalText::upperAt(QStringView page, qsizetype i, QStringView marker)
{
    return upperMarkerAt(page, i, marker);
}

bool PortalText::upperAt(QStringView page, qsizetype i, QLatin1StringView marker)
{
    return upperMarkerAt(page, i, marker);
}

qint32 PortalText::find(const QString &page, const QString &search, qint32 from)
{
    if (from < 1 || search.isEmpty())
        return 0;
    const QStringView view(page);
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

qint32 PortalText::afterNextTagEnd(const QString &page, qint32 from)
{
    if (from < 1)
        return 0;
    const qsizetype at = page.indexOf(QLatin1Char('>'), from - 1);
    ScanWork::add((at < 0 ? page.size() : at + 1) - (from - 1));
    return at < 0 ? 0 : qint32(at + 2);
}

qint32 PortalText::nextTagStart(const QString &page, qint32 from)
{
    if (from < 1)
        return 0;
    const qsizetype at = page.indexOf(QLatin1Char('<'), from - 1);
    ScanWork::add((at < 0 ? page.size() : at + 1) - (from - 1));
    return at < 0 ? 0 : qint32(at + 1);
}

QString PortalText::cellValue(const QString &page, const QString &marker, qint32 &position, bool *found)
{
    if (found)
        *found = false;
    const qint32 m = find(page, marker, position);
    if (m == 0)
        return {};
    qint32 p = afterNextTagEnd(page, m);
    // Each jump moves past a ">", so this ends at the latest at the page's end.
    while (p > 0 && p <= page.size() && (page[p - 1] == QLatin1Char('<') || page[p - 1] == QLatin1Char('\n')))
        p = afterNextTagEnd(page, p);
    if (p == 0 || p > page.size())
        return {};
    const qint32 end = nextTagStart(page, p);
    if (end == 0)
        return {};
    position = end;
    if (found)
        *found = true;
    ScanWork::add(end - p);
    return Vb::Trim(page.mid(p - 1, end - p));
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
