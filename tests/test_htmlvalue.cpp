/*
 * Tests that Get_HtmlValue takes a value out of HTML text: it finds a label, or the label's image
 * (the label's EUC-JP bytes read as code page 932), and returns the text between the marker after
 * it and the closing marker. Fixture pages in both encodings check every label. Short hand-built
 * texts check which marker is chosen, the modes, the position that is read and moved, and the
 * bounds. Texts with made-up labels check which of label and image is used when both appear.
 * Fixtures are always decoded as code page 932, so an EUC-JP page reaches the parser already
 * garbled, in the form the images expect.
 */
#include "codepage932.h"
#include "htmlvalue.h"
#include "pagelabels.h"
#include "pagetext.h"
#include "testenv.h"

#include <QtTest>

namespace {

// The label's bytes as an EUC-JP page carries them.
QString page(const char *fixture)
{
    // Fixtures live under the quotes folder; whatever their real encoding, their bytes go through
    // the one decoder, as a page's bytes do.
    return CodePage932::decode(fileBytes(TestEnv::fixture(QStringLiteral("quotes/") + QLatin1String(fixture))));
}

// The literals in this file are UTF-8 source text.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// QtTest runs each slot that has a _data twin once per row of the table that twin builds.
class TestHtmlValue : public QObject
{
    Q_OBJECT
private slots:
    void everyImageIsTheLabelsEucBytesReadAsCodePage932();
    void oneStockPageOnBothEncodings_data();
    void oneStockPageOnBothEncodings();
    void markerRules_data();
    void markerRules();
    void nikkeiLastTrade();
    void labelOrImageWhicheverStandsFirst_data();
    void labelOrImageWhicheverStandsFirst();
};

void TestHtmlValue::everyImageIsTheLabelsEucBytesReadAsCodePage932()
{
    // For each label the stored lengths must match the texts. The image must equal the label's
    // EUC-JP bytes, decoded and cut to imageLength.
    for (Label which : PageLabels::all()) {
        const PageLabel &l = PageLabels::get(which);
        QCOMPARE(l.label.size(), l.labelLength);
        // BatchBlock is found by its label alone, so its image stays empty.
        if (which == Label::BatchBlock) {
            QVERIFY(l.image.isEmpty()); // never matches
            continue;
        }
        // "Last Trade" carries the image of 取引値; 純資産利益率 that of 総資産利益率.
        QString source = l.label;
        if (which == Label::LastTrade)
            source = u("取引値");
        else if (which == Label::Roa)
            source = u("総資産利益率");
        const QByteArray bytes = eucJp(source);
        // An empty result means the label could not be encoded as EUC-JP.
        QVERIFY2(!bytes.isEmpty(), qPrintable(l.label));
        // The appended '<' gives a trailing byte the same neighbour it has on a page, where a tag
        // follows the label. That is how the volume image comes to end with the tag's '<'.
        const QString image = CodePage932::decode(bytes + '<').left(l.imageLength);
        QCOMPARE(l.image.size(), l.imageLength);
        QVERIFY2(image == l.image, qPrintable(l.label));
    }
    // The special-quote mark, the unit cells of mode 3, the units that the parsers cut.
    QVERIFY(CodePage932::decode(eucJp(u("(特別)"))).endsWith(PageLabels::specialQuoteImageTail()));
    // These decoded unit cells are the ends that mode 3 and the positioned form cut a value at.
    QCOMPARE(CodePage932::decode(eucJp(u("株</td>"))), u("ｳ・/td>"));
    QCOMPARE(CodePage932::decode(eucJp(u("円</td>"))), u("ｱﾟ</td>"));
    QCOMPARE(CodePage932::decode(eucJp(u("倍</td>"))), u("ﾇﾜ</td>"));
    // Only the length is checked for this unit.
    QCOMPARE(CodePage932::decode(eucJp(u("百万円"))).size(), 5);
}

void TestHtmlValue::oneStockPageOnBothEncodings_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("shiftJis");
    QTest::addColumn<QString>("euc");
    // Each row holds a label with the value expected from the Shift-JIS page and from the EUC-JP
    // page. An empty expectation means the value is not found.
    const auto row = [](const char *name, Label l, const char *sjis, const char *euc) {
        QTest::newRow(name) << int(l) << u(sjis) << u(euc);
    };
    row("price opens at <B> only", Label::Price, "3,450", "3,450");
    row("previous close", Label::PreviousClose, "3,435", "3,435");
    row("volume (image eats its tag's <)", Label::Volume, "4,567,800", "4,567,800");
    row("open", Label::Open, "3,420", "3,420");
    row("high", Label::High, "3,480", "3,480");
    row("low", Label::Low, "3,400", "3,400");
    row("special bid", Label::Bid, "3,440(特別)", "3,440(ﾆﾃﾊﾌ)");
    row("ask", Label::Ask, "3,450", "3,450");
    // On the Shift-JIS page the unit cell never matches its image, so mode 3 finds no end and
    // returns empty.
    row("mode 3 shares: unit cell ends only on EUC-JP", Label::SharesIssued, "", "3,609,997,492");
    row("mode 3 yen", Label::DividendPerShare, "", "28.00");
    row("mode 3 times", Label::Per, "", "15.32");
    row("mode 3 eps", Label::Eps, "", "225.17");
    row("mode 3 pbr", Label::Pbr, "", "1.71");
    row("mode 3 bps", Label::Bps, "", "2,017.73");
    row("yield keeps its %", Label::DividendYield, "0.81%", "0.81%");
    row("equity ratio", Label::EquityRatio, "37.4%", "37.4%");
    row("roe", Label::Roe, "11.2%", "11.2%");
    // Roa's image is taken from a different label, so only the EUC-JP page, which carries that
    // label, gives a value.
    row("roa: the page says 総資産利益率", Label::Roa, "", "4.1%");
    row("adjusted eps keeps its unit", Label::AdjustedEps, "226.1円", "226.1ｱﾟ");
    row("split source", Label::SplitSource, "1,234百万円", "1,234ﾉｴﾋ・ﾟ");
    row("par value", Label::ParValue, "50円", "50ｱﾟ");
}

