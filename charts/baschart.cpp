/*
 * Loads one stock's daily or weekly price rows into a ChartData grid and derives chart indicators
 * from its columns. Load_PriceData appends rows after the caller's rowCounter. It fills column 1
 * with the date, 2 to 5 with STT, HI, LOW and END, 0 with their mean and 7 with STOCK. Daily rows
 * also get YES and KENRI in columns 6 and 8, and column 16 holds the close carried from the last
 * traded row through the global LastClose. The Calc_ functions read those columns and write
 * averages, oscillators and bands into further columns or into the caller's vectors, turning a
 * caught ChartError into false or zero. Calc_Bollinger, Calc_BollingerFixed and Calc_BandRatio
 * first write a moving average into column 26, which their bands are built around.
 */
#include "baschart.h"

#include "database.h"
#include "storagetypes.h"
#include "tables.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <limits>

// The last nonzero close seen by any load. It survives between calls and is not reset here, so a
// load whose first rows have END 0 carries whatever close the previous load left.
qint32 LastClose = 0;

using ChartText::divide;
using ChartText::fromDouble;
using ChartText::fromLong;
using ChartText::toLong;

namespace {

// The row counter is a 16-bit value: a load holds at most this many rows.
constexpr int MaxChartRows = std::numeric_limits<qint16>::max();

// A Long field copied as text; Null or junk stops the load.
qint64 longField(const QVariant &v)
{
    // A value outside Storage::fitsLong's range throws as well.
    if (v.isNull())
        throw ChartError{};
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok || !Storage::fitsLong(n))
        throw ChartError{};
    return n;
}

QString dateField(const QVariant &v)
{
    // Example: 2003-12-31 gives "2003/12/31". Years outside 1000..9999 use QDate::toString with
    // the same pattern, and an invalid date throws.
    const QDate d = Storage::toDate(v);
    if (!d.isValid())
        throw ChartError{};
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1000 || y > 9999)
        return d.toString(QStringLiteral("yyyy/MM/dd"));
    // Written digit by digit: a chart loads hundreds of rows.
    const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),   u'/',
                               char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),       u'/',
                               char16_t(u'0' + day / 10), char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

// Close of a row for the averages: the close, else the carried close; zero
// when the row has neither (it then takes no part).
Currency effectiveClose(const ChartData &t, int row)
{
    const Currency close = t.currency(5, row);
    if (close != Currency())
        return close;
    return t.currency(16, row);
}

// Close as a whole number, or the carried close on a day without trade.
qint32 wholeClose(const ChartData &t, int row)
{
    const qint32 close = t.whole(5, row);
    return close != 0 ? close : t.whole(16, row);
}

double average(Currency sum, int count)
{
    // A count of 0 divides by 1, so a window with no counted rows gives the sum itself instead of
    // dividing by zero.
    return sum.toDouble() / double(count == 0 ? 1 : count);
}

template <typename Rows>
void growTo(Rows &rows, int index)
{
    // A negative index throws. Otherwise the vector only grows, to index + 1 entries, keeping what
    // it holds.
    if (index < 0)
        throw ChartError{};
    if (rows.size() < index + 1)
        rows.resize(index + 1);
}

} // namespace

