/*
 * Exercises the start-up upkeep (Check_Database) and the SQLite access layer against a delivered
 * database that TestEnv installs fresh for every test. init fixes the clock to one known morning
 * and replaces the program terminator with one that only records the exit code in m_ended, so a
 * failed start-up can be checked instead of ending the test process. Most tests either run
 * upkeep() and inspect the schema it leaves, or first open the file with KabuDatabase::open, plant
 * an older or broken shape, close, and then run the upkeep to see it repaired or refused. Failure
 * tests arm ModalAnswer to press OK before the start-up runs, then compare the message text the
 * box showed.
 */
#include "checkdatabase.h"
#include "clock.h"
#include "database.h"
#include "fulldisk.h"
#include "kabudb.h"
#include "modalanswer.h"
#include "otherprogram.h"
#include "tables.h"
#include "testenv.h"

#include <sqlite3.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <optional>

namespace {
// Fixed day for the clock: rows dated 2003-03-05 count as today for the purge, and PRICE_LIST2003
// is the current year's table.
const QDate kToday(2003, 3, 5);

// Exit code handed to the replaced terminator; -1 means the program was never asked to end.
struct Ended
{
    // The default of -1 is what upkeep() compares against, and resetting to {} restores it after
    // an expected failure.
    int code = -1;
};

// Field names of a table on the shared connection; the comparisons below treat the list's order as
// column order.
QStringList fieldsOf(const QString &table)
{
    return Database::fields(KabuDB(), table);
}

// Reads the single value of a query as an int. Tests use it both for count(*) and for reading one
// stored number, such as a HEIGHT or a GYOUID.
int count(const QString &sql, const QVariantList &binds = {})
{
    return Database::scalar(KabuDB(), sql, binds).toInt();
}
}

// Qt Test runs each private slot as a test, calling init before and cleanup after each one; a slot
// ending in _data supplies the rows for the slot of the same name.
class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void deliveredDatabaseGetsEveryTable();
    void anOlderImportRecordGetsItsLaterFields();
    void keysAndIndexNames();
    void fieldTypesRefuseWhatTheEngineRefuses_data();
    void fieldTypesRefuseWhatTheEngineRefuses();
    void zarabaWithoutSttIsRenewed();
    void zarabaWithMixedCaseSttIsKept();
    void lowerCaseYearTableCounts();
    void otherYearsTablesStay();
    void purgeKeepsTodayAndUndated();
    void viewsAreRewritten();
    void oldZarabaNewWithoutSttStillStarts();
    void failedQueryLeavesEveryQueryAsItWasAndNextStartRecovers();
    void deliveredStockMaster();
    void deliveredIndustriesMatchTheListPages_data();
    void deliveredIndustriesMatchTheListPages();
    void viewColumnsAndJoins();
    void vewDataIsWrittenThrough();
    void createPriceListIsQuietAndAddsMissingIndex();
    void createPriceListRefusesOtherNames();
    void transactionsNestAndRollBack();
    void statementBindsTextsWhole_data();
    void statementBindsTextsWhole();
    void workspaceAndHelperNestEitherWay();
    void engineRollbackInsideAnInnerLevelEndsTheUnit_data();
    void engineRollbackInsideAnInnerLevelEndsTheUnit();
    void closeEndsLiveStatementsAndLetsGoOfTheFile();
    void closeOfAConnectionStillHeldEndsWithItsHolder();
    void keysRefuseNull_data();
    void keysRefuseNull();
    void purgeOnTableWithoutDateFailsTheStart();
    void quotedNameIsNeverText();
    void failurePath_data();
    void failurePath();
    void lockedFileFails();
    void startUpNamesAHeldOrFullDatabase_data();
    void startUpNamesAHeldOrFullDatabase();
    void fileNameInAnyLetterCase();

private:
    // Created in init and deleted in cleanup, so every test gets an untouched copy of the
    // delivered file.
    TestEnv *m_env = nullptr;
    QString m_db;
    // Because the terminator only records the code, execution continues after a failed start-up.
    // Tests that expect a second start reset this first, or upkeep() would still see the old code.
    Ended m_ended;
    // Succeeds only when the start-up went through: no end requested and the connection left open.
    bool upkeep();
};

void TestDatabase::init()
{
    m_env = new TestEnv;
    // Every test starts from the delivered database, not from what an earlier test changed.
    m_db = m_env->installDeliveredDb();
    // Held at 10:00 on kToday until cleanup resets it. otherYearsTablesStay moves it forward to a
    // new year.
    Clock::setFixed(QDateTime(kToday, QTime(10, 0)));
    m_ended = {};
    // The lambda captures this and writes into m_ended, so it is installed anew for each test
    // together with the reset of m_ended.
    setProgramTerminator([this](int code) { m_ended.code = code; });
}

void TestDatabase::cleanup()
{
    // The shared connection is closed before the environment it was opened in is deleted.
    KabuDatabase::close();
    Clock::reset();
    delete m_env;
    m_env = nullptr;
}

bool TestDatabase::upkeep()
{
    // Check_Database either leaves the connection open or calls the terminator. Both conditions
    // are checked because the recorded terminator does not stop execution.
    Check_Database();
    return m_ended.code == -1 && KabuDBIsOpen();
}

// The import's record as an older copy made it (four fields) gets the later
// ones at the start-up, each allowing Null: a row the older copy adds, of
// its four fields, still goes in.
void TestDatabase::anOlderImportRecordGetsItsLaterFields()
{
    // First start on the delivered file, so the import record exists in its current shape before
    // it is replaced.
    QVERIFY(upkeep());
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DROP TABLE IMPORT_FILE")));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("CREATE TABLE IMPORT_FILE (FILE_ID TEXT NOT NULL, STATE TEXT, "
                                                    "YEAR INTEGER, DAYS TEXT)")));
    // Second start, now against the four-field table.
    QVERIFY(upkeep());
    // The later fields are appended after the four older ones, in this order, rather than the
    // table being rebuilt.
    QCOMPARE(fieldsOf("IMPORT_FILE"), QStringList({"FILE_ID", "STATE", "YEAR", "DAYS", "DIGEST", "SEEN", "OWED"}));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO IMPORT_FILE (FILE_ID, STATE, YEAR, DAYS) "
                                                    "VALUES ('2049:1234', '10:1.000000000:1.000000000', 2003, '')")));
}

