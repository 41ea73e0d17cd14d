// The weekly bars: week starts and ends, one bar per stock, week and year
// table (a week across New Year gives a bar from each year), open of the
// first day, close of the last, high, low, volume in thousands, bars kept or
// rebuilt, the dialog's dates and messages, and the other program writing to
// the database while the bars are built.
#include "answers.h"
#include "baschart.h"
#include "clock.h"
#include "database.h"
#include "frmcreateweek.h"
#include "kabudb.h"
#include "otherprogram.h"
#include "paintwitness.h"
#include "storagetypes.h"
#include "tables.h"
#include "testenv.h"
#include "weekbuilder.h"
#include "modalanswer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QtTest>
#include <numeric>
#include <sqlite3.h>

namespace {

struct Daily
{
    QDate ymd;
    const char *code;
    QVariant stt, hi, low, end, stock;
};

void addDaily(const Daily &d)
{
    const QString table = Tables::priceListName(d.ymd.year());
    Create_PriceList(KabuDB(), table);
    QVERIFY(Database::exec(KabuDB(),
                           QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                          "VALUES (?,?,?,?,?,?,?,'0',?)")
                               .arg(table),
                           {Storage::fromDate(d.ymd), QString::fromLatin1(d.code),
                            QStringLiteral("銘柄") + QString::fromLatin1(d.code), d.stt, d.hi, d.low, d.end, d.stock}));
}

struct Bar
{
    QString from, to;
    qint64 stt, hi, low, end, stock;
};

QList<Bar> bars(const QString &code)
{
    QList<Bar> out;
    QSqlQuery q(KabuDB());
    q.prepare(QStringLiteral("SELECT YMD_FROM, YMD_TO, Stt, Hi, Low, \"End\", Stock FROM PRICE_LIST_WEEK WHERE Scode=? "
                             "ORDER BY YMD_FROM"));
    q.addBindValue(code);
    q.exec();
    while (q.next())
        out << Bar{q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong(),
                   q.value(4).toLongLong(), q.value(5).toLongLong(), q.value(6).toLongLong()};
    return out;
}

int build(const QDate &from, const QDate &to, QStringList *errors = nullptr)
{
    WeekBuilder b(KabuDB());
    b.onError = [errors](const QString &p) {
        if (errors)
            *errors << p;
    };
    b.StartYmd = WeekBuilder::GetWeekStart(from);
    b.EndYmd = to;
    b.Set_MaxMin();
    return b.barsWritten();
}

} // namespace

class TestWeekBuilder : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        Clock::setFixed(QDateTime(QDate(2004, 1, 9), QTime(18, 0)));
    }
    void cleanupTestCase()
    {
        KabuDatabase::close();
        delete m_env;
    }
    void init()
    {
        KabuDatabase::close();
        m_env->installDeliveredDb();
        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), Clock::today(), &error), qPrintable(error));
    }

    void weekStartAndEnd_data();
    void weekStartAndEnd();
    void weeksAcrossNewYear();
    void barsKeptOnlyWhenComplete();
    void volumeRoundsRunningTotal();
    void zeroPricesTakeNoPart();
    void fractionalPricesRoundAsTheChartReadsThem_data();
    void fractionalPricesRoundAsTheChartReadsThem();
    void barsKeepTheFirstRowsNameAndCode();
    void failedRebuildKeepsTheOldBar();
    void eachYearReadsOnlyItsOwnStoredBars();
    void dialogDatesAndRun();
    void windowsRepaintBeforeTheBuildRuns();
    void otherProgramsEditWaitsForTheBuild();
    void databaseHeldPastTheWaitStopsTheBuild();
    void failedBarsBoxComesOnceTheBarsAreWritten();
};