void Load_PriceData(const QSqlDatabase &db, const QString &code, const QString &tableName, qint16 &rowCounter,
                    int kind, ChartData &table)
{
    // kind 1 reads weekly bars; any other kind reads the daily columns.
    const bool weekly = kind == 1;
    // Only the program's own price tables are read; the name never comes from
    // outside unchecked, and the code is a bound value.
    if (tableName != QLatin1String("PRICE_LIST_WEEK") && !Tables::isPriceListName(tableName))
        return;
    // q.value() below indexes this column order: 0 the date, 1 to 4 the prices, 5 STOCK, then YES
    // and KENRI on daily rows.
    const QString sql = weekly
        ? QStringLiteral("SELECT YMD_FROM, STT, HI, LOW, \"END\", STOCK FROM %1 WHERE SCODE = ? ORDER BY YMD_FROM")
        : QStringLiteral("SELECT YMD, STT, HI, LOW, \"END\", STOCK, YES, KENRI FROM %1 WHERE SCODE = ? ORDER BY YMD");
    // Read through the engine directly: a chart loads hundreds of rows.
    Database::Statement q(db, sql.arg(Database::quoteName(tableName)));
    // A statement that does not prepare leaves table and rowCounter untouched.
    if (!q.isValid())
        return;
    q.bind(1, code);
    // A year table holds some 250 trading days (weekly bars: all the stock's weeks).
    table.reserveRows(rowCounter + (weekly ? 1300 : 262));
    try {
        // rowCounter is both the first row written and the count kept afterwards, so successive
        // calls over several tables append to one grid.
        while (q.next()) {
            // Past 32767 rows the load stops, keeping every row already counted.
            if (rowCounter >= MaxChartRows)
                throw ChartError{};
            const int row = rowCounter;
            if (table.rowCount() < row + 1)
                table.resizeRows(row + 1);
            // From here on, any throw leaves this row partly filled and uncounted; the catch below
            // trims it off.
            table.set(1, row, dateField(q.value(0)));
            if (!weekly) {
                const QVariant yes = q.value(6);
                if (yes.isNull())
                    throw ChartError{};
                table.set(6, row, yes.toString());
                table.set(8, row, q.value(7).isNull() ? QString() : q.value(7).toString());
            }
            const qint64 stt = longField(q.value(1)), hi = longField(q.value(2)), low = longField(q.value(3)),
                         end = longField(q.value(4));
            table.set(2, row, fromLong(stt));
            table.set(3, row, fromLong(hi));
            table.set(4, row, fromLong(low));
            table.set(5, row, fromLong(end));
            // Example: ENDs of 500, 0 and 510 give column 16 the values "0", "500" and "0", and
            // leave LastClose at 510.
            if (end == 0) {
                table.set(16, row, fromLong(LastClose));
            } else {
                table.set(16, row, QStringLiteral("0"));
                LastClose = qint32(end);
            }
            // Example: prices of 100, 110, 90 and 104 give 101 in column 0.
            table.set(0, row, fromDouble(double(stt + hi + low + end) / 4.0));
            const QVariant stock = q.value(5);
            table.set(7, row, stock.isNull() ? QStringLiteral("0") : fromLong(longField(stock)));
            ++rowCounter;
        }
    } catch (const ChartError &) {
        // The row being filled goes: its empty cells would fail the range
        // calculation and clear the panes.
        if (table.rowCount() > rowCounter)
            table.resizeRows(rowCounter);
    }
}

