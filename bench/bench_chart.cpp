// Times opening a chart: three years of one stock loaded from year tables of
// about a million rows each (4,000 stocks, 250 trading days), then every
// indicator computed over it, as the chart window does at the widest period.
#include "baschart.h"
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

namespace {
constexpr int kStocks = 4000;
constexpr int kDays = 250;
const QDate kToday(2003, 12, 31);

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
    for (QDate d(year, 1, 6); days < kDays; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        ++days;
        const QVariant ymd = Storage::fromDate(d);
        for (int i = 0; i < kStocks; ++i) {
            const bool noTrade = rng.bounded(50) == 0;
            const int prev = close[i];
            const int stt = noTrade ? 0 : qMax(1, prev + int(rng.bounded(21)) - 10);
            const int end = noTrade ? 0 : qMax(1, stt + int(rng.bounded(41)) - 20);
            if (!noTrade)
                close[i] = end;
            q.addBindValue(ymd);
            q.addBindValue(MarketGen::stockCode(i));
            q.addBindValue(stt);
            q.addBindValue(noTrade ? 0 : qMax(stt, end) + int(rng.bounded(10)));
            q.addBindValue(noTrade ? 0 : qMax(1, qMin(stt, end) - int(rng.bounded(10))));
            q.addBindValue(end);
            q.addBindValue(QString::number(noTrade ? 0 : end - prev));
            q.addBindValue(noTrade ? 0 : int(rng.bounded(1000000)));
            if (!q.exec()) {
                std::fprintf(stderr, "insert: %s\n", qPrintable(q.lastError().text()));
                return false;
            }
        }
    }
    return tx.commit();
}

// Everything the chart window computes for one stock.
void computeAll(ChartModel &m)
{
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
    for (int year : {2001, 2002, 2003})
        if (!fillYear(KabuDB(), year, rng, close))
            return 1;
    const int rows = Database::scalar(KabuDB(), QStringLiteral("SELECT count(*) FROM PRICE_LIST2002")).toInt();
    std::printf("generated 3 year tables of %d rows each in %.1f s\n", rows, t.elapsed() / 1000.0);

    QVector<double> loadMs, calcMs, totalMs;
    int loaded = 0;
    const int runs = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 40;
    for (int run = 0; run < runs; ++run) {
        ChartModel m;
        const QString code = MarketGen::stockCode((run * 97) % kStocks);
        QElapsedTimer w;
        w.start();
        m.LoadPrice(KabuDB(), code, ChartModel::Daily, 1, kToday);
        const qint64 afterLoad = w.nsecsElapsed();
        computeAll(m);
        const qint64 end = w.nsecsElapsed();
        loaded = m.chartData.rowCount();
        loadMs << afterLoad / 1e6;
        calcMs << (end - afterLoad) / 1e6;
        totalMs << end / 1e6;
    }
    auto median = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("one chart, %d rows (3 years): load %.2f ms + every indicator %.2f ms = %.2f ms median, "
                "%.2f ms worst, %.2f ms first (target under 30 ms)\n",
                loaded, median(loadMs), median(calcMs), median(totalMs),
                *std::max_element(totalMs.begin(), totalMs.end()), totalMs.first());
    KabuDatabase::close();
    return 0;
}
