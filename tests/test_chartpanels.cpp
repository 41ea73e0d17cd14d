/*
 * Checks what sits around the chart: the read-out panel's rows and values, the mapping from a
 * pointer position to a row, the stock code list with its stepping and tracked flag, and the
 * fundamentals texts with their number formats. Database tests open the delivered database through
 * KabuDatabase and run upkeep for a fixed date before each test. The moving-average day counts are
 * reset on every init because the read-out captions are built from them. Read-out tests build
 * ChartModel data by hand, with only dates filled unless a test sets a cell.
 */
#include "codelist.h"
#include "database.h"
#include "kabudb.h"
#include "readout.h"
#include "settingsvalues.h"
#include "shihyoutexts.h"
#include "testenv.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Joins caption and tag so a whole row list compares as one string list.
QStringList captions(const QVector<ReadOut::GuidRow> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.caption + QLatin1Char('=') + r.tag;
    return out;
}

// Builds count rows with only column 1 filled, one day apart starting from 2003/01/01.
ChartData datedRows(int count)
{
    ChartData t;
    t.resizeRows(count);
    for (int i = 0; i < count; ++i)
        t.set(1, i, QDate(2003, 1, 1).addDays(i).toString(QStringLiteral("yyyy/MM/dd")));
    return t;
}

} // namespace

class TestChartPanels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readOutRows_data();
    void readOutRows();
    void readOutValues_data();
    void readOutValues();
    void readOutOverlayRowsBeyondTheOverlayReadZero();
    void readOutFixedRowsAsStored();
    void pointerToRow_data();
    void pointerToRow();

    void codeListInCodeOrderWithMarketAndIndustry();
    void codeListStepsWithoutWrapping();
    void trackedFlagIsBoundAndReadBack();
    void trackedFlagOfAStockWithoutAddressRowFails();

    void fundamentalsFullRow();
    void fundamentalsNullFieldsShowTheUnitAlone();
    void fundamentalsMissingRowAndBadDate();
    void numberFormats_data();
    void numberFormats();

private:
    QSqlDatabase db() const { return KabuDB(); }
    void exec(const QString &sql, const QVariantList &values = {});
    TestEnv *m_env = nullptr;
};

void TestChartPanels::init()
{
    // Set on every init so captions such as 25日平均 and 13週平均 never depend on what an earlier test
    // left in these values.
    Idou_Tan = 25;
    Idou_Cyou = 75;
    Idou_WTan = 13;
    Idou_WCyou = 26;
    m_env = new TestEnv;
    QString error;
    QVERIFY2(KabuDatabase::open(m_env->installDeliveredDb(), &error), qPrintable(error));
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), QDate(2003, 3, 5), &error), qPrintable(error));
}

void TestChartPanels::cleanup()
{
    KabuDatabase::close();
    delete m_env;
    m_env = nullptr;
}

void TestChartPanels::exec(const QString &sql, const QVariantList &values)
{
    QString error;
    QVERIFY2(Database::exec(db(), sql, values, &error), qPrintable(error));
}