void TestWeekBuilder::weekStartAndEnd_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // 2003-12-29 is a Monday.
    QTest::newRow("Monday") << QDate(2003, 12, 29) << QDate(2003, 12, 29) << QDate(2004, 1, 2);
    QTest::newRow("Wednesday") << QDate(2003, 12, 31) << QDate(2003, 12, 29) << QDate(2004, 1, 2);
    QTest::newRow("Friday") << QDate(2004, 1, 2) << QDate(2003, 12, 29) << QDate(2004, 1, 2);
    QTest::newRow("Saturday") << QDate(2004, 1, 3) << QDate(2004, 1, 5) << QDate(2004, 1, 3);
    QTest::newRow("Sunday") << QDate(2004, 1, 4) << QDate(2004, 1, 5) << QDate(2004, 1, 4);
}

void TestWeekBuilder::weekStartAndEnd()
{
    QFETCH(QDate, day);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QCOMPARE(WeekBuilder::GetWeekStart(day), start);
    QCOMPARE(WeekBuilder::GetWeekEnd(day), end);
}

void TestWeekBuilder::weeksAcrossNewYear()
{
    // Week of Mon 2003-12-22, then the week across New Year, then a week of 2004.
    addDaily({QDate(2003, 12, 22), "1332", 100, 110, 95, 105, 1000});
    addDaily({QDate(2003, 12, 26), "1332", 106, 120, 104, 118, 2000});
    addDaily({QDate(2003, 12, 29), "1332", 118, 125, 115, 120, 3000});
    addDaily({QDate(2003, 12, 30), "1332", 121, 130, 90, 128, 4000});
    addDaily({QDate(2004, 1, 2), "1332", 130, 140, 129, 135, 5000});
    addDaily({QDate(2004, 1, 5), "1332", 136, 150, 133, 149, 6000});
    addDaily({QDate(2004, 1, 9), "1332", 150, 151, 140, 141, 7000});
    addDaily({QDate(2003, 12, 29), "1605", 500, 510, 490, 505, 100000});
    // Index names share the prefix; they are no year tables.
    QVERIFY(Database::indexes(KabuDB(), QStringLiteral("PRICE_LIST2003")).contains(QStringLiteral("IDX_YMD_PRICE_LIST2003")));

    QStringList errors;
    QCOMPARE(build(QDate(2003, 12, 24), QDate(2004, 1, 9), &errors), 5);
    QVERIFY(errors.isEmpty());
    const QList<Bar> b = bars(QStringLiteral("1332"));
    QCOMPARE(b.size(), 4);
    QCOMPARE(b[0].from, QStringLiteral("2003-12-22"));
    QCOMPARE(b[0].to, QStringLiteral("2003-12-26"));
    QCOMPARE(b[0].stt, 100);
    QCOMPARE(b[0].hi, 120);
    QCOMPARE(b[0].low, 95);
    QCOMPARE(b[0].end, 118);
    QCOMPARE(b[0].stock, 3);
    // One bar from each year's rows for the week across New Year.
    QCOMPARE(b[1].from, QStringLiteral("2003-12-29"));
    QCOMPARE(b[1].to, QStringLiteral("2003-12-30"));
    QCOMPARE(b[1].stt, 118);
    QCOMPARE(b[1].hi, 130);
    QCOMPARE(b[1].low, 90);
    QCOMPARE(b[1].end, 128);
    QCOMPARE(b[1].stock, 7);
    QCOMPARE(b[2].from, QStringLiteral("2004-01-02"));
    QCOMPARE(b[2].to, QStringLiteral("2004-01-02"));
    QCOMPARE(b[2].stt, 130);
    QCOMPARE(b[3].from, QStringLiteral("2004-01-05"));
    QCOMPARE(b[3].to, QStringLiteral("2004-01-09"));
    QCOMPARE(b[3].stock, 13);
    QCOMPARE(bars(QStringLiteral("1605")).size(), 1);

    // A second run keeps the complete weeks, rebuilds the others, and never
    // takes the other year's bar of the New Year week for this year's.
    QCOMPARE(build(QDate(2003, 12, 22), QDate(2004, 1, 9)), 2);
    const QList<Bar> again = bars(QStringLiteral("1332"));
    QCOMPARE(again.size(), 4);
    QCOMPARE(again[1].to, QStringLiteral("2003-12-30"));
    QCOMPARE(again[2].from, QStringLiteral("2004-01-02"));
}

