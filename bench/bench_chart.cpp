// Times opening a chart: three years of one stock loaded from year tables of
// about a million rows each (4,000 stocks, 250 trading days), beside its
// floor, then every indicator computed over it, as the chart window does at
// the widest period.
#include "baschart.h"
#include "benchratio.h"
#include "chartmodel.h"
#include "database.h"
#include "kabudb.h"
#include "marketgen.h"
#include "storagetypes.h"
#include "tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

using namespace BenchRatio;

namespace {
// Each year table gets 4,000 stocks × 250 trading days, 1,000,000 rows.
constexpr int kStocks = 4000;
constexpr int kDays = 250;
// The last day LoadPrice is asked for; the three generated years end before it, so every row of a
// stock is loaded.
const QDate kToday(2003, 12, 31);

// Creates one year's price table and fills it inside a single transaction, returning false at the
// first insert that fails. close carries each stock's last traded close in and out, so a year
// starts where the previous one stopped.
bool fillYear(const QSqlDatabase &db, int year, QRandomGenerator &rng, QVector<int> &close)
{
    const QString table = Tables::priceListName(year);
    Create_PriceList(db, table);
    Database::Transaction tx(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Market, GyouID, Gakumen, Stt, Hi, Low, \"End\", Yes, "
                             "Stock, Kenri) VALUES (?, ?, 'name', '1', '1', '50', ?, ?, ?, ?, ?, ?, NULL)")
                  .arg(Database::quoteName(table)));
    int days = 0;
    // Counts only weekdays from the sixth of January until 250 have been written; weekends are
    // skipped without counting.
    for (QDate d(year, 1, 6); days < kDays; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        ++days;
        const QVariant ymd = Storage::fromDate(d);
        for (int i = 0; i < kStocks; ++i) {
            // About one row in 50 is a day without trade: every price and the volume are 0, and
            // close is left alone, so the next day moves from the last real close.
            const bool noTrade = rng.bounded(50) == 0;
            const int prev = close[i];
            // The open moves up to ±10 from the previous close and the end up to ±20 from the
            // open, both floored at 1. With prev 500 and draws 3 and 30: stt = 500 + 3 − 10 = 493,
            // end = 493 + 30 − 20 = 503.
            const int stt = noTrade ? 0 : qMax(1, prev + int(rng.bounded(21)) - 10);
            const int end = noTrade ? 0 : qMax(1, stt + int(rng.bounded(41)) - 20);
            if (!noTrade)
                close[i] = end;
            q.addBindValue(ymd);
            q.addBindValue(MarketGen::stockCode(i));
            q.addBindValue(stt);
            // The high is up to 9 above the larger of open and end; the low is up to 9 below the
            // smaller, floored at 1.
            q.addBindValue(noTrade ? 0 : qMax(stt, end) + int(rng.bounded(10)));
            q.addBindValue(noTrade ? 0 : qMax(1, qMin(stt, end) - int(rng.bounded(10))));
            q.addBindValue(end);
            // Yes is the change from the previous close, bound as text: 503 after 500 gives "3".
            q.addBindValue(QString::number(noTrade ? 0 : end - prev));
            q.addBindValue(noTrade ? 0 : int(rng.bounded(1000000)));
            if (!q.exec()) {
                std::fprintf(stderr, "insert: %s\n", qPrintable(q.lastError().text()));
                return false;
            }
        }
    }
    // The table counts as filled only if the commit succeeds.
    return tx.commit();
}

