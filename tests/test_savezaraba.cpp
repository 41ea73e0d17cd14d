/*
 * Checks how Save_Zaraba and ZarabaWriter store an intraday quote in a delivered database file.
 * Each test opens a fresh copy through init, with the clock fixed at 10:15:30 on kToday. It runs
 * upkeep and empties ZARABA, ZARABA_NEW and SHIHYOU, so every count starts at zero. A stored quote
 * adds a row to ZARABA and updates or adds the stock's row in ZARABA_NEW; it writes SHIHYOU only
 * when fundamentals are passed and daySite is zero. The helpers count() and row() read results
 * back through the same connection, and cleanup closes the database before the test environment
 * goes.
 */
#include "clock.h"
#include "clsyahoo.h"
#include "codepage932.h"
#include "database.h"
#include "kabudb.h"
#include "savezaraba.h"
#include "testenv.h"
#include "vbruntime.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

// The fixed trading day: stored DATE and UPDATE read "2003-03-05", and with the clock at 10:15:30
// a quote's TIME reads "10:15", without seconds.
const QDate kToday(2003, 3, 5);

// Makes a QString from UTF-8 source text, so expected values with Japanese characters compare
// equal to what the database returns.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Returns the first column of the first result of sql as an int; binds fill its ? placeholders in
// order.
int count(const QString &sql, const QVariantList &binds = {})
{
    return Database::scalar(KabuDB(), sql, binds).toInt();
}

// Reads one row of table for the given SCODE into a map keyed by column name. The default order
// "rowid DESC" picks the most recently inserted row, and passing "rowid" picks the first. An empty
// map means the query failed or found no row. Table and order are pasted into the SQL text, while
// the code is bound.
QVariantMap row(const QString &table, const QString &code, const QString &order = QStringLiteral("rowid DESC"))
{
    QSqlQuery q(KabuDB());
    QVariantMap m;
    if (!Database::exec(q, QStringLiteral("SELECT * FROM %1 WHERE SCODE = ? ORDER BY %2").arg(table, order), {code})
        || !q.next())
        return m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i), r.value(i));
    return m;
}

// Builds a full set of fundamentals with fixed figures. Only PER varies, so tests can tell which
// call's values reached SHIHYOU. SCODE is set to another code to show that the stored row takes
// the code passed to Save_Zaraba instead.
ShihyouValue fundamentals(double per)
{
    ShihyouValue f;
    f.SCODE = QStringLiteral("9999"); // the code argument wins
    f.STOCKS = Currency::fromDouble(3609997492.0);
    f.TOTAL_PRICE = Currency::fromDouble(12454.4913);
    f.HPP = 0.81f;
    f.PER = float(per);
    f.EPS = 225.17f;
    f.PBR = 1.71f;
    f.BPS = 2017.73;
    f.YRO = 37.4f;
    f.ROE = 11.2f;
    f.ROA = 4.1f;
    f.AEPS = 226.1;
    f.SEPS = Currency::fromDouble(1234);
    f.HAI = 28;
    f.GAK = 50;
    return f;
}

// One quote of 7203 with the usual figures; the texts may be varied.
bool store(qint32 prev, qint32 price, const QString &bid = QStringLiteral("3,440"),
           const QString &ask = QStringLiteral("3,450"), const QString &webTime = QStringLiteral(" 15:00 "),
           const std::optional<ShihyouValue> &f = fundamentals(15.32), int daySite = 0, float ritu = -1.5f)
{
    // The arguments after the code are, in order: web time, previous price (stored as S_PRICE),
    // price (E_PRICE), yesterday's close 3435, volume 4567800, open 3420, high 3480, low 3400,
    // bid, ask, change rate, fundamentals and daySite. storesSnapshotLatestAndFundamentals reads
    // them back in that order.
    return Save_Zaraba(KabuDB(), QStringLiteral("7203"), webTime, prev, price, 3435, 4567800, 3420, 3480, 3400, bid,
                       ask, ritu, f, daySite);
}

} // namespace

