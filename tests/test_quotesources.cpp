#include "clsexcite.h"
#include "clsinfoseek.h"
#include "clslycos.h"
#include "boardquote.h"
#include "clsyahoo.h"
#include "htmlvalue.h"
#include "pagelabels.h"
#include "codepage932.h"
#include "netfetch.h"
#include "portalserver.h"
#include "quotechange.h"
#include "scanwork.h"
#include "testenv.h"

#include <QtTest>

#include <memory>

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray fixture(const char *name)
{
    return fileBytes(TestEnv::fixture(QStringLiteral("quotes/") + QLatin1String(name)));
}

std::unique_ptr<QuoteSource> makeSource(const QString &name)
{
    if (name == QLatin1String("excite"))
        return std::make_unique<clsExcite>();
    if (name == QLatin1String("infoseek"))
        return std::make_unique<clsInfoseek>();
    return std::make_unique<clsLycos>();
}

// The five codes of one batch request, in code order, as a batch loop builds them.
QList<StockValue> batchArray()
{
    QList<StockValue> values;
    for (const char *code : {"6758", "7201", "7203", "8306", "9984"}) {
        StockValue v;
        v.SCode = QString::fromLatin1(code);
        values << v;
    }
    return values;
}

struct BlockRead
{
    QString code;
    bool ok = false;
    qint32 prevPrice = 0;
    float ritu = 0;
    ShihyouValue shihyou;
};

// The batch loop of the callers: next block, its code looked up, its element filled.
QList<BlockRead> readBatch(clsYahoo &yahoo, const QString &page, QList<StockValue> &values)
{
    QList<BlockRead> reads;
    qint32 point = 1;
    for (int guard = 0; guard < 100; ++guard) {
        const qint32 before = point;
        const QString code = yahoo.GetScode(page, point).trimmed();
        if (code.isEmpty())
            break;
        if (point <= before)
            qFatal("GetScode did not move on");
        qsizetype index = -1;
        for (qsizetype i = 0; i < values.size(); ++i)
            if (values[i].SCode == code)
                index = i;
        if (index < 0)
            continue;
        BlockRead r;
        r.code = code;
        r.ok = yahoo.SetStockValues(page, code, point, qint32(index), values, r.prevPrice, r.ritu, r.shihyou);
        if (point < before)
            qFatal("SetStockValues moved back");
        reads << r;
    }
    return reads;
}

} // namespace

class TestQuoteSources : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void portalPageOverHttp_data();
    void portalPageOverHttp();
    void failedParseLeavesNothingToStore_data();
    void failedParseLeavesNothingToStore();
    void truncatedPortalPagesEnd();
    void hostilePagesAreReadInLinearTime_data();
    void hostilePagesAreReadInLinearTime();
    void hostileDefaultPortalPagesAreReadInLinearTime_data();
    void hostileDefaultPortalPagesAreReadInLinearTime();

    void batchPageOverHttp();
    void previousPriceTableAcrossCalls();
    void blockWithoutLabelsKeepsToItself();
    void truncatedBatchPageEnds();
    void fundamentalsBeyondTheirTypeFailTheBlock_data();
    void fundamentalsBeyondTheirTypeFailTheBlock();

    void changeCaption_data();
    void changeCaption();

private:
    QString fetchPage(const QString &address);
    PortalServer *m_server = nullptr;
};

void TestQuoteSources::init()
{
    m_server = new PortalServer;
    qputenv("KABRELO_NET_BASE", m_server->baseUrl().toLatin1());
}

void TestQuoteSources::cleanup()
{
    qunsetenv("KABRELO_NET_BASE");
    delete m_server;
    m_server = nullptr;
}

QString TestQuoteSources::fetchPage(const QString &address)
{
    NetFetch fetch;
    fetch.setRequestTimeout(5);
    const NetFetch::Result r = fetch.get(address);
    if (!r.ok())
        qWarning("fetch of %s failed: %s", qPrintable(address), qPrintable(r.error));
    return CodePage932::decode(r.body);
}

