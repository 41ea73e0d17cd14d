// The CSV import's walk over a folder and its dialog: day files of both
// layouts into the table of their year (made when missing), stock-year files
// of registered stocks, names that are passed over, and the messages; a
// database held by the other program or a full disk.
#include "answers.h"
#include "boundedtext.h"
#include "clock.h"
#include "codepage932.h"
#include "coarsedisk.h"
#include "csvimport.h"
#include "database.h"
#include "failinglisting.h"
#include "csvoutput.h"
#include "failingreads.h"
#include "quotedexcerpt.h"
#include "folderentries.h"
#include "frmimport.h"
#include "frmmsgbox.h"
#include "itemreader.h"
#include "fulldisk.h"
#include "latinnames.h"
#include "kabudb.h"
#include "modalanswer.h"
#include "msgboxlayout.h"
#include "ordinaryrights.h"
#include "otherprogram.h"
#include "paintwitness.h"
#include "pricelistdata.h"
#include "importreportbox.h"
#include "pricestore.h"
#include "pricetables.h"
#include "settingsstore.h"
#include "settingsvalues.h"
#include "storagetypes.h"
#include "statementrows.h"
#include "testenv.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <limits>

namespace {

void writeFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(dir).filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

void writeFile(const QString &dir, const QString &name, const QString &text)
{
    writeFile(dir, name, CodePage932::encode(text));
}

// A file whose name is `name` as the disk holds it: bytes of code page 932,
// say, as a folder copied from an older Windows archive keeps them.
void writeFileNamed(const QString &dir, const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open((QFile::encodeName(dir) + '/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QFile f;
    QVERIFY(f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(f.write(bytes), bytes.size());
}

qint64 count(const QString &sql, const QVariantList &values = {})
{
    return Database::scalar(KabuDB(), sql, values).toLongLong();
}

struct Walk
{
    CsvImport::Result result;
    QStringList messages;
};

Walk walk(const QString &dir)
{
    Walk w;
    CsvImport import(KabuDB(), [&w](const QString &text, int style) {
        w.messages << QStringLiteral("%1:%2").arg(style).arg(text);
    });
    w.result = import.ImportFolder(dir);
    return w;
}

const QString kDay14 = QStringLiteral(
    "\"コード\",\"銘柄名\",\"始値\",\"高値\",\"安値\",\"終値\",\"前日比\",\"率\",\"出来高\",\"高\",\"日\",\"安\",\"日\",\"市場\"\r\n"
    "\"1332\",\"ニッスイ\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n"
    "\"1605\",\"ＩＮＰＥＸ\",500,510,495,505,\"-5\",#NULL#,2000,#NULL#,#NULL#,#NULL#,#NULL#,\"2\"\r\n");

// A day file of `rows` stocks.
QString dayFile(int rows)
{
    QString text = kDay14.section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n");
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("\"%1\",\"銘柄%1\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
                    .arg(10000 + i);
    return text;
}

// A stock in the register (COMPANY and URL), in place of one of its code.
void registerStock(const QString &code, const QString &name)
{
    for (const char *table : {"COMPANY", "URL"})
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM %1 WHERE SCODE = ?").arg(QLatin1String(table)), {code}));
    QVERIFY(Database::exec(KabuDB(),
                           QStringLiteral("INSERT INTO COMPANY (SCODE, NAME, GYOUID, TOKYO, OSAKA, NAGOYA, SAPPORO, NIIGATA, "
                                          "KYOTO, HIROSHIMA, FUKUOKA, ONE, TWO, NEWTWO, TENTO, DOW225, DOW300, DOW500) "
                                          "VALUES (?, ?, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)"),
                           {code, name}));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES (?, ?, 'x', ' ', 0)"),
                           {code, name}));
}

// A folder of one file, refused: the walk stops at it with one message that
// gives the reason, and none of its rows is stored.
void refusedWhole(const QString &dir, const QString &file, const QString &text, const QString &reason)
{
    writeFile(dir, file, text);
    const Walk w = walk(dir);
    QCOMPARE(int(w.result), int(CsvImport::Result::Stopped));
    QCOMPARE(w.messages, QStringList{QStringLiteral("16:") + CsvImport::stopMessage(file, reason)});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);
}

// Overwrites the first page of `table` and of each of its indexes in the
// database file, as a failing disk leaves them: the file still opens, and
// the table fails when it is read.
void damageTable(const QString &table)
{
    const QStringList roots = statementRows(
        KabuDB(),
        QStringLiteral("SELECT rootpage FROM sqlite_master WHERE tbl_name = '%1' COLLATE NOCASE AND rootpage > 1").arg(table));
    const qint64 pageSize = Database::scalar(KabuDB(), QStringLiteral("PRAGMA page_size")).toLongLong();
    QVERIFY(!roots.isEmpty() && pageSize > 0);
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    KabuDatabase::close();
    QFile f(KabuDatabase::path());
    QVERIFY(f.open(QIODevice::ReadWrite));
    for (const QString &root : roots) {
        QVERIFY(f.seek((root.toLongLong() - 1) * pageSize));
        QCOMPARE(f.write(QByteArray(pageSize, '\x55')), pageSize);
    }
    f.close();
    QString error;
    QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
}

// The boxes of a run from the dialog that went through: the question, then
// that the import is done.
void toldDone(const QStringList &seen)
{
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.at(1).contains(QStringLiteral("インポート完了しました。")), qPrintable(seen.at(1)));
}

// The disk full as the program meets it: the database may grow no further
// than it stands, every free page of it taken.
void fillTheDisk()
{
    QVERIFY(FullDisk::fill(KabuDB()) > 0);
}

// The boxes' texts with their line breaks and blanks left out: a box wraps
// its text where it needs to.
QString unwrapped(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return text.remove(blanks);
}

// What a box of the program told, unwrapped, without its button.
QString boxText(const QString &box)
{
    QString text = unwrapped(box);
    if (text.endsWith(QLatin1String("OK")))
        text.chop(2);
    return text;
}

// The names a list shows, in order.
QStringList listedIn(const QListWidget *list)
{
    QStringList listed;
    for (int i = 0; i < list->count(); ++i)
        listed << list->item(i)->text();
    return listed;
}

// Removes files by the names the disk holds, which the temporary folder's
// own clean-up cannot find when Qt cannot read them.
void unlinkNamed(const QString &dir, const QList<QByteArray> &names)
{
    for (const QByteArray &name : names)
        ::unlink((QFile::encodeName(dir) + '/' + name).constData());
}

} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    QTemporaryDir *m_dir = nullptr;

private slots:
    void initTestCase()
    {
        m_env = new TestEnv;
        Clock::setFixed(QDateTime(QDate(2003, 6, 2), QTime(10, 0)));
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
        m_dir = new QTemporaryDir;
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void everyKindOfFileGoesToItsTable();
    void secondRunAddsNothing();
    void aDayAlreadyThereGetsTheRowsItLacks();
    void stockFileWithoutYearTableEndsTheWalk();
    void yearTableInAnotherLetterCaseIsFilled();
    void folderWithoutFiles();
    void shortNumericNameEndsTheWalk();
    void dialogRunsTheImport();
    void windowsRepaintBeforeTheImportRuns();
    void dialogStartsInDocumentsFolder();
    void dayFileFromItsBytesStoresWhatItsRowsWould_data();
    void dayFileFromItsBytesStoresWhatItsRowsWould();
    void ratesBeyondASingleLeaveTheColumnEmpty();
    void aNulRefusesTheWholeFile_data();
    void aNulRefusesTheWholeFile();
    void aDamagedFileIsRefusedWhole_data();
    void aDamagedFileIsRefusedWhole();
    void aDamagedFileIsToldWholeInItsBox();
    void recordsOverLinesAndBlankLinesGoInWhole();
    void databaseHeldPastTheWaitStoresNothingOfTheDay();
    void fullDiskStopsTheImport_data();
    void fullDiskStopsTheImport();
    void aDatabaseThatCannotBeReadStopsTheRunWithItsCause_data();
    void aDatabaseThatCannotBeReadStopsTheRunWithItsCause();
    void namesInCodePage932AreReadAndOthersNamed();
    void theSevenPairsAreStoredAsBefore();
    void aFileInAnotherFormIsReadWholeOrRefused_data();
    void aFileInAnotherFormIsReadWholeOrRefused();
    void aShiftJisDayFileWhoseNameReadsAsUtf8GoesInWhole();
    void aRecordNotOfTheFileIsRefusedByName_data();
    void aRecordNotOfTheFileIsRefusedByName();
    void aMarkedFileIsToldInTheDialog();
    void aFileInUtf8WithoutAMarkIsToldInTheDialog();
    void aOneStockFileIsToldByItsOwnForm_data();
    void aOneStockFileIsToldByItsOwnForm();
    void theRegistersNamesSettleTheReading_data();
    void theRegistersNamesSettleTheReading();
    void whatTheProgramWritesIsReadBack_data();
    void whatTheProgramWritesIsReadBack();
    void aStockYearFileIsKnownByItsName();
    void aStockYearFileIsTheStockItsWriterNamedItAfter_data();
    void aStockYearFileIsTheStockItsWriterNamedItAfter();
    void aShortCodeOfAnOlderRegisterBlocksNoStockItBegins();
    void aStockYearFileTakesItsStocksMarket_data();
    void aStockYearFileTakesItsStocksMarket();
    void aFileTheDiskWouldNotGiveIsNamedAndTheRestGoesIn_data();
    void aFileTheDiskWouldNotGiveIsNamedAndTheRestGoesIn();
    void storeFailuresAreToldInTheProgramsWords_data();
    void storeFailuresAreToldInTheProgramsWords();
    void whatTheRunPassedOverIsNamedHoweverItEnds_data();
    void whatTheRunPassedOverIsNamedHoweverItEnds();
    void namesThatLookAlikeAreShownApart();
    void everyNameOfAFolderIsShownApartOnOneLine();
    void aFolderNamedInCodePage932OpensFromTheChooser();
    void aFolderListedInPartImportsNothing_data();
    void aFolderListedInPartImportsNothing();
    void namesThatReadAlikeOnTheScreenAreShownApart();
    void aFolderChosenFromTheAddedListOpensByItsBytes();
    void aFileOnceUnreadGoesInWhenReadAgain_data();
    void aFileOnceUnreadGoesInWhenReadAgain();
    void aFileCutWhileReadIsNamedAndNotStored_data();
    void aFileCutWhileReadIsNamedAndNotStored();
    void aTableThatTakesNoRowIsNeverDone_data();
    void aTableThatTakesNoRowIsNeverDone();
    void namesAlikeOnceNormalisedAreNamedTruly();
    void aStockHeldWithABlankIsReadBackOnce_data();
    void aStockHeldWithABlankIsReadBackOnce();
    void aCodeHeldWithBlanksIsOneStockOrRefused_data();
    void aCodeHeldWithBlanksIsOneStockOrRefused();
    void aRunReadsWhatIsNewAndWhatTheTableLost_data();
    void aRunReadsWhatIsNewAndWhatTheTableLost();
    void aLostDayComesBackWholeFromEveryFile_data();
    void aLostDayComesBackWholeFromEveryFile();
    void aFileIsKnownByItsNameAndBytes_data();
    void aFileIsKnownByItsNameAndBytes();
    void aCoarseDisksStampsVouchForNothing_data();
    void aCoarseDisksStampsVouchForNothing();
    void theVerdictIsReadFromTheTable_data();
    void theVerdictIsReadFromTheTable();
    void aFileRewrittenWhileReadItsTimePutBackIsNamed();
    void anEntryWhoseKindCannotBeToldIsNamed_data();
    void anEntryWhoseKindCannotBeToldIsNamed();
    void aFileRepeatingADayAndCodeIsRefusedByItsLines();
    void everyFileThatFallsShortCanBeRead();
    void aFileOfNewStocksCostsItsCodesNotTheTable_data();
    void aFileOfNewStocksCostsItsCodesNotTheTable();

private:
    // Runs the import from its dialog on the remembered folder, answering as
    // the user does; the boxes' texts.
    QStringList runDialog() { return runDialogIn(m_dir->path()); }
    // The same on `folder`.
    QStringList runDialogIn(const QString &folder)
    {
        SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"),
                                   QStringLiteral("ImportDir"), folder);
        frmImport dialog;
        dialog.show();
        return answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")});
    }
};

void TestCsvImport::everyKindOfFileGoesToItsTable()
{
    const QString d = m_dir->path();
    writeFile(d, QStringLiteral("2002年12月30日.csv"), kDay14);
    writeFile(d, QStringLiteral("20030310.CSV"),
              QStringLiteral("\"2003/03/10\",\"1332\",\"ニッスイ\",300,310,295,305,1500,\"3\"\r\n"
                             "\"2003/03/10\",\"1605\",\"ＩＮＰＥＸ\",301,311,296,306,1600,\"1\"\r\n"));
    writeFile(d, QStringLiteral("1332ニッスイ_2003年.csv"),
              QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"
                             "\"2003/01/07\",301,311,296,306,\"+1\",2000\r\n"));
    // A year that is not four digits names no table: passed over without a word.
    writeFile(d, QStringLiteral("1332ニッスイ_2.03年.csv"), QStringLiteral("\"2003/01/08\",1,1,1,1,\"0\",1\r\n"));
    writeFile(d, QStringLiteral("1332ニッスイ_+203年.csv"), QStringLiteral("\"2003/01/09\",1,1,1,1,\"0\",1\r\n"));
    writeFile(d, QStringLiteral("9999不明_2003年.csv"), QStringLiteral("\"2003/01/06\",1,1,1,1,\"0\",1\r\n"));
    writeFile(d, QStringLiteral("2003年03月12日.txt"), kDay14);
    writeFile(d, QStringLiteral("notes.csv"), kDay14);
    QDir(d).mkdir(QStringLiteral("2003年03月13日.csv"));

    const Walk w = walk(d);
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QCOMPARE(w.messages, QStringList{QStringLiteral("16:インポート銘柄が登録されていません。銘柄コード：9999")});

    // The day file: its year's table made with key and indexes, the heading dropped.
    QVERIFY(Database::tables(KabuDB()).contains(QStringLiteral("PRICE_LIST2002")));
    QCOMPARE(Database::indexes(KabuDB(), QStringLiteral("PRICE_LIST2002")).size(), 3);
    QSqlQuery q(KabuDB());
    QVERIFY(q.exec(QStringLiteral("SELECT YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, Ritu, Stock, Yhi, Yhmd, "
                                  "Yli, Ylmd, GyouID, Gakumen, Kenri FROM PRICE_LIST2002 ORDER BY Scode")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("2002-12-30"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("ニッスイ"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("+5"));
    QCOMPARE(float(q.value(9).toDouble()), 1.66f);
    QCOMPARE(q.value(12).toString(), QStringLiteral("01/06"));
    QVERIFY(q.value(15).isNull() && q.value(16).isNull() && q.value(17).isNull());
    QVERIFY(q.next());
    // #NULL# of the year's values: 0 and empty texts; the volume stays.
    QCOMPARE(q.value(10).toInt(), 2000);
    QCOMPARE(q.value(11).toInt(), 0);
    QCOMPARE(q.value(12).toString(), QString());
    QVERIFY(!q.value(12).isNull() && !q.value(14).isNull());
    QCOMPARE(q.value(9).toDouble(), 0.0);
    QVERIFY(!q.next());
    // The price list shows those dates empty, and its day file writes empty texts.
    PriceListData::Selection day;
    day.year = 2002;
    day.day = QDate(2002, 12, 30);
    const auto listed = PriceListData::rows(KabuDB(), day);
    QVERIFY(listed && listed->size() == 2);
    QCOMPARE(PriceListData::cellText(listed->at(1), 11), QString());
    QCOMPARE(PriceListData::cellText(listed->at(1), 13), QString());
    QVERIFY2(PriceCsv::dayLine(listed->at(1), {}).endsWith(QStringLiteral(",0,\"\",0,\"\",\"2\"\r\n")),
             qPrintable(PriceCsv::dayLine(listed->at(1), {})));

    // The 9-item file: each record under its own date, markets turned into codes.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD='2003-03-10' AND Yes='0'")), 2);
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT Market FROM PRICE_LIST2003 WHERE Scode='1332' AND YMD='2003-03-10'")).toString(),
             QStringLiteral("4"));
    // The stock file: name and market from the stock master.
    QSqlQuery s(KabuDB());
    QVERIFY(s.exec(QStringLiteral("SELECT Name, Market, Stock, Yes FROM PRICE_LIST2003 WHERE YMD='2003-01-07'")));
    QVERIFY(s.next());
    QCOMPARE(s.value(0).toString(), QStringLiteral("ニッスイ"));
    QCOMPARE(s.value(1).toString(), QStringLiteral("1"));
    QCOMPARE(s.value(2).toInt(), 2000);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD IN ('2003-01-08','2003-01-09')")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 4);
}

// A name holding 0x817C and 0x8160 is stored with the full-width minus and
// wave dash, as every earlier import stored it, from either kind of day file.
void TestCsvImport::theSevenPairsAreStoredAsBefore()
{
    const QString d = m_dir->path();
    const QByteArray name = CodePage932::encode(QStringLiteral("ＡＢＣ")) + "\x81\x7C"
                            + CodePage932::encode(QStringLiteral("ＤＥ")) + "\x81\x60\x81\x5C\x81\x61\x81\x91\x81\x92\x81\xCA";
    for (const auto &[file, bytes] :
         {std::pair{QStringLiteral("2003年03月14日.csv"),
                    "\"1332\",\"" + name + "\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n"},
          std::pair{QStringLiteral("20030310.CSV"), "\"2003/03/10\",\"1332\",\"" + name + "\",300,310,295,305,1500,\"3\"\r\n"}})
        writeFile(d, file, bytes);
    const Walk w = walk(d);
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QSqlQuery q(KabuDB());
    QVERIFY(q.exec(QStringLiteral("SELECT Name FROM PRICE_LIST2003 ORDER BY YMD")));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ＡＢＣ－ＤＥ～―∥￠￡￢"));
    }
    QVERIFY(!q.next());
}

void TestCsvImport::secondRunAddsNothing()
{
    const QString d = m_dir->path();
    writeFile(d, QStringLiteral("2003年03月14日.csv"), kDay14);
    writeFile(d, QStringLiteral("1332ニッスイ_2003年.csv"), QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"));
    QCOMPARE(int(walk(d).result), int(CsvImport::Result::Done));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 3);
    QCOMPARE(int(walk(d).result), int(CsvImport::Result::Done));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 3);
}

// A day the table holds in part (a stock of it stored from elsewhere) gets
// the file's other rows; the row already there stays as it is.
void TestCsvImport::aDayAlreadyThereGetsTheRowsItLacks()
{
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO PRICE_LIST2003 (YMD, Scode, Yes) VALUES ('2003-03-14', '1801', '0')")));
    writeFile(m_dir->path(), QStringLiteral("2003年03月14日.csv"), kDay14);
    QCOMPARE(int(walk(m_dir->path()).result), int(CsvImport::Result::Done));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 3);
}

void TestCsvImport::stockFileWithoutYearTableEndsTheWalk()
{
    const QString d = m_dir->path();
    writeFile(d, QStringLiteral("1332ニッスイ_1999年.csv"), QStringLiteral("\"1999/01/06\",1,1,1,1,\"0\",1\r\n"));
    writeFile(d, QStringLiteral("1332ニッスイ_2003年.csv"), QStringLiteral("\"2003/01/06\",1,1,1,1,\"0\",1\r\n"));
    writeFile(d, QStringLiteral("2003年03月14日.csv"), kDay14);
    const Walk w = walk(d);
    QCOMPARE(int(w.result), int(CsvImport::Result::Failed));
    QCOMPARE(w.messages, QStringList{QStringLiteral("16:インポートフォルダに不正なファイルが存在します。")});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);
    QVERIFY(!Database::hasTable(KabuDB(), QStringLiteral("PRICE_LIST1999")));
}

// A year's table named in another letter case is that year's table: both
// kinds of file go into it, and no second table is tried.
void TestCsvImport::yearTableInAnotherLetterCaseIsFilled()
{
    Create_PriceList(KabuDB(), QStringLiteral("price_list2002"));
    const QString d = m_dir->path();
    writeFile(d, QStringLiteral("2002年12月30日.csv"), kDay14);
    writeFile(d, QStringLiteral("1332ニッスイ_2002年.csv"), QStringLiteral("\"2002/01/07\",301,311,296,306,\"+1\",2000\r\n"));
    const Walk w = walk(d);
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QCOMPARE(w.messages, QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM price_list2002")), 3);
    QCOMPARE(Database::tables(KabuDB()).filter(QStringLiteral("2002"), Qt::CaseInsensitive),
             QStringList{QStringLiteral("price_list2002")});
    // The day is there now: the file again adds nothing.
    QCOMPARE(int(walk(d).result), int(CsvImport::Result::Done));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM price_list2002")), 3);
}

void TestCsvImport::folderWithoutFiles()
{
    QDir(m_dir->path()).mkdir(QStringLiteral("sub"));
    QCOMPARE(int(walk(m_dir->path()).result), int(CsvImport::Result::NoFiles));
    QCOMPARE(int(walk(m_dir->path() + QStringLiteral("/missing")).result), int(CsvImport::Result::NoFiles));
}

void TestCsvImport::shortNumericNameEndsTheWalk()
{
    writeFile(m_dir->path(), QStringLiteral("12"), QStringLiteral("x"));
    QCOMPARE(int(walk(m_dir->path()).result), int(CsvImport::Result::Failed));
}

void TestCsvImport::dialogRunsTheImport()
{
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"),
                               m_dir->path());
    writeFile(m_dir->path(), QStringLiteral("2003年03月14日.csv"), kDay14);
    const auto dialog = std::make_unique<frmImport>(); // freed with the test, as the menu's own dialog is
    dialog->show();
    QCOMPARE(dialog->txtDir->text(), m_dir->path());
    QCOMPARE(dialog->webDir->count(), 1);
    QCOMPARE(dialog->webDir->item(0)->text(), QStringLiteral("2003年03月14日.csv"));

    // Declining the question imports nothing.
    auto seen = std::make_shared<QStringList>();
    answerInTurn({QStringLiteral("いいえ")}, seen);
    dialog->cmdImport->click();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);
    QVERIFY(seen->value(0).contains(QStringLiteral("インポートを実行しますか？")));

    seen->clear();
    answerInTurn({QStringLiteral("はい"), QStringLiteral("OK")}, seen);
    dialog->cmdImport->click();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 2);
    QCOMPARE(seen->size(), 2);
    QVERIFY(seen->at(1).contains(QStringLiteral("インポート完了しました。")));

    // A typed folder is used but not remembered.
    QTemporaryDir empty;
    dialog->txtDir->setText(empty.path());
    seen->clear();
    answerInTurn({QStringLiteral("はい"), QStringLiteral("OK")}, seen);
    dialog->cmdImport->click();
    QVERIFY(seen->value(1).contains(QStringLiteral("インポートファイルが見つかりません。")));
    QCOMPARE(SettingsStore::GetSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"),
                                       QStringLiteral("ImportDir")),
             m_dir->path());
    dialog->close();
}