// Each slot runs between init and cleanup, so every test sees its own database copy with empty
// quote tables and a fixed clock.
class TestSaveZaraba : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void storesSnapshotLatestAndFundamentals();
    void secondQuoteUpdatesLatestRow();
    void quoteOverwritesTheFirstOfTwoLatestRows();
    void nothingWithoutBothPrices_data();
    void nothingWithoutBothPrices();
    void fundamentalsOnlyWhileDaySiteIsZero();
    void quoteMarksAreStoredNotLost();
    void missingTextsAreEmptyTextNotNull();
    void failedSnapshotWritesNothing();
    void failureAfterSnapshotKeepsIt();
    void batchPageIntoSnapshots();
    void closingTheDatabaseLetsItsFileGo();
    void aCallersTransactionTakesTheQuote();

private:
    // Owns the temporary environment the database copy is installed into; it is created in init
    // and deleted in cleanup.
    TestEnv *m_env = nullptr;
    // Path of the installed database copy, kept so closingTheDatabaseLetsItsFileGo can check its
    // -wal file and open it again.
    QString m_file;
};

void TestSaveZaraba::init()
{
    m_env = new TestEnv;
    m_file = m_env->installDeliveredDb();
    // The clock is fixed before any quote is stored, so TIME values are predictable.
    Clock::setFixed(QDateTime(kToday, QTime(10, 15, 30)));
    QString error;
    QVERIFY2(KabuDatabase::open(m_file, &error), qPrintable(error));
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), kToday, &error), qPrintable(error));
    // Emptying after upkeep means the counts start at zero whatever the delivered file or upkeep
    // leaves in these tables.
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM ZARABA")));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM ZARABA_NEW")));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM SHIHYOU")));
}

void TestSaveZaraba::cleanup()
{
    // The database is closed before the environment holding its file is deleted, and the clock
    // goes back to real time for the next test.
    KabuDatabase::close();
    Clock::reset();
    delete m_env;
    m_env = nullptr;
}

void TestSaveZaraba::storesSnapshotLatestAndFundamentals()
{
    // One quote writes the same values into both ZARABA and ZARABA_NEW. WEB_TIME loses the blanks
    // around " 15:00 ", and MAKE_STOCK, which no argument fills, reads 0.
    QVERIFY(store(3440, 3450));
    for (const QString &table : {QStringLiteral("ZARABA"), QStringLiteral("ZARABA_NEW")}) {
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1);
        const QVariantMap r = row(table, QStringLiteral("7203"));
        QCOMPARE(r.value("TIME").toString(), u("10:15"));
        QCOMPARE(r.value("WEB_TIME").toString(), u("15:00"));
        QCOMPARE(r.value("S_PRICE").toInt(), 3440);
        QCOMPARE(r.value("E_PRICE").toInt(), 3450);
        QCOMPARE(r.value("MAKE_STOCK").toDouble(), 0.0);
        QCOMPARE(r.value("DATE").toString(), u("2003-03-05"));
        QCOMPARE(r.value("YES").toInt(), 3435);
        QCOMPARE(r.value("STOCK").toDouble(), 4567800.0);
        QCOMPARE(r.value("STT").toInt(), 3420);
        QCOMPARE(r.value("HI").toInt(), 3480);
        QCOMPARE(r.value("LOW").toInt(), 3400);
        QCOMPARE(r.value("KAI").toString(), u("3,440"));
        QCOMPARE(r.value("YARI").toString(), u("3,450"));
        QCOMPARE(r.value("RITU").toDouble(), -1.5);
    }
    const QVariantMap s = row(QStringLiteral("SHIHYOU"), QStringLiteral("7203"));
    QVERIFY(!s.isEmpty());
    // No SHIHYOU row carries the "9999" set in fundamentals(): the code argument is used instead.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SHIHYOU WHERE SCODE = '9999'")), 0);
    QCOMPARE(s.value("STOCKS").toDouble(), 3609997492.0);
    QCOMPARE(s.value("TOTAL_PRICE").toDouble(), 12454.4913);
    // HPY is not set by fundamentals() and reads back as 0.
    QCOMPARE(s.value("HPY").toInt(), 0);
    QCOMPARE(s.value("HPP").toDouble(), double(0.81f)); // a Single goes through float
    QCOMPARE(s.value("PER").toDouble(), double(15.32f));
    QCOMPARE(s.value("BPS").toDouble(), 2017.73);
    QCOMPARE(s.value("ROA").toDouble(), double(4.1f));
    QCOMPARE(s.value("AEPS").toDouble(), 226.1);
    QCOMPARE(s.value("SEPS").toDouble(), 1234.0);
    QCOMPARE(s.value("HAI").toDouble(), 28.0);
    QCOMPARE(s.value("GAK").toInt(), 50);
    QCOMPARE(s.value("UPDATE").toString(), u("2003-03-05"));
}