void TestHtmlValue::oneStockPageOnBothEncodings()
{
    QFETCH(int, label);
    QFETCH(QString, shiftJis);
    QFETCH(QString, euc);
    const PageLabel &l = PageLabels::get(Label(label));
    // The same PageLabel is used on both pages through the whole-page form.
    QCOMPARE(Get_HtmlValue(page("stock_sjis.html"), l), shiftJis);
    QCOMPARE(Get_HtmlValue(page("stock_euc.html"), l), euc);
}

void TestHtmlValue::markerRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("from");     // positioned form; 0 = the whole-page form
    QTest::addColumn<int>("end");      // positioned form's block end, 0 = none
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("position"); // after the call; -1 = unchanged
    // Fifty characters of padding put the price label at 51, so mode 2 can step back 49 without
    // leaving the text.
    const QString pad(50, QLatin1Char('x'));
    // The hundred dots keep the first 始値 more than 100 characters from any marker.
    const QString hundred(100, QLatin1Char('.'));

    QTest::newRow("earlier <BR> wins over <B>")
        << u("出来高<BR>\n1,000<B>x</B>") << int(Label::Volume) << 0 << 0 << 0 << u("1,000<B>x") << -1;
    // Positions are 1-based. The label starts at 51, the <B> at 64 and the value 1,234 at 67, so p
    // ends at 72, where </B> begins.
    QTest::newRow("price ignores <BR>")
        << pad + u("取引値<BR>\n12:34<B>1,234</B>") << int(Label::Price) << 0 << 1 << 0 << u("1,234") << 72;
    // Mode 2 returns the time before <B>, and p becomes 64 - 49 = 15.
    QTest::newRow("mode 2 gives the time, steps back 49")
        << pad + u("取引値<BR>\n12:34<B>1,234</B>") << int(Label::Price) << 2 << 1 << 0 << u("12:34") << 15;
    // Starting again from 15 finds the same label and price as the row starting from 1.
    QTest::newRow("after mode 2 the price label is found again")
        << pad + u("取引値<BR>\n12:34<B>1,234</B>") << int(Label::Price) << 0 << 15 << 0 << u("1,234") << 72;
    QTest::newRow("EUC image found as the label")
        << u("ｼ隹愑ﾍ</small><br>\n15:00<b>3,450</b>") << int(Label::Price) << 0 << 0 << 0 << u("3,450") << -1;
    QTest::newRow("lower-case markers") << u("始値<br>\n5</td>") << int(Label::Open) << 0 << 0 << 0 << u("5") << -1;
    QTest::newRow("mode 3 value ends before its unit cell")
        << u("発行済株式数<B>1,000ｳ・/td>") << int(Label::SharesIssued) << 3 << 0 << 0 << u("1,000") << -1;
    QTest::newRow("mode 3 on a Shift-JIS unit finds no end")
        << u("発行済株式数<B>1,000株</td>") << int(Label::SharesIssued) << 3 << 0 << 0 << QString() << -1;
    // The label starts at 1 and the dots run from 6. A closing marker at 102 is not found; the
    // next row's at 101 is.
    QTest::newRow("closing marker 101 characters on")
        << u("始値<B>") + QString(96, QLatin1Char('.')) + u("</B>") << int(Label::Open) << 0 << 1 << 0 << QString()
        << -1;
    QTest::newRow("closing marker 100 characters on")
        << u("始値<B>") + QString(95, QLatin1Char('.')) + u("</B>") << int(Label::Open) << 0 << 1 << 0
        << QString(95, QLatin1Char('.')) << 101;
    QTest::newRow("</td> between label and value")
        << u("前日終値</td><td><b>3,435</b></td>") << int(Label::PreviousClose) << 0 << 1 << 0 << QString() << -1;
    // Only the first 始値 is tried. It has no marker within reach, so the later one is never read.
    QTest::newRow("first occurrence only")
        << u("始値") + hundred + u("始値<B>5</B>") << int(Label::Open) << 0 << 1 << 0 << QString() << -1;
    QTest::newRow("label before its image") << u("始値<B>1</B>ｻﾏﾃﾍ<B>2</B>") << int(Label::Open) << 0 << 1 << 0
                                            << u("1") << 7;
    QTest::newRow("image before the label") << u("ｻﾏﾃﾍ<B>1</B>始値<B>2</B>") << int(Label::Open) << 0 << 1 << 0
                                            << u("1") << 9;
    QTest::newRow("position past the end") << u("始値<B>5</B>") << int(Label::Open) << 0 << 40 << 0 << QString()
                                           << -1;
    QTest::newRow("position before the start") << u("始値<B>5</B>") << int(Label::Open) << 0 << -3 << 0 << QString()
                                               << -1;
    // Even an empty value moves p, here to the </B> at 6.
    QTest::newRow("empty value moves the position")
        << u("始値<B></B>") << int(Label::Open) << 0 << 1 << 0 << QString() << 6;
    QTest::newRow("positioned generic also ends at the share unit")
        << u("始値<B>5ｳ・/td></B>") << int(Label::Open) << 0 << 1 << 0 << u("5") << 7;
    QTest::newRow("whole-page generic does not")
        << u("始値<B>5ｳ・/td></B>") << int(Label::Open) << 0 << 0 << 0 << u("5ｳ・/td>") << -1;
    // A block end of 7 cuts off </B>, which starts there, so nothing is found and p stays put.
    QTest::newRow("the block end hides what follows")
        << u("始値<B>5</B>") << int(Label::Open) << 0 << 1 << 7 << QString() << -1;
    QTest::newRow("whole page: mode 2 is the generic mode")
        << pad + u("取引値<BR>\n12:34<B>1,234</B>") << int(Label::Price) << 2 << 0 << 0 << u("1,234") << -1;
    QTest::newRow("whole page: mode 1 is the generic mode")
        << u("<td nowrap colspan=6><b>x</b> (東証: 7203) <small>") << int(Label::BatchBlock) << 1 << 0 << 0
        << u("x") << -1;
    QTest::newRow("mode 1 block symbol")
        << u("<td nowrap colspan=6><b>x</b> (東証: 7203) <small>") << int(Label::BatchBlock) << 1 << 1 << 0
        << u("7203") << 40;
}

