// The publisher's list-page catalogue, the list-page parser and the storing of
// list rows into the year's price table.
#include "clock.h"
#include "clslist.h"
#include "codepage932.h"
#include "database.h"
#include "itemreader.h"
#include "kabudb.h"
#include "pricelistupdate.h"
#include "scanwork.h"
#include "testenv.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace PriceListUpdate;

namespace {

// Reads the bytes as UTF-8 explicitly, so the Japanese literals below compare equal to the text
// the parser returns.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The fixture page as the import reads it: decoded, item by item, then cleaned.
QString fixturePage()
{
    // The steps run in the import's order: the code page 932 bytes are decoded first, the decoded
    // items are joined next, and the page is cleaned last.
    const QByteArray bytes = fileBytes(TestEnv::fixture(QStringLiteral("history/list_11_0050_1.html")));
    return clsList::cleanPage(ItemReader::joined(CodePage932::decode(bytes)));
}

// The page list always has one entry per slot, and unused slots hold "Nothing". Filtering those
// out leaves only the codes that an import would fetch, still in slot order.
QStringList fetched(const clsList &list)
{
    QStringList codes;
    for (const QString &p : list.pageList())
        if (p != QLatin1String("Nothing"))
            codes << p;
    return codes;
}

} // namespace

// QtTest runs these slots in their declared order. The parser tests need no database, while each
// storing test opens its own through Db, so no state passes from one test to the next.
class TestClsList : public QObject
{
    Q_OBJECT
private slots:
    void marketTables_data();
    void marketTables();
    void pageListFollowsSlotsOnlyThroughInitUrl();
    void addressOfAPage();
    void parsesTheFixturePage();
    void cellReader_data();
    void cellReader();
    void tableEndLookAhead();
    void industryNumbers();
    void importFetchesEveryPageAndStopsAtAFailure();
    void hostilePageIsParsedQuickly();

    void changeRate_data();
    void changeRate();
    void storesRowsWithEveryColumnAndDropsDuplicates();
    void rowsThatFailCountAsFailures();
    void unreadCellsAreStoredAsEmptyText();
    void missingYearTableIsMadeFirst();
};

void TestClsList::marketTables_data()
{
    QTest::addColumn<int>("market"); // 0 = a new object
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The market number only selects a branch of the switch below. Going by these rows, 0 calls
    // subSetDefault and gets the 11_ codes, while 5 calls SetDefaultT and gets the 91_ codes.
    QTest::newRow("Tokyo 1") << 0 << 50 << "11_0050_1" << "11_9A02_1";
    QTest::newRow("Tokyo 2") << 2 << 35 << "12_0050_1" << "12_9A01_1";
    QTest::newRow("Osaka 1") << 3 << 39 << "21_0050_1" << "21_9050_1";
    QTest::newRow("Osaka 2") << 4 << 28 << "22_1050_1" << "22_9050_1";
    QTest::newRow("OTC") << 5 << 40 << "91_0050_1" << "91_9050_3";
    QTest::newRow("Mothers") << 6 << 1 << "17_9A00_1" << "17_9A00_1";
    QTest::newRow("Nasdaq") << 7 << 1 << "A1_9A00_1" << "A1_9A00_1";
}

