/*
 * Reads a Lycos quote page into the QuoteSource fields. parse finds the heading, then the second
 * PRICE after it, and takes the price from between double quotes. It then reads the following
 * cells in page order: change, open, high, low and volume as whole numbers, and bid and ask as
 * text. The previous close is derived from the price and the change. Positions count from 1, and
 * FindText answers 0 when the text is absent.
 */
#include "clslycos.h"

#include "netsites.h"
#include "portaltext.h"
#include "vbruntime.h"

QString clsLycos::URL_F() const
{
    return NetSites::address(NetSite::Lycos, QStringLiteral("/money/results2.html?u0="));
}

QString clsLycos::URL_B() const
{
    return QStringLiteral("&u1=&u2=0&u3=0");
}

void clsLycos::clearResults()
{
    QuoteSource::clearResults();
    eTime.clear();
    eKai.clear();
    eYari.clear();
}

bool clsLycos::GetAllValue(QString &rHTML)
{
    return readPage(rHTML);
}

qint32 clsLycos::FindText(const QString &page, qint32 start, const QString &search) const
{
    return PortalText::find(page, search, start);
}

QString clsLycos::GetTdValue(const QString &page, qint32 &position, bool *found) const
{
    return PortalText::cellValue(page, QStringLiteral("<TD>"), position, found);
}

bool clsLycos::GetQuoteValue(const QString &page, qint32 &position, QString *value) const
{
    // The window starts at page index position - 1, so a position below 1 has no place on the
    // page.
    if (position < 1)
        return false;
    const QString window = page.mid(position - 1, 200);
    const qsizetype first = window.indexOf(QLatin1Char('"'));
    const qsizetype second = first < 0 ? -1 : window.indexOf(QLatin1Char('"'), first + 1);
    if (second < 0)
        return false;
    *value = window.mid(first + 1, second - first - 1);
    // If the quotes are at window indexes 3 and 8, the value is window characters 4 to 7, and
    // position grows by 9 to land one past the second quote.
    position += qint32(second) + 1;
    return true;
}

bool clsLycos::parse(const QString &page)
{
    qint32 position = FindText(page, 1, QString::fromUtf8("始値"));
    position = FindText(page, position + 1, QStringLiteral("PRICE"));
    if (position == 0)
        return false;
    position = FindText(page, position + 1, QStringLiteral("PRICE"));
    if (position == 0)
        return false;
    if (!GetQuoteValue(page, position, &ePrice))
        return false;

    // Unlike the other portals, a cell that is not a number fails the parse.
    qint32 change = 0;
    if (!PortalText::wholeNumber(GetTdValue(page, position), &change))
        return false;
    eYes = PortalText::numberText(change);
    const auto price = Vb::toNumber(ePrice);
    if (!price)
        return false;
    // The previous close is the price minus the change. For example, a price of 1520 with a change
    // of -30 gives 1550. A result that CLng cannot hold fails the parse.
    const auto yesPrice = Vb::CLng(*price - change);
    if (!yesPrice)
        return false;
    eYesPrice = *yesPrice;

    // The order of this list follows the cells on the page, so reordering it would store the open
    // as the high and so on.
    qint32 *const targets[] = {&eStt, &eHi, &eLow, &eStock};
    for (qint32 *target : targets)
        if (!PortalText::wholeNumber(GetTdValue(page, position), target))
            return false;

    eKai = GetTdValue(page, position);
    eYari = GetTdValue(page, position);
    return true;
}
