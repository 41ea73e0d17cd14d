/*
 * Builds the profit simulation's table of 101 exits. fill() prices each exit from the entry price
 * and a step of the scale times baseStep(). It adds commissions, capital gains tax and transaction
 * tax to each row, then stores the totals, profit and profit rate. findBreakEven() scans the
 * filled rows upward from the entry-price row, so it only makes sense after fill(). nextScale()
 * cycles the chart's click counter, and clear() zeroes the rows. Any amount conversion that does
 * not fit throws HoldingsError::Fault, which fill() turns into a false return.
 */
#include "simulation.h"

#include "commission.h"
#include "holdingserror.h"
#include "holdingsvalues.h"
#include "vbruntime.h"

#include <QString>

using namespace HoldingsValues;

// Example: an entry price of 9,999 gives a base step of 10, and 10,000 gives 100.
qint32 SonekiSimulation::baseStep(qint32 entryPrice)
{
    if (entryPrice < 1000)
        return 1;
    if (entryPrice < 10000)
        return 10;
    if (entryPrice < 100000)
        return 100;
    return 1000;
}

namespace {
qint64 wholeYen(Currency c)
{
    return c.truncated();
}
qint32 longOf(Currency c)
{
    // A currency amount given to a 32-bit field: rounded, range-checked.
    const auto v = Vb::CLng(c.toDouble());
    // Vb::CLng gives nothing for a value outside the 32-bit range; the Fault thrown here is caught
    // by fill(), which stops at that row.
    if (!v)
        throw HoldingsError::Fault{};
    return *v;
}
} // namespace

bool SonekiSimulation::fill(const Inputs &in)
{
    // Example: scale 3 at an entry price of 2,500 gives a base step of 10, so the step is 30 yen.
    const qint64 step = qint64(in.scale) * baseStep(in.entryPrice);
    const Currency entry = Currency::fromScaled(qint64(in.entryPrice) * Currency::Scale);
    for (int i = 0; i < Rows; ++i) {
        SonekiRow &r = m_rows[size_t(i)];
        try {
            r.entryPrice = entry;
            // Row i lies (50 - i) steps from the entry price. With entry 2,500 and step 30, row 0
            // is 1,000, row 50 is 2,500 and row 100 is 4,000.
            r.exitPrice = Currency::fromScaled((in.entryPrice - (50 - i) * step) * Currency::Scale);
            r.shares = in.shares;
            // A commission typed by hand applies unchanged to every row; without one, each row's
            // commission is computed from that row's own price.
            r.entryCommission =
                in.entryCommission ? *in.entryCommission : longOf(GetTesuryou(r.entryPrice, r.shares));
            r.exitCommission = in.exitCommission ? *in.exitCommission : longOf(GetTesuryou(r.exitPrice, r.shares));
            r.taxMethod = in.taxMethod;
            r.capitalTax = longOf(GetStockTax(r.exitPrice, r.shares, r.taxMethod, in.position, r.entryPrice,
                                              r.entryCommission, r.exitCommission));
            // The transaction tax is computed from the exit price and is charged only when the
            // input's flag is set; otherwise the row's tax is 0.
            r.transactionTax = in.transactionTax ? transactionTax(r.exitPrice.toDouble(), r.shares) : 0;
            // Shares times a price is a 32-bit product.
            const qint64 entryAmount = toLong(wholeYen(r.entryPrice) * r.shares);
            const qint64 exitAmount = toLong(wholeYen(r.exitPrice) * r.shares);
            r.entryTotal = toLong(entryAmount + r.entryCommission);
            r.settlement = toLong(exitAmount - r.exitCommission - r.capitalTax - r.transactionTax);
            const qint64 costs = qint64(r.entryCommission) + r.exitCommission + r.capitalTax + r.transactionTax;
            // Position 1 profits when the exit is below the entry; any other position is priced as
            // a long trade. The same costs are subtracted in both cases.
            r.profit = toLong(in.position == 1 ? entryAmount - exitAmount - costs : exitAmount - entryAmount - costs);
            // A zero entry total would make the rate a division by zero, so 1 is used as the
            // divisor instead.
            const qint32 divisor = r.entryTotal == 0 ? 1 : r.entryTotal;
            r.profitRate = format4(100.0 * r.profit / divisor).toDouble();
        } catch (const HoldingsError::Fault &) {
            return false;
        }
    }
    return true;
}

// m_found is reset first, so a search that finds nothing never reports an earlier break-even;
// m_bunkiIndex keeps its old value in that case.
void SonekiSimulation::findBreakEven()
{
    m_found = false;
    // Only the entry-price row and the rows above it are searched, and the first row with a profit
    // above zero wins.
    for (int i = 50; i < Rows; ++i) {
        if (m_rows[size_t(i)].profit > 0) {
            m_bunkiIndex = i;
            m_found = true;
            return;
        }
    }
}

// Example: successive calls starting from 0 return 2, 3, …, 10, then 1, 2, and so on.
qint32 SonekiSimulation::nextScale()
{
    if (m_counter == 0)
        m_counter = 2;
    else if (m_counter == 10)
        m_counter = 1;
    else
        ++m_counter;
    return m_counter;
}

// Only the rows are reset; the break-even index, found flag, saved break-even and click counter
// keep their values.
void SonekiSimulation::clear()
{
    m_rows.fill(SonekiRow{});
}
