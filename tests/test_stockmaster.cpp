// The stock master's one writer and its lookups on a real database file: new
// and existing stocks, the overwrite question, failures that leave nothing
// behind, the industry list, the search patterns, the tracked flag and delete.
#include "clsdatabase.h"
#include "clsformoperate.h"
#include "controlarray.h"
#include "database.h"
#include "kabudb.h"
#include "modalanswer.h"
#include "settingsstore.h"
#include "stockmaster.h"
#include "testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

namespace {

// Reads the single value a query yields on the open database, binding values to its ? placeholders
// in order; the tests use it for counts and one-column checks.
QVariant value(const QString &sql, const QVariantList &values = {})
{
    return Database::scalar(KabuDB(), sql, values);
}

// Counts one stock's rows in a table. The table name is spliced into the text, because a
// placeholder can only stand for a value, while the code is bound; the tests read URL, COMPANY and
// TARGET this way to prove a save left nothing behind.
int count(const QString &table, const QString &code)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCODE=?").arg(table), {code}).toInt();
}

// A window with the controls SaveStock reads, by their names.
struct RecordWindow
{
    // Parent of every control below, so the raw pointers are owned by it and freed with it when
    // the window goes out of scope.
    QWidget w;
    QLineEdit *code, *name, *url, *high, *low;
    QCheckBox *chace, *ex[8], *dow[3];
    QComboBox *gyou;
    QRadioButton *opt[4];
    // SaveStock finds controls by object name, so each one gets exactly the name it reads;
    // controls that share a name are told apart by their ControlArray index.
    RecordWindow()
    {
        auto edit = [this](const char *n) {
            auto *e = new QLineEdit(&w);
            e->setObjectName(n);
            return e;
        };
        auto check = [this](const char *n) {
            auto *c = new QCheckBox(&w);
            c->setObjectName(n);
            return c;
        };
        code = edit("txtSCode");
        name = edit("txtName");
        url = edit("txtURL");
        // Both target edits are named txtTarget: index 0 is the high target and index 1 the low,
        // which is how the overwrite test stores 900 as HEIGHT.
        high = edit("txtTarget");
        ControlArray::setIndex(high, 0);
        low = edit("txtTarget");
        ControlArray::setIndex(low, 1);
        chace = check("chkChace");
        // This order fixes ex[]: ex[4] is chkNiigata, which the new-stock test expects to set the
        // NIIGATA column.
        const char *exNames[] = {"chkToukyo", "chkOsaka", "chkNagoya", "chkSapporo",
                                 "chkNiigata", "chkKyoto", "chkHiroshima", "chkFukuoka"};
        for (int i = 0; i < 8; ++i)
            ex[i] = check(exNames[i]);
        const char *dowNames[] = {"chkDow225", "chkDow300", "chkDow500"};
        for (int i = 0; i < 3; ++i)
            dow[i] = check(dowNames[i]);
        gyou = new QComboBox(&w);
        gyou->setObjectName("comGyou");
        // Fills the industry list from the open database, so a window may only be built after init
        // has opened it; the tests then pick an industry by list index.
        clsFormOperate().Set_Gyou(gyou);
        // Four radio buttons share the name Option1 and carry indices 0 to 3; the tests show
        // opt[0] setting ONE and opt[3] setting TENTO.
        for (int i = 0; i < 4; ++i) {
            opt[i] = new QRadioButton(&w);
            opt[i]->setObjectName("Option1");
            ControlArray::setIndex(opt[i], i);
        }
    }
};

} // namespace

class TestStockMaster : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;