void TestDatabase::deliveredDatabaseGetsEveryTable()
{
    // The start-up adds its tables to those the delivered file already carries, such as COMPANY,
    // URL, TARGET, Gyousyu and MYSTOCK.
    QVERIFY(upkeep());
    const QStringList tables = Database::tables(KabuDB());
    // Each name is checked on its own, so a failure message names the missing table.
    for (const char *t : {"ZARABA", "ZARABA_NEW", "IMPORT_YMD", "PRICE_LIST2003", "PRICE_LIST_WEEK", "SHIHYOU",
                          "BRAIN_KIND", "BRAIN_DATA", "COMPANY", "URL", "TARGET", "Gyousyu", "MYSTOCK"})
        QVERIFY2(tables.contains(QString::fromLatin1(t)), t);
    // Created in the order the start-up makes them, after the delivered
    // ones; the import's record of its files beside its log last.
    const int first = int(tables.indexOf(QStringLiteral("ZARABA")));
    // Everything from ZARABA onward is the start-up's own output. The delivered tables come before
    // it in the list.
    QCOMPARE(tables.mid(first),
             QStringList({"ZARABA", "ZARABA_NEW", "IMPORT_YMD", "PRICE_LIST2003", "PRICE_LIST_WEEK", "SHIHYOU",
                          "BRAIN_KIND", "BRAIN_DATA", "IMPORT_FILE"}));

    QCOMPARE(fieldsOf("ZARABA"), QStringList({"SCODE", "TIME", "WEB_TIME", "S_PRICE", "E_PRICE", "MAKE_STOCK",
                                              "DATE", "YES", "STOCK", "STT", "HI", "LOW", "KAI", "YARI", "RITU"}));
    QCOMPARE(fieldsOf("ZARABA_NEW"), fieldsOf("ZARABA"));
    QCOMPARE(fieldsOf("IMPORT_YMD"), QStringList({"YMD", "MARKET", "SUCCESS"}));
    QCOMPARE(fieldsOf("PRICE_LIST2003"),
             QStringList({"YMD", "Scode", "Name", "Market", "GyouID", "Gakumen", "Stt", "Hi", "Low", "End", "Yes",
                          "Stock", "Kenri", "Yhi", "Yhmd", "Yli", "Ylmd", "Ritu"}));
    QCOMPARE(fieldsOf("PRICE_LIST_WEEK"),
             QStringList({"YMD_FROM", "YMD_TO", "Scode", "Name", "Stt", "Hi", "Low", "End", "Stock"}));
    QCOMPARE(fieldsOf("SHIHYOU"), QStringList({"SCODE", "STOCKS", "TOTAL_PRICE", "HPY", "HAI", "HPP", "PER", "EPS",
                                               "PBR", "BPS", "YRO", "ROE", "ROA", "AEPS", "SEPS", "GAK", "UPDATE"}));
    // Only the width and one position of BRAIN_KIND are pinned: the thirteenth field (index 12) is
    // VALUE_U.
    QCOMPARE(fieldsOf("BRAIN_KIND").size(), 15);
    QCOMPARE(fieldsOf("BRAIN_KIND").at(12), QStringLiteral("VALUE_U"));
    const QStringList brainData = fieldsOf("BRAIN_DATA");
    // Seven leading fields plus VALUE0 through VALUE30 (31 values) gives 38.
    QCOMPARE(brainData.size(), 38);
    QCOMPARE(brainData.mid(0, 8), QStringList({"YMD", "SCODE", "GYOUID", "STT", "HI", "LOW", "END", "VALUE0"}));
    QCOMPARE(brainData.last(), QStringLiteral("VALUE30"));

    // A second start finds everything in place and changes nothing.
    KabuDatabase::close();
    // Reopening through the upkeep again. An identical list, order included, shows no table was
    // added, dropped or renamed.
    QVERIFY(upkeep());
    QCOMPARE(Database::tables(KabuDB()), tables);
}

void TestDatabase::keysAndIndexNames()
{
    QVERIFY(upkeep());
    // Each year's price table has a primary key named <table>_PK, plus IDX_YMD_ and IDX_SCODE_
    // indexes built from the table name.
    QCOMPARE(Database::indexes(KabuDB(), "PRICE_LIST2003"),
             QStringList({"PRICE_LIST2003_PK", "IDX_YMD_PRICE_LIST2003", "IDX_SCODE_PRICE_LIST2003"}));
    QCOMPARE(Database::indexes(KabuDB(), "PRICE_LIST_WEEK"),
             QStringList({"PRICE_LIST_WEEK_PK", "IDX_YMD_F_PRICE_LIST_WEEK", "IDX_YMD_T_PRICE_LIST_WEEK",
                          "IDX_SCODE_PRICE_LIST_WEEK"}));
    QCOMPARE(Database::indexes(KabuDB(), "SHIHYOU"), QStringList({"SHIHYOU_PK"}));
    QCOMPARE(Database::indexes(KabuDB(), "BRAIN_KIND"), QStringList({"BRAIN_KIND_PK"}));
    // The two tables without any index are the ones that accept repeated rows below.
    QVERIFY(Database::indexes(KabuDB(), "ZARABA").isEmpty());
    QVERIFY(Database::indexes(KabuDB(), "BRAIN_DATA").isEmpty());

    // Keys are unique; ZARABA takes several rows of one stock.
    const QString row = "INSERT INTO PRICE_LIST2003 (YMD, Scode, Yes) VALUES ('2003-03-04', '7203', '+10')";
    // The first row goes in and the identical second is refused.
    QVERIFY(Database::exec(KabuDB(), row));
    QVERIFY(!Database::exec(KabuDB(), row));
    // The third row differs only in Yes and is still refused. Yes is not part of the key; YMD plus
    // Scode is.
    QVERIFY(!Database::exec(KabuDB(), "INSERT INTO PRICE_LIST2003 (YMD, Scode, Yes) VALUES ('2003-03-04', '7203', '0')"));
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO SHIHYOU (SCODE) VALUES ('7203')"));
    QVERIFY(!Database::exec(KabuDB(), "INSERT INTO SHIHYOU (SCODE) VALUES ('7203')"));
    // Two identical ZARABA rows are both accepted, because ZARABA has no key.
    for (int i = 0; i < 2; ++i)
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE, \"DATE\") VALUES ('7203', '2003-03-05')"));
}

void TestDatabase::fieldTypesRefuseWhatTheEngineRefuses_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");
    // Yes refuses an empty text, while the next row shows that Kenri, Yhmd, Ylmd and the other
    // texts accept it.
    QTest::newRow("Yes refuses empty") << "INSERT INTO PRICE_LIST2003 (YMD, Scode, Yes) VALUES ('2003-01-06', '1', '')" << false;
    QTest::newRow("Kenri takes empty") << "INSERT INTO PRICE_LIST2003 (YMD, Scode, Yes, Kenri, Yhmd, Ylmd, Gakumen, Market, GyouID, Name) VALUES ('2003-01-06', '', '0', '', '', '', '', '', '', '')" << true;
    QTest::newRow("VALUE_U refuses empty") << "INSERT INTO BRAIN_KIND (BRAIN_INDEX, VALUE_U) VALUES (1, '')" << false;
    // Six characters is one over the SCODE limit; the next row stores the five-character '12345'.
    QTest::newRow("code too long") << "INSERT INTO ZARABA (SCODE) VALUES ('123456')" << false;
    // Sixteen characters fill KAI exactly and are accepted.
    QTest::newRow("text at size") << "INSERT INTO ZARABA (SCODE, KAI) VALUES ('12345', '1234567890123456')" << true;
    // 32768 is one past the largest 16-bit value, 32767.
    QTest::newRow("Integer overflow") << "INSERT INTO BRAIN_KIND (BRAIN_INDEX, ROW_INDEX, VALUE_U) VALUES (2, 32768, 'x')" << false;
    // 2147483648 is one past the largest 32-bit value.
    QTest::newRow("Long overflow") << "INSERT INTO ZARABA (E_PRICE) VALUES (2147483648)" << false;
    // CHANGE takes only 1 or 0. TRUE is stored by SQLite as 1 and accepted in the next row, while
    // -1 is refused.
    QTest::newRow("Yes/No is 1 or 0") << "INSERT INTO BRAIN_KIND (BRAIN_INDEX, CHANGE, VALUE_U) VALUES (3, -1, 'x')" << false;
    QTest::newRow("Yes/No true") << "INSERT INTO BRAIN_KIND (BRAIN_INDEX, CHANGE, VALUE_U) VALUES (4, TRUE, 'x')" << true;
}

// Each row runs upkeep() first, so the constraints checked are those of the schema the start-up
// builds.
void TestDatabase::fieldTypesRefuseWhatTheEngineRefuses()
{
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    QVERIFY(upkeep());
    QCOMPARE(Database::exec(KabuDB(), sql), accepted);
}