// The import holds the program until it ends, and the result box copies the
// screen under it: the windows that the question's box covered (the dialog
// and the frame behind it) have repainted before the first row is stored.
void TestCsvImport::windowsRepaintBeforeTheImportRuns()
{
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"),
                               m_dir->path());
    writeFile(m_dir->path(), QStringLiteral("2003年03月14日.csv"), kDay14);
    QWidget behind;
    behind.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    behind.show();
    frmImport dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();

    auto seen = std::make_shared<QStringList>();
    const auto rows = [] { return count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")); };
    auto *behindPaints = new PaintWitness(&behind, seen, rows);
    auto *dialogPaints = new PaintWitness(&dialog, seen, rows);
    answerInTurn({QStringLiteral("はい"), QStringLiteral("OK")}, seen);
    dialog.cmdImport->click();
    QCOMPARE(seen->size(), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 2);
    QVERIFY2(behindPaints->notes.contains(0), "the window behind did not repaint before the import");
    QVERIFY2(dialogPaints->notes.contains(0), "the dialog did not repaint before the import");
}

void TestCsvImport::dialogStartsInDocumentsFolder()
{
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"),
                               QStringLiteral("  "));
    frmImport dialog;
    QCOMPARE(dialog.txtDir->text(), dialog.GetImportDir());
    QVERIFY(dialog.GetImportDir() != QStringLiteral("  "));
}

// Vesslor holds the write lock (a long restore) past the program's wait: the
// import stops at the first day with one message that names the file, and
// stores none of its rows, so the day still counts as missing and the run
// again, with the database free, stores it whole.
void TestCsvImport::databaseHeldPastTheWaitStoresNothingOfTheDay()
{
    writeFile(m_dir->path(), QStringLiteral("2003年03月14日.csv"), dayFile(156));
    writeFile(m_dir->path(), QStringLiteral("2003年03月17日.csv"), kDay14);
    OtherProgram vesslor(KabuDatabase::path());
    QVERIFY(vesslor.hold());
    setBusyWait(KabuDB(), 100);
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.at(1).contains(QStringLiteral("「2003年03月14日.csv」の株価は保存されていません")), qPrintable(seen.at(1)));
    QVERIFY2(seen.at(1).contains(QStringLiteral("データベースが他のプログラムで使用中です。")), qPrintable(seen.at(1)));
    QVERIFY(!seen.at(1).contains(QStringLiteral("完了")));
    vesslor.release();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);

    toldDone(runDialog());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-03-14'")), 156);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-03-17'")), 2);
}

void TestCsvImport::fullDiskStopsTheImport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("told");
    // The day's rows fill the table's first page, then need another.
    QTest::newRow("a day of a year's table") << QStringLiteral("2003年03月14日.csv") << QStringLiteral("PRICE_LIST2003")
                                             << QStringLiteral("「2003年03月14日.csv」の株価は保存されていません");
    // The year's table itself cannot be made: the disk is full, not the file wrong.
    QTest::newRow("a new year's table") << QStringLiteral("2005年01月05日.csv") << QStringLiteral("PRICE_LIST2005")
                                        << QStringLiteral("PRICE_LIST2005 を作成できませんでした。");
}

// A full disk: the import stops with one message that says the disk is full,
// keeps no part of the day, and, with room again, the same run stores it.
void TestCsvImport::fullDiskStopsTheImport()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, told);
    writeFile(m_dir->path(), file, dayFile(156));
    fillTheDisk();
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.at(1).contains(told), qPrintable(seen.at(1)));
    QVERIFY2(seen.at(1).contains(QStringLiteral("ディスクの空き容量が足りない")), qPrintable(seen.at(1)));
    QVERIFY(!seen.at(1).contains(QStringLiteral("完了")));
    QVERIFY(!seen.at(1).contains(CsvImport::badFolderMessage()));
    if (Database::hasTable(KabuDB(), table))
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0);

    QVERIFY(Database::exec(KabuDB(), QStringLiteral("PRAGMA max_page_count = 1073741823")));
    toldDone(runDialog());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 156);
}

void TestCsvImport::aDatabaseThatCannotBeReadStopsTheRunWithItsCause_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("told");
    const QString damaged = QStringLiteral("Kabreloデータベースのファイルが壊れているか、データベースのファイルではありません。");
    QTest::newRow("the register's page damaged")
        << QStringLiteral("COMPANY") << CsvImport::registerStopMessage(QStringLiteral("登録銘柄を読み込めませんでした。") + damaged);
    // The engine takes a page the disk fails to read (EIO) for a damaged file.
    QTest::newRow("the disk fails to read")
        << QStringLiteral("reads") << CsvImport::registerStopMessage(QStringLiteral("登録銘柄を読み込めませんでした。") + damaged);
    QTest::newRow("the register's table missing")
        << QStringLiteral("rename")
        << CsvImport::registerStopMessage(
               QStringLiteral("登録銘柄を読み込めませんでした（テーブルの形がこのプログラムの使う形と違います）。"));
    // The count of the day's rows, which comes before any of them is stored.
    QTest::newRow("a year's table damaged")
        << QStringLiteral("PRICE_LIST2003")
        << CsvImport::stopMessage(QStringLiteral("2003年03月14日.csv"),
                                  QStringLiteral("PRICE_LIST2003 を読み込めませんでした。") + damaged);
}

// The database fails a read the import makes before it stores anything (a
// damaged page, a disk that fails to read, a table gone): the run stops with
// one box that gives the database's cause, not a bad folder and missing
// files, and stores nothing; with the database whole again, the run stores
// the folder whole.
void TestCsvImport::aDatabaseThatCannotBeReadStopsTheRunWithItsCause()
{
    QFETCH(QString, spoil);
    QFETCH(QString, told);
    registerStock(QStringLiteral("5900"), QStringLiteral("テスト"));
    writeFile(m_dir->path(), QStringLiteral("2003年03月14日.csv"), kDay14);
    writeFile(m_dir->path(), QStringLiteral("5900テスト_2003年.csv"),
              QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"));
    const QString rename = QStringLiteral("ALTER TABLE COMPANY RENAME TO COMPANY_GONE");
    std::optional<FailingReads> reads;
    if (spoil == QLatin1String("rename")) {
        QVERIFY(Database::exec(KabuDB(), rename));
    } else if (spoil == QLatin1String("reads")) {
        // Nothing of the file kept from before: every page is read from the disk.
        KabuDatabase::close();
        QString error;
        QVERIFY2(KabuDatabase::open(KabuDatabase::path(), &error), qPrintable(error));
        reads.emplace(KabuDatabase::path());
    } else {
        damageTable(spoil);
    }

    const QStringList seen = runDialog();
    reads.reset();
    QCOMPARE(seen.size(), 2);
    // The box wraps the text where it needs to.
    const QRegularExpression blanks(QStringLiteral("\\s"));
    QVERIFY2(QString(seen.at(1)).remove(blanks).startsWith(told.remove(blanks)), qPrintable(seen.at(1)));
    if (spoil == QLatin1String("PRICE_LIST2003"))
        return;
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);
    if (spoil == QLatin1String("COMPANY"))
        return;

    if (spoil == QLatin1String("rename"))
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("ALTER TABLE COMPANY_GONE RENAME TO COMPANY")));
    toldDone(runDialog());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode IN ('1332', '1605')")), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode = '5900' AND Name = 'テスト'")), 1);
}

// A folder copied from an older Windows archive keeps its names in code page
// 932: such a file is listed and imported by that name, as any other. A CSV
// file whose name neither form reads is listed by its bytes, and the run goes
// on with the rest and names it at its end, never saying it is done; a name
// of another kind that neither form reads is passed over as any other.
void TestCsvImport::namesInCodePage932AreReadAndOthersNamed()
{
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5900"), QStringLiteral("テスト"));
    registerStock(QStringLiteral("5800"), QStringLiteral("テスト"));
    const QByteArray year = QByteArray("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n");
    writeFile(d, QStringLiteral("2003年03月14日.csv"), kDay14);
    const QByteArray cp932Day = CodePage932::encode(QStringLiteral("2003年03月17日.csv"));
    const QByteArray cp932Stock = CodePage932::encode(QStringLiteral("5900テスト_2003年.csv"));
    QVERIFY(cp932Stock.startsWith(QByteArray::fromHex("353930308365835883675F")));
    writeFileNamed(d, cp932Day, CodePage932::encode(kDay14));
    writeFileNamed(d, cp932Stock, year);
    const QByteArray unread = QByteArray("5800\xFF\xFE\x80_2003") + QStringLiteral("年.csv").toUtf8();
    writeFileNamed(d, unread, year);
    writeFileNamed(d, QByteArray("memo\xFF.txt"), "x");
    // The temporary folder's own clean-up knows names by what Qt reads of them.
    const auto removeThem = qScopeGuard([&] {
        for (const QByteArray &name : {cp932Day, cp932Stock, unread, QByteArray("memo\xFF.txt")})
            ::unlink((QFile::encodeName(d) + '/' + name).constData());
    });

    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);
    frmImport dialog;
    dialog.show();
    QStringList listed;
    for (int i = 0; i < dialog.webDir->count(); ++i)
        listed << dialog.webDir->item(i)->text();
    const QString shown = QStringLiteral("5800<FF><FE><80>_2003年.csv");
    QCOMPARE(listed, (QStringList{QStringLiteral("2003年03月14日.csv"), QStringLiteral("2003年03月17日.csv"), shown,
                                  QStringLiteral("5900テスト_2003年.csv"), QStringLiteral("memo<FF>.txt")}));

    const QStringList seen = answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")});
    QCOMPARE(seen.size(), 2);
    const QRegularExpression blanks(QStringLiteral("\\s"));
    QVERIFY2(QString(seen.at(1)).remove(blanks).startsWith(CsvImport::unreadMessage({shown}).remove(blanks)),
             qPrintable(seen.at(1)));
    QVERIFY(!seen.at(1).contains(QStringLiteral("完了")));
    QCOMPARE(statementRows(KabuDB(), QStringLiteral("SELECT YMD, Scode, Name FROM PRICE_LIST2003 ORDER BY YMD, Scode")),
             (QStringList{QStringLiteral("2003-01-06|5900|テスト"), QStringLiteral("2003-03-14|1332|ニッスイ"),
                          QStringLiteral("2003-03-14|1605|ＩＮＰＥＸ"), QStringLiteral("2003-03-17|1332|ニッスイ"),
                          QStringLiteral("2003-03-17|1605|ＩＮＰＥＸ")}));

    // Each run names it again, while the rest stays as stored.
    const Walk w = walk(d);
    QCOMPARE(int(w.result), int(CsvImport::Result::Incomplete));
    QCOMPARE(w.messages.size(), 1);
    QCOMPARE(w.messages.at(0), QStringLiteral("48:") + CsvImport::unreadMessage({shown}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);

    // A file after it that stops the run: the stop tells it too.
    registerStock(QStringLiteral("5950"), QStringLiteral("壊れ"));
    writeFile(d, QStringLiteral("5950壊れ_2003年.csv"), QByteArray("\"2003/01/06\",300,310,295,305,\"+5\",1\x00\r\n", 38));
    const Walk stopped = walk(d);
    QCOMPARE(int(stopped.result), int(CsvImport::Result::Stopped));
    QCOMPARE(stopped.messages.size(), 1);
    QVERIFY2(stopped.messages.at(0).contains(QStringLiteral("「5950壊れ_2003年.csv」の株価は保存されていません"))
                 && stopped.messages.at(0).endsWith(QStringLiteral("\r\n") + CsvImport::unreadMessage({shown}, false)),
             qPrintable(stopped.messages.at(0)));
}

// No writer writes a NUL: a file with one in any item is refused whole, by
// its line, item and column, and the walk ends there; none of its rows is
// stored, not even those before the NUL.
void TestCsvImport::aNulRefusesTheWholeFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QChar nul(0);
    QTest::newRow("a name of a day file")
        << QStringLiteral("2003年03月14日.csv") << QString(kDay14).replace(QStringLiteral("ＩＮＰＥＸ"), QStringLiteral("ＩＮ") + nul + QStringLiteral("ＰＥＸ"))
        << QStringLiteral("3行目の2番目の項目（銘柄名）の値「ＩＮ?ＰＥＸ」は NUL 文字を含むため使えません。");
    QTest::newRow("a volume of a day file of 9")
        << QStringLiteral("20030310.csv")
        << QStringLiteral("\"2003/03/10\",\"1332\",\"ニッスイ\",300,310,295,305,1500,\"3\"\r\n"
                          "\"2003/03/10\",\"1605\",\"ＩＮＰＥＸ\",301,311,296,306,16") + nul + QStringLiteral("00,\"1\"\r\n")
        << QStringLiteral("2行目の8番目の項目（出来高）の値「16?00」は NUL 文字を含むため使えません。");
    QTest::newRow("a change of a stock-year file")
        << QStringLiteral("1332ニッスイ_2003年.csv")
        << QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n\"2003/01/07\",301,311,296,306,\"+") + nul
               + QStringLiteral("1\",2000\r\n")
        << QStringLiteral("2行目の6番目の項目（前日比）の値「+?1」は NUL 文字を含むため使えません。");
}

void TestCsvImport::aNulRefusesTheWholeFile()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    refusedWhole(m_dir->path(), file, text, reason);
}

// Every record of the writers ends with its line. A record cut short that
// keeps its line end, a line of too many items, a file that ends inside a
// record or without its last line end: the file is damaged, and storing it
// would store shifted values (a code "+70", a name "1.62") or lose its end,
// and then skip the good file as a day already present. It is refused whole
// by its lines and item, the walk ends there, and the file made whole goes
// in afterwards.
void TestCsvImport::aDamagedFileIsRefusedWhole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("damaged");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<int>("rows");
    const QString day14 = kDay14 + QStringLiteral(
        "\"1801\",\"大成建設\",400,410,395,405,\"+70\",1.62,3000,500,\"01/10\",300,\"03/03\",\"1\"\r\n");
    const QString cutShort = QStringLiteral("\"1605\",\"ＩＮＰＥＸ\",500,510,495,505,\"-5\"");
    QTest::newRow("a record of a day file cut short, its line end kept")
        << QStringLiteral("2003年03月14日.csv")
        << QString(day14).replace(cutShort + QStringLiteral(",#NULL#,2000,#NULL#,#NULL#,#NULL#,#NULL#,\"2\""), cutShort)
        << QStringLiteral("ファイルが壊れています。3行目から始まる1件が、4行目の14番目の項目（市場）「+70」で行の途中で終わっています。"
                          "3行目から4行目までに、項目の欠けた行か多すぎる行があります。")
        << day14 << 3;
    QTest::newRow("a day file without its last line end")
        << QStringLiteral("2003年03月14日.csv") << day14.chopped(2)
        << QStringLiteral("ファイルが壊れています。最後の4行目が、14番目の項目（市場）「1」の後に改行のないまま終わっています。"
                          "ファイルが途中で切れている可能性があります（手で作ったファイルなら、最後の行の後に改行を加えてください）。")
        << day14 << 3;
    const QString day9 = QStringLiteral("\"2003/03/10\",\"1332\",\"ニッスイ\",300,310,295,305,1500,\"3\"\r\n"
                                        "\"2003/03/10\",\"1605\",\"ＩＮＰＥＸ\",301,311,296,306,1600,\"1\"\r\n");
    QTest::newRow("a day file of 9 that ends inside a record")
        << QStringLiteral("20030310.csv") << day9.left(day9.indexOf(QStringLiteral(",311")) + 3)
        << QStringLiteral("ファイルが壊れています。2行目でファイルが終わり、2行目から始まる1件の6番目の項目（安値）から後がありません。")
        << day9 << 2;
    const QString stockYear = QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"
                                             "\"2003/01/07\",301,311,296,306,\"+1\",2000\r\n");
    QTest::newRow("a stock-year line of too many items")
        << QStringLiteral("1332ニッスイ_2003年.csv") << QString(stockYear).replace(QStringLiteral("2000"), QStringLiteral("2000,7"))
        << QStringLiteral("ファイルが壊れています。2行目は、7番目の項目（出来高）「2000」の後にも項目が続いています。"
                          "1件は7個の項目で、その後で改行するはずです。")
        << stockYear << 2;
}

void TestCsvImport::aDamagedFileIsRefusedWhole()
{
    QFETCH(QString, file);
    QFETCH(QString, damaged);
    QFETCH(QString, reason);
    QFETCH(QString, whole);
    QFETCH(int, rows);
    refusedWhole(m_dir->path(), file, damaged, reason);
    if (QTest::currentTestFailed())
        return;

    writeFile(m_dir->path(), file, whole);
    const Walk again = walk(m_dir->path());
    QCOMPARE(int(again.result), int(CsvImport::Result::Done));
    QCOMPARE(again.messages, QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), rows);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode NOT IN ('1332', '1605', '1801')")), 0);
}

// The refusal of a stock-year file whose name and value are as long as
// anything quotes: the box shows it whole, within a screen of 640 x 480.
void TestCsvImport::aDamagedFileIsToldWholeInItsBox()
{
    const QString file = QStringLiteral("1332") + QString(45, QChar(0x30CB)) + QString(90, QLatin1Char('n'))
                         + QStringLiteral("_2003年.csv");
    writeFile(m_dir->path(), file,
              QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n\"2003/01/07\",301,311,296,306,\"+1\"\r\n\"")
                  + QString(300, QLatin1Char('9')) + QStringLiteral("\",1,1,1,1,\"0\",1\r\n"));
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"),
                               m_dir->path());
    frmImport dialog;
    dialog.show();
    QString shown;
    QFont face;
    ModalAnswer::act([&](QWidget *question) {
        ModalAnswer::act([&](QWidget *w) {
            shown = ModalAnswer::textOf(w);
            if (auto *box = qobject_cast<frmMsgBox *>(w))
                face = box->laMesse->font();
            ModalAnswer::click(w, QStringLiteral("OK"));
        });
        ModalAnswer::click(question, QStringLiteral("はい"));
    });
    dialog.cmdImport->click();
    const QString message = CsvImport::stopMessage(
        file, QStringLiteral("ファイルが壊れています。2行目から始まる1件が、3行目の7番目の項目（出来高）「")
                  + QString(100, QLatin1Char('9'))
                  + QStringLiteral("…」で行の途中で終わっています。2行目から3行目までに、項目の欠けた行か多すぎる行があります。"));
    const QRegularExpression blanks(QStringLiteral("\\s"));
    QVERIFY2(shown.remove(blanks).contains(QString(message).remove(blanks)), qPrintable(shown));
    // The program's box lays it out whole on a screen of 640 x 480 too.
    bool cut = true;
    BoundedText::fit(QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), face,
                     MsgBoxLayout::labelRoom(QSize(640, 480)), &cut);
    QVERIFY(!cut);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);
}

// A record may stand on several lines, as long as it ends with its line. No
// writer writes a blank line; one between records, or after the last, holds
// no item and shifts nothing.
void TestCsvImport::recordsOverLinesAndBlankLinesGoInWhole()
{
    writeFile(m_dir->path(), QStringLiteral("2003年03月14日.csv"),
              QString(kDay14).replace(QStringLiteral("\r\n\"1605\""), QStringLiteral("\r\n\r\n \r\n\"1605\""))
                  + QStringLiteral("\r\n"));
    writeFile(m_dir->path(), QStringLiteral("20030310.csv"),
              QStringLiteral("\r\n\"2003/03/10\",\"1332\",\"ニッスイ\",300,310,295,305,1500,\"3\"\r\n\r\n"));
    writeFile(m_dir->path(), QStringLiteral("1332ニッスイ_2003年.csv"),
              QStringLiteral("\"2003/01/06\",300,310\r\n295,305,\"+5\",1000\r\n\"2003/01/07\",301\r\n311,296,306,\"+1\"\r\n2000\r\n"));
    const Walk w = walk(m_dir->path());
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QCOMPARE(w.messages, QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 5);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-01-07' AND Stt = 301 AND Hi = 311 "
                                  "AND Yes = '+1' AND Stock = 2000")),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode = '1605' AND Name = 'ＩＮＰＥＸ' "
                                  "AND Market = '2' AND YMD = '2003-03-14'")),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode = '1332' AND Market = '4'")), 1);
}

namespace {

// A day file of four stocks, 1301 first, as text.
const QString kFour = QStringLiteral(
    "\"1301\",\"極洋\",215,220,214,218,\"+3\",1.4,152000,230,\"01/04\",200,\"01/06\",\"1\"\r\n"
    "\"1332\",\"日本水産\",180,181,175,176,\"-4\",0,2500000,0,\"\",0,\"\",\"2\"\r\n"
    "\"1605\",\"ＩＮＰＥＸ\",500,510,495,505,\"-5\",#NULL#,2000,#NULL#,#NULL#,#NULL#,#NULL#,\"2\"\r\n"
    "\"1801\",\"大成建設\",400,410,395,405,\"+70\",1.62,3000,500,\"01/10\",300,\"03/03\",\"1\"\r\n");
const QStringList kFourNames = {QStringLiteral("極洋"), QStringLiteral("日本水産"), QStringLiteral("ＩＮＰＥＸ"),
                                QStringLiteral("大成建設")};

// The day file of four stocks with other names.
QString fourNamed(const QStringList &names)
{
    QString text = kFour;
    for (qsizetype i = 0; i < kFourNames.size(); ++i)
        text.replace(QLatin1Char('"') + kFourNames.at(i) + QLatin1Char('"'), QLatin1Char('"') + names.at(i) + QLatin1Char('"'));
    return text;
}

// The first line of a file, with its line end.
QString firstLine(const QString &text)
{
    return text.section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n");
}

// The four stocks named in half-width kana, as the price list writes them
// in Shift-JIS: every byte beyond ASCII then also reads as UTF-8 of two bytes.
const QStringList kHalfWidthNames = {QStringLiteral("ﾅｶ"), QStringLiteral("ﾆｯ"), QStringLiteral("ﾃｲ"), QStringLiteral("ﾄｳ")};

// The day file of 9 items of the four stocks, with their names.
QString nineNamed(const QStringList &names)
{
    return QStringLiteral("\"2003/03/10\",\"1301\",\"%1\",215,220,214,218,152000,\"1\"\r\n"
                          "\"2003/03/10\",\"1332\",\"%2\",180,181,175,176,2500000,\"2\"\r\n"
                          "\"2003/03/10\",\"1605\",\"%3\",500,510,495,505,2000,\"2\"\r\n"
                          "\"2003/03/10\",\"1801\",\"%4\",400,410,395,405,3000,\"1\"\r\n")
        .arg(names.at(0), names.at(1), names.at(2), names.at(3));
}

QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
    }
    return out;
}

} // namespace