void TestWeekBuilder::barsKeptOnlyWhenComplete()
{
    addDaily({QDate(2004, 1, 5), "1332", 10, 12, 9, 11, 1000});
    addDaily({QDate(2004, 1, 6), "1332", 11, 13, 10, 12, 1000});
    // A last day in the middle of the week gives a bar up to that day.
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 5)), 1);
    QCOMPARE(bars(QStringLiteral("1332")).first().to, QStringLiteral("2004-01-05"));
    // The next run completes it.
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 9)), 1);
    QCOMPARE(bars(QStringLiteral("1332")).first().to, QStringLiteral("2004-01-06"));
    QCOMPARE(bars(QStringLiteral("1332")).first().hi, 13);
    addDaily({QDate(2004, 1, 9), "1332", 12, 14, 11, 13, 1000});
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 9)), 1);
    // Complete to its Friday: it stays from now on.
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 9)), 0);
    QCOMPARE(bars(QStringLiteral("1332")).size(), 1);
    // A span no daily row falls into writes nothing.
    QCOMPARE(build(QDate(2004, 2, 2), QDate(2004, 2, 6)), 0);
}

void TestWeekBuilder::volumeRoundsRunningTotal()
{
    // 1 + 1.5 = 2.5 rounds to the even 2 (rounding each day's share would give 3).
    addDaily({QDate(2004, 1, 5), "1332", 10, 10, 10, 10, 1000});
    addDaily({QDate(2004, 1, 6), "1332", 10, 10, 10, 10, 1500});
    addDaily({QDate(2004, 1, 7), "1332", 10, 10, 10, 10, QVariant()});
    build(QDate(2004, 1, 5), QDate(2004, 1, 9));
    QCOMPARE(bars(QStringLiteral("1332")).first().stock, 2);

    // One stock alone gives the same bar.
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST_WEEK")));
    WeekBuilder one(KabuDB());
    one.StartYmd = QDate(2004, 1, 5);
    one.EndYmd = QDate(2004, 1, 9);
    one.CreateWeek(QStringLiteral("PRICE_LIST2004"), QStringLiteral("1332"));
    QCOMPARE(bars(QStringLiteral("1332")).size(), 1);
    QCOMPARE(bars(QStringLiteral("1332")).first().stock, 2);
    QCOMPARE(bars(QStringLiteral("1332")).first().to, QStringLiteral("2004-01-07"));
}

void TestWeekBuilder::zeroPricesTakeNoPart()
{
    addDaily({QDate(2004, 1, 5), "1332", 0, 0, 0, 0, 1000});
    addDaily({QDate(2004, 1, 6), "1332", 20, 22, 0, 21, 1000});
    addDaily({QDate(2004, 1, 7), "1332", 25, 21, 0, 0, 1000});
    build(QDate(2004, 1, 5), QDate(2004, 1, 9));
    const Bar b = bars(QStringLiteral("1332")).first();
    QCOMPARE(b.from, QStringLiteral("2004-01-05"));
    QCOMPARE(b.stt, 20);
    QCOMPARE(b.hi, 22);
    QCOMPARE(b.low, 0);
    QCOMPARE(b.end, 21);
}

using Prices = QList<QList<double>>; // per day: Stt, Hi, Low, End

