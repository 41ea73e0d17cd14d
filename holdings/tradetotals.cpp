/*
 * Works out the trade window's entry and exit totals from the texts of its boxes. CalcTotal gives
 * the entry cost and the cost per share. CalcUriTotal gives the settlement, the profit by
 * position, the profit rate against the entry total and the annual yield. Each result goes into
 * the returned struct as soon as it is computed. So when a read or a 32-bit step throws
 * HoldingsError::Fault, the earlier results survive and failed is set.
 */
#include "tradetotals.h"

#include "baspublic.h"
#include "holdingsvalues.h"
#include "storagetypes.h"
#include "vbruntime.h"

using namespace HoldingsValues;

EntryTotals CalcTotal(const EntrySide &in)
{
    EntryTotals out;
    try {
        // Example: 100 shares at 2,500 yen with a commission of 1,050 give 253,050.
        const qint32 total = add(mul(readLong(in.maisuu), readLong(in.kai)), readLong(in.ktesu));
        out.totaltate = QString::number(total);
        // Shares are the divisor, but a blank box, the text "0" or a value that reads as zero
        // leaves 1. Example: 253,050 over 100 shares gives 2,530.5.
        qint32 n = 1;
        if (!IsSpace(in.maisuu) && in.maisuu != QLatin1String("0"))
            n = readLong(in.maisuu);
        if (n == 0)
            n = 1;
        out.bunki = numberText(double(total) / n);
    } catch (const HoldingsError::Fault &) {
        out.failed = true;
    }
    return out;
}

ExitTotals CalcUriTotal(const ExitSide &in)
{
    ExitTotals out;
    try {
        const qint32 shares = readLong(in.maisuu);
        // The exit costs are the exit commission plus the capital gains tax and the transaction
        // tax; a blank box reads as 0.
        const qint32 costs = add(add(readLong(in.utesu), readLong(in.taxYuuka)), readLong(in.taxTorihiki));
        const qint32 sale = mul(shares, readLong(in.uri));
        const qint32 settlement = sub(sale, costs);
        out.ukewatashi = QString::number(settlement);

        QString sonekiText = in.soneki;
        // Profit is recomputed only for position 0 or 1. With no position chosen, the box's
        // current text is kept and is also what the rate is worked from.
        if (in.position == 0 || in.position == 1) {
            const qint32 entry = mul(shares, readLong(in.kai));
            const qint32 allCosts = add(readLong(in.ktesu), costs);
            // Example: long, 100 shares bought at 2,500 and sold at 2,800, 1,050 commission each
            // way, no taxes: 280,000 - 250,000 - 2,100 = 27,900.
            const qint32 profit = in.position == 0 ? sub(sub(sale, entry), allCosts) : sub(sub(entry, sale), allCosts);
            sonekiText = QString::number(profit);
            out.soneki = sonekiText;
        }

        // A blank or "0" entry total keeps the divisor at 1, but any other text that reads as zero
        // throws the Fault just below.
        qint32 divisor = 1;
        if (!IsSpace(in.totaltate) && in.totaltate != QLatin1String("0"))
            divisor = readLong(in.totaltate);
        const double profit = readDouble(sonekiText);
        if (divisor == 0)
            throw HoldingsError::Fault{};
        out.riekiritsu = format4(100.0 * profit / divisor);

        const QDate entryDate = dateOf(in.kyy, in.kmm, in.kdd);
        const QDate exitDate = dateOf(in.uyy, in.umm, in.udd);
        // The yield needs both totals and two valid dates. A trade closed on its entry day counts
        // as held for one day.
        if (!IsSpace(in.totaltate) && !IsSpace(*out.ukewatashi) && entryDate.isValid() && exitDate.isValid()) {
            qint64 days = entryDate.daysTo(exitDate);
            if (days == 0)
                days = 1;
            const double total = readDouble(in.totaltate);
            if (total == 0)
                throw HoldingsError::Fault{};
            // What the trade earned: the settlement less the cost for a long
            // position, the profit itself for a short one (whose settlement is
            // the buy-back, not its proceeds).
            const double earned = in.position == 1 ? profit : readDouble(*out.ukewatashi) - total;
            // Example: earned 27,900 over 73 days on a total of 251,050 gives 100 × (27,900 / 0.2)
            // / 251,050, about 55.57.
            out.nenri = format4(100.0 * (earned / (double(days) / 365.0)) / total);
        }
    } catch (const HoldingsError::Fault &) {
        out.failed = true;
    }
    return out;
}
