// Vesslor's work on the price tables, headless: lists, rows, the record
// write, deletes, table backups and their restore, and the CSV files.
#include "basmaster.h"
#include "itemreader.h"
#include "codepage932.h"
#include "csvoutput.h"
#include "database.h"
#include "filesizelimit.h"
#include "ordinaryrights.h"
#include "pricetables.h"
#include "schema.h"
#include "scanwork.h"
#include "settingsstore.h"
#include "stockname.h"
#include "tablebackup.h"
#include "tables.h"
#include "testenv.h"
#include "vesslorfixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

QSqlDatabase db()
{
    return Vesslor::KabuDB();
}

int count(const QString &sql, const QVariantList &binds = {})
{
    return Database::scalar(db(), sql, binds).toInt();
}

// Every row of a table, every field as stored, in a fixed order.
QList<QVariantList> allRows(const QString &table)
{
    QList<QVariantList> out;
    QSqlQuery q(db());
    Database::exec(q, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(Database::quoteName(table)));
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QDate k0106(2003, 1, 6);

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void findsTheDatabaseInAnyLetterCase();
    void numericKeyFilter_data();
    void numericKeyFilter();
    void yearsListOnlyPriceTables();
    void dateAndStockLists();
    void stockListStopsAtAMissingName();
    void gridRowsInFixedForms();
    void tableNamesComeOnlyFromTheDatabase();
    void recordLoadAndUpdate();
    void recordUpdateKeepsAnEmptyPriceLeftEmpty();
    void recordTextsAreWhatTheBoxesHold();
    void recordUpdateOfAMissingRowChangesNothing();
    void monthDayCheck_data();
    void monthDayCheck();
    void deletes();
    void dateDeleteIsAllOrNothing();
    void aBusyDatabaseWaitsThenReports();
    void backupFileContent();
    void backupTellsTheFoldersFaultFromTheTables_data();
    void backupTellsTheFoldersFaultFromTheTables();
    void backupThenRestoreReproducesEveryRow();
    void singlesByTheirFloatText();
    void theProgramsOwnTablesKeepTheirKinds();
    void everyValueKindComesBackFromItsBackup_data();
    void everyValueKindComesBackFromItsBackup();
    void backupRefusesWhatItsRestoreWouldRefuse_data();
    void backupRefusesWhatItsRestoreWouldRefuse();
    void numbersThatAreNoneRestoreAsNone();
    void restoreReadsTheFormat();
    void aNameIsTakenExactlyWhenEveryFileCarriesIt_data();
    void aNameIsTakenExactlyWhenEveryFileCarriesIt();
    void badLineLeavesTheTableAsItWas();
    void damagedBackupsAreRefused_data();
    void damagedBackupsAreRefused();
    void blankLinesStoreNothingAndWholeShortLinesStay();
    void restoreRefusesFilesOfNoTable();
    void aHugeBadFileIsRefusedQuickly();
    void restoreFilesInNameOrder();
    void dayCsvByteForByte();
    void stockCsvByteForByte();
    void switchedOffColumnsAreEmptyTexts();
    void csvFileNames();

private:
    TestEnv *m_env = nullptr;
};

void TestMaintenance::init()
{
    m_env = new TestEnv;
    VesslorFixture::install(*m_env);
    QString error;
    QVERIFY2(Vesslor::openKabuDB(m_env->programFolder(), &error), qPrintable(error));
}

void TestMaintenance::cleanup()
{
    Vesslor::closeKabuDB();
    delete m_env;
    m_env = nullptr;
}

void TestMaintenance::findsTheDatabaseInAnyLetterCase()
{
    Vesslor::closeKabuDB();
    const QString folder = m_env->programFolder();
    QVERIFY(QFile::rename(QDir(folder).filePath(u("kabu.mdb")), QDir(folder).filePath(u("Kabu.MDB"))));
    QCOMPARE(Vesslor::findDatabaseFile(folder), QDir(folder).filePath(u("Kabu.MDB")));
    QVERIFY(Vesslor::openKabuDB(folder));
    Vesslor::closeKabuDB();
    QVERIFY(QFile::remove(QDir(folder).filePath(u("Kabu.MDB"))));
    QCOMPARE(Vesslor::findDatabaseFile(folder), QString());
    QString error;
    QVERIFY(!Vesslor::openKabuDB(folder, &error));
    QVERIFY(!Vesslor::KabuDBIsOpen());
    // Nothing is created in its place.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

void TestMaintenance::numericKeyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("7") << int('7') << int('7');
    QTest::newRow("0") << int('0') << int('0');
    QTest::newRow("9") << int('9') << int('9');
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("tab") << 9 << 9;
    QTest::newRow("line feed") << 10 << 10;
    QTest::newRow("return") << 13 << 13;
    QTest::newRow("a") << int('a') << 0;
    QTest::newRow("minus") << int('-') << 0;
    QTest::newRow("point") << int('.') << 0;
}

void TestMaintenance::numericKeyFilter()
{
    QFETCH(int, key);
    QFETCH(int, result);
    QCOMPARE(Vesslor::Check_NumKey(key), result);
}

void TestMaintenance::yearsListOnlyPriceTables()
{
    // A table whose name only looks like one is no year; one in another
    // letter case is the year's table, which Kabrelo's import writes into.
    QVERIFY(Database::exec(db(), u("CREATE TABLE PRICE_LIST20X1 (A INTEGER)")));
    QVERIFY(Database::exec(db(), u("CREATE TABLE price_list1999 (A INTEGER)")));
    QCOMPARE(PriceTables::years(db()), (QStringList{u("2002"), u("2003"), u("1999")}));
    QCOMPARE(PriceTables::existingTable(db(), PriceTables::tableOfYear(u("1999"))), u("price_list1999"));
    QCOMPARE(PriceTables::tableOfYear(u(" 2003 ")), u("PRICE_LIST2003"));
    QCOMPARE(PriceTables::tableOfYear(u("2003; DROP TABLE URL")), QString());
}

void TestMaintenance::dateAndStockLists()
{
    QList<PriceTables::DayItem> days;
    QVERIFY(PriceTables::dayList(db(), u("PRICE_LIST2003"), days));
    QCOMPARE(days.size(), 2);
    QCOMPARE(days[0].ymd, u("2003/01/06"));
    QCOMPARE(days[0].count, 3);
    QCOMPARE(days[1].ymd, u("2003/01/07"));
    QCOMPARE(days[1].count, 2);

    // A stock renamed within the year is listed once per name.
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET NAME = ? WHERE SCODE = '1301' AND YMD = '2003-01-07'"),
                           {u("極洋新")}));
    QList<PriceTables::StockItem> stocks;
    QVERIFY(PriceTables::stockList(db(), u("PRICE_LIST2003"), stocks));
    QCOMPARE(stocks.size(), 4);
    QCOMPARE(stocks[0].code, u("1301"));
    QCOMPARE(stocks[0].name, u("極洋"));
    QCOMPARE(stocks[1].name, u("極洋新"));
    QCOMPARE(stocks[3].code, u("1377"));
    // Rows an older register stored as "1301 " are 1301's, under any name:
    // each of its items shows it without the blank and opens them all.
    QVERIFY(Database::exec(db(), u("INSERT INTO PRICE_LIST2003 (YMD, SCODE, NAME, YES) VALUES ('2003-01-08', '1301 ', ?, '0')"),
                           {u("極洋旧")}));
    QVERIFY(PriceTables::stockList(db(), u("PRICE_LIST2003"), stocks));
    QCOMPARE(stocks.size(), 5);
    for (const qsizetype i : {0, 1, 2}) {
        QCOMPARE(stocks[i].code, u("1301"));
        QCOMPARE(stocks[i].codes, (QStringList{u("1301"), u("1301 ")}));
    }
    QCOMPARE(stocks[2].name, u("極洋旧"));
    QCOMPARE(stocks[3].codes, QStringList{u("1332")});

    // An empty table lists nothing; a missing one fails.
    QVERIFY(VesslorFixture::createPriceList(Vesslor::connectionName(), u("PRICE_LIST2004")));
    QVERIFY(PriceTables::dayList(db(), u("PRICE_LIST2004"), days));
    QVERIFY(days.isEmpty());
    QVERIFY(!PriceTables::dayList(db(), u("PRICE_LIST2005"), days));
}

void TestMaintenance::stockListStopsAtAMissingName()
{
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET NAME = NULL WHERE SCODE = '1332'")));
    QList<PriceTables::StockItem> stocks;
    QString error;
    QVERIFY(!PriceTables::stockList(db(), u("PRICE_LIST2003"), stocks, &error));
    QCOMPARE(stocks.size(), 1);
    QCOMPARE(stocks[0].code, u("1301"));
}

void TestMaintenance::gridRowsInFixedForms()
{
    QList<PriceTables::GridRow> rows;
    QVERIFY(PriceTables::rowsOfDate(db(), u("PRICE_LIST2003"), k0106, rows));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], (QStringList{u("2003/01/06"), u("1301"), u("極洋"), u("215"), u("220"), u("214"), u("218"),
                                   u("+3"), u("152000")}));
    // No opening price shows as an empty cell.
    QCOMPARE(rows[2][3], QString());
    rows.clear();
    QVERIFY(PriceTables::rowsOfStock(db(), u("PRICE_LIST2003"), QStringList{u("1332")}, rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][0], u("2003/01/06"));
    QCOMPARE(rows[1][0], u("2003/01/07"));
    QCOMPARE(Vesslor::valueText(QVariant(double(1.4f))), u("1.4"));
    QCOMPARE(Vesslor::valueText(QVariant(-0.25)), u("-0.25"));
}