void TestWeekBuilder::fractionalPricesRoundAsTheChartReadsThem_data()
{
    QTest::addColumn<Prices>("days");
    QTest::addColumn<QList<qint64>>("bar");
    QTest::newRow("fractions round to the nearest yen")
        << Prices{{100.6, 110.7, 89.6, 105.4}} << QList<qint64>{101, 111, 90, 105};
    QTest::newRow("halves away from zero") << Prices{{100.5, 110.5, 89.5, 104.5}, {100, 109.5, 92.5, -0.5}}
                                           << QList<qint64>{101, 111, 90, -1};
    // A price that rounds to 0 takes no part; one that rounds away from 0 does.
    QTest::newRow("rounding to zero takes no part")
        << Prices{{0.4, 0.4, -0.4, 0.4}, {20, 22, 19, 21}, {-0.49, 0.49, 0.3, -0.2}} << QList<qint64>{20, 22, 19, 21};
    QTest::newRow("rounding away from zero takes part")
        << Prices{{0.5, 0.5, -0.6, 0.5}, {20, 22, 19, 0.4}} << QList<qint64>{1, 22, -1, 1};
}

void TestWeekBuilder::fractionalPricesRoundAsTheChartReadsThem()
{
    QFETCH(Prices, days);
    QFETCH(QList<qint64>, bar);
    QDate day(2004, 1, 5);
    for (const QList<double> &p : days) {
        addDaily({day, "1332", p[0], p[1], p[2], p[3], 1000});
        day = day.addDays(1);
    }
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 9)), 1);
    const Bar b = bars(QStringLiteral("1332")).first();
    QCOMPARE((QList<qint64>{b.stt, b.hi, b.low, b.end}), bar);

    // Each of the bar's prices is a day's price as the daily chart reads it.
    ChartData chart;
    qint16 rowCounter = 0;
    Load_PriceData(KabuDB(), QStringLiteral("1332"), QStringLiteral("PRICE_LIST2004"), rowCounter, 0, chart);
    QCOMPARE(int(rowCounter), days.size());
    for (int c = 0; c < 4; ++c) {
        QStringList daily;
        for (int r = 0; r < days.size(); ++r)
            daily << chart.at(2 + c, r);
        QVERIFY2(daily.contains(QString::number(bar[c])), qPrintable(daily.join(QLatin1Char(' '))));
    }
}

void TestWeekBuilder::barsKeepTheFirstRowsNameAndCode()
{
    // A bar takes the name of its week's first row, as stored: a name given
    // later in the week, a week without a name, codes of other lengths.
    Create_PriceList(KabuDB(), QStringLiteral("PRICE_LIST2004"));
    const struct
    {
        const char *ymd, *code;
        QVariant name;
    } rows[] = {{"2004-01-05", "1332", QStringLiteral("日本水産")},  {"2004-01-06", "1332", QStringLiteral("ニッスイ")},
                {"2004-01-13", "1332", QVariant()},                   {"2004-01-14", "1332", QStringLiteral("ニッスイ")},
                {"2004-01-05", "13320", QStringLiteral("Ａ")},       {"2004-01-06", "9", QString(QLatin1String(""))}};
    for (const auto &r : rows)
        QVERIFY(Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO PRICE_LIST2004 (YMD, Scode, Name, Stt, Hi, Low, \"End\", "
                                              "Yes, Stock) VALUES (?,?,?,10,10,10,10,'0',1000)"),
                               {QString::fromLatin1(r.ymd), QString::fromLatin1(r.code), r.name}));
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 16)), 4);
    QSqlQuery q(KabuDB());
    QVERIFY(q.exec(QStringLiteral("SELECT Scode, YMD_FROM, YMD_TO, Name, typeof(Scode), typeof(YMD_FROM), "
                                  "typeof(YMD_TO), typeof(Name) FROM PRICE_LIST_WEEK ORDER BY Scode, YMD_FROM")));
    QStringList got;
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < 8; ++c)
            cells << (q.value(c).isNull() ? QStringLiteral("(null)") : q.value(c).toString());
        got << cells.join(QLatin1Char(' '));
    }
    QCOMPARE(got, QStringList({QStringLiteral("1332 2004-01-05 2004-01-06 日本水産 text text text text"),
                               QStringLiteral("1332 2004-01-13 2004-01-14 (null) text text text null"),
                               QStringLiteral("13320 2004-01-05 2004-01-05 Ａ text text text text"),
                               QStringLiteral("9 2004-01-06 2004-01-06  text text text text")}));
}