// The program writes code page 932 without a mark. A file with a byte-order
// mark is read as the mark says, the mark no part of its first record; one
// whose bytes do not decode so, or that is no Shift-JIS at all, is refused
// by name with nothing stored. The end-of-file mark that older tools write
// after the last line end ends the file. Never "完了" with a record gone.
void TestCsvImport::aFileInAnotherFormIsReadWholeOrRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");     // "": read whole
    QTest::addColumn<QStringList>("names"); // the names stored in code order, when read whole
    const QString day = QStringLiteral("2003年03月14日.csv");
    const QString nine = QStringLiteral("20030310.csv");
    const QByteArray sjis = CodePage932::encode(kFour);
    const QByteArray utf8 = kFour.toUtf8();
    const QStringList four = kFourNames;
    QTest::newRow("UTF-8 mark, UTF-8 text") << day << QByteArray("\xEF\xBB\xBF") + utf8 << QString() << four;
    QTest::newRow("UTF-16 mark, little-endian") << day << utf16(kFour, true) << QString() << four;
    QTest::newRow("UTF-16 mark, big-endian") << day << utf16(kFour, false) << QString() << four;
    QTest::newRow("end-of-file mark after the last line end") << day << sjis + "\x1A" << QString() << four;
    QTest::newRow("end-of-file mark after a UTF-8 mark's text") << day << "\xEF\xBB\xBF" + utf8 + "\x1A" << QString() << four;
    QTest::newRow("end-of-file byte after a UTF-16 mark's text") << day << utf16(kFour, true) + "\x1A" << QString() << four;
    // A name in half-width kana is UTF-8 of two bytes a pair: the file is
    // the program's own Shift-JIS.
    QTest::newRow("half-width kana that read as UTF-8")
        << day << CodePage932::encode(fourNamed(kHalfWidthNames)) << QString() << kHalfWidthNames;
    QTest::newRow("end-of-file mark, day file of 9") << nine << CodePage932::encode(nineNamed(four)) + "\x1A" << QString() << four;
    QTest::newRow("end-of-file mark, stock-year file")
        << QStringLiteral("1332ニッスイ_2003年.csv")
        << QByteArray("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n\"2003/01/07\",301,311,296,306,\"+1\",2000\r\n"
                      "\"2003/01/08\",1,1,1,1,\"0\",1\r\n\"2003/01/09\",1,1,1,1,\"0\",1\r\n\x1A")
        << QString() << QStringList();
    // Shift-JIS whose bytes are UTF-8 too, by chance: the code page 932
    // reading is the plausible one, so the file is the program's own.
    const QStringList chance = {QStringLiteral("莉子HD")};
    QTest::newRow("Shift-JIS that reads as UTF-8 by chance")
        << day << CodePage932::encode(firstLine(fourNamed(chance + four.mid(1)))) << QString() << chance;
    // A few bytes without a zero byte are no UTF-16: blank lines store nothing.
    QTest::newRow("three blank lines") << day << QByteArray("\r\n\r\n\r\n") << QString() << QStringList();
    QTest::newRow("UTF-8 mark before Shift-JIS text")
        << day << "\xEF\xBB\xBF" + sjis
        << QStringLiteral("ファイルの先頭にUTF-8の印（BOM）がありますが、その後にUTF-8として読めない部分があります。"
                          "シフトJISかUTF-8で保存し直してください。") << QStringList();
    QTest::newRow("UTF-16 mark before an odd byte")
        << day << utf16(kFour, true) + "x"
        << QStringLiteral("ファイルの先頭にUTF-16の印（BOM）がありますが、その後にUTF-16として読めない部分があります。"
                          "シフトJISかUTF-16で保存し直してください。") << QStringList();
    // UTF-8 without a mark is refused by name whatever its names hold: the
    // marks of brands, a letter after a kanji, a kanji code page 932 lacks.
    // Characters Shift-JIS lacks are named: saved again as Shift-JIS, the
    // file could not carry them.
    const QString inUtf8 = QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。シフトJISで保存し直してください。");
    const QString lacking = QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。シフトJISにない文字%1を含むため、"
                                           "そのままではシフトJISで保存し直せません（%2行目「%3」）。"
                                           "シフトJISにない文字を書き換えてから、シフトJISで保存し直してください。");
    QTest::newRow("UTF-8 without a mark") << day << utf8 << inUtf8 << QStringList();
    const QString brands = fourNamed({QStringLiteral("日本ハム"), QStringLiteral("ロレアル®"), QStringLiteral("三井E&S"), QStringLiteral("大成建設")});
    QTest::newRow("UTF-8 without a mark, ® and 三井E&S")
        << day << brands.toUtf8()
        << lacking.arg(QStringLiteral("「®」（U+00AE）"), QStringLiteral("2"),
                       quotedBothWays(brands.section(QStringLiteral("\r\n"), 1, 1), brands.toUtf8()))
        << QStringList();
    const QString nestle = nineNamed({QStringLiteral("ネスレ日本"), QStringLiteral("Nestlé日本"), four.at(2), four.at(3)});
    QTest::newRow("UTF-8 without a mark, day file of 9")
        << nine << nestle.section(QStringLiteral("\r\n"), 0, 1).append(QStringLiteral("\r\n")).toUtf8()
        << lacking.arg(QStringLiteral("「é」（U+00E9）"), QStringLiteral("2"),
                       quotedBothWays(nestle.section(QStringLiteral("\r\n"), 1, 1),
                                      nestle.section(QStringLiteral("\r\n"), 0, 1).append(QStringLiteral("\r\n")).toUtf8()))
        << QStringList();
    QTest::newRow("UTF-8 without a mark, a letter after a kanji")
        << day << firstLine(fourNamed({QStringLiteral("日本製鉄G"), four.at(1), four.at(2), four.at(3)})).toUtf8() << inUtf8 << QStringList();
    const QString peeled = firstLine(fourNamed({QStringLiteral("剝離工業"), four.at(1), four.at(2), four.at(3)}));
    QTest::newRow("UTF-8 without a mark, a kanji code page 932 lacks")
        << day << peeled.toUtf8()
        << lacking.arg(QStringLiteral("「剝」（U+525D）"), QStringLiteral("1"), quotedBothWays(peeled.chopped(2), peeled.toUtf8()))
        << QStringList();
    // A Latin letter of UTF-8 is two bytes that code page 932 reads as two
    // half-width kana (Nestlé as Nestlﾃｩ); a kanji name before an ASCII
    // ending leaves kana in an order no name has (國榮JAPAN as 蝨区ｦｮJAPAN).
    // Told as UTF-8, naming what Shift-JIS lacks, never stored garbled; the
    // same names in Shift-JIS, and names with half-width katakana beside
    // letters or kanji, go in as written.
    for (const auto &[name, lacks] : namesOnlyUtf8Gives()) {
        const QString one = firstLine(fourNamed({name, four.at(1), four.at(2), four.at(3)}));
        const QByteArray row = name.toUtf8();
        QTest::addRow("UTF-8 without a mark, %s", row.constData())
            << day << one.toUtf8()
            << (lacks.isEmpty() ? inUtf8 : lacking.arg(lacks, QStringLiteral("1"), quotedBothWays(one.chopped(2), one.toUtf8())))
            << QStringList();
        if (lacks.isEmpty())
            QTest::addRow("Shift-JIS, %s", row.constData()) << day << CodePage932::encode(one) << QString() << QStringList{name};
    }
    for (const QString &name : halfWidthNamesOfCodePage932()) {
        const QString one = firstLine(fourNamed({name, four.at(1), four.at(2), four.at(3)}));
        QTest::addRow("Shift-JIS, %s", name.toUtf8().constData()) << day << CodePage932::encode(one) << QString() << QStringList{name};
    }
    // A file is read whole in one form: a foreign word beside Japanese names
    // makes none of them code page 932.
    const QString gdansk = fourNamed({QStringLiteral("佐藤"), QStringLiteral("Gdańsk"), four.at(2), four.at(3)});
    QTest::newRow("UTF-8 without a mark, Gdańsk beside 佐藤")
        << day << gdansk.section(QStringLiteral("\r\n"), 0, 1).append(QStringLiteral("\r\n")).toUtf8()
        << lacking.arg(QStringLiteral("「ń」（U+0144）"), QStringLiteral("2"),
                       quotedBothWays(gdansk.section(QStringLiteral("\r\n"), 1, 1),
                                      gdansk.section(QStringLiteral("\r\n"), 0, 1).append(QStringLiteral("\r\n")).toUtf8()))
        << QStringList();
    const QString teva = fourNamed({QStringLiteral("三菱食品"), QStringLiteral("טבע"), four.at(2), four.at(3)});
    QTest::newRow("UTF-8 without a mark, טבע beside 三菱食品")
        << day << teva.section(QStringLiteral("\r\n"), 0, 1).append(QStringLiteral("\r\n")).toUtf8()
        << lacking.arg(QStringLiteral("「ט」（U+05D8）、「ב」（U+05D1）、「ע」（U+05E2）"), QStringLiteral("2"),
                       quotedBothWays(teva.section(QStringLiteral("\r\n"), 1, 1),
                                      teva.section(QStringLiteral("\r\n"), 0, 1).append(QStringLiteral("\r\n")).toUtf8()))
        << QStringList();
    const QString noUtf16Mark = QStringLiteral("シフトJISのファイルではありません（UTF-16で書かれていますが、"
                                               "先頭にその印（BOM）がありません）。シフトJISで保存し直してください。");
    QTest::newRow("UTF-16 without its mark, little-endian") << day << utf16(kFour, true).mid(2) << noUtf16Mark << QStringList();
    QTest::newRow("UTF-16 without its mark, big-endian") << day << utf16(kFour, false).mid(2) << noUtf16Mark << QStringList();
    QTest::newRow("UTF-16 without its mark, a kanji code page 932 lacks")
        << day << utf16(peeled, true).mid(2)
        << QStringLiteral("シフトJISのファイルではありません（UTF-16で書かれていますが、先頭にその印（BOM）がありません）。"
                          "シフトJISにない文字「剝」（U+525D）を含むため、そのままではシフトJISで保存し直せません（1行目「%1」）。"
                          "シフトJISにない文字を書き換えてから、シフトJISで保存し直してください。").arg(peeled.chopped(2))
        << QStringList();
    QTest::newRow("two UTF-8 marks")
        << day << "\xEF\xBB\xBF\xEF\xBB\xBF" + utf8
        << QStringLiteral("ファイルの先頭にUTF-8の印（BOM）が二つ続いています。"
                          "シフトJISかUTF-8で保存し直してください（印は一つだけにします）。") << QStringList();
    QTest::newRow("two UTF-16 marks")
        << day << "\xFF\xFE" + utf16(kFour, true)
        << QStringLiteral("ファイルの先頭にUTF-16の印（BOM）が二つ続いています。"
                          "シフトJISかUTF-16で保存し直してください（印は一つだけにします）。") << QStringList();
    // A pair without a character (a user-defined one) reads as "・", as
    // everywhere the program reads code page 932: the file is Shift-JIS.
    QTest::newRow("a pair without a character")
        << day << QByteArray(sjis).replace(CodePage932::encode(QStringLiteral("ＩＮＰＥＸ")), "IN\x85\x40PEX")
        << QString() << QStringList{four.at(0), four.at(1), QStringLiteral("IN・PEX"), four.at(3)};
    // The mark ends the file; the line before it still lacks its end.
    QTest::newRow("end-of-file mark right after the last item")
        << day << sjis.chopped(2) + "\x1A"
        << QStringLiteral("ファイルが壊れています。最後の4行目が、14番目の項目（市場）「1」の後に改行のないまま終わっています。"
                          "ファイルが途中で切れている可能性があります（手で作ったファイルなら、最後の行の後に改行を加えてください）。") << QStringList();
}

// Fifty rows in Shift-JIS whose one name beyond ASCII also reads as UTF-8
// (NTTﾃｸHD as NTTøHD): the file is the program's own, every row goes in, and
// the day file after it is read too.
void TestCsvImport::aShiftJisDayFileWhoseNameReadsAsUtf8GoesInWhole()
{
    QString fifty;
    for (int i = 0; i < 50; ++i)
        fifty += QStringLiteral("\"%1\",\"%2\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
                     .arg(QString::number(10000 + i), i == 20 ? QStringLiteral("NTTﾃｸHD") : QStringLiteral("Stock %1").arg(i));
    QVERIFY(CodePage932::encode(fifty).isValidUtf8());
    writeFile(m_dir->path(), QStringLiteral("2003年03月13日.csv"), fifty);
    writeFile(m_dir->path(), QStringLiteral("2003年03月14日.csv"), kFour);
    const Walk w = walk(m_dir->path());
    QCOMPARE(w.messages, QStringList());
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-03-13'")), 50);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-03-14'")), 4);
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT Name FROM PRICE_LIST2003 WHERE Scode = '10020'")).toString(),
             QStringLiteral("NTTﾃｸHD"));
}

void TestCsvImport::aFileInAnotherFormIsReadWholeOrRefused()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(QStringList, names);
    writeFile(m_dir->path(), file, bytes);
    const Walk w = walk(m_dir->path());
    if (!reason.isEmpty()) {
        QCOMPARE(int(w.result), int(CsvImport::Result::Stopped));
        QCOMPARE(w.messages, QStringList{QStringLiteral("16:") + CsvImport::stopMessage(file, reason)});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);
        return;
    }
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QCOMPARE(w.messages, QStringList());
    // Every record, the first one too, under its code and with its name.
    if (file.startsWith(QStringLiteral("1332"))) {
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 4);
        return;
    }
    QSqlQuery q(KabuDB());
    QVERIFY(q.exec(QStringLiteral("SELECT Scode, Name, \"End\" FROM PRICE_LIST2003 ORDER BY Scode")));
    QStringList stored;
    while (q.next())
        stored << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    QStringList expected;
    const QStringList codes = {QStringLiteral("1301"), QStringLiteral("1332"), QStringLiteral("1605"), QStringLiteral("1801")};
    const QStringList ends = {QStringLiteral("218"), QStringLiteral("176"), QStringLiteral("505"), QStringLiteral("405")};
    for (qsizetype i = 0; i < names.size(); ++i)
        expected << codes.at(i) + QLatin1Char(' ') + names.at(i) + QLatin1Char(' ') + ends.at(i);
    QCOMPARE(stored, expected);
}

// A record is the file's own only where it can be stored as the file's: a
// record of a day file of 9 dated another day (its year's table and the day
// already present are taken from the name), a stock-year record of another
// year, a record whose code is no number (only a heading may stand first),
// a quote inside a quoted name, which no layout can hold. The file is refused
// by its line and item, nothing of it stored, and the walk ends there.
void TestCsvImport::aRecordNotOfTheFileIsRefusedByName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    const QString nine = QStringLiteral("\"2003/01/24\",\"1332\",\"ニッスイ\",300,310,295,305,1500,\"1\"\r\n");
    QTest::newRow("a day file of 9 of another year")
        << QStringLiteral("20030121.csv")
        << QStringLiteral("\"2004/01/21\",\"1332\",\"ニッスイ\",300,310,295,305,1500,\"1\"\r\n")
        << QStringLiteral("1行目の1番目の項目（日付）「2004/01/21」はファイル名の日（2003/01/21）の日付ではありません。"
                          "1件の日付はファイル名の日と同じはずです。");
    QTest::newRow("one record of 9 of another day")
        << QStringLiteral("20030124.csv")
        << nine + QStringLiteral("\"2003/01/27\",\"1605\",\"ＩＮＰＥＸ\",500,510,495,505,2000,\"2\"\r\n")
        << QStringLiteral("2行目の1番目の項目（日付）「2003/01/27」はファイル名の日（2003/01/24）の日付ではありません。"
                          "1件の日付はファイル名の日と同じはずです。");
    QTest::newRow("a record of 9 without a date")
        << QStringLiteral("20030124.csv") << nine + QStringLiteral("#NULL#,\"1605\",\"ＩＮＰＥＸ\",500,510,495,505,2000,\"2\"\r\n")
        << QStringLiteral("2行目の1番目の項目（日付）「#NULL#」は日付として読めません。");
    QTest::newRow("a stock-year record of another year")
        << QStringLiteral("1332ニッスイ_2003年.csv")
        << QStringLiteral("\"2003/12/30\",300,310,295,305,\"+5\",1000\r\n\"2004/01/05\",301,311,296,306,\"+1\",2000\r\n")
        << QStringLiteral("2行目の1番目の項目（日付）「2004/01/05」はファイル名の年（2003年）の日付ではありません。");
    QTest::newRow("a code that is no number after the first line")
        << QStringLiteral("2003年03月14日.csv")
        << kDay14 + QStringLiteral("\"１８０１\",\"大成建設\",400,410,395,405,\"+70\",1.62,3000,500,\"01/10\",300,\"03/03\",\"1\"\r\n")
        << QStringLiteral("4行目の1番目の項目（銘柄コード）「１８０１」（全角の数字を含みます）は銘柄コードとして読めません（銘柄コードは5文字以内の、数字か数字で始まる英数字です）。");
    QTest::newRow("a first record of figures whose code is no number")
        << QStringLiteral("2003年03月14日.csv")
        << QStringLiteral("\"l301\",\"極洋\",215,220,214,218,\"+3\",1.4,152000,230,\"01/04\",200,\"01/06\",\"1\"\r\n")
               + kDay14.section(QStringLiteral("\r\n"), 1)
        << QStringLiteral("1行目の1番目の項目（銘柄コード）「l301」は銘柄コードとして読めません（銘柄コードは5文字以内の、数字か数字で始まる英数字です）。");
    QTest::newRow("a code longer than the code column")
        << QStringLiteral("2003年03月14日.csv")
        << kDay14 + QStringLiteral("\"130100\",\"極洋\",215,220,214,218,\"+3\",1.4,152000,230,\"01/04\",200,\"01/06\",\"1\"\r\n")
        << QStringLiteral("4行目の1番目の項目（銘柄コード）「130100」は銘柄コードとして読めません（銘柄コードは5文字以内の、数字か数字で始まる英数字です）。");
    for (const char *code : {"1,332", "+1332", "1.3E3", "&H534", "-1", "13\t32", "N225"})
        QTest::newRow(qPrintable(QStringLiteral("the code %1").arg(QLatin1String(code))))
            << QStringLiteral("2003年03月14日.csv")
            << kDay14 + QStringLiteral("\"%1\",\"極洋\",215,220,214,218,\"+3\",1.4,152000,230,\"01/04\",200,\"01/06\",\"1\"\r\n")
                            .arg(QLatin1String(code))
            << QStringLiteral("4行目の1番目の項目（銘柄コード）%1は銘柄コードとして読めません（銘柄コードは5文字以内の、"
                              "数字か数字で始まる英数字です）。")
                   .arg(ItemReader::shownValue(QString::fromLatin1(code)));
    QTest::newRow("a code of 9 that is no number")
        << QStringLiteral("20030124.csv") << nine + QStringLiteral("\"2003/01/24\",\"\",\"x\",1,1,1,1,1,\"1\"\r\n")
        << QStringLiteral("2行目の2番目の項目（銘柄コード）「」は銘柄コードとして読めません（銘柄コードは5文字以内の、数字か数字で始まる英数字です）。");
    QTest::newRow("a quote inside a quoted name")
        << QStringLiteral("2003年03月14日.csv")
        << QStringLiteral("\"1332\",\"ABC \"Japan\", Ltd\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
        << QStringLiteral("ファイルが壊れています。1行目の2番目の項目（銘柄名）は、「\"」で囲んだ「ABC 」の後に「Japan\"」が続いています。"
                          "項目の中に「\"」は書けません。");
    QTest::newRow("a quote that runs to the end")
        << QStringLiteral("1332ニッスイ_2003年.csv")
        << QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n\"2003/01/07,301,311,296,306,+1,2000\r\n"
                          "2003/01/08,302,312,297,307,+1,2000\r\n")
        << QStringLiteral("ファイルが壊れています。2行目の1番目の項目（日付）は「\"」で始まりますが、閉じる「\"」がないまま"
                          "ファイルの終わりまで続いています。");
    QTest::newRow("no last line end after a blank last item")
        << QStringLiteral("1332ニッスイ_2003年.csv") << QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\", ")
        << QStringLiteral("ファイルが壊れています。1行目でファイルが終わり、1行目から始まる1件の7番目の項目（出来高）から後がありません。");
    QTest::newRow("no last line end, a NUL too")
        << QStringLiteral("1332ニッスイ_2003年.csv") << QStringLiteral("\"2003/01/06\",300,310,295,305,\"+") + QChar(0)
                                                           + QStringLiteral("5\",1000")
        << QStringLiteral("ファイルが壊れています。最後の1行目が、7番目の項目（出来高）「1000」の後に改行のないまま終わっています。"
                          "ファイルが途中で切れている可能性があります。");
}

void TestCsvImport::aRecordNotOfTheFileIsRefusedByName()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    refusedWhole(m_dir->path(), file, text, reason);
    // Nothing of it makes a day present: the file of that day goes in afterwards.
    QFile::remove(QDir(m_dir->path()).filePath(file));
    writeFile(m_dir->path(), QStringLiteral("2003年01月27日.csv"), kDay14);
    QCOMPARE(int(walk(m_dir->path()).result), int(CsvImport::Result::Done));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-01-27'")), 2);
}