private slots:
    // Runs once before all tests: one test environment is shared by them, and an INI value is
    // written to the settings file found under the application name that main sets.
    void initTestCase()
    {
        m_env = new TestEnv;
        QSettings s(SettingsStore::filePath(QStringLiteral("Kabrelo")), QSettings::IniFormat);
        s.setValue("Open/StartInfo", "1");
    }
    void cleanupTestCase() { delete m_env; }
    // Runs before each test: a fresh copy of the delivered database is installed, opened and
    // brought up to date for a fixed day, so rows one test adds or deletes never reach the next;
    // takeSeen also empties the record of message boxes shown so far.
    void init()
    {
        const QString db = m_env->installDeliveredDb();
        QString error;
        QVERIFY2(KabuDatabase::open(db, &error), qPrintable(error));
        QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate(2004, 3, 10), &error), qPrintable(error));
        ModalAnswer::takeSeen();
    }
    // Closes the database after each test so init can install and open a new copy.
    void cleanup() { KabuDatabase::close(); }

    // Set_Gyou adds items without clearing first, so a second call on the same box doubles its
    // count. It leaves nothing selected, and item 0 is the industry whose GYOUID is 1.
    void setGyouListsEveryIndustryWithoutSelection()
    {
        QComboBox box;
        clsFormOperate().Set_Gyou(&box);
        const int industries = value("SELECT COUNT(*) FROM Gyousyu").toInt();
        QVERIFY(industries > 4);
        QCOMPARE(box.count(), industries);
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(box.itemText(0), value("SELECT GYOUNAM FROM Gyousyu WHERE GYOUID=1").toString());
        clsFormOperate().Set_Gyou(&box);
        QCOMPARE(box.count(), 2 * industries);
    }

    // A new code is saved with no question asked. The code " 9999 " is stored as 9999, combo index
    // 4 becomes GYOUID 5, and empty targets are stored as 0 and 0.
    void newStockGoesIntoAllThreeTablesTrimmed()
    {
        RecordWindow r;
        r.code->setText(" 9999 ");
        r.name->setText("試験");
        r.url->setText("http://example.invalid/q?s=9999");
        r.gyou->setCurrentIndex(4);
        r.ex[4]->setChecked(true);
        r.opt[0]->setChecked(true);
        r.dow[1]->setChecked(true);
        r.chace->setChecked(true);
        QVERIFY(clsDatabase().SaveStock(&r.w));
        QVERIFY(ModalAnswer::takeSeen().isEmpty()); // a new stock asks nothing
        QCOMPARE(count("URL", "9999"), 1);
        QCOMPARE(count("COMPANY", "9999"), 1);
        QCOMPARE(value("SELECT GYOUID FROM COMPANY WHERE SCODE='9999'").toInt(), 5);
        // The flags read back as NIIGATA 1, TOKYO 0, ONE 1, TWO 0, DOW300 1, DOW225 0: only the
        // checked Niigata box, opt[0] and dow[1] show up.
        QCOMPARE(value("SELECT NIIGATA || TOKYO || ONE || TWO || DOW300 || DOW225 FROM COMPANY WHERE SCODE='9999'").toString(),
                 QString("101010"));
        QCOMPARE(value("SELECT CHACE FROM URL WHERE SCODE='9999'").toInt(), 1);
        QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE='9999'").toString(), QString("試験"));
        QCOMPARE(value("SELECT HEIGHT || '/' || LOW FROM TARGET WHERE SCODE='9999'").toString(), QString("0/0"));
    }

    // Code 1332 is in the delivered database, so SaveStock asks before overwriting; each
    // clickButton sets the answer that question will get.
    void existingStockIsOverwrittenOnlyAfterYes()
    {
        RecordWindow r;
        r.code->setText("1332");
        r.name->setText("新名");
        r.url->setText("http://x.invalid/");
        r.gyou->setCurrentIndex(2);
        r.opt[3]->setChecked(true);
        r.high->setText("900");
        r.low->setText("");

        ModalAnswer::clickButton("いいえ");
        // Answering No makes SaveStock return false and leaves COMPANY and URL as delivered.
        QVERIFY(!clsDatabase().SaveStock(&r.w));
        QVERIFY(ModalAnswer::takeSeen().join('\n').contains("表示データは既に登録済みです。上書きしますか ？"));
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE='1332'").toString(), QString("ニッスイ"));
        QCOMPARE(value("SELECT URL1 FROM URL WHERE SCODE='1332'").toString().contains("1332.T"), true);
        // Declining still writes the targets.
        QCOMPARE(value("SELECT HEIGHT || '/' || LOW FROM TARGET WHERE SCODE='1332'").toString(), QString("900/0"));

        // With Yes the same window replaces both tables: opt[3] stores TENTO 1 and ONE 0, combo
        // index 2 stores GYOUID 3, and TARGET still holds a single row for the code.
        ModalAnswer::clickButton("はい");
        QVERIFY(clsDatabase().SaveStock(&r.w));
        QCOMPARE(value("SELECT NAME FROM COMPANY WHERE SCODE='1332'").toString(), QString("新名"));
        QCOMPARE(value("SELECT NAME FROM URL WHERE SCODE='1332'").toString(), QString("新名"));
        QCOMPARE(value("SELECT TENTO || ONE || GYOUID FROM COMPANY WHERE SCODE='1332'").toString(), QString("103"));
        QCOMPARE(count("TARGET", "1332"), 1);
    }

    // Each row gives a new code with a target that can't be stored: a non-number in the high or
    // the low edit, or a high value too large.
    void aFailingSaveSaysSoAndLeavesNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::newRow("high not a number") << "9998" << "12a" << "";
        QTest::newRow("low not a number") << "9998" << "" << "x";
        QTest::newRow("too large") << "9998" << "99999999999" << "";
    }
    void aFailingSaveSaysSoAndLeavesNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, high);
        QFETCH(QString, low);
        RecordWindow r;
        r.code->setText(code);
        r.name->setText("失敗");
        r.url->setText("u");
        r.gyou->setCurrentIndex(0);
        r.high->setText(high);
        r.low->setText(low);
        // OK dismisses the error box SaveStock shows, whose text names SaveStock. Afterwards none
        // of the three tables has a row for the code, so writes made before the failure are
        // undone.
        ModalAnswer::clickButton("OK");
        QVERIFY(!clsDatabase().SaveStock(&r.w));
        const QString seen = ModalAnswer::takeSeen().join('\n');
        QVERIFY2(seen.contains("SaveStock"), qPrintable(seen));
        QCOMPARE(count("URL", code), 0);
        QCOMPARE(count("COMPANY", code), 0);
        QCOMPARE(count("TARGET", code), 0);
    }

    // A URL row with no COMPANY row: the save treats the code as existing and asks to overwrite,
    // then fails. The first answer goes to that question and the second to the error box; the URL
    // row keeps its old URL1 and no TARGET row is written.
    void aUrlRowWithoutCompanyFailsOnOverwriteAndKeepsTheUrlRow()
    {
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO URL (SCODE, NAME, URL1, CHACE) VALUES ('9997', 'a', 'old', 0)"));
        RecordWindow r;
        r.code->setText("9997");
        r.name->setText("b");
        r.url->setText("new");
        r.gyou->setCurrentIndex(0);
        ModalAnswer::clickButton("はい");
        ModalAnswer::clickButton("OK");
        QVERIFY(!clsDatabase().SaveStock(&r.w));
        QVERIFY(ModalAnswer::takeSeen().join('\n').contains("SaveStock"));
        QCOMPARE(value("SELECT URL1 FROM URL WHERE SCODE='9997'").toString(), QString("old"));
        QCOMPARE(count("TARGET", "9997"), 0);
    }

    // load trims the code and reads the stored stock; a HEIGHT of 0 comes back as "0" and a NULL
    // LOW as an empty value, so the two stay apart. An unknown code gives an empty result.
    void loadReadsTheStoredRecord()
    {
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1605', 0, NULL)"));
        const auto r = StockMaster::load(KabuDB(), " 1605 ");
        QVERIFY(r);
        QCOMPARE(r->code, QString("1605"));
        QCOMPARE(r->gyouIndex, 1);
        QCOMPARE(r->market, 0);
        QVERIFY(r->exchanges[0]);
        QVERIFY(r->dow[0]);
        QCOMPARE(r->targetHigh.toString(), QString("0"));
        QCOMPARE(r->targetLow.toString(), QString(""));
        QVERIFY(!StockMaster::load(KabuDB(), "0001"));
    }

    // The rows cover a code prefix, ? for one character, * for any run, % and _ as plain
    // characters, a quote in the name and an industry index; "1?0" matches both 1605 and 1801.
    void searchKeepsWildcardsAndTakesPercentLiterally_data()
    {
        QTest::addColumn<int>("gyou");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code prefix") << 0 << "" << "13" << QStringList{"1332"};
        QTest::newRow("code with ?") << 0 << "" << "1?0" << QStringList{"1605", "1801"};
        QTest::newRow("name part") << 0 << "建設" << "" << QStringList{"1801"};
        QTest::newRow("name with *") << 0 << "大*設" << "" << QStringList{"1801"};
        QTest::newRow("literal percent") << 0 << "%" << "" << QStringList{"9990"};
        QTest::newRow("literal underscore") << 0 << "A_B" << "" << QStringList{"9990"};
        QTest::newRow("quote in name") << 0 << "O'" << "" << QStringList{"9991"};
        QTest::newRow("industry") << 2 << "" << "" << QStringList{"1605"};
    }
    // Three extra stocks in industry 40: 9990 with % and _ in its name; 9991 with a quote and
    // "AxB", which "A_B" would match if _ were a wildcard; and 9992 with % but no URL row, which
    // the % search does not return.
    void searchKeepsWildcardsAndTakesPercentLiterally()
    {
        QFETCH(int, gyou);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QStringList, codes);
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO COMPANY (SCODE, NAME, GYOUID) VALUES ('9990', '50%A_B', 40)"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO URL (SCODE, NAME, URL1) VALUES ('9990', '50%A_B', 'u')"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO COMPANY (SCODE, NAME, GYOUID) VALUES ('9991', 'O''Neil 5AxB', 40)"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO URL (SCODE, NAME, URL1) VALUES ('9991', 'O''Neil 5AxB', 'u')"));
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO COMPANY (SCODE, NAME, GYOUID) VALUES ('9992', '50%無URL', 40)"));
        QVector<StockPick> hits;
        QString error;
        QVERIFY2(StockMaster::search(KabuDB(), gyou, name, code, &hits, &error), qPrintable(error));
        QStringList got;
        for (const StockPick &p : hits)
            got << p.code;
        // Searches by code alone also return other delivered stocks, so the hits are narrowed to
        // codes starting 13 to 18, and the expected lists name only those.
        if (gyou == 0 && name.isEmpty())
            got = got.filter(QRegularExpression("^1[3-8]"));
        QCOMPARE(got, codes);
    }

    // The tracked lists' fill by name puts names that differ only in the
    // form of the wave dash or minus side by side, by the rest of the name.
    void trackedRowsByNameTakeTheTwoFormsAsOne()
    {
        const QStringList names = {QString::fromUtf8("Ｘ\u301CＡ"), QString::fromUtf8("Ｘ\uFF5EＢ"),
                                   QString::fromUtf8("Ｘ\u2212Ｃ"), QString::fromUtf8("Ｘ\u301CＤ"),
                                   QString::fromUtf8("Ｘ\uFF0DＥ")};
        // Codes 9993 to 9997, all in industry 1, each with a COMPANY and a URL row under the same
        // name.
        for (int i = 0; i < names.size(); ++i) {
            const QString code = QString::number(9993 + i);
            QVERIFY(Database::exec(KabuDB(), "INSERT INTO COMPANY (SCODE, NAME, GYOUID) VALUES (?, ?, 1)",
                                   {code, names.at(i)}));
            QVERIFY(Database::exec(KabuDB(), "INSERT INTO URL (SCODE, NAME, URL1) VALUES (?, ?, 'u')", {code, names.at(i)}));
        }
        QVector<TrackedRow> rows;
        QString error;
        QVERIFY2(StockMaster::trackedRows(KabuDB(), QString(), 0, &rows, &error), qPrintable(error));
        // Expected order: the minus forms C then E, then the wave forms A, B and D, each group
        // ordered by the letter after its dash.
        QStringList got;
        for (const TrackedRow &r : std::as_const(rows))
            if (r.code.startsWith("999"))
                got << r.name;
        // Each form sorts where its stored form does: － (U+FF0D) before ～ (U+FF5E).
        QCOMPARE(got, (QStringList{names.at(2), names.at(4), names.at(0), names.at(1), names.at(3)}));
    }

    // setTracked sets CHACE as read through VEWDATA; a TARGET row is added first, so deleteStock
    // must clear the stock from URL, COMPANY and TARGET.
    void trackAndDeleteWork()
    {
        QVERIFY(StockMaster::setTracked(KabuDB(), "1332", true));
        QCOMPARE(value("SELECT CHACE FROM VEWDATA WHERE SCODE='1332'").toInt(), 1);
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1332', 1, 2)"));
        QVERIFY(StockMaster::deleteStock(KabuDB(), "1332"));
        QCOMPARE(count("URL", "1332") + count("COMPANY", "1332") + count("TARGET", "1332"), 0);
    }

    // A trigger refuses every TARGET delete. deleteStock returns false with the trigger's message,
    // and COMPANY and URL keep their rows too, so the deletes stand or fall together.
    void aDeleteThatFailsPartWayLeavesTheStockWhole()
    {
        QVERIFY(Database::exec(KabuDB(), "INSERT INTO TARGET (SCODE, HEIGHT, LOW) VALUES ('1605', 1, 2)"));
        QVERIFY(Database::exec(KabuDB(), "CREATE TRIGGER NoTargetDelete BEFORE DELETE ON TARGET "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QString error;
        QVERIFY(!StockMaster::deleteStock(KabuDB(), "1605", &error));
        QVERIFY(error.contains("refused"));
        QCOMPARE(count("COMPANY", "1605"), 1);
        QCOMPARE(count("URL", "1605"), 1);
        QCOMPARE(count("TARGET", "1605"), 1);
    }
};

int main(int argc, char *argv[])
{
    // Set before the application object exists, pointing the network base at port 9 on the local
    // address.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QApplication app(argc, argv);
    // This name matches the one initTestCase used to find the settings file.
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestStockMaster test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_stockmaster.moc"