void TestChartPanels::readOutRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tec");
    QTest::addColumn<QStringList>("rows");
    // Rows of the chart kind come first, then the indicator's rows; -1 adds none. Tags are chart
    // columns for plain values, and I, P or K with a number for the Ichimoku and band overlays.
    QTest::newRow("daily, RSI") << 0 << 4
                                << QStringList{"25日平均=9", "75日平均=10", "RSI短=17", "RSI長=22"};
    // Weekly averages use the weekly counts 13 and 26, while the deviation keeps the daily 25/75.
    QTest::newRow("weekly, deviation with daily day counts")
        << 1 << 0 << QStringList{"13週平均=9", "26週平均=10", "25/75乖離率=13"};
    QTest::newRow("Ichimoku, ratio: four rows, no lagging span")
        << 2 << 8 << QStringList{"転換線=I1", "基準線=I2", "先行ｽﾊﾟﾝ1=I3", "先行ｽﾊﾟﾝ2=I4"};
    QTest::newRow("bands, stochastics: nine rows")
        << 3 << 3
        << QStringList{"+3σ=P1", "+2σ=P2", "+1σ=P3", "中心線=P4", "-1σ=P5", "-2σ=P6", "-3σ=P7",
                       "ｽﾄｷｬｽ%K=15", "ｽﾄｷｬｽ%D=14"};
    QTest::newRow("fixed bands, OBV")
        << 4 << 6 << QStringList{"+2σ=K1", "+1σ=K2", "中心線=K3", "-1σ=K4", "-2σ=K5", "OBV=21"};
    QTest::newRow("daily, close deviations and the rest")
        << 0 << 1 << QStringList{"25日平均=9", "75日平均=10", "25乖離率=11"};
    QTest::newRow("long deviation") << -1 << 2 << QStringList{"75乖離率=12"};
    QTest::newRow("psychological") << -1 << 5 << QStringList{"ｻｲｺﾛｼﾞｶﾙﾗｲﾝ=18"};
    QTest::newRow("RCI") << -1 << 7 << QStringList{"RCI短=24", "RCI長=25"};
    QTest::newRow("nothing selected") << -1 << -1 << QStringList{};
}

void TestChartPanels::readOutRows()
{
    QFETCH(int, kind);
    QFETCH(int, tec);
    QFETCH(QStringList, rows);
    QCOMPARE(captions(ReadOut::guidRows(kind, tec)), rows);
}

void TestChartPanels::readOutValues_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");
    // guidValue cuts toward zero, an empty cell reads 0, and -0.4 shows as 0 with no sign.
    QTest::newRow("empty cell") << "" << "0";
    QTest::newRow("cut toward zero") << "1234.56" << "1234";
    QTest::newRow("negative cut toward zero") << "-12.7" << "-12";
    QTest::newRow("small negative") << "-0.4" << "0";
    QTest::newRow("whole") << "523" << "523";
}

void TestChartPanels::readOutValues()
{
    QFETCH(QString, cell);
    QFETCH(QString, shown);
    ChartModel m;
    m.chartData = datedRows(3);
    // The tag is the column number as text.
    m.chartData.set(13, 2, cell);
    QCOMPARE(ReadOut::guidValue("13", 2, m), std::optional<QString>(shown));
}

void TestChartPanels::readOutOverlayRowsBeyondTheOverlayReadZero()
{
    ChartModel m;
    m.chartData = datedRows(3);
    m.IchimokuData.resize(2);
    m.IchimokuData[1] = IchimokuRow{101, 102, 103, 104, 105};
    m.BandData.resize(2);
    m.BandData[1] = BandRow{7, 6, 5, 4, 3, 2, 1};
    // I1 to I4 read the first four Ichimoku values. P1 to P7 read all seven band values, while K1
    // to K5 read the middle five, so K1 gives 6 and K5 gives 2.
    QCOMPARE(*ReadOut::guidValue("I1", 1, m), QStringLiteral("101"));
    QCOMPARE(*ReadOut::guidValue("I4", 1, m), QStringLiteral("104"));
    QCOMPARE(*ReadOut::guidValue("P1", 1, m), QStringLiteral("7"));
    QCOMPARE(*ReadOut::guidValue("P7", 1, m), QStringLiteral("1"));
    QCOMPARE(*ReadOut::guidValue("K1", 1, m), QStringLiteral("6")); // +2σ
    QCOMPARE(*ReadOut::guidValue("K5", 1, m), QStringLiteral("2")); // -2σ
    // A short table in a new year: the overlay has not reached the newest row.
    QCOMPARE(*ReadOut::guidValue("I2", 2, m), QStringLiteral("0"));
    QCOMPARE(*ReadOut::guidValue("P4", 2, m), QStringLiteral("0"));
    // Unknown and empty tags give no value, but a non-numeric cell under a column tag throws.
    QVERIFY(!ReadOut::guidValue("X1", 1, m));
    QVERIFY(!ReadOut::guidValue("", 1, m));
    m.chartData.set(9, 1, "abc");
    QVERIFY_THROWS_EXCEPTION(ChartError, ReadOut::guidValue("9", 1, m));
}