// Through the dialog: the file with a mark over Shift-JIS text is named
// with its reason and nothing of it is stored; no "完了".
void TestCsvImport::aMarkedFileIsToldInTheDialog()
{
    QFile f(QDir(m_dir->path()).filePath(QStringLiteral("2003年03月14日.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF" + CodePage932::encode(kFour));
    f.close();
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.at(1).contains(QStringLiteral("「2003年03月14日.csv」の株価は保存されていません")), qPrintable(seen.at(1)));
    QVERIFY2(seen.at(1).contains(QStringLiteral("UTF-8の印（BOM）")), qPrintable(seen.at(1)));
    QVERIFY(!seen.at(1).contains(QStringLiteral("完了")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);

    // Saved again as UTF-8 with its mark, it goes in whole.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\xEF\xBB\xBF" + kFour.toUtf8());
    f.close();
    toldDone(runDialog());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode = '1301'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 4);
}

// Through the dialog: a file of three blank lines is passed, the day file
// after it in UTF-8 without a mark is named with its reason and nothing of it
// is stored, never garbled; saved again as Shift-JIS it goes in.
void TestCsvImport::aFileInUtf8WithoutAMarkIsToldInTheDialog()
{
    QFile blank(QDir(m_dir->path()).filePath(QStringLiteral("2003年03月13日.csv")));
    QVERIFY(blank.open(QIODevice::WriteOnly));
    blank.write("\r\n\r\n\r\n");
    blank.close();
    QFile f(QDir(m_dir->path()).filePath(QStringLiteral("2003年03月14日.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fourNamed({QStringLiteral("日本ハム"), QStringLiteral("ロレアル®"), QStringLiteral("三井E&S"), QStringLiteral("大成建設")})
                .toUtf8());
    f.close();
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.at(1).contains(QStringLiteral("「2003年03月14日.csv」の株価は保存されていません")), qPrintable(seen.at(1)));
    QVERIFY2(seen.at(1).contains(QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。")), qPrintable(seen.at(1)));
    QVERIFY(!seen.at(1).contains(QStringLiteral("完了")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);

    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(CodePage932::encode(kFour));
    f.close();
    toldDone(runDialog());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode = '1332' AND Name = '日本水産'")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 4);
}

// Through the dialog, one stock a file: a name with a half-width kana
// between kanji, as older brokers' files write them, is told as UTF-8 when
// the file is UTF-8 without a mark, never stored garbled (三ｯ嶽 read as code
// page 932 is 荳会ｽｯ蠍ｽ); in Shift-JIS or after the mark it is stored as
// written. A UTF-8 name whose characters Shift-JIS lacks is told by them,
// since saving it again as Shift-JIS cannot carry them.
void TestCsvImport::aOneStockFileIsToldByItsOwnForm_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");  // what the box says of the file; "" when stored
    QTest::addColumn<QString>("stored"); // the name stored for 1332
    const QString day = QStringLiteral("2003年03月14日.csv");
    const QString nine = QStringLiteral("20030310.csv");
    const auto line = [&](const QString &file, const QString &name) {
        return file == day ? QStringLiteral("\"1332\",\"%1\",180,181,175,176,\"-4\",0,2500000,0,\"\",0,\"\",\"2\"\r\n").arg(name)
                           : QStringLiteral("\"2003/03/10\",\"1332\",\"%1\",180,181,175,176,2500000,\"2\"\r\n").arg(name);
    };
    const QString inUtf8 = QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。シフトJISで保存し直してください。");
    const std::pair<QString, QString> names[] = {{QStringLiteral("三ｯ嶽"), day}, {QStringLiteral("駒ｹ林町"), nine},
                                                 {QStringLiteral("霞ｹ関"), day}, {QStringLiteral("駒ｹ林南"), nine}};
    for (const auto &[name, file] : names) {
        const QByteArray row = name.toUtf8();
        QTest::addRow("UTF-8 without a mark, %s", row.constData()) << file << line(file, name).toUtf8() << inUtf8 << QString();
        QTest::addRow("Shift-JIS, %s", row.constData()) << file << CodePage932::encode(line(file, name)) << QString() << name;
        QTest::addRow("UTF-8 mark, %s", row.constData()) << file << "\xEF\xBB\xBF" + line(file, name).toUtf8() << QString() << name;
    }
    const QString lacking = QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。シフトJISにない文字%1を含むため、"
                                           "そのままではシフトJISで保存し直せません（1行目「%2」）。"
                                           "シフトJISにない文字を書き換えてから、シフトJISで保存し直してください。");
    for (const auto &[name, character] : {std::pair{QStringLiteral("𠮷野家"), QStringLiteral("「𠮷」（U+20BB7）")},
                                          std::pair{QStringLiteral("ロレアル®"), QStringLiteral("「®」（U+00AE）")}}) {
        for (const QString &file : {day, nine})
            QTest::addRow("UTF-8 without a mark, %s, %s", name.toUtf8().constData(), file == day ? "day file" : "day file of 9")
                << file << line(file, name).toUtf8()
                << lacking.arg(character, quotedBothWays(line(file, name).chopped(2), line(file, name).toUtf8())) << QString();
    }
}

void TestCsvImport::aOneStockFileIsToldByItsOwnForm()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    QFETCH(QString, stored);
    writeFile(m_dir->path(), file, bytes);
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    // The box's text, its lines joined.
    const QString box = QString(seen.at(1)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (told.isEmpty()) {
        QVERIFY2(box.contains(QStringLiteral("インポート完了しました。")), qPrintable(box));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode = '1332' AND Name = ?"), {stored}), 1);
    } else {
        QVERIFY2(box.contains(QStringLiteral("「%1」の株価は保存されていません").arg(file)), qPrintable(box));
        QVERIFY2(box.contains(told), qPrintable(box));
        QVERIFY(!box.contains(QStringLiteral("完了")));
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), told.isEmpty() ? 1 : 0);
}

// Through the dialog: where a file's bytes read both as Shift-JIS and as
// UTF-8, a name the database holds for a row's code (the register's, in any
// width, or one its price rows hold: a renamed stock's old name, a stock
// deleted since) is evidence for that row, and only for it: a reading is
// taken where every row fits it, by a name held or by the weighing of the
// row. Vesslor's day file of a stock named ﾛｻﾘｵ (as UTF-8, the Arabic ۻص),
// NTTﾄｽ or ﾅｶﾆｼﾅｶ goes in as written; a UTF-8 file of registered stocks
// (三菱食品 read as Shift-JIS is 荳芽廠鬟溷刀) is told as UTF-8, nothing
// stored, also where the register holds one of its names garbled by an
// older import (ŻABKA as ﾅｻABKA); a file that neither reading fits is
// refused naming its lines; a stock-year file goes by the stock its file
// name gives. A file of names the database does not hold (or of ASCII
// alone) is left to the weighing.
void TestCsvImport::theRegistersNamesSettleTheReading_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("registered"); // the register's names of the file's codes; "" or none for none
    QTest::addColumn<QStringList>("rowNames");   // the names the table's rows of another day hold for them
    QTest::addColumn<QStringList>("written");    // the file's names of the same codes
    QTest::addColumn<bool>("utf8");              // the file in UTF-8 without a mark, else Shift-JIS
    QTest::addColumn<QString>("told");           // what the box says of the file; "" when stored as written
    const QString day = QStringLiteral("2003年03月14日.csv");
    const QString nine = QStringLiteral("20030310.csv");
    const QString inUtf8 = QStringLiteral("シフトJISのファイルではありません（UTF-8で書かれています）。");
    const QString rosario = QStringLiteral("ﾛｻﾘｵ");
    const QString uzbek = QStringLiteral("Oʻzbekiston");
    const QString mitsubishi = QStringLiteral("三菱食品");
    const QString zabka = QStringLiteral("ŻABKA"), zabkaGarbled = QStringLiteral("ﾅｻABKA");
    const QString nttTos = QStringLiteral("NTTﾄｽ"), nakanishi = QStringLiteral("ﾅｶﾆｼﾅｶ"), neko = QStringLiteral("ﾈｺHD");
    const QString neither = QStringLiteral("シフトJISかUTF-8か決められません（");
    const QStringList none;
    QTest::newRow("Shift-JIS, ﾛｻﾘｵ registered") << day << QStringList{rosario} << none << QStringList{rosario} << false << QString();
    QTest::newRow("Shift-JIS, ﾛｻﾘｵ registered, day file of 9")
        << nine << QStringList{rosario} << none << QStringList{rosario} << false << QString();
    QTest::newRow("Shift-JIS, ﾛｻﾘｵ registered beside ﾔｽﾕｷ and ﾚｲﾒｲ HD not")
        << day << QStringList{rosario, QString(), QString()} << none
        << QStringList{rosario, QStringLiteral("ﾔｽﾕｷ"), QStringLiteral("ﾚｲﾒｲ HD")} << false << QString();
    QTest::newRow("UTF-8, Oʻzbekiston and 三菱食品 registered")
        << day << QStringList{uzbek, mitsubishi} << none << QStringList{uzbek, mitsubishi} << true << inUtf8;
    QTest::newRow("UTF-8, 三菱食品 registered beside Oʻzbekiston Temir Yoʻllari not")
        << nine << QStringList{mitsubishi, QString()} << none
        << QStringList{mitsubishi, QStringLiteral("Oʻzbekiston Temir Yoʻllari")} << true << inUtf8;
    // A name an older import stored garbled is evidence for its own row: the
    // rows without a name held are the weighing's, which refuses the file;
    // refused naming a row of each.
    QTest::newRow("UTF-8, ŻABKA registered garbled, beside 三菱食品")
        << day << QStringList{zabkaGarbled} << none << QStringList{zabka, mitsubishi} << true << neither;
    QTest::newRow("UTF-8, ŻABKA registered garbled, beside 三菱食品 and Stróż Polska, day file of 9")
        << nine << QStringList{zabkaGarbled} << none
        << QStringList{zabka, mitsubishi, QStringLiteral("Stróż Polska"), QStringLiteral("Kęty")} << true << neither;
    QStringList thousands{zabka};
    for (int i = 1; i < 4000; ++i)
        thousands << (i % 2 ? mitsubishi : QStringLiteral("Stróż Polska"));
    QTest::newRow("UTF-8, ŻABKA registered garbled, beside 3,999 rows")
        << day << QStringList{zabkaGarbled} << none << thousands << true << neither;
    // A name held garbled settles its own row and no other: a new name
    // beside it that alone would read as Shift-JIS (毕果 HD as 豈墓棡 HD)
    // leaves the file refused by name, beside the same bytes with nothing
    // registered, refused as UTF-8.
    const std::pair<QString, QString> heldBeside[] = {{zabka, QStringLiteral("毕果 HD")},
                                                      {zabka, QStringLiteral("Võ")},
                                                      {zabka, QStringLiteral("Enf. ú Júlio Pinheiro")},
                                                      {QStringLiteral("క్యూబాHD"), QStringLiteral("Nº 1 Akyerεko Street")}};
    for (const auto &[name, beside] : heldBeside) {
        const QByteArray both = (name + QStringLiteral(", beside ") + beside).toUtf8();
        QTest::addRow("UTF-8, %s; the first registered garbled", both.constData())
            << day << QStringList{CodePage932::decode(name.toUtf8())} << none << QStringList{name, beside} << true << neither;
        QTest::addRow("UTF-8, %s; nothing registered", both.constData())
            << day << QStringList{} << none << QStringList{name, beside} << true << inUtf8;
    }
    // A stock registered as written never makes a file refused that reads
    // without it: NECﾜｷHD registered beside KDDIﾇｴ (KDDIǴ in UTF-8) or a
    // new TDKﾇｴHD, beside the same bytes with nothing registered.
    for (const QString &beside : {QStringLiteral("KDDIﾇｴ"), QStringLiteral("TDKﾇｴHD")}) {
        const QByteArray both = (QStringLiteral("NECﾜｷHD, beside ") + beside).toUtf8();
        QTest::addRow("Shift-JIS, %s; the first registered", both.constData())
            << day << QStringList{QStringLiteral("NECﾜｷHD")} << none << QStringList{QStringLiteral("NECﾜｷHD"), beside} << false
            << QString();
        QTest::addRow("Shift-JIS, %s; nothing registered", both.constData())
            << day << QStringList{} << none << QStringList{QStringLiteral("NECﾜｷHD"), beside} << false << QString();
    }
    // One name held right and one garbled: never stored garbled.
    QTest::newRow("UTF-8, Emil Žůrek registered, 1º de Mayo SA0 registered garbled")
        << day << QStringList{QStringLiteral("Emil Žůrek"), QStringLiteral("1ﾂｺ de Mayo SA0")} << none
        << QStringList{QStringLiteral("Emil Žůrek"), QStringLiteral("1º de Mayo SA0")} << true << QStringLiteral("シフトJIS");
    // The register's name in another width, Vesslor's file of it as written.
    QTest::newRow("Shift-JIS, ﾅｶﾆｼﾅｶ and ﾈｺHD registered full-width")
        << day << QStringList{QStringLiteral("ナカニシナカ"), QStringLiteral("ネコHD")} << none << QStringList{nakanishi, neko}
        << false << QString();
    QTest::newRow("Shift-JIS, NTTﾄｽ registered as NTTトス, beside ﾅｶﾆｼﾅｶ registered with an ideographic space")
        << day << QStringList{QStringLiteral("NTTトス"), QStringLiteral("ﾅｶﾆｼﾅｶ　")} << none << QStringList{nttTos, nakanishi}
        << false << QString();
    QTest::newRow("Shift-JIS, NTTﾄｽ registered as ＮＴＴﾄｽ, day file of 9")
        << nine << QStringList{QStringLiteral("ＮＴＴﾄｽ")} << none << QStringList{nttTos} << false << QString();
    // The price rows' names: a renamed stock's day file keeps its old name,
    // and a stock deleted from the register keeps its rows.
    QTest::newRow("Shift-JIS, NTTﾄｽ renamed NTTトス新, its old name in the rows")
        << day << QStringList{QStringLiteral("NTTトス新")} << QStringList{nttTos} << QStringList{nttTos} << false << QString();
    QTest::newRow("Shift-JIS, ﾅｶﾆｼﾅｶ deleted from the register, its name in the rows")
        << nine << QStringList{QString()} << QStringList{nakanishi} << QStringList{nakanishi} << false << QString();
    // A stock-year file carries the name only where a hand-made heading puts
    // it: the stock is the one its file name gives.
    QTest::newRow("Shift-JIS, ﾛｻﾘｵ registered, its stock-year file's heading")
        << QStringLiteral("9991ﾛｻﾘｵ_2003年.csv") << QStringList{rosario} << none << QStringList{rosario} << false << QString();
    QTest::newRow("Shift-JIS, ナカニシナカ registered, its stock-year file's heading ﾅｶﾆｼﾅｶ")
        << QStringLiteral("9991ナカニシナカ_2003年.csv") << QStringList{QStringLiteral("ナカニシナカ")} << none
        << QStringList{nakanishi} << false << QString();
    QTest::newRow("Shift-JIS, ネコHD registered, its stock-year file's heading ﾈｺHD")
        << QStringLiteral("9991ネコHD_2003年.csv") << QStringList{QStringLiteral("ネコHD")} << none << QStringList{neko}
        << false << QString();
    // Nothing the database holds tells: the weighing decides.
    QTest::newRow("UTF-8, Nestlé not registered") << day << QStringList{QString()} << none
                                                  << QStringList{QStringLiteral("Nestlé")} << true << inUtf8;
    // Names of a letter or two beyond ASCII before HD, an apostrophe typed
    // with another key, an ordinal's sign, a word of one letter, a middle
    // dot after capitals: told as UTF-8, never stored garbled.
    // Readings of three kana or more glued to capitals, before HD or alone,
    // whose bytes are two capitals of UTF-8 or more at a word's edge
    // (NTTŸŻ, ƼŶHD), or one letter few write before capitals (ﾈｺHD as
    // ȺHD): read as written.
    for (const QString &name : {QStringLiteral("NTTﾅｸﾅｻ"), QStringLiteral("KDDIﾆｼﾅｶ"), QStringLiteral("ﾆｼﾅｶHD"),
                                QStringLiteral("ﾅｶﾆｼﾅｶ"), QStringLiteral("ﾈｺHD")})
        QTest::addRow("Shift-JIS, %s not registered", name.toUtf8().constData())
            << day << QStringList{} << none << QStringList{name} << false << QString();
    for (const QString &name : {QStringLiteral("ፔሩ HD"), QStringLiteral("ᲘHD"), QStringLiteral("O´Leary Group"),
                                QStringLiteral("dʼOceania"), QStringLiteral("1º de Mayo SA"), QStringLiteral("Adv.ª Silva"),
                                QStringLiteral("Bosna û Hersek"), QStringLiteral("ʻAmelika tokelau"), QStringLiteral("XYZ·")})
        QTest::addRow("UTF-8, %s not registered", name.toUtf8().constData())
            << nine << QStringList{} << none << QStringList{name} << true << inUtf8;
    QTest::newRow("Shift-JIS, NTTﾃｸHD registered otherwise")
        << day << QStringList{QStringLiteral("NTTデータ")} << none << QStringList{QStringLiteral("NTTﾃｸHD")} << false << QString();
}

void TestCsvImport::theRegistersNamesSettleTheReading()
{
    QFETCH(QString, file);
    QFETCH(QStringList, registered);
    QFETCH(QStringList, rowNames);
    QFETCH(QStringList, written);
    QFETCH(bool, utf8);
    QFETCH(QString, told);
    QString text;
    QStringList stored;
    const QString otherDay = QStringLiteral("2003-03-03");
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QString code = i < 9 ? QStringLiteral("999%1").arg(i + 1) : QString::number(5000 + i);
        if (!registered.value(i).isEmpty())
            registerStock(code, registered.at(i));
        if (!rowNames.value(i).isEmpty())
            QVERIFY(Database::exec(KabuDB(), QStringLiteral("INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                                            "VALUES (?, ?, ?, 1, 1, 1, 1, '0', 1)"),
                                   {otherDay, code, rowNames.at(i)}));
        if (file.contains(QLatin1Char('_'))) {
            text = QStringLiteral("\"%1\",\"Open\",\"High\",\"Low\",\"Close\",\"Change\",\"Volume\"\r\n"
                                  "\"2003/03/10\",180,181,175,176,\"-4\",2500000\r\n").arg(written.at(i));
            stored << code + QLatin1Char(' ') + registered.at(i);
            continue;
        }
        text += (file.startsWith(QStringLiteral("2003年"))
                     ? QStringLiteral("\"%1\",\"%2\",180,181,175,176,\"-4\",0,2500000,0,\"\",0,\"\",\"2\"\r\n")
                     : QStringLiteral("\"2003/03/10\",\"%1\",\"%2\",180,181,175,176,2500000,\"2\"\r\n"))
                    .arg(code, written.at(i));
        stored << code + QLatin1Char(' ') + written.at(i);
    }
    writeFile(m_dir->path(), file, utf8 ? text.toUtf8() : CodePage932::encode(text));
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    const QString box = QString(seen.at(1)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (told.isEmpty()) {
        QVERIFY2(box.contains(QStringLiteral("インポート完了しました。")), qPrintable(box));
        QCOMPARE(statementRows(KabuDB(), QStringLiteral("SELECT Scode || ' ' || Name FROM PRICE_LIST2003 WHERE YMD <> '%1' ORDER BY Scode")
                                             .arg(otherDay)),
                 stored);
    } else {
        QVERIFY2(box.contains(QStringLiteral("「%1」の株価は保存されていません").arg(file)), qPrintable(box.left(2000)));
        QVERIFY2(box.contains(told), qPrintable(box.left(2000)));
        QVERIFY(!box.contains(QStringLiteral("完了")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD <> ?"), {otherDay}), 0);
    }
}

namespace {

// Every row of a year's table, in one order, as text.
QStringList tableRows(const QString &table)
{
    return statementRows(KabuDB(), QStringLiteral("SELECT * FROM %1 ORDER BY YMD, Scode").arg(table));
}

} // namespace

// What the register can hold is what the files hold: codes of digits and a
// letter (130A), and names whose Shift-JIS bytes read as UTF-8 by chance
// (龜田 is EA 9D 93 63: U+A753 and "c" in UTF-8). A day of only such stocks
// goes in from a day file of 14 and of 9 items and from a stock-year file,
// and the price list's own file of that day imports back to the same rows.
void TestCsvImport::whatTheProgramWritesIsReadBack_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("龜田") << QStringList{"1332"} << QStringList{QStringLiteral("龜田")};
    QTest::newRow("龜山 and 燿田") << QStringList{"1332", "1605"} << QStringList{QStringLiteral("龜山"), QStringLiteral("燿田")};
    QTest::newRow("縲、 and 竊谷, symbols in UTF-8")
        << QStringList{"1332", "1605"} << QStringList{QStringLiteral("縲、"), QStringLiteral("竊谷")};
    QTest::newRow("130A") << QStringList{"130A"} << QStringList{QStringLiteral("ＡＢＣ")};
    QTest::newRow("285A named 龜田") << QStringList{"285A"} << QStringList{QStringLiteral("龜田")};
    QTest::newRow("130A beside 1301 of half-width kana")
        << QStringList{"130A", "1301"} << QStringList{QStringLiteral("ＡＢＣ"), QStringLiteral("ｷｮｸﾖｳ")};
    QTest::newRow("five letters and digits") << QStringList{"1A2B3"} << QStringList{QStringLiteral("極洋")};
    QTest::newRow("a code of three digits") << QStringList{"123"} << QStringList{QStringLiteral("龜田")};
    // Codes an earlier register holds, which no new stock gets: read as held.
    QTest::newRow("N225 beside 1332")
        << QStringList{"N225", "1332"} << QStringList{QStringLiteral("日経平均"), QStringLiteral("ニッスイ")};
    QTest::newRow("ABCD") << QStringList{"ABCD"} << QStringList{QStringLiteral("エービー")};
    QTest::newRow("a blank inside") << QStringList{"13 0"} << QStringList{QStringLiteral("テスト")};
    QTest::newRow("five digits") << QStringList{"99990"} << QStringList{QStringLiteral("五桁")};
    QTest::newRow("130a held beside 130A")
        << QStringList{"130a", "130A"} << QStringList{QStringLiteral("小文字"), QStringLiteral("ＡＢＣ")};
}

void TestCsvImport::whatTheProgramWritesIsReadBack()
{
    QFETCH(QStringList, codes);
    QFETCH(QStringList, names);
    const QString d = m_dir->path();
    // Day files of 14 and of 9 items, and a stock-year file of the first stock.
    QString day14, day9;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        day14 += QStringLiteral("\"%1\",\"%2\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
                     .arg(codes.at(i), names.at(i));
        day9 += QStringLiteral("\"2003/03/10\",\"%1\",\"%2\",300,310,295,305,1500,\"3\"\r\n").arg(codes.at(i), names.at(i));
    }
    registerStock(codes.first(), names.first());
    writeFile(d, QStringLiteral("2003年03月14日.csv"), day14);
    writeFile(d, QStringLiteral("20030310.csv"), day9);
    // A stock-year file's code is the first four characters of its name: a
    // stock of another length has none (its writer refuses to write it).
    if (codes.first().size() == 4)
        writeFile(d, codes.first() + names.first() + QStringLiteral("_2003年.csv"),
                  QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"));
    Walk w = walk(d);
    QCOMPARE(w.messages, QStringList());
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    const qsizetype n = codes.size();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-03-14'")), n);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-03-10'")), n);
    for (qsizetype i = 0; i < n; ++i)
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD IN ('2003-03-14', '2003-03-10') "
                                      "AND Scode = ? AND Name = ? AND \"End\" = 305"),
                       {codes.at(i), names.at(i)}),
                 2);
    if (codes.first().size() == 4)
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-01-06' AND Scode = ?"),
                       {codes.first()}),
                 1);

    // The price list writes the day with every column; imported again, the same rows.
    for (QString *flag : {&ExcelSetting.SCode, &ExcelSetting.Stt, &ExcelSetting.Hi, &ExcelSetting.Low, &ExcelSetting.End,
                          &ExcelSetting.Yes, &ExcelSetting.Ritu, &ExcelSetting.Stock, &ExcelSetting.Yhi,
                          &ExcelSetting.Yhmd, &ExcelSetting.Yli, &ExcelSetting.Ylmd})
        *flag = QStringLiteral("1");
    ExcelSetting.Market = 1;
    const QStringList before = tableRows(QStringLiteral("PRICE_LIST2003"));
    PriceListData::Selection sel;
    sel.year = 2003;
    sel.day = QDate(2003, 3, 14);
    QDir folder(d);
    for (const QString &name : folder.entryList(QDir::Files))
        QVERIFY(folder.remove(name));
    const QString written = folder.filePath(PriceCsv::dayFileName(sel.day));
    QString error, fileError;
    QVERIFY2(PriceListData::writeDayFile(KabuDB(), sel, written, &error, &fileError), qPrintable(error + fileError));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-03-14'")));
    // Through the import dialog, as the user brings it back.
    const QStringList seen = runDialog();
    QVERIFY2(seen.size() == 2 && seen.at(1).contains(QStringLiteral("インポート完了しました。")), qPrintable(seen.join('|')));
    QCOMPARE(tableRows(QStringLiteral("PRICE_LIST2003")), before);
}

// The walk takes a stock-year file by its name: the code is the registered
// code it begins with (123 before 龜田), else its first four characters
// read as a code, and a four-digit year stands before "年.csv". Any other
// name is passed over without a word: notes whose names begin with a digit,
// a registered stock's notes without a year, a number that is no code. A day
// file's row of 130a goes under 130A, as the stock-year file of 130a does.
void TestCsvImport::aStockYearFileIsKnownByItsName()
{
    const QString d = m_dir->path();
    registerStock(QStringLiteral("130A"), QStringLiteral("ヴェリタス"));
    registerStock(QStringLiteral("N225"), QStringLiteral("日経平均"));
    registerStock(QStringLiteral("123"), QStringLiteral("龜田"));
    const QString year = QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n");
    for (const QString &name : {QStringLiteral("1月分メモ.csv"), QStringLiteral("3Dデータ.csv"), QStringLiteral("130Aメモ.csv"),
                                QStringLiteral("123龜田_2003年.csv"), QStringLiteral("+133_2003年.csv"),
                                QStringLiteral("1.3Eメモ_2003年.csv"), QStringLiteral("ABCD_2003年.csv"),
                                QStringLiteral("12ABC_2003年.csv"), QStringLiteral("1332ニッスイ_2003年.csv"),
                                QStringLiteral("130aヴェリタス_2003年.csv"), QStringLiteral("N225日経平均_2003年.csv")})
        writeFile(d, name, year);
    writeFile(d, QStringLiteral("2003年01月07日.csv"),
              QStringLiteral("\"130a\",\"ヴェリタス\",300,310,295,305,\"+5\",1.66,1000,400,\"01/06\",250,\"02/28\",\"1\"\r\n"));
    const Walk w = walk(d);
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QCOMPARE(w.messages, QStringList{QStringLiteral("16:") + CsvImport::unregisteredMessage() + QStringLiteral("12AB")});
    QCOMPARE(statementRows(KabuDB(), QStringLiteral("SELECT YMD, Scode, Name FROM PRICE_LIST2003 ORDER BY YMD, Scode")),
             (QStringList{QStringLiteral("2003-01-06|123|龜田"), QStringLiteral("2003-01-06|130A|ヴェリタス"),
                          QStringLiteral("2003-01-06|1332|ニッスイ"), QStringLiteral("2003-01-06|N225|日経平均"),
                          QStringLiteral("2003-01-07|130A|ヴェリタス")}));
}