// Everything the chart window computes for one stock.
void computeAll(ChartModel &m)
{
    // The widest period, passed to every range and scale computation below.
    const QString period = QStringLiteral("500");
    ChartData &t = m.chartData;
    Calc_MovingAverage(25, 9, t, AverageWithDeviation);
    Calc_MovingAverage(75, 10, t, AverageWithDeviation);
    Calc_MovingAverage(75, 13, t, AverageWithDeviation);
    Calc_Stochastics(12, 3, t);
    Calc_RSI(10, 17, t);
    Calc_RSI(42, 22, t);
    Calc_Psychological(25, 18, t);
    Calc_RCI(8, 24, t);
    Calc_RCI(12, 25, t);
    Calc_Ichimoku(m.IchimokuData, t);
    Calc_BollingerFixed(120, 20, m.BandData, t);
    Calc_Bollinger(20, m.BandData, t);
    Calc_BandRatio(m.RatioData, t);
    AddAvgRow extra;
    extra.Days = 50;
    Calc_AddAverage(extra.Days, extra, t);
    m.CalcMaxMin(false, ChartModel::Daily, period);
    m.CalcMaxMin(true, ChartModel::Bollinger, period);
    m.CalcKairiMaxMin(ChartModel::Daily, period);
    m.CalcCandleScale();
    m.CalcStockScale();
    m.CalcPriceStock(100, ChartModel::Daily, period);
    m.CalcOBV(ChartModel::Daily, period);
    m.CalcG_Watch(ChartModel::Daily, period);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kabu.mdb"));
    if (!QFile::copy(QStringLiteral(KABRELO_DELIVERED_DB), path))
        return 1;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QString err;
    if (!KabuDatabase::open(path, &err)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(err));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    QRandomGenerator rng(20031231);
    QVector<int> close(kStocks);
    for (int i = 0; i < kStocks; ++i)
        close[i] = 100 + int(rng.bounded(9000));
    // One generator and one close array run through all three years, so each year continues the
    // prices of the one before.
    for (int year : {2001, 2002, 2003})
        if (!fillYear(KabuDB(), year, rng, close))
            return 1;
    // Every table gets the same number of rows, so the middle one is counted as their size.
    const int rows = Database::scalar(KabuDB(), QStringLiteral("SELECT count(*) FROM PRICE_LIST2002")).toInt();
    std::printf("generated 3 year tables of %d rows each in %.1f s\n", rows, t.elapsed() / 1000.0);

    // The first argument sets the number of stocks loaded, at least 1; without it 40, the count
    // the label names.
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 40;
    // A stride of 97 through 4,000 stocks; 97 shares no factor with 4,000, so runs below 4,000
    // never repeat a stock: run 1 takes stock 97, run 41 takes 3,977.
    auto codeOf = [](int run) { return MarketGen::stockCode((run * 97) % kStocks); };
    int loaded = 0;
    // The three year tables' rows of one stock, every column the chart reads.
    sqlite3 *h = handle(KabuDB());
    // The floor reads the same eight columns of each year table, one prepared statement a year.
    Stmt years[] = {{h, "SELECT YMD, STT, HI, LOW, \"END\", STOCK, YES, KENRI FROM PRICE_LIST2001 WHERE SCODE = ? ORDER BY YMD"},
                    {h, "SELECT YMD, STT, HI, LOW, \"END\", STOCK, YES, KENRI FROM PRICE_LIST2002 WHERE SCODE = ? ORDER BY YMD"},
                    {h, "SELECT YMD, STT, HI, LOW, \"END\", STOCK, YES, KENRI FROM PRICE_LIST2003 WHERE SCODE = ? ORDER BY YMD"}};
    compare(
        "load 3 years of one chart (40 stocks)",
        [&] {
            // loaded keeps the row count of the last chart, printed with the medians.
            return timeNs([&] {
                for (int run = 0; run < runs; ++run) {
                    ChartModel m;
                    m.LoadPrice(KabuDB(), codeOf(run), ChartModel::Daily, 1, kToday);
                    loaded = m.chartData.rowCount();
                }
            });
        },
        [&] {
            return timeNs([&] {
                // One read transaction around all runs, so the floor does not pay for one per
                // statement.
                exec(h, "BEGIN");
                // Every column value is folded into a volatile sum so the reads cannot be dropped:
                // text columns count by byte length, the rest are read as 64-bit integers.
                volatile qint64 sink = 0;
                for (int run = 0; run < runs; ++run) {
                    const QByteArray code = codeOf(run).toUtf8();
                    for (Stmt &s : years) {
                        sqlite3_bind_text(s, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                        while (sqlite3_step(s) == SQLITE_ROW)
                            for (int c = 0; c < 8; ++c)
                                sink = sink + (sqlite3_column_type(s, c) == SQLITE_TEXT ? sqlite3_column_bytes(s, c)
                                                                                        : sqlite3_column_int64(s, c));
                        // Reset so the statement can be bound to the next stock.
                        sqlite3_reset(s);
                    }
                }
                exec(h, "COMMIT");
            });
        },
        1.5);
    // The indicators are timed apart from the load, each run on a freshly loaded chart.
    QVector<double> calcMs;
    for (int run = 0; run < runs; ++run) {
        ChartModel m;
        m.LoadPrice(KabuDB(), codeOf(run), ChartModel::Daily, 1, kToday);
        calcMs << timeNs([&] { computeAll(m); }) / 1e6;
    }
    std::sort(calcMs.begin(), calcMs.end());
    // The middle element after sorting is the median; with 40 runs it is index 20, the upper of
    // the two middle values.
    std::printf("(%d rows a chart; every indicator over them %.2f ms median)\n", loaded, calcMs[calcMs.size() / 2]);
    KabuDatabase::close();
    return 0;
}