void TestClsList::marketTables()
{
    QFETCH(int, market);
    QFETCH(int, pages);
    QFETCH(QString, first);
    QFETCH(QString, last);
    clsList list;
    // Load another market first: nothing of it may stay behind.
    list.SetDefaultT();
    list.Init_URL();
    // Row 5 reloads the market that the list already holds, so for that row the check shows only
    // that a repeated load gives the same result.
    switch (market) {
    case 0: list.subSetDefault(); break;
    case 2: list.SetDefault2(); break;
    case 3: list.SetDefaultO1(); break;
    case 4: list.SetDefaultO2(); break;
    case 5: list.SetDefaultT(); break;
    case 6: list.SetDefaultTM(); break;
    case 7: list.SetDefaultNas(); break;
    }
    // Init_URL runs again because the page list is rebuilt from the slots only here, as
    // pageListFollowsSlotsOnlyThroughInitUrl shows.
    list.Init_URL();
    // The slot count is fixed at 53 for every market, so a market with fewer pages leaves the
    // remaining slots as "Nothing".
    QCOMPARE(list.pageList().size(), 53);
    const QStringList codes = fetched(list);
    QCOMPARE(codes.size(), pages);
    QCOMPARE(codes.first(), first);
    QCOMPARE(codes.last(), last);
    // A code such as "11_0050_1" is nine characters: the two-character market prefix, an
    // underscore, four characters, an underscore and one page digit.
    const QString id = first.left(2);
    for (const QString &c : codes) {
        QCOMPARE(c.size(), 9);
        QVERIFY2(c.startsWith(id + QLatin1Char('_')), qPrintable(c));
        QVERIFY(!c.contains(QLatin1Char(' ')));
    }
    // A single-page market's code sits in slot 48, not in the first slot. That is the slot whose
    // industry number GetGyouID(48) gives as "28".
    if (pages == 1)
        QCOMPARE(list.pageList().at(48), first);
    if (market == 4) {
        // A sector's second page, such as "22_6050_2", comes straight after its first page,
        // because codes follow slot order.
        QCOMPARE(codes.mid(0, 5), QStringList({"22_1050_1", "22_2050_1", "22_3050_1", "22_3100_1", "22_3150_1"}));
        QCOMPARE(codes.mid(codes.size() - 7),
                 QStringList({"22_6050_1", "22_6050_2", "22_6100_1", "22_7100_1", "22_7200_1", "22_8050_1", "22_9050_1"}));
    }
    if (market == 3) {
        // Two construction pages: the sector's third slot is empty.
        QCOMPARE(list.gKenset1, QStringLiteral("21_2050_1"));
        QCOMPARE(list.gKenset2, QStringLiteral("21_2050_2"));
        QCOMPARE(list.gKenset3, QStringLiteral("Nothing"));
    }
}

// Assigning to a slot, whether through SetDefaultNas or directly as with gSuisan below, leaves
// pageList unchanged until Init_URL rebuilds it.
void TestClsList::pageListFollowsSlotsOnlyThroughInitUrl()
{
    clsList list;
    list.SetDefaultNas();
    QCOMPARE(fetched(list).size(), 50); // still Tokyo's pages
    list.Init_URL();
    QCOMPARE(fetched(list), QStringList{"A1_9A00_1"});
    // After the rebuild the new code lands ahead of "A1_9A00_1", so the order of the list comes
    // from the slot order, not from assignment order.
    list.gSuisan = QStringLiteral("A1_0050_1");
    QCOMPARE(fetched(list).size(), 1);
    list.Init_URL();
    QCOMPARE(fetched(list), QStringList({"A1_0050_1", "A1_9A00_1"}));
}

void TestClsList::addressOfAPage()
{
    // The base address is set before the list is built and configured, so UrlHead starts with the
    // local address.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:8765");
    clsList list;
    list.SetDefaultO1();
    // The address is put together as head, then page code, then foot. For gKagaku2, that is
    // "21_3200_2" after the market's sj_code=21, and the page parameter is left empty.
    QCOMPARE(list.UrlHead + list.gKagaku2 + list.UrlFoot,
             QStringLiteral("http://127.0.0.1:8765/cgi-bin/stock/board.cgi?sj_code=21&type=21_3200_2&page="));
    // Unsetting the variable keeps later tests on the default base address.
    qunsetenv("KABRELO_NET_BASE");
}

