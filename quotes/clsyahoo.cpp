#include "clsyahoo.h"

#include "htmlvalue.h"
#include "netsites.h"
#include "portaltext.h"
#include "quotechange.h"
#include "scanwork.h"
#include "vbruntime.h"

#include <cmath>
#include <limits>

namespace {

bool singleOrZero(const QString &text, float *value)
{
    const auto n = Vb::toNumber(text);
    if (!n) {
        *value = 0;
        return true;
    }
    const auto single = Vb::CSng(*n);
    if (!single)
        return false;
    *value = *single;
    return true;
}

// A currency amount; false beyond the currency range, which a malformed page
// can overstep.
bool currencyOf(double value, Currency *out)
{
    // In ten-thousandths the amount must fit 64 bits (2^63 itself does not).
    if (!(std::fabs(std::nearbyint(value * double(Currency::Scale))) < 9223372036854775808.0))
        return false;
    *out = Currency::fromDouble(value);
    return true;
}

bool currencyOrZero(const QString &text, Currency *value)
{
    const auto n = Vb::toNumber(text);
    if (!n) {
        *value = Currency();
        return true;
    }
    return currencyOf(*n, value);
}

double doubleOrZero(const QString &text)
{
    const auto n = Vb::toNumber(text);
    return n ? *n : 0.0;
}

// The text without its last `count` characters (a unit as an EUC-JP page shows
// it); false when the text is shorter.
bool cutUnit(const QString &text, int count, QString *rest)
{
    if (text.size() < count)
        return false;
    *rest = text.left(text.size() - count);
    return true;
}

// A bid or ask that ends in the image of "(特別)" keeps its number and gets the mark.
bool specialQuote(const QString &text, QString *marked)
{
    if (!text.endsWith(PageLabels::specialQuoteImageTail()))
        return false;
    *marked = text.left(qMax<qsizetype>(0, text.size() - 6)) + PageLabels::specialQuoteMark();
    return true;
}

} // namespace

clsYahoo::clsYahoo() = default;

QString clsYahoo::GetScode(const QString &rHTML, qint32 &lngPoint) const
{
    const PageLabel &block = PageLabels::get(Label::BatchBlock);
    return Get_HtmlValue(rHTML, block, lngPoint, 1);
}

bool clsYahoo::SetStockValues(const QString &rHTML, const QString &strSCode, qint32 &lngPoint, qint32 lngIndex,
                              QList<StockValue> &stockValues, qint32 &lngPrevPrice, float &sngRitu,
                              ShihyouValue &shihyou)
{
    const qint32 entry = lngPoint;
    m_quoteRead = false;
    // The block ends where the next one opens.
    qint32 end = 0;
    if (lngPoint >= 1) {
        const QString &opening = PageLabels::get(Label::BatchBlock).label;
        const qsizetype next = rHTML.indexOf(opening, lngPoint - 1);
        ScanWork::add((next < 0 ? rHTML.size() : next + opening.size()) - (lngPoint - 1));
        if (next >= 0)
            end = qint32(next + 1);
    }
    const bool ok = readBlock(rHTML, strSCode, lngPoint, end, lngIndex, stockValues, lngPrevPrice, sngRitu, shihyou);
    // The time lookup steps back before its marker; whatever failed after it, the
    // next block search must not start before this block's own header.
    if (lngPoint < entry)
        lngPoint = entry;
    return ok;
}

qint32 clsYahoo::lastPrice(qint32 index) const
{
    return index >= 0 && index < m_prevPrice.size() ? m_prevPrice.at(index) : 0;
}

void clsYahoo::restoreLastPrice(qint32 index, qint32 price)
{
    if (index < 0)
        return;
    if (index >= m_prevPrice.size())
        m_prevPrice.resize(qsizetype(index) + 1, 0);
    m_prevPrice[index] = price;
}