void TestMaintenance::tableNamesComeOnlyFromTheDatabase()
{
    QList<PriceTables::GridRow> rows;
    QString error;
    for (const QString &bad : {u("URL"), u("PRICE_LIST2003 WHERE 1=1 --"), u("PRICE_LIST_WEEK"), u("PRICE_LIST2009")}) {
        QVERIFY2(!PriceTables::rowsOfStock(db(), bad, QStringList{u("1301")}, rows, &error), qPrintable(bad));
        QCOMPARE(PriceTables::deleteStock(db(), bad, QStringList{u("1301")}), -1);
    }
    // A code with a quote in it is a value like any other.
    QCOMPARE(PriceTables::deleteStock(db(), u("PRICE_LIST2003"), QStringList{u("1301' OR '1'='1")}), 0);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);
}

void TestMaintenance::recordLoadAndUpdate()
{
    PriceTables::Record r;
    QCOMPARE(PriceTables::loadRecord(db(), u("PRICE_LIST2003"), k0106, u("1332"), r), 1);
    QCOMPARE(r.ymd, u("2003/01/06"));
    QCOMPARE(r.name, u("日本水産"));
    QCOMPARE(r.stock, u("2500000"));
    QCOMPARE(r.kenri, u("権"));
    QCOMPARE(r.yhi, QString());

    PriceTables::RecordEdit e{u("181"), u(""), u("abc"), u("1,000"), u("2600000"),
                              u("it's"), u(""), u("  "), u("02/29"), u("170")};
    QCOMPARE(PriceTables::updateRecord(db(), u("PRICE_LIST2003"), k0106, u("1332"), e), 1);
    QSqlQuery q(db());
    QVERIFY(Database::exec(q, u("SELECT STT, HI, LOW, \"END\", STOCK, KENRI, YHMD, YHI, YLMD, YLI, YES, RITU FROM "
                                "PRICE_LIST2003 WHERE SCODE = '1332' AND YMD = '2003-01-06'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 181);
    QCOMPARE(q.value(1).toInt(), 0);   // a cleared price writes 0
    QCOMPARE(q.value(2).toInt(), 0);   // text that is no number writes 0
    QCOMPARE(q.value(3).toInt(), 1000);
    QCOMPARE(q.value(5).toString(), u("it's"));
    QCOMPARE(q.value(6).toString(), QString()); // an empty date is written as empty text
    QVERIFY(!q.value(6).isNull());
    QCOMPARE(q.value(7).toInt(), 0);   // a blank year high writes 0
    QVERIFY(!q.value(7).isNull());
    QCOMPARE(q.value(8).toString(), u("02/29"));
    QCOMPARE(q.value(9).toInt(), 170);
    QCOMPARE(q.value(10).toString(), u("-4")); // untouched
    QVERIFY(q.value(11).isNull());

    // A number too large for its field changes nothing.
    e.stt = u("9999999999");
    QString error;
    QCOMPARE(PriceTables::updateRecord(db(), u("PRICE_LIST2003"), k0106, u("1332"), e, &error), -1);
    QCOMPARE(count(u("SELECT STT FROM PRICE_LIST2003 WHERE SCODE = '1332' AND YMD = '2003-01-06'")), 181);
}

void TestMaintenance::recordUpdateKeepsAnEmptyPriceLeftEmpty()
{
    // 1377 has no opening price on 2003/01/06: the editor shows it empty.
    PriceTables::Record r;
    QCOMPARE(PriceTables::loadRecord(db(), u("PRICE_LIST2003"), k0106, u("1377"), r), 1);
    QCOMPARE(r.stt, QString());
    PriceTables::RecordEdit e{r.stt, u(""), r.low, r.end, u("3100"), r.kenri, r.yhmd, r.yhi, r.ylmd, r.yli};
    QCOMPARE(PriceTables::updateRecord(db(), u("PRICE_LIST2003"), k0106, u("1377"), e, nullptr, &r), 1);
    QSqlQuery q(db());
    QVERIFY(Database::exec(q, u("SELECT STT, HI, LOW, STOCK FROM PRICE_LIST2003 WHERE SCODE = '1377' AND YMD = "
                                "'2003-01-06'")));
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull());      // left as it came: still no value
    QCOMPARE(q.value(1).toInt(), 0);   // cleared by the user: 0
    QCOMPARE(q.value(2).toInt(), 980);
    QCOMPARE(q.value(3).toInt(), 3100);
}

void TestMaintenance::recordTextsAreWhatTheBoxesHold()
{
    const auto fields = [](const QString &code, const QDate &day) {
        QSqlQuery q(db());
        Database::exec(q, u("SELECT KENRI, YHMD, YLMD, YHI, YLI FROM PRICE_LIST2003 WHERE SCODE = ? AND YMD = ?"),
                       {code, day.toString(u("yyyy-MM-dd"))});
        QStringList out;
        if (q.next())
            for (int i = 0; i < 5; ++i)
                out << (q.value(i).isNull() ? u("<null>") : q.value(i).toString());
        return out;
    };
    // 1301 holds an empty rights mark; its year-low date is cleared.
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET KENRI = '' WHERE SCODE = '1301'")));
    PriceTables::Record r;
    QCOMPARE(PriceTables::loadRecord(db(), u("PRICE_LIST2003"), k0106, u("1301"), r), 1);
    PriceTables::RecordEdit e{r.stt, r.hi, r.low, r.end, r.stock, r.kenri, r.yhmd, r.yhi, u(""), r.yli};
    QCOMPARE(PriceTables::updateRecord(db(), u("PRICE_LIST2003"), k0106, u("1301"), e, nullptr, &r), 1);
    QCOMPARE(fields(u("1301"), k0106), (QStringList{u(""), u("01/04"), u(""), u("230"), u("200")}));

    // 1332 holds no rights mark, dates or year's prices: the texts left empty
    // stay without a value, the numbers write 0, a typed date is written.
    const QDate day(2003, 1, 7);
    QCOMPARE(PriceTables::loadRecord(db(), u("PRICE_LIST2003"), day, u("1332"), r), 1);
    e = PriceTables::RecordEdit{r.stt, r.hi, r.low, r.end, r.stock, r.kenri, r.yhmd, r.yhi, u("01/07"), r.yli};
    QCOMPARE(PriceTables::updateRecord(db(), u("PRICE_LIST2003"), day, u("1332"), e, nullptr, &r), 1);
    QCOMPARE(fields(u("1332"), day), (QStringList{u("<null>"), u("<null>"), u("01/07"), u("0"), u("0")}));
}

void TestMaintenance::recordUpdateOfAMissingRowChangesNothing()
{
    PriceTables::Record r;
    QCOMPARE(PriceTables::loadRecord(db(), u("PRICE_LIST2003"), QDate(2003, 1, 8), u("1301"), r), 0);
    QCOMPARE(r.stt, QString());
    PriceTables::RecordEdit e{u("1"), u("1"), u("1"), u("1"), u("1"), {}, {}, {}, {}, {}};
    QCOMPARE(PriceTables::updateRecord(db(), u("PRICE_LIST2003"), QDate(2003, 1, 8), u("1301"), e), 0);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE STT = 1")), 0);
}

void TestMaintenance::monthDayCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("blank") << u("  ") << true;
    QTest::newRow("01/04") << u("01/04") << true;
    QTest::newRow("02/29") << u("02/29") << true;
    QTest::newRow("13/01") << u("13/01") << false;
    QTest::newRow("02/30") << u("02/30") << false;
    QTest::newRow("words") << u("abc") << false;
}

void TestMaintenance::monthDayCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(PriceTables::validMonthDay(text), valid);
}

void TestMaintenance::deletes()
{
    QCOMPARE(PriceTables::deleteRow(db(), u("PRICE_LIST2003"), k0106, u("1301")), 1);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-01-06'")), 2);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE SCODE = '1301'")), 1);

    // A date: its rows and its import-log rows, nothing else.
    QCOMPARE(PriceTables::deleteDate(db(), u("PRICE_LIST2003"), k0106), 2);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 2);
    QCOMPARE(count(u("SELECT COUNT(*) FROM IMPORT_YMD")), 1);
    QCOMPARE(count(u("SELECT COUNT(*) FROM IMPORT_YMD WHERE YMD = '2003-01-07'")), 1);

    // A stock: its rows of that year only, the import log left alone.
    QCOMPARE(PriceTables::deleteStock(db(), u("PRICE_LIST2003"), QStringList{u("1301")}), 1);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 1);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2002 WHERE SCODE = '1301'")), 1);
    QCOMPARE(count(u("SELECT COUNT(*) FROM IMPORT_YMD")), 1);
}