void TestWeekBuilder::failedRebuildKeepsTheOldBar()
{
    addDaily({QDate(2004, 1, 5), "1332", 10, 12, 9, 11, 1000});
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 9)), 1);
    // The week grows by a day, but its new bar cannot be stored.
    addDaily({QDate(2004, 1, 6), "1332", 10, 12, 9, 11, 1000});
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PRICE_LIST_WEEK "
                                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QStringList errors;
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 9), &errors), 0);
    QCOMPARE(errors, QStringList{QStringLiteral("InsertWeek")});
    const QList<Bar> b = bars(QStringLiteral("1332"));
    QCOMPARE(b.size(), 1);
    QCOMPARE(b.first().to, QStringLiteral("2004-01-05"));
}

namespace {

// Every weekday of four years for three stocks (New Year's Day and one
// Friday in three left out), straight into the year tables.
void seedFourYears()
{
    Database::Transaction tx(KabuDB());
    for (int year = 2003; year <= 2006; ++year) {
        const QString table = Tables::priceListName(year);
        Create_PriceList(KabuDB(), table);
        Database::Statement insert(KabuDB(), QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, "
                                                            "Stock) VALUES (?,?,?,?,?,?,?,'0',?)")
                                                 .arg(table));
        int n = 0;
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5 || (d.month() == 1 && d.day() == 1) || (d.dayOfWeek() == 5 && ++n % 3 == 0))
                continue;
            for (const char *code : {"1332", "1605", "7203"}) {
                const qint64 price = 100 + d.dayOfYear() + code[0];
                insert.bind(1, Storage::fromDate(d));
                insert.bind(2, QString::fromLatin1(code));
                insert.bind(3, QStringLiteral("銘柄"));
                insert.bind(4, price);
                insert.bind(5, price + 5);
                insert.bind(6, price - 5);
                insert.bind(7, price + 1);
                insert.bind(8, qint64(1000 + d.day()));
                QVERIFY(insert.run());
            }
        }
    }
    QVERIFY(tx.commit());
}

// Every stored bar, one text a bar, in key order.
QStringList everyBar()
{
    QStringList out;
    QSqlQuery q(KabuDB());
    q.exec(QStringLiteral("SELECT * FROM PRICE_LIST_WEEK ORDER BY Scode, YMD_FROM"));
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < 9; ++i)
            values << q.value(i).toString();
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// The engine's count of steps for each read of the stored bars, as each
// statement finishes: the work grows with the rows the read visits.
struct BarReads
{
    QList<int> steps;
    static int traced(unsigned type, void *context, void *statement, void *)
    {
        auto *s = static_cast<sqlite3_stmt *>(statement);
        if (type == SQLITE_TRACE_PROFILE
            && QByteArray(sqlite3_sql(s)).startsWith("SELECT SCODE, YMD_FROM, YMD_TO FROM PRICE_LIST_WEEK"))
            static_cast<BarReads *>(context)->steps << sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0);
        return 0;
    }
};

} // namespace