void TestChartPanels::readOutFixedRowsAsStored()
{
    ChartData t = datedRows(1);
    const QStringList cells{"2003/01/01", "100", "110", "90", "105", "+5", "12000"};
    // Columns 2 to 7 get the cells after the date, so fixedValues returns columns 1 to 7 as
    // stored, sign included; row 1 of this one-row table throws.
    for (int c = 2; c <= 7; ++c)
        t.set(c, 0, cells[c - 1]);
    QCOMPARE(QStringList(ReadOut::fixedValues(0, t).toList()), cells);
    QVERIFY_THROWS_EXCEPTION(ChartError, ReadOut::fixedValues(1, t));
}

void TestChartPanels::pointerToRow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("period");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("row"); // -1: none
    // With 490 rows, a daily 120 starts at row 370 and each bar is 5 units wide: x 5 gives row 371
    // and x 599 gives 370 + 119 = 489. The offset is cut toward zero, so x -12 gives -2 and row
    // 368, not 367.
    QTest::newRow("daily 120, x 0") << 0 << "120" << 0.0 << 370;
    QTest::newRow("daily 120, x 4.99") << 0 << "120" << 4.99 << 370;
    QTest::newRow("daily 120, x 5") << 0 << "120" << 5.0 << 371;
    QTest::newRow("daily 120, x 599") << 0 << "120" << 599.0 << 489;
    QTest::newRow("daily 120, right of the last bar") << 0 << "120" << 600.0 << -1;
    QTest::newRow("daily 120, left of the pane") << 0 << "120" << -12.0 << 368;
    // Ichimoku 500 starts at row 16, so its 474 bars end at x 474 × 5 = 2370. A daily 500 on 490
    // rows starts at 0, where x -5 reaches row -1, which is none.
    QTest::newRow("Ichimoku 500, x 0") << 2 << "500" << 0.0 << 16;
    QTest::newRow("Ichimoku 500, last bar") << 2 << "500" << 2369.99 << 489;
    QTest::newRow("Ichimoku 500, free places") << 2 << "500" << 2370.0 << -1;
    QTest::newRow("daily 500, x 0") << 0 << "500" << 0.0 << 0;
    QTest::newRow("daily 500, left of row 0") << 0 << "500" << -5.0 << -1;
}

void TestChartPanels::pointerToRow()
{
    QFETCH(int, kind);
    QFETCH(QString, period);
    QFETCH(double, x);
    QFETCH(int, row);
    ChartModel m;
    m.chartData = datedRows(490);
    const int s = m.GetStartIndex(m.GetKikan(kind, period));
    const auto got = ReadOut::rowAt(x, s, m.chartData);
    QCOMPARE(got.value_or(-1), row);
}

void TestChartPanels::codeListInCodeOrderWithMarketAndIndustry()
{
    // Both tables are emptied so only the five rows below are listed.
    exec("DELETE FROM URL");
    exec("DELETE FROM COMPANY");
    // TWO wins over NEWTWO (1001 shows 2部/ﾏｻﾞｰｽ) and NEWTWO over TENTO (5001 shows ﾅｽﾀﾞｯｸ). No
    // flag gives an empty market, a Null GYOUID gives 不明, and a Null CHACE reads False like 0.
    exec("INSERT INTO COMPANY (SCODE, NAME, GYOUID, ONE, TWO, NEWTWO, TENTO) VALUES "
         "('9001', '東武', 1, 1, 0, 0, 0), ('1001', 'マザ', 1, 0, 1, 1, 0), ('5001', 'ナス', 1, 0, 0, 1, 1), "
         "('3001', '店頭', 1, 0, 0, 0, 1), ('2001', 'なし', NULL, 0, 0, 0, 0)");
    exec("INSERT INTO URL (SCODE, NAME, CHACE) VALUES ('9001', 'a', 1), ('1001', 'b', 0), ('5001', 'c', 0), "
         "('3001', 'd', 0), ('2001', 'e', NULL)");
    QVector<CodeListRow> rows;
    QVERIFY(CodeList::read(db(), rows));
    QStringList got;
    for (const auto &r : rows)
        got << QStringList{r.code, r.name, r.market, r.industry == "不明" ? "不明" : "業種", r.chace}.join('|');
    QCOMPARE(got, QStringList({"1001|マザ|2部/ﾏｻﾞｰｽ|業種|False", "2001|なし||不明|False", "3001|店頭|店頭|業種|False",
                               "5001|ナス|ﾅｽﾀﾞｯｸ|業種|False", "9001|東武|1部|業種|True"}));
    // indexOf matches codes exactly within the code order read: 5001 is fourth.
    QCOMPARE(CodeList::indexOf(rows, "5001"), 3);
    QCOMPARE(CodeList::indexOf(rows, "5001 "), -1);

    // A stock without a name ends the read there.
    exec("INSERT INTO COMPANY (SCODE, NAME) VALUES ('4001', NULL)");
    // The read stops at 4001 and keeps 1001 to 3001, the rows before it in code order; the list is
    // refilled, not appended to.
    QVERIFY(!CodeList::read(db(), rows));
    QCOMPARE(rows.size(), 3);
}