void TestMaintenance::dateDeleteIsAllOrNothing()
{
    // A price table that refuses the delete leaves the import log as it was.
    QVERIFY(Database::exec(db(), u("CREATE TRIGGER no_delete BEFORE DELETE ON PRICE_LIST2003 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QString error;
    QCOMPARE(PriceTables::deleteDate(db(), u("PRICE_LIST2003"), k0106, &error), -1);
    QVERIFY(error.contains(u("refused")));
    QCOMPARE(count(u("SELECT COUNT(*) FROM IMPORT_YMD")), 2);
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);
}

void TestMaintenance::aBusyDatabaseWaitsThenReports()
{
    // The other program holds the write lock for longer than Vesslor waits.
    const QString other = u("other_program");
    QString error;
    QVERIFY(TableBackup::saveTable(db(), u("PRICE_LIST2003"), m_env->root(), QDate(2003, 12, 15)));
    QVERIFY(Database::openExisting(other, Vesslor::findDatabaseFile(m_env->programFolder()), &error));
    {
        QSqlDatabase o = QSqlDatabase::database(other);
        QVERIFY(Database::exec(o, u("BEGIN IMMEDIATE")));
        QElapsedTimer t;
        t.start();
        QCOMPARE(PriceTables::deleteDate(db(), u("PRICE_LIST2003"), k0106, &error), -1);
        QVERIFY(t.elapsed() >= 1000);
        QVERIFY2(Vesslor::isBusyError(error), qPrintable(error));
        // A restore meanwhile says the database is in use.
        int line = 0;
        QVERIFY(!TableBackup::restoreTable(db(), m_env->root(), u("20031215_PRICE_LIST2003.BAK"), &line, &error));
        QCOMPARE(error, u("データベースが他のプログラムで使用中です。しばらくしてからもう一度実行してください。"));
        QVERIFY(Database::exec(o, u("ROLLBACK")));
    }
    Database::close(other);
    // Free again, the same delete goes through whole.
    QCOMPARE(PriceTables::deleteDate(db(), u("PRICE_LIST2003"), k0106, &error), 3);
    QCOMPARE(count(u("SELECT COUNT(*) FROM IMPORT_YMD")), 1);
}

void TestMaintenance::backupFileContent()
{
    const QString folder = m_env->root();
    QVERIFY(TableBackup::saveTable(db(), u("PRICE_LIST2002"), folder, QDate(2003, 12, 15)));
    const QByteArray bytes = fileBytes(QDir(folder).filePath(u("20031215_PRICE_LIST2002.BAK")));
    QCOMPARE(bytes, CodePage932::encode(u("2002/12/30,1301,極洋,1,1,50,210,216,209,215,+5,99000,,400,04/01,190,10/10,2\r\n")));
    QCOMPARE(bytes.mid(16, 4), QByteArray::fromHex("8bc9976d")); // the name in code page 932

    // Yes/No as True/False; the engine's own tables are never backed up.
    QVERIFY(Database::exec(db(), u("INSERT INTO URL (SCODE, NAME, URL1, CHACE) VALUES ('9999', 'x', NULL, 1)")));
    QVERIFY(TableBackup::saveTable(db(), u("URL"), folder, QDate(2003, 12, 15)));
    QVERIFY(fileBytes(QDir(folder).filePath(u("20031215_URL.BAK"))).contains("9999,x,,,True\r\n"));
    const QStringList tables = TableBackup::backupTables(db());
    QVERIFY(tables.contains(u("COMPANY")));
    QVERIFY(tables.contains(u("PRICE_LIST2003")));
    for (const QString &t : tables)
        QVERIFY(!t.startsWith(u("sqlite_"), Qt::CaseInsensitive));

    // A value the format cannot carry fails the table instead of writing a
    // file that would not read back.
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2002 SET KENRI = 'a,b'")));
    QString error;
    QVERIFY(!TableBackup::saveTable(db(), u("PRICE_LIST2002"), folder, QDate(2003, 12, 16), &error));
    QVERIFY2(error.contains(u("権利落の値「a,b」")), qPrintable(error));
    QVERIFY(!QFile::exists(QDir(folder).filePath(u("20031216_PRICE_LIST2002.BAK"))));
}

void TestMaintenance::backupTellsTheFoldersFaultFromTheTables_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("folderCause"); // "" when the table or its file is at fault
    QTest::newRow("a value of the table's own") << u("value") << QString();
    QTest::newRow("a folder in its file's place") << u("folder named so") << QString();
    QTest::newRow("a file beyond the size limit") << u("size limit") << QString();
    QTest::newRow("a folder that may not be written") << u("read-only folder") << u("書き込む権限がありません。");
    QTest::newRow("no folder") << u("no folder") << u("フォルダがありません。");
}

// What keeps a table's file from being written is told apart: the folder's
// or its disk's fault keeps every table out and is said of the folder; the
// table's own value or file is said of that table alone.
void TestMaintenance::backupTellsTheFoldersFaultFromTheTables()
{
    QFETCH(QString, fault);
    QFETCH(QString, folderCause);
    QString folder = QDir(m_env->root()).filePath(u("backups"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(u("20031215_PRICE_LIST2002.BAK"));
    QVERIFY(TableBackup::saveTable(db(), u("PRICE_LIST2002"), folder, QDate(2003, 12, 15)));
    std::optional<OrdinaryRights> rights;
    std::optional<FileSizeLimit> limit;
    if (fault == u("value")) {
        QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2002 SET KENRI = 'a,b'")));
    } else if (fault == u("folder named so")) {
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
    } else if (fault == u("size limit")) {
        QVERIFY(limit.emplace(10).isSet());
    } else if (fault == u("read-only folder")) {
        rights.emplace();
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    } else {
        folder = QDir(m_env->root()).filePath(u("gone"));
    }
    QString error, cause;
    bool unconfirmed = true;
    const bool saved =
        TableBackup::saveTable(db(), u("PRICE_LIST2002"), folder, QDate(2003, 12, 15), &error, &unconfirmed, &cause);
    limit.reset();
    rights.reset();
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    QVERIFY(!saved);
    QVERIFY(!unconfirmed);
    QVERIFY(!error.isEmpty());
    QCOMPARE(cause, folderCause.isEmpty() ? QString() : u("「%1」に書き込めません。").arg(folder) + folderCause);
}

void TestMaintenance::backupThenRestoreReproducesEveryRow()
{
    const QString folder = m_env->root();
    QVERIFY(Database::exec(db(), u("INSERT INTO URL (SCODE, NAME, URL1, CHACE) VALUES ('9999', '', NULL, 0)")));
    QVERIFY(Database::exec(db(), u("INSERT INTO MYSTOCK (SCODE, ORDERCOUNT, KYMD, KAINE, NENRI) VALUES ('1301', 1, '2003/01/06', 215, 0.125)")));
    QMap<QString, QList<QVariantList>> before;
    for (const QString &t : TableBackup::backupTables(db())) {
        before.insert(t, allRows(t));
        QVERIFY2(TableBackup::saveTable(db(), t, folder, QDate(2003, 12, 15)), qPrintable(t));
    }
    // Whatever happened since is replaced by the backup.
    QVERIFY(Database::exec(db(), u("DELETE FROM PRICE_LIST2003 WHERE SCODE = '1301'")));
    QVERIFY(Database::exec(db(), u("UPDATE COMPANY SET NAME = 'changed'")));
    QVERIFY(Database::exec(db(), u("DELETE FROM URL")));
    for (const QString &f : TableBackup::restoreFiles(folder)) {
        int line = 0;
        QString error;
        QVERIFY2(TableBackup::restoreTable(db(), folder, f, &line, &error), qPrintable(f + u(": ") + error));
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QList<QVariantList> after = allRows(it.key());
        const QList<QVariantList> expected = it.value();
        const QList<TableBackup::Column> cols = TableBackup::columns(db(), it.key());
        QCOMPARE(after.size(), expected.size());
        for (int r = 0; r < after.size(); ++r)
            for (int c = 0; c < after[r].size(); ++c) {
                const QVariant a = after[r][c], e = expected[r][c];
                // The format cannot tell a text without value from an empty
                // one: such a text comes back empty. Every other field keeps
                // its value, or its lack of one.
                const bool text = cols[c].kind == TableBackup::Kind::Text;
                const bool same = text ? a.toString() == e.toString() && !a.isNull()
                                       : a.isNull() == e.isNull() && a.toString() == e.toString();
                QVERIFY2(same,
                         qPrintable(QStringLiteral("%1 row %2 col %3: %4 / %5").arg(it.key()).arg(r).arg(c)
                                        .arg(a.toString(), e.toString())));
            }
    }
    // Numbers without a value come back without one, not as zeros.
    QVERIFY(Database::scalar(db(), u("SELECT KENRI = '' AND YHI IS NULL AND YLI IS NULL AND RITU IS NULL FROM PRICE_LIST2003 "
                                     "WHERE SCODE = '1332' AND YMD = '2003-01-07'")).toBool());
    QCOMPARE(Database::scalar(db(), u("SELECT NAME FROM URL WHERE SCODE = '9999'")).toString(), QString());
}

void TestMaintenance::singlesByTheirFloatText()
{
    const QString folder = m_env->root();
    const double single = double(1.2f); // 1.2 as a Single is stored
    // Kabrelo's indicator table: PER a Single, BPS a Double.
    QVERIFY(Database::exec(db(), u("CREATE TABLE SHIHYOU (SCODE TEXT CHECK (length(SCODE) <= 5), PER REAL, BPS REAL)")));
    QVERIFY(Database::exec(db(), u("INSERT INTO SHIHYOU VALUES ('1301', ?, ?)"), {single, single}));
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2002 SET RITU = ?"), {single}));
    QVERIFY(Database::exec(db(), u("INSERT INTO MYSTOCK (SCODE, ORDERCOUNT, NENRI) VALUES ('1301', 1, ?)"), {single}));
    for (const char *table : {"SHIHYOU", "PRICE_LIST2002", "MYSTOCK"})
        QVERIFY(TableBackup::saveTable(db(), u(table), folder, QDate(2003, 12, 15)));
    QCOMPARE(fileBytes(QDir(folder).filePath(u("20031215_SHIHYOU.BAK"))), QByteArray("1301,1.2,1.2000000476837158\r\n"));
    QVERIFY(fileBytes(QDir(folder).filePath(u("20031215_PRICE_LIST2002.BAK"))).endsWith(",10/10,1.2\r\n"));
    // A Double keeps every digit it holds.
    QVERIFY(fileBytes(QDir(folder).filePath(u("20031215_MYSTOCK.BAK"))).contains(",1.2000000476837158,"));

    // The restore reads both forms of a Single into the same stored value.
    writeBytes(QDir(folder).filePath(u("20031215_SHIHYOU.BAK")), "1301,1.2,1.2\r\n1332,1.2000000476837158,0.5\r\n");
    QString error;
    QVERIFY2(TableBackup::restoreTable(db(), folder, u("20031215_SHIHYOU.BAK"), nullptr, &error), qPrintable(error));
    QCOMPARE(allRows(u("SHIHYOU")), (QList<QVariantList>{{u("1301"), single, 1.2}, {u("1332"), single, 0.5}}));
}

// The kinds the backup reads from the tables Kabrelo makes, as Kabrelo
// makes them: each of its dates a date (its texts without a length), each of
// its Singles a Single, each whole number with its range.
void TestMaintenance::theProgramsOwnTablesKeepTheirKinds()
{
    using K = TableBackup::Kind;
    const QHash<JetType, K> kinds{{JetType::Boolean, K::Boolean}, {JetType::Integer, K::Integer},
                                  {JetType::Long, K::Integer},    {JetType::Currency, K::Real},
                                  {JetType::Single, K::Single},   {JetType::Double, K::Real},
                                  {JetType::Date, K::Date},       {JetType::Text, K::Text}};
    const QList<TableDef> tables{Tables::zaraba(),         Tables::zaraba(u("ZARABA_NEW")),
                                 Tables::importYmd(),      Tables::priceList(u("PRICE_LIST1999")),
                                 Tables::priceListWeek(),  Tables::shihyou(),
                                 Tables::brainKind(),      Tables::brainData()};
    for (const TableDef &t : tables) {
        QVERIFY(Database::exec(db(), u("DROP TABLE IF EXISTS %1").arg(Database::quoteName(t.name))));
        QVERIFY(Schema::createTable(db(), t));
        const QList<TableBackup::Column> cols = TableBackup::columns(db(), t.name);
        QCOMPARE(cols.size(), t.fields.size());
        for (int i = 0; i < cols.size(); ++i) {
            const FieldDef &f = t.fields.at(i);
            const QString where = t.name + u(".") + f.name;
            QVERIFY2(cols.at(i).kind == kinds.value(f.type), qPrintable(where));
            if (f.type == JetType::Integer || f.type == JetType::Long) {
                const qint64 most = f.type == JetType::Integer ? 32767 : 2147483647;
                QVERIFY2(cols.at(i).least == -most - 1 && cols.at(i).most == most, qPrintable(where));
            }
            if (f.type == JetType::Text)
                QVERIFY2(cols.at(i).size == f.size && cols.at(i).allowZeroLength == f.allowZeroLength,
                         qPrintable(where));
        }
    }
}

// One value in one field, backed up and restored through a real file: the
// piece the backup writes for it, and what the table holds afterwards.
// KINDS holds a field of each stored type (its key first, a text that may
// be empty, one that may not, ..., a text without a length as another
// program adds one, a text last); a Single is the rate of a price table, its
// last field; a date is the first field of the week table.
void TestMaintenance::everyValueKindComesBackFromItsBackup_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QVariant>("restored"); // "same": the value as the table held it

    using L = std::numeric_limits<double>;
    using F = std::numeric_limits<float>;
    const QVariant same = u("same");
    const QVariant none{QMetaType(QMetaType::Double)}; // Null
    const QString longText = u("極洋\"ﾆｯｽｲ\" ①髙 ") + QString(243, QLatin1Char('x'));
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    row("text") << "T" << QVariant(u("極洋")) << u("極洋") << same;
    row("text with quotes and blanks") << "T" << QVariant(u(" \"a\" 'b' ")) << u(" \"a\" 'b' ") << same;
    row("text of 255 characters") << "T" << QVariant(longText) << longText << same;
    row("text that reads as a number") << "T" << QVariant(u("inf")) << u("inf") << same;
    // As older versions stored them: restored exactly as they were.
    row("wave dash and its kin") << "T" << QVariant(u("1～2―3－4∥￠￡￢")) << u("1～2―3－4∥￠￡￢") << same;
    // As a Linux input method types them: written as the same pairs, so
    // restored in the stored form.
    row("wave dash and its kin as typed") << "T" << QVariant(u("1〜2—3−4‖¢£¬")) << u("1～2―3－4∥￠￡￢")
                                          << QVariant(u("1～2―3－4∥￠￡￢"));
    row("empty text") << "T" << QVariant(QString(u(""))) << QString() << same;
    row("text without value: empty") << "T" << QVariant() << QString() << QVariant(QString(u("")));
    row("text that may not be empty, without value") << "TN" << QVariant() << QString() << QVariant(u(" "));
    row("last text, empty: unset") << "LAST" << QVariant(QString(u(""))) << QString() << QVariant();
    row("last text") << "LAST" << QVariant(u("1234567890")) << u("1234567890") << same;
    row("integer largest") << "I" << QVariant(qint64(32767)) << u("32767") << same;
    row("integer smallest") << "I" << QVariant(qint64(-32768)) << u("-32768") << same;
    row("integer without value") << "I" << QVariant() << QString() << same;
    row("long largest") << "L" << QVariant(qint64(2147483647)) << u("2147483647") << same;
    row("long smallest") << "L" << QVariant(qint64(-2147483648LL)) << u("-2147483648") << same;
    row("whole number of 64 bits") << "G" << QVariant(qint64(9223372036854775807LL)) << u("9223372036854775807") << same;
    row("whole number of 64 bits, smallest") << "G" << QVariant(qint64(-9223372036854775807LL - 1))
                                             << u("-9223372036854775808") << same;
    row("yes") << "B" << QVariant(qint64(1)) << u("True") << same;
    row("no") << "B" << QVariant(qint64(0)) << u("False") << same;
    row("yes/no without value") << "B" << QVariant() << QString() << same;
    row("currency largest") << "C" << QVariant(922337203685477.5807) << u("922337203685477.6") << same;
    row("currency smallest") << "C" << QVariant(-922337203685477.5808) << u("-922337203685477.6") << same;
    row("currency fraction") << "C" << QVariant(0.0001) << u("1e-04") << same;
    row("double largest") << "D" << QVariant(L::max()) << u("1.7976931348623157e+308") << same;
    row("double most negative") << "D" << QVariant(-L::max()) << u("-1.7976931348623157e+308") << same;
    row("double smallest normal") << "D" << QVariant(L::min()) << u("2.2250738585072014e-308") << same;
    row("double smallest") << "D" << QVariant(L::denorm_min()) << u("5e-324") << same;
    row("double negative smallest") << "D" << QVariant(-L::denorm_min()) << u("-5e-324") << same;
    row("double whole beyond 15 digits") << "D" << QVariant(123456789012345678.0) << u("123456789012345680")
                                         << same;
    row("double fraction") << "D" << QVariant(0.1) << u("0.1") << same;
    row("double zero") << "D" << QVariant(0.0) << u("0") << same;
    row("double without value") << "D" << none << QString() << same;
    row("double infinity") << "D" << QVariant(L::infinity()) << u("inf") << none;
    row("double negative infinity") << "D" << QVariant(-L::infinity()) << u("-inf") << none;
    row("date") << "YMD_FROM" << QVariant(u("2003-01-06")) << u("2003/01/06") << same;
    row("date earliest") << "YMD_FROM" << QVariant(u("0100-01-01")) << u("0100/01/01") << same;
    row("date latest, with a time") << "YMD_FROM" << QVariant(u("9999-12-31 23:59:59")) << u("9999/12/31 23:59:59")
                                    << same;
    row("date without value") << "YMD_FROM" << QVariant() << QString() << same;
    // Another program's text without a length is a text, not a date.
    row("plain text that reads as a date") << "PLAIN" << QVariant(u("2003-01-06")) << u("2003-01-06") << same;
    row("plain text that reads as no date") << "PLAIN" << QVariant(u("2003-01-06 正午 ") + QString(300, u'x'))
                                            << u("2003-01-06 正午 ") + QString(300, u'x') << same;
    row("single") << "Ritu" << QVariant(double(1.2f)) << u("1.2") << same;
    row("single largest") << "Ritu" << QVariant(double(F::max())) << u("3.4028235e+38") << same;
    row("single most negative") << "Ritu" << QVariant(-double(F::max())) << u("-3.4028235e+38") << same;
    row("single smallest normal") << "Ritu" << QVariant(double(F::min())) << u("1.1754944e-38") << same;
    row("single smallest") << "Ritu" << QVariant(double(F::denorm_min())) << u("1e-45") << same;
    row("single zero") << "Ritu" << QVariant(0.0) << u("0") << same;
    row("single negative zero") << "Ritu" << QVariant(-0.0) << u("0") << same;
    row("single without value") << "Ritu" << none << QString() << same;
    row("single infinity") << "Ritu" << QVariant(L::infinity()) << u("inf") << none;
    row("single negative infinity") << "Ritu" << QVariant(-double(F::infinity())) << u("-inf") << none;
    // A double is written as the Single it is read back into.
    row("single holding a double") << "Ritu" << QVariant(0.1) << u("0.1") << QVariant(double(0.1f));
    row("single holding a double just beyond its largest") << "Ritu" << QVariant(3.4028235e38)
                                                           << u("3.4028235e+38") << QVariant(double(F::max()));
}

void TestMaintenance::everyValueKindComesBackFromItsBackup()
{
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    QFETCH(QString, written);
    QFETCH(QVariant, restored);
    const auto text = [](const char *name, int size, bool allowEmpty = true) {
        return Schema::columnDefinition(FieldDef{u(name), JetType::Text, size, allowEmpty});
    };
    const auto typed = [](const char *name, JetType type) {
        return Schema::columnDefinition(FieldDef{u(name), type, 0, true});
    };
    // The fields as the program makes them, and G: an integer field without
    // a range check, which may hold a whole number of any size.
    // PLAIN: a text without a length, as another program adds one.
    const QStringList fields{text("K", 5) + u(" NOT NULL"), text("T", 255), text("TN", 12, false),
                             typed("I", JetType::Integer), typed("L", JetType::Long), u("G INTEGER"),
                             typed("B", JetType::Boolean), typed("C", JetType::Currency),
                             typed("D", JetType::Double), u("PLAIN TEXT"), text("LAST", 10)};
    QVERIFY(Database::exec(db(), u("CREATE TABLE KINDS (%1)").arg(fields.join(u(", ")))));
    QVERIFY(Database::exec(db(), u("INSERT INTO KINDS (K, TN) VALUES ('1301', 'x')")));
    QVERIFY(Database::exec(db(), u("INSERT INTO PRICE_LIST_WEEK (YMD_FROM, SCODE) VALUES ('2003-01-06', '1301')")));
    const QString table = field == u("Ritu")       ? u("PRICE_LIST2002")
                          : field == u("YMD_FROM") ? u("PRICE_LIST_WEEK")
                                                   : u("KINDS");
    QVERIFY(Database::exec(db(), u("UPDATE %1 SET %2 = ?").arg(table, Database::quoteName(field)), {stored}));
    QString error;
    const QString read = u("SELECT %1 FROM %2").arg(Database::quoteName(field), table);
    const QVariant before = Database::scalar(db(), read);
    QCOMPARE(count(u("SELECT COUNT(*) FROM %1").arg(table)), 1);

    const QString folder = m_env->root();
    QVERIFY2(TableBackup::saveTable(db(), table, folder, QDate(2003, 12, 15), &error), qPrintable(error));
    const QString file = TableBackup::backupFileName(QDate(2003, 12, 15), table);
    QString line = CodePage932::decode(fileBytes(QDir(folder).filePath(file)));
    QVERIFY(line.endsWith(u("\r\n")));
    line.chop(2);
    const QList<TableBackup::Column> cols = TableBackup::columns(db(), table);
    int at = -1;
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
            at = i;
    QVERIFY(at >= 0);
    QCOMPARE(line.split(QLatin1Char(',')).value(at), written);

    QVERIFY(Database::exec(db(), u("DELETE FROM %1").arg(table)));
    int bad = 0;
    QVERIFY2(TableBackup::restoreTable(db(), folder, file, &bad, &error), qPrintable(error));
    QCOMPARE(count(u("SELECT COUNT(*) FROM %1").arg(table)), 1);
    const QVariant after = Database::scalar(db(), read);
    const QVariant expected = restored == QVariant(u("same")) ? before : restored;
    // The same value of the same kind; a number bit for bit (zero keeps its sign).
    QVERIFY2(after.isNull() == expected.isNull(), qPrintable(after.toString()));
    if (expected.isNull())
        return;
    const bool number = expected.typeId() == QMetaType::Double || expected.typeId() == QMetaType::LongLong;
    QCOMPARE(after.typeId() == QMetaType::Double || after.typeId() == QMetaType::LongLong, number);
    if (expected.typeId() == QMetaType::Double) {
        QCOMPARE(after.typeId(), int(QMetaType::Double));
        const double a = after.toDouble(), e = expected.toDouble();
        QVERIFY2(std::memcmp(&a, &e, sizeof a) == 0, qPrintable(u("%1 / %2").arg(a, 0, 'g', 17).arg(e, 0, 'g', 17)));
    } else {
        QCOMPARE(after, expected);
    }
}

// A value that an outside program stored (in the first row) and that the
// restore would refuse or give back changed (a NUL, a text its field's kind
// cannot read, a number its field cannot hold as it is) fails its table's
// backup, named by row and field, and no file is written; a last value of
// any length that its field holds is written and restored whole. SHIHYOU is
// Kabrelo's indicator table, its last field a date; NOTES, a table another
// program added, holds texts without a length, a long text and a field of
// no type; the others are the delivered tables.
void TestMaintenance::backupRefusesWhatItsRestoreWouldRefuse_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("refusal"); // "": backed up and restored as it was

    const QString x300 = QString(300, QLatin1Char('x'));
    const auto refused = [](const char *field, const QString &excerpt, const char *why) {
        return u("1行目の %1 の値「%2」は%3、バックアップに書けません。").arg(u(field), excerpt, u(why));
    };
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    row("a NUL in a text") << u("SHIHYOU") << u("SCODE") << QVariant(u("13") + QChar(0) + u("01")) << refused("SCODE", u("13?01"), " NUL 文字を含むため");
    row("a NUL in a date") << u("SHIHYOU") << u("UPDATE") << QVariant(u("2003-01-06") + QChar(0)) << refused("UPDATE", u("2003/01/06?"), " NUL 文字を含むため");
    row("a NUL in the last text") << u("NOTES") << u("MEMO") << QVariant(QChar(0) + x300) << refused("MEMO", u("?") + x300.left(99) + u("…"), " NUL 文字を含むため");
    row("a 300-character last date") << u("SHIHYOU") << u("UPDATE") << QVariant(u("2026/12/14") + x300)
                                     << refused("UPDATE", u("2026/12/14") + x300.left(90) + u("…"), "日付として読めないため");
    row("a date with words after it") << u("SHIHYOU") << u("UPDATE") << QVariant(u("2003-01-06 noon"))
                                      << refused("UPDATE", u("2003/01/06 noon"), "日付として読めないため");
    row("a number field holding words") << u("SHIHYOU") << u("BPS") << QVariant(u("n/a"))
                                        << refused("BPS", u("n/a"), "数値として読めないため");
    // Numbers that would not come back as the field holds them.
    row("a whole number beyond any") << u("Gyousyu") << u("GyouID") << QVariant(1e20)
                                     << refused("GyouID", u("1e+20"), "整数の範囲を外れるため");
    row("a negative whole number beyond any") << u("Gyousyu") << u("GyouID") << QVariant(-9223372036854775808.0 * 2)
                                              << refused("GyouID", u("-18446744073709552000"), "整数の範囲を外れるため");
    row("a fraction in a whole-number field") << u("COMPANY") << u("GYOUID") << QVariant(3.25)
                                              << refused("GYOUID", u("3.25"), "整数でないため");
    row("a half in a Long") << u("TARGET") << u("HEIGHT") << QVariant(1.5) << refused("HEIGHT", u("1.5"), "整数でないため");
    row("a negative half in a Long") << u("TARGET") << u("LOW") << QVariant(-2.5)
                                     << refused("LOW", u("-2.5"), "整数でないため");
    row("a figure beyond a Single") << u("SHIHYOU") << u("PER") << QVariant(1e39)
                                    << refused("PER", u("1e+39"), "単精度の数値の範囲を外れるため");
    row("a figure beyond a Single, negative") << u("SHIHYOU") << u("YRO") << QVariant(-3.5e38)
                                              << refused("YRO", u("-3.5e+38"), "単精度の数値の範囲を外れるため");
    // Stored past the checks, as an outside program may.
    row("an Integer beyond its range") << u("MYSTOCK") << u("URIKAI") << QVariant(qint64(40000))
                                       << refused("URIKAI", u("40000"), "範囲（-32768～32767）を外れるため");
    row("an Integer named in quotes beyond its range") << u("MYSTOCK") << u("ORDER") << QVariant(qint64(-32769))
                                                       << refused("ORDER", u("-32769"), "範囲（-32768～32767）を外れるため");
    row("a Long at its largest") << u("TARGET") << u("HEIGHT") << QVariant(qint64(2147483647)) << QString();
    row("a whole number of 64 bits") << u("Gyousyu") << u("GyouID") << QVariant(qint64(-9223372036854775807LL - 1))
                                     << QString();
    row("a Single's largest") << u("SHIHYOU") << u("PER") << QVariant(double(std::numeric_limits<float>::max()))
                              << QString();
    row("a double in a Double field") << u("SHIHYOU") << u("BPS") << QVariant(1e300) << QString();
    // A text without a length in a table another program added is a text.
    row("a plain text that reads as no date") << u("NOTES") << u("PLAIN") << QVariant(u("2003-01-06 noon"))
                                              << QString();
    row("a text of any length that reads as no date") << u("NOTES") << u("NOTE") << QVariant(u("正午 ") + x300)
                                                      << QString();
    row("a 300-character last text") << u("NOTES") << u("MEMO") << QVariant(x300) << QString();
    row("a 300-character text of no kind") << u("NOTES") << u("LOOSE") << QVariant(x300) << QString();
    row("a 1000-character last text with its own letters") << u("NOTES") << u("MEMO")
                                                          << QVariant(u("極洋") + QString(998, u'ｱ')) << QString();
}

void TestMaintenance::backupRefusesWhatItsRestoreWouldRefuse()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QVariant, stored);
    QFETCH(QString, refusal);
    const auto text = [](const char *name, int size) { return FieldDef{u(name), JetType::Text, size, true}; };
    const auto typed = [](const char *name, JetType type) { return FieldDef{u(name), type, 0, true}; };
    QList<FieldDef> indicators{text("SCODE", 5), typed("STOCKS", JetType::Currency)};
    for (const char *single : {"HAI", "HPP", "PER", "EPS", "PBR"})
        indicators << typed(single, JetType::Single);
    indicators << typed("BPS", JetType::Double) << typed("YRO", JetType::Single) << typed("GAK", JetType::Long)
               << typed("UPDATE", JetType::Date);
    QVERIFY(Schema::createTable(db(), TableDef{u("SHIHYOU"), indicators, u("SHIHYOU_PK"), {u("SCODE")}}));
    QVERIFY(Database::exec(db(), u("CREATE TABLE NOTES (K TEXT NOT NULL CHECK (length(K) <= 5), LOOSE, PLAIN TEXT, "
                                   "NOTE VARCHAR(20), MEMO TEXT CHECK (length(MEMO) <= 1000))")));
    QVERIFY(Database::exec(db(), u("INSERT INTO SHIHYOU (SCODE, PER, BPS, \"UPDATE\") VALUES ('1301', 1.5, 2.25, '2003-01-06')")));
    QVERIFY(Database::exec(db(), u("INSERT INTO NOTES (K, LOOSE, MEMO) VALUES ('1301', 'a', 'b')")));
    QVERIFY(Database::exec(db(), u("INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1301', 2500, 2000), ('1332', 300, 200)")));
    QVERIFY(Database::exec(db(), u("INSERT INTO MYSTOCK (SCODE, ORDERCOUNT) VALUES ('1301', 1)")));
    // The first row only (its key stays unique), past the checks as another
    // program may store it.
    QVERIFY(Database::exec(db(), u("PRAGMA ignore_check_constraints = ON")));
    QVERIFY(Database::exec(db(), u("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT MIN(rowid) FROM %1)")
                                     .arg(table, Database::quoteName(field)),
                           {stored}));
    QVERIFY(Database::exec(db(), u("PRAGMA ignore_check_constraints = OFF")));
    QCOMPARE(Database::scalar(db(), u("SELECT %1 FROM %2 WHERE rowid = (SELECT MIN(rowid) FROM %2)")
                                        .arg(Database::quoteName(field), table))
                 .toString(),
             stored.toString());
    const QList<QVariantList> before = allRows(table);

    const QString folder = m_env->root();
    const QString file = TableBackup::backupFileName(QDate(2026, 12, 14), table);
    QString error;
    const bool saved = TableBackup::saveTable(db(), table, folder, QDate(2026, 12, 14), &error);
    if (!refusal.isEmpty()) {
        QVERIFY(!saved);
        QCOMPARE(error, refusal);
        QVERIFY(!QFile::exists(QDir(folder).filePath(file)));
        return;
    }
    QVERIFY2(saved, qPrintable(error));
    QVERIFY(Database::exec(db(), u("DELETE FROM %1").arg(table)));
    int bad = 0;
    QVERIFY2(TableBackup::restoreTable(db(), folder, file, &bad, &error), qPrintable(error));
    QCOMPARE(allRows(table), before);
}