void TestHtmlValue::markerRules()
{
    QFETCH(QString, text);
    QFETCH(int, label);
    QFETCH(int, mode);
    QFETCH(int, from);
    QFETCH(int, end);
    QFETCH(QString, value);
    QFETCH(int, position);
    const PageLabel &l = PageLabels::get(Label(label));
    // A from of 0 selects the whole-page overload, which takes no position and no block end.
    if (from == 0) {
        QCOMPARE(Get_HtmlValue(text, l.label, l.labelLength, l.image, l.imageLength, mode), value);
        return;
    }
    // p is read and written by the call; a position of -1 in the table means it must come back as
    // from.
    qint32 p = from;
    QCOMPARE(Get_HtmlValue(text, l, p, mode, end), value);
    QCOMPARE(p, position == -1 ? from : position);
}

void TestHtmlValue::nikkeiLastTrade()
{
    // The index page is read through LastTrade's image, the EUC-JP form of 取引値.
    QCOMPARE(Get_HtmlValue(page("nikkei.html"), PageLabels::get(Label::LastTrade)), u("10,234.56"));
}

void TestHtmlValue::labelOrImageWhicheverStandsFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("labelLength");
    QTest::addColumn<int>("imageLength");
    QTest::addColumn<QString>("value");
    // The label is "LBL", its image "IMG"; a length other than the text's own
    // matches only where the text is cut short at its end.
    QTest::newRow("label only") << u("xx LBL<B>1</B> IMG<B>2</B>") << 3 << 3 << u("1");
    QTest::newRow("image before the label") << u("IMG<B>2</B> LBL<B>1</B>") << 3 << 3 << u("2");
    QTest::newRow("image inside the page, label after it") << u("L IMG<B>2</B> LBL<B>1</B>") << 3 << 3 << u("2");
    QTest::newRow("label's first letter only before the image")
        << u("L LB IMG<B>2</B> LBL<B>1</B>") << 3 << 3 << u("2");
    // An imageLength of 0 leaves only the label to search for.
    QTest::newRow("no image given") << u("IMG<B>2</B> LBL<B>1</B>") << 3 << 0 << u("1");
    // A label length of 2 or 4 does not match "LBL" inside the text, so the image is used even
    // though it stands later.
    QTest::newRow("label length short of its text") << u("LBL<B>1</B> IMG<B>2</B>") << 2 << 3 << u("2");
    QTest::newRow("label length past its text") << u("LBL<B>1</B> IMG<B>2</B>") << 4 << 3 << u("2");
    QTest::newRow("neither on the page") << u("LB<B>1</B> IM<B>2</B>") << 3 << 3 << QString();
}

void TestHtmlValue::labelOrImageWhicheverStandsFirst()
{
    QFETCH(QString, text);
    QFETCH(int, labelLength);
    QFETCH(int, imageLength);
    QFETCH(QString, value);
    // The whole-page form and the positioned form started at 1 must give the same value for each
    // row.
    QCOMPARE(Get_HtmlValue(text, u("LBL"), labelLength, u("IMG"), imageLength, 0), value);
    qint32 position = 1;
    QCOMPARE(Get_HtmlValue(text, u("LBL"), labelLength, u("IMG"), imageLength, position, 0), value);
}

QTEST_GUILESS_MAIN(TestHtmlValue)
#include "test_htmlvalue.moc"