void TestChartPanels::codeListStepsWithoutWrapping()
{
    QCOMPARE(CodeList::step(2, 5, true), 3);
    QCOMPARE(CodeList::step(4, 5, true), 4);  // last: stays
    QCOMPARE(CodeList::step(0, 5, false), 0); // first: stays
    QCOMPARE(CodeList::step(3, 5, false), 2);
    QCOMPARE(CodeList::step(-1, 5, true), 0);   // unknown code: next is the first
    QCOMPARE(CodeList::step(-1, 5, false), -2); // and previous is no row
}

void TestChartPanels::trackedFlagIsBoundAndReadBack()
{
    // The doubled quote in the literal stores 9'9; the CodeList calls bind that code with its
    // single quote.
    exec("INSERT INTO COMPANY (SCODE, NAME) VALUES ('9''9', 'q')");
    exec("INSERT INTO URL (SCODE, CHACE) VALUES ('9''9', 0)");
    QCOMPARE(CodeList::readChace(db(), "9'9"), std::optional<bool>(false));
    QString error;
    QVERIFY2(CodeList::writeChace(db(), "9'9", true, &error), qPrintable(error));
    QCOMPARE(CodeList::readChace(db(), "9'9"), std::optional<bool>(true));
    QSqlQuery q(db());
    // Read straight from URL: true is stored as 1.
    QVERIFY(Database::exec(q, "SELECT CHACE FROM URL WHERE SCODE=?", {"9'9"}));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(CodeList::writeChace(db(), "9'9", false));
    QCOMPARE(CodeList::readChace(db(), "9'9"), std::optional<bool>(false));
    // A code in neither table gives no value.
    QVERIFY(!CodeList::readChace(db(), "nope"));
}

void TestChartPanels::trackedFlagOfAStockWithoutAddressRowFails()
{
    exec("INSERT INTO COMPANY (SCODE, NAME) VALUES ('8888', 'no url')");
    // A company without a URL row reads as untracked, yet writing the flag fails with a message.
    QCOMPARE(CodeList::readChace(db(), "8888"), std::optional<bool>(false));
    QString error;
    QVERIFY(!CodeList::writeChace(db(), "8888", true, &error));
    QVERIFY(!error.isEmpty());
}