void TestClsList::parsesTheFixturePage()
{
    clsList list;
    // Page index 0 makes every row's industry number "1", which is what GetGyouID(0) returns.
    list.setCurrentPage(0);
    list.SetListData(fixturePage());
    // INDEX is the index of the last parsed row, so three rows give 2, and an empty list gives -1.
    QCOMPARE(list.INDEX, 2); // the advertisement after the table is never read
    struct Expect
    {
        const char *fields[15];
    };
    // The fields of each row are in the same order as the getter calls below, from the stock code
    // through to the industry number.
    const Expect rows[] = {
        {{"1301", "極洋", "50", "280", "285", "278", "283", "+3", "1234000", "", "300", "03/01", "250", "04/28", "1"}},
        // The page's 0x817C reads as the full-width minus that stored rows hold.
        {{"1332", "日本水産", "50", "－", "－", "－", "512", "", "0", "権", "600", "01/10", "480", "05/02", "1"}},
        {{"1379", "ホクト", "50", "500", "515", "498", "510", "+10", "45600", "", "2400", "12/01", "1980", "02/14", "1"}},
    };
    for (int i = 0; i < 3; ++i) {
        const QStringList got{list.pSCode(i),    list.pName(i),     list.pGakumen(i), list.pSttPrice(i),
                              list.pHiPrice(i),  list.pLowPrice(i), list.pEndPrice(i), list.pYesterday(i),
                              list.pStock(i),    list.pKenri(i),    list.pYhi(i),      list.pYhmd(i),
                              list.pYli(i),      list.pYlmd(i),     list.pGyouID(i)};
        QStringList want;
        for (const char *f : rows[i].fields)
            want << u(f);
        QCOMPARE(got, want);
    }
    // Indexes outside 0..INDEX, whether above or below, return the "Nothing" marker rather than
    // failing.
    QCOMPARE(list.pSCode(3), QStringLiteral("Nothing"));
    QCOMPARE(list.pSCode(-1), QStringLiteral("Nothing"));
    list.Clear();
    QCOMPARE(list.INDEX, -1);
    QCOMPARE(list.pName(0), QStringLiteral("Nothing"));
}

void TestClsList::cellReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numberSearch");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("endsAt"); // -1: position unchanged
    // In "<TD>abc</TD>" the text sits at positions 4 to 6, so 7 is the '<' of the closing tag. The
    // position ends on the tag that follows the text, not past it.
    QTest::newRow("plain") << "<TD>abc</TD>" << false << "abc" << 7;
    QTest::newRow("lower case, attributes") << "<tdalign=right>12</td>" << false << "12" << 17;
    QTest::newRow("tags in front") << "<TD><A><B>7203</B></A></TD>" << false << "7203" << 14;
    QTest::newRow("BIG opens a cell") << "<BIG>x</BIG>" << false << "x" << 6;
    QTest::newRow("TH is passed over") << "<TH>h</TH><TD>d</TD>" << false << "d" << 15;
    // An empty cell is still a cell. Reading stops on its closing tag at 4 and does not move on to
    // the 9.
    QTest::newRow("empty cell stays empty") << "<TD></TD><TD>9</TD>" << false << "" << 4;
    QTest::newRow("no cell") << "<TR><TH>x</TH>" << false << "" << -1;
    // The number search drops the leading '*' and returns only the digits, which end just before
    // "</TD>" at 9.
    QTest::newRow("mark before a code") << "<TD>*1332</TD>" << true << "1332" << 9;
    // With the number search on, the text cell and the empty cell are skipped. "1301" sits at
    // positions 24 to 27, so the position ends at 28.
    QTest::newRow("text cells passed over") << "<TD>業種</TD><TD></TD><TD>1301</TD>" << true << "1301" << 28;
    // When no number is found at all, the value -2 leaves the final position unchecked.
    QTest::newRow("no number at all") << "<TD>業種</TD><TD>x</TD>" << true << "" << -2;
}

void TestClsList::cellReader()
{
    QFETCH(QString, text);
    QFETCH(bool, numberSearch);
    QFETCH(QString, cell);
    QFETCH(int, endsAt);
    // GetTdText advances p in place, and that is why the test can compare it afterwards.
    qsizetype p = 0;
    QCOMPARE(clsList::GetTdText(text, p, numberSearch), cell);
    if (endsAt >= 0)
        QCOMPARE(p, qsizetype(endsAt));
    else if (endsAt == -1)
        QCOMPARE(p, qsizetype(0));
}