void TestQuoteSources::portalPageOverHttp_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("path"); // the portal's address without its host
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<int>("yesPrice");
    QTest::addColumn<QList<int>>("sttHiLowStock");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("extra"); // name / change % / bid+ask

    QTest::newRow("excite, second row") << "excite" << "/finance/stock_search/?req_key=7203&page=0&num=25"
                                        << "excite.html" << "7203" << "3,450" << "15" << 3435
                                        << QList<int>{0, 3480, 3400, 4567800} << "15:00" << u("トヨタ自動車");
    QTest::newRow("excite, first row") << "excite" << "/finance/stock_search/?req_key=7201&page=0&num=25"
                                       << "excite.html" << "7201" << "1,020" << "5" << 1015
                                       << QList<int>{0, 1030, 1010, 12345000} << "14:58" << u("日産自動車");
    QTest::newRow("infoseek, EUC-JP, a rise") << "infoseek" << "/View?qt=7203&sv=ST&pg=basic_view.html"
                                              << "infoseek.html" << "7203" << "3,450" << "15" << 3435
                                              << QList<int>{3420, 3480, 3400, 4567800} << "14:59" << "+0.44%";
    QTest::newRow("infoseek, a fall") << "infoseek" << "/View?qt=6758&sv=ST&pg=basic_view.html"
                                      << "infoseek.html" << "6758" << "5,210" << "-40" << 5250
                                      << QList<int>{5250, 5260, 5190, 6543200} << "15:00" << "-0.76%";
    QTest::newRow("lycos") << "lycos" << "/money/results2.html?u0=7203&u1=&u2=0&u3=0"
                           << "lycos.html" << "7203" << "3,450" << "15" << 3435
                           << QList<int>{3420, 3480, 3400, 4567800} << "" << "3,440/3,450";
}

void TestQuoteSources::portalPageOverHttp()
{
    QFETCH(QString, source);
    QFETCH(QString, path);
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QString, price);
    QFETCH(QString, yes);
    QFETCH(int, yesPrice);
    QFETCH(QList<int>, sttHiLowStock);
    QFETCH(QString, time);
    QFETCH(QString, extra);

    m_server->serve(path, fixture(file.toLatin1().constData()));
    std::unique_ptr<QuoteSource> src = makeSource(source);
    src->eSCode = code;
    // The board fetches URL_F + code + URL_B.
    QString page = fetchPage(src->URL_F() + code + src->URL_B());
    QCOMPARE(m_server->requests(), QStringList{path});
    QVERIFY(src->GetAllValue(page));

    QCOMPARE(src->ePrice, price);
    QCOMPARE(src->eYes, yes);
    QCOMPARE(src->eYesPrice, yesPrice);
    QCOMPARE((QList<int>{src->eStt, src->eHi, src->eLow, src->eStock}), sttHiLowStock);
    if (auto *e = dynamic_cast<clsExcite *>(src.get())) {
        QCOMPARE(e->eTime, time);
        QCOMPARE(e->eName, extra);
    } else if (auto *i = dynamic_cast<clsInfoseek *>(src.get())) {
        QCOMPARE(i->eTime, time);
        QCOMPARE(i->eYesPer, extra);
        QVERIFY(!page.contains(QLatin1Char(' '))); // the caller's page lost its blanks
    } else if (auto *l = dynamic_cast<clsLycos *>(src.get())) {
        QCOMPARE(l->eKai + QLatin1Char('/') + l->eYari, extra);
    }
}