// Pieces that a backup writes for a number that is none, as older backups
// hold them too: each comes back as no value. A figure beyond a Single's
// range that no backup writes is refused like any piece that is no number.
void TestMaintenance::numbersThatAreNoneRestoreAsNone()
{
    const QString folder = m_env->root();
    writeBytes(QDir(folder).filePath(u("20031215_PRICE_LIST2002.BAK")),
               "2002/12/27,1301,a,1,,50,inf,-inf,NaN,-nan,+0,5,,,,,,inf\r\n");
    QString error;
    QVERIFY2(TableBackup::restoreTable(db(), folder, u("20031215_PRICE_LIST2002.BAK"), nullptr, &error), qPrintable(error));
    QVERIFY(Database::scalar(db(), u("SELECT STT IS NULL AND HI IS NULL AND LOW IS NULL AND \"END\" IS NULL "
                                     "AND RITU IS NULL AND STOCK = 5 FROM PRICE_LIST2002")).toBool());
    for (const char *piece : {"1e39", "3.4028236e38", "infinity", "1.#INF"}) {
        writeBytes(QDir(folder).filePath(u("20031215_PRICE_LIST2002.BAK")),
                   QByteArray("2002/12/27,1301,a,1,,50,1,1,1,1,+0,5,,,,,,") + piece + "\r\n");
        int bad = 0;
        QVERIFY2(!TableBackup::restoreTable(db(), folder, u("20031215_PRICE_LIST2002.BAK"), &bad, &error), piece);
        QCOMPARE(bad, 1);
    }
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2002")), 1);
}

