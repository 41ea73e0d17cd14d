/*
 * Carries the non-drawing work of a chart window, starting with LoadPrice, which fills chartData.
 * Each later step turns the period text into a visible count (GetKikan) and a first row
 * (GetStartIndex) before scanning the visible rows. CalcMaxMin sets MaxPrice, MinPrice and
 * MaxStock, which PriceScaleHeight, CalcCandleScale, CalcStockScale and CalcPriceStock then read,
 * so it must run first. CalcOBV and CalcG_Watch write columns 21, 26 and 27 and keep their own
 * ranges; a ChartError stops a scan, and whatever the scan set before it stays.
 */
#include "chartmodel.h"

#include "database.h"
#include "priceyears.h"
#include "tables.h"

#include "vbruntime.h"

#include <cmath>

using ChartText::divide;
using ChartText::fromDouble;
using ChartText::toLong;

namespace {
// A close of 0 is read as a day without trade, and the carried close in column 16 stands in for
// it.
qint32 wholeClose(const ChartData &t, int row)
{
    const qint32 close = t.whole(5, row);
    return close != 0 ? close : t.whole(16, row);
}
} // namespace

bool ChartModel::LoadPrice(const QSqlDatabase &db, const QString &code, int kind, qint16 dayYear, const QDate &today)
{
    chartData.erase();
    qint16 rowCounter = 0;
    // Load_PriceData keeps the last non-zero close here across all the tables of this load.
    LastClose = 0;
    // A kind outside 0 to 4, such as the -1 of no selection, leaves an empty table and still
    // returns true.
    if (kind < 0 || kind > 4)
        return true;

    QStringList names;
    if (kind == Weekly) {
        names << QStringLiteral("PRICE_LIST_WEEK");
    } else {
        const int year = today.year();
        // For the current year Y the names run Y-2 (only when dayYear is 1), then Y-1, then Y, so
        // the rows of older tables come first.
        if (dayYear == 1)
            names << Tables::priceListName(year - 2);
        names << Tables::priceListName(year - 1) << Tables::priceListName(year);
    }
    if (!db.isOpen())
        return false;
    // Room for every table's rows at once: growing moves no cell.
    chartData.reserveRows(int(names.size()) * (kind == Weekly ? 1300 : 262));
    const std::optional<QStringList> present = PriceYears::present(db, names);
    if (!present)
        return false;
    // The shared rowCounter makes each table append after the rows of the one before it.
    for (const QString &name : *present)
        Load_PriceData(db, code, name, rowCounter, kind, chartData);
    return true;
}

qint16 ChartModel::GetKikan(int kind, const QString &periodText)
{
    const auto v = Vb::toNumber(periodText);
    const auto whole = v ? Vb::CInt(*v) : std::nullopt;
    // Text that is no number, or no 16-bit whole number, gives 30. Kikan keeps the full period,
    // while the Ichimoku count is 26 smaller, so "100" gives 74.
    Kikan = whole ? *whole : qint16(30);
    return kind == Ichimoku ? qint16(Kikan - 26) : Kikan;
}

int ChartModel::GetStartIndex(int n) const
{
    const int u = chartData.last();
    if (u < 0)
        return 0;
    // With 300 rows (u is 299) and a count of 100, the window starts at row 200; a count reaching
    // the row count starts at 0.
    if (n - 1 < u)
        return u - n + 1;
    return 0;
}

