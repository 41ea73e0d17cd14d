// What a price board shows of a quote page, without a window: the first fill,
// the fundamentals, the refresh with its alerts and snapshot, the gradient
// and the chart picture's address.
#include "boardquote.h"
#include "clsexcite.h"
#include "codepage932.h"
#include "testenv.h"

#include <QtTest>

using Captions = QMap<QString, QString>;

namespace {

// Reads a fixture under quotes/ and decodes it as code page 932. The EUC-JP fixture goes through
// this same decode.
QString page(const QString &fixture)
{
    return CodePage932::decode(fileBytes(TestEnv::fixture(QStringLiteral("quotes/") + fixture)));
}

// Maps each box to its caption. A box written twice keeps the last caption.
QMap<QString, QString> captions(const BoardQuote::Writes &writes)
{
    QMap<QString, QString> m;
    for (const BoardQuote::Write &w : writes)
        m[w.box] = w.caption;
    return m;
}

// Gives the colour of the first write to a box, or nullopt when the box is never written.
std::optional<quint32> colourOf(const BoardQuote::Writes &writes, const QString &box)
{
    for (const BoardQuote::Write &w : writes)
        if (w.box == box)
            return w.colour;
    return std::nullopt;
}

// A one-stock page of the default portal with these label values (Shift-JIS layout).
QString stockPage(const QString &price, const QString &prevClose)
{
    // A null price or previous close leaves out that whole cell. An empty but non-null string
    // keeps the cell with an empty value, which refreshAlerts relies on.
    QString p = QStringLiteral("<html><body><table><tr>");
    if (!price.isNull())
        p += QStringLiteral("<td><small>取引値</small><br>15:00 <b>%1</b></td>").arg(price);
    if (!prevClose.isNull())
        p += QStringLiteral("<td><small>前日終値</small><br>%1</td>").arg(prevClose);
    p += QStringLiteral("<td><small>出来高</small><br>1,000</td></tr></table></body></html>");
    return p;
}

} // namespace