void TestMaintenance::restoreReadsTheFormat()
{
    const QString folder = m_env->root();
    // Empty pieces: text stays empty except Yes, which takes a blank; numbers
    // and dates get no value; a trailing comma leaves the last field unset.
    writeBytes(QDir(folder).filePath(u("20031215_PRICE_LIST2002.BAK")),
               CodePage932::encode(u("2002/12/27,1301,極洋,1,,50,,,,100,,5,,,,,,\r\n"
                                     "2002-12-26,1332,ｻｶﾀ,3,1,50,1,2,3,4,+1,5,K,6,01/02,7,01/03,-0.5\r\n")));
    int line = 0;
    QString error;
    QVERIFY2(TableBackup::restoreTable(db(), folder, u("20031215_PRICE_LIST2002.BAK"), &line, &error), qPrintable(error));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2002")), 2);
    QSqlQuery q(db());
    QVERIFY(Database::exec(q, u("SELECT GYOUID, STT, YES, STOCK, KENRI, RITU FROM PRICE_LIST2002 WHERE SCODE = '1301'")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString());
    QVERIFY(!q.value(0).isNull());
    QVERIFY(q.value(1).isNull());
    QCOMPARE(q.value(2).toString(), u(" "));
    QCOMPARE(q.value(3).toInt(), 5);
    QVERIFY(q.value(5).isNull());
    QCOMPARE(Database::scalar(db(), u("SELECT YMD FROM PRICE_LIST2002 WHERE SCODE = '1332'")).toString(), u("2002-12-26"));
    QCOMPARE(Database::scalar(db(), u("SELECT RITU FROM PRICE_LIST2002 WHERE SCODE = '1332'")).toDouble(), -0.5);

    QCOMPARE(TableBackup::splitLine(u("1301,250,")), (QStringList{u("1301"), u("250")}));
    QCOMPARE(TableBackup::splitLine(u("1301,,250")), (QStringList{u("1301"), QString(), u("250")}));
    QCOMPARE(TableBackup::splitLine(QString()), QStringList());
    QCOMPARE(TableBackup::splitLine(u("1,") + QString(300, QLatin1Char('x'))),
             (QStringList{u("1"), QString(300, QLatin1Char('x'))}));
}

void TestMaintenance::badLineLeavesTheTableAsItWas()
{
    const QString folder = m_env->root();
    const QList<QVariantList> before = allRows(u("PRICE_LIST2003"));
    const QString good = u("2003/02/03,1301,極洋,1,1,50,1,2,3,4,+1,5,,6,01/02,7,01/03,1\r\n");
    // The reason names neither the file nor the line: the caller names them.
    struct Case { const char *what; QString line; QString reason; };
    const QList<Case> cases = {
        {"a price that is no number", u("2003/02/04,1332,x,1,1,50,abc,2,3,4,+1,5,,6,,7,,1\r\n"),
         u("始値の値「abc」は使えません。")},
        {"a price in full-width digits", u("2003/02/04,1332,x,1,1,50,２１５,2,3,4,+1,5,,6,,7,,1\r\n"),
         u("始値の値「２１５」（全角）は使えません。")},
        {"a date that is none", u("2003/02/30,1332,x,1,1,50,1,2,3,4,+1,5,,6,,7,,1\r\n"),
         u("年月日の値「2003/02/30」は使えません。")},
        {"more values than fields", u("2003/02/04,1332,x,1,1,50,1,2,3,4,+1,5,,6,,7,,1,9\r\n"),
         u("値の数が項目の数（18）を超えています。")},
        {"a duplicate key", good, u("同じキーの行がすでにあります。")},
        {"a text too long", u("2003/02/04,1332,x,1,1,50,1,2,3,4,+1234567890123,5,,6,,7,,1\r\n"),
         u("前日比の値「+1234567890123」は12文字を超えています。")},
    };
    for (const Case &c : cases) {
        writeBytes(QDir(folder).filePath(u("20031215_PRICE_LIST2003.BAK")), CodePage932::encode(good + good.left(0) + c.line));
        int line = 0;
        QString error;
        QVERIFY2(!TableBackup::restoreTable(db(), folder, u("20031215_PRICE_LIST2003.BAK"), &line, &error), c.what);
        QCOMPARE(line, 2);
        QCOMPARE(error, c.reason);
        QCOMPARE(allRows(u("PRICE_LIST2003")), before);
    }
}

// Files the backup never writes: cut inside their last line, a NUL in a
// value, a value the engine refuses. Each is refused at its line, naming the
// field, and its table keeps its rows. HAND is a table made by hand, with
// checks of other shapes than the program's.
void TestMaintenance::damagedBackupsAreRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    const QByteArray good = CodePage932::encode(u("2003/02/03,1301,極洋,1,1,50,1,2,3,4,+1,5,,6,01/02,7,01/03,1\r\n"));
    // A last line without its line end, and what else keeps it from being
    // a row; only a line that would be one, ending in a value, is advised a
    // line end. Fields are named as the windows name them: a price table's
    // in Japanese, the others by their names ("SUCCESS ").
    const auto cut = [](const char *field, const char *value, const QString &alsoWrong) {
        const QString v = u(value);
        return (v.isEmpty() ? u("最後の行に改行がなく、%1の値がないまま終わっています。").arg(u(field))
                            : u("最後の行に改行がなく、%1の値「%2」で終わっています。").arg(u(field), v))
               + alsoWrong
               + (alsoWrong.isEmpty() && !v.isEmpty()
                      ? u("ファイルが途中で切れている可能性があります（手で作ったファイルなら、"
                          "最後の行の後に改行を加えてください）。")
                      : u("ファイルが途中で切れている可能性があります。"));
    };
    const auto fewer = [](int fields) { return u("値の数がテーブルの項目の数（%1）に足りません。").arg(fields); };
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    // 日本水産 cut after the first byte of 本, which reads as "・".
    row("cut inside a name") << u("PRICE_LIST2003")
                             << good + CodePage932::encode(u("2003/01/06,1332,日")) + QByteArray::fromHex("96") << 2
                             << cut("銘柄名", "日・", fewer(18));
    row("cut inside a code") << u("PRICE_LIST2003") << good + "2003/01/06,67" << 2 << cut("銘柄コード", "67", fewer(18));
    row("cut inside a number") << u("PRICE_LIST2003") << good + "2003/01/06,1332,x,3,1,50,18" << 2
                               << cut("始値", "18", fewer(18));
    row("cut inside a date") << u("IMPORT_YMD") << QByteArray("2003/01/06,1,1\r\n2003/01/1") << 2
                             << cut("YMD ", "2003/01/1", fewer(3));
    row("cut after a comma") << u("PRICE_LIST2003") << good + "2003/01/06,1332," << 2 << cut("銘柄名", "", fewer(18));
    row("cut after blank lines") << u("PRICE_LIST2003") << good + "\r\n\r\n2003/01/06,1332,x,3" << 4
                                 << cut("市場", "3", fewer(18));
    row("a lone lead byte after the last line") << u("COMPANY") << QByteArray("1301,a\r\n\x82") << 2
                                                << cut("SCODE ", "・", fewer(18));
    // What is left of the cut value reads as one: 0.5 cut to 0, 1332 to 13.
    row("cut inside the last value, a number left") << u("PRICE_LIST2003")
                                                    << good + "2003/01/06,1332,x,1,1,50,1,2,3,4,+1,5,,6,01/02,7,01/03,0"
                                                    << 2 << cut("値上がり率", "0", QString());
    row("a whole last line without its line end") << u("IMPORT_YMD") << QByteArray("2003/01/06,1,1\r\n2003/01/07,1,1")
                                                  << 2 << cut("SUCCESS ", "1", QString());
    // A last line that ends in a comma has lost its last value altogether:
    // with a line end it would store the row without it, so no line end is
    // advised.
    row("a last line without its last value") << u("IMPORT_YMD") << QByteArray("2003/01/06,1,1\r\n2003/01/07,1,") << 2
                                              << cut("SUCCESS ", "", QString());
    row("a last line without its industry's name") << u("Gyousyu") << QByteArray("1,a\r\n2,") << 2
                                                   << cut("GyouNam ", "", QString());
    // A last line with all its values that would still not store as a row.
    row("a whole last line with a value that is no number")
        << u("IMPORT_YMD") << QByteArray("2003/01/06,1,1\r\n2003/01/07,1,x") << 2
        << cut("SUCCESS ", "x", u("SUCCESS の値「x」は使えません。"));
    row("a whole last line the engine refuses") << u("Gyousyu") << QByteArray("1,a\r\n1,b") << 2
                                                << cut("GyouNam ", "b", u("同じキーの行がすでにあります。"));
    row("a last line with a value too many") << u("Gyousyu") << QByteArray("1,a,b") << 1
                                             << cut("GyouNam ", "a,b", u("値の数が項目の数（2）を超えています。"));
    // A last value is read whole, whatever its length: too long for its field, it is named as such.
    row("a last value too long for its field") << u("Gyousyu") << "1," + QByteArray(256, 'x') + "\r\n" << 1
                                               << u("GyouNam の値「%1…」は50文字を超えています。").arg(QString(100, u'x'));
    row("a value too many") << u("Gyousyu") << QByteArray("1,a,b\r\n") << 1 << u("値の数が項目の数（2）を超えています。");
    row("a NUL in a number") << u("PRICE_LIST2003") << good + QByteArray("2003/02/04,1332,x,1,1,50,25") + '\0' + "6,2,3,4,+1,5,,6,,7,,1\r\n"
                             << 2 << u("始値の値「25?6」は NUL 文字を含むため使えません。");
    row("a NUL in a text") << u("COMPANY") << QByteArray(1, '\0') + "1301,a\r\n" << 1
                           << u("SCODE の値「?1301」は NUL 文字を含むため使えません。");
    // The engine's refusals, named by the field.
    row("no key") << u("PRICE_LIST2003") << good + "2003/02/04\r\n" << 2 << u("銘柄コードに値がありません。");
    row("no key of the delivered tables") << u("MYSTOCK") << QByteArray("1301\r\n") << 1
                                          << u("ORDERCOUNT に値がありません。");
    row("a price beyond a Long") << u("PRICE_LIST2003") << good + "2003/02/04,1332,x,1,1,50,2147483648\r\n" << 2
                                 << u("始値の値が範囲（-2147483648～2147483647）を外れています。");
    row("beyond an Integer of the delivered tables") << u("MYSTOCK") << QByteArray("1301,1,,,32768\r\n") << 1
                                                     << u("URIKAI の値が範囲（-32768～32767）を外れています。");
    row("beyond an Integer named in quotes") << u("MYSTOCK") << QByteArray("1301,1,,,,,,-32769\r\n") << 1
                                             << u("ORDER の値が範囲（-32768～32767）を外れています。");
    row("none of a list") << u("HAND") << QByteArray("a,5\r\n") << 1 << u("L の値が使える値（2, 3）のどれでもありません。");
    row("a check of its own shape") << u("HAND") << QByteArray("a,,0\r\n") << 1 << u("N に入らない値があります。");
    row("a check of two fields") << u("HAND") << QByteArray("a,,5,6\r\n") << 1 << u("項目に入らない値があります。");
    row("a check of its own name") << u("HAND") << QByteArray("a,,,,0\r\n") << 1 << u("項目に入らない値があります。");
    row("a check too long to read") << u("HAND") << QByteArray("a,,,,,0\r\n") << 1 << u("項目に入らない値があります。");
}