// An older register holds codes of other lengths (12, 99990) beside those of
// four characters, and its Vesslor named a stock-year file code + name, so
// the name is all that tells the stock. Its rows go under the registered
// stock whose code and name are the whole name before "_" and the year, as
// the register holds the code (130a for 130A…), even where another
// registered code begins the name too (12 named 34テスト beside 1234 named
// テスト四). When no stock's code and name are the whole name, under the
// registered code it begins with; a name two stocks' give, or none's and it
// begins with two registered codes, could be either stock's file: the run
// stops there and stores none of it. Only a name that begins with no
// registered code is read by its first four characters, which then name a
// stock the register lacks.
void TestCsvImport::aStockYearFileIsTheStockItsWriterNamedItAfter_data()
{
    QTest::addColumn<QStringList>("registered"); // code, name, code, name, ...
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("told");  // the boxes after the question
    QTest::addColumn<QString>("stored");    // the rows' code and name; none stored when empty
    const QStringList done{QStringLiteral("インポート完了しました。")};
    const auto either = [](const QString &file, const char *codes) {
        return QStringList{CsvImport::stopMessage(
            file, QStringLiteral("ファイル名が、登録されている銘柄コード%1のどちらでも始まるため、どの銘柄の株価か決まりません。")
                      .arg(QString::fromUtf8(codes)))};
    };
    const QStringList twelve{"12", "34テスト", "1234", "テスト四"};
    QTest::newRow("12 only, 12ABC")
        << QStringList{"12", "ABC"} << QStringLiteral("12ABC_2003年.csv") << done << QStringLiteral("12|ABC");
    QTest::newRow("12 renamed since, 12ABC")
        << QStringList{"12", "新名"} << QStringLiteral("12ABC_2003年.csv") << done << QStringLiteral("12|新名");
    QTest::newRow("12's file beside 1234") << twelve << QStringLiteral("1234テスト_2003年.csv") << done
                                           << QStringLiteral("12|34テスト");
    QTest::newRow("1234's file beside 12") << twelve << QStringLiteral("1234テスト四_2003年.csv") << done
                                           << QStringLiteral("1234|テスト四");
    QTest::newRow("1234 renamed since its file, beside 12")
        << twelve << QStringLiteral("1234旧名_2003年.csv") << either(QStringLiteral("1234旧名_2003年.csv"), "「12」と「1234」")
        << QString();
    // A name's letters as written: 34abc is no name of 12's (34ＡＢＣ), so
    // the file of 1234, renamed since, begins with 12 and with 1234.
    QTest::newRow("1234 renamed from abc, beside 12 named 34ＡＢＣ")
        << QStringList{"12", "34ＡＢＣ", "1234", "エービーシー"} << QStringLiteral("1234abc_2003年.csv")
        << either(QStringLiteral("1234abc_2003年.csv"), "「12」と「1234」") << QString();
    QTest::newRow("1234 only") << QStringList{"1234", "テスト"} << QStringLiteral("1234テスト_2003年.csv") << done
                               << QStringLiteral("1234|テスト");
    // An older register's "1234 " beside 1234: the rows would go in under
    // 1234 as both bear it, so neither's file is told by its name.
    const auto twins = [](const QString &file, const char *first, const char *second) {
        return QStringList{CsvImport::stopMessage(
            file, QStringLiteral("ファイル名が、登録されている銘柄コード「1234」（%1）と「1234 」（%2）のどちらでも始まるため、"
                                 "どの銘柄の株価か決まりません。")
                      .arg(QString::fromUtf8(first), QString::fromUtf8(second)))};
    };
    QTest::newRow("1234 held with a blank, renamed from テスト, beside 1234")
        << QStringList{"1234 ", "テスト二", "1234", "別"} << QStringLiteral("1234テスト_2003年.csv")
        << twins(QStringLiteral("1234テスト_2003年.csv"), "別", "テスト二") << QString();
    QTest::newRow("1234 held with a blank, its file, beside 1234")
        << QStringList{"1234 ", "テスト", "1234", "別"} << QStringLiteral("1234テスト_2003年.csv")
        << twins(QStringLiteral("1234テスト_2003年.csv"), "別", "テスト") << QString();
    QTest::newRow("1234's own file beside 1234 held with a blank")
        << QStringList{"1234 ", "テスト", "1234", "別"} << QStringLiteral("1234別_2003年.csv") << done
        << QStringLiteral("1234|別");
    QTest::newRow("neither 12 nor 1234")
        << QStringList{} << QStringLiteral("1234テスト_2003年.csv")
        << (QStringList{CsvImport::unregisteredMessage() + QStringLiteral("1234")} + done) << QString();
    QTest::newRow("99990 only, its file")
        << QStringList{"99990", "五桁旧銘柄"} << QStringLiteral("99990五桁旧銘柄_2003年.csv") << done
        << QStringLiteral("99990|五桁旧銘柄");
    QTest::newRow("9999's file beside 99990")
        << QStringList{"9999", "四桁", "99990", "五桁旧銘柄"} << QStringLiteral("9999四桁_2003年.csv") << done
        << QStringLiteral("9999|四桁");
    QTest::newRow("99990's file beside 9999")
        << QStringList{"9999", "四桁", "99990", "五桁旧銘柄"} << QStringLiteral("99990五桁旧銘柄_2003年.csv") << done
        << QStringLiteral("99990|五桁旧銘柄");
    QTest::newRow("1332's own file beside 12 and 1234")
        << twelve << QStringLiteral("1332ニッスイ_2003年.csv") << done << QStringLiteral("1332|ニッスイ");
    QTest::newRow("a name held with 〜 by an older version, the file with ～")
        << QStringList{"12", "34波", "1234", "波〜"} << QStringLiteral("1234波～_2003年.csv") << done
        << QStringLiteral("1234|波〜");
    QTest::newRow("two stocks of one text")
        << QStringList{"56", "78同名", "5678", "同名"} << QStringLiteral("5678同名_2003年.csv")
        << QStringList{CsvImport::stopMessage(
               QStringLiteral("5678同名_2003年.csv"),
               QStringLiteral("ファイル名の「_」より前が、登録されている銘柄「56」（78同名）と「5678」（同名）のどちらの"
                              "コードと銘柄名を並べたものでもあるため、どの銘柄の株価か決まりません。"))}
        << QString();
    QTest::newRow("130a held, the name in capitals")
        << QStringList{"130a", "小文字"} << QStringLiteral("130A小文字_2003年.csv") << done << QStringLiteral("130a|小文字");
    QTest::newRow("130A, the name in full width")
        << QStringList{"130A", "ヴェリタス"} << QStringLiteral("１３０Ａヴェリタス_2003年.csv") << done
        << QStringLiteral("130A|ヴェリタス");
    QTest::newRow("130a beside 130A, 130a's file")
        << QStringList{"130a", "小文字", "130A", "ヴェリタス"} << QStringLiteral("130a小文字_2003年.csv") << done
        << QStringLiteral("130a|小文字");
    QTest::newRow("130a beside 130A, 130A's file")
        << QStringList{"130a", "小文字", "130A", "ヴェリタス"} << QStringLiteral("130Aヴェリタス_2003年.csv") << done
        << QStringLiteral("130A|ヴェリタス");
}

void TestCsvImport::aStockYearFileIsTheStockItsWriterNamedItAfter()
{
    QFETCH(QStringList, registered);
    QFETCH(QString, file);
    QFETCH(QStringList, told);
    QFETCH(QString, stored);
    for (qsizetype i = 0; i + 1 < registered.size(); i += 2)
        registerStock(registered.at(i), registered.at(i + 1));
    writeFile(m_dir->path(), file,
              QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"
                             "\"2003/01/07\",301,311,296,306,\"+1\",2000\r\n"));
    // Each box as read on the screen: its lines, then its OK button.
    const auto flat = [](QStringList boxes, const QString &button) {
        for (QString &box : boxes)
            box = box.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')) + button;
        return boxes;
    };
    QCOMPARE(flat(runDialog().mid(1), QString()), flat(told, QStringLiteral("OK")));
    const QStringList rows = stored.isEmpty() ? QStringList() : QStringList{stored, stored};
    QCOMPARE(statementRows(KabuDB(), QStringLiteral("SELECT Scode, Name FROM PRICE_LIST2003")), rows);
}

// An older register's code of two characters begins a hundred ordinary
// codes (12 begins 1200 to 1299): each of those stocks' files is still its
// own, and the whole folder goes in.
void TestCsvImport::aShortCodeOfAnOlderRegisterBlocksNoStockItBegins()
{
    registerStock(QStringLiteral("12"), QStringLiteral("短"));
    for (int code = 1200; code <= 1299; ++code) {
        registerStock(QString::number(code), QStringLiteral("銘柄%1").arg(code));
        writeFile(m_dir->path(), QStringLiteral("%1銘柄%1_2003年.csv").arg(code),
                  QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"
                                 "\"2003/01/07\",301,311,296,306,\"+1\",2000\r\n"));
    }
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen.at(1).contains(QStringLiteral("インポート完了しました。")), qPrintable(seen.at(1)));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 200);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT Scode) FROM PRICE_LIST2003 WHERE Name = '銘柄' || Scode")), 100);
}

// The stock-year file's rows carry no market: each takes the one its stock
// is registered in, the first of the first section, the second, the new
// markets and over the counter that is set (a Null flag is no flag), else
// none (5); every stock of the walk its own.
void TestCsvImport::aStockYearFileTakesItsStocksMarket_data()
{
    QTest::addColumn<QVariantList>("flags"); // ONE, TWO, NEWTWO, TENTO
    QTest::addColumn<QString>("market");
    const QVariant null;
    QTest::newRow("first section") << QVariantList{1, 0, 0, 0} << QStringLiteral("1");
    QTest::newRow("first section and over the counter") << QVariantList{1, 0, 0, 1} << QStringLiteral("1");
    QTest::newRow("second, the first Null") << QVariantList{null, 1, 0, 0} << QStringLiteral("2");
    QTest::newRow("new markets") << QVariantList{0, 0, 1, 1} << QStringLiteral("3");
    QTest::newRow("over the counter, the rest Null") << QVariantList{null, null, null, 1} << QStringLiteral("4");
    QTest::newRow("none set") << QVariantList{0, 0, 0, 0} << QStringLiteral("5");
    QTest::newRow("all Null") << QVariantList{null, null, null, null} << QStringLiteral("5");
}

void TestCsvImport::aStockYearFileTakesItsStocksMarket()
{
    QFETCH(QVariantList, flags);
    QFETCH(QString, market);
    registerStock(QStringLiteral("1234"), QStringLiteral("テスト"));
    registerStock(QStringLiteral("1235"), QStringLiteral("隣"));
    QVERIFY(Database::exec(
        KabuDB(), QStringLiteral("UPDATE COMPANY SET ONE = ?, TWO = ?, NEWTWO = ?, TENTO = ? WHERE SCODE = '1234'"), flags));
    QVERIFY(Database::exec(
        KabuDB(), QStringLiteral("UPDATE COMPANY SET ONE = 0, TWO = 1, NEWTWO = 0, TENTO = 0 WHERE SCODE = '1235'")));
    const QString rows = QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n");
    writeFile(m_dir->path(), QStringLiteral("1234テスト_2003年.csv"), rows);
    writeFile(m_dir->path(), QStringLiteral("1235隣_2003年.csv"), rows);
    const Walk w = walk(m_dir->path());
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QCOMPARE(w.messages, QStringList());
    QCOMPARE(statementRows(KabuDB(), QStringLiteral("SELECT Scode, Market FROM PRICE_LIST2003 ORDER BY Scode")),
             (QStringList{QStringLiteral("1234|") + market, QStringLiteral("1235|2")}));
}

QTEST_MAIN(TestCsvImport)
void TestCsvImport::dayFileFromItsBytesStoresWhatItsRowsWould_data()
{
    QTest::addColumn<QByteArray>("file");
    const auto sjis = [](const char *utf8) { return CodePage932::encode(QString::fromUtf8(utf8)); };
    const QByteArray plain = "\"1332\",\"Nissui\",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n";
    QTest::newRow("plain") << plain;
    QTest::newRow("japanese name, heading")
        << sjis("\"コード\",\"銘柄\",\"始\",\"高\",\"安\",\"終\",\"比\",\"率\",\"出来高\",\"高\",\"日\",\"安\",\"日\",\"市場\"\r\n"
                "\"1332\",\" ニッスイ \",300,310,295,305,\"+5\",1.66,1234000,400,\"01/06\",250,\"02/28\",\"1\"\r\n");
    QTest::newRow("nulls") << QByteArray(
        "\"1332\",#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#,#NULL#\r\n"
        "\"1333\",\"#NULL#\",1,1,1,1,\"#NULL#\",0,5,0,\"#NULL#\",0,\"#NULL#\",\"#NULL#\"\r\n");
    QTest::newRow("empty texts") << QByteArray("\"1332\",\"\",1,2,3,4,\"\",0,5,0,\"\",0,\"\",\"\"\r\n"
                                               "\"1333\",\"  \",1,2,3,4,\" \",0,5,0,\" \",0,\" \",\" \"\r\n");
    QTest::newRow("texts too long") << QByteArray(
        "\"1332\",\"" + QByteArray(51, 'N') + "\",1,2,3,4,\"1234567890123\",0,5,0,\"01/06/20031\",0,\"x\",\"123\"\r\n"
        "\"1333\",\"" + QByteArray(50, 'N') + "\",1,2,3,4,\"123456789012\",0,5,0,\"2003/01/06\",0,\"x\",\"12\"\r\n");
    QTest::newRow("numbers of every kind") << QByteArray(
        "\" 1332 \",n,\"300\", 310 ,1,234,295.5,\"+5\",\" 1.5\",1e3,-7,\"d\",0,\"d\",\"1\"\r\n"
        "\"1333\",n,296.5,-0,007,+12,\"0\",-0.5,12345678901,abc,\"d\",2147483648,\"d\",\"1\"\r\n"
        "\"1334\",n,1,1,1,1,\"0\",1.,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"1335\",n,1,1,1,1,\"0\",.5,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"1336\",n,1,1,1,1,\"0\",abc,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"1337\",n,300\t,310 \t,1,1,\"0\",1.25 ,5,0,\"d\",0,\"d\",\"1\"\r\n");
    QTest::newRow("codes") << QByteArray(
        "\"123456\",n,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"13a2\",n,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"0013\",n,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "1,5,n,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "#NULL#,n,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"0013\",again,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n");
    // Pairs whose second byte is a backslash, a quote or a comma after a lead
    // byte (an undefined pair), kana of one byte, and a lead byte that ends the file.
    QTest::newRow("pairs") << sjis("\"1332\",\"ソ表\",1,1,1,1,\"０\",0,5,0,\"１月\",0,\"ｱｲ\",\"東\"\r\n")
                                      + QByteArray("\"1333\",\"a\x81\",b\",1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n")
                                      + QByteArray("\"1334\",x\x81,y,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n")
                                      + QByteArray("\"1335\",n,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"\x81");
    QTest::newRow("rates beyond a single") << QByteArray(
        "\"1332\",n,1,1,1,1,\"0\",1e39,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"1333\",n,1,1,1,1,\"0\",340282360000000000000000000000000000000,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"1334\",n,1,1,1,1,\"0\",-3.4028236e38,5,0,\"d\",0,\"d\",\"1\"\r\n"
        "\"1335\",n,1,1,1,1,\"0\",3.4028235e38,5,0,\"d\",0,\"d\",\"1\"\r\n");
    QTest::newRow("records over lines, a part left") << QByteArray(
        "\"1332\",n,1,1,1,1\r\n\"0\",0,5,0\n\"d\",0,\"d\"\r\"1\"\r\n\"1333\",n,1\r\n");
    QTest::newRow("blank lines between records") << QByteArray(
        "\r\n\"1332\",n,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n \t\r\n\n\r"
        "\"1333\",n,1,1,1,1,\"0\",0,5,0,\"d\",0,\"d\",\"1\"\r\n\r\n  ");
    QTest::newRow("quoted items with a tail, blank items") << QByteArray(
        "\"1332\"x,\"n\" y, ,1,1,1,\"0\"z,0,5,0,\"d\",0,\"d\",\"1\"\r\n"
        " \"1333\" ,,,,,,,,,,,,,\r\n");
}

// Reading a day file straight from its bytes stores, column for column and
// type for type, what converting its rows first would store.
void TestCsvImport::dayFileFromItsBytesStoresWhatItsRowsWould()
{
    QFETCH(QByteArray, file);
    const QDate day(2002, 12, 30);
    Create_PriceList(KabuDB(), QStringLiteral("PRICE_LIST2001"));
    Create_PriceList(KabuDB(), QStringLiteral("PRICE_LIST2002"));
    const auto byRows =
        PriceStore::appendRows(KabuDB(), QStringLiteral("PRICE_LIST2001"), PriceCsv::dayRows(file, day, {}), true);
    const auto byBytes = PriceStore::appendDayFile(KabuDB(), QStringLiteral("PRICE_LIST2002"), file, day, {});
    QVERIFY(byRows && byBytes);
    QCOMPARE(*byBytes, *byRows);
    const auto stored = [](const QString &table) {
        QStringList out;
        QSqlQuery q(KabuDB());
        const QString columns = QStringLiteral("YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, Stock, Ritu, Yhi, "
                                               "Yhmd, Yli, Ylmd");
        QString sql = QStringLiteral("SELECT ");
        for (const QString &c : columns.split(QStringLiteral(", ")))
            sql += QStringLiteral("typeof(%1) || ':' || quote(%1) || ' ' || ").arg(c);
        if (!q.exec(sql + QStringLiteral("'' FROM %1 ORDER BY rowid").arg(table)))
            return QStringList{q.lastError().text()};
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    QCOMPARE(stored(QStringLiteral("PRICE_LIST2002")), stored(QStringLiteral("PRICE_LIST2001")));
}

// A rate is a Single: a figure beyond its range is read as a number that
// cannot be read, and leaves the column empty as "abc" does, whichever way the
// record is read; one that rounds to the largest Single is that Single.
void TestCsvImport::ratesBeyondASingleLeaveTheColumnEmpty()
{
    struct Case
    {
        const char *code, *rate;
        QVariant stored;
    };
    const double largest = double(std::numeric_limits<float>::max());
    const QList<Case> cases = {
        {"1301", "1e39", QVariant()},
        {"1332", "3.4028236e38", QVariant()},
        {"1333", "-3.4028236e38", QVariant()},
        {"1334", "340282360000000000000000000000000000000", QVariant()},
        {"1335", "1e400", QVariant()},
        {"1336", "abc", QVariant()},
        {"1337", "3.4028235e38", largest},
        {"1338", "-340282350000000000000000000000000000000", -largest},
        {"1339", "1e-50", 0.0},
        {"1340", "1.66", double(1.66f)},
    };
    QString file;
    for (const Case &c : cases)
        file += QStringLiteral("\"%1\",\"n\",1,1,1,1,\"0\",%2,5,0,\"d\",0,\"d\",\"1\"\r\n").arg(c.code, c.rate);
    writeFile(m_dir->path(), QStringLiteral("2003年06月02日.csv"), file);
    const Walk w = walk(m_dir->path());
    QCOMPARE(int(w.result), int(CsvImport::Result::Done));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), qint64(cases.size()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Ritu IN (9e999, -9e999)")), 0);
    for (const Case &c : cases) {
        const QVariant ritu = Database::scalar(KabuDB(), QStringLiteral("SELECT Ritu FROM PRICE_LIST2003 WHERE Scode = ?"),
                                               {QString::fromLatin1(c.code)});
        QVERIFY2(ritu.isNull() == c.stored.isNull(), c.rate);
        if (!c.stored.isNull())
            QVERIFY2(ritu.toDouble() == c.stored.toDouble(), qPrintable(QStringLiteral("%1: %2").arg(c.rate).arg(ritu.toDouble())));
    }
}

void TestCsvImport::aFileTheDiskWouldNotGiveIsNamedAndTheRestGoesIn_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");
    const QString day = QStringLiteral("2003年03月14日.csv");
    const QString stock = QStringLiteral("5900テスト_2003年.csv");
    QTest::newRow("a day file without the right to read it") << QStringLiteral("rights") << day << EACCES;
    QTest::newRow("a stock-year file without the right to read it") << QStringLiteral("rights") << stock << EACCES;
    QTest::newRow("a day file removed after the listing") << QStringLiteral("removed") << day << ENOENT;
    QTest::newRow("a stock-year file removed after the listing") << QStringLiteral("removed") << stock << ENOENT;
    QTest::newRow("a day file the disk fails to read") << QStringLiteral("reads") << day << EIO;
    QTest::newRow("a stock-year file the disk fails to read") << QStringLiteral("reads") << stock << EIO;
    QTest::newRow("a line break in its name") << QStringLiteral("rights") << QStringLiteral("5900テ\nスト_2003年.csv") << EACCES;
    QTest::newRow("a folder put in a stock-year file's place") << QStringLiteral("folder") << stock << EISDIR;
}

// A file the disk would not give (no right to read it, removed while the run
// went on, a disk that fails to read it) is named with why at the run's end,
// never passed over under 完了; the rest of the folder goes in, and the run
// again, once the file can be read, stores its rows.
void TestCsvImport::aFileTheDiskWouldNotGiveIsNamedAndTheRestGoesIn()
{
    QFETCH(QString, spoil);
    QFETCH(QString, name);
    QFETCH(int, error);
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5900"), QStringLiteral("テスト"));
    const QString day = QStringLiteral("2003年03月14日.csv");
    const QByteArray year = "\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n\"2003/01/07\",301,311,296,306,\"+1\",2000\r\n";
    // A file of a code no stock has: its box comes up before the others are read.
    writeFile(d, QStringLiteral("0001未登録_2003年.csv"), year);
    writeFile(d, day, kDay14);
    writeFile(d, name == day ? QStringLiteral("5900テスト_2003年.csv") : name, year);
    const QString path = QDir(d).filePath(name);
    const auto rows = [&] {
        return count(name == day ? QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-03-14'")
                                 : QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE Scode = '5900'"));
    };
    const QString unregistered = QStringLiteral("インポート銘柄が登録されていません。銘柄コード：0001");
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);

    std::optional<FailingReads> reads;
    std::optional<OrdinaryRights> rights;
    if (spoil == QLatin1String("rights")) {
        QVERIFY(QFile::setPermissions(path, {}));
        rights.emplace();
    } else if (spoil == QLatin1String("reads")) {
        reads.emplace(path);
    }
    QStringList seen;
    {
        frmImport dialog;
        dialog.show();
        seen = answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")}, [&](const QString &text) {
            if ((spoil == QLatin1String("removed") || spoil == QLatin1String("folder")) && text.contains(unregistered))
                QVERIFY(QFile::remove(path));
            if (spoil == QLatin1String("folder") && text.contains(unregistered))
                QVERIFY(QDir().mkdir(path));
        });
    }
    rights.reset();
    reads.reset();
    QCOMPARE(seen.size(), 3);
    QVERIFY2(seen.at(1).contains(unregistered), qPrintable(seen.at(1)));
    const QString shown = QString(name).replace(u'\n', QStringLiteral("<0A>"));
    QCOMPARE(boxText(seen.at(2)), unwrapped(CsvImport::unreadableMessage({CsvImport::readItem(shown, error)})));
    QCOMPARE(rows(), 0);
    // The other file's two rows went in.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 2);

    // Readable again, the file goes in and the run is done.
    if (spoil == QLatin1String("rights"))
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    if (spoil == QLatin1String("folder"))
        QVERIFY(QDir().rmdir(path));
    if (spoil == QLatin1String("removed") || spoil == QLatin1String("folder"))
        writeFile(d, name, name == day ? CodePage932::encode(kDay14) : year);
    const QStringList again = runDialog();
    QCOMPARE(again.size(), 3);
    QVERIFY2(again.at(2).contains(QStringLiteral("インポート完了しました。")), qPrintable(again.at(2)));
    QCOMPARE(rows(), 2);
}