// A run over four years compares each year table's weeks with that year's
// stored bars only, not with every bar since the span's start (which made a
// build over ten years quadratic in its span). The bars come out the same,
// the week across New Year one from each year's rows.
void TestWeekBuilder::eachYearReadsOnlyItsOwnStoredBars()
{
    seedFourYears();
    const QDate first(2003, 1, 1), last(2006, 12, 31);
    const int written = build(first, last);
    QVERIFY(written > 4 * 3 * 50);
    const QStringList built = everyBar();
    QCOMPARE(built.size(), written);
    // The week across New Year 2003/2004 (Monday 29 December to Friday
    // 2 January): a bar from each year's rows.
    QVERIFY(built.contains(QStringLiteral("2003-12-29|2003-12-31|1332|銘柄|512|519|507|515|3")));
    QVERIFY(built.contains(QStringLiteral("2004-01-02|2004-01-02|1332|銘柄|151|156|146|152|1")));

    BarReads reads;
    sqlite3 *db = Database::handle(KabuDB());
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &BarReads::traced, &reads);
    const int rebuilt = build(first, last);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    // Only the weeks without their Friday (and the last one) are built again, the same.
    QVERIFY(rebuilt > 0 && rebuilt < written / 3);
    QCOMPARE(everyBar(), built);
    QCOMPARE(reads.steps.size(), 4);
    // The same read of every stored bar of the four years at once.
    int everyBarRead = 0;
    {
        sqlite3_stmt *all = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT SCODE, YMD_FROM, YMD_TO FROM PRICE_LIST_WEEK WHERE YMD_FROM >= "
                                        "'2003-01-01' AND YMD_FROM < '2007-01-01' ORDER BY SCODE, YMD_FROM",
                                    -1, &all, nullptr),
                 SQLITE_OK);
        int n = 0;
        while (sqlite3_step(all) == SQLITE_ROW)
            ++n;
        everyBarRead = sqlite3_stmt_status(all, SQLITE_STMTSTATUS_VM_STEP, 0);
        sqlite3_finalize(all);
        QCOMPARE(n, written);
    }
    // Each year's read visits its own year's bars: the four together cost
    // what one read of every bar costs (reading every bar since the span's
    // start cost four such reads, and ten years ten).
    const int together = std::accumulate(reads.steps.cbegin(), reads.steps.cend(), 0);
    QVERIFY2(together <= everyBarRead * 5 / 4,
             qPrintable(QStringLiteral("steps of the four reads: %1, of one read of every bar: %2")
                            .arg(together)
                            .arg(everyBarRead)));

    // One stock's weeks again, table by table, through its own statement:
    // the same bars, none taken from another year.
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST_WEEK WHERE Scode='1605' AND YMD_FROM >= '2004-06-01'")));
    WeekBuilder one(KabuDB());
    QStringList errors;
    one.onError = [&errors](const QString &p) { errors << p; };
    one.StartYmd = WeekBuilder::GetWeekStart(first);
    one.EndYmd = last;
    for (int year = 2003; year <= 2006; ++year)
        one.CreateWeek(Tables::priceListName(year), QStringLiteral("1605"));
    QVERIFY(errors.isEmpty());
    QCOMPARE(everyBar(), built);
}