void TestQuoteSources::failedParseLeavesNothingToStore_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("from"); // replaced in the page ...
    QTest::addColumn<QString>("to");   // ... by this
    QTest::newRow("excite: code not on the page") << "excite" << "excite.html" << "9984" << "" << "";
    QTest::newRow("excite: change without brackets") << "excite" << "excite.html" << "7203" << "+15(+0.44%)"
                                                     << "+15";
    QTest::newRow("excite: volume beyond 32 bits") << "excite" << "excite.html" << "7203" << "4,567,800"
                                                   << "4,567,800,000,000";
    QTest::newRow("infoseek: open beyond 32 bits") << "infoseek" << "infoseek.html" << "7203" << "3,420"
                                                   << "3,420,000,000,000";
    QTest::newRow("infoseek: no check box") << "infoseek" << "infoseek.html" << "7203" << "checkbox"
                                            << "hidden";
    QTest::newRow("infoseek: code not listed") << "infoseek" << "infoseek.html" << "9984" << "" << "";
    QTest::newRow("lycos: volume not a number") << "lycos" << "lycos.html" << "7203" << "4,567,800" << "-";
    QTest::newRow("lycos: no price parameter") << "lycos" << "lycos.html" << "7203" << "name=PRICE value"
                                               << "name=VALUE value";
}

void TestQuoteSources::failedParseLeavesNothingToStore()
{
    QFETCH(QString, source);
    QFETCH(QString, file);
    QFETCH(QString, code);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QString bad = CodePage932::decode(fixture(file.toLatin1().constData()));
    if (!from.isEmpty())
        bad.replace(from, to);

    // One object serves every board: first a good parse for another stock ...
    std::unique_ptr<QuoteSource> src = makeSource(source);
    src->eSCode = source == QLatin1String("infoseek") ? QStringLiteral("6758") : QStringLiteral("7201");
    QString good = CodePage932::decode(fixture(file.toLatin1().constData()));
    QVERIFY(src->GetAllValue(good));
    QVERIFY(!src->ePrice.isEmpty());

    // ... then this stock's page fails: nothing of the other stock is left to store.
    src->eSCode = code;
    QVERIFY(!src->GetAllValue(bad));
    QVERIFY(src->ePrice.isEmpty());
    QCOMPARE(src->eName, QString());
    QCOMPARE(src->eYes, QString());
    QCOMPARE((QList<int>{src->eStt, src->eHi, src->eLow, src->eStock, src->eYesPrice}), (QList<int>{0, 0, 0, 0, 0}));
}

void TestQuoteSources::truncatedPortalPagesEnd()
{
    // Pages cut anywhere, also inside a tag or right after a cell marker, end
    // the parse instead of hanging it.
    for (const char *name : {"excite", "infoseek", "lycos"}) {
        const QString whole = CodePage932::decode(fixture((QByteArray(name) + ".html").constData()));
        for (qsizetype cut = 0; cut <= whole.size(); cut += 3) {
            std::unique_ptr<QuoteSource> src = makeSource(QString::fromLatin1(name));
            src->eSCode = QStringLiteral("7203");
            QString page = whole.left(cut);
            if (!src->GetAllValue(page))
                QVERIFY(src->ePrice.isEmpty());
        }
    }
}

void TestQuoteSources::hostilePagesAreReadInLinearTime_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("unit");   // repeated to about 500 KB
    const char *const units[] = {"<TD NOWRAP>", "<td nowrap><b>", "<TD NOWRAP><TD NOWRAP>x", "<td nowrap>1</td>",
                                 "<TD>", "<TDNOWRAP><", "CHECKBOX<a>", "<",
                                 // a row found by its code that runs to the page's end
                                 "<td>7203</td><tdnowrap>"};
    for (const char *source : {"excite", "infoseek", "lycos"})
        for (const char *unit : units)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(source, unit))) << source << unit;
}

void TestQuoteSources::hostilePagesAreReadInLinearTime()
{
    QFETCH(QString, source);
    QFETCH(QString, unit);
    // Cells without the stock's code, wrapped as a portal page.
    QString page = QStringLiteral("<html><body>") + u("始値") + QStringLiteral("PRICE PRICE \"1\" CHECKBOX");
    page += unit.repeated(500 * 1024 / unit.size());
    page += QStringLiteral("9999</td></body></html>");
    std::unique_ptr<QuoteSource> src = makeSource(source);
    src->eSCode = QStringLiteral("7203");
    // Each character is looked at a few times at most (once by the walk, and
    // once for each character of a marker that might start there); a walk
    // that went back over the page for each cell would look at it thousands
    // of times.
    ScanWork::reset();
    src->GetAllValue(page);
    QVERIFY2(ScanWork::total() <= 16 * page.size(),
             qPrintable(QStringLiteral("%1 for %2").arg(ScanWork::total()).arg(page.size())));
}