void TestSaveZaraba::secondQuoteUpdatesLatestRow()
{
    QVERIFY(store(3440, 3450));
    // One minute later TIME becomes "10:16", which tells the updated latest row apart from the
    // first one.
    Clock::advance(60 * 1000);
    QVERIFY(store(3450, 3460, QStringLiteral("3,455"), QStringLiteral("3,460"), QStringLiteral("15:01"),
                  fundamentals(15.4), 0, 0.7f));
    // ZARABA keeps both snapshots, while ZARABA_NEW and SHIHYOU still hold one row each, now with
    // the second quote's values.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA WHERE SCODE='7203'")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SHIHYOU")), 1);
    const QVariantMap latest = row(QStringLiteral("ZARABA_NEW"), QStringLiteral("7203"));
    QCOMPARE(latest.value("TIME").toString(), u("10:16"));
    QCOMPARE(latest.value("S_PRICE").toInt(), 3450);
    QCOMPARE(latest.value("E_PRICE").toInt(), 3460);
    QCOMPARE(latest.value("KAI").toString(), u("3,455"));
    QCOMPARE(latest.value("RITU").toDouble(), double(0.7f));
    QCOMPARE(row(QStringLiteral("SHIHYOU"), QStringLiteral("7203")).value("PER").toDouble(), double(15.4f));
    // Another stock gets its own latest row.
    QVERIFY(Save_Zaraba(KabuDB(), QStringLiteral("6758"), QString(), 5200, 5210, 5250, 1, 1, 1, 1, QString(),
                        QString(), 0, std::nullopt, 0));
    // A quote with empty texts and no fundamentals still adds its own ZARABA_NEW row.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 2);
}

void TestSaveZaraba::quoteOverwritesTheFirstOfTwoLatestRows()
{
    // A file written before the latest rows were kept one a stock may hold two.
    for (int price : {100, 200})
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO ZARABA_NEW (SCODE, E_PRICE) VALUES ('7203', ?)"),
                               {price}));
    // With two latest rows for 7203, the quote overwrites only the one with the lowest rowid
    // (first inserted, E_PRICE 100). The later one keeps 200, and no third row is added.
    QVERIFY(store(3440, 3450));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 2);
    const QVariantMap first = row(QStringLiteral("ZARABA_NEW"), QStringLiteral("7203"), QStringLiteral("rowid"));
    QCOMPARE(first.value("E_PRICE").toInt(), 3450);
    QCOMPARE(first.value("KAI").toString(), u("3,440"));
    QCOMPARE(row(QStringLiteral("ZARABA_NEW"), QStringLiteral("7203")).value("E_PRICE").toInt(), 200);
}

void TestSaveZaraba::nothingWithoutBothPrices_data()
{
    QTest::addColumn<int>("prev");
    QTest::addColumn<int>("price");
    // Each row has a zero previous price, a zero price, or both.
    QTest::newRow("no previous price") << 0 << 1234;
    QTest::newRow("no price") << 1234 << 0;
    QTest::newRow("neither") << 0 << 0;
}

void TestSaveZaraba::nothingWithoutBothPrices()
{
    QFETCH(int, prev);
    QFETCH(int, price);
    // Success is not checked here; what counts is that no table gains a row when either price is
    // zero.
    store(prev, price);
    for (const char *table : {"ZARABA", "ZARABA_NEW", "SHIHYOU"})
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0);
}

