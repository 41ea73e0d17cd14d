/*
 * Checks the chart calculations against hand-worked numbers. Each test builds a ChartData table
 * with the helpers in the anonymous namespace, runs one Calc_ function or ChartModel method on it,
 * and compares the text cells or fields that come back. tableOf fills the columns the calculations
 * read (date, open, high, low, close, volume and carried close), so one table can feed several
 * calculations in turn. Most checks read whole columns through column(), which pins down both the
 * cells written and the cells left empty. Each data-driven slot gets its rows from the _data slot
 * of the same name.
 */
#include "baschart.h"
#include "chartmodel.h"
#include "chartrows.h"
#include "testenv.h"

#include <QFile>
#include <QtTest>
#include <cmath>

namespace {

// A table from rows of (open, high, low, close, volume); dates and the
// carried close are made as the loader makes them.
struct Bar
{
    qint64 open, high, low, close, volume;
};

// Writes one row per bar: column 1 holds a date one day after the previous row's, columns 2 to 5
// hold open, high, low and close, column 7 the volume and column 16 the carried close.
ChartData tableOf(const QVector<Bar> &bars)
{
    ChartData t;
    t.resizeRows(int(bars.size()));
    qint64 lastClose = 0;
    for (int i = 0; i < bars.size(); ++i) {
        const Bar &b = bars[i];
        t.set(1, i, QDate(2003, 1, 1).addDays(i).toString(QStringLiteral("yyyy/MM/dd")));
        t.set(2, i, QString::number(b.open));
        t.set(3, i, QString::number(b.high));
        t.set(4, i, QString::number(b.low));
        t.set(5, i, QString::number(b.close));
        t.set(7, i, QString::number(b.volume));
        // Column 16 is filled only on a day without trade (close 0), with the last nonzero close
        // before it, and is 0 otherwise. Before any close lastClose is still 0, so a leading day
        // without trade carries 0.
        t.set(16, i, QString::number(b.close == 0 ? lastClose : 0));
        if (b.close != 0)
            lastClose = b.close;
    }
    return t;
}

// Bars that only carry closes (high and low equal to the close).
ChartData closes(const QVector<qint64> &values, const QVector<qint64> &volumes = {})
{
    QVector<Bar> bars;
    for (int i = 0; i < values.size(); ++i)
        bars.append({values[i], values[i], values[i], values[i], i < volumes.size() ? volumes[i] : 1000});
    return tableOf(bars);
}

QStringList column(const ChartData &t, int c)
{
    QStringList out;
    // The bound is inclusive, so last() is read as the index of the final row and the list has one
    // entry per row.
    for (int i = 0; i <= t.last(); ++i)
        out << t.at(c, i);
    return out;
}

QString bandText(const BandRow &b)
{
    // Puts the seven lines from +3 down to −3 in one space-separated string, so a whole BandRow is
    // checked by one QCOMPARE.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(b.Plus3).arg(b.Plus2).arg(b.Plus1).arg(b.Center).arg(b.Minus1).arg(b.Minus2).arg(b.Minus3);
}

} // namespace

// QtTest runs every private slot in declaration order; a slot named X_data supplies the rows that
// slot X fetches.
class TestChartCalc : public QObject
{
    Q_OBJECT
private slots:
    void textFormOfDoubles();
    void everyIndicatorMatchesTheWorkedOutSeries();

    void movingAverageWithDaysWithoutTrade();
    void movingAverageNeedsMoreRowsThanThePeriod();
    void deviationRoundsTheDifferenceHalfToEven();
    void longShortDeviation();
    void watchCurveAveragesGoToColumns26And27();
    void badPeriodsStopQuietlyKeepingEarlierValues();
    void addAverageFillsItsOwnValues();

    void stochastics_data();
    void stochastics();
    void stochasticsPercentDStartsAtKPlusDMinusOne();
    void rsi_data();
    void rsi();
    void psychologicalLine();
    void rci_data();
    void rci();
    void rciRankSharesTheBestRank();

    void standardDeviationIsPopulationInSinglePrecision();
    void bandsRoundHalvesToEven();
    void bollingerStartsAtRowN();
    void fixedDeviationWindow();
    void bandRatioPicksThePrice_data();
    void bandRatioPicksThePrice();
    void bandRatioAverage();
    void ichimokuLinesAndShift();
    void ichimokuTooFewRows();

    void visibleWindow_data();
    void visibleWindow();
    void rangesOfTheVisibleBars();
    void rangesWithBands();
    void deviationRanges_data();
    void deviationRanges();
    void priceScaleLines_data();
    void priceScaleLines();
    void volumeScaleLines_data();
    void volumeScaleLines();
    void volumeByPrice();
    void onBalanceVolume();
    void watchRanges();
    void rowDates();
};

void TestChartCalc::textFormOfDoubles()
{
    // Up to 15 significant digits are kept (20000 / 3 gives 6666.66666666667) and a zero fraction
    // is dropped. Negative zero prints as 0. The text switches to a two-digit E exponent below
    // 0.0001 and at 1E+15, while the 15-digit 123456789012345 stays plain.
    const QList<QPair<double, QString>> cases = {
        {102, "102"}, {20000.0 / 3, "6666.66666666667"}, {4.0 / 109 * 10000, "366.97247706422"},
        {-15, "-15"}, {1234.75, "1234.75"}, {0.0001, "0.0001"}, {0.00001, "1E-05"}, {-0.0, "0"},
        {1e15, "1E+15"}, {123456789012345.0, "123456789012345"}};
    for (const auto &c : cases)
        QCOMPARE(ChartText::fromDouble(c.first), c.second);
    // An empty text has no number, so it must raise ChartError instead of yielding 0.
    QVERIFY_THROWS_EXCEPTION(ChartError, ChartText::toDouble(QString()));
    // toLong rounds halves to the even neighbour: 2.5 to 2, 3.5 to 4 and −2.5 to −2.
    QCOMPARE(ChartText::toLong(QStringLiteral("2.5")), 2);
    QCOMPARE(ChartText::toLong(QStringLiteral("3.5")), 4);
    QCOMPARE(ChartText::toLong(QStringLiteral("-2.5")), -2);
}