void TestQuoteSources::hostileDefaultPortalPagesAreReadInLinearTime_data()
{
    QTest::addColumn<QString>("head"); // once, before the repeated part
    QTest::addColumn<QString>("unit"); // repeated to about 500 KB
    const QString block = QStringLiteral("<td nowrap colspan=6><b>x</b> (: 1301) <small>");
    const QString image = PageLabels::get(Label::Price).image;
    QTest::newRow("blocks without labels") << QString() << block;
    QTest::newRow("blocks with a price only") << QString() << block + u("取引値<BR>15:00<B>1</B>");
    QTest::newRow("one block of tags") << block << u("<B><BR></B></TD><td nowrap colspan=6");
    QTest::newRow("one block of first characters") << block << u("取") + image.left(1);
    QTest::newRow("one block of labels without values") << block << u("取引値出来高前日終値") + image;
    QTest::newRow("one block of markers after labels") << block << u("取引値") + QString(u("<B>")).repeated(40);
}

void TestQuoteSources::hostileDefaultPortalPagesAreReadInLinearTime()
{
    QFETCH(QString, head);
    QFETCH(QString, unit);
    const QString page = QStringLiteral("<html><body>") + head + unit.repeated(500 * 1024 / unit.size())
                         + QStringLiteral("</body></html>");
    // The batch walk of the callers over every block of the page. Each lookup
    // stays inside its block and walks it at most twice (the label's image,
    // then the label before it), plus a window of 101 characters; a block is
    // read with some twenty lookups. A walk that looked beyond its block, or
    // went back to the page's start, would look at the page once per block.
    QList<StockValue> values(1);
    values[0].SCode = QStringLiteral("1301");
    clsYahoo yahoo;
    ScanWork::reset();
    qint32 point = 1;
    for (;;) {
        const qint32 before = point;
        const QString code = yahoo.GetScode(page, point).trimmed();
        if (code.isEmpty() || point <= before)
            break;
        qint32 prevPrice = 0;
        float ritu = 0;
        ShihyouValue shihyou;
        yahoo.SetStockValues(page, code, point, 0, values, prevPrice, ritu, shihyou);
        QVERIFY(point >= before);
    }
    QVERIFY2(ScanWork::total() <= 64 * page.size(),
             qPrintable(QStringLiteral("batch: %1 for %2").arg(ScanWork::total()).arg(page.size())));

    // A board reads each of its labels over the whole page: the quote, the
    // fundamentals and the Nikkei's last trade, some forty lookups.
    ScanWork::reset();
    BoardQuote::Get_StockValues(page, QStringLiteral("1301"));
    BoardQuote::Get_Shihyou(page, QStringLiteral("1301"), QStringLiteral("100"));
    Get_HtmlValue(page, PageLabels::get(Label::LastTrade));
    QVERIFY2(ScanWork::total() <= 128 * page.size(),
             qPrintable(QStringLiteral("boards: %1 for %2").arg(ScanWork::total()).arg(page.size())));
}