void TestDatabase::zarabaWithoutSttIsRenewed()
{
    {
        // Opened without the upkeep, so the old shape can be planted before the start-up sees it.
        QVERIFY(KabuDatabase::open(m_db, nullptr));
        // A two-field ZARABA with no STT.
        QVERIFY(Database::exec(KabuDB(), "CREATE TABLE ZARABA (SCODE TEXT, \"DATE\" TEXT)"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA VALUES ('7203', '2003-03-05')"));
        KabuDatabase::close();
    }
    // The upkeep replaces a ZARABA lacking STT with the full 15-field table, and the planted row
    // goes with the old table.
    QVERIFY(upkeep());
    QCOMPARE(fieldsOf("ZARABA").size(), 15);
    QCOMPARE(count("SELECT count(*) FROM ZARABA"), 0);
}

void TestDatabase::zarabaWithMixedCaseSttIsKept()
{
    {
        QVERIFY(KabuDatabase::open(m_db, nullptr));
        // The table name is in lower case and Stt in mixed case. SQLite matches names without
        // regard to case.
        QVERIFY(Database::exec(KabuDB(), "CREATE TABLE zaraba (SCODE TEXT, \"DATE\" TEXT, Stt INTEGER)"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO zaraba VALUES ('7203', '2003-03-05', 1)"));
        KabuDatabase::close();
    }
    // Stt is taken as STT, so the table is kept in its three-field shape and its row survives.
    QVERIFY(upkeep());
    QCOMPARE(fieldsOf("ZARABA"), QStringList({"SCODE", "DATE", "Stt"}));
    QCOMPARE(count("SELECT count(*) FROM ZARABA"), 1);
}

void TestDatabase::lowerCaseYearTableCounts()
{
    {
        QVERIFY(KabuDatabase::open(m_db, nullptr));
        // The year table is planted under a lower-case name.
        QVERIFY(Database::exec(KabuDB(), "CREATE TABLE price_list2003 (YMD TEXT, Scode TEXT)"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO price_list2003 VALUES ('2003-03-04', '7203')"));
        KabuDatabase::close();
    }
    QVERIFY(upkeep());
    // The stored name keeps its lower case, so an exact-case lookup in the table list misses it.
    // The start-up did not create a second table beside it.
    QVERIFY(!Database::tables(KabuDB()).contains(QStringLiteral("PRICE_LIST2003")));
    QCOMPARE(fieldsOf("price_list2003"), QStringList({"YMD", "Scode"}));
    // SQLite resolves PRICE_LIST2003 to price_list2003, so the planted row is counted.
    QCOMPARE(count("SELECT count(*) FROM PRICE_LIST2003"), 1);
}

void TestDatabase::otherYearsTablesStay()
{
    QVERIFY(upkeep());
    // A row in the 2003 table on the last trading days of that year.
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO PRICE_LIST2003 (YMD, Scode, Yes) VALUES ('2003-12-30', '7203', '0')"));
    KabuDatabase::close();
    // The first start of a new year makes that year's table; last year's keeps its rows.
    Clock::setFixed(QDateTime(QDate(2004, 1, 5), QTime(8, 0)));
    QVERIFY(upkeep());
    // With the clock in 2004, the start-up creates PRICE_LIST2004 by the same naming.
    QVERIFY(Database::hasTable(KabuDB(), "PRICE_LIST2004"));
    QCOMPARE(count("SELECT count(*) FROM PRICE_LIST2003"), 1);
}

void TestDatabase::purgeKeepsTodayAndUndated()
{
    QVERIFY(upkeep());
    // Both tables receive the same four rows: yesterday, today, tomorrow, and a Null date.
    for (const char *table : {"ZARABA", "ZARABA_NEW"}) {
        const QString sql = QStringLiteral("INSERT INTO %1 (SCODE, \"DATE\") VALUES (?, ?)").arg(table);
        QVERIFY(Database::exec(KabuDB(), sql, {"yday", "2003-03-04"}));
        QVERIFY(Database::exec(KabuDB(), sql, {"today", "2003-03-05"}));
        QVERIFY(Database::exec(KabuDB(), sql, {"tmrw", "2003-03-06"}));
        // A QVariant of QString type with no value binds SQL Null, not an empty text.
        QVERIFY(Database::exec(KabuDB(), sql, {"none", QVariant(QMetaType(QMetaType::QString))}));
    }
    KabuDatabase::close();
    // The purge runs at this start, with the clock still on kToday.
    QVERIFY(upkeep());
    for (const char *table : {"ZARABA", "ZARABA_NEW"}) {
        QSqlQuery q(KabuDB());
        // Ordering by SCODE makes "none" sort before "today", so the expected list has a fixed
        // order.
        QVERIFY(Database::exec(q, QStringLiteral("SELECT SCODE FROM %1 ORDER BY SCODE").arg(table)));
        QStringList left;
        while (q.next())
            left << q.value(0).toString();
        // Both yesterday's and tomorrow's rows go. Only rows dated today and rows without a date
        // stay.
        QCOMPARE(left, QStringList({"none", "today"}));
    }
}

void TestDatabase::viewsAreRewritten()
{
    {
        // Stale stored queries of another shape, in another letter case.
        QVERIFY(KabuDatabase::open(m_db, nullptr));
        // The planted views have the right names in a different letter case and a one-column body.
        QVERIFY(Database::exec(KabuDB(), "CREATE VIEW VEWDATA AS SELECT 1 AS X"));
        QVERIFY(Database::exec(KabuDB(), "CREATE VIEW daytrade AS SELECT 2 AS X"));
        KabuDatabase::close();
    }
    QVERIFY(upkeep());
    // The stale views are replaced under the program's own letter case, and ZARABA_NOW is added,
    // in this order.
    QCOMPARE(Database::views(KabuDB()), QStringList({"VewData", "DayTrade", "ZARABA_NOW"}));
    // Each rewritten view is checked by a column the stale one lacked.
    QVERIFY(Database::fields(KabuDB(), "VewData").contains("URL1"));
    QVERIFY(Database::fields(KabuDB(), "DayTrade").contains("WEB_TIME"));
}

void TestDatabase::oldZarabaNewWithoutSttStillStarts()
{
    {
        QVERIFY(KabuDatabase::open(m_db, nullptr));
        // ZARABA_NEW without STT. Unlike ZARABA, it is not renewed.
        QVERIFY(Database::exec(KabuDB(), "CREATE TABLE ZARABA_NEW (SCODE TEXT, \"DATE\" TEXT, E_PRICE INTEGER)"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA_NEW VALUES ('7203', '2003-03-05', 2600)"));
        KabuDatabase::close();
    }
    // The old latest-quote table is kept as it is; the start goes on.
    QVERIFY(upkeep());
    // Fields and the row are as planted.
    QCOMPARE(fieldsOf("ZARABA_NEW"), QStringList({"SCODE", "DATE", "E_PRICE"}));
    QCOMPARE(count("SELECT count(*) FROM ZARABA_NEW"), 1);
    QCOMPARE(Database::views(KabuDB()), QStringList({"VewData", "DayTrade", "ZARABA_NOW"}));
    // VewData still gives one row per COMPANY row on top of the old table.
    QCOMPARE(count("SELECT count(*) FROM VEWDATA"), count("SELECT count(*) FROM COMPANY"));
}

void TestDatabase::failedQueryLeavesEveryQueryAsItWasAndNextStartRecovers()
{
    QVERIFY(upkeep());
    // With TARGET renamed, the view rewrite at the next start cannot succeed.
    QVERIFY(Database::exec(KabuDB(), "ALTER TABLE TARGET RENAME TO TARGET_AWAY"));
    KabuDatabase::close();

    // VewData cannot be made without TARGET: the message, and the end.
    ModalAnswer::clickButton(QStringLiteral("OK"));
    // Called directly rather than through upkeep(), because a failure is expected here.
    Check_Database();
    QCOMPARE(m_ended.code, 1);
    // Exactly one message is shown for the failure.
    QCOMPARE(ModalAnswer::takeSeen().size(), 1);
    m_ended = {};
    // Opened without the upkeep, to inspect what the failed start left.
    QVERIFY(KabuDatabase::open(m_db, nullptr));
    // The upkeep is one unit: every query stays as it was, VewData with the
    // trigger that writes through it.
    QCOMPARE(Database::views(KabuDB()), QStringList({"VewData", "DayTrade", "ZARABA_NOW"}));
    // The write-through trigger on VewData is still stored, so the failed rewrite was undone as a
    // whole.
    QCOMPARE(count("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = 'VewData_Update'"), 1);
    // TARGET is restored before the next start.
    QVERIFY(Database::exec(KabuDB(), "ALTER TABLE TARGET_AWAY RENAME TO TARGET"));
    KabuDatabase::close();

    // With the table back, the next start writes all three again.
    QVERIFY(upkeep());
    QStringList views = Database::views(KabuDB());
    // Compared sorted, so only the set of views is checked after the rewrite.
    views.sort();
    QCOMPARE(views, QStringList({"DayTrade", "VewData", "ZARABA_NOW"}));
    QCOMPARE(count("SELECT count(*) FROM VEWDATA"), count("SELECT count(*) FROM COMPANY"));
}

void TestDatabase::deliveredStockMaster()
{
    // Opened without the upkeep: this checks the file exactly as delivered.
    QVERIFY(KabuDatabase::open(m_db, nullptr));
    QCOMPARE(fieldsOf("MYSTOCK"),
             QStringList({"SCODE", "ORDERCOUNT", "KYMD", "UYMD", "URIKAI", "KAINE", "URINE", "ORDER", "SASHI", "MANY",
                          "KHIYOU", "UHIYOU", "KTESUURYOU", "UTESUURYOU", "TAXSELECT", "TAXYUUKA", "TAXMARKET",
                          "TARGET", "SONEKI", "NENRI", "RIEKIRITSU"}));
    QCOMPARE(count("SELECT count(*) FROM MYSTOCK"), 0);
    // A trade goes in by position; its code and number are its key.
    const QString trade = "INSERT INTO MYSTOCK VALUES ('7203', 1, '2003/03/05', '//', 0, 2600, 0, 1, 2600, 100, "
                          "260000, 0, 1000, 0, 0, 0, 0, 2800, 0, 0.5, 1.25)";
    // The 21 values are given by position in the table's field order. The repeat with the same
    // code and number is refused.
    QVERIFY(Database::exec(KabuDB(), trade));
    QVERIFY(!Database::exec(KabuDB(), trade));
    // COMPANY, URL and TARGET each carry exactly one index.
    for (const char *t : {"COMPANY", "URL", "TARGET"})
        QCOMPARE(Database::indexes(KabuDB(), t).size(), 1);

    // Every stock is in COMPANY and URL under one code, in a known industry, with
    // its quote page addressed as the registration wizard builds it.
    QCOMPARE(count("SELECT count(*) FROM COMPANY c LEFT JOIN URL u ON u.SCODE = c.SCODE "
                   "LEFT JOIN Gyousyu g ON g.GyouID = c.GYOUID WHERE u.SCODE IS NULL OR g.GyouID IS NULL "
                   "OR u.NAME IS NOT c.NAME OR length(c.SCODE) <> 4"),
             0);
    // Exactly one URL row has no COMPANY row; the index row checked at the end is the one
    // expected.
    QCOMPARE(count("SELECT count(*) FROM URL WHERE SCODE NOT IN (SELECT SCODE FROM COMPANY)"), 1);
    QSqlQuery q(KabuDB());
    // Column 8 sums the section flags ONE, TWO, NEWTWO and TENTO. Each stock must be in exactly
    // one section.
    QVERIFY(Database::exec(q, "SELECT c.SCODE, u.URL1, c.TOKYO, c.OSAKA, c.NAGOYA, c.FUKUOKA, c.NEWTWO, c.TENTO, "
                              "c.ONE + c.TWO + c.NEWTWO + c.TENTO FROM COMPANY c JOIN URL u ON u.SCODE = c.SCODE"));
    int stocks = 0;
    while (q.next()) {
        ++stocks;
        const QString code = q.value(0).toString();
        // The suffix is chosen in priority order: TENTO gives ".Q"; then TOKYO ".T"; then OSAKA
        // ".J" with NEWTWO or ".O" without; then NAGOYA ".N", then FUKUOKA ".F"; with no market
        // flag it stays ".T". For example, a stock with OSAKA=1 and NEWTWO=1 and TENTO=0 expects
        // ".J".
        QString suffix = ".T";
        if (q.value(7).toInt())
            suffix = ".Q";
        else if (q.value(2).toInt())
            suffix = ".T";
        else if (q.value(3).toInt())
            suffix = q.value(6).toInt() ? ".J" : ".O";
        else if (q.value(4).toInt())
            suffix = ".N";
        else if (q.value(5).toInt())
            suffix = ".F";
        QCOMPARE(q.value(1).toString(), "http://quote.yahoo.co.jp/quotes?symbols=" + code + suffix + "&detailed=3m");
        QCOMPARE(q.value(8).toInt(), 1); // one market section
    }
    // The delivered register holds at least 30 stocks.
    QVERIFY(stocks >= 30);
    // The Nikkei index's own row.
    QCOMPARE(Database::scalar(KabuDB(), "SELECT URL1 FROM URL WHERE SCODE='0000'").toString(),
             QStringLiteral("http://quote.yahoo.co.jp/quotes?symbols=998407.O&detailed=3m"));
}

void TestDatabase::deliveredIndustriesMatchTheListPages_data()
{
    // The industry numbers the closing-price list pages are stored under, with
    // a stock of each group in the delivered register.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("fishery") << 1 << "水産・農林業" << "1332";
    QTest::newRow("mining") << 2 << "鉱業" << "1605";
    QTest::newRow("construction") << 3 << "建設業" << "1801";
    QTest::newRow("foods") << 4 << "食料品" << "2914";
    QTest::newRow("chemicals and pharmaceuticals") << 7 << "化学・医薬品" << "4502";
    QTest::newRow("oil") << 8 << "石油・石炭製品" << "5020";
    QTest::newRow("metal products") << 13 << "金属製品" << "5938";
    QTest::newRow("electric appliances") << 15 << "電気機器" << "6758";
    QTest::newRow("other products") << 18 << "その他製品" << "7974";
    QTest::newRow("wholesale and retail") << 19 << "卸売・小売業" << "8058";
    QTest::newRow("finance") << 20 << "銀行・証券・保険・その他金融" << "8766";
    QTest::newRow("land transport") << 22 << "陸運業" << "9020";
    QTest::newRow("warehousing") << 25 << "倉庫・運輸関連業" << "9301";
    QTest::newRow("communication") << 26 << "通信業" << "9432";
    QTest::newRow("power and gas") << 27 << "電気・ガス業" << "9531";
    QTest::newRow("services") << 28 << "サービス業" << "4661";
    // The last two groups have no stock in the register, so the empty code skips the COMPANY
    // check.
    QTest::newRow("being delisted") << 29 << "整理銘柄" << "";
    QTest::newRow("foreign") << 30 << "外国株" << "";
}

void TestDatabase::deliveredIndustriesMatchTheListPages()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, code);
    // Opened without the upkeep: the delivered industry table is checked as shipped.
    QVERIFY(KabuDatabase::open(m_db, nullptr));
    // 1 to 30 without gaps.
    QCOMPARE(count("SELECT count(DISTINCT GyouID) FROM Gyousyu WHERE GyouID BETWEEN 1 AND 30"), 30);
    QCOMPARE(count("SELECT count(*) FROM Gyousyu"), 30);
    // The stored name for the id must match the name the list pages use.
    QCOMPARE(Database::scalar(KabuDB(), "SELECT GyouNam FROM Gyousyu WHERE GyouID=?", {id}).toString(), name);
    // Here count() reads the stock's GYOUID value, not a row count.
    if (!code.isEmpty())
        QCOMPARE(count("SELECT GYOUID FROM COMPANY WHERE SCODE=?", {code}), id);
}

void TestDatabase::viewColumnsAndJoins()
{
    QVERIFY(upkeep());
    QCOMPARE(fieldsOf("VewData"),
             QStringList({"SCODE", "NAME", "GYOUID", "URL1", "GYOUNAM", "CHACE", "HEIGHT", "LOW", "TOKYO", "OSAKA",
                          "NAGOYA", "SAPPORO", "NIIGATA", "KYOTO", "HIROSHIMA", "FUKUOKA", "LOW_2", "ONE", "TWO",
                          "NEWTWO", "TENTO"}));
    // Both joined tables contribute a LOW column. The view names them "TARGET.LOW" and
    // "ZARABA_NEW.LOW" so neither hides the other.
    QCOMPARE(fieldsOf("DayTrade"),
             QStringList({"SCODE", "NAME", "GYOUID", "URL1", "CHACE", "HEIGHT", "TARGET.LOW", "ONE", "TWO", "NEWTWO",
                          "TENTO", "TIME", "WEB_TIME", "S_PRICE", "E_PRICE", "MAKE_STOCK", "DATE", "YES", "STOCK",
                          "STT", "HI", "ZARABA_NEW.LOW", "KAI", "YARI", "RITU"}));
    // Only the width of ZARABA_NOW is pinned: 31 columns.
    QCOMPARE(fieldsOf("ZARABA_NOW").size(), 31);

    // One row per COMPANY stock; a stock without a TARGET row has Null targets.
    QCOMPARE(count("SELECT count(*) FROM VEWDATA"), count("SELECT count(*) FROM COMPANY"));
    QCOMPARE(count("SELECT count(*) FROM DAYTRADE"), count("SELECT count(*) FROM COMPANY"));
    QSqlQuery q(KabuDB());
    QVERIFY(Database::exec(q, "SELECT * FROM VEWDATA WHERE SCODE = ?", {"7203"}));
    QVERIFY(q.next());
    QCOMPARE(q.value("NAME").toString(), QStringLiteral("トヨタ自動車"));
    QCOMPARE(q.value("GYOUNAM").toString(), QStringLiteral("輸送用機器"));
    // TARGET is still empty, so HEIGHT is Null.
    QVERIFY(q.value("HEIGHT").isNull());
    QCOMPARE(q.value("ONE").toInt(), 1);

    // The target low and the quote low stay apart in DayTrade.
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('7203', 3000, 2000)"));
    // The quote row is dated today, so ZARABA_NOW has exactly one row to show below.
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA_NEW (SCODE, \"DATE\", LOW, E_PRICE) VALUES ('7203', '2003-03-05', 2500, 2600)"));
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO SHIHYOU (SCODE, PER) VALUES ('7203', 12.5)"));
    QVERIFY(Database::exec(q, "SELECT * FROM DayTrade WHERE SCODE = ?", {"7203"}));
    QVERIFY(q.next());
    // Both lows are read through their qualified names: 2000 from TARGET and 2500 from ZARABA_NEW.
    QCOMPARE(q.value("TARGET.LOW").toInt(), 2000);
    QCOMPARE(q.value("ZARABA_NEW.LOW").toInt(), 2500);
    QCOMPARE(q.value("E_PRICE").toInt(), 2600);
    QCOMPARE(count("SELECT count(*) FROM ZARABA_NOW"), 1);
}

void TestDatabase::vewDataIsWrittenThrough()
{
    QVERIFY(upkeep());
    // The update on the view reaches URL through the stored trigger.
    QVERIFY(Database::exec(KabuDB(), "UPDATE VEWDATA SET CHACE=1 WHERE SCODE=?", {"7203"}));
    QCOMPARE(count("SELECT CHACE FROM URL WHERE SCODE='7203'"), 1);
    QCOMPARE(count("SELECT count(*) FROM URL WHERE CHACE=1"), 1);
    // Setting only CHACE creates no TARGET row.
    QCOMPARE(count("SELECT count(*) FROM TARGET"), 0);

    // Targets land in TARGET; a stock without a row gets one, a second write edits it.
    QVERIFY(Database::exec(KabuDB(), "UPDATE VEWDATA SET HEIGHT=?, LOW=? WHERE SCODE=?", {3100, 2900, "6758"}));
    QVERIFY(Database::exec(KabuDB(), "UPDATE VEWDATA SET HEIGHT=? WHERE SCODE=?", {3200, "6758"}));
    QCOMPARE(count("SELECT count(*) FROM TARGET WHERE SCODE='6758'"), 1);
    QCOMPARE(count("SELECT HEIGHT FROM TARGET WHERE SCODE='6758'"), 3200);
    QCOMPARE(count("SELECT LOW FROM TARGET WHERE SCODE='6758'"), 2900);

    // With no WHERE clause, every URL row's CHACE is cleared.
    QVERIFY(Database::exec(KabuDB(), "UPDATE VEWDATA SET CHACE=FALSE"));
    QCOMPARE(count("SELECT count(*) FROM URL WHERE CHACE=1"), 0);
}

void TestDatabase::createPriceListIsQuietAndAddsMissingIndex()
{
    QVERIFY(upkeep());
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO PRICE_LIST2003 (YMD, Scode, Yes) VALUES ('2003-03-04', '7203', '0')"));
    // One of the year table's indexes is dropped while the table keeps a row.
    QVERIFY(Database::exec(KabuDB(), "DROP INDEX IDX_SCODE_PRICE_LIST2003"));
    // Running Create_PriceList on the existing table restores the index and leaves the row in
    // place.
    Create_PriceList(KabuDB(), "PRICE_LIST2003");
    QCOMPARE(Database::indexes(KabuDB(), "PRICE_LIST2003"),
             QStringList({"PRICE_LIST2003_PK", "IDX_YMD_PRICE_LIST2003", "IDX_SCODE_PRICE_LIST2003"}));
    QCOMPARE(count("SELECT count(*) FROM PRICE_LIST2003"), 1);

    // A name for another year creates that table with the same key and index naming.
    Create_PriceList(KabuDB(), "PRICE_LIST1999");
    QCOMPARE(Database::indexes(KabuDB(), "PRICE_LIST1999"),
             QStringList({"PRICE_LIST1999_PK", "IDX_YMD_PRICE_LIST1999", "IDX_SCODE_PRICE_LIST1999"}));

    // A closed database: nothing happens, nothing is reported.
    Create_PriceList(QSqlDatabase(), "PRICE_LIST2000");
}

void TestDatabase::createPriceListRefusesOtherNames()
{
    QVERIFY(upkeep());
    const QStringList before = Database::tables(KabuDB());
    // The names tried are a two-digit year, a valid name followed by another statement, an
    // unrelated existing table, and a five-digit year. None of them may change anything.
    for (const char *name : {"PRICE_LIST03", "PRICE_LIST2003; DROP TABLE URL", "URL", "PRICE_LIST20031"})
        Create_PriceList(KabuDB(), QString::fromLatin1(name));
    // The exact table list is unchanged, order included.
    QCOMPARE(Database::tables(KabuDB()), before);
}

void TestDatabase::statementBindsTextsWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("code") << QStringLiteral("7203");
    QTest::newRow("empty") << QString(QLatin1String(""));
    // Lengths either side of 64 characters.
    QTest::newRow("64 plain") << QString(64, QLatin1Char('x'));
    QTest::newRow("65 plain") << QString(65, QLatin1Char('y'));
    // Three characters with a NUL in the middle. The whole text must be bound, not cut at the NUL.
    QTest::newRow("inner NUL") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("Japanese") << QString::fromUtf8("トヨタ");
    // Plain ASCII digits and a comma followed by half-width katakana.
    QTest::newRow("plain then half-width") << QString::fromUtf8("3,440ｶｲ");
    // A null QString must bind SQL Null, which typeof reports as 'null'.
    QTest::newRow("null") << QString();
}

void TestDatabase::statementBindsTextsWhole()
{
    QFETCH(QString, text);
    QVERIFY(upkeep());
    // The query returns the bound value, its SQLite type, and its length in bytes, obtained by
    // casting it to a blob.
    Database::Statement q(KabuDB(), QStringLiteral("SELECT ?1, typeof(?1), length(CAST(?1 AS BLOB))"));
    QVERIFY(q.isValid());
    q.bind(1, text);
    QVERIFY(q.next());
    QCOMPARE(q.text(1), text.isNull() ? QStringLiteral("null") : QStringLiteral("text"));
    QCOMPARE(q.text(0), text);
    if (!text.isNull())
        QCOMPARE(q.int64(2), text.toUtf8().size());
}

void TestDatabase::transactionsNestAndRollBack()
{
    QVERIFY(upkeep());
    {
        // The helper begins on construction, and leaving the scope without a commit rolls it back.
        Database::Transaction tx(KabuDB());
        QVERIFY(tx.active());
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9999')"));
    } // not committed: gone
    QCOMPARE(count("SELECT count(*) FROM ZARABA WHERE SCODE='9999'"), 0);

    // Inside the workspace's transaction a table is made with its key, then all of it is rolled back.
    QVERIFY(KabuWS().BeginTrans());
    QVERIFY(Schema::createTable(KabuDB(), Tables::priceList("PRICE_LIST1998")));
    QVERIFY(Database::hasTable(KabuDB(), "PRICE_LIST1998"));
    KabuWS().Rollback();
    QVERIFY(!Database::hasTable(KabuDB(), "PRICE_LIST1998"));

    // The commit path: the row stays.
    QVERIFY(KabuWS().BeginTrans());
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9998')"));
    QVERIFY(KabuWS().CommitTrans());
    QCOMPARE(count("SELECT count(*) FROM ZARABA WHERE SCODE='9998'"), 1);
}

void TestDatabase::workspaceAndHelperNestEitherWay()
{
    QVERIFY(upkeep());
    // The workspace's transaction inside the helper's: both levels work, the
    // outer one's rollback takes the inner commit with it.
    {
        Database::Transaction tx(KabuDB());
        QVERIFY(tx.active());
        QVERIFY(KabuWS().BeginTrans());
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9001')"));
        // The inner commit ends only the inner level; the row is visible while the outer level is
        // still open.
        QVERIFY(KabuWS().CommitTrans());
        QCOMPARE(count("SELECT count(*) FROM ZARABA WHERE SCODE='9001'"), 1);
    }
    // The outer helper leaves its scope uncommitted, and the inner commit is undone with it.
    QCOMPARE(count("SELECT count(*) FROM ZARABA WHERE SCODE='9001'"), 0);

    // The helper inside the workspace's transaction: the inner level rolled
    // back alone, the outer one kept.
    QVERIFY(KabuWS().BeginTrans());
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9002')"));
    {
        // This helper nests inside the workspace's transaction and rolls back alone when it leaves
        // its scope.
        Database::Transaction tx(KabuDB());
        QVERIFY(tx.active());
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9003')"));
    }
    QVERIFY(KabuWS().CommitTrans());
    // Of the two rows, only 9002 from the outer level remains, so the count is 1.
    QCOMPARE(count("SELECT count(*) FROM ZARABA WHERE SCODE IN ('9002', '9003')"), 1);
    // After the outer commit, no level is counted.
    QCOMPARE(Database::transactionDepth(KabuDB()), 0);
    // Nothing open: nothing to commit.
    QVERIFY(!KabuWS().CommitTrans());
}

void TestDatabase::engineRollbackInsideAnInnerLevelEndsTheUnit_data()
{
    // How the unit's next write reaches the engine once the engine has undone it.
    QTest::addColumn<QString>("path");
    // Each row names one route for the unit's next write, chosen in the test below.
    QTest::newRow("statement through the layer") << "exec";
    QTest::newRow("prepared statement") << "statement";
    QTest::newRow("straight on the engine") << "engine";
    QTest::newRow("engine transaction of its own") << "engine transaction";
    QTest::newRow("savepoint on the engine") << "engine savepoint";
}

// A full disk inside the innermost of three levels: the engine undoes the
// whole transaction. The unit is over: every level fails, no later write of
// it is stored whichever way it goes, the disk is what the user is told, and
// the next units, nested or not, work again once there is room.
void TestDatabase::engineRollbackInsideAnInnerLevelEndsTheUnit()
{
    QFETCH(QString, path);
    QVERIFY(upkeep());
    const QSqlDatabase db = KabuDB();
    // The raw engine handle is used to read SQLite's autocommit state and to write past the layer.
    sqlite3 *h = Database::handle(db);
    QVERIFY(Database::exec(db, "CREATE TABLE unit (n INTEGER, b BLOB)"));
    // The disk is filled so a large write can no longer be stored.
    QVERIFY(FullDisk::fill(db) > 0);
    const QString full = QStringLiteral("ディスクの空き容量が足りないため、データベースに書き込めません。");

    // Three levels are opened: the workspace's, the helper's, and a bare begin.
    QVERIFY(KabuWS().BeginTrans());
    QVERIFY(Database::exec(db, "INSERT INTO unit VALUES (1, NULL)"));
    Database::Transaction middle(db);
    QVERIFY(middle.active());
    QVERIFY(Database::begin(db));
    QString error;
    // A 200000-byte zero blob needs more room than is left.
    QVERIFY(!Database::exec(db, "INSERT INTO unit VALUES (2, zeroblob(200000))", {}, &error));
    QVERIFY2(Database::lastFailure(db).full(), qPrintable(error));
    // A true autocommit means SQLite has rolled back the whole transaction, not only the failed
    // statement.
    QVERIFY(sqlite3_get_autocommit(h)); // the engine undid the unit, not the statement alone

    // The innermost commit fails with the full-disk cause, yet the failed commit still closes that
    // level, leaving the two outer ones counted. A new begin is refused and does not add one.
    QVERIFY(!Database::commit(db, &error));
    QVERIFY2(error.contains("full"), qPrintable(error));
    QCOMPARE(Database::transactionDepth(db), 2);
    QVERIFY(!Database::begin(db, &error));
    QVERIFY2(error.contains("full"), qPrintable(error));
    QCOMPARE(Database::transactionDepth(db), 2);
    // A caller clearing the failure to watch its next write still sees why.
    Database::clearFailure(db);
    QVERIFY(Database::lastFailure(db).full());

    const char *row = "INSERT INTO unit VALUES (5000, NULL)";
    bool written = true;
    if (path == "exec") {
        written = Database::exec(db, QString::fromLatin1(row));
    } else if (path == "statement") {
        Database::Statement insert(db, QString::fromLatin1(row));
        QVERIFY(insert.isValid());
        written = insert.run();
    } else {
        // The raw routes send the row alone, wrapped in a BEGIN IMMEDIATE and COMMIT, or wrapped
        // in a savepoint that is released.
        const QByteArray sql = path == "engine" ? QByteArray(row)
                               : path == "engine transaction"
                                   ? "BEGIN IMMEDIATE; " + QByteArray(row) + "; COMMIT"
                                   : "SAVEPOINT w; " + QByteArray(row) + "; RELEASE w";
        written = sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // A transaction of its own that could not commit is undone, not left open.
        if (!sqlite3_get_autocommit(h))
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Whichever route was taken, the row must not be stored.
    QVERIFY(!written);

    // Both outer levels refuse to commit. The workspace's Rollback then finds nothing open, and
    // the layer's depth is back to 0.
    QVERIFY(!middle.commit());
    QVERIFY(!KabuWS().CommitTrans());
    KabuWS().Rollback(); // nothing open any more: harmless
    QCOMPARE(Database::transactionDepth(db), 0);
    const Database::Failure why = Database::lastFailure(db);
    QVERIFY2(why.full(), qPrintable(why.text));
    // failureText maps the cause to the message held in full.
    QCOMPARE(Database::failureText(why), full);
    // Neither the first row nor the later one survives.
    QCOMPARE(count("SELECT count(*) FROM unit WHERE n IN (1, 5000)"), 0);
    QVERIFY(sqlite3_get_autocommit(h));

    // Room again: a nested unit, then a fresh one, each stored whole, and a
    // failure can be cleared as before.
    QVERIFY(FullDisk::makeRoom(db));
    Database::clearFailure(db);
    QVERIFY(!Database::lastFailure(db).any());
    {
        Database::Transaction outer(db);
        QVERIFY(outer.active());
        QVERIFY(Database::exec(db, "INSERT INTO unit VALUES (1, NULL)"));
        Database::Transaction inner(db);
        QVERIFY(inner.active());
        QVERIFY(Database::exec(db, "INSERT INTO unit VALUES (2, zeroblob(200000))"));
        QVERIFY(inner.commit());
        QVERIFY(outer.commit());
    }
    {
        Database::Transaction fresh(db);
        QVERIFY(fresh.active());
        QVERIFY(Database::exec(db, "INSERT INTO unit VALUES (5000, NULL)"));
        QVERIFY(fresh.commit());
    }
    // The three stored rows are 1, 2 and 5000 from the two new units.
    QCOMPARE(count("SELECT count(*) FROM unit"), 3);
    QVERIFY(!Database::lastFailure(db).any());
    QCOMPARE(Database::transactionDepth(db), 0);
}

// A read half-way through its rows and a write inside an open transaction,
// kept across a close (as a compaction during a run does): the connection
// really goes, the transaction with it, and the file is free again.
void TestDatabase::closeEndsLiveStatementsAndLetsGoOfTheFile()
{
    QVERIFY(upkeep());
    // The write-ahead log file sits beside the database while a connection has it open.
    const QString wal = m_db + QStringLiteral("-wal");
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9001')"));
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9002')"));
    Database::Statement read(KabuDB(), QStringLiteral("SELECT SCODE FROM ZARABA ORDER BY SCODE"));
    // The read is left part-way through its rows.
    QVERIFY(read.next());
    // A transaction is begun and a write is made inside it, then the connection is closed with
    // both still open.
    QVERIFY(Database::begin(KabuDB()));
    Database::Statement write(KabuDB(), QStringLiteral("INSERT INTO ZARABA (SCODE) VALUES (?)"));
    write.bind(1, QStringLiteral("9003"));
    QVERIFY(write.run());
    QVERIFY(QFile::exists(wal));

    KabuDatabase::close();
    // SQLite removes the WAL file when the last connection to the database closes, so its absence
    // shows the connection really went.
    QVERIFY(!QFile::exists(wal));
    // Both went with their connection; what is asked of them does nothing.
    for (Database::Statement *s : {&read, &write}) {
        QVERIFY(!s->isValid());
        s->bind(1, QStringLiteral("9004"));
        s->bind(1, qint64(4));
        s->bind(1, 4.5);
        s->bind(1, QVariant(4));
        s->bindNull(1);
        s->bindText(1, "9004", 4);
        QVERIFY(!s->run());
        QVERIFY(!s->next());
        s->reset();
        QCOMPARE(s->changes(), 0);
        QVERIFY(s->isNull(0));
        QVERIFY(!s->isText(0));
        QCOMPARE(s->int64(0), 0);
        QCOMPARE(s->text(0), QString());
        QVERIFY(s->column(0).type == Database::Statement::Type::Null);
        QCOMPARE(s->columnIndex("SCODE"), -1);
        // An error text is still available to explain why nothing happened.
        QVERIFY(!s->errorText().isEmpty());
    }

    // Opened again: the open transaction's row was undone, nothing is locked,
    // and a statement object is prepared anew as any other.
    QString error;
    QVERIFY2(KabuDatabase::open(m_db, &error), qPrintable(error));
    QCOMPARE(Database::transactionDepth(KabuDB()), 0);
    // The row written inside the uncommitted transaction is gone.
    QCOMPARE(count("SELECT count(*) FROM ZARABA WHERE SCODE = '9003'"), 0);
    QVERIFY2(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9005')", {}, &error), qPrintable(error));
    // prepare binds the existing statement object to the new connection.
    QVERIFY(write.prepare(KabuDB(), QStringLiteral("INSERT INTO ZARABA (SCODE) VALUES (?)")));
    write.bind(1, QStringLiteral("9006"));
    QVERIFY2(write.run(), qPrintable(write.errorText()));
    // The two rows stored before the close, plus the two written after reopening.
    QCOMPARE(count("SELECT count(*) FROM ZARABA WHERE SCODE IN ('9001', '9002', '9005', '9006')"), 4);
    KabuDatabase::close();
    QVERIFY(!QFile::exists(wal));
}

// A statement made straight on the engine, past the database layer, is the
// one thing a close cannot end: the close says so, and the connection goes
// as soon as that statement does.
void TestDatabase::closeOfAConnectionStillHeldEndsWithItsHolder()
{
    QVERIFY(upkeep());
    const QString wal = m_db + QStringLiteral("-wal");
    QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA (SCODE) VALUES ('9001')"));
    sqlite3_stmt *raw = nullptr;
    // Prepared directly on the handle, so the layer has no record of this statement.
    QCOMPARE(sqlite3_prepare_v2(Database::handle(KabuDB()), "SELECT 1", -1, &raw, nullptr), SQLITE_OK);
    QString error;
    // The close reports failure and names the unfinalized statement.
    QVERIFY(!Database::close(KabuDatabase::connectionName(), &error));
    QVERIFY2(error.contains(QStringLiteral("unfinalized")), qPrintable(error));
    // The WAL file remains, so the connection is still alive.
    QVERIFY(QFile::exists(wal));
    sqlite3_finalize(raw);
    // Finalizing the statement releases the connection's last hold; it closes and the WAL file
    // goes.
    QVERIFY(!QFile::exists(wal));
}

void TestDatabase::keysRefuseNull_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("PRICE_LIST year") << "INSERT INTO PRICE_LIST2003 (YMD, Scode) VALUES (NULL, '7203')";
    QTest::newRow("PRICE_LIST code") << "INSERT INTO PRICE_LIST2003 (YMD, Scode) VALUES ('2003-03-04', NULL)";
    QTest::newRow("PRICE_LIST_WEEK") << "INSERT INTO PRICE_LIST_WEEK (YMD_FROM, Scode) VALUES (NULL, '7203')";
    QTest::newRow("SHIHYOU") << "INSERT INTO SHIHYOU (SCODE) VALUES (NULL)";
    QTest::newRow("BRAIN_KIND") << "INSERT INTO BRAIN_KIND (BRAIN_INDEX) VALUES (NULL)";
}

void TestDatabase::keysRefuseNull()
{
    QFETCH(QString, sql);
    QVERIFY(upkeep());
    // A unique index alone takes any number of Nulls; a key takes none.
    QVERIFY(!Database::exec(KabuDB(), sql));
    QVERIFY(!Database::exec(KabuDB(), sql));
    // The third space-separated word is the table name; for example, "INSERT INTO SHIHYOU (SCODE)
    // ..." gives "SHIHYOU".
    const QString table = sql.section(' ', 2, 2);
    // Nothing was stored in that table.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM %1").arg(table)), 0);
}

void TestDatabase::purgeOnTableWithoutDateFailsTheStart()
{
    {
        QVERIFY(KabuDatabase::open(m_db, nullptr));
        // ZARABA_NEW is planted without a DATE field, so the purge's statement cannot run.
        QVERIFY(Database::exec(KabuDB(), "CREATE TABLE ZARABA_NEW (SCODE TEXT, E_PRICE INTEGER)"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA_NEW VALUES ('7203', 2600)"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO ZARABA_NEW VALUES ('6758', 5100)"));
        KabuDatabase::close();
    }
    // The purge names a field the table lacks: the start fails, in the
    // program's words (the engine's own are English), and the rows stay.
    ModalAnswer::clickButton(QStringLiteral("OK"));
    Check_Database();
    QCOMPARE(m_ended.code, 1);
    // The box breaks a long message into lines of its own.
    QStringList seen = ModalAnswer::takeSeen();
    if (seen.size() == 1)
        seen.first().remove(QLatin1Char('\n'));
    QCOMPARE(seen, QStringList({QStringLiteral("Kabreloデータベースの準備に失敗しました"
                                               "（テーブルの形がこのプログラムの使う形と違います）。OK")}));
    m_ended = {};
    QVERIFY(KabuDatabase::open(m_db, nullptr));
    // The failed start left both planted rows in place.
    QCOMPARE(count("SELECT count(*) FROM ZARABA_NEW"), 2);
}

void TestDatabase::quotedNameIsNeverText()
{
    QVERIFY(KabuDatabase::open(m_db, nullptr));
    QString error;
    // SQLite's legacy fallback would read an unknown double-quoted name as a string; here it must
    // fail as a name, and the error names it.
    QVERIFY(!Database::exec(KabuDB(), "SELECT \"NO_SUCH_FIELD\" FROM COMPANY", {}, &error));
    QVERIFY2(error.contains("NO_SUCH_FIELD"), qPrintable(error));
    // The same rule holds inside a CHECK constraint of a new table.
    QVERIFY(!Database::exec(KabuDB(), "CREATE TABLE T1 (A TEXT CHECK (A <> \"x\"))"));
}

void TestDatabase::failurePath_data()
{
    QTest::addColumn<QByteArray>("content"); // "-" = no file at all
    QTest::addColumn<QString>("told");
    const QString damaged = QStringLiteral("Kabreloデータベースのファイルが壊れているか、"
                                           "データベースのファイルではありません。");
    QTest::newRow("missing") << QByteArray("-") << QStringLiteral("Kabreloデータベースが見つかりません。");
    // Twenty-four bytes per line, repeated 200 times, gives a 4800-byte file of text.
    QTest::newRow("garbage") << QByteArray("this is not a database\r\n").repeated(200) << damaged;
    QTest::newRow("empty file") << QByteArray() << damaged;
    // The 16-byte SQLite file header followed by 100 bytes of 0xff: the header looks right but the
    // rest is nonsense.
    QTest::newRow("header only") << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\xff') << damaged;
}

void TestDatabase::failurePath()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);
    // The installed file is replaced by the row's content, or removed altogether.
    QFile::remove(m_db);
    if (content != "-") {
        QFile f(m_db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    ModalAnswer::clickButton(QStringLiteral("OK"));
    Check_Database();
    QCOMPARE(m_ended.code, 1);
    const QStringList seen = ModalAnswer::takeSeen();
    QCOMPARE(seen.size(), 1);
    // The shown text is the expected message, a newline, and the button's text.
    QCOMPARE(seen.first(), told + QStringLiteral("\nOK"));
    QVERIFY(!KabuDBIsOpen());
    // The file is exactly as it was, and nothing was made beside it.
    if (content == "-")
        QVERIFY(!QFile::exists(m_db));
    else
        QCOMPARE(fileBytes(m_db), content);
    QVERIFY(!QFile::exists(m_db + "-wal"));
    QVERIFY(!QFile::exists(m_db + "-journal"));
}

void TestDatabase::lockedFileFails()
{
    const QByteArray before = fileBytes(m_db);
    {
        // A second Qt connection, under its own name, takes an exclusive lock on the same file.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "holder");
        other.setDatabaseName(m_db);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec("BEGIN EXCLUSIVE"));
        ModalAnswer::clickButton(QStringLiteral("OK"), 20000);
        Check_Database();
        // The start-up gives up while the lock is held and ends the program.
        QCOMPARE(m_ended.code, 1);
        const QStringList seen = ModalAnswer::takeSeen();
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen.first().contains(QStringLiteral("データベースが他のプログラムで使用中です。")),
                 qPrintable(seen.first()));
        // The lock is released and the connection closed inside the scope, so no QSqlDatabase copy
        // remains when removeDatabase runs after it.
        q.exec("ROLLBACK");
        other.close();
    }
    QSqlDatabase::removeDatabase("holder");
    // Failing on a locked file changed nothing in it.
    QCOMPARE(fileBytes(m_db), before);
}

void TestDatabase::startUpNamesAHeldOrFullDatabase_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");
    QTest::newRow("held past the wait") << "held"
                                        << QStringLiteral("データベースが他のプログラムで使用中です。"
                                                          "しばらくしてからもう一度実行してください。");
    QTest::newRow("full disk") << "full"
                               << QStringLiteral("ディスクの空き容量が足りないため、データベースに書き込めません。");
}

// The start-up cannot write to a database that is there: the other program
// holds it past the wait, or the disk is full (a table of the program's to
// be made). The one message names that, never a missing database; the
// program ends, and the next start with the cause gone goes through.
void TestDatabase::startUpNamesAHeldOrFullDatabase()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    QVERIFY(upkeep());
    qint64 pages = 0;
    if (cause == "full") {
        // With BRAIN_DATA gone, the next start must create a table, which needs room on the disk.
        QVERIFY(Database::exec(KabuDB(), "DROP TABLE BRAIN_DATA"));
        pages = FullDisk::fill(KabuDB());
        QVERIFY(pages > 0);
    }
    KabuDatabase::close();

    {
        // Only one cause is set up. Both objects end with the scope, so the cause is gone before
        // the second start.
        std::optional<OtherProgram> vesslor;
        std::optional<FullDisk::ForEveryConnection> disk;
        if (cause == "held")
            QVERIFY(vesslor.emplace(m_db).hold());
        else
            disk.emplace(pages);
        // The program's own wait for the other program runs out first.
        ModalAnswer::clickButton(QStringLiteral("OK"), 60000);
        Check_Database();
        // The disk cause must have taken space at this start before it is lifted.
        if (disk)
            QVERIFY(disk->taken() > 0);
    }
    QCOMPARE(m_ended.code, 1);
    const QStringList seen = ModalAnswer::takeSeen();
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().contains(told), qPrintable(seen.first()));
    // The missing-database wording from failurePath must not appear.
    QVERIFY(!seen.first().contains(QStringLiteral("見つかりません")));
    QVERIFY(!KabuDBIsOpen());

    m_ended = {};
    // With the cause gone, the next start goes through and creates BRAIN_DATA again.
    QVERIFY(upkeep());
    QVERIFY(Database::hasTable(KabuDB(), "BRAIN_DATA"));
}

void TestDatabase::fileNameInAnyLetterCase()
{
    // The file is renamed to an upper-case name in the same folder.
    const QString upper = QFileInfo(m_db).dir().filePath(QStringLiteral("KABU.MDB"));
    QVERIFY(QFile::rename(m_db, upper));
    // The start-up finds and uses the upper-case file.
    QVERIFY(upkeep());
    QVERIFY(Database::hasTable(KabuDB(), "PRICE_LIST2003"));
    // The original path stays absent, so no new file was created under it.
    QVERIFY(!QFile::exists(m_db));
}

// QTEST_MAIN provides main for this test object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestDatabase)
#include "test_database.moc"