bool ChartModel::CalcMaxMin(bool useBands, int kind, const QString &periodText)
{
    const int n = GetKikan(kind, periodText);
    MaxPrice = 0;
    MinPrice = 1000000000;
    MaxStock = 0;
    try {
        if (chartData.isEmpty())
            return false;
        const bool bands3 = useBands && kind == Bollinger, bands2 = useBands && kind == BollingerFixed;
        // Walks back from the newest row over at most n rows.
        for (int i = chartData.last(), seen = 0; i >= 0 && seen < n; --i, ++seen) {
            const double hi = chartData.number(3, i);
            if (hi > MaxPrice)
                MaxPrice = toLong(hi);
            const double lo = chartData.number(4, i);
            // A low of 0 is a day without trade and is left out of the minimum.
            if (lo != 0 && lo < MinPrice)
                MinPrice = toLong(lo);
            // Rows the bands do not reach (too few rows for the period) count
            // without them, so the candles stay inside the pane.
            if ((bands3 || bands2) && i < BandData.size()) {
                const BandRow &b = BandData[i];
                // BandData is indexed by chart row. Bollinger widens the range by its third lines
                // and the fixed bands by their second lines; a line of 0 has no value.
                const qint32 upper = bands3 ? b.Plus3 : b.Plus2, lower = bands3 ? b.Minus3 : b.Minus2;
                if (upper != 0 && upper > MaxPrice)
                    MaxPrice = upper;
                if (lower != 0 && lower < MinPrice)
                    MinPrice = lower;
            }
            const double vol = chartData.number(7, i);
            if (vol > MaxStock)
                MaxStock = toLong(vol);
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

bool ChartModel::CalcKairiMaxMin(int kind, const QString &periodText)
{
    const int n = GetKikan(kind, periodText);
    qint32 *maxes[3] = {&MaxKairiS, &MaxKairiL, &MaxKairiSL};
    qint32 *mins[3] = {&MinKairiS, &MinKairiL, &MinKairiSL};
    for (int c = 0; c < 3; ++c) {
        *maxes[c] = -1000000;
        *mins[c] = 1000000;
    }
    try {
        if (chartData.isEmpty())
            return false;
        for (int i = chartData.last(), seen = 0; i >= 0 && seen < n; --i, ++seen) {
            for (int c = 0; c < 3; ++c) {
                // An empty deviation cell counts as 0; a non-numeric one throws.
                const double v = chartData.at(11 + c, i).isEmpty() ? 0.0 : chartData.number(11 + c, i);
                if (v > *maxes[c])
                    *maxes[c] = toLong(v);
                if (v < *mins[c])
                    *mins[c] = toLong(v);
            }
        }
        for (int c = 0; c < 3; ++c) {
            // Each range is made symmetric about zero, so max 12 and min -30 become max 30 and min
            // -30; the 64-bit abs avoids overflow at the 32-bit minimum.
            if (std::abs(qint64(*maxes[c])) > std::abs(qint64(*mins[c])))
                *mins[c] = -*maxes[c];
            else
                *maxes[c] = -*mins[c];
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

qint32 ChartModel::PriceScaleHeight() const
{
    return MaxPrice == MinPrice ? MinPrice + 1 : MaxPrice - MinPrice;
}

int ChartModel::CalcCandleScale()
{
    // The range splits into count + 1 steps, and above 200 each line is cut to tens. For example,
    // MinPrice 1000 and MaxPrice 1600 give 5 lines, the first being Fix(600 / 6) + 1000 = 1100.
    const int count = MinPrice <= 200 ? 3 : 5;
    const double range = double(MaxPrice) - double(MinPrice);
    for (int i = 1; i <= count; ++i) {
        const double step = Vb::Fix(range / (count + 1) * i);
        const double value = MinPrice <= 200 ? step + MinPrice : Vb::Fix((step + MinPrice) / 10) * 10;
        ScalePrice[i] = qint32(qBound(-2147483648.0, value, 2147483647.0));
    }
    return count;
}

void ChartModel::CalcStockScale()
{
    // Takes quarters of MaxStock cut to thousands, so a MaxStock of 10000 gives 2000, 5000 and
    // 7000.
    for (int i = 1; i <= 3; ++i)
        ScalePrice[i] = qint32(Vb::Fix(double(MaxStock) / 4 * i / 1000) * 1000);
}

void ChartModel::CalcPriceStock(int rBands, int kind, const QString &periodText)
{
    const int s = GetStartIndex(GetKikan(kind, periodText));
    PriceStockData.clear();
    MaxPriceStock = 0;
    if (rBands < 0)
        return;
    // Slots run from 0 to rBands, since a price at MaxPrice falls in band rBands.
    PriceStockData.resize(rBands + 1);
    try {
        const double range = double(MaxPrice) - double(MinPrice);
        for (int i = s; i <= chartData.last(); ++i) {
            const qint32 price = wholeClose(chartData, i);
            // MinPrice 1000, MaxPrice 1600, rBands 10 and a price of 1300 give band Fix(0.5 * 10)
            // = 5; a zero range throws in divide and ends the totals.
            const double band = Vb::Fix(divide(price - double(MinPrice), range) * rBands);
            // A day whose price lies outside the range (no close to carry) has
            // no band; it is left out rather than ending the totals.
            if (band < 0 || band > rBands)
                continue;
            const int k = ChartText::toInteger(band);
            Currency &total = PriceStockData[k];
            total = total + Currency::fromScaled(qint64(chartData.whole(7, i)) * Currency::Scale);
            if (total.toDouble() > MaxPriceStock)
                MaxPriceStock = toLong(total.toDouble());
        }
    } catch (const ChartError &) {
    }
}

bool ChartModel::CalcOBV(int kind, const QString &periodText)
{
    const int s = GetStartIndex(GetKikan(kind, periodText));
    MaxOBV = -999999999;
    MinOBV = 999999999;
    try {
        // The first visible row is the zero of the OBV. Each later row adds its volume when the
        // price rose from the row before, subtracts it when the price fell, and leaves the total
        // unchanged on a tie.
        chartData.set(21, s, QStringLiteral("0"));
        Currency total;
        for (int i = s + 1; i <= chartData.last(); ++i) {
            const qint32 prev = wholeClose(chartData, i - 1), cur = wholeClose(chartData, i);
            if (prev < cur)
                total = total + chartData.currency(7, i);
            else if (prev > cur)
                total = total - chartData.currency(7, i);
            // Stored in thousands: a total of 1234500 is written as "1234.5", whose range value
            // rounds half to even to 1234.
            const QString text = fromDouble(total.toDouble() / 1000);
            chartData.set(21, i, text);
            const qint32 v = toLong(text);
            if (v > MaxOBV)
                MaxOBV = v;
            if (v < MinOBV)
                MinOBV = v;
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

void ChartModel::CalcG_Watch(int kind, const QString &periodText)
{
    const int s = GetStartIndex(GetKikan(kind, periodText));
    // Fills column 26 with the 5-bar close average and column 27 with its volume average. Its
    // result is not checked, so the scan reads whatever those columns hold.
    Calc_MovingAverage(5, 26, chartData, AverageWithVolume);
    WatchMaxPrice = 0;
    WatchMinPrice = 999999999;
    WatchMaxStock = 0;
    WatchMinStock = 999999999;
    try {
        for (int i = s; i <= chartData.last(); ++i) {
            // An empty or non-numeric cell reads as 0, and 0 is left out of both ranges.
            const qint32 p = toLong(chartData.value(26, i).value_or(0.0));
            if (p != 0) {
                WatchMaxPrice = qMax(WatchMaxPrice, p);
                WatchMinPrice = qMin(WatchMinPrice, p);
            }
            const qint32 q = toLong(chartData.value(27, i).value_or(0.0));
            if (q != 0) {
                WatchMaxStock = qMax(WatchMaxStock, q);
                WatchMinStock = qMin(WatchMinStock, q);
            }
        }
    } catch (const ChartError &) {
    }
}