void TestSaveZaraba::fundamentalsOnlyWhileDaySiteIsZero()
{
    // daySite 1 stores the quote but no fundamentals.
    QVERIFY(store(3440, 3450, u("1"), u("1"), u(""), fundamentals(15.32), 1));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SHIHYOU")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 1);

    // Fundamentals written with daySite 0 are not replaced by a later call with daySite 1 and PER
    // 99.
    QVERIFY(store(3440, 3450, u("1"), u("1"), u(""), fundamentals(15.32), 0));
    QVERIFY(store(3440, 3450, u("1"), u("1"), u(""), fundamentals(99), 1));
    QCOMPARE(row(QStringLiteral("SHIHYOU"), QStringLiteral("7203")).value("PER").toDouble(), double(15.32f));

    // A quote from a portal class carries no fundamentals: the stored ones stay.
    QVERIFY(store(3440, 3450, u("1"), u("1"), u(""), std::nullopt, 0));
    QCOMPARE(row(QStringLiteral("SHIHYOU"), QStringLiteral("7203")).value("PER").toDouble(), double(15.32f));
    QCOMPARE(row(QStringLiteral("ZARABA"), QStringLiteral("7203")).value("WEB_TIME").toString(), QString());
}

void TestSaveZaraba::quoteMarksAreStoredNotLost()
{
    // Apostrophes in the bid, ask and web time reach both tables unchanged.
    QVERIFY(store(3440, 3450, u("3,440'(特別)"), u("3'450"), u("15:0'")));
    for (const char *table : {"ZARABA", "ZARABA_NEW"}) {
        const QVariantMap r = row(QLatin1String(table), QStringLiteral("7203"));
        QCOMPARE(r.value("KAI").toString(), u("3,440'(特別)"));
        QCOMPARE(r.value("YARI").toString(), u("3'450"));
        QCOMPARE(r.value("WEB_TIME").toString(), u("15:0'"));
    }
    // A code that would end a statement early is only a code.
    QVERIFY(Save_Zaraba(KabuDB(), QStringLiteral("1';--"), QString(), 1, 1, 1, 1, 1, 1, 1, QString(), QString(), 0,
                        std::nullopt, 0));
    // The odd code adds a second ZARABA row instead of breaking the statement.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 2);
}

void TestSaveZaraba::missingTextsAreEmptyTextNotNull()
{
    // A block without a time, bid or ask still stores text in those fields, as
    // every other quote does: readers compare them with text.
    QVERIFY(store(3440, 3450, QString(), QString(), QString()));
    // A null text, an empty text and a run of blanks all end up as ''; the blanks are trimmed, as
    // " 15:00 " is elsewhere.
    QVERIFY(store(3450, 3460, u(""), u(""), u("   ")));
    for (const char *table : {"ZARABA", "ZARABA_NEW"})
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KAI = '' AND YARI = '' AND WEB_TIME = ''")
                           .arg(QLatin1String(table))),
                 QLatin1String(table) == QLatin1String("ZARABA") ? 2 : 1);
}

void TestSaveZaraba::failedSnapshotWritesNothing()
{
    QVERIFY(store(3440, 3450));
    // A bid longer than its field is refused: no table changes.
    QVERIFY(!store(3450, 3460, QString(17, QLatin1Char('9'))));
    // Neither the snapshot nor the latest row changes: the latest row still has the first quote's
    // 3450.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 1);
    QCOMPARE(row(QStringLiteral("ZARABA_NEW"), QStringLiteral("7203")).value("E_PRICE").toInt(), 3450);
}

void TestSaveZaraba::failureAfterSnapshotKeepsIt()
{
    // Dropping ZARABA_NEW makes the step after the snapshot fail.
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DROP TABLE ZARABA_NEW")));
    QVERIFY(!store(3440, 3450));
    // Unlike a refused snapshot, the ZARABA row stays although the call reports failure, and
    // SHIHYOU gets nothing.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SHIHYOU")), 0);
}

