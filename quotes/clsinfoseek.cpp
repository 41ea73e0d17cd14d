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
    m_halted = false;
    return readPage(rHTML);
}

QString clsInfoseek::GetTdValue(const QString &page, qint32 &position, qint32 rowEnd, bool *found) const
{
    return PortalText::cellValue(page, QStringLiteral("<TDNOWRAP>"), position, found, rowEnd);
}

namespace {

const QString kCheckBox = QStringLiteral("CHECKBOX");

// Whether the tag at index i ends the row that holds it: the row's close, the
// next row's start without a close before it, or the table's end.
bool rowBoundaryAt(const QString &page, qsizetype i)
{
    return PortalText::upperAt(page, i, QLatin1StringView("<TR")) || PortalText::upperAt(page, i, QLatin1StringView("</TR"))
           || PortalText::upperAt(page, i, QLatin1StringView("</TABLE"));
}

// Whether the tag at index i ends the cell that holds it: its close, or the
// next cell's start, or the row's end.
bool cellBoundaryAt(const QString &page, qsizetype i)
{
    return PortalText::upperAt(page, i, QLatin1StringView("</TD")) || PortalText::upperAt(page, i, QLatin1StringView("<TD"))
           || rowBoundaryAt(page, i);
}

// The position of the first tag at or after `from` and before `end` for which
// `boundary` holds; `end` when there is none.
template<typename Boundary>
qint32 nextTag(const QString &page, qint32 from, qint32 end, Boundary boundary)
{
    for (qint32 t = PortalText::nextTagStart(page, from, end); t != 0; t = PortalText::nextTagStart(page, t + 1, end)) {
        ScanWork::add(1);
        if (boundary(page, t - 1))
            return t;
    }
    return end;
}

// The text of the cell whose opening tag starts at `cell`, tags left out and
// blanks trimmed; `close` becomes the position of the tag that ends the cell
// (or `end`, when nothing before it does).
QString cellText(const QString &page, qint32 cell, qint32 end, qint32 *close)
{
    QString text;
    qint32 p = PortalText::afterNextTagEnd(page, cell, end);
    while (p != 0) {
        const qint32 tag = PortalText::nextTagStart(page, p, end);
        const qint32 stop = tag == 0 ? end : tag;
        text += QStringView(page).mid(p - 1, stop - p);
        if (tag == 0 || cellBoundaryAt(page, tag - 1)) {
            *close = stop;
            return Vb::Trim(text);
        }
        p = PortalText::afterNextTagEnd(page, tag, end);
    }
    *close = end;
    return Vb::Trim(text);
}

// The end of the row that holds `position`. Where the row is not closed, the
// next row's start or its check box ends it; the page's end when nothing does.
qint32 rowEndAfter(const QString &page, qint32 position)
{
    const qint32 box = PortalText::find(page, kCheckBox, position);
    return nextTag(page, position, box == 0 ? qint32(page.size()) + 1 : box, rowBoundaryAt);
}

} // namespace

qint32 clsInfoseek::FindSCode(const QString &page, qint32 start, const QString &search) const
{
    // A row opens with its check box, and the row's code is the text of the
    // cell right after the box's cell. Only that text counts: a row without a
    // code must not lend its price, or the next row's text, to a code.
    if (eSCode.isEmpty())
        return 0;
    const qint32 pageEnd = qint32(page.size()) + 1;
    qint32 box = PortalText::find(page, search, start);
    while (box != 0) {
        // The next box opens another row: this row's walk stops there, so
        // every character is walked once.
        const qint32 next = PortalText::find(page, search, box + 1);
        const qint32 rowEnd = next == 0 ? pageEnd : next;
        const qint32 cell = nextTag(page, box, rowEnd, [](const QString &text, qsizetype i) {
            return PortalText::upperAt(text, i, QLatin1StringView("<TD")) || rowBoundaryAt(text, i);
        });
        // A quote cell is never the code: the row then has no code cell.
        if (cell < rowEnd && PortalText::upperAt(page, cell - 1, QLatin1StringView("<TD"))
            && !PortalText::upperAt(page, cell - 1, QLatin1StringView("<TDNOWRAP>"))) {
            qint32 close = 0;
            if (cellText(page, cell, rowEnd, &close) == eSCode)
                return close;
        }
        box = next;
    }
    return 0;
}

bool clsInfoseek::parse(const QString &page)
{
    qint32 position = FindSCode(page, 1, kCheckBox);
    if (position == 0)
        return false;
    // Every figure comes from the stock's own row: a row that lacks one of
    // its quote cells gives nothing, never the next row's figures.
    const qint32 rowEnd = rowEndAfter(page, position);
    const auto cell = [&](QString *value) {
        bool found = false;
        *value = GetTdValue(page, position, rowEnd, &found);
        return found;
    };
    QString text;

    if (!cell(&ePrice))
        return false;
    const auto price = Vb::toNumber(ePrice);

    const qint32 open = PortalText::find(page, QStringLiteral("("), position, rowEnd);
    const qint32 close = PortalText::find(page, QStringLiteral(")"), position, rowEnd);
    if (open == 0 || close < open) {
        // A row without a price may show no time either.
        if (price)
            return false;
    } else {
        eTime = page.mid(open, close - open - 1);
    }

    qint32 change = 0;
    if (!cell(&text) || !PortalText::numberOrZero(text, &change))
        return false;
    eYes = PortalText::numberText(change);
    if (!cell(&eYesPer))
        return false;

    if (!price) {
        // No price: the row still counts as the stock's when it is whole
        // (its volume, open, high and low cells all there), a halted stock.
        for (int i = 0; i < 4; ++i)
            if (!cell(&text))
                return false;
        m_halted = !ePrice.isEmpty();
        return false;
    }
    const auto yesPrice = Vb::CLng(*price - change);
    if (!yesPrice)
        return false;
    eYesPrice = *yesPrice;

    qint32 *const targets[] = {&eStock, &eStt, &eHi, &eLow};
    for (qint32 *target : targets)
        if (!cell(&text) || !PortalText::numberOrZero(text, target))
            return false;
    return true;
}

QString infoseekBatchAddress(const QStringList &codes)
{
    const clsInfoseek page;
    return page.URL_F() + codes.join(QLatin1Char('+')) + page.URL_B();
}