void TestMaintenance::damagedBackupsAreRefused()
{
    QFETCH(QString, table);
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QStringList longCheck;
    for (int i = 0; i < 200; ++i)
        longCheck << u("W <> %1").arg(i);
    QVERIFY(Database::exec(db(), u("CREATE TABLE HAND (K TEXT NOT NULL CHECK (length(K) <= 5), L INTEGER CHECK (L IN (2, 3)), "
                                   "N INTEGER CHECK (N > 0 AND N < 10), M INTEGER, "
                                   "V INTEGER CONSTRAINT v_positive CHECK (V > 0), W INTEGER CHECK (%1), "
                                   "CHECK (M < N))").arg(longCheck.join(u(" AND ")))));
    QVERIFY(Database::exec(db(), u("INSERT INTO HAND (K) VALUES ('kept')")));
    QVERIFY(Database::exec(db(), u("INSERT INTO MYSTOCK (SCODE, ORDERCOUNT) VALUES ('1301', 1)")));
    const QList<QVariantList> before = allRows(table);
    QVERIFY(!before.isEmpty());
    const QString name = u("20031215_") + table + u(".BAK");
    writeBytes(QDir(m_env->root()).filePath(name), content);
    int bad = 0;
    QString error;
    QVERIFY(!TableBackup::restoreTable(db(), m_env->root(), name, &bad, &error));
    QCOMPARE(error, reason);
    QCOMPARE(bad, line);
    QCOMPARE(allRows(table), before);
}