void TestCsvImport::storeFailuresAreToldInTheProgramsWords_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    const QString shape = QStringLiteral("テーブルの形がこのプログラムの使う形と違います");
    const QString day = QStringLiteral("2003年03月14日.csv");
    const QString stock = QStringLiteral("5900テスト_2003年.csv");
    const QString column = QStringLiteral("ALTER TABLE PRICE_LIST2003 RENAME COLUMN Stock TO Volume");
    QTest::newRow("a year's table without a column, a day file")
        << column << day << QStringLiteral("PRICE_LIST2003 に書き込めませんでした（%1）。").arg(shape);
    QTest::newRow("a year's table without a column, a stock-year file")
        << column << stock << QStringLiteral("PRICE_LIST2003 に書き込めませんでした（%1）。").arg(shape);
    QTest::newRow("a trigger that writes a table gone")
        << QStringLiteral("CREATE TRIGGER LOGPRICE AFTER INSERT ON PRICE_LIST2003 BEGIN INSERT INTO LOGX VALUES (NEW.Scode); END")
        << stock << QStringLiteral("PRICE_LIST2003 に書き込めませんでした（%1）。").arg(shape);
    QTest::newRow("a view in a new year's table's place")
        << QStringLiteral("CREATE VIEW PRICE_LIST2002 AS SELECT YMD FROM PRICE_LIST2003") << QStringLiteral("2002年12月30日.csv")
        << QStringLiteral("PRICE_LIST2002 を作成できませんでした（%1）。").arg(shape);
}

// The database refuses a file's rows for a reason both programs have no
// sentence of their own for (a table of another shape, a trigger that fails,
// a view where a year's table should be made): the stop says so in the
// programs' words, never in the engine's English ones, and stores nothing.
void TestCsvImport::storeFailuresAreToldInTheProgramsWords()
{
    QFETCH(QString, spoil);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    registerStock(QStringLiteral("5900"), QStringLiteral("テスト"));
    writeFile(m_dir->path(), file,
              file.contains(QStringLiteral("テスト")) ? QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n") : kDay14);
    QString error;
    QVERIFY2(Database::exec(KabuDB(), spoil, {}, &error), qPrintable(error));
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)), unwrapped(CsvImport::stopMessage(file, reason)));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);
}

void TestCsvImport::whatTheRunPassedOverIsNamedHoweverItEnds_data()
{
    QTest::addColumn<QString>("last");    // the file that ends the walk, if any
    QTest::addColumn<QString>("told");    // what the box that ends it begins with
    QTest::addColumn<bool>("walkedWhole");
    QTest::addColumn<bool>("reached"); // the file the disk would not give was reached
    QTest::newRow("the walk reaches its end") << QString() << QString() << true << true;
    QTest::newRow("a stock-year file of a year without a table")
        << QStringLiteral("5950壊れ_1999年.csv") << CsvImport::badFolderMessage() << false << true;
    QTest::newRow("a damaged file") << QStringLiteral("5950壊れ_2003年.csv")
                                    << QStringLiteral("インポートを中止しました。「5950壊れ_2003年.csv」の株価は保存されていません")
                                    << false << true;
    QTest::newRow("the register cannot be read")
        << QString()
        << CsvImport::registerStopMessage(
               QStringLiteral("登録銘柄を読み込めませんでした（テーブルの形がこのプログラムの使う形と違います）。"))
        << false << false;
}

// Whatever ends the run (its end, a bad file, a damaged one, the register),
// its box names the file the disk would not give, once the run reached it,
// and the name neither form reads, and only a run that reached its end says
// the rest went in.
void TestCsvImport::whatTheRunPassedOverIsNamedHoweverItEnds()
{
    QFETCH(QString, last);
    QFETCH(QString, told);
    QFETCH(bool, walkedWhole);
    QFETCH(bool, reached);
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5950"), QStringLiteral("壊れ"));
    const QString day = QStringLiteral("2003年03月14日.csv");
    writeFile(d, day, kDay14);
    QVERIFY(QFile::setPermissions(QDir(d).filePath(day), {}));
    const QByteArray unread = QByteArray("5800\xFF\xFE\x80_2003") + QStringLiteral("年.csv").toUtf8();
    writeFileNamed(d, unread, "\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n");
    const auto removeIt = qScopeGuard([&] { unlinkNamed(d, {unread}); });
    if (!last.isEmpty())
        writeFile(d, last, QByteArray("\"2003/01/06\",300,310,295,305,\"+5\",1\x00\r\n", 38));
    if (!reached)
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("ALTER TABLE COMPANY RENAME TO COMPANY_GONE")));

    QStringList seen;
    {
        OrdinaryRights rights;
        seen = runDialog();
    }
    QCOMPARE(seen.size(), told == CsvImport::badFolderMessage() ? 3 : 2);
    QString notes = CsvImport::unreadMessage({QStringLiteral("5800<FF><FE><80>_2003年.csv")}, walkedWhole);
    if (reached)
        notes.prepend(CsvImport::unreadableMessage({CsvImport::readItem(day, EACCES)}, walkedWhole) + QStringLiteral("\r\n"));
    QVERIFY2(boxText(seen.at(1)).startsWith(unwrapped(told)) && boxText(seen.at(1)).endsWith(unwrapped(notes)),
             qPrintable(seen.at(1)));
    QVERIFY(!seen.join(QString()).contains(QStringLiteral("完了")));
}

// Names that would look alike are shown apart: the same name in UTF-8 and
// in code page 932 bytes (the second with a note), a "<FF>" the name itself
// holds and the byte FF that neither form reads, a line break by its value.
// Of two files read as one name, the UTF-8 one goes in first; the other's
// rows the table lacks go in, and the run names it for the rows whose day
// the first holds with other figures.
void TestCsvImport::namesThatLookAlikeAreShownApart()
{
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5900"), QStringLiteral("テスト"));
    registerStock(QStringLiteral("5800"), QStringLiteral("テスト"));
    registerStock(QStringLiteral("5700"), QStringLiteral("テスト"));
    const QString stock = QStringLiteral("5900テスト_2003年.csv");
    const QString day = QStringLiteral("2003年03月14日.csv");
    writeFile(d, stock, QStringLiteral("\"2003/01/06\",300,310,295,305,\"+5\",1000\r\n"));
    writeFile(d, day, kDay14);
    writeFile(d, QStringLiteral("5800<FF>_2003年.csv"), QStringLiteral("\"2003/01/08\",300,310,295,305,\"+5\",1000\r\n"));
    writeFile(d, QStringLiteral("5700テ\nスト_2003年.csv"), QStringLiteral("\"2003/01/09\",300,310,295,305,\"+5\",1000\r\n"));
    const QList<QByteArray> named = {CodePage932::encode(stock), CodePage932::encode(day),
                                     QByteArray("5800\xFF_2003") + QStringLiteral("年.csv").toUtf8()};
    writeFileNamed(d, named.at(0), CodePage932::encode(QStringLiteral("\"2003/01/06\",999,999,999,999,\"+5\",9\r\n"
                                                                      "\"2003/01/07\",301,311,296,306,\"+1\",2000\r\n")));
    writeFileNamed(d, named.at(1), CodePage932::encode(dayFile(3)));
    writeFileNamed(d, named.at(2), "\"2003/01/10\",300,310,295,305,\"+5\",1000\r\n");
    const auto removeThem = qScopeGuard([&] { unlinkNamed(d, named); });

    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);
    frmImport dialog;
    dialog.show();
    const QStringList listed{day, day + QStringLiteral(" <シフトJIS>"), QStringLiteral("5700テ<0A>スト_2003年.csv"),
                             QStringLiteral("5800<3C>FF>_2003年.csv"), QStringLiteral("5800<FF>_2003年.csv"), stock,
                             stock + QStringLiteral(" <シフトJIS>")};
    QCOMPARE(listedIn(dialog.webDir), listed);

    const QStringList seen = answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")});
    QCOMPARE(seen.size(), 2);
    // The other day file's stocks go in beside the first's; of the stock's
    // twin, the day the first holds with other figures does not.
    const QString told = CsvImport::twinMessage({CsvImport::twinItem(stock + QStringLiteral(" <シフトJIS>"), {stock})})
                         + QStringLiteral("\r\n") + CsvImport::unreadMessage({QStringLiteral("5800<FF>_2003年.csv")});
    QCOMPARE(boxText(seen.at(1)), unwrapped(told));
    QCOMPARE(statementRows(KabuDB(), QStringLiteral("SELECT YMD, Scode, Stt FROM PRICE_LIST2003 ORDER BY YMD, Scode")),
             (QStringList{QStringLiteral("2003-01-06|5900|300"), QStringLiteral("2003-01-07|5900|301"),
                          QStringLiteral("2003-01-08|5800|300"), QStringLiteral("2003-01-09|5700|300"),
                          QStringLiteral("2003-03-14|10000|300"), QStringLiteral("2003-03-14|10001|300"),
                          QStringLiteral("2003-03-14|10002|300"), QStringLiteral("2003-03-14|1332|300"),
                          QStringLiteral("2003-03-14|1605|500")}));
    QCOMPARE(listedIn(dialog.webDir), listed);
}

// A folder copied from an older Windows archive, named in code page 932: the
// chooser takes it, the dialog lists it and its files by their names, and
// the run imports them; the folder is remembered and opens again.
void TestCsvImport::aFolderNamedInCodePage932OpensFromTheChooser()
{
    const QString d = m_dir->path();
    const QString folderName = QStringLiteral("東レ株価");
    const QByteArray folderBytes = CodePage932::encode(folderName);
    const QByteArray diskFolder = QFile::encodeName(d) + '/' + folderBytes;
    const QByteArray file = folderBytes + '/' + CodePage932::encode(QStringLiteral("2003年03月14日.csv"));
    QCOMPARE(::mkdir(diskFolder.constData(), 0755), 0);
    writeFileNamed(d, file, CodePage932::encode(kDay14));
    const auto removeThem = qScopeGuard([&] {
        unlinkNamed(d, {file});
        ::rmdir(diskFolder.constData());
    });
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);
    frmImport dialog;
    dialog.show();

    // Qt's own list leaves the folder out: the user finds it below that list
    // and chooses it with a double click. A chooser that stays open is
    // cancelled, and any box answered.
    bool picked = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        auto *chooser = qobject_cast<QFileDialog *>(w);
        if (!chooser) {
            ModalAnswer::click(w, QStringLiteral("OK"));
            return;
        }
        if (picked) {
            chooser->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        picked = true;
        auto *unread = chooser->findChild<QListWidget *>(QStringLiteral("unreadFolders"));
        const QList<QListWidgetItem *> found =
            unread ? unread->findItems(folderName, Qt::MatchExactly) : QList<QListWidgetItem *>();
        if (found.size() != 1 || !unread->isVisible())
            return;
        const QPoint at = unread->visualItemRect(found.first()).center();
        QTest::mouseClick(unread->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(unread->viewport(), Qt::LeftButton, {}, at);
    });
    timer.start();
    dialog.cmdRef->click();
    timer.stop();
    QVERIFY(picked);
    const QString chosen = QDir(d).filePath(folderName);
    QCOMPARE(dialog.txtDir->text(), chosen);
    QCOMPARE(listedIn(dialog.webDir), QStringList{QStringLiteral("2003年03月14日.csv")});
    const QStringList seen = answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")});
    toldDone(seen);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-03-14'")), 2);

    frmImport again;
    QCOMPARE(again.txtDir->text(), chosen);
    QCOMPARE(listedIn(again.webDir), QStringList{QStringLiteral("2003年03月14日.csv")});
}

// However a folder's names are made (what the list adds to a name written
// into a name, bytes neither form reads, control characters, marks that turn
// the text round, the same name in both forms), the dialog lists each on one
// line and no two alike.
void TestCsvImport::everyNameOfAFolderIsShownApartOnOneLine()
{
    const QString d = m_dir->path();
    const QList<QByteArray> names = {
        "<FF>.csv", "\xFF.csv", "<3C>FF>.csv", "<.csv", "a<b.csv", "<\xFF.csv", "<<FF>.csv", "\n.csv", "<0A>.csv",
        "\x1B.csv", "\xE2\x80\xA8.csv", "<U+2028>.csv", "\xE2\x80\xAE" "vsc.csv", "<U+202E>vsc.csv",
        QStringLiteral("テスト.csv").toUtf8(), CodePage932::encode(QStringLiteral("テスト.csv")),
        QStringLiteral("テスト.csv <シフトJIS>").toUtf8()};
    for (const QByteArray &name : names)
        writeFileNamed(d, name, "x");
    const auto removeThem = qScopeGuard([&] { unlinkNamed(d, names); });
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);
    frmImport dialog;
    const QStringList listed = listedIn(dialog.webDir);
    QCOMPARE(listed.size(), names.size());
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), names.size());
    for (const QString &name : listed)
        for (QChar c : name)
            QVERIFY2(c.unicode() >= 0x20 && c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph
                         && c.category() != QChar::Other_Format,
                     qPrintable(name));
}

void TestCsvImport::aFolderListedInPartImportsNothing_data()
{
    QTest::addColumn<int>("given"); // entries the folder's listing gives ("." and ".." count), -1: no right to list it
    QTest::addColumn<int>("error");
    QTest::newRow("the disk fails at the first entry") << 0 << EIO;
    QTest::newRow("the disk fails midway") << 5 << EIO;
    QTest::newRow("the disk fails in place of the folder's end") << 7 << EIO;
    QTest::newRow("no right to list the folder") << -1 << EACCES;
}

// A folder the disk would not list whole (a disk that fails partway, a
// folder the user may not list): the dialog's list says so after what it
// could read, and the run stores nothing, names the folder and why, and
// never says it is done; listed whole again, the run imports every file.
void TestCsvImport::aFolderListedInPartImportsNothing()
{
    QFETCH(int, given);
    QFETCH(int, error);
    const QString d = m_dir->path();
    for (int day = 10; day <= 14; ++day)
        writeFile(d, QStringLiteral("2003年03月%1日.csv").arg(day), kDay14);
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);

    QStringList listed;
    QStringList seen;
    {
        std::optional<FailingListing> listing;
        std::optional<OrdinaryRights> rights;
        if (given < 0) {
            QVERIFY(QFile::setPermissions(d, QFile::WriteOwner | QFile::ExeOwner));
            rights.emplace();
        } else {
            listing.emplace(d, given);
        }
        frmImport dialog;
        dialog.show();
        listed = listedIn(dialog.webDir);
        seen = answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")});
    }
    QVERIFY(QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY2(!listed.isEmpty() && listed.size() <= 6, qPrintable(listed.join(u'|')));
    QCOMPARE(listed.last(), QStringLiteral("（フォルダの一覧を最後まで読み込めませんでした：%1）").arg(CsvImport::readCause(error)));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)), unwrapped(CsvImport::listStopMessage(d, error)));
    QVERIFY(boxText(seen.at(1)).contains(unwrapped(CsvImport::readCause(error))));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);

    toldDone(runDialog());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT YMD) FROM PRICE_LIST2003")), 5);
}

// Names that read alike on the screen though their characters differ (a
// Mac's copy writes デ and ジ as a kana and a combining mark; a zero-width
// space; a compatibility ideograph) are listed apart, the one written as it
// reads first and the others with what tells them apart, and every message
// names each by that: the copy the disk failed to read is named as such.
void TestCsvImport::namesThatReadAlikeOnTheScreenAreShownApart()
{
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5901"), QStringLiteral("デジタル"));
    registerStock(QStringLiteral("5902"), QStringLiteral("明朗"));
    const QString composed = QStringLiteral("5901デジタル_2003年.csv");
    const QString combining = composed.normalized(QString::NormalizationForm_D);
    const QString spaced = QStringLiteral("5901デジ\u200Bタル_2003年.csv");
    const QString literal = composed + QStringLiteral(" <結合文字>");
    const QString ideograph = QStringLiteral("5902明\u6717_2003年.csv");
    const QString compatible = QStringLiteral("5902明\uF929_2003年.csv");
    QVERIFY(combining != composed && compatible.normalized(QString::NormalizationForm_C) == ideograph);
    const QString row = QStringLiteral("\"2003/01/%1\",300,310,295,305,\"+5\",1000\r\n");
    writeFile(d, composed, row.arg(QStringLiteral("06")));
    writeFile(d, combining, row.arg(QStringLiteral("07")));
    writeFile(d, spaced, row.arg(QStringLiteral("08")));
    writeFile(d, literal, row.arg(QStringLiteral("10")));
    writeFile(d, ideograph, row.arg(QStringLiteral("14")));
    writeFile(d, compatible, row.arg(QStringLiteral("15")));
    const QByteArray shiftJis = CodePage932::encode(composed);
    writeFileNamed(d, shiftJis, CodePage932::encode(row.arg(QStringLiteral("09"))));
    const auto removeIt = qScopeGuard([&] { unlinkNamed(d, {shiftJis}); });

    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);
    frmImport dialog;
    dialog.show();
    const QString combiningShown = combining + QStringLiteral(" <結合文字>");
    const QStringList listed{composed,
                             combiningShown,
                             QStringLiteral("5901デジ<U+200B>タル_2003年.csv"),
                             composed + QStringLiteral(" <シフトJIS>"),
                             composed + QStringLiteral(" <3C>結合文字>"),
                             ideograph,
                             compatible + QStringLiteral(" <互換文字>")};
    QCOMPARE(listedIn(dialog.webDir), listed);

    QStringList seen;
    {
        FailingReads reads(QDir(d).filePath(combining));
        seen = answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")});
    }
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)), unwrapped(CsvImport::unreadableMessage({CsvImport::readItem(combiningShown, EIO)})));
    QCOMPARE(statementRows(KabuDB(), QStringLiteral("SELECT YMD, Scode FROM PRICE_LIST2003 ORDER BY YMD")),
             (QStringList{QStringLiteral("2003-01-06|5901"), QStringLiteral("2003-01-08|5901"),
                          QStringLiteral("2003-01-09|5901"), QStringLiteral("2003-01-14|5902"),
                          QStringLiteral("2003-01-15|5902")}));
}