void TestSaveZaraba::batchPageIntoSnapshots()
{
    // A batch page, parsed and stored as the batch loops do it, twice through
    // one writer: the second pass updates the latest rows.
    const QString page = CodePage932::decode(fileBytes(TestEnv::fixture(QStringLiteral("quotes/batch.html"))));
    clsYahoo yahoo;
    QList<StockValue> values;
    // One StockValue per code on the page; SetStockValues fills the entry at the index found by
    // matching SCode.
    for (const char *code : {"6758", "7201", "7203", "8306"}) {
        StockValue v;
        v.SCode = QString::fromLatin1(code);
        values << v;
    }
    // One writer serves all eight calls across both passes.
    ZarabaWriter writer(KabuDB());
    int stored = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // Parsing restarts at 1 on each pass. GetScode and SetStockValues move point forward, and
        // an empty code ends the page.
        qint32 point = 1;
        for (QString code = yahoo.GetScode(page, point).trimmed(); !code.isEmpty();
             code = yahoo.GetScode(page, point).trimmed()) {
            int index = 0;
            while (values[index].SCode != code)
                ++index;
            qint32 prev = 0;
            float ritu = 0;
            ShihyouValue f;
            yahoo.SetStockValues(page, code, point, index, values, prev, ritu, f);
            const StockValue &v = values[index];
            // The volume text goes through CLng, and text it cannot convert counts as 0.
            const qint32 volume = Vb::CLng(v.Stock).value_or(0);
            QVERIFY(writer.Save_Zaraba(v.SCode, v.WebTime, prev, v.Price, v.YesPrice, volume, v.Stt, v.Hi, v.Low,
                                       v.Kai, v.Yari, ritu, f, 0));
            ++stored;
        }
    }
    // Four codes stored twice give eight snapshots, but only one latest row and one SHIHYOU row
    // per code.
    QCOMPARE(stored, 8);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 8);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 4);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SHIHYOU")), 4);
    const QVariantMap toyota = row(QStringLiteral("ZARABA_NEW"), QStringLiteral("7203"));
    QCOMPARE(toyota.value("KAI").toString(), u("3,440(特別)"));
    QCOMPARE(toyota.value("STOCK").toDouble(), 4567800.0);
    QCOMPARE(toyota.value("RITU").toDouble(), double(0.4f));
    QCOMPARE(row(QStringLiteral("ZARABA_NEW"), QStringLiteral("6758")).value("YES").toInt(), 0);
}

void TestSaveZaraba::closingTheDatabaseLetsItsFileGo()
{
    // Quotes stored one by one keep their statements between calls; closing
    // the database (as compacting it does) must still close the file.
    QVERIFY(store(3440, 3450));
    // The -wal file sits beside the database while it is open in write-ahead mode, so its absence
    // after close shows the file was really closed.
    QVERIFY(QFile::exists(m_file + QStringLiteral("-wal")));
    KabuDatabase::close();
    QVERIFY(!QFile::exists(m_file + QStringLiteral("-wal")));

    // Opened again, the next quote is stored as before.
    QString error;
    // Reopened, the next quote adds a second snapshot and updates the latest row to 3460.
    QVERIFY2(KabuDatabase::open(m_file, &error), qPrintable(error));
    QVERIFY(store(3450, 3460));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 2);
    QCOMPARE(row(QStringLiteral("ZARABA_NEW"), QStringLiteral("7203")).value("E_PRICE").toInt(), 3460);
}

void TestSaveZaraba::aCallersTransactionTakesTheQuote()
{
    // Inside a transaction of the caller's the quote's rows stay part of it:
    // undone with it, and kept with it.
    {
        // undone is destroyed at the end of this block without a commit, so everything stored
        // inside it is rolled back.
        Database::Transaction undone(KabuDB());
        QVERIFY(undone.active());
        QVERIFY(store(3440, 3450));
    }
    // Nothing from the quote survives, so Save_Zaraba did not commit on its own inside the
    // caller's transaction.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SHIHYOU")), 0);

    Database::Transaction kept(KabuDB());
    QVERIFY(store(3440, 3450));
    // Committing the caller's transaction keeps both the snapshot and the latest row.
    QVERIFY(kept.commit());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ZARABA_NEW")), 1);
}

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSaveZaraba)
#include "test_savezaraba.moc"