// A blank line stores nothing and the lines around it are restored; a whole
// line (one with its line end) may set only its first fields, as older files
// do.
void TestMaintenance::blankLinesStoreNothingAndWholeShortLinesStay()
{
    const QString folder = m_env->root();
    QByteArray blanks;
    for (int i = 0; i < 1000; ++i)
        blanks += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    writeBytes(QDir(folder).filePath(u("20031215_IMPORT_YMD.BAK")),
               blanks + "2003/01/08,1,1\r\n" + blanks + "2003/01/09,2,0\r\n" + blanks + "2003/01/10,1,1\r\n");
    QString error;
    QVERIFY2(TableBackup::restoreTable(db(), folder, u("20031215_IMPORT_YMD.BAK"), nullptr, &error), qPrintable(error));
    QCOMPARE(allRows(u("IMPORT_YMD")), (QList<QVariantList>{{u("2003-01-08"), u("1"), 1},
                                                            {u("2003-01-09"), u("2"), 0},
                                                            {u("2003-01-10"), u("1"), 1}}));

    writeBytes(QDir(folder).filePath(u("20031215_PRICE_LIST2003.BAK")),
               CodePage932::encode(u("2003/02/03,1301,極洋\r\n2003/02/04,1301\r\n")));
    QVERIFY2(TableBackup::restoreTable(db(), folder, u("20031215_PRICE_LIST2003.BAK"), nullptr, &error), qPrintable(error));
    QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE SCODE = '1301' AND STT IS NULL AND YES IS NULL")), 2);
    QCOMPARE(Database::scalar(db(), u("SELECT NAME FROM PRICE_LIST2003 WHERE YMD = '2003-02-03'")).toString(), u("極洋"));

    // The end-of-file mark after the last line end ends the file; anywhere
    // else it is a character of the line, which the file's last line, cut
    // short, then ends in.
    writeBytes(QDir(folder).filePath(u("20031215_IMPORT_YMD.BAK")), "2003/01/08,1,1\r\n2003/01/09,2,0\r\n\x1a");
    QVERIFY2(TableBackup::restoreTable(db(), folder, u("20031215_IMPORT_YMD.BAK"), nullptr, &error), qPrintable(error));
    QCOMPARE(allRows(u("IMPORT_YMD")), (QList<QVariantList>{{u("2003-01-08"), u("1"), 1}, {u("2003-01-09"), u("2"), 0}}));
    writeBytes(QDir(folder).filePath(u("20031215_IMPORT_YMD.BAK")), "2003/01/08,1,1\r\n2003/01/09,2,0\x1a");
    QVERIFY(!TableBackup::restoreTable(db(), folder, u("20031215_IMPORT_YMD.BAK"), nullptr, &error));
    QVERIFY2(error.startsWith(u("最後の行に改行がなく、SUCCESS の値「0?」で終わっています。")), qPrintable(error));
}

void TestMaintenance::restoreRefusesFilesOfNoTable()
{
    const QString folder = m_env->root();
    const QList<QVariantList> url = allRows(u("URL"));
    int line = 0;
    QString error;
    for (const QString &name : {u("notes.bak"), u("20031215_NOSUCH.BAK"), u("20031215_sqlite_master.BAK"),
                                u("20031215_VewData.BAK")}) {
        writeBytes(QDir(folder).filePath(name), "x\r\n");
        QVERIFY2(!TableBackup::restoreTable(db(), folder, name, &line, &error), qPrintable(name));
        QCOMPARE(line, 0);
    }
    // The table's name is matched as the database spells it.
    writeBytes(QDir(folder).filePath(u("20031215_url.BAK")), "1301,a,,,False\r\n");
    QVERIFY(TableBackup::restoreTable(db(), folder, u("20031215_url.BAK"), &line, &error));
    QCOMPARE(count(u("SELECT COUNT(*) FROM URL")), 1);
    QCOMPARE(count(u("SELECT CHACE FROM URL")), 0);
    QVERIFY(url.size() > 1);
}