void TestWeekBuilder::dialogDatesAndRun()
{
    addDaily({QDate(2004, 1, 5), "1332", 10, 12, 9, 11, 1000});
    {
        frmCreateWeek dialog;
        QCOMPARE(dialog.lblKikan->text(), QStringLiteral("週足データはありません。"));
        QCOMPARE(dialog.txtFrom->text(), QString());
        QCOMPARE(dialog.txtTo->text(), QStringLiteral("2004/01/09"));
        dialog.show();
        auto seen = std::make_shared<QStringList>();
        answerInTurn({QStringLiteral("OK")}, seen);
        dialog.cmdCreate->click();
        QVERIFY(seen->value(0).contains(QStringLiteral("作成日付が不正です。")));
        QVERIFY(dialog.isVisible());

        // A Wednesday start builds from that week's Monday.
        dialog.txtFrom->setText(QStringLiteral("2004/01/07"));
        seen->clear();
        answerInTurn({QStringLiteral("はい"), QStringLiteral("OK")}, seen);
        dialog.cmdCreate->click();
        QCOMPARE(seen->size(), 2);
        QVERIFY(seen->at(1).contains(QStringLiteral("週足データ作成完了しました。")));
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(bars(QStringLiteral("1332")).size(), 1);
    frmCreateWeek dialog;
    QCOMPARE(dialog.lblKikan->text(), QStringLiteral("2004年01月05日から2004年01月05日まで作成済みです。"));
    QCOMPARE(dialog.txtFrom->text(), QStringLiteral("2004/01/06"));
}

// The build holds the program until it ends, and the result box copies the
// screen under it: the windows that the question's box covered have
// repainted before the first bar is written.
void TestWeekBuilder::windowsRepaintBeforeTheBuildRuns()
{
    addDaily({QDate(2004, 1, 5), "1332", 10, 12, 9, 11, 1000});
    QWidget behind;
    behind.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    behind.show();
    frmCreateWeek dialog;
    dialog.txtFrom->setText(QStringLiteral("2004/01/05"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();

    auto seen = std::make_shared<QStringList>();
    const auto written = [] { return qint64(bars(QStringLiteral("1332")).size()); };
    auto *behindPaints = new PaintWitness(&behind, seen, written);
    auto *dialogPaints = new PaintWitness(&dialog, seen, written);
    answerInTurn({QStringLiteral("はい"), QStringLiteral("OK")}, seen);
    dialog.cmdCreate->click();
    QCOMPARE(seen->size(), 2);
    QCOMPARE(written(), 1);
    QVERIFY2(behindPaints->notes.contains(0), "the window behind did not repaint before the build");
    QVERIFY2(dialogPaints->notes.contains(0), "the dialog did not repaint before the build");
}

// Two stocks over two weeks, a bar of the first week already stored: the run
// replaces one bar and adds three.
void seedTwoWeeks()
{
    addDaily({QDate(2004, 1, 5), "1332", 10, 12, 9, 11, 1000});
    QCOMPARE(build(QDate(2004, 1, 5), QDate(2004, 1, 5)), 1);
    addDaily({QDate(2004, 1, 6), "1332", 11, 13, 10, 12, 1000});
    addDaily({QDate(2004, 1, 13), "1332", 12, 14, 11, 13, 1000});
    addDaily({QDate(2004, 1, 5), "1605", 500, 510, 490, 505, 2000});
    addDaily({QDate(2004, 1, 14), "1605", 505, 515, 495, 510, 2000});
}

// The build of those two weeks from its dialog, answered as the user does;
// `prepare` gets the dialog first. The boxes' texts.
QStringList buildTwoWeeks(const std::function<void(frmCreateWeek &)> &prepare = {})
{
    frmCreateWeek dialog;
    dialog.txtFrom->setText(QStringLiteral("2004/01/05"));
    dialog.txtTo->setText(QStringLiteral("2004/01/16"));
    if (prepare)
        prepare(dialog);
    dialog.show();
    return answerEveryBox([&] { dialog.cmdCreate->click(); }, {QStringLiteral("frmCreateWeek")});
}

// Vesslor commits an edit just as the build has read its first day: the
// build has the write lock by then, so the edit waits its turn (here, never
// waiting, it is refused) instead of every bar of the year failing behind it.
void TestWeekBuilder::otherProgramsEditWaitsForTheBuild()
{
    seedTwoWeeks();
    OtherProgram vesslor(KabuDatabase::path());
    QVERIFY(vesslor.isOpen());
    const QString edit = QStringLiteral("INSERT INTO IMPORT_YMD (YMD, MARKET, SUCCESS) VALUES ('2004-01-09', '1', 1)");
    int tried = 0;
    const QStringList seen = buildTwoWeeks([&](frmCreateWeek &dialog) {
        connect(dialog.prgSCode, &QProgressBar::valueChanged, &dialog, [&](int value) {
            if (value == 1 && tried++ == 0)
                QVERIFY(!vesslor.commitEdit(edit));
        });
    });
    QCOMPARE(tried, 1);
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.at(1).contains(QStringLiteral("週足データ作成完了しました。")), qPrintable(seen.join('\n')));
    QCOMPARE(bars(QStringLiteral("1332")).size(), 2);
    QCOMPARE(bars(QStringLiteral("1332")).first().to, QStringLiteral("2004-01-06"));
    QCOMPARE(bars(QStringLiteral("1605")).size(), 2);
    // Once the build has committed, the other program's edit goes through.
    QVERIFY(vesslor.commitEdit(edit));
}

// Vesslor holds the write lock for longer than the program waits (five
// seconds): the build stops with one message that names the year whose bars
// are not stored, and leaves the stored bars as they were. Free again, the
// same build completes them.
void TestWeekBuilder::databaseHeldPastTheWaitStopsTheBuild()
{
    seedTwoWeeks();
    OtherProgram vesslor(KabuDatabase::path());
    QVERIFY(vesslor.hold());
    const QStringList seen = buildTwoWeeks();
    vesslor.release();
    QCOMPARE(seen.size(), 2);
    const QString stopped = seen.at(1);
    QVERIFY2(stopped.contains(QStringLiteral("週足データの作成を中止しました。")), qPrintable(stopped));
    QVERIFY2(stopped.contains(QStringLiteral("2004年の週足データは保存されていません。")), qPrintable(stopped));
    QVERIFY2(stopped.contains(QStringLiteral("データベースが他のプログラムで使用中です。")), qPrintable(stopped));
    QVERIFY(!stopped.contains(QStringLiteral("完了")));
    const QList<Bar> kept = bars(QStringLiteral("1332"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().to, QStringLiteral("2004-01-05"));
    QCOMPARE(bars(QStringLiteral("1605")).size(), 0);

    const QStringList again = buildTwoWeeks();
    QCOMPARE(again.size(), 2);
    QVERIFY2(again.at(1).contains(QStringLiteral("週足データ作成完了しました。")), qPrintable(again.join('\n')));
    QCOMPARE(bars(QStringLiteral("1332")).size(), 2);
    QCOMPARE(bars(QStringLiteral("1605")).size(), 2);
}

// A bar the table refuses is reported with its "System Error" box once the
// year's bars are written: while the box is up no transaction of the program
// is open, so Vesslor's edit goes through, and the other bars are stored.
void TestWeekBuilder::failedBarsBoxComesOnceTheBarsAreWritten()
{
    seedTwoWeeks();
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PRICE_LIST_WEEK "
                                                    "WHEN NEW.Scode = '1605' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    OtherProgram vesslor(KabuDatabase::path());
    QVERIFY(vesslor.isOpen());
    frmCreateWeek dialog;
    dialog.txtFrom->setText(QStringLiteral("2004/01/05"));
    dialog.txtTo->setText(QStringLiteral("2004/01/16"));
    dialog.show();
    QStringList seen;
    QList<bool> editedDuringBox;
    QTimer user;
    user.setInterval(20);
    QPointer<QWidget> last;
    connect(&user, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w == last || w == &dialog)
            return;
        last = w;
        const QString text = ModalAnswer::textOf(w);
        seen << text;
        if (text.contains(QStringLiteral("InsertWeek")))
            editedDuringBox << vesslor.commitEdit(
                QStringLiteral("INSERT INTO IMPORT_YMD (YMD, MARKET, SUCCESS) VALUES ('2004-01-%1', '1', 1)")
                    .arg(10 + editedDuringBox.size()));
        ModalAnswer::click(w, text.contains(QStringLiteral("しますか？")) ? QStringLiteral("はい") : QStringLiteral("OK"));
    });
    user.start();
    dialog.cmdCreate->click();
    user.stop();
    // The question, a box for each of the two refused bars, the end.
    QCOMPARE(seen.size(), 4);
    QCOMPARE(editedDuringBox, (QList<bool>{true, true}));
    QCOMPARE(bars(QStringLiteral("1332")).size(), 2);
    QCOMPARE(bars(QStringLiteral("1605")).size(), 0);
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM IMPORT_YMD WHERE YMD IN ('2004-01-10', '2004-01-11')"))
                 .toInt(),
             2);
}

QTEST_MAIN(TestWeekBuilder)
#include "test_weekbuilder.moc"
