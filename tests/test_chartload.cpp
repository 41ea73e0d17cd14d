/*
 * Loads chart rows for one stock code from the per-year price tables and the weekly table into a
 * ChartModel, and checks the columns the load fills. Each test installs the delivered database
 * afresh, opens it under its own connection name and adds the weekly table. It then creates only
 * the year tables it needs. Helpers bind every inserted value and read one model column back as
 * strings. Every load passes the same fixed today, so the year tables read follow from the year
 * setting alone.
 */
#include "chartmodel.h"
#include "database.h"
#include "kabudb.h"
#include "schema.h"
#include "tables.h"
#include "testenv.h"

#include <QSqlQuery>
#include <QtTest>

namespace {
const QString kConn = QStringLiteral("chartload");
// Today in 2001: with it, a year setting of 1 reaches back to the 1999 table and 0 reaches back to
// the 2000 table.
const QDate kToday(2001, 6, 15);

// One daily price row. The defaults give a change of +1, a volume of 1000 and a Null mark, so
// tests list only date, code and prices unless a column is under test.
struct Row
{
    QString ymd;
    QString code;
    qint64 stt, hi, low, end;
    QVariant yes = QStringLiteral("+1");
    QVariant stock = 1000;
    QVariant kenri;
};
} // namespace

class TestChartLoad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void yearTablesInOrder_data();
    void yearTablesInOrder();
    void weeklyBars();
    void columnsOfADailyRow();
    void carriedCloseRunsAcrossTablesAndRestartsPerLoad();
    void nullChangeEndsThatTableWithoutAHalfRow();
    void yearTableInAnotherLetterCaseIsRead();
    void codeIsBoundAsGiven();
    void nothingSelectedOrNoDatabase();

private:
    // Looks the connection up without opening it, so init must have opened it first.
    QSqlDatabase db() const { return QSqlDatabase::database(kConn, false); }
    void yearTable(int year) { Create_PriceList(db(), Tables::priceListName(year)); }
    void insert(const QString &table, const Row &r);
    void insertWeek(const QString &from, const QString &code, qint64 stt, qint64 hi, qint64 low, qint64 end,
                    qint64 stock);
    QStringList column(const ChartModel &m, int c) const;

    TestEnv *m_env = nullptr;
};

void TestChartLoad::init()
{
    m_env = new TestEnv;
    QString error;
    QVERIFY2(Database::openExisting(kConn, m_env->installDeliveredDb(), &error), qPrintable(error));
    // Weekly bars come from PRICE_LIST_WEEK, which insertWeek fills.
    QVERIFY(Schema::createTable(db(), Tables::priceListWeek()));
}

void TestChartLoad::cleanup()
{
    // Closed first, while the environment that installed the database still exists.
    Database::close(kConn);
    delete m_env;
    m_env = nullptr;
}

void TestChartLoad::insert(const QString &table, const Row &r)
{
    QString error;
    // End is quoted because END is an SQL keyword, and every value is bound, so codes containing
    // quotes are stored unchanged.
    QVERIFY2(Database::exec(db(),
                            QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock, Kenri) "
                                           "VALUES (?, ?, 'name', ?, ?, ?, ?, ?, ?, ?)")
                                .arg(Database::quoteName(table)),
                            {r.ymd, r.code, r.stt, r.hi, r.low, r.end, r.yes, r.stock, r.kenri}, &error),
             qPrintable(error));
}

void TestChartLoad::insertWeek(const QString &from, const QString &code, qint64 stt, qint64 hi, qint64 low,
                               qint64 end, qint64 stock)
{
    QString error;
    // Both ends of the week get the same date, so the bar's date column shows that day whichever
    // end the load reads.
    QVERIFY2(Database::exec(db(),
                            QStringLiteral("INSERT INTO PRICE_LIST_WEEK (YMD_FROM, YMD_TO, Scode, Name, Stt, Hi, Low, "
                                           "\"End\", Stock) VALUES (?, ?, ?, 'name', ?, ?, ?, ?, ?)"),
                            {from, from, code, stt, hi, low, end, stock}, &error),
             qPrintable(error));
}