void TestClsList::tableEndLookAhead()
{
    const QString near = QStringLiteral("</TD></TR></TABLE>");
    // True means "</TABLE>" comes before any further "<TR>", so the current row is the last one in
    // the table. The tag match ignores case, as the next line shows.
    QVERIFY(clsList::CheckRowEnd(near, 0));
    QVERIFY(clsList::CheckRowEnd(QStringLiteral("</TD></tr></table>"), 0));
    QVERIFY(!clsList::CheckRowEnd(QStringLiteral("</TD></TR><TR><TD>1</TD></TR></TABLE>"), 0));
    // "</TABLE>" beginning at the 121st position still counts; one further does not.
    QVERIFY(clsList::CheckRowEnd(QString(120, QLatin1Char('x')) + QStringLiteral("</TABLE>"), 0));
    // The look-ahead is bounded. With 120 filler characters "</TABLE>" starts at index 120 and is
    // found, but with 121 it starts at index 121 and is not.
    QVERIFY(!clsList::CheckRowEnd(QString(121, QLatin1Char('x')) + QStringLiteral("</TABLE>"), 0));
    // A row tag with attributes is no "<TR>".
    QVERIFY(clsList::CheckRowEnd(QStringLiteral("<TRclass=a></TABLE>"), 0));
}

void TestClsList::industryNumbers()
{
    // The index-to-number mapping is not in order: 29 gives 18, 30 gives 27 and 31 gives 22, and
    // 36 and 41 share 19. Indexes 53 and -1, which are outside the table, give an empty string.
    const QList<QPair<int, QString>> cases = {{0, "1"},   {4, "3"},   {13, "7"},  {29, "18"}, {30, "27"},
                                              {31, "22"}, {35, "26"}, {36, "19"}, {41, "19"}, {46, "20"},
                                              {47, "21"}, {48, "28"}, {51, "29"}, {52, "30"}, {53, ""}, {-1, ""}};
    for (const auto &c : cases)
        QCOMPARE(clsList::GetGyouID(c.first), c.second);
}

void TestClsList::importFetchesEveryPageAndStopsAtAFailure()
{
    clsList list;
    list.SetDefaultTM();
    list.Init_URL();
    QStringList asked, shown;
    // Status gets one message per page that is fetched, built from the page code.
    list.status = [&](const QString &t) { shown << t; };
    // Replacing fetchPage keeps the import off the network. The callback reports success through
    // *ok and returns the page text.
    list.fetchPage = [&](const QString &address, bool *ok) {
        asked << address;
        *ok = true;
        return QStringLiteral("<TABLE><TR><TD>4751</TD><TD>サイバー</TD></TR></TABLE>");
    };
    QVERIFY(list.Import_Stock());
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().endsWith(QStringLiteral("/cgi-bin/stock/board.cgi?sj_code=17&type=17_9A00_1&page=")));
    QCOMPARE(shown, QStringList{u("17_9A00_1を取得・更新中です。")});
    QCOMPARE(list.INDEX, 0);
    // The Mothers code occupies slot 48, so its row takes GetGyouID(48), which is "28".
    QCOMPARE(list.pGyouID(0), QStringLiteral("28"));

    // Tokyo: the third page fails; nothing after it is fetched, and the
    // entries of the first two stay readable.
    list.subSetDefault();
    list.Init_URL();
    asked.clear();
    list.fetchPage = [&](const QString &address, bool *ok) {
        asked << address;
        *ok = asked.size() < 3;
        return QStringLiteral("<TD>%1</TD>").arg(1000 + asked.size());
    };
    QVERIFY(!list.Import_Stock());
    // The third request is the last one: the failure ends the loop before any fourth page is asked
    // for.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(list.INDEX, 1);
    // A page without any cell adds nothing, and the next page is still read.
    list.fetchPage = [&](const QString &, bool *ok) {
        *ok = true;
        return QString();
    };
    // INDEX falls from 1 to -1 even though every fetch reports success, so the rows from the
    // previous run do not carry over into a new import.
    QVERIFY(!list.Import_Stock());
    QCOMPARE(list.INDEX, -1);
}