void TestMaintenance::aHugeBadFileIsRefusedQuickly()
{
    // Each character of a hostile 5 MB file is looked at a few times at most.
    const QString folder = m_env->root();
    for (const QByteArray &content : {QByteArray(5 << 20, ','), QByteArray(5 << 20, 'x'),
                                      QByteArray(5 << 20, ',').replace(0, 40, "2003/02/03,1301,a,1,1,50,1,2,3,4,+1,5,")}) {
        writeBytes(QDir(folder).filePath(u("20031215_PRICE_LIST2003.BAK")), content);
        ScanWork::reset();
        int line = 0;
        QVERIFY(!TableBackup::restoreTable(db(), folder, u("20031215_PRICE_LIST2003.BAK"), &line));
        QVERIFY2(ScanWork::total() <= 4 * content.size(), qPrintable(QString::number(ScanWork::total())));
        QCOMPARE(line, 1);
        QCOMPARE(count(u("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);
    }
    // Split without a limit, a line without a comma is one piece, walked once.
    const QString noComma(5 << 20, QLatin1Char('x'));
    ScanWork::reset();
    QCOMPARE(TableBackup::splitLine(noComma).size(), 1);
    QVERIFY2(ScanWork::total() <= 4 * noComma.size(), qPrintable(QString::number(ScanWork::total())));
}

void TestMaintenance::restoreFilesInNameOrder()
{
    const QString folder = m_env->root();
    for (const QString &n : {u("20031216_URL.BAK"), u("20031215_URL.bak"), u(".20031217_URL.BAK"), u("readme.txt")})
        writeBytes(QDir(folder).filePath(n), "1301,a,,,True\r\n");
    QDir(folder).mkdir(u("20031218_DIR.BAK"));
    QCOMPARE(TableBackup::restoreFiles(folder), (QStringList{u("20031215_URL.bak"), u("20031216_URL.BAK")}));
    QCOMPARE(TableBackup::tableOfFile(u("20031215_PRICE_LIST2003.BAK")), u("PRICE_LIST2003"));
    QCOMPARE(TableBackup::tableOfFile(u("notes.bak")), QString());
}

void TestMaintenance::dayCsvByteForByte()
{
    QList<PriceTables::CsvRow> rows;
    QVERIFY(PriceTables::csvRowsOfDate(db(), u("PRICE_LIST2003"), k0106, rows));
    const QByteArray expected = QByteArray("\"1301\",\"") + QByteArray::fromHex("8bc9976d")
                                + "\",215,220,214,218,\"+3\",1.4,152000,230,\"01/04\",200,\"01/06\",\"1\"\r\n"
                                  "\"1332\",\"" + QByteArray::fromHex("93fa967b90858e59")
                                + "\",180,181,175,176,\"-4\",\"\",2500000,\"\",\"\",\"\",\"\",\"2\"\r\n"
                                  "\"1377\",\"" + QByteArray::fromHex("bbb6c0")
                                + "\",#NULL#,990,980,985,\"0\",-0.5,3000,1000,\"01/05\",950,\"01/06\",#NULL#\r\n";
    QCOMPARE(CsvOutput::dayFile(rows, CsvOutput::ColumnFlags(), {}), expected);

    // Kabrelo's import reads it back as 14-item records.
    ItemReader reader(CodePage932::decode(expected));
    QStringList record;
    QVERIFY(reader.nextRecord(14, record));
    QCOMPARE(record.value(1), u("極洋"));
    QCOMPARE(record.value(7), u("1.4"));
    QVERIFY(reader.nextRecord(14, record));
    QCOMPARE(record.value(13), u("2"));
    QVERIFY(reader.nextRecord(14, record));
    QCOMPARE(record.value(2), u("#NULL#"));
    QVERIFY(reader.atEnd());
}

void TestMaintenance::stockCsvByteForByte()
{
    QList<PriceTables::CsvRow> rows;
    QVERIFY(PriceTables::csvRowsOfStock(db(), u("PRICE_LIST2003"), QStringList{u("1301")}, rows));
    QCOMPARE(CsvOutput::stockFile(rows, CsvOutput::ColumnFlags()).value_or("<refused>"),
             QByteArray("\"2003/01/06\",215,220,214,218,\"+3\",152000\r\n"
                        "\"2003/01/07\",218,225,217,224,\"+6\",201000\r\n"));
    // No rows is no file of either layout: an empty one would go in as done.
    for (const bool day : {false, true}) {
        QString problem;
        QVERIFY(!(day ? CsvOutput::dayFile({}, CsvOutput::ColumnFlags(), {}, &problem)
                      : CsvOutput::stockFile({}, CsvOutput::ColumnFlags(), &problem)));
        QCOMPARE(problem, u("該当するデータがありません。"));
    }
}

void TestMaintenance::switchedOffColumnsAreEmptyTexts()
{
    QVERIFY(SettingsStore::SaveSetting(u("Vesslor"), u("Excel"), u("Stt"), u("0")));
    QVERIFY(SettingsStore::SaveSetting(u("Vesslor"), u("Excel"), u("Market"), u("0")));
    QVERIFY(SettingsStore::SaveSetting(u("Vesslor"), u("Excel"), u("Shell"), u("0")));
    CsvOutput::ColumnFlags f;
    QVERIFY(CsvOutput::readFlags(f));
    QVERIFY(!f.stt && !f.market && !f.shell && f.hi && f.name);
    QList<PriceTables::CsvRow> rows;
    QVERIFY(PriceTables::csvRowsOfStock(db(), u("PRICE_LIST2003"), QStringList{u("1301")}, rows));
    QCOMPARE(CsvOutput::stockLine(rows[0], f), u("\"2003/01/06\",\"\",220,214,218,\"+3\",152000\r\n"));
    QCOMPARE(CsvOutput::dayLine(rows[0], f),
             u("\"1301\",\"極洋\",\"\",220,214,218,\"+3\",1.4,152000,230,\"01/04\",200,\"01/06\",\"\"\r\n"));
    // A switch that is no number fails the output.
    QVERIFY(SettingsStore::SaveSetting(u("Vesslor"), u("Excel"), u("Shell"), u("yes")));
    QVERIFY(!CsvOutput::readFlags(f));
}

void TestMaintenance::csvFileNames()
{
    const QString folder = m_env->root();
    QCOMPARE(CsvOutput::outputPath(folder, u("2003年01月06日")), QDir(folder).filePath(u("2003年01月06日.csv")));
    QCOMPARE(CsvOutput::outputPath(folder, u("1301極洋_2003年")), QDir(folder).filePath(u("1301極洋_2003年.csv")));
    QCOMPARE(CsvOutput::outputPath(folder, u("1301A/B_2003年")), QString());
    QCOMPARE(CsvOutput::outputPath(folder, u("../../x")), QString());
    // An existing file is replaced, not added to.
    const QString path = CsvOutput::outputPath(folder, u("2003年01月06日"));
    writeBytes(path, QByteArray(1000, 'z'));
    QVERIFY(CsvOutput::writeFile(path, "abc\r\n"));
    QCOMPARE(fileBytes(path), QByteArray("abc\r\n"));
    QCOMPARE(CsvOutput::mappedMarket(u("3")).toString(), u("2"));
    QVERIFY(CsvOutput::mappedMarket(u("12")).isNull());
}

QTEST_GUILESS_MAIN(TestMaintenance)
#include "test_maintenance.moc"

// The boxes that register a stock take a name exactly when every file the
// programs write with it carries it, in the form they store it: the backup
// of the register (restored as it was), the day's CSV file (read back as it
// was) and the name of the stock's year file. So no box leaves a name that
// stops a backup or an output or comes back from one changed, and none
// refuses one that all of them carry.
void TestMaintenance::aNameIsTakenExactlyWhenEveryFileCarriesIt_data()
{
    QTest::addColumn<QString>("typed");
    for (const char *name : {"龜田", "波～線－", "波〜線−", "‖—¢£¬", "ＮＴＴ（株）", "ﾎｰﾙﾃﾞｨﾝｸﾞｽ", "日本製鉄G", "A&B.",
                             "三井E&S", "鉄　道"})
        QTest::newRow(name) << u(name);
    for (const char *name : {"A,B", "A\"B", "A/B", "改\r\n行", "𠮷野家", "Nestlé日本", "ロレアル®", "€"})
        QTest::newRow(name) << u(name);
}

void TestMaintenance::aNameIsTakenExactlyWhenEveryFileCarriesIt()
{
    QFETCH(QString, typed);
    const QString name = StockName::stored(typed);
    const bool taken = StockName::refusal(name).isEmpty();
    // A delivered stock of the register, and a stock of the day's prices.
    QVERIFY(Database::exec(db(), u("UPDATE URL SET NAME = ? WHERE SCODE = '1332'"), {name}));
    QVERIFY(Database::exec(db(), u("UPDATE PRICE_LIST2003 SET NAME = ? WHERE SCODE = '1301'"), {name}));
    const QString folder = m_env->root();
    QString error;
    bool carried = TableBackup::saveTable(db(), u("URL"), folder, QDate(2003, 12, 15), &error);
    if (carried) {
        QVERIFY(Database::exec(db(), u("UPDATE URL SET NAME = 'x' WHERE SCODE = '1332'")));
        int bad = 0;
        QVERIFY2(TableBackup::restoreTable(db(), folder, TableBackup::backupFileName(QDate(2003, 12, 15), u("URL")), &bad, &error),
                 qPrintable(error));
        carried = Database::scalar(db(), u("SELECT NAME FROM URL WHERE SCODE = '1332'")).toString() == name;
    }
    QList<PriceTables::CsvRow> rows;
    QVERIFY(PriceTables::csvRowsOfDate(db(), u("PRICE_LIST2003"), k0106, rows));
    if (const std::optional<QByteArray> day = CsvOutput::dayFile(rows, CsvOutput::ColumnFlags(), {})) {
        ItemReader reader(CodePage932::decode(*day));
        QStringList record;
        QVERIFY(reader.nextRecord(14, record));
        QCOMPARE(record.value(0), u("1301"));
        carried = carried && record.value(1) == name;
    } else {
        carried = false;
    }
    carried = carried && !CsvOutput::outputPath(folder, u("1301") + name + u("_2003年")).isEmpty();
    QCOMPARE(taken, carried);
}