class TestBoardQuote : public QObject
{
    Q_OBJECT

private slots:
    // Both rows share the quote captions and differ only in the fundamentals: the Shift-JIS page
    // gives zeros wherever a value needs an EUC-JP unit cell.
    void firstFillOnBothEncodings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Captions>("expected");
        const QMap<QString, QString> quote{
            {"lblGen", "3,450"}, {"lblDek", "4,567,800"}, {"lblYes", "3,435"}, {"lblPluMai", "15(+0.4%)"},
            {"lblStt", "3,420"}, {"lblHig", "3,480"}, {"lblLow", "3,400"}, {"lblEnd", ""},
            {"lblKai", "3,440(特別)"}, {"lblYari", "3,450"}};
        QMap<QString, QString> sjis = quote;
        // Mode 3 values end only at an EUC-JP unit cell: a Shift-JIS page has none.
        sjis.insert({{"lblSTOCKS", "0株"}, {"lblTOTAL_PRICE", "0百万円"}, {"lblHPP", "0.81%"},
                     {"lblHAI", "0.00円"}, {"lblPER", "0.00倍"}, {"lblEPS", "0.00円"}, {"lblPBR", "0.00倍"},
                     {"lblBPS", "0.00円"}, {"lblYRO", "37.40%"}, {"lblROE", "11.20%"}, {"lblROA", "0.00%"},
                     {"lblAEPS", "226円"}, {"lblSEPS", "1,234百万円"}, {"lblGAK", "50円"}});
        QMap<QString, QString> euc = quote;
        euc.insert({{"lblSTOCKS", "3,609,997,492株"}, {"lblTOTAL_PRICE", "12,454,491百万円"}, {"lblHPP", "0.81%"},
                    {"lblHAI", "28.00円"}, {"lblPER", "15.32倍"}, {"lblEPS", "225.17円"}, {"lblPBR", "1.71倍"},
                    {"lblBPS", "2,017.73円"}, {"lblYRO", "37.40%"}, {"lblROE", "11.20%"}, {"lblROA", "4.10%"},
                    {"lblAEPS", "226円"}, {"lblSEPS", "1,234百万円"}, {"lblGAK", "50円"}});
        QTest::newRow("Shift-JIS: plain units stripped") << "stock_sjis.html" << sjis;
        QTest::newRow("EUC-JP: unit images cut") << "stock_euc.html" << euc;
    }

    void firstFillOnBothEncodings()
    {
        QFETCH(QString, file);
        QFETCH(Captions, expected);
        const BoardQuote::Fill f = BoardQuote::Get_StockValues(page(file), QStringLiteral("7203"));
        QVERIFY(f.complete);
        QCOMPARE(captions(f.writes), expected);
        // The change is +15, and a rise is painted 0xFF.
        QCOMPARE(colourOf(f.writes, "lblPluMai"), std::optional<quint32>(0xFF));
    }

    void fundamentalsRecord()
    {
        const BoardQuote::Shihyou s =
            BoardQuote::Get_Shihyou(page("stock_euc.html"), QStringLiteral("7203"), QStringLiteral("1,234"));
        QCOMPARE(s.value.SCODE, QStringLiteral("7203"));
        QCOMPARE(s.value.STOCKS.toDouble(), 3609997492.0);
        // Trace: 1,234 × 3,609,997,492 = 4,454,736,905,128, divided by 1e6 gives 4,454,736.905128,
        // which the expected value holds to four decimals.
        QCOMPARE(s.value.TOTAL_PRICE.toDouble(), 4454736.9051); // 1,234 / 1e6 * shares, in millions
        QCOMPARE(s.value.HPP, 0.81f);
        QCOMPARE(s.value.GAK, 50);
        QCOMPARE(s.value.SEPS.toDouble(), 1234.0);
        QCOMPARE(s.value.AEPS, 226.1);
        // An empty page changes nothing.
        const BoardQuote::Shihyou none = BoardQuote::Get_Shihyou(QStringLiteral("  "), QStringLiteral("7203"),
                                                                 QStringLiteral("1"));
        // A page that is only whitespace gives no writes and a default record with an empty code.
        QVERIFY(none.writes.isEmpty());
        QCOMPARE(none.value.SCODE, QString());
    }

    void changeCaptionAndStops_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("prevClose");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("change"); // empty: the box is not reached
        QTest::addColumn<quint32>("colour");
        // Traces: 1234 - 1200 = 34 and 34 / 1200 = 2.83% give "34(+2.8%)". 988 - 1000 = -12 gives
        // -1.2%. An empty price counts as 0, so 0 - 1200 gives -100.0%.
        QTest::newRow("rise") << "1,234" << "1,200" << true << "34(+2.8%)" << 0xFFu;
        QTest::newRow("fall") << "988" << "1,000" << true << "-12(-1.2%)" << 0xFF8080u;
        QTest::newRow("no previous close: the price stands for it") << "1,234" << QString() << true << "0(0.0%)"
                                                                    << 0xC000u;
        QTest::newRow("empty price") << QString() << "1,200" << true << "-1200(-100.0%)" << 0xFF8080u;
        // A previous close of 0 or a price that is not a number gives complete false, and the
        // change box is never written.
        QTest::newRow("a price against a previous close of 0 stops") << "1,234" << "0" << false << "" << 0u;
        QTest::newRow("a price that is no number stops") << "abc" << "1,000" << false << "" << 0u;
    }

    void changeCaptionAndStops()
    {
        QFETCH(QString, price);
        QFETCH(QString, prevClose);
        const BoardQuote::Fill f = BoardQuote::Get_StockValues(stockPage(price, prevClose), QStringLiteral("1001"));
        QTEST(f.complete, "complete");
        const QMap<QString, QString> c = captions(f.writes);
        QFETCH(QString, change);
        QCOMPARE(c.value("lblPluMai"), change);
        // The colour is read only when the box was written, since colourOf then has a value to
        // dereference.
        if (!change.isEmpty())
            QTEST(*colourOf(f.writes, "lblPluMai"), "colour");
        // A stopped fill reaches neither the open nor the fundamentals.
        QCOMPARE(c.contains("lblStt"), f.complete);
        QCOMPARE(c.contains("lblGAK"), f.complete);
    }

    void refreshAlerts_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("lowCondition");
        QTest::addColumn<int>("alerts");
        // A high level "+1500" against a price of 1,500 fires, because reaching the level counts.
        // A low level fires only when its condition slot lblUpDown[1] is non-empty.
        QTest::newRow("high level reached, equality counts") << "1,500" << "+1500" << "" << "lblUpDown"
                                                             << int(BoardQuote::HighAlert);
        QTest::newRow("a level of 0 is none") << "1,500" << "+0" << "" << "lblUpDown" << 0;
        QTest::newRow("low level reached") << "1,150" << "" << "-1200" << "lblUpDown" << int(BoardQuote::LowAlert);
        QTest::newRow("low level without a condition") << "1,150" << "" << "-1200" << "" << 0;
        QTest::newRow("both, low painted last") << "1,200" << "+1100" << "-1300" << "1"
                                                << int(BoardQuote::HighAlert | BoardQuote::LowAlert);
        QTest::newRow("neither") << "1,200" << "+1500" << "-1000" << "1" << 0;
        // An empty price is passed as QString(""), so the price cell is there but empty, and even
        // a +1 level does not fire.
        QTest::newRow("no price, no alert") << "" << "+1" << "-99999" << "1" << 0;
    }

    void refreshAlerts()
    {
        QFETCH(QString, price);
        BoardQuote::BoardState board;
        board.code = QStringLiteral("1001");
        // The board's previous price is 1,190, and every row's page sets the previous close to
        // 1,180.
        board.lblGen = QStringLiteral("1,190");
        QFETCH(QString, high);
        QFETCH(QString, low);
        board.lblCheck[0] = high;
        board.lblCheck[1] = low;
        board.lblUpDown[0] = QStringLiteral("lblUpDown");
        QFETCH(QString, lowCondition);
        board.lblUpDown[1] = lowCondition;
        const BoardQuote::Refresh r =
            BoardQuote::Update_PriceBord(board, stockPage(price.isEmpty() ? QString("") : price, "1,180"), nullptr);
        QTEST(r.alerts, "alerts");
    }

    void refreshSnapshot()
    {
        BoardQuote::BoardState board;
        board.code = QStringLiteral("7203");
        // A board without a price: the new price stands for the previous one.
        BoardQuote::Refresh r = BoardQuote::Update_PriceBord(board, page("stock_euc.html"), nullptr);
        QVERIFY(r.complete);
        QCOMPARE(r.snapshot.code, QStringLiteral("7203"));
        QCOMPARE(r.snapshot.prevPrice, 3450);
        QCOMPARE(r.snapshot.price, 3450);
        QCOMPARE(r.snapshot.prevClose, 3435);
        QCOMPARE(r.snapshot.volume, 4567800);
        QCOMPARE(r.snapshot.bid, QStringLiteral("3,440(特別)"));
        QCOMPARE(r.snapshot.changePercent, 0.4f);
        QVERIFY(r.snapshot.fundamentals);
        QCOMPARE(r.snapshot.fundamentals->GAK, 50);

        // With lblGen at 3,400, the next refresh reports 3,400 as prevPrice and the page's 3,450
        // as price.
        board.lblGen = QStringLiteral("3,400");
        r = BoardQuote::Update_PriceBord(board, page("stock_sjis.html"), nullptr);
        QCOMPARE(r.snapshot.prevPrice, 3400);
        QCOMPARE(r.snapshot.price, 3450);
    }

    void refreshThroughAPortalClass()
    {
        clsExcite excite;
        BoardQuote::BoardState board;
        board.code = QStringLiteral("7203");
        board.lblKai = QStringLiteral("kept bid");
        // Through the portal class, the previous close is shown ungrouped ("3435"). The bid and
        // fundamentals boxes are not written, so the snapshot keeps the board's own lblKai.
        BoardQuote::Refresh r = BoardQuote::Update_PriceBord(board, page("excite.html"), &excite);
        QVERIFY(r.complete);
        const QMap<QString, QString> c = captions(r.writes);
        QCOMPARE(c.value("lblGen"), QStringLiteral("3,450"));
        QCOMPARE(c.value("lblYes"), QStringLiteral("3435"));
        QCOMPARE(c.value("lblPluMai"), QStringLiteral("15(+0.4%)"));
        QVERIFY(!c.contains("lblKai"));
        QVERIFY(!c.contains("lblSTOCKS"));
        QCOMPARE(r.snapshot.bid, QStringLiteral("kept bid"));
        // No fundamentals: the stock's stored ones stay.
        QVERIFY(!r.snapshot.fundamentals);

        // A page without the stock shows and stores nothing, whatever the
        // shared object held before.
        board.code = QStringLiteral("9984");
        r = BoardQuote::Update_PriceBord(board, page("excite.html"), &excite);
        QVERIFY(!r.complete);
        QVERIFY(r.writes.isEmpty());
        // The code is set directly on the shared object, and the page still lacks 9984, so the
        // fill must be empty.
        excite.eSCode = QStringLiteral("9984");
        const BoardQuote::Fill f = BoardQuote::Get_StockValues_Excite(excite, page("excite.html"));
        QVERIFY(!f.complete);
        QVERIFY(f.writes.isEmpty());
    }

    void gradientFollowsTheRootOfTheHeight()
    {
        const QVector<BoardQuote::GradientLine> high = BoardQuote::alertGradient(2000, true);
        QCOMPARE(high.size(), 2001);
        QCOMPARE(high.first().y, 0.0f);
        QCOMPARE(high.first().colour, 0xFFu);              // red
        QCOMPARE(high.last().y, 2000.0f);
        QCOMPARE(high.at(1000).y, 500.0f);                 // i * i / H
        // Line i carries the colour computed after line i - 1.
        QCOMPARE(high.at(1001).colour, 128u | (128u << 16)); // f = 0.5: red 127.5 and blue 127.5 round to even
        QCOMPARE(high.last().colour, 255u << 16);
        const QVector<BoardQuote::GradientLine> low = BoardQuote::alertGradient(2000, false);
        QCOMPARE(low.first().colour, 0xFF0000u);           // blue
    }

    // The suffix follows plase and market. Market 4 gives ".q" before plase is looked at, plase 2
    // with market 3 gives ".j", and a pair that matches nothing falls back to ".t". The folder is
    // the code's first digit.
    void chartPictureAddress_data()
    {
        QTest::addColumn<QString>("plase");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("path");
        QTest::newRow("Tokyo") << "1" << "1" << "/chart/3m/7/7203.t.gif";
        QTest::newRow("over the counter comes first") << "1" << "4" << "/chart/3m/7/7203.q.gif";
        QTest::newRow("Osaka, Nasdaq Japan") << "2" << "3" << "/chart/3m/7/7203.j.gif";
        QTest::newRow("Osaka") << "2" << "1" << "/chart/3m/7/7203.o.gif";
        QTest::newRow("Nagoya") << "3" << "2" << "/chart/3m/7/7203.n.gif";
        QTest::newRow("Fukuoka") << "8" << "1" << "/chart/3m/7/7203.f.gif";
        QTest::newRow("none") << "9" << "5" << "/chart/3m/7/7203.t.gif";
    }

    void chartPictureAddress()
    {
        QFETCH(QString, plase);
        QFETCH(QString, market);
        QFETCH(QString, path);
        // The prefix is the KABRELO_NET_BASE that main sets.
        QCOMPARE(BoardQuote::chartImageAddress("7203", plase, market), QStringLiteral("http://127.0.0.1:9") + path);
    }

    void numberFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("text");
        // 2017.734 with two decimals and grouping gives "2,017.73". 1.125 rounds half away from
        // zero to "1.13".
        QTest::newRow("#,##0") << 12340.0 << 0 << true << "12,340";
        QTest::newRow("#,##0.00") << 2017.734 << 2 << true << "2,017.73";
        QTest::newRow("0.00 half away from zero") << 1.125 << 2 << false << "1.13";
        QTest::newRow("negative") << -1234567.0 << 0 << true << "-1,234,567";
        QTest::newRow("zero") << 0.0 << 2 << false << "0.00";
    }

    void numberFormats()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, grouped);
        QTEST(BoardQuote::formatNumber(value, decimals, grouped), "text");
    }
};

int main(int argc, char *argv[])
{
    // Set before the application object is made and before any test runs, so built-in addresses
    // point to port 9 on this machine. A QCoreApplication is enough, because no window is made.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    QCoreApplication app(argc, argv);
    TestBoardQuote test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_boardquote.moc"