void TestClsList::hostilePageIsParsedQuickly()
{
    // Five megabytes of one text cell without a number, then of empty cells,
    // then a cell of signs: each character is looked at a few times at most,
    // where a walk back over the page for each cell would take millions.
    QString cells;
    // This builds 300,000 cells of ten characters each, 3,000,000 characters in all.
    for (int i = 0; i < 300'000; ++i)
        cells += QStringLiteral("<TD>1</TD>");
    // The first page is 4 + 5,000,000 + 5 = 5,000,009 characters long, which allows a budget of
    // 40,000,072 counted scan steps.
    const QString pages[] = {QStringLiteral("<TD>") + QString(5'000'000, QChar(0x3042)) + QStringLiteral("</TD>"), cells,
                             QStringLiteral("<TD>x") + QString(2'000'000, QLatin1Char('-')) + QStringLiteral("</TD>")};
    for (const QString &page : pages) {
        clsList list;
        // The counter is reset for each page, so each page's total is measured against its own
        // size alone.
        ScanWork::reset();
        list.SetListData(page);
        QVERIFY2(ScanWork::total() <= 8 * page.size(),
                 qPrintable(QStringLiteral("%1 for %2").arg(ScanWork::total()).arg(page.size())));
    }
}

void TestClsList::changeRate_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("close");
    QTest::addColumn<float>("rate");
    // The rate is change divided by the previous close, which is close minus change, times 100.
    // For example, +10 on 510 gives 10 / 500 = 2%, and +3 on 283 gives 3 / 280, which is 1.07 to
    // two places.
    QTest::newRow("+10 on 510") << "+10" << "510" << 2.0f;
    QTest::newRow("-15 on 485") << "-15" << "485" << -3.0f;
    QTest::newRow("+3 on 283") << "+3" << "283" << 1.07f;
    QTest::newRow("empty change") << "" << "500" << 0.0f;
    QTest::newRow("close not a number") << "+10" << u("－") << 0.0f;
    // A close of 10 with a change of +10 leaves a previous close of 0, which yields 0 instead of a
    // division by zero.
    QTest::newRow("no previous close") << "+10" << "10" << 0.0f;
}

void TestClsList::changeRate()
{
    QFETCH(QString, change);
    QFETCH(QString, close);
    QFETCH(float, rate);
    QCOMPARE(listChangeRate(change, close), rate);
}

namespace {
// Db fixes the clock at 18:00 on the given day, opens a fresh copy of the delivered database and
// runs upkeep for that day. Any failure ends the whole run through qFatal.
struct Db
{
    TestEnv env;
    Db(const QDate &today)
    {
        Clock::setFixed(QDateTime(today, QTime(18, 0)));
        QString error;
        if (!KabuDatabase::open(env.installDeliveredDb(), &error) || !KabuDatabase::upkeep(KabuDB(), today, &error))
            qFatal("%s", qPrintable(error));
    }
    // Closing comes before the clock reset so that the next test starts with no open database and
    // the real clock.
    ~Db()
    {
        KabuDatabase::close();
        Clock::reset();
    }
};

// The table name is pasted into the SQL text, and only the code is bound. The first matching row
// comes back as a column-to-value map, and the map is empty when there is no row or the query
// fails.
QVariantMap priceRow(const QString &table, const QString &code)
{
    QSqlQuery q(KabuDB());
    QVariantMap m;
    if (Database::exec(q, QStringLiteral("SELECT * FROM %1 WHERE Scode = ?").arg(table), {code}) && q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), r.value(i));
    }
    return m;
}
} // namespace