void TestChartPanels::fundamentalsFullRow()
{
    exec("INSERT INTO SHIHYOU (SCODE, STOCKS, TOTAL_PRICE, HAI, HPP, PER, EPS, PBR, YRO, ROE, ROA, BPS, AEPS, "
         "SEPS, GAK, \"UPDATE\") VALUES ('7203', 1000, 1234567.5, 12.5, 1.2, 15.125, -3.456, 1.5, 45.5, 8.25, "
         "3.75, 1234.5, 98.5, 2500, 50, '2001-05-14')");
    QVector<ShihyouTexts::LabelText> texts;
    QCOMPARE(ShihyouTexts::read(db(), "7203", texts), ShihyouTexts::Result::Row);
    QStringList got;
    for (const auto &t : texts)
        got << t.label + '=' + t.text;
    // Labels follow labelNames, not column order. Halves round up: 1234567.5 shows 1,234,568, AEPS
    // 98.5 shows 99 and PER 15.125 shows 15.13. The date 2001-05-14 shows as 2001年05月14日.
    QCOMPARE(got, QStringList({"lblSTOCKS=1,000株", "lblTOTAL_PRICE=1,234,568百万円", "lblHAI=12.50円",
                               "lblHPP=1.20%", "lblEPS=-3.46円", "lblPER=15.13倍", "lblROE=8.25%",
                               "lblBPS=1,234.50円", "lblPBR=1.50倍", "lblYRO=45.50%", "lblGAK=50円",
                               "lblROA=3.75%", "lblSEPS=2,500百万円", "lblAEPS=99円",
                               "lblLastUpdate=最終更新日:2001年05月14日"}));
    QStringList names;
    for (const auto &t : texts)
        names << t.label;
    QCOMPARE(names, QStringList(ShihyouTexts::labelNames().toList()));
}

void TestChartPanels::fundamentalsNullFieldsShowTheUnitAlone()
{
    // With only PBR set, every other field is Null and shows its unit alone, so all 15 labels are
    // still filled.
    exec("INSERT INTO SHIHYOU (SCODE, PBR) VALUES ('7203', 0.5)");
    QVector<ShihyouTexts::LabelText> texts;
    QCOMPARE(ShihyouTexts::read(db(), "7203", texts), ShihyouTexts::Result::Row);
    QCOMPARE(texts.size(), 15);
    QCOMPARE(texts[5].text, QStringLiteral("倍"));      // PER Null
    QCOMPARE(texts[8].text, QStringLiteral("0.50倍"));  // PBR
    QCOMPARE(texts[0].text, QStringLiteral("株"));
    QCOMPARE(texts[14].text, QStringLiteral("最終更新日:"));
}

void TestChartPanels::fundamentalsMissingRowAndBadDate()
{
    QVector<ShihyouTexts::LabelText> texts;
    QCOMPARE(ShihyouTexts::read(db(), "7203", texts), ShihyouTexts::Result::NoRow);
    QVERIFY(texts.isEmpty());
    exec("INSERT INTO SHIHYOU (SCODE, PER, \"UPDATE\") VALUES ('7203', 2, 'soon')");
    // An UPDATE that is no date makes the read report Failed, not NoRow.
    QCOMPARE(ShihyouTexts::read(db(), "7203", texts), ShihyouTexts::Result::Failed);
    QCOMPARE(texts.size(), 14); // the figures before the date stand
    // The code is bound as given, not trimmed.
    QCOMPARE(ShihyouTexts::read(db(), "7203 ", texts), ShihyouTexts::Result::NoRow);
}

void TestChartPanels::numberFormats_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("text");
    // Halves round up rather than to even: 2.5 gives 3 and 0.125 gives 0.13. 999.999 rounds into a
    // new group as 1,000.00.
    QTest::newRow("#,##0") << 1234567.0 << 0 << true << "1,234,567";
    QTest::newRow("#,##0 half up") << 2.5 << 0 << true << "3";
    QTest::newRow("#,##0.00") << 5678.0 << 2 << true << "5,678.00";
    QTest::newRow("#,##0.00 negative") << -1234.0 << 2 << true << "-1,234.00";
    QTest::newRow("0.00 plain") << 1234.567 << 2 << false << "1234.57";
    QTest::newRow("0.00 small") << 0.125 << 2 << false << "0.13";
    QTest::newRow("zero") << 0.0 << 2 << true << "0.00";
    QTest::newRow("hundred") << 999.999 << 2 << true << "1,000.00";
}

void TestChartPanels::numberFormats()
{
    QFETCH(double, v);
    QFETCH(int, decimals);
    QFETCH(bool, grouped);
    QFETCH(QString, text);
    QCOMPARE(ShihyouTexts::formatNumber(v, decimals, grouped), text);
}

QTEST_GUILESS_MAIN(TestChartPanels)
#include "test_chartpanels.moc"