// A folder named F and the byte FF, beside a folder really named 「F<FF>」:
// chosen from the chooser's list of folders Qt cannot read, it is the one
// listed, imported and remembered, never its look-alike; the look-alike,
// chosen from Qt's own list, is the one imported then.
void TestCsvImport::aFolderChosenFromTheAddedListOpensByItsBytes()
{
    const QString d = m_dir->path();
    const QByteArray byteFolder = QFile::encodeName(d) + "/F\xFF";
    const QString lookAlike = QDir(d).filePath(QStringLiteral("F<FF>"));
    QCOMPARE(::mkdir(byteFolder.constData(), 0755), 0);
    QVERIFY(QDir().mkdir(lookAlike));
    const QByteArray byteFile = QByteArray("F\xFF/") + QStringLiteral("2003年03月14日.csv").toUtf8();
    writeFileNamed(d, byteFile, CodePage932::encode(kDay14));
    writeFile(lookAlike, QStringLiteral("2003年03月13日.csv"), kDay14);
    const auto removeThem = qScopeGuard([&] {
        unlinkNamed(d, {byteFile});
        ::rmdir(byteFolder.constData());
    });
    SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);
    const auto rowsOf = [](const QString &day) {
        return count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = ?"), {day});
    };
    frmImport dialog;
    dialog.show();

    // The user opens the chooser ("参照") and uses it once; a box is
    // answered, a chooser still open afterwards cancelled.
    const auto useChooser = [&dialog](const std::function<void(QFileDialog *)> &act) {
        bool acted = false;
        bool acting = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (acting || !w || !w->isVisible() || w == &dialog)
                return;
            auto *chooser = qobject_cast<QFileDialog *>(w);
            if (!chooser) {
                ModalAnswer::click(w, QStringLiteral("OK"));
                return;
            }
            if (acted) {
                chooser->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            acted = acting = true;
            act(chooser);
            acting = false;
        });
        timer.start();
        dialog.cmdRef->click();
        timer.stop();
        QVERIFY(acted);
    };

    // The folder Qt cannot read is double-clicked in the list below Qt's.
    useChooser([](QFileDialog *chooser) {
        auto *unread = chooser->findChild<QListWidget *>(QStringLiteral("unreadFolders"));
        const QList<QListWidgetItem *> found =
            unread ? unread->findItems(QStringLiteral("F<FF>"), Qt::MatchExactly) : QList<QListWidgetItem *>();
        if (found.size() != 1 || !unread->isVisible())
            return;
        const QPoint at = unread->visualItemRect(found.first()).center();
        QTest::mouseClick(unread->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(unread->viewport(), Qt::LeftButton, {}, at);
    });
    QCOMPARE(dialog.txtDir->text(), QDir(d).filePath(QStringLiteral("F<FF>")));
    QCOMPARE(listedIn(dialog.webDir), QStringList{QStringLiteral("2003年03月14日.csv")});
    toldDone(answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")}));
    QCOMPARE(rowsOf(QStringLiteral("2003-03-14")), 2);
    QCOMPARE(rowsOf(QStringLiteral("2003-03-13")), 0);
    {
        frmImport again;
        QCOMPARE(listedIn(again.webDir), QStringList{QStringLiteral("2003年03月14日.csv")});
    }

    // The look-alike, entered and chosen in Qt's own list.
    useChooser([&lookAlike](QFileDialog *chooser) {
        chooser->setDirectory(lookAlike);
        auto *model = chooser->findChild<QFileSystemModel *>();
        QTRY_VERIFY(model && model->canFetchMore(model->index(lookAlike)) == false);
        auto *list = chooser->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QTRY_VERIFY(list && name);
        list->clearSelection();
        name->clear();
        QTRY_COMPARE(chooser->selectedFiles(), QStringList{lookAlike});
        auto *buttons = chooser->findChild<QDialogButtonBox *>();
        for (QAbstractButton *b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                b->click();
    });
    QCOMPARE(dialog.txtDir->text(), QDir(d).filePath(QStringLiteral("F<3C>FF>")));
    QCOMPARE(listedIn(dialog.webDir), QStringList{QStringLiteral("2003年03月13日.csv")});
    toldDone(answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")}));
    QCOMPARE(rowsOf(QStringLiteral("2003-03-13")), 2);
}

namespace {

// A day file's line of a stock: its code and opening price, the other
// figures those of yearLineOf().
QString dayLineOf(const QString &code, int stt)
{
    return QStringLiteral("\"%1\",\"銘柄%1\",%2,310,295,305,\"+5\",1.66,1000,400,\"01/06\",250,\"02/28\",\"1\"\r\n")
        .arg(code)
        .arg(stt);
}

// A stock-year file's line of a day (MM/DD of 2003) and its opening price.
QString yearLineOf(const QString &monthDay, int stt)
{
    return QStringLiteral("\"2003/%1\",%2,310,295,305,\"+5\",1000\r\n").arg(monthDay).arg(stt);
}

QByteArray dayText(const QStringList &lines)
{
    return CodePage932::encode(kDay14.section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n") + lines.join(QString()));
}

// How the dialog shows the entry of `dir` whose name the disk holds as `bytes`.
QString shownOf(const QString &dir, const QByteArray &bytes)
{
    for (const FolderEntries::Entry &e : FolderEntries::list(dir, false))
        if (e.bytes == bytes)
            return e.shown();
    return QString();
}

// Whether `seconds` have passed since the file's last change of any kind.
bool settledSince(const QString &path, int seconds)
{
    struct stat st{};
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return ::stat(QFile::encodeName(path).constData(), &st) == 0
           && (now.tv_sec - st.st_ctim.tv_sec) * 1000000000LL + (now.tv_nsec - st.st_ctim.tv_nsec) > seconds * 1000000000LL;
}

// The year's rows as day, code and opening price.
QStringList pricesStored()
{
    return statementRows(KabuDB(), QStringLiteral("SELECT YMD, Scode, Stt FROM PRICE_LIST2003 ORDER BY YMD, Scode"));
}

} // namespace

void TestCsvImport::aFileOnceUnreadGoesInWhenReadAgain_data()
{
    // The folder as names and contents in turn, the name of the file the
    // first run cannot read, the rows after the run again, and the file that
    // run names for rows another holds with other figures, with that other.
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArray>("unread");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QByteArray>("holder");
    const QByteArray day = QStringLiteral("2003年02月03日.csv").toUtf8();
    const QByteArray stock = QStringLiteral("5950テスト_2003年.csv").toUtf8();
    const QByteArray twinDay = CodePage932::encode(QString::fromUtf8(day));
    const QByteArray twinStock = CodePage932::encode(QString::fromUtf8(stock));
    QTest::newRow("a day file, of a day a stock-year file holds")
        << QByteArrayList{day, dayText({dayLineOf("5980", 700), dayLineOf("5990", 800), dayLineOf("5950", 300)}),
                          stock, CodePage932::encode(yearLineOf("02/03", 300) + yearLineOf("02/04", 301))}
        << day
        << QStringList{"2003-02-03|5950|300", "2003-02-03|5980|700", "2003-02-03|5990|800", "2003-02-04|5950|301"}
        << QByteArray() << QByteArray();
    QTest::newRow("the UTF-8 day file of twins")
        << QByteArrayList{day, dayText({dayLineOf("5960", 600), dayLineOf("5980", 1101), dayLineOf("5990", 800)}),
                          twinDay, dayText({dayLineOf("5970", 500), dayLineOf("5980", 1100), dayLineOf("5990", 800)})}
        << day
        << QStringList{"2003-02-03|5960|600", "2003-02-03|5970|500", "2003-02-03|5980|1100", "2003-02-03|5990|800"}
        << day << twinDay;
    QTest::newRow("the UTF-8 stock-year file of twins")
        << QByteArrayList{stock, CodePage932::encode(yearLineOf("02/09", 1101) + yearLineOf("02/10", 300)), twinStock,
                          CodePage932::encode(yearLineOf("02/09", 1100) + yearLineOf("02/11", 302))}
        << stock << QStringList{"2003-02-09|5950|1100", "2003-02-10|5950|300", "2003-02-11|5950|302"} << stock
        << twinStock;
}

// A file the first run could not read is named; the run again stores its
// rows the table lacks, whatever the other files stored meanwhile, and is
// done, or names it for the rows another file of the folder holds with other
// figures, naming that file.
void TestCsvImport::aFileOnceUnreadGoesInWhenReadAgain()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArray, unread);
    QFETCH(QStringList, stored);
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, holder);
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5950"), QStringLiteral("テスト"));
    QList<QByteArray> names;
    for (qsizetype i = 0; i < files.size(); i += 2) {
        writeFileNamed(d, files.at(i), files.at(i + 1));
        names << files.at(i);
    }
    const auto removeThem = qScopeGuard([&] { unlinkNamed(d, names); });
    const QByteArray unreadPath = QFile::encodeName(d) + '/' + unread;
    QCOMPARE(::chmod(unreadPath.constData(), 0), 0);
    QStringList seen;
    {
        OrdinaryRights rights;
        seen = runDialog();
    }
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)), unwrapped(CsvImport::unreadableMessage({CsvImport::readItem(shownOf(d, unread), EACCES)})));

    QCOMPARE(::chmod(unreadPath.constData(), 0644), 0);
    const QStringList again = runDialog();
    QCOMPARE(pricesStored(), stored);
    QCOMPARE(again.size(), 2);
    if (kept.isEmpty())
        toldDone(again);
    else
        QCOMPARE(boxText(again.at(1)),
                 unwrapped(CsvImport::twinMessage({CsvImport::twinItem(shownOf(d, kept), {shownOf(d, holder)})})));
}

void TestCsvImport::aFileCutWhileReadIsNamedAndNotStored_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("lines"); // the lines left when it is cut
    QTest::addColumn<int>("rows");
    QTest::newRow("a stock-year file of three days, cut after two")
        << QStringLiteral("5950テスト_2003年.csv")
        << CodePage932::encode(yearLineOf("01/06", 300) + yearLineOf("01/07", 301) + yearLineOf("01/08", 302)) << 2 << 3;
    QTest::newRow("a day file of two stocks, cut after one")
        << QStringLiteral("2003年03月14日.csv") << CodePage932::encode(kDay14) << 2 << 2;
}

// Another program rewrites a file while the run reads it (cut at a line end,
// so what is read looks whole): it is named as changed while read, nothing of
// it is stored, and the run again, on the file whole, stores it all.
void TestCsvImport::aFileCutWhileReadIsNamedAndNotStored()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(int, lines);
    QFETCH(int, rows);
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5950"), QStringLiteral("テスト"));
    writeFile(d, name, text);
    qsizetype cutAt = 0;
    for (int i = 0; i < lines; ++i)
        cutAt = text.indexOf("\r\n", cutAt) + 2;
    QStringList seen;
    {
        CutWhileRead cut(QDir(d).filePath(name), off_t(cutAt));
        seen = runDialog();
        QVERIFY(cut.cut());
    }
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)),
             unwrapped(CsvImport::unreadableMessage({CsvImport::readItem(name, FolderEntries::ChangedWhileRead)})));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);

    writeFile(d, name, text);
    toldDone(runDialog());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), rows);
}

void TestCsvImport::aTableThatTakesNoRowIsNeverDone_data()
{
    // What is done to the year's table: a statement, or a column or a
    // constraint added to its definition.
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("silent"); // the table lets the rows pass without a word
    QTest::newRow("a column added that refuses an empty value") << QString() << QStringLiteral("Extra TEXT NOT NULL") << false;
    QTest::newRow("a check no row meets") << QString() << QStringLiteral("CHECK (Stt < 0)") << false;
    QTest::newRow("a trigger that vetoes")
        << QStringLiteral("CREATE TRIGGER VETO BEFORE INSERT ON PRICE_LIST2003 BEGIN SELECT RAISE(ABORT, 'no'); END")
        << QString() << false;
    QTest::newRow("a trigger that drops the row")
        << QStringLiteral("CREATE TRIGGER DROPIT BEFORE INSERT ON PRICE_LIST2003 BEGIN SELECT RAISE(IGNORE); END")
        << QString() << true;
}

// A year's table that takes none of the rows, refusing them or dropping them
// without a word: the run never says it is done, and names every file with
// the table's refusal in the programs' words.
void TestCsvImport::aTableThatTakesNoRowIsNeverDone()
{
    QFETCH(QString, spoil);
    QFETCH(QString, added);
    QFETCH(bool, silent);
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5950"), QStringLiteral("テスト"));
    const QString day = QStringLiteral("2003年03月14日.csv");
    const QString stock = QStringLiteral("5950テスト_2003年.csv");
    writeFile(d, day, kDay14);
    writeFile(d, stock, yearLineOf("01/06", 300) + yearLineOf("01/07", 301) + yearLineOf("01/08", 302));
    QString error;
    if (!added.isEmpty()) {
        // The table made again with the addition, its key as before.
        const QString sql = Database::scalar(KabuDB(), QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'PRICE_LIST2003'")).toString();
        const QStringList indexes = statementRows(
            KabuDB(), QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = 'PRICE_LIST2003' AND type = 'index' AND sql IS NOT NULL"));
        QVERIFY(sql.endsWith(u')') && !indexes.isEmpty());
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DROP TABLE PRICE_LIST2003")));
        QVERIFY2(Database::exec(KabuDB(), sql.chopped(1) + QStringLiteral(", ") + added + u')', {}, &error), qPrintable(error));
        for (const QString &index : indexes)
            QVERIFY2(Database::exec(KabuDB(), index, {}, &error), qPrintable(error));
    } else {
        QVERIFY2(Database::exec(KabuDB(), spoil, {}, &error), qPrintable(error));
    }
    const QStringList seen = runDialog();
    const QString reason = silent ? CsvImport::ignoredReason(QStringLiteral("PRICE_LIST2003"))
                                  : QStringLiteral("PRICE_LIST2003 に書き込めませんでした（テーブルの値がこのプログラムの使う形と違います）。");
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)), unwrapped(CsvImport::refusedMessage({CsvImport::refusedItem(day, 2, 2, reason),
                                                                        CsvImport::refusedItem(stock, 3, 3, reason)})));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")), 0);
}

// Names that read alike once normalised (the same name in composed and in
// decomposed form, as a copy from a Mac names it, or with a zero-width space)
// are three files of one stock: each one's day goes in, and of the day all
// three hold with other figures, the table keeps the first file's; the run
// names the two others for it, naming the file whose figures the table holds.
void TestCsvImport::namesAlikeOnceNormalisedAreNamedTruly()
{
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5901"), QStringLiteral("デジタル"));
    const QString composed = QStringLiteral("5901デジタル_2003年.csv");
    const QList<QByteArray> names = {composed.toUtf8(), composed.normalized(QString::NormalizationForm_D).toUtf8(),
                                     QStringLiteral("5901\u200Bデジタル_2003年.csv").toUtf8()};
    QVERIFY(names.at(0) != names.at(1));
    for (qsizetype i = 0; i < names.size(); ++i)
        writeFileNamed(d, names.at(i),
                       CodePage932::encode(yearLineOf("01/06", 100 * int(i + 1))
                                           + yearLineOf(QStringLiteral("01/%1").arg(7 + i, 2, 10, QLatin1Char('0')), 300)));
    const auto removeThem = qScopeGuard([&] { unlinkNamed(d, names); });
    // The run takes the files in the order the dialog lists them.
    QStringList walked;
    QList<int> first;
    for (const FolderEntries::Entry &e : FolderEntries::list(d, false)) {
        walked << e.shown();
        first << int(names.indexOf(e.bytes));
    }
    QCOMPARE(walked.size(), 3);
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)), unwrapped(CsvImport::twinMessage({CsvImport::twinItem(walked.at(1), {walked.at(0)}),
                                                                      CsvImport::twinItem(walked.at(2), {walked.at(0)})})));
    QCOMPARE(pricesStored(), (QStringList{QStringLiteral("2003-01-06|5901|%1").arg(100 * (first.at(0) + 1)),
                                          "2003-01-07|5901|300", "2003-01-08|5901|300", "2003-01-09|5901|300"}));
}

// Vesslor's file of a stock an older register holds with a blank ("4321 ",
// whose rows hold it so too), after the user deleted one day's row, read back:
// the day deleted goes in under 4321, and the days there under "4321 " are
// not stored twice; nor is a day file's row of the stock.
void TestCsvImport::aStockHeldWithABlankIsReadBackOnce_data()
{
    QTest::addColumn<QString>("registered");
    QTest::newRow("the register holds it with the blank") << QStringLiteral("4321 ");
    // An older register gave the rows the blank; the register holds the code without it now.
    QTest::newRow("the register holds it without the blank") << QStringLiteral("4321");
}

// Vesslor's file of a stock whose rows hold its code with a blank, read
// back after a day was deleted: the deleted day goes in, no day twice, and
// a day file's row of the stock is there already under the other form.
void TestCsvImport::aStockHeldWithABlankIsReadBackOnce()
{
    QFETCH(QString, registered);
    const QString d = m_dir->path();
    registerStock(registered, QStringLiteral("テスト"));
    for (const char *day : {"2003-01-06", "2003-01-07", "2003-01-08"})
        QVERIFY(Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                              "VALUES (?, '4321 ', 'テスト', 300, 310, 295, 305, '+5', 1000)"),
                               {QString::fromLatin1(day)}));
    QList<PriceTables::CsvRow> rows;
    QString error;
    QVERIFY2(PriceTables::csvRowsOfStock(KabuDB(), QStringLiteral("PRICE_LIST2003"),
                                         QStringList{QStringLiteral("4321 "), QStringLiteral("4321")}, rows, &error),
             qPrintable(error));
    QCOMPARE(rows.size(), 3);
    const std::optional<QByteArray> file = CsvOutput::stockFile(rows, CsvOutput::ColumnFlags(), &error, 2003);
    QVERIFY2(file, qPrintable(error));
    writeFile(d, QStringLiteral("4321テスト_2003年.csv"), *file);
    writeFile(d, QStringLiteral("2003年01月08日.csv"), dayText({dayLineOf("4321", 300), dayLineOf("5980", 700)}));
    QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-01-07'")));

    toldDone(runDialog());
    QCOMPARE(pricesStored(), (QStringList{"2003-01-06|4321 |300", "2003-01-07|4321|300", "2003-01-08|4321 |300",
                                          "2003-01-08|5980|700"}));
}

// A day file of stocks the table holds rows of under their codes with blanks
// (「5001 」 of an older register; delisted since, or never registered, as a
// day file holds every listed stock), through the dialog: a row there under
// the blank is the file's row of the day, and only the missing rows are
// stored, under the code without it. Where two stocks claim the code (the
// rows hold it with other blanks too, or the register holds it twice and the
// rows in a third form), the run stops at the file naming both, storing none
// of it.
void TestCsvImport::aCodeHeldWithBlanksIsOneStockOrRefused_data()
{
    QTest::addColumn<QStringList>("registered"); // "code|name"
    QTest::addColumn<QStringList>("held");       // the table's rows of the day: "code|name"
    QTest::addColumn<QStringList>("stored");     // the table's rows after the run (pricesStored)
    QTest::addColumn<QString>("refusal");        // what the box says, unwrapped; "" when done

    QStringList every, everyHeld;
    for (int i = 1; i <= 10; ++i) {
        every << QStringLiteral("2003-01-07|%1 |100").arg(5000 + i);
        everyHeld << QStringLiteral("%1 |旧%1").arg(5000 + i);
    }
    QTest::newRow("every row there under the blank, none registered") << QStringList() << everyHeld << every << QString();
    QStringList half = every.mid(0, 5);
    for (int i = 6; i <= 10; ++i)
        half << QStringLiteral("2003-01-07|%1|300").arg(5000 + i);
    QTest::newRow("half there under the blank, none registered") << QStringList() << everyHeld.mid(0, 5) << half << QString();
    QTest::newRow("registered without the blank") << QStringList{QStringLiteral("5001|テスト")} << everyHeld << every
                                                  << QString();
    const QString claimed = QStringLiteral("の株価は、空白を除くと同じコードになる%1のどちらの株価か決まりません。");
    QTest::newRow("held with two kinds of blanks")
        << QStringList() << (everyHeld + QStringList{QStringLiteral(" 5001|別")})
        << (QStringList{QStringLiteral("2003-01-07| 5001|100")} + every) << (QStringLiteral("銘柄コード「 5001」（別）")
                                                                               + claimed.arg(QStringLiteral("「5001」と「5001 」（旧5001）")));
    QTest::newRow("registered twice, the rows in a third form")
        << QStringList{QStringLiteral("5001|テスト"), QStringLiteral(" 5001|別")} << everyHeld << every
        << (QStringLiteral("銘柄コード「5001 」（旧5001）") + claimed.arg(QStringLiteral("「 5001」（別）と「5001」（テスト）")));
}

void TestCsvImport::aCodeHeldWithBlanksIsOneStockOrRefused()
{
    QFETCH(QStringList, registered);
    QFETCH(QStringList, held);
    QFETCH(QStringList, stored);
    QFETCH(QString, refusal);
    for (const QString &stock : registered)
        registerStock(stock.section(u'|', 0, 0), stock.section(u'|', 1));
    for (const QString &row : held)
        QVERIFY(Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                              "VALUES ('2003-01-07', ?, ?, 100, 310, 295, 305, '+5', 1000)"),
                               {row.section(u'|', 0, 0), row.section(u'|', 1)}));
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines << dayLineOf(QString::number(5000 + i), 300);
    const QString file = QStringLiteral("2003年01月07日.csv");
    writeFile(m_dir->path(), file, dayText(lines));

    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    if (refusal.isEmpty()) {
        toldDone(seen);
    } else {
        QVERIFY2(boxText(seen.at(1)).startsWith(unwrapped(CsvImport::stopMessage(file, QString()))), qPrintable(seen.at(1)));
        QVERIFY2(boxText(seen.at(1)).contains(unwrapped(refusal)), qPrintable(seen.at(1)));
    }
    QCOMPARE(pricesStored(), stored);
}

// What happens between the run that imported the folder and the run again.
enum class Meanwhile { NewDay, StockDeleted, RowsDeleted, DateDeleted, DayEmptied };

void TestCsvImport::aRunReadsWhatIsNewAndWhatTheTableLost_data()
{
    QTest::addColumn<int>("meanwhile");
    QTest::addColumn<QStringList>("stored"); // the rows after the run again
    // The folder: three day files of 5980 and 5990, a stock-year file of 5950 over the same days.
    QStringList all;
    for (const char *day : {"2003-02-03", "2003-02-04", "2003-02-05"}) {
        const QString d = QString::fromLatin1(day);
        all << d + QStringLiteral("|5950|") + QString::number(300 + QDate::fromString(d, Qt::ISODate).day() - 3)
            << d + QStringLiteral("|5980|700") << d + QStringLiteral("|5990|800");
    }
    const auto without = [&all](const QStringList &gone) {
        QStringList left = all;
        for (const QString &g : gone)
            left.removeAll(g);
        return left;
    };
    QTest::newRow("a new day's file is read, the files imported are not")
        << int(Meanwhile::NewDay) << QStringList(all) + QStringList{"2003-02-06|5980|710"};
    QTest::newRow("a stock deleted in Vesslor stays deleted")
        << int(Meanwhile::StockDeleted)
        << without({"2003-02-03|5980|700", "2003-02-04|5980|700", "2003-02-05|5980|700"});
    QTest::newRow("rows deleted in Vesslor, of a day file and of a stock-year file, stay deleted")
        << int(Meanwhile::RowsDeleted) << without({"2003-02-04|5990|800", "2003-02-04|5950|301"});
    QTest::newRow("a date deleted in Vesslor comes back, a row deleted on another stays deleted")
        << int(Meanwhile::DateDeleted) << without({"2003-02-03|5980|700"});
    QTest::newRow("a day another program emptied comes back, a row deleted on another stays deleted")
        << int(Meanwhile::DayEmptied) << without({"2003-02-03|5990|800"});
}

// A folder that keeps every file downloaded, imported once and again after
// the user's deletes: the run again reads only a new file and the files of a
// day the table lost whole or the import log lost (a date Vesslor deleted);
// rows the user deleted by stock or by row stay deleted, and it is done.
void TestCsvImport::aRunReadsWhatIsNewAndWhatTheTableLost()
{
    QFETCH(int, meanwhile);
    QFETCH(QStringList, stored);
    const QString d = m_dir->path();
    const QString table = QStringLiteral("PRICE_LIST2003");
    registerStock(QStringLiteral("5950"), QStringLiteral("テスト"));
    for (int day = 3; day <= 5; ++day)
        writeFile(d, QStringLiteral("2003年02月%1日.csv").arg(day, 2, 10, QLatin1Char('0')),
                  dayText({dayLineOf("5980", 700), dayLineOf("5990", 800)}));
    writeFile(d, QStringLiteral("5950テスト_2003年.csv"), yearLineOf("02/03", 300) + yearLineOf("02/04", 301) + yearLineOf("02/05", 302));
    // A file whose stamps were taken within two seconds of its last change
    // has its bytes looked at: files downloaded before, whose stamps vouch
    // for them, are never opened.
    if (Meanwhile(meanwhile) == Meanwhile::NewDay)
        QTRY_VERIFY_WITH_TIMEOUT(settledSince(QDir(d).filePath(QStringLiteral("5950テスト_2003年.csv")), 2), 30000);
    toldDone(runDialog());

    QString error;
    const auto row = [&](const char *day, const char *code) {
        QCOMPARE(PriceTables::deleteRow(KabuDB(), table, QDate::fromString(QLatin1String(day), Qt::ISODate),
                                        QString::fromLatin1(code), &error),
                 1);
    };
    std::optional<FailingReads> unreadable;
    switch (Meanwhile(meanwhile)) {
    case Meanwhile::NewDay:
        writeFile(d, QStringLiteral("2003年02月06日.csv"), dayText({dayLineOf("5980", 710)}));
        // Files imported whole are not read again: one whose reads now fail is not met.
        unreadable.emplace(QDir(d).filePath(QStringLiteral("2003年02月03日.csv")));
        break;
    case Meanwhile::StockDeleted:
        QCOMPARE(PriceTables::deleteStock(KabuDB(), table, QStringList{QStringLiteral("5980")}, &error), 3);
        break;
    case Meanwhile::RowsDeleted:
        row("2003-02-04", "5990");
        row("2003-02-04", "5950");
        break;
    case Meanwhile::DateDeleted:
        row("2003-02-03", "5980");
        QCOMPARE(PriceTables::deleteDate(KabuDB(), table, QDate(2003, 2, 4), &error), 3);
        break;
    case Meanwhile::DayEmptied:
        row("2003-02-03", "5990");
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-02-05'")));
        break;
    }
    toldDone(runDialog());
    QCOMPARE(pricesStored(), stored);
}

// How a day is lost, and the runs after, that once read files of the day
// one by one: the day comes back whole from every file that holds it.
enum class LostWay { StockFolderFirst, OnlyLogGone, UnreadableOnce, StoppedByDamage, EmptiedBesideChanged };

void TestCsvImport::aLostDayComesBackWholeFromEveryFile_data()
{
    QTest::addColumn<int>("way");
    QTest::addColumn<QStringList>("more"); // rows after the last run beside the folder's first ones
    QTest::newRow("a date deleted, then the stock-year files' folder imported before the day files'")
        << int(LostWay::StockFolderFirst) << QStringList();
    QTest::newRow("the date's rows deleted by row and only its log row gone, the same two folders")
        << int(LostWay::OnlyLogGone) << QStringList();
    QTest::newRow("a date deleted, its day file unreadable for one run")
        << int(LostWay::UnreadableOnce) << QStringList();
    QTest::newRow("a date deleted, a run stopped by a damaged file after the stock-year file")
        << int(LostWay::StoppedByDamage) << QStringList{"2003-01-31|5980|700"};
    QTest::newRow("a day another program emptied, a changed stock-year file sorting first")
        << int(LostWay::EmptiedBesideChanged) << QStringList{"2003-02-06|1950|303"};
}