void TestChartCalc::everyIndicatorMatchesTheWorkedOutSeries()
{
    // Values worked out by tests/fixtures/charts/indicators.py from the rules
    // alone: 90 rows with days without trade (one before any close), a flat
    // stretch and days without volume.
    QFile series(TestEnv::fixture(QStringLiteral("charts/series.csv")));
    QVERIFY(series.open(QIODevice::ReadOnly));
    QVector<Bar> bars;
    QStringList dates;
    while (!series.atEnd()) {
        const QList<QByteArray> f = series.readLine().trimmed().split(',');
        // Field 0 of each line is skipped and fields 1 to 5 fill open, high, low, close and
        // volume; tableOf makes its own dates.
        bars.append({f[1].toLongLong(), f[2].toLongLong(), f[3].toLongLong(), f[4].toLongLong(), f[5].toLongLong()});
    }
    ChartModel m;
    m.chartData = tableOf(bars);
    ChartData &t = m.chartData;

    // Maps a key such as col11, bands or watch.col26 to row index and cell text. A line with only
    // key and row stands for a cell that must be empty.
    QMap<QString, QMap<int, QString>> expected;
    QFile ex(TestEnv::fixture(QStringLiteral("charts/expected.csv")));
    QVERIFY(ex.open(QIODevice::ReadOnly));
    while (!ex.atEnd()) {
        const QString line = QString::fromLatin1(ex.readLine()).trimmed();
        const QStringList f = line.split(QLatin1Char(','));
        expected[f[0]][f[1].toInt()] = f.size() > 2 ? f[2] : QString();
    }
    // Fails when the key has no rows at all, so a misspelt key or prefix cannot pass by checking
    // nothing. Only the rows listed under the key are compared.
    auto checkColumn = [&](int c, const char *prefix = "") {
        const auto &want = expected.value(QString::fromLatin1(prefix) + QStringLiteral("col%1").arg(c));
        QVERIFY2(!want.isEmpty(), qPrintable(QStringLiteral("col%1").arg(c)));
        for (auto it = want.begin(); it != want.end(); ++it)
            QVERIFY2(t.at(c, it.key()) == it.value(),
                     qPrintable(QStringLiteral("column %1 row %2: %3, expected %4")
                                    .arg(c).arg(it.key()).arg(t.at(c, it.key()), it.value())));
    };
    // Reads row 0 of a key; used for keys that hold a single summary value.
    auto one = [&](const char *name) { return expected.value(QString::fromLatin1(name)).value(0); };

    // Periods 25 and 75 go into columns 9 and 10, then column 13 is worked out from those two, so
    // the call for 13 must come after both.
    QVERIFY(Calc_MovingAverage(25, 9, t, AverageWithDeviation));
    QVERIFY(Calc_MovingAverage(75, 10, t, AverageWithDeviation));
    QVERIFY(Calc_MovingAverage(75, 13, t, AverageWithDeviation));
    QVERIFY(Calc_Stochastics(12, 3, t));
    QVERIFY(Calc_RSI(10, 17, t));
    QVERIFY(Calc_RSI(42, 22, t));
    QVERIFY(Calc_Psychological(25, 18, t));
    QVERIFY(Calc_RCI(8, 24, t));
    QVERIFY(Calc_RCI(12, 25, t));
    for (int c : {9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 22, 24, 25})
        checkColumn(c);
    // None of the calls above writes column 23; one row stands for the whole column.
    QVERIFY(t.at(23, 50).isEmpty());

    // Each call replaces the whole BandData vector, so every band check must follow the call that
    // made those bands.
    QVERIFY(Calc_Bollinger(20, m.BandData, t));
    QCOMPARE(QString::number(m.BandData.size()), one("bands.size"));
    for (int r = 0; r < m.BandData.size(); ++r)
        QCOMPARE(bandText(m.BandData[r]), expected["bands"][r]);

    // Printing the float with 9 significant digits lets the text in the expected file match it
    // exactly.
    QCOMPARE(QString::number(double(Calc_FixedStdDev(120, t)), 'g', 9), one("fixed.sd"));
    // Replaces the ordinary bands just checked; the loop below compares the fixed ones.
    QVERIFY(Calc_BollingerFixed(120, 20, m.BandData, t));
    for (int r = 0; r < m.BandData.size(); ++r)
        QCOMPARE(bandText(m.BandData[r]), expected["fixed"][r]);

    QVERIFY(Calc_Ichimoku(m.IchimokuData, t));
    QCOMPARE(QString::number(m.IchimokuData.size()), one("ich.size"));
    for (int r = 0; r < m.IchimokuData.size(); ++r) {
        const IchimokuRow &i = m.IchimokuData[r];
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5").arg(i.Tenkan).arg(i.Kizyun).arg(i.Senkou1).arg(i.Senkou2).arg(i.Chikou),
                 expected["ich"][r]);
    }

    // One ratio row per table row (90 here). Ratio and RatioAve are floats, printed with 9
    // significant digits so the text compares exactly.
    QVERIFY(Calc_BandRatio(m.RatioData, t));
    QCOMPARE(m.RatioData.size(), 90);
    for (int r = 0; r < m.RatioData.size(); ++r) {
        const RatioRow &x = m.RatioData[r];
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(x.Upper).arg(x.Center).arg(x.Lower)
                     .arg(QString::number(double(x.Ratio), 'g', 9), QString::number(double(x.RatioAve), 'g', 9)),
                 expected["ratio"][r]);
    }
    // Checks column 26 as the band and ratio calculations leave it, before CalcG_Watch writes its
    // own values there.
    checkColumn(26);

    // The period text sets how many of the last rows count as visible for every range method
    // below.
    const QString period = QStringLiteral("60");
    QVERIFY(m.CalcOBV(ChartModel::Daily, period));
    checkColumn(21);
    QCOMPARE(QStringLiteral("%1 %2").arg(m.MaxOBV).arg(m.MinOBV), one("obv.range"));

    // false: the range comes from the bars alone, whatever BandData holds.
    QVERIFY(m.CalcMaxMin(false, ChartModel::Daily, period));
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(m.MaxPrice).arg(m.MinPrice).arg(m.MaxStock), one("maxmin"));
    QVERIFY(m.CalcKairiMaxMin(ChartModel::Daily, period));
    QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(m.MaxKairiS).arg(m.MinKairiS).arg(m.MaxKairiL).arg(m.MinKairiL).arg(m.MaxKairiSL).arg(m.MinKairiSL),
             one("kairi"));
    // 100 buckets of price; each total is compared after truncation to a whole number.
    m.CalcPriceStock(100, ChartModel::Daily, period);
    QStringList totals;
    for (const Currency &c : m.PriceStockData)
        totals << QString::number(c.truncated());
    QCOMPARE(totals.join(QLatin1Char(' ')), one("pricestock"));

    // BandData still holds the fixed bands at this point, and the Bollinger range needs the
    // ordinary ones, so they are made again.
    QVERIFY(Calc_Bollinger(20, m.BandData, t));
    QVERIFY(m.CalcMaxMin(true, ChartModel::Bollinger, period));
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(m.MaxPrice).arg(m.MinPrice).arg(m.MaxStock), one("maxmin.bands"));

    // Overwrites columns 26 and 27, so the expected cells sit under the separate watch. keys.
    m.CalcG_Watch(ChartModel::Daily, period);
    checkColumn(26, "watch.");
    checkColumn(27, "watch.");
    QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(m.WatchMaxPrice).arg(m.WatchMinPrice).arg(m.WatchMaxStock).arg(m.WatchMinStock),
             one("watch"));
}

