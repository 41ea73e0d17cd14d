/*
 * Values each holdings trade at a price and keeps the three summary panels up to date. Every
 * amount and sum passes through checked, which throws HoldingsError::Fault once a figure leaves
 * the currency type's whole-yen range.
 */
#include "holdingslist.h"

#include "commission.h"
#include "holdingserror.h"
#include "holdingsvalues.h"

#include <cstdlib>

namespace {

// The largest whole yen the currency type holds.
constexpr qint64 CurrencyYen = 922337203685477LL;

qint64 checked(qint64 v)
{
    if (v > CurrencyYen || v < -CurrencyYen)
        throw HoldingsError::Fault{};
    return v;
}

Currency yen(qint64 v)
{
    return Currency::fromScaled(checked(v) * Currency::Scale);
}

void count(PanelSums &p, bool up, bool gainer, qint64 result, qint64 value)
{
    ++p.count;
    if (up)
        ++p.up;
    else
        ++p.down;
    if (gainer)
        ++p.gainers;
    p.result = checked(p.result + result);
    p.value = checked(p.value + value);
}

} // namespace

std::optional<qint64> valueTrade(const HoldingTrade &t, std::optional<qint32> price, HoldingsPanels &panels)
{
    // A trade is closed when its exit date reads as a valid date; its realised profit then stands
    // without a price.
    const bool closed = HoldingsValues::dateOf(t.exitDate).isValid();
    if (!price && !closed)
        return std::nullopt;

    std::optional<qint64> profit;
    qint64 value = 0;
    if (price) {
        const qint64 n = t.shares;
        const qint64 amount = checked(n * t.entry);
        value = checked(n * *price);
        // rowData[1] and rowData[2] are the stored entry and exit commissions. A value of 0 means
        // none is stored, so the fee is computed at the entry price or at the given price. A fee
        // beyond 32 bits throws in toLong below.
        const qint64 entryCommission =
            t.rowData[1] != 0 ? t.rowData[1] : GetTesuryou(yen(t.entry), t.shares).truncated();
        const qint64 exitCommission =
            t.rowData[2] != 0 ? t.rowData[2] : GetTesuryou(yen(*price), t.shares).truncated();
        // A stored method of -1 is taken as method 0.
        const qint16 method = qint16(t.rowData[0] == -1 ? 0 : t.rowData[0]);
        const qint64 tax = GetStockTax(yen(*price), t.shares, method, t.rowData[3], yen(t.entry),
                                       HoldingsValues::toLong(entryCommission),
                                       HoldingsValues::toLong(exitCommission))
                               .truncated();
        const qint64 costs = entryCommission + exitCommission + tax;
        // A rowData[3] of 1 is a short position, whose profit is the entry amount less the market
        // value. Example: a long trade of 1,000 shares entered at 500 and priced at 600 gives
        // 600,000 - 500,000 - costs.
        profit = checked(t.rowData[3] == 1 ? amount - value - costs : value - amount - costs);
    }

    // A closed trade without a price adds a value of 0. An open trade gets here only with a price,
    // so both price and profit hold values.
    if (closed)
        count(panels.past, t.exit >= t.entry, t.realised > 0, t.realised, value);
    else
        count(panels.current, *price >= t.entry, *profit > 0, *profit, value);
    // The totals are rebuilt from both panels on each call, not added to, so they always equal
    // current plus past.
    panels.total = PanelSums{};
    for (const PanelSums *p : {&panels.current, &panels.past}) {
        panels.total.count += p->count;
        panels.total.up += p->up;
        panels.total.down += p->down;
        panels.total.gainers += p->gainers;
        panels.total.result = checked(panels.total.result + p->result);
        panels.total.value = checked(panels.total.value + p->value);
    }
    return profit;
}

QString profitText(qint64 profit)
{
    // Zero counts as a gain and is written "+0".
    return profit < 0 ? QString::number(profit) : QLatin1Char('+') + QString::number(profit);
}