// A folder of day files and a stock-year file (of 1950, which sorts before
// the day files), imported; then 2003/02/04 is lost. Whatever file of the
// day a run reads first, the runs that read each file again bring the day
// back whole, and end done.
void TestCsvImport::aLostDayComesBackWholeFromEveryFile()
{
    QFETCH(int, way);
    QFETCH(QStringList, more);
    const QString d = m_dir->path();
    QTemporaryDir stockFolder;
    const bool twoFolders = LostWay(way) == LostWay::StockFolderFirst || LostWay(way) == LostWay::OnlyLogGone;
    const QString s = twoFolders ? stockFolder.path() : d;
    const QString table = QStringLiteral("PRICE_LIST2003");
    const QString stockFile = QStringLiteral("1950テスト_2003年.csv");
    const QString lostFile = QStringLiteral("2003年02月04日.csv");
    registerStock(QStringLiteral("1950"), QStringLiteral("テスト"));
    for (int day = 3; day <= 5; ++day)
        writeFile(d, QStringLiteral("2003年02月%1日.csv").arg(day, 2, 10, QLatin1Char('0')),
                  dayText({dayLineOf("5980", 700), dayLineOf("5990", 800)}));
    const QString year = yearLineOf("02/03", 300) + yearLineOf("02/04", 301) + yearLineOf("02/05", 302);
    writeFile(s, stockFile, year);
    toldDone(runDialogIn(d));
    if (twoFolders)
        toldDone(runDialogIn(s));
    QStringList whole = pricesStored();
    QCOMPARE(whole.size(), 9);

    QString error;
    if (LostWay(way) == LostWay::OnlyLogGone) {
        for (const char *code : {"5980", "5990"})
            QCOMPARE(PriceTables::deleteRow(KabuDB(), table, QDate(2003, 2, 4), QString::fromLatin1(code), &error), 1);
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM IMPORT_YMD WHERE YMD = '2003-02-04'")));
    } else if (LostWay(way) == LostWay::EmptiedBesideChanged) {
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-02-04'")));
        writeFile(s, stockFile, year + yearLineOf("02/06", 303));
    } else {
        QCOMPARE(PriceTables::deleteDate(KabuDB(), table, QDate(2003, 2, 4), &error), 3);
    }

    switch (LostWay(way)) {
    case LostWay::StockFolderFirst:
    case LostWay::OnlyLogGone:
        toldDone(runDialogIn(s));
        toldDone(runDialogIn(d));
        break;
    case LostWay::UnreadableOnce: {
        QStringList seen;
        {
            FailingReads failing(QDir(d).filePath(lostFile));
            seen = runDialog();
        }
        QCOMPARE(seen.size(), 2);
        QVERIFY2(boxText(seen.at(1)).contains(unwrapped(quotedExcerpt(lostFile))), qPrintable(seen.at(1)));
        toldDone(runDialog());
        break;
    }
    case LostWay::StoppedByDamage: {
        const QString damaged = QStringLiteral("2003年01月31日.csv");
        writeFile(d, damaged, dayText({dayLineOf("5980", 700)}) + QByteArray("\"5990\",\"x\r\n"));
        const QStringList seen = runDialog();
        QCOMPARE(seen.size(), 2);
        QVERIFY2(boxText(seen.at(1)).startsWith(unwrapped(CsvImport::stopMessage(damaged, QString()))), qPrintable(seen.at(1)));
        writeFile(d, damaged, dayText({dayLineOf("5980", 700)}));
        toldDone(runDialog());
        break;
    }
    case LostWay::EmptiedBesideChanged:
        toldDone(runDialog());
        break;
    }
    whole += more;
    whole.sort();
    QCOMPARE(pricesStored(), whole);
}

// What is done to the folder's files after the import and a stock's delete.
enum class FileMeanwhile { Chmod, HardLink, CopyElsewhere, Renamed, Rewritten };

void TestCsvImport::aFileIsKnownByItsNameAndBytes_data()
{
    QTest::addColumn<int>("meanwhile");
    QTest::addColumn<QStringList>("back"); // rows the run again brings back
    QTest::newRow("rights changed: passed over") << int(FileMeanwhile::Chmod) << QStringList();
    QTest::newRow("hard-linked into another folder: passed over") << int(FileMeanwhile::HardLink) << QStringList();
    QTest::newRow("copied into another folder, that folder imported: passed over")
        << int(FileMeanwhile::CopyElsewhere) << QStringList();
    QTest::newRow("the stock-year file renamed: read")
        << int(FileMeanwhile::Renamed) << QStringList{"2003-02-03|1950|300", "2003-02-04|1950|301"};
    QTest::newRow("a day file rewritten with another stock: read")
        << int(FileMeanwhile::Rewritten) << QStringList{"2003-02-03|5970|600", "2003-02-03|5980|700"};
}

// A file is known by its name and what it holds: rows deleted by stock (of
// two of three stocks, so every day keeps rows) stay
// deleted while the files keep their names and bytes, whatever their rights,
// links or folder; a file renamed or rewritten is read.
void TestCsvImport::aFileIsKnownByItsNameAndBytes()
{
    QFETCH(int, meanwhile);
    QFETCH(QStringList, back);
    const QString d = m_dir->path();
    const QString table = QStringLiteral("PRICE_LIST2003");
    registerStock(QStringLiteral("1950"), QStringLiteral("テスト"));
    const QStringList names{QStringLiteral("1950テスト_2003年.csv"), QStringLiteral("2003年02月03日.csv"),
                            QStringLiteral("2003年02月04日.csv")};
    writeFile(d, names.at(0), yearLineOf("02/03", 300) + yearLineOf("02/04", 301));
    writeFile(d, names.at(1), dayText({dayLineOf("5980", 700), dayLineOf("5990", 800)}));
    writeFile(d, names.at(2), dayText({dayLineOf("5980", 701), dayLineOf("5990", 801)}));
    toldDone(runDialog());
    QString error;
    QCOMPARE(PriceTables::deleteStock(KabuDB(), table, QStringList{QStringLiteral("1950"), QStringLiteral("5980")}, &error), 4);

    QTemporaryDir other;
    QString folder = d;
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(QDir(d).filePath(name));
        switch (FileMeanwhile(meanwhile)) {
        case FileMeanwhile::Chmod:
            QCOMPARE(::chmod(path.constData(), 0600), 0);
            break;
        case FileMeanwhile::HardLink:
            QCOMPARE(::link(path.constData(), QFile::encodeName(QDir(other.path()).filePath(name)).constData()), 0);
            break;
        case FileMeanwhile::CopyElsewhere:
            QVERIFY(QFile::copy(QDir(d).filePath(name), QDir(other.path()).filePath(name)));
            folder = other.path();
            break;
        case FileMeanwhile::Renamed:
            if (name == names.at(0))
                QVERIFY(QFile::rename(QDir(d).filePath(name), QDir(d).filePath(QStringLiteral("1950_2003年.csv"))));
            break;
        case FileMeanwhile::Rewritten:
            if (name == names.at(1))
                writeFile(d, name, dayText({dayLineOf("5970", 600), dayLineOf("5980", 700), dayLineOf("5990", 800)}));
            break;
        }
    }
    toldDone(runDialogIn(folder));
    back << QStringLiteral("2003-02-03|5990|800") << QStringLiteral("2003-02-04|5990|801");
    back.sort();
    QCOMPARE(pricesStored(), back);
}

void TestCsvImport::aCoarseDisksStampsVouchForNothing_data()
{
    QTest::addColumn<bool>("rename"); // else a rewrite of the same size, its time put back
    QTest::newRow("a stock-year file renamed to another stock's, its stamp unmoved") << true;
    QTest::newRow("a day file rewritten at its size (another stock) within its stamp's two seconds") << false;
}

// On a disk whose stamps are of whole two seconds and that keeps no
// status-change time of its own (a USB stick's FAT or exFAT), a file renamed
// or rewritten keeps its stamp: it is read all the same, by its name and its
// bytes.
void TestCsvImport::aCoarseDisksStampsVouchForNothing()
{
    QFETCH(bool, rename);
    const QString d = m_dir->path();
    CoarseDisk stick(d);
    registerStock(QStringLiteral("1950"), QStringLiteral("テスト"));
    registerStock(QStringLiteral("1960"), QStringLiteral("別"));
    const QString day = QStringLiteral("2003年02月03日.csv");
    writeFile(d, QStringLiteral("1950テスト_2003年.csv"), yearLineOf("02/03", 300));
    writeFile(d, day, dayText({dayLineOf("5980", 700)}));
    toldDone(runDialog());
    if (rename) {
        QVERIFY(QFile::rename(QDir(d).filePath(QStringLiteral("1950テスト_2003年.csv")), QDir(d).filePath(QStringLiteral("1960別_2003年.csv"))));
        toldDone(runDialog());
        QCOMPARE(pricesStored(), (QStringList{"2003-02-03|1950|300", "2003-02-03|1960|300", "2003-02-03|5980|700"}));
        return;
    }
    const QByteArray path = QFile::encodeName(QDir(d).filePath(day));
    struct stat before{};
    QCOMPARE(::stat(path.constData(), &before), 0);
    writeFile(d, day, dayText({dayLineOf("5981", 700)}));
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    toldDone(runDialog());
    QCOMPARE(pricesStored(), (QStringList{"2003-02-03|1950|300", "2003-02-03|5980|700", "2003-02-03|5981|700"}));
}

void TestCsvImport::theVerdictIsReadFromTheTable_data()
{
    // What is done to the year's table before the run, the files, the run's
    // box after its question, and the rows after it. A file named twice is
    // imported, then written again as it was and imported again.
    QTest::addColumn<QStringList>("spoil");
    QTest::addColumn<QStringList>("files"); // name, text, in turn
    QTest::addColumn<QString>("told");
    QTest::addColumn<QStringList>("stored");
    const QString table = QStringLiteral("PRICE_LIST2003");
    const QString day = QStringLiteral("2003年03月14日.csv");
    const QString stock = QStringLiteral("5950テスト_2003年.csv");
    const QString dayRows = QString::fromLatin1(dayText({dayLineOf("5950", 300), dayLineOf("5980", 700), dayLineOf("5990", 800)}).toHex());
    QTest::newRow("a trigger after the insert deletes some rows")
        << QStringList{"CREATE TRIGGER GONE AFTER INSERT ON PRICE_LIST2003 WHEN NEW.Stt > 500 BEGIN "
                       "DELETE FROM PRICE_LIST2003 WHERE YMD = NEW.YMD AND Scode = NEW.Scode; END"}
        << QStringList{day, dayRows}
        << CsvImport::refusedMessage({CsvImport::refusedItem(day, 3, 2, CsvImport::ignoredReason(table))})
        << QStringList{"2003-03-14|5950|300"};
    QTest::newRow("a trigger after the insert changes the close")
        << QStringList{"CREATE TRIGGER ONE AFTER INSERT ON PRICE_LIST2003 BEGIN "
                       "UPDATE PRICE_LIST2003 SET \"End\" = 1 WHERE YMD = NEW.YMD AND Scode = NEW.Scode; END"}
        << QStringList{day, dayRows}
        << CsvImport::refusedMessage({CsvImport::refusedItem(day, 3, 3, CsvImport::otherFiguresReason(table))})
        << QStringList{"2003-03-14|5950|300", "2003-03-14|5980|700", "2003-03-14|5990|800"};
    QTest::newRow("a key that replaces the row there")
        << QStringList{"REPLACE KEY"}
        << QStringList{day, dayRows, stock, QString::fromLatin1(CodePage932::encode(yearLineOf("03/14", 301) + yearLineOf("03/17", 302)).toHex())}
        << CsvImport::twinMessage({CsvImport::twinItem(stock, {day})})
        << QStringList{"2003-03-14|5950|300", "2003-03-14|5980|700", "2003-03-14|5990|800", "2003-03-17|5950|302"};
    QTest::newRow("a table without its key, a file read twice")
        << QStringList{"DROP INDEX PRICE_LIST2003_PK"} << QStringList{day, dayRows, day, dayRows} << QString()
        << QStringList{"2003-03-14|5950|300", "2003-03-14|5980|700", "2003-03-14|5990|800"};
}

// Whatever the table did with the rows it took (a trigger deleting or
// changing them, a key replacing another file's row, no key at all), the run
// says what the table holds after it: a file is done only where every row of
// it is there with its figures, and a table without its key never gets a
// day and code twice.
void TestCsvImport::theVerdictIsReadFromTheTable()
{
    QFETCH(QStringList, spoil);
    QFETCH(QStringList, files);
    QFETCH(QString, told);
    QFETCH(QStringList, stored);
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5950"), QStringLiteral("テスト"));
    QString error;
    for (const QString &sql : spoil) {
        if (sql != QLatin1String("REPLACE KEY")) {
            QVERIFY2(Database::exec(KabuDB(), sql, {}, &error), qPrintable(error));
            continue;
        }
        // Made again by another tool, its key one that replaces the row there.
        const QString made = Database::scalar(KabuDB(), QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'PRICE_LIST2003'")).toString();
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("DROP TABLE PRICE_LIST2003")));
        QVERIFY2(Database::exec(KabuDB(), made.chopped(1) + QStringLiteral(", UNIQUE (YMD, Scode) ON CONFLICT REPLACE)"), {}, &error),
                 qPrintable(error));
    }
    QStringList seen;
    for (qsizetype i = 0; i < files.size(); i += 2) {
        writeFile(d, files.at(i), QByteArray::fromHex(files.at(i + 1).toLatin1()));
        if (files.lastIndexOf(files.at(i)) != i)
            toldDone(runDialog());
    }
    seen = runDialog();
    if (told.isEmpty())
        toldDone(seen);
    else {
        QCOMPARE(seen.size(), 2);
        QCOMPARE(boxText(seen.at(1)), unwrapped(told));
    }
    QCOMPARE(pricesStored(), stored);
}

// Another program writes other bytes of the same size over a file while the
// run reads it, and puts its write time back: the file is named as changed
// while read and nothing of it is stored; the run again stores it as it is.
void TestCsvImport::aFileRewrittenWhileReadItsTimePutBackIsNamed()
{
    const QString d = m_dir->path();
    const QString name = QStringLiteral("2003年03月14日.csv");
    const QByteArray before = dayText({dayLineOf("5980", 700), dayLineOf("5990", 800)});
    const QByteArray after = dayText({dayLineOf("5980", 701), dayLineOf("5990", 801)});
    QCOMPARE(after.size(), before.size());
    writeFile(d, name, before);
    QStringList seen;
    {
        RewriteWhileRead rewrite(QDir(d).filePath(name), after);
        seen = runDialog();
        QVERIFY(rewrite.cut());
    }
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)),
             unwrapped(CsvImport::unreadableMessage({CsvImport::readItem(name, FolderEntries::ChangedWhileRead)})));
    QCOMPARE(pricesStored(), QStringList());
    toldDone(runDialog());
    QCOMPARE(pricesStored(), (QStringList{"2003-03-14|5980|701", "2003-03-14|5990|801"}));
}

void TestCsvImport::anEntryWhoseKindCannotBeToldIsNamed_data()
{
    QTest::addColumn<QString>("leadsTo"); // where the link leads, in the other folder
    QTest::addColumn<bool>("closed");     // that folder may not be entered
    QTest::addColumn<int>("error");
    QTest::newRow("a link into a folder the user may not enter") << QStringLiteral("closed/2003年03月17日.csv") << true << EACCES;
    QTest::newRow("a link that leads nowhere") << QStringLiteral("gone.csv") << false << ENOENT;
    QTest::newRow("a link round in a circle") << QStringLiteral("SELF") << false << ELOOP;
}

// An entry of the folder whose kind cannot be told (a link that leads into
// a folder the user may not enter, nowhere, or round in a circle) is listed
// in the dialog and named with why; the rest goes in.
void TestCsvImport::anEntryWhoseKindCannotBeToldIsNamed()
{
    QFETCH(QString, leadsTo);
    QFETCH(bool, closed);
    QFETCH(int, error);
    const QString d = m_dir->path();
    QTemporaryDir other;
    QVERIFY(QDir(other.path()).mkpath(QStringLiteral("closed")));
    const QString closedFolder = QDir(other.path()).filePath(QStringLiteral("closed"));
    writeFile(closedFolder, QStringLiteral("2003年03月17日.csv"), dayText({dayLineOf("5990", 800)}));
    writeFile(d, QStringLiteral("2003年03月14日.csv"), dayText({dayLineOf("5980", 700)}));
    const QString link = QStringLiteral("2003年03月17日.csv");
    const QString linkPath = QDir(d).filePath(link);
    const QString target = leadsTo == QLatin1String("SELF") ? linkPath : QDir(other.path()).filePath(leadsTo);
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(linkPath).constData()), 0);
    if (closed)
        QCOMPARE(::chmod(QFile::encodeName(closedFolder).constData(), 0), 0);
    const auto reopen = qScopeGuard([&] { ::chmod(QFile::encodeName(closedFolder).constData(), 0755); });
    OrdinaryRights rights;
    {
        SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);
        frmImport dialog;
        QCOMPARE(listedIn(dialog.webDir), (QStringList{QStringLiteral("2003年03月14日.csv"), link}));
    }
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)),
             unwrapped(CsvImport::unreadableMessage({link + QStringLiteral("：") + CsvImport::untoldCause(error, true)})));
    QCOMPARE(pricesStored(), QStringList{"2003-03-14|5980|700"});
}

// A day file giving one day and code twice with other figures is refused as
// damaged, naming both lines, before it can keep a stock-year file's row of
// that day out: nothing of it is stored, and the walk stops there.
void TestCsvImport::aFileRepeatingADayAndCodeIsRefusedByItsLines()
{
    const QString d = m_dir->path();
    registerStock(QStringLiteral("5950"), QStringLiteral("テスト"));
    const QString day = QStringLiteral("2003年03月14日.csv");
    writeFile(d, day, dayText({dayLineOf("5950", 300), dayLineOf("5980", 700), dayLineOf("5950", 301)}));
    writeFile(d, QStringLiteral("5950テスト_2003年.csv"), yearLineOf("03/14", 301));
    const QStringList seen = runDialog();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(boxText(seen.at(1)),
             unwrapped(CsvImport::stopMessage(
                 day, QStringLiteral("ファイルが壊れています。2行目と4行目は、日付と銘柄コードが同じで、株価が違います。"))));
    QCOMPARE(pricesStored(), QStringList());
}

// 500 files the run could not read are each named, in a box that scrolls
// and keeps within the screen.
void TestCsvImport::everyFileThatFallsShortCanBeRead()
{
    const QString d = m_dir->path();
    QStringList names;
    for (QDate day(2002, 1, 1); names.size() < 500; day = day.addDays(1)) {
        const QString name = day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
        writeFile(d, name, QByteArray("\"20020101\",\"5980\",\"銘柄\",1,1,1,1,1,\"1\"\r\n"));
        QCOMPARE(::chmod(QFile::encodeName(QDir(d).filePath(name)).constData(), 0), 0);
        names << name;
    }
    QString box;
    QRect at, screen;
    QStringList seen;
    {
        OrdinaryRights rights;
        SettingsStore::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("Dir"), QStringLiteral("ImportDir"), d);
        frmImport dialog;
        dialog.show();
        seen = answerEveryBox([&] { dialog.cmdImport->click(); }, {QStringLiteral("frmImport")}, [&](const QString &) {
            QWidget *w = QApplication::activeModalWidget();
            box = w->objectName();
            at = w->frameGeometry();
            screen = w->screen()->availableGeometry();
        });
    }
    QCOMPARE(seen.size(), 2);
    QCOMPARE(box, QStringLiteral("ImportReportBox"));
    QVERIFY(screen.contains(at));
    QStringList items;
    for (const QString &name : names)
        items << CsvImport::readItem(name, EACCES);
    QCOMPARE(seen.at(1), CsvImport::unreadableMessage(items).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TestCsvImport::aFileOfNewStocksCostsItsCodesNotTheTable_data()
{
    QTest::addColumn<int>("stocks");
    QTest::newRow("70 new stocks") << 70;
    QTest::newRow("1,000 new stocks") << 1000;
}

// A day file of new stocks whose bytes read both ways asks the names the
// year's rows hold for its codes (a renamed or deleted stock's): that costs
// the codes asked, by the table's index, never the table's rows. The same
// file's import counts about the engine's steps on a table of 4,000 rows
// and on one of 200,000.
void TestCsvImport::aFileOfNewStocksCostsItsCodesNotTheTable()
{
    QFETCH(int, stocks);
    const auto fill = [](int from, int to) {
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("BEGIN")));
        {
            Database::Statement insert(KabuDB(), QStringLiteral("INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                                                "VALUES (?, ?, ?, 1, 1, 1, 1, '0', 1)"));
            QVERIFY(insert.isValid());
            for (int row = from; row < to; ++row) {
                insert.bind(1, QDate(2003, 1, 6).addDays(row / 4000).toString(Qt::ISODate));
                insert.bind(2, QString::number(10000 + row % 4000));
                insert.bind(3, QStringLiteral("ﾃｽﾄ%1").arg(row % 4000));
                QVERIFY(insert.run());
            }
        }
        QVERIFY(Database::exec(KabuDB(), QStringLiteral("COMMIT")));
    };
    // The engine's steps one import of a day file of new stocks takes.
    const auto importSteps = [&](const QString &file, int first) -> qint64 {
        QString text;
        // Names that weigh as Shift-JIS beside those whose lines weigh as
        // UTF-8 (NTTﾄｽ as NTTĽ): lines are asked of the other reading.
        const QString names[] = {QStringLiteral("NTTﾄｽ"), QStringLiteral("JRﾅｰ"), QStringLiteral("NTTﾃｸHD"), QStringLiteral("ﾐｽﾞｷ")};
        for (int i = 0; i < stocks; ++i)
            text += QStringLiteral("\"%1\",\"%2\",180,181,175,176,\"-4\",0,2500000,0,\"\",0,\"\",\"2\"\r\n")
                        .arg(QString::number(first + i), names[i % 4]);
        const QByteArray bytes = CodePage932::encode(text);
        if (!bytes.isValidUtf8())
            return -1;
        for (const QString &old : QDir(m_dir->path()).entryList(QDir::Files))
            QFile::remove(m_dir->filePath(old));
        writeFile(m_dir->path(), file, bytes);
        qint64 steps = 0;
        sqlite3_progress_handler(
            Database::handle(KabuDB()), 100,
            [](void *count) {
                ++*static_cast<qint64 *>(count);
                return 0;
            },
            &steps);
        const QStringList seen = runDialog();
        sqlite3_progress_handler(Database::handle(KabuDB()), 0, nullptr, nullptr);
        if (seen.size() != 2 || !seen.at(1).contains(QStringLiteral("インポート完了しました。")))
            return -1;
        return steps * 100;
    };
    fill(0, 4000);
    const qint64 small = importSteps(QStringLiteral("2003年03月14日.csv"), 50000);
    QVERIFY(small > 0);
    fill(4000, 200000);
    const qint64 large = importSteps(QStringLiteral("2003年03月17日.csv"), 60000);
    QVERIFY(large > 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD >= '2003-03-14'")), 2 * stocks);
    // The table's rows read once would be 196,000 more rows, some millions
    // of steps: the larger table may cost what its index is deeper by.
    qInfo().noquote() << QStringLiteral("%1 steps on 4,000 rows, %2 on 200,000").arg(small).arg(large);
    QVERIFY2(large <= small + 200 * stocks + 20000,
             qPrintable(QStringLiteral("%1 steps on 4,000 rows, %2 on 200,000").arg(small).arg(large)));
}

#include "test_csvimport.moc"