void TestQuoteSources::batchPageOverHttp()
{
    const QStringList codes{QStringLiteral("6758"), QStringLiteral("7201"), QStringLiteral("7203"),
                            QStringLiteral("8306"), QStringLiteral("9984")};
    m_server->serve(QStringLiteral("/q?s=6758+7201+7203+8306+9984&d=3m"), fixture("batch.html"));
    const QString page = fetchPage(batchQuoteAddress(codes));
    QCOMPARE(m_server->requests(), QStringList{QStringLiteral("/q?s=6758+7201+7203+8306+9984&d=3m")});

    clsYahoo yahoo;
    QList<StockValue> values = batchArray();
    const QList<BlockRead> reads = readBatch(yahoo, page, values);

    // The page's own order, 9984 missing.
    QStringList order;
    for (const BlockRead &r : reads) {
        order << r.code;
        QVERIFY2(r.ok, qPrintable(r.code));
        QCOMPARE(r.prevPrice, values[codes.indexOf(r.code)].Price); // first call: the price itself
    }
    QCOMPARE(order, (QStringList{u("8306"), u("7203"), u("6758"), u("7201")}));

    struct Expect
    {
        const char *code, *time;
        qint32 price, yesPrice;
        const char *yes, *stock;
        qint32 stt, hi, low;
        const char *kai, *yari;
        float ritu;
    };
    const Expect expected[] = {
        {"6758", "15:00", 5210, 0, "0", "6,543,200", 5250, 5260, 5190, "5200", "5,220", 0.0f}, // no previous close
        {"7201", "14:58", 1000, 1010, "-10", "12,345,000", 1005, 1015, 995, "999", "1,000", -1.0f},
        {"7203", "15:00", 3450, 3435, "15", "4,567,800", 3420, 3480, 3400, "3,440(特別)", "3,450(特別)", 0.4f},
        {"8306", "14:59", 812000, 820000, "-8000", "12,345", 815000, 822000, 808000, "811000", "812,000", -1.0f},
        {"9984", "", 0, 0, "", "", 0, 0, 0, "", "", 0.0f},
    };
    for (int i = 0; i < 5; ++i) {
        const StockValue &v = values[i];
        const Expect &e = expected[i];
        QCOMPARE(v.SCode, QString::fromLatin1(e.code));
        QCOMPARE(v.WebTime, u(e.time));
        QCOMPARE(v.Price, e.price);
        QCOMPARE(v.YesPrice, e.yesPrice);
        QCOMPARE(v.Yes, u(e.yes));
        QCOMPARE(v.Stock, u(e.stock));
        QCOMPARE((QList<int>{v.Stt, v.Hi, v.Low}), (QList<int>{e.stt, e.hi, e.low}));
        QCOMPARE(v.Kai, u(e.kai));
        QCOMPARE(v.Yari, u(e.yari));
        QCOMPARE(v.Ritu, e.ritu);
    }

    // The fundamentals of 7203, every unit handled.
    const ShihyouValue &f = reads[1].shihyou;
    QCOMPARE(f.SCODE, u("7203"));
    QCOMPARE(f.STOCKS, Currency::fromDouble(3609997492.0));
    QCOMPARE(f.TOTAL_PRICE, Currency::fromDouble(3609997492.0 * 3450 / 1000000.0));
    QCOMPARE(f.HPP, 0.81f);
    QCOMPARE(f.HAI, 28.0f);
    QCOMPARE(f.PER, 15.32f);
    QCOMPARE(f.EPS, 225.17f);
    QCOMPARE(f.PBR, 1.71f);
    QCOMPARE(f.BPS, 2017.73);
    QCOMPARE(f.YRO, 37.4f);
    QCOMPARE(f.ROE, 11.2f);
    QCOMPARE(f.ROA, 4.1f);
    QCOMPARE(f.AEPS, 226.1);
    QCOMPARE(f.SEPS, Currency::fromDouble(1234));
    QCOMPARE(f.GAK, 50);
    QCOMPARE(f.HPY, 0);
    QCOMPARE(reads[1].ritu, 0.4f);
    // 5,800,000 shares at 812,000 yen are worth 4,709,600 million.
    QCOMPARE(reads[0].shihyou.TOTAL_PRICE, Currency::fromDouble(4709600));
}