void TestClsList::storesRowsWithEveryColumnAndDropsDuplicates()
{
    Db db(QDate(2026, 12, 9));
    clsList list;
    list.setCurrentPage(0);
    list.SetListData(fixturePage());
    // SaveListData writes to the table of the given date's year and reports how many rows it
    // stored and how many failed.
    ListSaveResult r = SaveListData(KabuDB(), list, QStringLiteral("1"), QDate(2026, 12, 9));
    QCOMPARE(r.stored, 3);
    QCOMPARE(r.failed, 0);

    const QVariantMap a = priceRow(QStringLiteral("PRICE_LIST2026"), QStringLiteral("1301"));
    // The date is stored as ISO text, which is why later queries can match YMD against a literal
    // such as '2026-12-08'.
    QCOMPARE(a.value("YMD").toString(), QStringLiteral("2026-12-09"));
    QCOMPARE(a.value("Name").toString(), u("極洋"));
    QCOMPARE(a.value("Market").toString(), QStringLiteral("1"));
    QCOMPARE(a.value("GyouID").toString(), QStringLiteral("1"));
    QCOMPARE(a.value("Gakumen").toString(), QStringLiteral("50"));
    QCOMPARE(a.value("Stt").toInt(), 280);
    QCOMPARE(a.value("Hi").toInt(), 285);
    QCOMPARE(a.value("Low").toInt(), 278);
    QCOMPARE(a.value("End").toInt(), 283);
    QCOMPARE(a.value("Yes").toString(), QStringLiteral("+3"));
    QCOMPARE(a.value("Stock").toInt(), 1234000);
    QCOMPARE(a.value("Kenri").toString(), QString());
    QCOMPARE(a.value("Yhi").toInt(), 300);
    QCOMPARE(a.value("Yhmd").toString(), QStringLiteral("03/01"));
    QCOMPARE(a.value("Yli").toInt(), 250);
    QCOMPARE(a.value("Ylmd").toString(), QStringLiteral("04/28"));
    // The stored rate is the one listChangeRate gives for +3 on 283.
    QCOMPARE(a.value("Ritu").toFloat(), 1.07f);

    // No trade: all four prices 0 although the close has one; an empty change is one blank.
    const QVariantMap b = priceRow(QStringLiteral("PRICE_LIST2026"), QStringLiteral("1332"));
    QCOMPARE(b.value("Stt").toInt(), 0);
    QCOMPARE(b.value("End").toInt(), 0);
    QCOMPARE(b.value("Yes").toString(), QStringLiteral(" "));
    QCOMPARE(b.value("Ritu").toFloat(), 0.0f);
    QCOMPARE(b.value("Kenri").toString(), u("権"));
    QCOMPARE(priceRow(QStringLiteral("PRICE_LIST2026"), QStringLiteral("1379")).value("Ritu").toFloat(), 2.0f);

    // The same day again (or another market listing the same stock) adds nothing.
    r = SaveListData(KabuDB(), list, QStringLiteral("12"), QDate(2026, 12, 9));
    QCOMPARE(r.stored, 0);
    QCOMPARE(r.failed, 0);
    // The row stored first is kept, so its market stays "1" even though the second save named
    // market "12".
    QCOMPARE(priceRow(QStringLiteral("PRICE_LIST2026"), QStringLiteral("1301")).value("Market").toString(),
             QStringLiteral("1"));
    // The registration date as typed in another form is stored in the one form.
    r = SaveListData(KabuDB(), list, QStringLiteral("1"), QDate(2026, 12, 8));
    // A different date stores all three rows again, so a row is only dropped when both its code
    // and its date are already present.
    QCOMPARE(r.stored, 3);
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026 WHERE YMD = '2026-12-08'"))
                 .toInt(),
             3);
}