bool clsYahoo::readBlock(const QString &page, const QString &code, qint32 &position, qint32 end, qint32 index,
                         QList<StockValue> &values, qint32 &prevPrice, float &ritu, ShihyouValue &shihyou)
{
    const auto text = [&](Label which, int mode) {
        return Get_HtmlValue(page, PageLabels::get(which), position, mode, end);
    };
    // The quote's own figures: each must stand in the block, with a text
    // (a figure or "---"); a label the block lacks reads as 0, and a quote
    // stored so would be a close or an open of 0.
    int shown = 0;
    const auto figure = [&](Label which) {
        const QString value = text(which, 0);
        if (!value.trimmed().isEmpty())
            ++shown;
        return value;
    };

    // 1. The trade time: between the "<BR>" after the price label and its "<B>".
    const QString webTime = text(Label::Price, 2);
    if (index < 0 || index >= values.size())
        return false;
    StockValue &v = values[index];
    v.WebTime = webTime;
    if (index >= m_prevPrice.size())
        m_prevPrice.resize(qsizetype(index) + 1, 0);

    // 2-4. The price, and the one this object read last time for this index.
    prevPrice = m_prevPrice[index];
    if (!PortalText::numberOrZero(figure(Label::Price), &v.Price))
        return false;
    m_prevPrice[index] = v.Price;
    if (prevPrice == 0)
        prevPrice = v.Price;

    // 5-6.
    if (!PortalText::numberOrZero(text(Label::PreviousClose, 0), &v.YesPrice))
        return false;
    v.Stock = text(Label::Volume, 0);

    // 7. The change; without a price or a previous close there is none.
    if (v.Price != 0 && v.YesPrice != 0) {
        const qint64 d = qint64(v.Price) - v.YesPrice;
        v.Yes = QString::number(d);
        const float pct = formatPercent(100.0 * double(d < 0 ? -d : d) / double(v.YesPrice)).toFloat();
        ritu = d < 0 ? -pct : pct;
    } else {
        v.Yes = QStringLiteral("0");
        ritu = 0;
    }

    // 8.
    if (!PortalText::numberOrZero(figure(Label::Open), &v.Stt) || !PortalText::numberOrZero(figure(Label::High), &v.Hi)
        || !PortalText::numberOrZero(figure(Label::Low), &v.Low))
        return false;
    m_quoteRead = shown == 4;

    // 9-10. The bid is stored as a plain number, the ask as the page shows it;
    // both keep the special-quote mark.
    const QString bid = text(Label::Bid, 0);
    if (bid.endsWith(PageLabels::specialQuoteImageTail())) {
        if (bid.size() < 6)
            return false;
        specialQuote(bid, &v.Kai);
    } else {
        qint32 n = 0;
        if (!PortalText::numberOrZero(bid, &n))
            return false;
        v.Kai = QString::number(n);
    }
    const QString ask = text(Label::Ask, 0);
    if (ask.endsWith(PageLabels::specialQuoteImageTail())) {
        if (ask.size() < 6)
            return false;
        specialQuote(ask, &v.Yari);
    } else {
        v.Yari = ask;
    }

    // 11.
    v.Ritu = ritu;

    // 12. Shares issued and the market value in millions of yen.
    shihyou.SCODE = code;
    if (!currencyOrZero(text(Label::SharesIssued, 3), &shihyou.STOCKS)
        || !currencyOf(shihyou.STOCKS.toDouble() * (double(v.Price) / 1000000.0), &shihyou.TOTAL_PRICE))
        return false;

    // 13-18. Fundamentals; the ones with a unit on the page lose it first.
    QString rest;
    if (!cutUnit(text(Label::DividendYield, 0), 1, &rest) || !singleOrZero(rest, &shihyou.HPP))
        return false;
    if (!singleOrZero(text(Label::DividendPerShare, 3), &shihyou.HAI)
        || !singleOrZero(text(Label::Per, 3), &shihyou.PER) || !singleOrZero(text(Label::Eps, 3), &shihyou.EPS)
        || !singleOrZero(text(Label::Pbr, 3), &shihyou.PBR))
        return false;
    shihyou.BPS = doubleOrZero(text(Label::Bps, 3));
    if (!cutUnit(text(Label::EquityRatio, 0), 1, &rest) || !singleOrZero(rest, &shihyou.YRO))
        return false;
    if (!cutUnit(text(Label::Roe, 0), 1, &rest) || !singleOrZero(rest, &shihyou.ROE))
        return false;
    if (!cutUnit(text(Label::Roa, 0), 1, &rest) || !singleOrZero(rest, &shihyou.ROA))
        return false;
    if (!cutUnit(text(Label::AdjustedEps, 0), 2, &rest))
        return false;
    shihyou.AEPS = doubleOrZero(rest);
    if (!cutUnit(text(Label::SplitSource, 0), 5, &rest))
        return false;
    if (!currencyOrZero(rest, &shihyou.SEPS))
        return false;
    const QString par = text(Label::ParValue, 0);
    if (par.isEmpty()) {
        shihyou.GAK = 0;
    } else {
        if (!cutUnit(par, 2, &rest) || !PortalText::numberOrZero(rest, &shihyou.GAK))
            return false;
    }
    return true;
}

QString batchQuoteAddress(const QStringList &codes)
{
    return NetSites::address(NetSite::DefaultPortal,
                             QStringLiteral("/q?s=") + codes.join(QLatin1Char('+')) + QStringLiteral("&d=3m"));
}