// Slides an n-row window over the effective closes, counting only nonzero rows, and writes each
// window's mean into column. Example with n = 3 and closes 10, 0 (nothing carried), 14, 16: rows
// 0..2 give 24 over 2 rows, so 12. At row 3, row 0 leaves and row 3 enters, giving 30 over 2, so
// 15. Column 7 slides the same way. AverageWithVolume writes its average to column + 1. Any other
// mode but AveragePriceOnly writes it to column + 10, with the close's deviation in column + 2.
bool Calc_MovingAverage(int n, int column, ChartData &t, int mode)
{
    try {
        const int last = t.last();
        // When t.last() is below n, nothing is written and the call still succeeds.
        if (last < n)
            return true;
        // Column 13 is a separate mode that reads no closes. For each row with text in column 10,
        // it writes (column 9 / column 10 − 1) × 10000, so 105 over 100 gives 500. Columns 9 and
        // 10 must already hold their values.
        if (column == 13) {
            for (int k = n - 1; k <= last; ++k) {
                if (t.at(10, k).isEmpty())
                    continue;
                t.set(13, k, fromDouble((divide(t.number(9, k), t.number(10, k)) - 1) * 100 * 100));
            }
            return true;
        }
        Currency priceSum, volumeSum;
        int priceCount = 0, volumeCount = 0;
        for (int r = 0; r <= n - 1; ++r) {
            const Currency p = effectiveClose(t, r);
            if (p != Currency()) {
                priceSum = priceSum + p;
                ++priceCount;
            }
            const Currency v = t.currency(7, r);
            if (v != Currency()) {
                volumeSum = volumeSum + v;
                ++volumeCount;
            }
        }
        for (int j = n - 1; j <= last; ++j) {
            // The first full window's row gets only the price average; volume averages start on
            // the next row.
            if (j == n - 1) {
                t.set(column, j, fromDouble(average(priceSum, priceCount)));
                continue;
            }
            const Currency out = effectiveClose(t, j - n), in = effectiveClose(t, j);
            if (out != Currency()) {
                priceSum = priceSum - out;
                --priceCount;
            }
            if (in != Currency()) {
                priceSum = priceSum + in;
                ++priceCount;
            }
            t.set(column, j, fromDouble(average(priceSum, priceCount)));
            if (mode == AveragePriceOnly)
                continue;
            const Currency vOut = t.currency(7, j - n), vIn = t.currency(7, j);
            if (vOut != Currency()) {
                volumeSum = volumeSum - vOut;
                --volumeCount;
            }
            if (vIn != Currency()) {
                volumeSum = volumeSum + vIn;
                ++volumeCount;
            }
            if (mode == AverageWithVolume) {
                t.set(column + 1, j, fromDouble(average(volumeSum, volumeCount)));
                continue;
            }
            t.set(column + 10, j, fromDouble(average(volumeSum, volumeCount)));
            const double close = t.number(5, j);
            if (close != 0) {
                // The average as stored, then the difference as a whole number.
                const qint32 d = toLong(close - t.number(column, j));
                // Example: a close of 1000 and an average of 980 give d = 20 and a stored 200, the
                // deviation in hundredths of a percent.
                t.set(column + 2, j, fromDouble(divide(d, close) * 100 * 100));
            }
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

// Computes the same sliding average of effective closes as Calc_MovingAverage, without touching t,
// into entry.Values. Each row grows Values to j + 1 entries, so entries before n − 1 keep their
// default values.
bool Calc_AddAverage(int n, AddAvgRow &entry, const ChartData &t)
{
    try {
        const int last = t.last();
        if (last < n)
            return true;
        Currency sum;
        int count = 0;
        for (int r = 0; r <= n - 1; ++r) {
            const Currency p = effectiveClose(t, r);
            if (p != Currency()) {
                sum = sum + p;
                ++count;
            }
        }
        for (int j = n - 1; j <= last; ++j) {
            if (j != n - 1) {
                const Currency out = effectiveClose(t, j - n), in = effectiveClose(t, j);
                if (out != Currency()) {
                    sum = sum - out;
                    --count;
                }
                if (in != Currency()) {
                    sum = sum + in;
                    ++count;
                }
            }
            // An n of 0 or less reaches j = −1 here and fails the call.
            if (j < 0)
                throw ChartError{};
            entry.Values.resize(j + 1);
            entry.Values[j] = fromDouble(average(sum, count));
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

// For each row from k − 1, takes the highest nonzero high and the lowest nonzero low of the k rows
// ending there; with no low at all, the low is 0. %K in column 15 is (close − low) / (high − low)
// × 100, using the carried close on untraded days, and a zero range divides by 1. Example: highs
// 110, 120 and 115, lows 100, 105 and 98, and a close of 112 give 14 / 22 × 100, about 63.6.
bool Calc_Stochastics(int k, int d, ChartData &t)
{
    try {
        const int last = t.last();
        if (last < k)
            return true;
        // Numerators and ranges per row; rows never computed count as 0.
        QVector<Currency> num(last + 1), range(last + 1);
        for (int i = k - 1; i <= last; ++i) {
            qint32 hh = 0, ll = 999999999;
            for (int j = i - k + 1; j <= i; ++j) {
                const qint32 hi = t.whole(3, j);
                if (hi != 0 && hi > hh)
                    hh = hi;
                const qint32 lo = t.whole(4, j);
                if (lo != 0 && lo < ll)
                    ll = lo;
            }
            if (ll == 999999999)
                ll = 0;
            const qint32 x = wholeClose(t, i);
            if (i < 0)
                throw ChartError{};
            num[i] = Currency::fromScaled(qint64(x - ll) * Currency::Scale);
            range[i] = Currency::fromScaled(qint64(hh - ll) * Currency::Scale);
            const double r = range[i] == Currency() ? 1.0 : range[i].toDouble();
            t.set(15, i, fromDouble(num[i].toDouble() / r * 100));
        }
        // %D always sums three rows; d only sets where it starts.
        for (int i = k + d - 1; i <= last; ++i) {
            // A k + d below 3 would read before row 0, so it fails the call.
            if (i - 2 < 0 || i >= num.size())
                throw ChartError{};
            const double n3 = (num[i] + num[i - 1] + num[i - 2]).toDouble();
            const Currency r3 = range[i] + range[i - 1] + range[i - 2];
            t.set(14, i, fromDouble(n3 / (r3 == Currency() ? 1.0 : r3.toDouble()) * 100));
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

// For each row from n, walks the n changes between consecutive raw closes of rows i − n..i. Rises
// are averaged over the number of rises and falls over the number of falls, not over n, and both
// averages are rounded to whole numbers before the ratio. Example with n = 3 and closes 100, 104,
// 102, 106: the rises of 4 and 4 average 4 and the fall of 2 averages 2, giving 4 / 6 × 100, about
// 66.7.
bool Calc_RSI(int n, int column, ChartData &t)
{
    try {
        const int last = t.last();
        for (int i = n; i <= last; ++i) {
            qint64 up = 0, down = 0;
            int rises = 0, falls = 0;
            qint32 prev = t.whole(5, i - n);
            for (int j = i - n + 1; j <= i; ++j) {
                const qint32 c = t.whole(5, j);
                if (c > prev) {
                    up += c - prev;
                    ++rises;
                } else if (c < prev) {
                    down += prev - c;
                    ++falls;
                }
                prev = c;
            }
            const double riseAvg = double(up) / (rises == 0 ? 1 : rises);
            const double fallAvg = double(down) / (falls == 0 ? 1 : falls);
            const qint32 a = toLong(riseAvg);
            qint32 total = toLong(riseAvg + fallAvg);
            // Closes that never move give 0 rather than a division by zero.
            if (total == 0)
                total = 1;
            t.set(column, i, fromDouble(double(a) / total * 100));
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

// The percentage of the n rows ending at i whose raw close is above the row before: 8 rises in 12
// rows give about 66.7.
bool Calc_Psychological(int n, int column, ChartData &t)
{
    try {
        const int last = t.last();
        for (int i = n; i <= last; ++i) {
            int count = 0;
            for (int j = i - n + 1; j <= i; ++j)
                if (t.whole(5, j) > t.whole(5, j - 1))
                    ++count;
            t.set(column, i, fromDouble(divide(count, n) * 100));
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

// Ranks entries 1..n by price, highest first, and equal prices share the better rank: prices 30,
// 50 and 50 rank 3, 1 and 1. Entry 0 is never read, which is why e needs n + 1 entries.
bool Set_RCIRank(int n, QVector<RCIEntry> &e)
{
    if (n < 0 || e.size() < n + 1)
        return false;
    for (int k = 1; k <= n; ++k) {
        qint16 higher = 0;
        for (int j = 1; j <= n; ++j)
            if (j != k && e[j].Price > e[k].Price)
                ++higher;
        e[k].PriceRank = qint16(1 + higher);
    }
    return true;
}

// Entry k holds the close of row i − k + 1, so the newest row has date rank 1. The squared rank
// differences are summed into s and the result is (1 − 6s / (n(n² − 1))) × 100. Example with n =
// 3: closes 10, 20 and 30 give s = 0 and 100, while 30, 20 and 10 give s = 8 and −100.
bool Calc_RCI(int n, int column, ChartData &t)
{
    try {
        const int last = t.last();
        // Keeps n within what the 16-bit rank fields hold.
        if (n < 0 || n > MaxChartRows)
            throw ChartError{};
        QVector<RCIEntry> entries(n + 1);
        for (int i = n; i <= last; ++i) {
            for (int k = 1; k <= n; ++k) {
                entries[k].DateRank = qint16(k);
                entries[k].PriceRank = 1;
                entries[k].Price = wholeClose(t, i - k + 1);
            }
            if (!Set_RCIRank(n, entries))
                throw ChartError{};
            qint64 s = 0;
            for (int k = 1; k <= n; ++k) {
                const qint64 diff = entries[k].DateRank - entries[k].PriceRank;
                s += diff * diff;
            }
            const double denominator = (double(n) * n - 1) * n;
            t.set(column, i, fromDouble((1 - divide(6.0 * double(s), denominator)) * 100));
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

namespace {

// The deviation of rows first..lastRow with the weight w, both sums kept in
// single precision as the bands have always been computed.
float stdDevOver(const ChartData &t, int first, int lastRow, float w)
{
    // The mean is the sum of w × value and the variance the sum of w × squared deviation, so w
    // stands for 1 / count in both. Closes fall back to the carried close. Example: 10, 12 and 14
    // with w = 1/3 give a mean of 12, a variance of about 2.67 and a result of about 1.63.
    QVector<double> x;
    x.reserve(qMax(0, lastRow - first + 1));
    for (int r = first; r <= lastRow; ++r) {
        const double close = t.number(5, r);
        x.append(close != 0 ? close : t.number(16, r));
    }
    float mean = 0;
    for (double v : x)
        mean = float(double(mean) + double(w) * v);
    float variance = 0;
    for (double v : x) {
        const double dev = v - double(mean);
        variance = float(double(variance) + double(w) * dev * dev);
    }
    return float(std::sqrt(double(variance)));
}

float singleWeight(int n)
{
    return float(divide(1.0, n));
}

// The seven lines about the centre of row r.
BandRow bandRow(const ChartData &t, int r, float s)
{
    // Column 26 holds the moving average written before the bands are built.
    const double c = t.number(26, r);
    // An Integer times a Single stays a Single.
    const double s1 = s, s2 = float(2 * s), s3 = float(3 * s);
    BandRow b;
    b.Plus3 = toLong(c + s3);
    b.Plus2 = toLong(c + s2);
    b.Plus1 = toLong(c + s1);
    b.Center = toLong(c);
    b.Minus1 = toLong(c - s1);
    b.Minus2 = toLong(c - s2);
    b.Minus3 = toLong(c - s3);
    return b;
}

} // namespace

float Calc_StdDev(int n, const ChartData &t, int e)
{
    // A row before n has no full window and gives 0.
    if (e < n)
        return 0;
    return stdDevOver(t, e - n + 1, e, singleWeight(n));
}

float Calc_FixedStdDev(int m, const ChartData &t)
{
    try {
        const int last = t.last();
        if (last >= m)
            return Calc_StdDev(m, t, last);
        // With fewer rows than m, rows 0 to last − 1 are used with weight 1 / last: last = 5 uses
        // rows 0..4 with weight 1/5.
        return stdDevOver(t, 0, last - 1, singleWeight(last));
    } catch (const ChartError &) {
        return 0;
    }
}

bool Calc_Bollinger(int n, QVector<BandRow> &bands, ChartData &t)
{
    bands.clear();
    try {
        Calc_MovingAverage(n, 26, t, AveragePriceOnly);
        const int last = t.last();
        // Each row from n takes the deviation of the n rows ending at it. bands reaches the last
        // row, and its entries before n stay default.
        for (int r = n; r <= last; ++r) {
            growTo(bands, r);
            bands[r] = bandRow(t, r, Calc_StdDev(n, t, r));
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

bool Calc_BollingerFixed(int m, int n, QVector<BandRow> &bands, ChartData &t)
{
    bands.clear();
    try {
        // One deviation serves every row. It reads only closes, so it can be taken before column
        // 26 is written.
        const float s = Calc_FixedStdDev(m, t);
        Calc_MovingAverage(n, 26, t, AveragePriceOnly);
        const int last = t.last();
        for (int r = n; r <= last; ++r) {
            growTo(bands, r);
            bands[r] = bandRow(t, r, s);
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

namespace {

// Mid-point of the highest effective high and the lowest effective low of
// rows from..to. A window without any price (every row so far without trade
// and no close to carry) gives 0, which the overlay does not draw.
qint32 midPoint(const ChartData &t, int from, int to)
{
    // Example: highs 120 and 0 with 110 carried, and lows 100 and 0, give 120 and 100, so 110.
    qint32 hh = 0, ll = 999999999;
    bool anyHigh = false, anyLow = false;
    for (int r = from; r <= to; ++r) {
        const qint32 carried = t.whole(16, r);
        qint32 hi = t.whole(3, r);
        if (hi == 0)
            hi = carried;
        if (hi != 0) {
            anyHigh = true;
            if (hi > hh)
                hh = hi;
        }
        qint32 lo = t.whole(4, r);
        if (lo == 0)
            lo = carried;
        if (lo != 0) {
            anyLow = true;
            if (lo < ll)
                ll = lo;
        }
    }
    if (!anyHigh || !anyLow)
        return 0;
    return toLong((double(hh) + double(ll)) / 2);
}

} // namespace

// Takes each row's 9-row and 26-row mid-points, puts their mean and the 52-row mid-point 26 rows
// ahead, and puts each row's close 26 rows back: a close at row 40 becomes the Chikou of row 14.
// ich holds last + 27 entries once last reaches 8. With fewer rows it stays empty, and every later
// loop is empty as well.
bool Calc_Ichimoku(QVector<IchimokuRow> &ich, const ChartData &t)
{
    ich.clear();
    try {
        const int last = t.last();
        for (int i = 8; i <= last; ++i) {
            growTo(ich, i + 26);
            ich[i].Tenkan = midPoint(t, i - 8, i);
        }
        for (int i = 25; i <= last; ++i)
            ich[i].Kizyun = midPoint(t, i - 25, i);
        for (int i = 25; i <= last; ++i)
            ich[i + 26].Senkou1 = toLong((double(ich[i].Tenkan) + double(ich[i].Kizyun)) / 2);
        for (int i = 51; i <= last; ++i)
            ich[i + 26].Senkou2 = midPoint(t, i - 51, i);
        for (int i = 0; i <= last - 26; ++i)
            ich[i].Chikou = wholeClose(t, i + 26);
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

float bandRatioValue(double close, double high, double low, qint32 upper, qint32 center, qint32 lower)
{
    // Example: with lower 90, centre 100 and upper 110, a bar from 102 to 108 closing at 105 lies
    // wholly above the centre, so its high counts: (108 − 90) / 20 × 100 = 90.
    if (close <= lower)
        return 0;
    if (close >= upper)
        return 100;
    double v = close;
    if (high >= center && low <= center)
        v = close;     // the bar touches the centre
    else if (low > center)
        v = high;      // wholly above it
    else if (high < center)
        v = low;       // wholly below it
    return float(divide(v - lower, double(upper) - lower) * 100);
}

bool Calc_BandRatio(QVector<RatioRow> &ratios, ChartData &t)
{
    ratios.clear();
    try {
        // The centre is the 9-row average, and the band is three deviations taken over 20 rows.
        // Calc_StdDev gives 0 before row 20, so rows 9..19 have all three lines at the centre and
        // a ratio of 0 or 100.
        Calc_MovingAverage(9, 26, t, AveragePriceOnly);
        const int last = t.last();
        // With fewer rows, ratios stays empty and the call still succeeds.
        if (last < 9)
            return true;
        double sum = 0;
        for (int r = 9, k = 1; r <= last; ++r, ++k) {
            growTo(ratios, r);
            RatioRow &row = ratios[r];
            const float s = Calc_StdDev(20, t, r);
            const double c = t.number(26, r);
            const double s3 = float(3 * s);
            row.Upper = toLong(c + s3);
            row.Center = toLong(c);
            row.Lower = toLong(c - s3);
            const double close = t.number(5, r), high = t.number(3, r), low = t.number(4, r);
            row.Ratio = bandRatioValue(close, high, low, row.Upper, row.Center, row.Lower);
            sum += row.Ratio;
            // RatioAve is the mean of the last five ratios from the fifth row on (row 13), and 0
            // before it. From the sixth row on, the ratio five rows back leaves the sum.
            if (k < 5) {
                row.RatioAve = 0;
            } else {
                if (k > 5)
                    sum -= ratios[r - 5].Ratio;
                row.RatioAve = float(sum / 5);
            }
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}