QStringList TestChartLoad::column(const ChartModel &m, int c) const
{
    QStringList out;
    // Runs through last() inclusive, so last() is the index of the final row, not the row count.
    for (int i = 0; i <= m.chartData.last(); ++i)
        out << m.chartData.at(c, i);
    return out;
}

void TestChartLoad::yearTablesInOrder_data()
{
    // With today in 2001, setting 1 reads 1999 to 2001, 0 reads 2000 and 2001, and 2 reads like 0;
    // no setting reaches 1998.
    QTest::addColumn<int>("dayYear");
    QTest::addColumn<QStringList>("dates");
    const QStringList two{"2000/03/01", "2000/03/02", "2001/01/05"};
    QTest::newRow("three years") << 1 << (QStringList{"1999/12/29", "1999/12/30"} + two);
    QTest::newRow("two years") << 0 << two;
    QTest::newRow("any other setting: two years") << 2 << two;
}

void TestChartLoad::yearTablesInOrder()
{
    QFETCH(int, dayYear);
    for (int y : {1998, 1999, 2000, 2001})
        yearTable(y);
    // The 1998 row lies outside every window and the 1302 row has another code, so neither shows;
    // dates come back as yyyy/MM/dd.
    insert("PRICE_LIST1998", {"1998-12-30", "1301", 1, 1, 1, 1});
    // Inserted out of order: each table is read in date order.
    insert("PRICE_LIST1999", {"1999-12-30", "1301", 10, 10, 10, 10});
    insert("PRICE_LIST1999", {"1999-12-29", "1301", 9, 9, 9, 9});
    insert("PRICE_LIST2000", {"2000-03-02", "1301", 21, 21, 21, 21});
    insert("PRICE_LIST2000", {"2000-03-01", "1301", 20, 20, 20, 20});
    insert("PRICE_LIST2000", {"2000-03-01", "1302", 99, 99, 99, 99});
    insert("PRICE_LIST2001", {"2001-01-05", "1301", 30, 30, 30, 30});

    ChartModel m;
    QVERIFY(m.LoadPrice(db(), "1301", ChartModel::Daily, qint16(dayYear), kToday));
    QTEST(column(m, 1), "dates");
    // Three daily kinds more read the same rows.
    for (int kind : {ChartModel::Ichimoku, ChartModel::Bollinger, ChartModel::BollingerFixed}) {
        ChartModel k;
        QVERIFY(k.LoadPrice(db(), "1301", kind, qint16(dayYear), kToday));
        QTEST(column(k, 1), "dates");
    }
}

void TestChartLoad::weeklyBars()
{
    yearTable(2001);
    // The daily row is not used for weekly bars; weeks come back in date order though inserted
    // newest first, and the 1302 week is left out.
    insert("PRICE_LIST2001", {"2001-01-05", "1301", 30, 30, 30, 30});
    insertWeek("2001-01-15", "1301", 100, 120, 90, 110, 52);
    insertWeek("2001-01-08", "1301", 95, 105, 94, 100, 31);
    insertWeek("2001-01-08", "1302", 1, 1, 1, 1, 1);
    ChartModel m;
    QVERIFY(m.LoadPrice(db(), "1301", ChartModel::Weekly, 0, kToday));
    QCOMPARE(column(m, 1), QStringList({"2001/01/08", "2001/01/15"}));
    QCOMPARE(column(m, 5), QStringList({"100", "110"}));
    QCOMPARE(column(m, 7), QStringList({"31", "52"}));
    // Column 0 is the mean of the four prices: (95+105+94+100)/4 = 98.5 and (100+120+90+110)/4 =
    // 105. Change and mark stay empty for weekly bars.
    QCOMPARE(column(m, 0), QStringList({"98.5", "105"}));
    QCOMPARE(column(m, 6), QStringList({"", ""}));
    QCOMPARE(column(m, 8), QStringList({"", ""}));
}