void TestClsList::rowsThatFailCountAsFailures()
{
    Db db(QDate(2026, 12, 9));
    // A name longer than the table takes, and a volume beyond 32 bits.
    const QString cells = QStringLiteral("<TD>50</TD><TD>100</TD><TD>110</TD><TD>90</TD><TD>105</TD><TD></TD><TD>+5</TD>");
    clsList list;
    const QString tail = QStringLiteral("<TD></TD><TD>0</TD><TD></TD><TD>0</TD><TD></TD>");
    // The first row has a 51-character name and the second has the 11-digit volume 99999999999.
    // Only the third row is valid.
    list.SetListData(QStringLiteral("<TABLE><TR><TD>2001</TD><TD>%1</TD>%2<TD>1</TD>%3</TR>"
                                    "<TR><TD>2002</TD><TD>ok</TD>%2<TD>99999999999</TD>%3</TR>"
                                    "<TR><TD>2003</TD><TD>ok</TD>%2<TD>1</TD>%3</TR></TABLE>")
                         .arg(QString(51, QLatin1Char('x')), cells, tail));
    QCOMPARE(list.INDEX, 2);
    const ListSaveResult r = SaveListData(KabuDB(), list, QStringLiteral("1"), QDate(2026, 12, 9));
    QCOMPARE(r.stored, 1);
    // Failures are counted row by row, and a failing row does not stop the rows after it from
    // being stored.
    QCOMPARE(r.failed, 2);
    QCOMPARE(Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2026")).toInt(), 1);
    // Such a market is reported as failed, never as a success.
    QCOMPARE(publisherSummary({-1, 3, 0, 0, 0, 0, 0}),
             u("株価取込完了しました。\r\n東証1部-失敗\r\n東証2部-成功(取込数：3)\r\n大証1部-成功(取込数：0)\r\n"
               "大証2部-成功(取込数：0)\r\nマザース-成功(取込数：0)\r\nナスダック-成功(取込数：0)\r\n"
               "店頭-成功(取込数：0)"));
}

void TestClsList::unreadCellsAreStoredAsEmptyText()
{
    Db db(QDate(2026, 12, 9));
    // The page ends after the volume: the cells after it cannot be read.
    clsList list;
    list.SetListData(QStringLiteral("<TABLE><TR><TD>2001</TD><TD>ok</TD><TD>50</TD><TD>100</TD><TD>110</TD><TD>90</TD>"
                                    "<TD>105</TD><TD></TD><TD>+5</TD><TD>1000</TD></TR></TABLE>"));
    // The row parses with INDEX 0 even though its trailing cells are missing.
    QCOMPARE(list.INDEX, 0);
    QCOMPARE(SaveListData(KabuDB(), list, QStringLiteral("1"), QDate(2026, 12, 9)).stored, 1);
    const QVariantMap row = priceRow(QStringLiteral("PRICE_LIST2026"), QStringLiteral("2001"));
    for (const char *text : {"Kenri", "Yhmd", "Ylmd"}) {
        QVERIFY2(!row.value(text).isNull(), text);
        QCOMPARE(row.value(text).toString(), QString());
    }
    // The unread numeric columns hold 0, while the unread text columns above hold an empty string
    // rather than NULL.
    QCOMPARE(row.value("Yhi").toInt(), 0);
    QCOMPARE(row.value("Yli").toInt(), 0);
}

void TestClsList::missingYearTableIsMadeFirst()
{
    // An import on the 5th of January, before a restart made the new year's table.
    Db db(QDate(2026, 12, 30));
    Clock::setFixed(QDateTime(QDate(2027, 1, 5), QTime(18, 0)));
    QVERIFY(!Database::hasTable(KabuDB(), QStringLiteral("PRICE_LIST2027")));
    clsList list;
    list.SetListData(fixturePage());
    const ListSaveResult r = SaveListData(KabuDB(), list, QStringLiteral("1"), QDate(2027, 1, 5));
    QCOMPARE(r.stored, 3);
    QVERIFY(Database::hasTable(KabuDB(), QStringLiteral("PRICE_LIST2027")));
    // SaveListData creates the year's table together with its three indexes before it stores any
    // row into it.
    QCOMPARE(Database::indexes(KabuDB(), QStringLiteral("PRICE_LIST2027")).size(), 3);
}

// The macro provides a main that runs these tests without a GUI. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestClsList)
#include "test_clslist.moc"
