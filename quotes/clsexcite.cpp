/*
 * Reads one stock's quote from Excite's search result page, whose query URL_F and URL_B frame.
 * GetAllValue hands the page to the base class's readPage, and parse overrides the base class's
 * reading. parse first finds the cell equal to eSCode, so eSCode must be set beforehand. It then
 * reads the row's cells in order through one shared 1-based position that each GetTdValue or
 * GetNextText call moves past what it read.
 */
#include "clsexcite.h"

#include "netsites.h"
#include "portaltext.h"
#include "scanwork.h"
#include "vbruntime.h"

#include <algorithm>
#include <cmath>

QString clsExcite::URL_F() const
{
    return NetSites::address(NetSite::Excite, QStringLiteral("/finance/stock_search/?req_key="));
}

QString clsExcite::URL_B() const
{
    return QStringLiteral("&page=0&num=25");
}

void clsExcite::clearResults()
{
    QuoteSource::clearResults();
    eTime.clear();
}

bool clsExcite::GetAllValue(QString &rHTML)
{
    return readPage(rHTML);
}

QString clsExcite::GetTdValue(const QString &page, qint32 &position, bool *found) const
{
    return PortalText::cellValue(page, QStringLiteral("TD NOWRAP"), position, found);
}

QString clsExcite::GetNextText(const QString &page, qint32 &position) const
{
    // Tags that follow one another are skipped until text begins. The trimmed text up to the next
    // tag is returned, and position moves to that tag. When none is found, the result is empty and
    // position is unchanged.
    qint32 p = PortalText::afterNextTagEnd(page, position);
    while (p > 0 && p <= page.size() && page[p - 1] == QLatin1Char('<'))
        p = PortalText::afterNextTagEnd(page, p);
    if (p == 0 || p > page.size())
        return {};
    const qint32 end = PortalText::nextTagStart(page, p);
    if (end == 0)
        return {};
    position = end;
    return Vb::Trim(page.mid(p - 1, end - p));
}

qint32 clsExcite::FindSCode(const QString &page) const
{
    const QString marker = QStringLiteral("<TD NOWRAP>");
    const qint32 markerLength = qint32(marker.size());
    qint32 at = PortalText::find(page, marker, 1);
    while (at > 0) {
        qint32 p = at + markerLength;
        while (p <= page.size() && page[p - 1] == QLatin1Char('<')) {
            p = PortalText::afterNextTagEnd(page, p);
            if (p == 0)
                return 0;
        }
        const qint32 end = PortalText::nextTagStart(page, p);
        if (end == 0)
            return 0;
        ScanWork::add(end - p);
        if (Vb::Trim(page.mid(p - 1, end - p)) == eSCode) {
            // The trimmed text starts after any leading blanks.
            qint32 start = p;
            while (start < end && page[start - 1] == QLatin1Char(' '))
                ++start;
            return start;
        }
        // A marker among the tags just skipped leads through the same tags to
        // the same text, which is not the code either: the search goes on
        // after them, so every tag is walked once.
        at = PortalText::find(page, marker, std::max(at + 1, p - markerLength + 1));
    }
    return 0;
}

bool clsExcite::parse(const QString &page)
{
    // Without the stock's own row the cells would be another stock's.
    qint32 position = FindSCode(page);
    if (position == 0)
        return false;

    eName = GetTdValue(page, position);
    ePrice = GetTdValue(page, position);
    eTime = GetNextText(page, position);

    const QString changeCell = GetTdValue(page, position);
    // The change cell reads like "-20(-1.3%)": the figure before the bracket is the change, and
    // price minus change is the previous close. A price of 1500 then gives 1520. A change that is
    // no number counts as 0.
    const qsizetype bracket = changeCell.indexOf(QLatin1Char('('));
    if (bracket < 0)
        return false;
    const auto change = Vb::toNumber(changeCell.left(bracket));
    eYes = change ? PortalText::numberText(*change) : QStringLiteral("0");
    const auto price = Vb::toNumber(ePrice);
    if (!price)
        return false;
    const auto yesPrice = Vb::CLng(*price - (change ? *change : 0.0));
    if (!yesPrice)
        return false;
    eYesPrice = *yesPrice;

    if (!PortalText::numberOrZero(GetTdValue(page, position), &eStock))
        return false;

    const QString range = GetTdValue(page, position);
    // The range "1480-1530" gives a low of 1480 and a high of 1530. A cell without a dash fails
    // the parse.
    const qsizetype dash = range.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return false;
    return PortalText::numberOrZero(range.left(dash), &eLow) && PortalText::numberOrZero(range.mid(dash + 1), &eHi);
}