void TestChartLoad::columnsOfADailyRow()
{
    yearTable(2001);
    insert("PRICE_LIST2001", {"2001-02-01", "1301", 100, 110, 95, 101, QStringLiteral("+3"), 12345, QStringLiteral("権利落")});
    insert("PRICE_LIST2001", {"2001-02-02", "1301", 101, 102, 100, 101, QStringLiteral("0"), QVariant(), QVariant()});
    ChartModel m;
    QVERIFY(m.LoadPrice(db(), "1301", ChartModel::Daily, 0, kToday));
    QCOMPARE(m.chartData.rowCount(), 2);
    // Again the four-price mean: (100+110+95+101)/4 = 101.5.
    QCOMPARE(column(m, 0), QStringList({"101.5", "101"}));
    QCOMPARE(column(m, 2), QStringList({"100", "101"}));
    QCOMPARE(column(m, 3), QStringList({"110", "102"}));
    QCOMPARE(column(m, 4), QStringList({"95", "100"}));
    QCOMPARE(column(m, 6), QStringList({"+3", "0"}));
    QCOMPARE(column(m, 7), QStringList({"12345", "0"})); // a Null volume reads 0
    QCOMPARE(column(m, 8), QStringList({"権利落", ""}));  // a Null mark reads empty
    // Column 16 is skipped here because it holds the carried close checked in the next test.
    for (int c = 9; c < ChartData::Columns; ++c)
        if (c != 16)
            QCOMPARE(column(m, c), QStringList({"", ""}));
}

void TestChartLoad::carriedCloseRunsAcrossTablesAndRestartsPerLoad()
{
    yearTable(2000);
    yearTable(2001);
    insert("PRICE_LIST2000", {"2000-12-27", "1301", 0, 0, 0, 0});
    insert("PRICE_LIST2000", {"2000-12-28", "1301", 500, 500, 500, 500});
    insert("PRICE_LIST2001", {"2001-01-04", "1301", 0, 0, 0, 0});
    insert("PRICE_LIST2001", {"2001-01-05", "1301", 0, 0, 0, 0});
    insert("PRICE_LIST2001", {"2001-01-09", "1301", 510, 510, 510, 510});
    insert("PRICE_LIST2001", {"2001-01-04", "1302", 0, 0, 0, 0});
    ChartModel m;
    QVERIFY(m.LoadPrice(db(), "1301", ChartModel::Daily, 0, kToday));
    QCOMPARE(column(m, 5), QStringList({"0", "500", "0", "0", "510"}));
    // On a row whose close is 0, column 16 holds the latest nonzero close before it, and 0
    // otherwise. The 500 from 2000-12-28 carries into both zero rows of 2001, while the first row
    // and the rows with their own close read 0.
    QCOMPARE(column(m, 16), QStringList({"0", "0", "500", "500", "0"}));
    // Another stock (or the same one again) never sees the last load's close.
    QVERIFY(m.LoadPrice(db(), "1302", ChartModel::Daily, 0, kToday));
    // 1302's one zero-close row reads 0, not the 510 the last load left in this model.
    QCOMPARE(column(m, 16), QStringList({"0"}));
    ChartModel other;
    QVERIFY(other.LoadPrice(db(), "1301", ChartModel::Daily, 0, kToday));
    QCOMPARE(column(other, 16), QStringList({"0", "0", "500", "500", "0"}));
}