void TestChartCalc::movingAverageWithDaysWithoutTrade()
{
    // Closes 100, (no trade), 106, 109, 112; volumes 5000, 0, 7000, 9000, 4000.
    ChartData t = tableOf({{100, 100, 100, 100, 5000}, {0, 0, 0, 0, 0}, {106, 106, 106, 106, 7000},
                           {109, 109, 109, 109, 9000}, {112, 112, 112, 112, 4000}});
    // Row 1 has no trade, so it carries the 100 of row 0.
    QCOMPARE(t.at(16, 1), QStringLiteral("100"));
    QVERIFY(Calc_MovingAverage(3, 9, t, AverageWithDeviation));
    // Averages start at row n − 1 and count the day without trade at its carried close: row 2 is
    // (100 + 100 + 106) / 3 = 102 and row 3 is (100 + 106 + 109) / 3 = 105.
    QCOMPARE(column(t, 9), QStringList({"", "", "102", "105", "109"}));
    // The volume average starts one row later, at row n. The values fit rows without volume being
    // left out of the count: row 3 is (7000 + 9000) / 2 = 8000 and row 4 is (7000 + 9000 + 4000) /
    // 3.
    QCOMPARE(column(t, 19), QStringList({"", "", "", "8000", "6666.66666666667"}));
    // Deviation is (close − average) / close × 10000 from row n: row 3 is (109 − 105) / 109 ×
    // 10000 and row 4 is (112 − 109) / 112 × 10000.
    QCOMPARE(column(t, 11), QStringList({"", "", "", "366.97247706422", "267.857142857143"}));

    // A window without any close or carried close averages to 0.
    ChartData none = tableOf({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    QVERIFY(Calc_MovingAverage(2, 10, none, AverageWithDeviation));
    QCOMPARE(column(none, 10), QStringList({"", "0", "0"}));
    // Even with all zeros, the volume average still starts one row later than the price average,
    // at row n = 2.
    QCOMPARE(column(none, 20), QStringList({"", "", "0"}));
    QCOMPARE(column(none, 12), QStringList({"", "", ""})); // a zero close gets no deviation
}

void TestChartCalc::movingAverageNeedsMoreRowsThanThePeriod()
{
    ChartData t = closes({100, 102, 104});
    // A stale marker shows whether the call wrote anything. With as many rows as the period it
    // must survive.
    t.set(9, 2, QStringLiteral("old"));
    QVERIFY(Calc_MovingAverage(3, 9, t, AverageWithDeviation));
    QCOMPARE(column(t, 9), QStringList({"", "", "old"})); // exactly n rows: nothing

    ChartData u = closes({100, 102, 104, 106}, {10, 20, 30, 40});
    QVERIFY(Calc_MovingAverage(3, 9, u, AverageWithDeviation));
    // One row more than the period gives averages at rows 2 and 3, and the volume (20 + 30 + 40) /
    // 3 = 30 only at row 3.
    QCOMPARE(column(u, 9), QStringList({"", "", "102", "104"}));
    QCOMPARE(column(u, 19), QStringList({"", "", "", "30"}));
    QCOMPARE(column(u, 11), QStringList({"", "", "", "188.679245283019"})); // 2 / 106 x 10000
}

void TestChartCalc::deviationRoundsTheDifferenceHalfToEven()
{
    // Average of 1000 and 1001 is 1000.5 on row 1 (n = 2); row 2 averages 1001.5.
    ChartData t = closes({1000, 1001, 1002, 1001});
    QVERIFY(Calc_MovingAverage(2, 9, t, AverageWithDeviation));
    // Averages keep their half, so 1000.5 is written as it is. Only the difference fed to the
    // deviation is rounded.
    QCOMPARE(column(t, 9), QStringList({"", "1000.5", "1001.5", "1001.5"}));
    // row 2: 1002 - 1001.5 = 0.5 -> 0; row 3: 1001 - 1001.5 = -0.5 -> 0
    QCOMPARE(column(t, 11), QStringList({"", "", "0", "0"}));
    ChartData u = closes({1000, 1001, 1003, 1004});
    QVERIFY(Calc_MovingAverage(2, 9, u, AverageWithDeviation));
    // row 2: average 1002, D 1; row 3: average 1003.5, D = 0.5 -> 0
    QCOMPARE(column(u, 11), QStringList({"", "", "9.97008973080758", "0"}));
    ChartData w = closes({1000, 1001, 1005, 1002});
    QVERIFY(Calc_MovingAverage(2, 9, w, AverageWithDeviation));
    // row 3: average 1003.5, D = -1.5 -> -2
    QCOMPARE(w.at(11, 3), QStringLiteral("-19.9600798403194"));
}

void TestChartCalc::longShortDeviation()
{
    ChartData t = closes({1, 1, 1, 1});
    t.set(9, 1, QStringLiteral("100"));
    t.set(10, 1, QStringLiteral("80"));
    t.set(9, 2, QStringLiteral("90"));
    t.set(10, 2, QStringLiteral("120"));
    t.set(13, 0, QStringLiteral("kept"));
    // Columns 9 and 10 are read as short and long averages: row 1 gives (100 − 80) / 80 × 10000 =
    // 2500 and row 2 gives (90 − 120) / 120 × 10000 = −2500. Rows where both cells are empty are
    // not written, so row 0 keeps its marker.
    QVERIFY(Calc_MovingAverage(2, 13, t, AverageWithDeviation));
    QCOMPARE(column(t, 13), QStringList({"kept", "2500", "-2500", ""}));

    // A long average of 0 stops the calculation at that row.
    ChartData z = closes({1, 1, 1, 1});
    for (int r = 0; r < 4; ++r) {
        z.set(9, r, QStringLiteral("5"));
        z.set(10, r, r == 2 ? QStringLiteral("0") : QStringLiteral("4"));
    }
    // Returns false at row 2, whose long average is 0. Rows 0 and 1 are already written, and rows
    // 2 and 3 stay empty.
    QVERIFY(!Calc_MovingAverage(1, 13, z, AverageWithDeviation));
    QCOMPARE(column(z, 13), QStringList({"2500", "2500", "", ""}));
    // A filled long average beside an empty short one stops there too.
    ChartData e = closes({1, 1, 1});
    e.set(10, 1, QStringLiteral("4"));
    e.set(9, 2, QStringLiteral("5"));
    e.set(10, 2, QStringLiteral("4"));
    // Row 1 has a long average but no short one; the call stops there, so row 2 is not written
    // even though both of its cells are filled.
    QVERIFY(!Calc_MovingAverage(1, 13, e, AverageWithDeviation));
    QVERIFY(e.at(13, 2).isEmpty());
}

void TestChartCalc::watchCurveAveragesGoToColumns26And27()
{
    ChartData t = closes({100, 102, 104, 106, 108, 110}, {10, 20, 30, 40, 50, 60});
    // AverageWithVolume writes the 5-row average into column 26 from row 4, and the volume average
    // into the next column, 27, from row 5: (20 + 30 + 40 + 50 + 60) / 5 = 40.
    QVERIFY(Calc_MovingAverage(5, 26, t, AverageWithVolume));
    QCOMPARE(column(t, 26), QStringList({"", "", "", "", "104", "106"}));
    QCOMPARE(column(t, 27), QStringList({"", "", "", "", "", "40"}));
    QCOMPARE(column(t, 12), QStringList({"", "", "", "", "", ""})); // column 12: no deviation
}

void TestChartCalc::badPeriodsStopQuietlyKeepingEarlierValues()
{
    ChartData t = closes({100, 101, 102, 103, 104});
    t.set(9, 3, QStringLiteral("old"));
    // Periods of 0 or below return false before any cell changes, so the row-3 marker survives.
    QVERIFY(!Calc_MovingAverage(0, 9, t, AverageWithDeviation));
    QVERIFY(!Calc_MovingAverage(-3, 9, t, AverageWithDeviation));
    QCOMPARE(t.at(9, 3), QStringLiteral("old"));
    QVERIFY(!Calc_Psychological(0, 18, t));
    QVERIFY(!Calc_RCI(0, 24, t));
    // RCI also refuses a period of 1.
    QVERIFY(!Calc_RCI(1, 24, t));
    QVERIFY(!Calc_Stochastics(0, 3, t));
    for (int c : {18, 24, 14, 15})
        QCOMPARE(column(t, c), QStringList({"", "", "", "", ""}));
    // k + d below 3: %K complete, %D not written.
    QVERIFY(!Calc_Stochastics(1, 1, t));
    // Every %K cell is filled, row 0 included.
    QCOMPARE(column(t, 15).count(QString()), 0);
    QCOMPARE(column(t, 14), QStringList({"", "", "", "", ""}));
    // RSI over no rows writes 0 everywhere.
    QVERIFY(Calc_RSI(0, 17, t));
    QCOMPARE(column(t, 17), QStringList({"0", "0", "0", "0", "0"}));
    // A centre period of 0 leaves one zero record.
    QVector<BandRow> bands;
    QVERIFY(!Calc_Bollinger(0, bands, t));
    QCOMPARE(bands.size(), 1);
    QCOMPARE(bandText(bands[0]), QStringLiteral("0 0 0 0 0 0 0"));
    // A period longer than the rows writes nothing and reads nothing.
    QVERIFY(Calc_RCI(30, 25, t));
    QVERIFY(Calc_Psychological(30000, 18, t));
    QVERIFY(Calc_Bollinger(300, bands, t));
    QVERIFY(bands.isEmpty());
    // Starts with three entries so the test can see the call clear them.
    QVector<RatioRow> ratios(3);
    QVERIFY(Calc_BandRatio(ratios, t));
    QVERIFY(ratios.isEmpty());
}

void TestChartCalc::addAverageFillsItsOwnValues()
{
    const ChartData t = closes({100, 0, 106, 109, 112});
    AddAvgRow entry;
    entry.Days = 3;
    // Fills entry.Values with the same texts a column-9 average would hold, one string per row,
    // leaving the table alone.
    QVERIFY(Calc_AddAverage(entry.Days, entry, t));
    QCOMPARE(entry.Values, QVector<QString>({"", "", "102", "105", "109"}));
    QCOMPARE(column(t, 9), QStringList({"", "", "", "", ""})); // the table is only read

    AddAvgRow kept;
    kept.Values = {"x"};
    QVERIFY(Calc_AddAverage(5, kept, t)); // five rows: too few for five days
    QCOMPARE(kept.Values, QVector<QString>({"x"}));
    // Period 0 returns false and leaves the earlier values in place too.
    QVERIFY(!Calc_AddAverage(0, kept, t));
    QCOMPARE(kept.Values, QVector<QString>({"x"}));
}

void TestChartCalc::stochastics_data()
{
    QTest::addColumn<QVector<Bar>>("bars");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("percentK");

    // Rows without trade are left out of the high and low search. Row 2 uses rows 0 and 2 (110,
    // 100) with close 105, giving 50; row 3 uses rows 2 and 3: (105 − 101) / (108 − 101) × 100.
    QTest::newRow("day without trade skipped")
        << QVector<Bar>{{105, 110, 100, 105, 1}, {0, 0, 0, 0, 0}, {104, 108, 101, 105, 1}, {105, 106, 104, 105, 1}} << 3
        << QStringList{"", "", "50", "57.1428571428571"};
    // Row 2 is (107 − 100) / (112 − 100) × 100. Row 3 closes at its window low of 1, giving 0.
    QTest::newRow("whole window") << QVector<Bar>{{105, 110, 100, 105, 1}, {106, 112, 104, 110, 1},
                                                  {104, 108, 101, 107, 1}, {1, 1, 1, 1, 1}}
                                  << 3 << QStringList{"", "", "58.3333333333333", "0"};
    // High equals low, so the divisor of 0 is replaced by 1: (500 − 500) / 1 = 0.
    QTest::newRow("flat window counts the range as 1")
        << QVector<Bar>{{500, 500, 500, 500, 1}, {500, 500, 500, 500, 1}, {500, 500, 500, 500, 1}} << 2
        << QStringList{"", "0", "0"};
    // Row 1 alone forms the window and has no trade. The expected 12500 is its carried close over
    // an empty range: (125 − 0) / 1 × 100.
    QTest::newRow("carried close outside the window")
        << QVector<Bar>{{125, 130, 120, 125, 1}, {0, 0, 0, 0, 0}} << 1 << QStringList{"50", "12500"};
    // Like the averages, %K needs more rows than k.
    QTest::newRow("exactly k rows") << QVector<Bar>{{1, 5, 1, 3, 1}, {1, 5, 1, 3, 1}, {1, 5, 1, 3, 1}} << 3
                                    << QStringList{"", "", ""};
}

void TestChartCalc::stochastics()
{
    QFETCH(QVector<Bar>, bars);
    QFETCH(int, k);
    QFETCH(QStringList, percentK);
    ChartData t = tableOf(bars);
    // d is 3 in every case; only the %K column is compared.
    QVERIFY(Calc_Stochastics(k, 3, t));
    QCOMPARE(column(t, 15), percentK);
}

void TestChartCalc::stochasticsPercentDStartsAtKPlusDMinusOne()
{
    const QVector<qint64> H{110, 112, 108, 115, 117, 111, 109, 114, 118, 120},
        L{100, 104, 101, 105, 108, 102, 100, 106, 110, 111}, C{105, 107, 106, 112, 110, 104, 108, 113, 115, 112};
    QVector<Bar> bars;
    for (int i = 0; i < C.size(); ++i)
        bars.append({C[i], H[i], L[i], C[i], 1});
    ChartData t = tableOf(bars);
    QVERIFY(Calc_Stochastics(3, 5, t));
    // Row 3 uses rows 1 to 3: high 115, low 101, close 112, so (112 − 101) / 14 × 100 = 78.57.
    QCOMPARE(column(t, 15), QStringList({"", "", "50", "78.5714285714286", "56.25", "13.3333333333333",
                                         "47.0588235294118", "92.8571428571429", "83.3333333333333",
                                         "42.8571428571429"}));
    // Three rows summed whatever d is; d = 5 only moves the start to row 7.
    QCOMPARE(column(t, 14), QStringList({"", "", "", "", "", "", "", "50", "73.469387755102", "73.9130434782609"}));
}

void TestChartCalc::rsi_data()
{
    QTest::addColumn<QVector<qint64>>("closes");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("rsi");
    QTest::newRow("rises and a fall") << QVector<qint64>{100, 103, 101, 106} << 3
                                      << QStringList{"", "", "", "66.6666666666667"};
    QTest::newRow("halves to even") << QVector<qint64>{100, 102, 105, 104} << 3 << QStringList{"", "", "", "50"};
    QTest::newRow("no change") << QVector<qint64>{100, 100, 100} << 2 << QStringList{"", "", "0"};
    QTest::newRow("rises only") << QVector<qint64>{100, 101, 103} << 2 << QStringList{"", "", "100"};
    QTest::newRow("day without trade falls to 0") << QVector<qint64>{100, 0, 100} << 2 << QStringList{"", "", "50"};
    // Two rows with n = 2 are too few; the first value would come at row n.
    QTest::newRow("fewer rows than the period") << QVector<qint64>{100, 101} << 2 << QStringList{"", ""};
}

void TestChartCalc::rsi()
{
    QFETCH(QVector<qint64>, closes);
    QFETCH(int, n);
    QFETCH(QStringList, rsi);
    ChartData t = ::closes(closes);
    // Column 22 here; the worked-series test also writes RSI into 17.
    QVERIFY(Calc_RSI(n, 22, t));
    QCOMPARE(column(t, 22), rsi);
}

void TestChartCalc::psychologicalLine()
{
    // Row 5 has no trade. The line compares raw closes, so its 0 counts as a fall and the 103
    // after it as a rise, as the expected 25 and 50 show.
    ChartData t = closes({100, 101, 101, 99, 102, 0, 103});
    QVERIFY(Calc_Psychological(4, 18, t));
    // row 5: 101>101 no, 99 no, 102 yes, 0 no; row 6: 103 > 0 counts as a rise
    QCOMPARE(column(t, 18), QStringList({"", "", "", "", "50", "25", "50"}));
}

void TestChartCalc::rci_data()
{
    QTest::addColumn<QVector<qint64>>("closes");
    QTest::addColumn<QString>("rci");
    // Oldest first; the window of row 3 is rows 3, 2, 1 (n = 3).
    QTest::newRow("ranks 1 3 2") << QVector<qint64>{999, 120, 110, 130} << "50";
    // 130, 130, 120 rank 1, 1, 3, so the squares sum to 1, giving (1 − 6 / 24) × 100 = 75.
    QTest::newRow("shared best rank") << QVector<qint64>{999, 120, 130, 130} << "75";
    QTest::newRow("steady rise") << QVector<qint64>{999, 110, 120, 130} << "100";
    QTest::newRow("steady fall") << QVector<qint64>{999, 130, 120, 110} << "-100";
    QTest::newRow("carried close") << QVector<qint64>{999, 120, 130, 0} << "75"; // 130 130 120 newest first
}

void TestChartCalc::rci()
{
    QFETCH(QVector<qint64>, closes);
    QFETCH(QString, rci);
    ChartData t = ::closes(closes);
    // Window of 3 rows, so row 3 is the only row written.
    QVERIFY(Calc_RCI(3, 24, t));
    QCOMPARE(column(t, 24), QStringList({"", "", "", rci})); // row n - 1 never written
}

void TestChartCalc::rciRankSharesTheBestRank()
{
    // Index 0 is not ranked; entries 1 to 3 are. The two equal prices share rank 1 and the next
    // price skips to 3.
    QVector<RCIEntry> e(4);
    e[1].Price = 300;
    e[2].Price = 300;
    e[3].Price = 290;
    QVERIFY(Set_RCIRank(3, e));
    QCOMPARE(e[1].PriceRank, qint16(1));
    QCOMPARE(e[2].PriceRank, qint16(1));
    QCOMPARE(e[3].PriceRank, qint16(3));
}

void TestChartCalc::standardDeviationIsPopulationInSinglePrecision()
{
    const ChartData t = closes({999, 10, 20, 30, 40});
    // Rows 1 to 4 (10, 20, 30, 40) with e = 4: mean 25, squared deviations sum to 500, and 500 / 4
    // = 125.
    QCOMPARE(Calc_StdDev(4, t, 4), float(std::sqrt(125.0)));
    // 12.9099 is the sample form √(500 / 3); the result must stay clearly apart from it.
    QVERIFY(std::fabs(Calc_StdDev(4, t, 4) - 12.9099f) > 1);
    QCOMPARE(Calc_StdDev(4, t, 3), 0.0f); // e below n
    // A day without trade counts at its carried close.
    const ChartData u = closes({999, 10, 20, 0, 20});
    // 10, 20, carried 20 and 20: mean 17.5, squared deviations sum to 75, and 75 / 4 = 18.75.
    QCOMPARE(Calc_StdDev(4, u, 4), float(std::sqrt(18.75)));
    // Single precision: w = 1/3 as a float, each partial sum a float.
    // 123457, 123461, 123470: the single-precision sums give 5.436503
    // (worked out with 32-bit floats), the exact deviation 5.436502.
    const ChartData v = closes({1, 123457, 123461, 123470});
    QCOMPARE(Calc_StdDev(3, v, 3), 5.436502933502197f);
    QVERIFY(Calc_StdDev(3, v, 3) != 5.436501979827881f);
}

void TestChartCalc::bandsRoundHalvesToEven()
{
    // The fixed deviation of the last two rows (1000, 1025) is 12.5; the
    // one-row centre of row 1 is 1000.
    ChartData t = closes({1000, 1000, 1025});
    QVector<BandRow> bands;
    QVERIFY(Calc_BollingerFixed(2, 1, bands, t));
    // Row 0 is all zeros. Rows 1 and 2 hold the centre ± 1, 2 and 3 × 12.5, each rounded half to
    // even, such as 1037.5 → 1038 and 962.5 → 962.
    QCOMPARE(bands.size(), 3);
    QCOMPARE(bandText(bands[0]), QStringLiteral("0 0 0 0 0 0 0"));
    QCOMPARE(bandText(bands[1]), QStringLiteral("1038 1025 1012 1000 988 975 962"));
    QCOMPARE(bandText(bands[2]), QStringLiteral("1062 1050 1038 1025 1012 1000 988"));
}

void TestChartCalc::bollingerStartsAtRowN()
{
    QVector<qint64> v;
    for (int i = 0; i < 25; ++i)
        v << 1000 + (i % 3) * 10;
    ChartData t = closes(v);
    QVector<BandRow> bands;
    QVERIFY(Calc_Bollinger(20, bands, t));
    // One record per table row, with zeros before row 20.
    QCOMPARE(bands.size(), 25);
    for (int r = 0; r < 20; ++r)
        QCOMPARE(bandText(bands[r]), QStringLiteral("0 0 0 0 0 0 0"));
    QVERIFY(bands[20].Plus3 > bands[20].Center && bands[20].Center > bands[20].Minus3);
    // Calc_Bollinger also fills column 26, one row earlier than the bands, from row n − 1 = 19.
    QVERIFY(t.at(26, 18).isEmpty());
    QVERIFY(!t.at(26, 19).isEmpty());
}

void TestChartCalc::fixedDeviationWindow()
{
    // 300 rows: only rows 180 to 299 count, and they are all 500.
    QVector<qint64> v;
    for (int i = 0; i < 300; ++i)
        v << (i < 180 ? 900 + (i % 2) * 100 : 500);
    // The 180 early rows alternate between 900 and 1000 but lie outside the last 120, so the
    // deviation is near 0.
    QVERIFY(Calc_FixedStdDev(120, closes(v)) < 0.01f);
    v[179] = 100;
    v[180] = 600; // now inside the window
    QVERIFY(Calc_FixedStdDev(120, closes(v)) > 5);
    // 100 rows: rows 0 to 98 with a weight of 1/99; the last row stays out.
    QVector<qint64> w(100, 500);
    w[99] = 900;
    QVERIFY(Calc_FixedStdDev(120, closes(w)) < 0.01f);
    w[0] = 600;
    QVERIFY(Calc_FixedStdDev(120, closes(w)) > 5);
    // A single row gives 0.
    QCOMPARE(Calc_FixedStdDev(120, closes({500})), 0.0f);
}

void TestChartCalc::bandRatioPicksThePrice_data()
{
    QTest::addColumn<double>("close");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("ratio");
    QTest::newRow("bar touches the centre: close") << 1010.0 << 1020.0 << 995.0 << 40.0 / 60 * 100;
    QTest::newRow("wholly above: high") << 1010.0 << 1025.0 << 1005.0 << 55.0 / 60 * 100;
    QTest::newRow("wholly below: low") << 990.0 << 995.0 << 980.0 << 10.0 / 60 * 100;
    QTest::newRow("close above the band") << 1040.0 << 1045.0 << 1035.0 << 100.0;
    QTest::newRow("close below the band") << 965.0 << 975.0 << 960.0 << 0.0;
    QTest::newRow("day without trade") << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("high beyond the band") << 1025.0 << 1045.0 << 1005.0 << 125.0;
}

void TestChartCalc::bandRatioPicksThePrice()
{
    QFETCH(double, close);
    QFETCH(double, high);
    QFETCH(double, low);
    QFETCH(double, ratio);
    // The band is 1030 / 1000 / 970, 60 wide, and the ratio is (picked price − 970) / 60 × 100. A
    // close beyond the band clamps the ratio to 100 or 0, but a picked high beyond it does not, as
    // 125 shows.
    QCOMPARE(bandRatioValue(close, high, low, 1030, 1000, 970), float(ratio));
}

void TestChartCalc::bandRatioAverage()
{
    // A steady rise: rows 9 to 19 have no deviation, so the band is the
    // rounded centre and every close is above it.
    QVector<qint64> v;
    for (int i = 0; i < 20; ++i)
        v << 100 + i;
    ChartData t = closes(v);
    QVector<RatioRow> r;
    QVERIFY(Calc_BandRatio(r, t));
    QCOMPARE(r.size(), 20);
    // Rows before 9 get no band.
    QCOMPARE(r[8].Center, 0);
    QCOMPARE(r[9].Upper, 105);
    QCOMPARE(r[9].Lower, 105);
    for (int i = 9; i < 20; ++i) {
        QCOMPARE(r[i].Ratio, 100.0f);
        // RatioAve stays 0 until five ratios from row 9 exist, so 100 first shows at row 13.
        QCOMPARE(r[i].RatioAve, i < 13 ? 0.0f : 100.0f);
    }
    ChartData shortTable = closes({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Nine rows are too few, and the vector from the last call is emptied.
    QVERIFY(Calc_BandRatio(r, shortTable));
    QVERIFY(r.isEmpty());
}

void TestChartCalc::ichimokuLinesAndShift()
{
    QVector<Bar> bars;
    for (int i = 0; i < 100; ++i) {
        // Closes step by 7 modulo 22, so any window of 22 or more rows spans 100 to 121.
        const qint64 c = 100 + (i * 7) % 22; // 100 to 121
        bars.append({c, c, c, c, 1});
    }
    bars[3] = {0, 0, 0, 0, 0}; // no trade: counts at the carried close
    bars[60] = {0, 0, 0, 0, 0};
    const ChartData t = tableOf(bars);
    QVector<IchimokuRow> ich;
    QVERIFY(Calc_Ichimoku(ich, t));
    // 100 table rows plus 26 rows of forward shift.
    QCOMPARE(ich.size(), 126);
    // Tenkan needs 9 rows, so it starts at row 8; Kizyun needs 26, so it starts at row 25. Senkou1
    // is pushed 26 rows ahead, from 25 to 51, and Senkou2, a 52-row line, first shows at row 51 +
    // 26 = 77.
    QCOMPARE(ich[7].Tenkan, 0);
    QCOMPARE(ich[8].Tenkan, 110); // highest 121, lowest 100: 110.5 to even
    QCOMPARE(ich[24].Kizyun, 0);
    QCOMPARE(ich[25].Kizyun, 110);
    QCOMPARE(ich[50].Senkou1, 0);
    QCOMPARE(ich[51].Senkou1, 110);
    QCOMPARE(ich[76].Senkou2, 0);
    QCOMPARE(ich[77].Senkou2, 110);
    QCOMPARE(ich[125].Senkou2, 110);
    // Chikou of row r is the close of row r + 26: row 26 closes at 100 + 182 % 22 = 106. ich[74]
    // would need row 100, which does not exist.
    QCOMPARE(ich[0].Chikou, 106);
    QCOMPARE(ich[34].Chikou, 117); // row 60 has no trade: its carried close
    QCOMPARE(ich[73].Chikou, 111);
    QCOMPARE(ich[74].Chikou, 0);
    // Rows 100 to 125 exist only for the shifted lines, so Tenkan ends at row 99.
    QCOMPARE(ich[99].Tenkan, 112);
    QCOMPARE(ich[100].Tenkan, 0);

    // Senkou1 is the rounded mean of the two lines 26 rows earlier.
    QVector<Bar> mixed;
    for (int i = 0; i < 30; ++i)
        mixed.append({100, i < 20 ? 130 : 115, i < 5 ? 90 : 100, 105, 1});
    const ChartData m = tableOf(mixed);
    QVERIFY(Calc_Ichimoku(ich, m));
    QCOMPARE(ich[28].Tenkan, 108);  // rows 20..28: 115 and 100 -> 107.5 to even
    QCOMPARE(ich[28].Kizyun, 110);  // rows 3..28: 130 and 90
    // (108 + 110) / 2 = 109, shown 26 rows later at row 54.
    QCOMPARE(ich[28 + 26].Senkou1, 109);
}

void TestChartCalc::ichimokuTooFewRows()
{
    QVector<IchimokuRow> ich(5);
    // Eight rows are too few for the 9-row Tenkan, so the five old entries are cleared.
    QVERIFY(Calc_Ichimoku(ich, closes({1, 2, 3, 4, 5, 6, 7, 8})));
    QVERIFY(ich.isEmpty());
    QVERIFY(Calc_Ichimoku(ich, closes({1, 2, 3, 4, 5, 6, 7, 8, 9})));
    // 9 + 26 entries; Tenkan of row 8 is the rounded (9 + 1) / 2 = 5.
    QCOMPARE(ich.size(), 35);
    QCOMPARE(ich[8].Tenkan, 5);
    // Rows without any price and nothing to carry give no line.
    QVERIFY(Calc_Ichimoku(ich, closes({0, 0, 0, 0, 0, 0, 0, 0, 0})));
    QCOMPARE(ich[8].Tenkan, 0);
}

void TestChartCalc::visibleWindow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("period");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("kikan");
    // Columns give table rows, chart kind, period text, the count GetKikan returns, the first
    // visible row and the stored Kikan.
    QTest::newRow("100 rows, 30") << 100 << 0 << "30" << 30 << 70 << 30;
    QTest::newRow("10 rows, 30") << 10 << 0 << "30" << 30 << 0 << 30;
    QTest::newRow("exactly 30") << 30 << 0 << "30" << 30 << 0 << 30;
    // One row more than the window, so the window starts at row 1.
    QTest::newRow("31 rows") << 31 << 1 << "30" << 30 << 1 << 30;
    // For this kind 26 rows come off the period: 60 − 26 = 34 visible, starting at 100 − 34 = 66.
    QTest::newRow("ichimoku 60") << 100 << 2 << "60" << 34 << 66 << 60;
    // Text that is not a number, or empty text, falls back to 30.
    QTest::newRow("not a number") << 100 << 0 << "abc" << 30 << 70 << 30;
    QTest::newRow("nothing selected") << 100 << 3 << "" << 30 << 70 << 30;
    // With no rows the start is 0, and the period is kept as given.
    QTest::newRow("no rows") << 0 << 0 << "500" << 500 << 0 << 500;
}

void TestChartCalc::visibleWindow()
{
    QFETCH(int, rows);
    QFETCH(int, kind);
    QFETCH(QString, period);
    ChartModel m;
    m.chartData = closes(QVector<qint64>(rows, 100));
    const int visible = m.GetKikan(kind, period);
    QTEST(visible, "visible");
    // The start is the row count less the visible count, held at 0 when the table is shorter.
    QTEST(m.GetStartIndex(visible), "start");
    QTEST(int(m.Kikan), "kikan");
}

void TestChartCalc::rangesOfTheVisibleBars()
{
    ChartModel m;
    // Without rows the call returns false. The maxima read 0 and the price minimum reads
    // 1000000000, so any real low replaces it.
    QVERIFY(!m.CalcMaxMin(false, 0, "30"));
    QCOMPARE(m.MaxPrice, 0);
    QCOMPARE(m.MinPrice, 1000000000);
    QCOMPARE(m.MaxStock, 0);

    // Only the last 3 rows count; a day without trade never lowers the scale.
    m.chartData = tableOf({{1, 9999, 1, 1, 99999}, {500, 520, 490, 510, 300}, {0, 0, 0, 0, 0}, {505, 530, 495, 500, 700}});
    // Highs 520 and 530, lows 490 and 495 and volumes 300 and 700 decide the range; the day
    // without trade adds no low of 0.
    QVERIFY(m.CalcMaxMin(false, 0, "3"));
    QCOMPARE(m.MaxPrice, 530);
    QCOMPARE(m.MinPrice, 490);
    QCOMPARE(m.MaxStock, 700);

    m.chartData = tableOf({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    QVERIFY(m.CalcMaxMin(false, 0, "30"));
    // Only days without trade: the minimum keeps its starting value, yet the call returns true.
    QCOMPARE(m.MinPrice, 1000000000);
}

void TestChartCalc::rangesWithBands()
{
    ChartModel m;
    m.chartData = tableOf({{500, 520, 490, 510, 300}, {505, 530, 495, 500, 700}});
    // The second record is all zeros and adds nothing to the range.
    m.BandData = {BandRow{600, 560, 540, 500, 460, 440, 400}, BandRow{0, 0, 0, 0, 0, 0, 0}};
    // The Bollinger kind takes the outer ±3 lines (600, 400), the fixed kind the ±2 lines (560,
    // 440), and Daily uses the bars.
    QVERIFY(m.CalcMaxMin(true, ChartModel::Bollinger, "30"));
    QCOMPARE(m.MaxPrice, 600);
    QCOMPARE(m.MinPrice, 400);
    QVERIFY(m.CalcMaxMin(true, ChartModel::BollingerFixed, "30"));
    QCOMPARE(m.MaxPrice, 560);
    QCOMPARE(m.MinPrice, 440);
    QVERIFY(m.CalcMaxMin(true, ChartModel::Daily, "30"));
    QCOMPARE(m.MaxPrice, 530);
    QCOMPARE(m.MinPrice, 490);
    // Too few rows for the bands: the range of the bars themselves.
    m.BandData.clear();
    QVERIFY(m.CalcMaxMin(true, ChartModel::Bollinger, "30"));
    QCOMPARE(m.MaxPrice, 530);
    QCOMPARE(m.MinPrice, 490);
    QCOMPARE(m.MaxStock, 700);
}

void TestChartCalc::deviationRanges_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("min");
    // The range is symmetric: both bounds come from the larger magnitude of max and min, rounded
    // half to even.
    QTest::newRow("wider above") << QStringList{"-120", "340", "12"} << 340 << -340;
    QTest::newRow("wider below") << QStringList{"-500.4", "340", "12"} << 500 << -500;
    QTest::newRow("all positive still spans 0") << QStringList{"50", "80", "60"} << 80 << -80;
    QTest::newRow("empty cells count as 0") << QStringList{"", "80", "60"} << 80 << -80;
    QTest::newRow("halves to even") << QStringList{"-2.5", "0", "1.5"} << 2 << -2;
}

void TestChartCalc::deviationRanges()
{
    QFETCH(QStringList, values);
    ChartModel m;
    m.chartData = closes({1, 1, 1, 1});
    m.chartData.set(11, 0, QStringLiteral("99999")); // outside the visible three rows
    for (int i = 0; i < values.size(); ++i) {
        m.chartData.set(11, i + 1, values[i]);
        m.chartData.set(12, i + 1, QStringLiteral("-7"));
    }
    QVERIFY(m.CalcKairiMaxMin(0, "3"));
    QTEST(m.MaxKairiS, "max");
    QTEST(m.MinKairiS, "min");
    // Column 12 is −7 in every row, giving ±7. Column 13 is empty in the visible rows, so its
    // range is 0.
    QCOMPARE(m.MaxKairiL, 7);
    QCOMPARE(m.MinKairiL, -7);
    QCOMPARE(m.MaxKairiSL, 0);
    QCOMPARE(m.MinKairiSL, 0);
    // A cell that is not a number makes the call return false.
    m.chartData.set(12, 3, QStringLiteral("x"));
    QVERIFY(!m.CalcKairiMaxMin(0, "3"));
}

void TestChartCalc::priceScaleLines_data()
{
    QTest::addColumn<int>("maxPrice");
    QTest::addColumn<int>("minPrice");
    QTest::addColumn<QList<int>>("lines");
    // The lines fit five steps of a sixth of the range, cut down to tens, when the low is above
    // 200 (567 + 667 / 6 ≈ 678 → 670). At a low of 200 or below they fit three quarter steps cut
    // to whole numbers (100 + 22.5 = 122.5 → 122).
    QTest::newRow("400 to 1000") << 1000 << 400 << QList<int>{500, 600, 700, 800, 900};
    QTest::newRow("567 to 1234") << 1234 << 567 << QList<int>{670, 780, 900, 1010, 1120};
    QTest::newRow("100 to 190") << 190 << 100 << QList<int>{122, 145, 167};
    QTest::newRow("low of 200") << 300 << 200 << QList<int>{225, 250, 275};
    QTest::newRow("low of 201") << 301 << 201 << QList<int>{210, 230, 250, 260, 280};
    QTest::newRow("coinciding lines") << 260 << 230 << QList<int>{230, 240, 240, 250, 250};
    QTest::newRow("flat") << 500 << 500 << QList<int>{500, 500, 500, 500, 500};
}

void TestChartCalc::priceScaleLines()
{
    QFETCH(int, maxPrice);
    QFETCH(int, minPrice);
    QFETCH(QList<int>, lines);
    ChartModel m;
    m.MaxPrice = maxPrice;
    m.MinPrice = minPrice;
    const int count = m.CalcCandleScale();
    QCOMPARE(count, int(lines.size()));
    QList<int> got;
    // The lines sit in ScalePrice[1] to ScalePrice[count].
    for (int i = 1; i <= count; ++i)
        got << m.ScalePrice[i];
    QCOMPARE(got, lines);
    // Height is max − min, or min + 1 when the two are equal, so a flat range still has a height.
    QCOMPARE(m.PriceScaleHeight(), maxPrice == minPrice ? minPrice + 1 : maxPrice - minPrice);
}

void TestChartCalc::volumeScaleLines_data()
{
    QTest::addColumn<int>("maxStock");
    QTest::addColumn<QList<int>>("lines");
    // Quarters of MaxStock cut down to thousands: 1234567 / 4 = 308641.75 → 308000, then 617000
    // and 925000.
    QTest::newRow("1,234,567") << 1234567 << QList<int>{308000, 617000, 925000};
    QTest::newRow("3500") << 3500 << QList<int>{0, 1000, 2000};
    QTest::newRow("999") << 999 << QList<int>{0, 0, 0};
    QTest::newRow("0") << 0 << QList<int>{0, 0, 0};
}

void TestChartCalc::volumeScaleLines()
{
    QFETCH(int, maxStock);
    QFETCH(QList<int>, lines);
    ChartModel m;
    m.MaxStock = maxStock;
    m.CalcStockScale();
    // The volume scale reuses ScalePrice[1] to ScalePrice[3].
    QCOMPARE((QList<int>{m.ScalePrice[1], m.ScalePrice[2], m.ScalePrice[3]}), lines);
}

void TestChartCalc::volumeByPrice()
{
    ChartModel m;
    // A first day without trade has no price to place: it is left out and
    // the later rows still count.
    m.chartData = tableOf({{0, 0, 0, 0, 40}, {1050, 1050, 1050, 1050, 10}, {1100, 1100, 1100, 1100, 20},
                           {0, 0, 0, 0, 6}, {1000, 1000, 1000, 1000, 7}, {1029, 1029, 1029, 1029, 5}});
    m.MaxPrice = 1100;
    m.MinPrice = 1000;
    // Buckets 0 to 100: a price goes to (price − 1000) / 100 × 100, cut down, so 1050 lands in
    // bucket 50 and 1000 in bucket 0.
    m.CalcPriceStock(100, 0, "30");
    QCOMPARE(m.PriceStockData.size(), 101);
    QCOMPARE(m.PriceStockData[50].truncated(), 10);
    QCOMPARE(m.PriceStockData[100].truncated(), 26); // 1100 and the day without trade after it
    QCOMPARE(m.PriceStockData[0].truncated(), 7);
    QCOMPARE(m.PriceStockData[28].truncated(), 5); // 29 / 100 x 100 is just below 29
    QCOMPARE(m.MaxPriceStock, 26);
    qint64 total = 0;
    for (const Currency &c : m.PriceStockData)
        total += c.truncated();
    // 10 + 20 + 6 + 7 + 5 = 48; only the leading 40 is lost.
    QCOMPARE(total, 48);

    // A flat range cannot be divided: nothing is summed.
    m.MinPrice = 1100;
    m.CalcPriceStock(100, 0, "30");
    QCOMPARE(m.PriceStockData.size(), 101);
    QCOMPARE(m.MaxPriceStock, 0);
}

void TestChartCalc::onBalanceVolume()
{
    ChartModel m;
    // Closes 100, 100 (equal), no trade (carried 100: equal), 105 (up), 103 (down).
    m.chartData = tableOf({{100, 100, 100, 100, 1000}, {100, 100, 100, 100, 2000}, {0, 0, 0, 0, 500},
                           {105, 105, 105, 105, 2500}, {103, 103, 103, 103, 1000}});
    // Period 4 covers rows 1 to 4, so row 0 keeps its marker.
    m.chartData.set(21, 0, QStringLiteral("old"));
    QVERIFY(m.CalcOBV(0, "4"));
    // Volume counts in thousands: row 3 adds 2500 as 2.5 and row 4 subtracts 1000. Equal closes,
    // carried or not, add nothing.
    QCOMPARE(column(m.chartData, 21), QStringList({"old", "0", "0", "2.5", "1.5"}));
    QCOMPARE(m.MaxOBV, 2); // 2.5 to even
    QCOMPARE(m.MinOBV, 0);
    m.chartData.set(7, 3, QStringLiteral("3500"));
    // Period 30 covers every row, and the sum starts at row 0 with 0.
    QVERIFY(m.CalcOBV(0, "30"));
    QCOMPARE(column(m.chartData, 21), QStringList({"0", "0", "0", "3.5", "2.5"}));
    // 3.5 rounds half to even to 4.
    QCOMPARE(m.MaxOBV, 4);
    QCOMPARE(m.MinOBV, 0);
    // A single visible row: no range at all.
    QVERIFY(m.CalcOBV(0, "1"));
    // One visible row gives no range, so the bounds stay at ±999999999.
    QCOMPARE(m.MaxOBV, -999999999);
    QCOMPARE(m.MinOBV, 999999999);
    ChartModel empty;
    // With no rows the call returns false.
    QVERIFY(!empty.CalcOBV(0, "30"));
}

void TestChartCalc::watchRanges()
{
    ChartModel m;
    m.chartData = closes({100, 102, 104, 106, 108, 110}, {10, 20, 30, 40, 50, 60});
    // Fills columns 26 and 27 as the AverageWithVolume test does, then takes the ranges over the
    // visible rows.
    m.CalcG_Watch(0, "30");
    QCOMPARE(m.chartData.at(26, 4), QStringLiteral("104"));
    QCOMPARE(m.chartData.at(26, 5), QStringLiteral("106"));
    QCOMPARE(m.chartData.at(27, 5), QStringLiteral("40"));
    QCOMPARE(m.WatchMaxPrice, 106);
    QCOMPARE(m.WatchMinPrice, 104);
    QCOMPARE(m.WatchMaxStock, 40);
    QCOMPARE(m.WatchMinStock, 40);
    // Only the visible window counts.
    m.CalcG_Watch(0, "1");
    // Period 1 leaves only row 5, whose average is 106.
    QCOMPARE(m.WatchMinPrice, 106);
    ChartModel empty;
    empty.CalcG_Watch(0, "30");
    // With no rows the fields keep their starting values.
    QCOMPARE(empty.WatchMaxPrice, 0);
    QCOMPARE(empty.WatchMinPrice, 999999999);
    QCOMPARE(empty.WatchMaxStock, 0);
    QCOMPARE(empty.WatchMinStock, 999999999);
}

void TestChartCalc::rowDates()
{
    // The stored form, the dashed form, and texts that are no day at all.
    const QList<QPair<QString, QDate>> cases = {
        {"2000/01/04", QDate(2000, 1, 4)}, {"2024/02/29", QDate(2024, 2, 29)},
        {"1999-12-31", QDate(1999, 12, 31)}, {"2023/02/29", QDate()},
        {"2000/13/01", QDate()},           {"2000/0a/04", QDate()},
        {"2000/01/04 ", QDate()},          {"", QDate()}};
    for (const auto &c : cases) {
        ChartData t;
        t.resizeRows(1);
        t.set(1, 0, c.first);
        // An invalid QDate in a case marks text that must throw ChartError.
        if (c.second.isValid())
            QCOMPARE(ChartRows::rowDate(t, 0), c.second);
        else
            QVERIFY_THROWS_EXCEPTION(ChartError, ChartRows::rowDate(t, 0));
    }
}

// QTEST_GUILESS_MAIN makes main() with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestChartCalc)
#include "test_chartcalc.moc"