void TestQuoteSources::previousPriceTableAcrossCalls()
{
    const QByteArray first = fixture("batch.html");
    QByteArray second = first;
    second.replace("<b>3,450</b>", "<b>3,470</b>");
    m_server->serve(QStringLiteral("/q?s=7203&d=3m&n=1"), first);
    m_server->serve(QStringLiteral("/q?s=7203&d=3m&n=2"), second);

    clsYahoo kept;
    QList<StockValue> values = batchArray();
    const auto priceOf7203 = [](const QList<BlockRead> &reads) {
        for (const BlockRead &r : reads)
            if (r.code == QLatin1String("7203"))
                return r.prevPrice;
        return -1;
    };
    QCOMPARE(priceOf7203(readBatch(kept, fetchPage(m_server->url(QStringLiteral("/q?s=7203&d=3m&n=1"))), values)),
             3450);
    QCOMPARE(priceOf7203(readBatch(kept, fetchPage(m_server->url(QStringLiteral("/q?s=7203&d=3m&n=2"))), values)),
             3450);
    QCOMPARE(values[2].Price, 3470);

    // A new object per batch always hands back the current price.
    clsYahoo fresh;
    QCOMPARE(priceOf7203(readBatch(fresh, fetchPage(m_server->url(QStringLiteral("/q?s=7203&d=3m&n=2"))), values)),
             3470);

    // The table of earlier prices grows with the caller's array: a stock far
    // down a long list keeps its price like the first; an index beyond the
    // caller's array fails without touching the table.
    QList<StockValue> big(9001);
    const QString page = CodePage932::decode(first);
    qint32 point = 1;
    const QString code = kept.GetScode(page, point);
    QVERIFY(!code.isEmpty());
    qint32 prev = -7;
    float ritu = 0;
    ShihyouValue f;
    qint32 at = point;
    QVERIFY(kept.SetStockValues(page, code, at, 9000, big, prev, ritu, f));
    QCOMPARE(prev, big[9000].Price); // first read of this index: the current price
    QVERIFY(big[9000].Price != 0);
    const qint32 firstPrice = big[9000].Price;
    big[9000].Price = 0;
    at = point;
    QVERIFY(kept.SetStockValues(page, code, at, 9000, big, prev, ritu, f));
    QCOMPARE(prev, firstPrice); // the second read hands back the first one's price
    prev = -7;
    at = point;
    QVERIFY(!kept.SetStockValues(page, code, at, 5, values, prev, ritu, f));
    QCOMPARE(prev, -7);
}

void TestQuoteSources::blockWithoutLabelsKeepsToItself()
{
    // 6758's block lacks its volume, bid and every fundamental from the yield on;
    // none of 7201's values may be taken for it, and 7201's block is still read.
    const QString page = CodePage932::decode(fixture("batch_gaps.html"));
    clsYahoo yahoo;
    QList<StockValue> values = batchArray();
    const QList<BlockRead> reads = readBatch(yahoo, page, values);
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads[0].code, u("6758"));
    QVERIFY(!reads[0].ok); // no dividend yield: the block is not whole
    QCOMPARE(values[0].Price, 5210);
    QCOMPARE(values[0].YesPrice, 5250);
    QCOMPARE(values[0].Stock, QString());
    QCOMPARE(values[0].Kai, u("0"));
    QCOMPARE(values[0].Yari, u("5,220"));
    QCOMPARE(reads[0].shihyou.STOCKS, Currency::fromDouble(922385000));

    QCOMPARE(reads[1].code, u("7201"));
    QVERIFY(reads[1].ok);
    QCOMPARE(values[1].Price, 1000);
    QCOMPARE(values[1].Stock, u("12,345,000"));
    QCOMPARE(values[1].Kai, u("999"));
    QCOMPARE(reads[1].shihyou.HPP, 1.40f);
}

void TestQuoteSources::truncatedBatchPageEnds()
{
    // readBatch stops the test if a position stands still or moves back.
    const QString whole = CodePage932::decode(fixture("batch.html"));
    for (qsizetype cut = 0; cut <= whole.size(); cut += 11) {
        clsYahoo yahoo;
        QList<StockValue> values = batchArray();
        const QList<BlockRead> reads = readBatch(yahoo, whole.left(cut), values);
        QVERIFY(reads.size() <= 4);
    }
}