void TestChartLoad::nullChangeEndsThatTableWithoutAHalfRow()
{
    yearTable(2000);
    yearTable(2001);
    insert("PRICE_LIST2000", {"2000-03-01", "1301", 10, 10, 10, 10});
    // This row's Null change stops the read of the 2000 table, taking the row with it.
    insert("PRICE_LIST2000", {"2000-03-02", "1301", 11, 11, 11, 11, QVariant()});
    insert("PRICE_LIST2000", {"2000-03-03", "1301", 12, 12, 12, 12});
    insert("PRICE_LIST2001", {"2001-03-01", "1301", 20, 25, 19, 20});
    insert("PRICE_LIST2001", {"2001-03-02", "1301", 21, 26, 18, 21, QVariant()});
    ChartModel m;
    QVERIFY(m.LoadPrice(db(), "1301", ChartModel::Daily, 0, kToday));
    // The rest of 2000 is skipped, 2001 follows, and its failing last row
    // leaves nothing behind, so the ranges still compute.
    QCOMPARE(column(m, 1), QStringList({"2000/03/01", "2001/03/01"}));
    // The dropped 2001 row's high of 26 is absent, so the maximum is 25; the minimum of 10 comes
    // from 2000-03-01.
    QVERIFY(m.CalcMaxMin(false, ChartModel::Daily, "30"));
    QCOMPARE(m.MaxPrice, 25);
    QCOMPARE(m.MinPrice, 10);
}

void TestChartLoad::yearTableInAnotherLetterCaseIsRead()
{
    // The engine stores a year's prices in this table whatever the case of
    // the name it is given: the chart reads them back.
    QVERIFY(Schema::createTable(db(), Tables::priceList(QStringLiteral("price_list2000"))));
    yearTable(2001);
    insert("PRICE_LIST2000", {"2000-03-01", "1301", 10, 10, 10, 10});
    insert("PRICE_LIST2001", {"2001-03-01", "1301", 20, 20, 20, 20});
    ChartModel m;
    QVERIFY(m.LoadPrice(db(), "1301", ChartModel::Daily, 0, kToday));
    QCOMPARE(column(m, 1), QStringList({"2000/03/01", "2001/03/01"}));
}

void TestChartLoad::codeIsBoundAsGiven()
{
    yearTable(2001);
    insert("PRICE_LIST2001", {"2001-03-01", "1301", 20, 20, 20, 20});
    // This row's code holds a quote; bound, it matches only itself.
    insert("PRICE_LIST2001", {"2001-03-01", "13'1", 30, 30, 30, 30});
    ChartModel m;
    QVERIFY(m.LoadPrice(db(), "13'1", ChartModel::Daily, 0, kToday));
    QCOMPARE(column(m, 5), QStringList({"30"}));
    // A string shaped like an SQL condition matches no code, so the load succeeds with no rows.
    QVERIFY(m.LoadPrice(db(), "1' OR '1'='1", ChartModel::Daily, 0, kToday));
    QVERIFY(m.chartData.isEmpty());
    QVERIFY(m.LoadPrice(db(), "1301 ", ChartModel::Daily, 0, kToday)); // not trimmed
    QVERIFY(m.chartData.isEmpty());
}

void TestChartLoad::nothingSelectedOrNoDatabase()
{
    yearTable(2001);
    insert("PRICE_LIST2001", {"2001-03-01", "1301", 20, 20, 20, 20});
    ChartModel m;
    QVERIFY(m.LoadPrice(db(), "1301", ChartModel::Daily, 0, kToday));
    // Kind -1 selects no chart: the load succeeds and clears the rows loaded before.
    QVERIFY(m.LoadPrice(db(), "1301", -1, 0, kToday));
    QVERIFY(m.chartData.isEmpty());
    QVERIFY(m.LoadPrice(db(), "1301", ChartModel::Daily, 0, kToday));
    // An invalid database fails the load and still clears the rows loaded just before.
    QVERIFY(!m.LoadPrice(QSqlDatabase(), "1301", ChartModel::Daily, 0, kToday));
    QVERIFY(m.chartData.isEmpty());
}

QTEST_GUILESS_MAIN(TestChartLoad)
#include "test_chartload.moc"
