#include "clsinfoseek.h"

#include "netsites.h"
#include "portaltext.h"
#include "scanwork.h"
#include "vbruntime.h"

QString clsInfoseek::URL_F() const
{
    return NetSites::address(NetSite::Infoseek, QStringLiteral("/View?qt="));
}

QString clsInfoseek::URL_B() const
{
    return QStringLiteral("&sv=ST&pg=basic_view.html");
}

void clsInfoseek::clearResults()
{
    QuoteSource::clearResults();
    eYesPer.clear();
    eTime.clear();
    eKai.clear();
    eYari.clear();
}

bool clsInfoseek::GetAllValue(QString &rHTML)
{
    rHTML.remove(QLatin1Char(' '));
    return readPage(rHTML);
}

QString clsInfoseek::GetTdValue(const QString &page, qint32 &position) const
{
    return PortalText::cellValue(page, QStringLiteral("<TDNOWRAP>"), position);
}

qint32 clsInfoseek::FindSCode(const QString &page, qint32 start, const QString &search) const
{
    // A row opens with its check box, and the row's first text is its code.
    // Only that text counts: a price, volume or high of another row can read
    // as a code once the page's thousands separators are gone ("2,914").
    qint32 p = PortalText::find(page, search, start);
    while (p != 0) {
        const qint32 textStart = PortalText::afterNextTagEnd(page, p);
        if (textStart == 0 || textStart > page.size())
            return 0;
        const qint32 end = PortalText::nextTagStart(page, textStart);
        if (end == 0)
            return 0;
        ScanWork::add(end - textStart);
        const QStringView text = QStringView(page).mid(textStart - 1, end - textStart).trimmed();
        if (text.isEmpty()) {
            // Tags and blanks between the box and the code.
            p = end;
            continue;
        }
        if (text == eSCode)
            return textStart;
        p = PortalText::find(page, search, end);
    }
    return 0;
}

bool clsInfoseek::parse(const QString &page)
{
    qint32 position = FindSCode(page, 1, QStringLiteral("CHECKBOX"));
    if (position == 0)
        return false;

    ePrice = GetTdValue(page, position);

    const qsizetype open = page.indexOf(QLatin1Char('('), position - 1);
    const qsizetype close = page.indexOf(QLatin1Char(')'), position - 1);
    if (open < 0 || close < open)
        return false;
    eTime = page.mid(open + 1, close - open - 1);

    qint32 change = 0;
    if (!PortalText::numberOrZero(GetTdValue(page, position), &change))
        return false;
    eYes = PortalText::numberText(change);
    eYesPer = GetTdValue(page, position);

    const auto price = Vb::toNumber(ePrice);
    if (!price)
        return false;
    const auto yesPrice = Vb::CLng(*price - change);
    if (!yesPrice)
        return false;
    eYesPrice = *yesPrice;

    qint32 *const targets[] = {&eStock, &eStt, &eHi, &eLow};
    for (qint32 *target : targets)
        if (!PortalText::numberOrZero(GetTdValue(page, position), target))
            return false;
    return true;
}

QString infoseekBatchAddress(const QStringList &codes)
{
    const clsInfoseek page;
    return page.URL_F() + codes.join(QLatin1Char('+')) + page.URL_B();
}