void TestQuoteSources::fundamentalsBeyondTheirTypeFailTheBlock_data()
{
    // Replacements in 7203's block of the batch page.
    QTest::addColumn<QByteArrayList>("from");
    QTest::addColumn<QByteArrayList>("to");
    QTest::addColumn<bool>("sharesRead");
    QTest::newRow("shares beyond the currency range")
        << QByteArrayList{"3,609,997,492"} << QByteArrayList{"9,999,999,999,999,999,999"} << false;
    QTest::newRow("market value beyond the currency range")
        << QByteArrayList{"3,609,997,492", "<b>3,450</b>"} << QByteArrayList{"900,000,000,000,000", "<b>3,450,000</b>"}
        << true;
    QTest::newRow("split source beyond the currency range")
        << QByteArrayList{"1,234\xC9\xB4"} << QByteArrayList{"99,999,999,999,999,999\xC9\xB4"} << true;
    QTest::newRow("dividend beyond a single") << QByteArrayList{"28.00"} << QByteArrayList{"1e39"} << true;
}

void TestQuoteSources::fundamentalsBeyondTheirTypeFailTheBlock()
{
    QFETCH(QByteArrayList, from);
    QFETCH(QByteArrayList, to);
    QFETCH(bool, sharesRead);
    QByteArray bytes = fixture("batch.html");
    for (int i = 0; i < from.size(); ++i) {
        QVERIFY2(bytes.count(from[i]) == 1, from[i].constData());
        bytes.replace(from[i], to[i]);
    }
    clsYahoo yahoo;
    QList<StockValue> values = batchArray();
    const QList<BlockRead> reads = readBatch(yahoo, CodePage932::decode(bytes), values);
    QCOMPARE(reads.size(), 4);
    // 7203's block is not whole and stores no figure it could not hold; the quote
    // itself is complete, and the blocks after it are read.
    QCOMPARE(reads[1].code, u("7203"));
    QVERIFY(!reads[1].ok);
    QVERIFY(values[2].Price > 0);
    QCOMPARE(values[2].Kai, u("3,440(特別)"));
    QCOMPARE(reads[1].shihyou.STOCKS > Currency(), sharesRead);
    QVERIFY(reads[1].shihyou.TOTAL_PRICE >= Currency());
    QVERIFY(reads[1].shihyou.SEPS >= Currency());
    QVERIFY(reads[2].ok && reads[3].ok);
}

void TestQuoteSources::changeCaption_data()
{
    QTest::addColumn<int>("price");
    QTest::addColumn<int>("prevClose");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<float>("percent");
    QTest::newRow("rise") << 1234 << 1200 << "34(+2.8%)" << 0xFFu << 2.8f;
    QTest::newRow("fall") << 988 << 1000 << "-12(-1.2%)" << 0xFF8080u << -1.2f;
    QTest::newRow("unchanged") << 1200 << 1200 << "0(0.0%)" << 0xC000u << 0.0f;
    QTest::newRow("empty price") << 0 << 1200 << "-1200(-100.0%)" << 0xFF8080u << -100.0f;
    QTest::newRow("rise against no previous close") << 1500 << 0 << "1500(+0.0%)" << 0xFFu << 0.0f;
}

void TestQuoteSources::changeCaption()
{
    QFETCH(int, price);
    QFETCH(int, prevClose);
    QFETCH(QString, caption);
    QFETCH(uint, colour);
    QFETCH(float, percent);
    const QuoteChange c = Calc_Change(price, prevClose);
    QCOMPARE(c.caption, caption);
    QCOMPARE(c.colour, colour);
    QCOMPARE(c.signedPercent, percent);
}

QTEST_GUILESS_MAIN(TestQuoteSources)
#include "test_quotesources.moc"
