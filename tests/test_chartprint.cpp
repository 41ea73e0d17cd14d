// The printed chart page: its page units, paper scale, high and low marks and
// fundamentals texts; the panels drawn on a recording; and the page the chart
// window prints to a real PDF file, read back with pdftotext and pdftoppm.
#include "chartbars.h"
#include "chartpage.h"
#include "chartprint.h"
#include "clock.h"
#include "database.h"
#include "frmchart.h"
#include "kabudb.h"
#include "modalanswer.h"
#include "printercanvas.h"
#include "recordingcanvas.h"
#include "schema.h"
#include "settingsvalues.h"
#include "shihyoublock.h"
#include "tables.h"
#include "testenv.h"
#include "vbcolorui.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

using Op = RecordingCanvas::Op;

namespace {

// 160 trading days from 2000/11/13, a saw of rising and falling bars around a
// slow climb; row 100 holds the highest high and row 60 the lowest low.
QVector<Bar> series()
{
    QVector<Bar> out;
    QDate d(2000, 11, 13);
    for (int i = 0; i < 160; ++i) {
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
        const qint32 open = 1000 + 2 * i;
        const qint32 close = i % 2 == 0 ? open + 20 : open - 20;
        qint32 high = std::max(open, close) + 10, low = std::min(open, close) - 10;
        if (i == 100)
            high += 400;
        if (i == 60)
            low -= 300;
        out.append({d, open, high, low, close, 1000 * (i % 7 + 1)});
        d = d.addDays(1);
    }
    return out;
}

// A4 landscape at the screen's 96 dots an inch, so that texts measure on a
// recording as they do on paper.
const QSize kA4Landscape(1123, 794);

// A page of A4 landscape for a recording: its user scale as the page set-up makes it.
ChartPage::Units recordPage(RecordingCanvas &page, qint16 kikan)
{
    const ChartPage::Units u = ChartPage::units(kikan, 16840, 11900);
    page.setScale(u.scaleLeft, u.scaleTop, u.scaleWidth, u.scaleHeight);
    return u;
}

// Text as compared with the page's: compatibility forms folded (the fonts map
// some ideographs to their radical forms, the tilde to the wave dash) and runs
// of blanks made one.
QString norm(const QString &text)
{
    QString t = text.normalized(QString::NormalizationForm_KC);
    t.replace(QChar(0x301C), QLatin1Char('~'));
    return t.simplified();
}

// The page's text layer as copied from a viewer, in the order it was printed.
QString pdfRawText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &pdf)
{
    return norm(pdfRawText(pdf));
}

// The page rendered; without smoothing, every line and box shows its colour
// exactly.
QImage pdfImage(const QString &pdf, int dpi, bool smooth = true)
{
    const QString base = pdf + QStringLiteral(".page");
    QStringList args{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile")};
    if (!smooth)
        args << QStringLiteral("-aa") << QStringLiteral("no") << QStringLiteral("-aaVector") << QStringLiteral("no");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), args << pdf << base);
    if (!p.waitForFinished(20000))
        return QImage();
    return QImage(base + QStringLiteral(".png"));
}

// The words of the page with their top-left corners in points.
struct Word
{
    QString text;
    double x = 0, y = 0, right = 0, bottom = 0;
};
QList<Word> pdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return {};
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        words.append({norm(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

// Whether the word stands with its top-left corner near the page point (x, y)
// in page units of the printer's present scale (within `slack` units).
bool wordAt(const QList<Word> &words, const QString &text, double x, double y, double slack = 4)
{
    const PrinterCanvas &printer = PrinterCanvas::instance();
    const QRectF paint = PrinterCanvas::instance().printer().pageLayout().paintRectPoints();
    const double sx = paint.width() / printer.scaleWidth(), sy = paint.height() / printer.scaleHeight();
    for (const Word &w : words) {
        if (w.text != text)
            continue;
        const double ux = (w.x - paint.left()) / sx + printer.scaleLeft();
        const double uy = (w.y - paint.top()) / sy + printer.scaleTop();
        if (std::abs(ux - x) <= slack && std::abs(uy - y) <= slack)
            return true;
    }
    return false;
}

// The word's box in page units of the printer's present scale.
std::optional<QRectF> wordBox(const QList<Word> &words, const QString &text)
{
    PrinterCanvas &printer = PrinterCanvas::instance();
    const QRectF paint = printer.printer().pageLayout().paintRectPoints();
    const double sx = paint.width() / printer.scaleWidth(), sy = paint.height() / printer.scaleHeight();
    for (const Word &w : words)
        if (w.text == text)
            return QRectF(QPointF((w.x - paint.left()) / sx + printer.scaleLeft(),
                                  (w.y - paint.top()) / sy + printer.scaleTop()),
                          QPointF((w.right - paint.left()) / sx + printer.scaleLeft(),
                                  (w.bottom - paint.top()) / sy + printer.scaleTop()));
    return std::nullopt;
}

int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(20000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

class TestChartPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void pageUnits_data();
    void pageUnits();
    void paperScaleWithHeadroom_data();
    void paperScaleWithHeadroom();
    void highAndLowMarks_data();
    void highAndLowMarks();
    void texts();
    void fundamentalsTexts();

    void candlePanelOnARecording();
    void marksPrintedAboveAndBelow();
    void volumeAndOscillatorPanels();
    void fundamentalsBlockFontsAndColumns();
    void bandsWithoutRowsPrintNoBands();
    void ichimokuCloudRunsPastTheCandles();
    void priceLinesOutsideTheRangeAreCutAtThePanel();

    void windowPrintsALandscapePage();
    void largeCompanyPrintsClearAndReadsBack();
    void stockWithoutPricesPrintsNothing();
    void portraitPageUnits();
    void everyKindPrintsItsHeader_data();
    void everyKindPrintsItsHeader();
    void cancelInTheDialogPrintsNothing();
    void printerThatCannotStartLeavesTheNextPrintWorking();
    void dialogAcceptedPrintsThePage();
    void panelErrorIsReportedAndThePageGoesOn();
    void flatRangePrintsAWholePage();
    void overflowEndsThePageAfterTheHeader();
    void pricePanelColoursStayInThePricePanel_data();
    void pricePanelColoursStayInThePricePanel();

private:
    frmChart *openChart(const QString &code, int period);
    QString pdfPath(const QString &name) const { return m_env->root() + QLatin1Char('/') + name + ".pdf"; }
    void usePdf(const QString &file, QPageLayout::Orientation orientation);
    TestEnv *m_env = nullptr;
};

void TestChartPrint::initTestCase()
{
    m_env = new TestEnv;
    Clock::setFixed(QDateTime(QDate(2001, 6, 15), QTime(12, 0)));
    resetSettingsValues();
    loadSettingsSecondHalf();
    QString error;
    QVERIFY2(KabuDatabase::open(m_env->installDeliveredDb(), &error), qPrintable(error));
    for (int year : {2000, 2001})
        Create_PriceList(KabuDB(), Tables::priceListName(year));
    auto insert = [&](const QString &code, const Bar &b) {
        return Database::exec(KabuDB(),
                              QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                             "VALUES (?, ?, 'name', ?, ?, ?, ?, '+1', ?)")
                                  .arg(Database::quoteName(Tables::priceListName(b.day.year()))),
                              {b.day.toString("yyyy-MM-dd"), code, b.open, b.high, b.low, b.close, b.volume}, &error);
    };
    for (const Bar &b : series()) {
        QVERIFY2(insert("1234", b), qPrintable(error));
        // A stock whose every bar has the same high and low.
        QVERIFY2(insert("5555", Bar{b.day, 500, 500, 500, 500, b.volume}), qPrintable(error));
        // A stock whose prices run near the top of a Long.
        QVERIFY2(insert("7777", Bar{b.day, 2000000000, 2000000000, b.open, 2000000000, b.volume}), qPrintable(error));
        // The chart of a large company; a stock whose rows carry no trade.
        QVERIFY2(insert("2345", b), qPrintable(error));
        QVERIFY2(insert("3456", Bar{b.day, 0, 0, 0, 0, 0}), qPrintable(error));
    }
    if (!Database::hasTable(KabuDB(), QStringLiteral("SHIHYOU")))
        QVERIFY(Schema::createTable(KabuDB(), Tables::shihyou(), &error));
    QVERIFY2(Database::exec(KabuDB(),
                            QStringLiteral("INSERT INTO SHIHYOU (SCODE, STOCKS, TOTAL_PRICE, HAI, HPP, PER, EPS, PBR, "
                                           "BPS, YRO, ROE, ROA, AEPS, SEPS, GAK) VALUES ('1234', 12345678, 1234, "
                                           "12.5, 1.25, 1234.5, -3.5, 1234.5, 456.78, 40.25, 8.5, 3.75, 77, 5000, 50)"),
                            {}, &error),
             qPrintable(error));
    QVERIFY2(Database::exec(KabuDB(),
                            QStringLiteral("INSERT INTO SHIHYOU (SCODE, STOCKS, TOTAL_PRICE, HAI, HPP, PER, EPS, PBR, "
                                           "BPS, YRO, ROE, ROA, AEPS, SEPS, GAK) VALUES ('2345', 15794987460, "
                                           "38123456, 60.5, 1.42, 12.34, 345.67, 1.25, 3456.78, 37.5, 10.2, 3.8, "
                                           "340, 3970000, 50)"),
                            {}, &error),
             qPrintable(error));
    PrinterCanvas::instance().printer().setPageSize(QPageSize(QPageSize::A4));
}

void TestChartPrint::cleanupTestCase()
{
    KabuDatabase::close();
    delete m_env;
}

void TestChartPrint::cleanup()
{
    deleteTopLevels(QStringLiteral("frmChart"));
}

// --- Page arithmetic ---------------------------------------------------------

void TestChartPrint::pageUnits_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("kikan");
    QTest::addColumn<int>("m");
    QTest::addColumn<double>("scaleWidth");
    QTest::addColumn<double>("scaleLeft");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("g");
    QTest::addColumn<double>("right");
    QTest::newRow("A4 landscape, 120") << true << 120 << 71 << 675.0 << -35.5 << 36 << 28 << 639.5;
    QTest::newRow("A4 portrait, 120") << false << 120 << 100 << 704.0 << -50.0 << 50 << 20 << 654.0;
    QTest::newRow("A4 landscape, 30: 8.5 to the even 8") << true << 30 << 17 << 171.0 << -8.5 << 8 << 28 << 162.5;
}

void TestChartPrint::pageUnits()
{
    QFETCH(bool, landscape);
    QFETCH(int, kikan);
    // The paper as the printer reports it, in twips.
    const QPageLayout layout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF());
    const ChartPage::Units u =
        ChartPage::units(qint16(kikan), layout.fullRectPoints().width() * 20, layout.fullRectPoints().height() * 20);
    QTEST(int(u.m), "m");
    QTEST(u.scaleWidth, "scaleWidth");
    QTEST(u.scaleLeft, "scaleLeft");
    QTEST(int(u.p), "p");
    QTEST(int(u.g), "g");
    QTEST(u.right(), "right");
    QCOMPARE(u.scaleHeight, 682.0);
    QCOMPARE(u.scaleTop, -70.0);
}

void TestChartPrint::paperScaleWithHeadroom_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("raised");
    QTest::addColumn<QList<int>>("scale");
    QTest::newRow("1200/1000") << 1200 << 1000 << 1228 << QList<int>{1030, 1070, 1110, 1150, 1190};
    QTest::newRow("180/150, 184.2 rounded") << 180 << 150 << 184 << QList<int>{158, 167, 175};
    QTest::newRow("MinPrice 200: three lines") << 300 << 200 << 314 << QList<int>{228, 257, 285};
    QTest::newRow("MinPrice 201: five lines") << 301 << 201 << 315 << QList<int>{220, 230, 250, 270, 290};
}

void TestChartPrint::paperScaleWithHeadroom()
{
    QFETCH(int, max);
    QFETCH(int, min);
    QFETCH(QList<int>, scale);
    ChartModel m;
    m.MinPrice = min;
    m.MaxPrice = ChartPage::headroomMax(max, min, 28);
    QTEST(int(m.MaxPrice), "raised");
    const int n = m.CalcCandleScale();
    QCOMPARE(n, scale.size());
    for (int i = 1; i <= n; ++i)
        QCOMPARE(int(m.ScalePrice[i]), scale[i - 1]);
    if (max == 1200) {
        // The worked example's lines on the panel.
        const double ys[] = {347.4, 277.2, 207.0, 136.8, 66.7};
        for (int i = 1; i <= 5; ++i)
            QVERIFY2(std::abs(ChartPrint::priceY(m, m.ScalePrice[i]) - ys[i - 1]) < 0.06, qPrintable(QString::number(i)));
    }
    QVERIFY_THROWS_EXCEPTION(ChartError, ChartPage::headroomMax(2000000000, 1, 28));
}

void TestChartPrint::highAndLowMarks_data()
{
    // Rows of high/low; the mark looked at is row `row`.
    QTest::addColumn<QList<int>>("highs");
    QTest::addColumn<QList<int>>("lows");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("low");
    const QList<int> flatH(25, 110), flatL(25, 90);
    auto with = [](QList<int> l, int i, int v) {
        l[i] = v;
        return l;
    };
    QTest::newRow("newest bar above the ten before it") << with(flatH, 24, 150) << flatL << 24 << true << false;
    QTest::newRow("equal highs: the older is marked") << with(with(flatH, 10, 150), 15, 150) << flatL << 10 << true
                                                      << false;
    QTest::newRow("equal highs: the newer is not") << with(with(flatH, 10, 150), 15, 150) << flatL << 15 << false
                                                   << false;
    QTest::newRow("equal lows: the older is marked") << flatH << with(with(flatL, 10, 50), 14, 50) << 10 << false
                                                     << true;
    QTest::newRow("a high of 0 among the neighbours is ignored")
        << with(with(flatH, 12, 0), 8, 111) << with(flatL, 12, 0) << 8 << true << false;
    QTest::newRow("a bar with a low of 0 gets no mark") << with(flatH, 12, 150) << with(flatL, 12, 0) << 12 << false
                                                        << false;
    QTest::newRow("one wide bar gets both") << with(flatH, 12, 150) << with(flatL, 12, 50) << 12 << true << true;
    QTest::newRow("row 0 is no neighbour of row 3") << with(with(flatH, 0, 200), 3, 150) << flatL << 3 << true << false;
    QTest::newRow("an older higher bar out of the page still counts")
        << with(with(flatH, 2, 200), 5, 150) << flatL << 5 << false << false;
}

void TestChartPrint::highAndLowMarks()
{
    QFETCH(QList<int>, highs);
    QFETCH(QList<int>, lows);
    QFETCH(int, row);
    ChartData t;
    t.resizeRows(highs.size());
    for (int i = 0; i < highs.size(); ++i) {
        t.set(3, i, QString::number(highs[i]));
        t.set(4, i, QString::number(lows[i]));
    }
    const ChartPage::Marks marks = ChartPage::hiLowMarks(t, row);
    QTEST(marks.high, "high");
    QTEST(marks.low, "low");
    t.set(3, row == t.last() ? row - 1 : row + 1, QStringLiteral("x"));
    if (highs[row] != 0 && lows[row] != 0)
        QVERIFY_THROWS_EXCEPTION(ChartError, ChartPage::hiLowMarks(t, row));
}

void TestChartPrint::texts()
{
    QCOMPARE(ChartPage::footer(QDate(2001, 2, 28)), QStringLiteral("Kabrelo         2001年02月28日"));
    QCOMPARE(ChartPage::nameLine(QStringLiteral("とても長い会社の名前です")), QStringLiteral("とても長い会社の"));
    QCOMPARE(ChartPage::codeLine("1234", "1部", "電気機器"), QStringLiteral("1234  1部  電気機器"));
    const QString tail = QStringLiteral(") - 出来高 - ストキャスティックス - ＲＳＩ");
    QCOMPARE(ChartPage::periodLine("2001/01/05", "2001/06/15", 0, "日足", 25, 75, 13, 26),
             QStringLiteral("2001年01月05日～2001年06月15日     日足(移動平均線25日/75日") + tail);
    QCOMPARE(ChartPage::periodLine("2001/01/05", "2001/06/15", 1, "週足", 25, 75, 13, 26),
             QStringLiteral("2001年01月05日～2001年06月15日     週足(移動平均線13週/26週") + tail);
    QCOMPARE(ChartPage::periodLine("2001/01/05", "2001/06/15", 2, "一目均衡表", 25, 75, 13, 26),
             QStringLiteral("2001年01月05日～2001年06月15日     一目均衡表(移動平均線無") + tail);
    QCOMPARE(ChartPage::periodLine("", "", 4, "ﾎﾞﾘﾝｼﾞｬｰﾊﾞﾝﾄﾞ(固定偏差)", 25, 75, 13, 26),
             QStringLiteral("～     ﾎﾞﾘﾝｼﾞｬｰﾊﾞﾝﾄﾞ(固定偏差)(") + tail);
}

void TestChartPrint::fundamentalsTexts()
{
    auto textsOf = [](const ShihyouBlock::Row *row) {
        QStringList out;
        for (const ShihyouBlock::Text &t : ShihyouBlock::texts(row))
            out << t.text;
        return out;
    };
    ShihyouBlock::Row zero;
    for (auto *f : {&zero.STOCKS, &zero.TOTAL_PRICE, &zero.HAI, &zero.HPP, &zero.EPS, &zero.PER, &zero.ROE, &zero.BPS,
                    &zero.PBR, &zero.YRO, &zero.GAK, &zero.ROA, &zero.SEPS, &zero.AEPS})
        *f = 0.0;
    const QStringList zeros = textsOf(&zero);
    QCOMPARE(zeros.size(), 25);
    QCOMPARE(zeros, (QStringList{"発行済株式数  ", "0株", "時価総額  ", "0百万円", "1株配当  ",
                                 "0.00円(配当利回り:0.00%)", "1株利益(EPS)", "0.00円", "株価収益率(PER)", "0.00倍",
                                 "株主資本利益率(ROE)", "0.00%", "1株株主資本(BPS)", "0.00円", "純資産倍率(PBR)",
                                 "0.00倍", "株主資本比率  ", "0.00%", "額面  0円", "純資産利益率(ROA)", "0.00%",
                                 "分割原資  ", "0百万円", "調整1株益  ", "0円"}));

    ShihyouBlock::Row r;
    r.TOTAL_PRICE = 1234;
    r.PBR = 1234.5;
    r.PER = 1234.5;
    r.EPS = -3.5;
    const QStringList some = textsOf(&r);
    QCOMPARE(some[3], QStringLiteral("1,234百万円"));
    QCOMPARE(some[15], QStringLiteral("1234.50倍"));
    QCOMPARE(some[9], QStringLiteral("1,234.50倍"));
    QCOMPARE(some[7], QStringLiteral("-3.50円"));
    // Null fields keep their units alone.
    QCOMPARE(some[1], QStringLiteral("株"));
    QCOMPARE(some[5], QStringLiteral("円(配当利回り:%)"));
    QCOMPARE(some[18], QStringLiteral("額面  円"));

    // Columns: the third column's values at 8500 on the first line, at 9450 below; the face value at x 0.
    const QList<ShihyouBlock::Text> all = ShihyouBlock::texts(&zero);
    QCOMPARE(all[5].twips, 8500);
    QCOMPARE(all[11].twips, 9450);
    QVERIFY(all[18].atZero && !all[18].value);
    QVERIFY(all[1].value && !all[0].value);

    // A table that cannot be read: the plain captions alone.
    const QStringList captions = textsOf(nullptr);
    QCOMPARE(captions.size(), 12);
    QVERIFY(!captions.contains(QStringLiteral("額面  0円")));
    QCOMPARE(captions.last(), QStringLiteral("調整1株益  "));
}

// --- Panels on a recording ---------------------------------------------------

void TestChartPrint::candlePanelOnARecording()
{
    ChartModel m;
    QVector<Bar> bars = series();
    bars[130].close = 0; // a day without trade, carried close 1280
    fillChartTable(m, bars);
    m.chartData.set(16, 130, QStringLiteral("1280"));
    m.chartData.set(9, 128, QStringLiteral("1200"));
    m.chartData.set(9, 129, QStringLiteral("1210"));
    m.chartData.set(9, 130, QStringLiteral("1220"));
    QVERIFY(m.CalcMaxMin(false, 0, "30"));
    m.MaxPrice = ChartPage::headroomMax(m.MaxPrice, m.MinPrice, 28);
    const int n = m.CalcCandleScale();
    RecordingCanvas page;
    const ChartPage::Units u = recordPage(page, 30);
    const int s = m.GetStartIndex(30);
    QStringList reports;
    const ChartPrint::CandleResult r = ChartPrint::PrintCandle(page, m, n, u.p, s, 30, u.g, true,
                                                               [&](const QString &name) { reports << name; });
    QVERIFY(r.ok);
    QVERIFY(reports.isEmpty());
    QCOMPARE(r.from, bars[130].day.toString("yyyy/MM/dd"));
    QCOMPARE(r.to, bars[159].day.toString("yyyy/MM/dd"));

    // Scale lines in grey from p to the right edge.
    const auto grey = page.of(Op::Line, ChartPrint::Grey);
    for (int i = 0; i < n; ++i) {
        QCOMPARE(grey[i].x1, double(u.p));
        QCOMPARE(grey[i].x2, u.right());
        QCOMPARE(grey[i].y1, ChartPrint::priceY(m, m.ScalePrice[i + 1]));
    }
    // Rising bars outlined in red, falling bars filled dark blue; row 130 (even) has no trade.
    QCOMPARE(page.of(Op::Box, ChartPrint::Red).size(), 14);
    QCOMPARE(page.of(Op::FillBox, ChartPrint::DarkBlue).size(), 15);
    const auto firstFalling = page.of(Op::FillBox, ChartPrint::DarkBlue).first();
    QCOMPARE(firstFalling.x1, u.p + 6.0);
    QCOMPARE(firstFalling.x2, u.p + 10.0);
    // The tick of the day without trade: 4 yen around the carried close at the slot's centre.
    bool tick = false;
    for (const auto &l : page.of(Op::Line, ChartPrint::Red))
        tick |= l.x1 == u.p + 3.0 && l.x2 == u.p + 3.0 && qFuzzyCompare(l.y1, ChartPrint::priceY(m, 1278)) &&
                qFuzzyCompare(l.y2, ChartPrint::priceY(m, 1282));
    QVERIFY(tick);
    // The short average: one segment 128 -> 129 is before the page; 129 -> 130 is not drawn from
    // the first printed row; 130 -> 131 breaks on the empty cell of 131.
    QCOMPARE(page.of(Op::Line, ChartPrint::Green).size(), 0);
    // Separators: none on the first bar; "01/01"-style on a new year, "MM" on a new month.
    QStringList labels;
    for (const auto &t : page.of(Op::Text))
        if (t.y1 == 0)
            labels << t.text;
    const QDate first = bars[130].day;
    QStringList expected;
    int month = first.month();
    for (int i = 131; i < 160; ++i)
        if (bars[i].day.month() != month) {
            month = bars[i].day.month();
            expected << bars[i].day.toString("MM");
        }
    QCOMPARE(labels, expected);
}

void TestChartPrint::marksPrintedAboveAndBelow()
{
    ChartModel m;
    fillChartTable(m, series());
    QVERIFY(m.CalcMaxMin(false, 0, "120"));
    m.MaxPrice = ChartPage::headroomMax(m.MaxPrice, m.MinPrice, 28);
    RecordingCanvas page(kA4Landscape);
    recordPage(page, 120);
    page.setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    page.setFontSize(10.5);
    page.setForeColor(0x123456);
    // Row 100 holds the highest high: date one gap above it, the price half a gap above.
    QVERIFY(ChartPrint::PrintHiLow(page, m, 100, 281, 24, 28));
    const auto texts = page.of(Op::Text);
    QCOMPARE(texts.size(), 2);
    const double yHigh = ChartPrint::priceY(m, series()[100].high);
    QCOMPARE(texts[0].text, series()[100].day.toString("MM/dd"));
    QCOMPARE(texts[0].fontName, QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(texts[0].fontSize, 7.0);
    QCOMPARE(texts[0].x1, 305.0);
    QCOMPARE(texts[0].y1, yHigh - 28);
    QCOMPARE(texts[1].text, QString::number(series()[100].high));
    QVERIFY(texts[1].bold);
    QCOMPARE(texts[1].fontSize, 8.0);
    QCOMPARE(texts[1].y1, yHigh - 14);
    QCOMPARE(texts[1].color, 0);
    // Left behind: the Gothic face, bold off, the size as a whole number (10.5 to the even 10).
    QCOMPARE(page.fontName(), QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(!page.fontBold());
    QCOMPARE(page.fontSize(), 10.0);

    // Row 60 holds the lowest low: the price half a gap below, the date one
    // gap below. Clear of the panel's foot they stand there; at the foot
    // (the lowest low is the panel's bottom) they rise together until the
    // date stands inside the price panel, clear of the volume bars.
    page.setFontName(QStringLiteral("ＭＳ 明朝"));
    page.setFontSize(7);
    const double dateHeight = page.textHeight();
    for (const qint32 lowered : {2000, 0}) {
        page.items.clear();
        ChartModel moved = m;
        moved.MinPrice -= lowered;
        QVERIFY(ChartPrint::PrintHiLow(page, moved, 60, 1, 24, 28));
        const auto low = page.of(Op::Text);
        QCOMPARE(low.size(), 2);
        QCOMPARE(low[0].text, QString::number(series()[60].low));
        QCOMPARE(low[1].fontName, QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(low[1].y1 - low[0].y1, 14.0);
        const double y = ChartPrint::priceY(moved, series()[60].low);
        if (lowered) {
            QCOMPARE(low[1].y1, y + 28);
        } else {
            QCOMPARE(y, 400.0);
            QVERIFY2(std::abs(low[1].y1 + dateHeight - 400) < 1e-6, qPrintable(QString::number(low[1].y1)));
        }
    }

    // A bar with no mark prints nothing; a bad neighbour is the routine's error.
    page.items.clear();
    QVERIFY(ChartPrint::PrintHiLow(page, m, 70, 1, 24, 28));
    QVERIFY(page.of(Op::Text).isEmpty());
    m.chartData.set(3, 75, QStringLiteral("abc"));
    QVERIFY(!ChartPrint::PrintHiLow(page, m, 70, 1, 24, 28));
}

void TestChartPrint::volumeAndOscillatorPanels()
{
    ChartModel m;
    QVector<Bar> bars = series();
    fillChartTable(m, bars);
    QVERIFY(m.CalcMaxMin(false, 0, "30"));
    QCOMPARE(m.MaxStock, 7000);
    RecordingCanvas page;
    const ChartPage::Units u = recordPage(page, 30);
    QVERIFY(ChartPrint::PrintStockScale(page, m, u.p, 400));
    QCOMPARE(m.ScalePrice[1], 1000);
    QCOMPARE(m.ScalePrice[2], 3000);
    QCOMPARE(m.ScalePrice[3], 5000);
    QStringList labels;
    for (const auto &t : page.of(Op::Text))
        labels << t.text.trimmed();
    QCOMPARE(labels, (QStringList{"1000", "3000", "5000", "7000"}));
    // The top label starts where the last line end left the position: the left edge.
    QCOMPARE(page.of(Op::Text).last().x1, u.scaleLeft);
    QCOMPARE(page.of(Op::Text).last().y1, 400.0);
    QVERIFY(ChartPrint::PrintStock(page, m, 0, "30", u.p, 400));
    const auto bars30 = page.of(Op::FillBox, ChartPrint::Grey);
    QCOMPARE(bars30.size(), 30);
    QCOMPARE(bars30[0].x1, u.p + 2.0);
    QCOMPARE(bars30[0].x2, u.p + 4.0);
    QCOMPARE(bars30[0].y2, 500.0);
    QCOMPARE(bars30[0].y1, 400 + (7000.0 - bars[130].volume) * 100 / 7000);

    // No volume at all: everything on the top edge, nothing fails.
    ChartModel none;
    fillChartTable(none, bars);
    for (int i = 0; i < 160; ++i)
        none.chartData.set(7, i, QStringLiteral("0"));
    QVERIFY(none.CalcMaxMin(false, 0, "30"));
    RecordingCanvas empty;
    recordPage(empty, 30);
    QVERIFY(ChartPrint::PrintStockScale(empty, none, u.p, 400));
    QVERIFY(ChartPrint::PrintStock(empty, none, 0, "30", u.p, 400));
    for (const auto &b : empty.of(Op::FillBox))
        QCOMPARE(b.y1, 400.0);

    // The oscillator panels: three reference lines, lines only where column c has both values.
    QVERIFY(Calc_Stochastics(12, 3, m.chartData));
    QVERIFY(Calc_RSI(10, 17, m.chartData));
    RecordingCanvas osc;
    recordPage(osc, 30);
    QVERIFY(ChartPrint::PrintStokyas(osc, m, 0, "30", 14, u.p, 500));
    const auto refs = osc.of(Op::Line, ChartPrint::Grey);
    QCOMPARE(refs[0].y1, 525.0);
    QCOMPARE(refs[1].y1, 512.5);
    QCOMPARE(refs[2].y1, 537.5);
    QCOMPARE(osc.of(Op::Line, ChartPrint::Purple).size(), 29);
    QCOMPARE(osc.of(Op::Line, ChartPrint::Green).size(), 29);
    QStringList oscLabels;
    for (const auto &t : osc.of(Op::Text))
        oscLabels << t.text;
    QCOMPARE(oscLabels, (QStringList{"100", "25", "50", "75"}));
    QCOMPARE(osc.of(Op::Text).first().y1, 500.0);
    osc.items.clear();
    QVERIFY(ChartPrint::PrintRSI(osc, m, 0, "30", 17, u.p, 551));
    QCOMPARE(osc.of(Op::Line, ChartPrint::Grey)[1].y1, 561.0);
    QCOMPARE(osc.of(Op::Line, ChartPrint::Green).size(), 29);
    QCOMPARE(osc.of(Op::Line, ChartPrint::Purple).size(), 0);
    // A value of 100 on the top edge, 0 on the bottom one.
    m.chartData.set(17, 158, QStringLiteral("100"));
    m.chartData.set(17, 159, QStringLiteral("0"));
    osc.items.clear();
    QVERIFY(ChartPrint::PrintRSI(osc, m, 0, "30", 17, u.p, 551));
    const auto last = osc.of(Op::Line, ChartPrint::Green).last();
    QCOMPARE(last.y1, 551.0);
    QCOMPARE(last.y2, 601.0);
    // A value beyond the scale leaves the panel at its edge.
    m.chartData.set(17, 159, QStringLiteral("-100"));
    osc.items.clear();
    QVERIFY(ChartPrint::PrintRSI(osc, m, 0, "30", 17, u.p, 551));
    const auto beyond = osc.of(Op::Line, ChartPrint::Green).last();
    QCOMPARE(beyond.y1, 551.0);
    QCOMPARE(beyond.y2, 601.0);
    QCOMPARE(beyond.x2, beyond.x1 + 2.5);
    m.chartData.set(17, 150, QStringLiteral("x"));
    QVERIFY(!ChartPrint::PrintRSI(osc, m, 0, "30", 17, u.p, 551));
}

void TestChartPrint::fundamentalsBlockFontsAndColumns()
{
    RecordingCanvas page(kA4Landscape);
    recordPage(page, 120);
    page.setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    page.setFontSize(11.5);
    // No row: nothing printed, the font untouched.
    ChartPrint::PrintShihyou(page, ShihyouBlock::Lookup{}, 16840);
    QVERIFY(page.items.isEmpty());
    QCOMPARE(page.fontName(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(page.fontSize(), 11.5);

    const ShihyouBlock::Lookup found = ShihyouBlock::read(KabuDB(), QStringLiteral("1234"));
    QVERIFY(found.row);
    ChartPrint::PrintShihyou(page, found, 16840);
    const auto texts = page.of(Op::Text);
    QCOMPARE(texts.size(), 25);
    QCOMPARE(texts[0].fontName, QStringLiteral("ＭＳ 明朝"));
    QVERIFY(!texts[0].bold);
    QCOMPARE(texts[1].fontName, QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(texts[1].bold);
    QCOMPARE(texts[1].text, QStringLiteral("12,345,678株"));
    QCOMPARE(texts[5].text, QStringLiteral("12.50円(配当利回り:1.25%)"));
    QCOMPARE(texts[18].text, QStringLiteral("額面  50円"));
    QCOMPARE(texts[18].x1, 0.0);
    QCOMPARE(texts[18].y1, -20.0);
    // The columns in page units: 2400 twips is x 96.2 on A4 landscape at 120 bars.
    QVERIFY(std::abs(texts[0].x1 - 96.2) < 0.05);
    QVERIFY(std::abs(texts[12].x1 - 96.2) < 0.05);
    QVERIFY(std::abs(texts[11].x1 - 378.8) < 0.05);
    QCOMPARE(texts[8].fontSize, 8.0);
    // Left behind: the Gothic face, not bold, the size as a whole number (11.5 to 12).
    QCOMPARE(page.fontName(), QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(!page.fontBold());
    QCOMPARE(page.fontSize(), 12.0);

    // A large company's figures: each is set smaller, never below the page's
    // 7 points, and ends before the next text of its line begins.
    page.items.clear();
    ChartPrint::PrintShihyou(page, ShihyouBlock::read(KabuDB(), QStringLiteral("2345")), 16840);
    const auto large = page.of(Op::Text);
    QCOMPARE(large.size(), 25);
    QCOMPARE(large[1].text, QStringLiteral("15,794,987,460株"));
    QCOMPARE(large[22].text, QStringLiteral("3,970,000百万円"));
    for (int i = 0; i < large.size(); ++i) {
        const auto &t = large[i];
        page.setFontName(t.fontName);
        page.setFontSize(t.fontSize);
        page.setFontBold(t.bold);
        double next = page.scaleLeft() + page.scaleWidth();
        for (const auto &other : large)
            if (other.y1 == t.y1 && other.x1 > t.x1)
                next = std::min(next, other.x1);
        QVERIFY2(t.x1 + page.textWidth(t.text.trimmed()) <= next + 1e-9 - (t.bold && next < 600 ? 3 : 0),
                 qPrintable(t.text));
        QVERIFY2(t.fontSize >= 7 && t.fontSize <= 8, qPrintable(t.text));
    }
    QVERIFY(large[1].fontSize < 8);
    QCOMPARE(large[2].fontSize, 8.0); // a caption that fits keeps its size

    QVERIFY(!ShihyouBlock::read(KabuDB(), QStringLiteral("9999")).row);
    // A code is a value, never part of the statement.
    const ShihyouBlock::Lookup odd = ShihyouBlock::read(KabuDB(), QStringLiteral("1234' OR '1'='1"));
    QVERIFY(!odd.queryFailed);
    QVERIFY(!odd.row);
}

void TestChartPrint::bandsWithoutRowsPrintNoBands()
{
    ChartModel m;
    fillChartTable(m, series());
    QVERIFY(m.CalcMaxMin(false, 3, "30"));
    const int n = m.CalcCandleScale();
    RecordingCanvas page;
    const ChartPage::Units u = recordPage(page, 30);
    ChartPrint::PrintPolynger(page, m, true, n, u.p, 130);
    QCOMPARE(page.items.size(), n); // the scale lines alone
    QVERIFY(Calc_Bollinger(20, m.BandData, m.chartData));
    // The range widened to the 2-sigma lines, as the page widens it.
    QVERIFY(m.CalcMaxMin(true, 4, "30"));
    const int wide = m.CalcCandleScale();
    page.items.clear();
    ChartPrint::PrintPolynger(page, m, false, wide, u.p, 130);
    QCOMPARE(page.of(Op::Line, ChartSetting.Caves).size(), 0);
    QCOMPARE(page.items.size(), wide + 29 * 5);
}

void TestChartPrint::ichimokuCloudRunsPastTheCandles()
{
    ChartModel m;
    fillChartTable(m, series());
    QVERIFY(Calc_Ichimoku(m.IchimokuData, m.chartData));
    QVERIFY(m.CalcMaxMin(false, 2, "120"));
    m.MaxPrice = ChartPage::headroomMax(m.MaxPrice, m.MinPrice, 28);
    const int n = m.CalcCandleScale();
    RecordingCanvas page;
    const ChartPage::Units u = recordPage(page, 120);
    const int v = m.GetKikan(2, "120");
    QCOMPARE(v, 94);
    const int s = m.GetStartIndex(v);
    QVERIFY(ChartPrint::PrintKinkouhyou(page, m, n, u.p, s));
    double spanEnd = 0, baseEnd = 0;
    for (const auto &l : page.of(Op::Line, ChartSetting.Ksenkou1))
        spanEnd = std::max(spanEnd, l.x2);
    for (const auto &l : page.of(Op::Line, ChartSetting.Kkizyun))
        baseEnd = std::max(baseEnd, l.x2);
    QCOMPARE(spanEnd, u.p + 598.0);
    QCOMPARE(baseEnd, u.p + 1 + 5.0 * 93 + 2);
    page.items.clear();
    QVERIFY(ChartPrint::PrintCandle(page, m, n, u.p, s, v, u.g, false, {}).ok);
    QCOMPARE(page.of(Op::Box, ChartPrint::Red).size() + page.of(Op::FillBox, ChartPrint::DarkBlue).size(), 94);
    // No averages on the Ichimoku page.
    QCOMPARE(page.of(Op::Line, ChartPrint::Green).size() + page.of(Op::Line, ChartPrint::Purple).size(), 0);
}

// A rising stock at 30 bars: the 75-day average lies below the lowest printed
// low, the 25-day one enters the panel from below, and the Ichimoku cloud and
// lines lie far outside the printed range. The panels' lines and boxes stay in
// the price panel (x from p to R, y from 0 to 400): a segment inside it is
// drawn as mapped, one that crosses its edge ends on the edge, one wholly
// outside is not drawn. The texts are not cut.
void TestChartPrint::priceLinesOutsideTheRangeAreCutAtThePanel()
{
    ChartModel m;
    fillChartTable(m, series());
    QVERIFY(Calc_MovingAverage(25, 9, m.chartData, AveragePriceOnly));
    QVERIFY(Calc_MovingAverage(75, 10, m.chartData, AveragePriceOnly));
    QVERIFY(m.CalcMaxMin(false, 0, "30"));
    m.MaxPrice = ChartPage::headroomMax(m.MaxPrice, m.MinPrice, 28);
    const int n = m.CalcCandleScale();
    RecordingCanvas page(kA4Landscape);
    const ChartPage::Units u = recordPage(page, 30);
    const int s = m.GetStartIndex(30);
    QVERIFY(ChartPrint::PrintCandle(page, m, n, u.p, s, 30, u.g, true, {}).ok);
    auto inPanel = [&](double x, double y) { return x >= u.p && x <= u.right() && y >= 0 && y <= 400; };
    auto allInPanel = [&](const RecordingCanvas &c) {
        for (const auto &i : c.items)
            if (i.op != Op::Text && (!inPanel(i.x1, i.y1) || !inPanel(i.x2, i.y2)))
                return false;
        return true;
    };
    QVERIFY(allInPanel(page));

    // Segment by segment, both averages.
    int whole = 0, cut = 0, gone = 0;
    for (const auto &[column, color] : {std::pair{9, ChartPrint::Green}, std::pair{10, ChartPrint::Purple}}) {
        const auto drawn = page.of(Op::Line, color);
        for (int i = s + 1; i < 160; ++i) {
            const double x = u.p + 1 + 5.0 * (i - s);
            const double from = ChartPrint::priceY(m, m.chartData.number(column, i - 1));
            const double to = ChartPrint::priceY(m, m.chartData.number(column, i));
            const auto at =
                std::find_if(drawn.begin(), drawn.end(), [&](const auto &l) { return l.x2 > x - 3 && l.x1 < x + 2; });
            const QString where = QStringLiteral("column %1 row %2").arg(column).arg(i);
            if (from > 400 && to > 400) {
                QVERIFY2(at == drawn.end(), qPrintable(where));
                ++gone;
            } else if (from <= 400 && to <= 400) {
                QVERIFY2(at != drawn.end(), qPrintable(where));
                QCOMPARE(at->x1, x - 3);
                QCOMPARE(at->y1, from);
                QCOMPARE(at->x2, x + 2);
                QCOMPARE(at->y2, to);
                ++whole;
            } else {
                // Rising into the panel: from the foot, on the segment's own line.
                QVERIFY2(at != drawn.end() && from > 400, qPrintable(where));
                QCOMPARE(at->y1, 400.0);
                QVERIFY(std::abs(at->x1 - (x - 3 + 5 * (from - 400) / (from - to))) < 1e-9);
                QCOMPARE(at->x2, x + 2);
                QCOMPARE(at->y2, to);
                ++cut;
            }
        }
    }
    QVERIFY2(whole > 0 && cut > 0 && gone > 0, qPrintable(QStringLiteral("%1 %2 %3").arg(whole).arg(cut).arg(gone)));
    // The marks still stand where they are printed.
    QVERIFY(!page.of(Op::Text).isEmpty());

    // The Ichimoku page at 30 bars: four candles, the cloud and the lines
    // around them far beyond the range, cut at the panel's edges.
    QVERIFY(Calc_Ichimoku(m.IchimokuData, m.chartData));
    QVERIFY(m.CalcMaxMin(false, 2, "30"));
    m.MaxPrice = ChartPage::headroomMax(m.MaxPrice, m.MinPrice, 28);
    const int kn = m.CalcCandleScale();
    const int v = m.GetKikan(2, "30");
    const int ks = m.GetStartIndex(v);
    RecordingCanvas ichimoku(kA4Landscape);
    recordPage(ichimoku, 30);
    QVERIFY(ChartPrint::PrintKinkouhyou(ichimoku, m, kn, u.p, ks));
    const qsizetype cloud = ichimoku.of(Op::Line, ChartSetting.KsenkouIn1).size() +
                            ichimoku.of(Op::Line, ChartSetting.KsenkouIn2).size();
    QVERIFY(cloud > 0);
    QVERIFY(!ichimoku.of(Op::Line, ChartSetting.Ktenkan).isEmpty());
    QVERIFY(allInPanel(ichimoku));
    // Past the routine, nothing is cut: the page's own lines stand where drawn.
    ichimoku.line(-1, 601, 700, 700, ChartPrint::Black);
    QCOMPARE(ichimoku.items.last().y2, 700.0);
}

// --- The window's page on paper ----------------------------------------------

frmChart *TestChartPrint::openChart(const QString &code, int period)
{
    auto *w = new frmChart;
    w->SCODE = code;
    w->SName = QStringLiteral("サンプル電機工業株式会社");
    w->lblGyou->setText(QStringLiteral("電気機器"));
    w->lblMarket->setText(QStringLiteral("1部"));
    w->show();
    w->cmbKikan->setCurrentIndex(period);
    return w;
}

void TestChartPrint::usePdf(const QString &file, QPageLayout::Orientation orientation)
{
    QPrinter &printer = PrinterCanvas::instance().printer();
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
}

void TestChartPrint::windowPrintsALandscapePage()
{
    frmChart *w = openChart("1234", 3);
    QCOMPARE(w->periodText(), QStringLiteral("120"));
    const QString pdf = pdfPath("landscape");
    usePdf(pdf, QPageLayout::Landscape);
    auto *readOutDate = w->findChild<QLabel *>(QStringLiteral("lblYMD"));
    QVERIFY(readOutDate);
    readOutDate->setText(QStringLiteral("-"));
    w->Toolbar1_ButtonClick(QStringLiteral("Print"));
    PrinterCanvas &printer = PrinterCanvas::instance();
    QVERIFY(!printer.started());
    QCOMPARE(printer.paperWidth(), 16840.0);
    QCOMPARE(printer.paperHeight(), 11900.0);
    QCOMPARE(printer.scaleWidth(), 675.0);
    QCOMPARE(printer.scaleLeft(), -35.5);
    QCOMPARE(printer.scaleTop(), -70.0);
    QCOMPARE(printer.scaleHeight(), 682.0);
    // The window keeps what the page worked out.
    QCOMPARE(w->lblFrom->text(), series()[40].day.toString("yyyy/MM/dd"));
    QCOMPARE(w->lblTo->text(), series()[159].day.toString("yyyy/MM/dd"));
    QVERIFY(!w->Chart.chartData.at(14, 159).isEmpty());
    QVERIFY(!w->Chart.chartData.at(22, 159).isEmpty());
    // The read-out shows the newest bar again.
    QVERIFY2(readOutDate->text().contains(series()[159].day.toString("MM/dd")) ||
                 readOutDate->text().contains(series()[159].day.toString("yyyy/MM/dd")),
             qPrintable(readOutDate->text()));

    QVERIFY(QFile::exists(pdf));
    QCOMPARE(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    const QString from = series()[40].day.toString("yyyy年MM月dd日"), to = series()[159].day.toString("yyyy年MM月dd日");
    for (const QString &expected :
         {QStringLiteral("1234 1部 電気機器"), QStringLiteral("サンプル電機工業"), QStringLiteral("発行済株式数"),
          QStringLiteral("12,345,678株"), QStringLiteral("1,234.50倍"), QStringLiteral("1234.50倍"),
          QStringLiteral("額面 50円"), QStringLiteral("調整1株益"), from + QStringLiteral("～") + to,
          QStringLiteral("日足(移動平均線25日/75日) - 出来高 - ストキャスティックス - ＲＳＩ")})
        QVERIFY2(text.contains(norm(expected)), qPrintable(expected));
    QVERIFY(!text.contains(QStringLiteral("サンプル電機工業株")));
    // The footer's date. (The PDF writer leaves the digits of a run shaped
    // with its ideographs without a text mapping, so only the rest reads back.)
    QVERIFY(QRegularExpression(norm("Kabrelo \\S*年06月15日")).match(text).hasMatch());
    // Where the texts stand: the header lines, the footer, the panels' labels.
    const QList<Word> words = pdfWords(pdf);
    QVERIFY(wordAt(words, "1234", 0, -50));
    QVERIFY(wordAt(words, "Kabrelo", 0, 601));
    QVERIFY(wordAt(words, norm("発行済株式数"), 96.2, -50));
    QVERIFY(wordAt(words, norm("額面"), 0, -20));
    QVERIFY(wordAt(words, "100", 0, 500));
    QVERIFY(wordAt(words, "75", 0, 500 + (25 - 100.0 / 60) / 2));
    QVERIFY(wordAt(words, "80", 0, 551 + (20 - 100.0 / 60) / 2));
    // The high mark of row 100: its date one gap (28) above the bar's top, its price half a gap.
    const ChartModel &m = w->Chart;
    const double top = (double(m.MaxPrice) - series()[100].high) / (m.MaxPrice - m.MinPrice) * 400;
    const double markX = 1 + 5 * 60 + 36 - 12;
    QVERIFY(wordAt(words, series()[100].day.toString("MM/dd"), markX, top - 28));
    QVERIFY(wordAt(words, QString::number(series()[100].high), markX, top - 14));

    // The rendered page: the chart frame's left edge, the red of rising candles
    // in the price panel, grey volume bars, and white paper in the left strip.
    const int dpi = 72;
    const QImage page = pdfImage(pdf, dpi);
    QVERIFY(!page.isNull());
    const QRectF paint = printer.printer().pageLayout().paintRectPoints();
    auto px = [&](double x, double y) {
        return QPoint(int(std::lround((paint.left() + (x + 35.5) / 675.0 * paint.width()) * dpi / 72.0)),
                      int(std::lround((paint.top() + (y + 70) / 682.0 * paint.height()) * dpi / 72.0)));
    };
    auto dark = [&](const QPoint &pt) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = page.pixelColor(pt + QPoint(dx, 0));
            if (c.red() < 140 && c.green() < 140 && c.blue() < 140)
                return true;
        }
        return false;
    };
    QVERIFY(dark(px(-1, 300)));
    QVERIFY(dark(px(-1, 575)));
    QCOMPARE(page.pixelColor(px(-20, 300)), QColor(Qt::white));
    int red = 0, grey = 0;
    for (int y = px(0, 0).y(); y < px(0, 400).y(); ++y)
        for (int x = px(36, 0).x(); x < px(639, 0).x(); ++x) {
            const QColor c = page.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    for (int y = px(0, 401).y(); y < px(0, 499).y(); ++y)
        for (int x = px(36, 0).x(); x < px(639, 0).x(); ++x) {
            const QColor c = page.pixelColor(x, y);
            grey += qAbs(c.red() - 128) < 30 && qAbs(c.green() - 128) < 30 && qAbs(c.blue() - 128) < 30;
        }
    QVERIFY2(red > 50, qPrintable(QString::number(red)));
    QVERIFY2(grey > 50, qPrintable(QString::number(grey)));
}

void TestChartPrint::largeCompanyPrintsClearAndReadsBack()
{
    frmChart *w = openChart("2345", 3);
    const QString pdf = pdfPath("large");
    usePdf(pdf, QPageLayout::Landscape);
    w->PrintChart(false);
    QVERIFY(QFile::exists(pdf));
    // The text layer gives the characters printed: ideographs, not the
    // radicals that share their glyphs, and the digits among them.
    const QString raw = pdfRawText(pdf);
    for (const QString &printed : {QStringLiteral("15,794,987,460株"), QStringLiteral("38,123,456百万円"),
                                   QStringLiteral("日足(移動平均線25日/75日) - 出来高"), QStringLiteral("額面"),
                                   QStringLiteral("株主資本比率"), QStringLiteral("2001年06月15日")})
        QVERIFY2(raw.contains(printed), qPrintable(printed));
    for (const QChar c : raw)
        QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(QString(c)));
    // Large figures end before the caption that follows them.
    const QList<Word> words = pdfWords(pdf);
    const auto stocks = wordBox(words, norm("15,794,987,460株")), total = wordBox(words, norm("時価総額"));
    const auto value = wordBox(words, norm("38,123,456百万円")), dividend = wordBox(words, norm("1株配当"));
    QVERIFY(stocks && total && value && dividend);
    QVERIFY2(stocks->right() <= total->left(), qPrintable(QString::number(stocks->right())));
    QVERIFY2(value->right() <= dividend->left(), qPrintable(QString::number(value->right())));
    // Row 60's low is the lowest: its mark stands inside the price panel,
    // clear of the volume bars under it.
    const auto low = wordBox(words, QString::number(series()[60].low));
    const auto lowDate = wordBox(words, series()[60].day.toString("MM/dd"));
    QVERIFY(low && lowDate);
    QVERIFY2(lowDate->bottom() <= 400.5, qPrintable(QString::number(lowDate->bottom())));
    QVERIFY(low->bottom() <= lowDate->top() + 0.5);
}

void TestChartPrint::stockWithoutPricesPrintsNothing()
{
    frmChart *w = openChart("3456", 3);
    const QString pdf = pdfPath("noprices");
    usePdf(pdf, QPageLayout::Landscape);
    w->PrintChart(false);
    QVERIFY(!QFile::exists(pdf));
}

void TestChartPrint::portraitPageUnits()
{
    frmChart *w = openChart("1234", 3);
    const QString pdf = pdfPath("portrait");
    usePdf(pdf, QPageLayout::Portrait);
    w->PrintChart(false);
    PrinterCanvas &printer = PrinterCanvas::instance();
    QCOMPARE(printer.scaleWidth(), 704.0);
    QCOMPARE(printer.scaleLeft(), -50.0);
    QVERIFY(QFile::exists(pdf));
    QVERIFY(pdfText(pdf).contains(norm("額面 50円")));
    // The font the page leaves stays with the printer.
    QCOMPARE(printer.fontName(), QStringLiteral("ＭＳ ゴシック"));
}

void TestChartPrint::everyKindPrintsItsHeader_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("header");
    QTest::newRow("weekly without rows: nothing printed") << 1 << QString();
    QTest::newRow("Ichimoku") << 2 << QStringLiteral("一目均衡表(移動平均線無) - 出来高");
    QTest::newRow("bands") << 3 << QStringLiteral("ﾎﾞﾘﾝｼﾞｬｰﾊﾞﾝﾄﾞ() - 出来高");
    QTest::newRow("fixed-deviation bands") << 4 << QStringLiteral("ﾎﾞﾘﾝｼﾞｬｰﾊﾞﾝﾄﾞ(固定偏差)() - 出来高");
}

void TestChartPrint::everyKindPrintsItsHeader()
{
    QFETCH(int, kind);
    QFETCH(QString, header);
    frmChart *w = openChart("1234", 3);
    w->cmbKind->setCurrentIndex(kind);
    const QString pdf = pdfPath(QStringLiteral("kind%1").arg(kind));
    usePdf(pdf, QPageLayout::Landscape);
    ModalAnswer::takeSeen();
    w->PrintChart(false);
    QApplication::processEvents();
    QVERIFY(ModalAnswer::takeSeen().isEmpty());
    if (header.isEmpty()) {
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    QVERIFY(QFile::exists(pdf));
    QVERIFY2(pdfText(pdf).contains(norm(header)), qPrintable(pdfText(pdf).left(400)));
    QVERIFY(wordAt(pdfWords(pdf), "100", 0, 551));
}

void TestChartPrint::cancelInTheDialogPrintsNothing()
{
    frmChart *w = openChart("1234", 3);
    const QString pdf = pdfPath("cancelled");
    usePdf(pdf, QPageLayout::Landscape);
    QString seenTitle;
    ModalAnswer::act([&](QWidget *dialog) {
        seenTitle = dialog->objectName();
        static_cast<QDialog *>(dialog)->reject();
    });
    w->PrintChart(true);
    QCOMPARE(seenTitle, QStringLiteral("CommonDialog1"));
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(PrinterCanvas::instance().printer().pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(PrinterCanvas::instance().printer().outputFileName(), pdf);
}

void TestChartPrint::printerThatCannotStartLeavesTheNextPrintWorking()
{
    frmChart *w = openChart("1234", 3);
    // A printer that is not there: the page stops quietly.
    QPrinter &missing = PrinterCanvas::instance().printer();
    missing.setOutputFileName(QString());
    missing.setPrinterName(QStringLiteral("kabrelo-no-such-printer"));
    w->Toolbar1_ButtonClick(QStringLiteral("Print"));
    QVERIFY(!PrinterCanvas::instance().started());
    // A file chosen next takes the page.
    const QString pdf = pdfPath("after-missing");
    usePdf(pdf, QPageLayout::Landscape);
    w->Toolbar1_ButtonClick(QStringLiteral("Print"));
    QVERIFY(QFile::exists(pdf));
    QVERIFY(wordAt(pdfWords(pdf), "100", 0, 551));
}

void TestChartPrint::dialogAcceptedPrintsThePage()
{
    frmChart *w = openChart("1234", 0);
    const QString pdf = pdfPath("accepted");
    usePdf(pdf, QPageLayout::Portrait);
    ModalAnswer::act([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    w->PrintChart(true);
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(pdfPages(pdf), 1);
    QVERIFY(pdfText(pdf).contains(norm(series()[130].day.toString("yyyy年MM月dd日～"))));
    // Period 30 in portrait: m = Fix(150 * 2000 / 11900) = 25.
    QCOMPARE(PrinterCanvas::instance().scaleWidth(), 150.0 + 25 + 4);
}

void TestChartPrint::panelErrorIsReportedAndThePageGoesOn()
{
    frmChart *w = openChart("1234", 0);
    const QString pdf = pdfPath("error");
    usePdf(pdf, QPageLayout::Landscape);
    // The newest close does not convert: the candles stop there.
    w->Chart.chartData.set(5, 159, QStringLiteral("x"));
    QStringList seen;
    ModalAnswer::act([&](QWidget *box) {
        seen << box->windowTitle() << ModalAnswer::textOf(box);
        ModalAnswer::click(box, QStringLiteral("OK"));
    });
    w->PrintChart(false);
    QCOMPARE(seen.value(0), QStringLiteral("System Error"));
    QVERIFY2(seen.value(1).contains(QStringLiteral("Error_PrintCandle")), qPrintable(seen.value(1)));
    QVERIFY(QFile::exists(pdf));
    // The volume and oscillator panels still came, with their labels.
    const QList<Word> words = pdfWords(pdf);
    QVERIFY(wordAt(words, "5000", 0, 400 + (2000 - 7000.0 / 60) * 100 / 7000));
    QVERIFY(wordAt(words, "80", 0, 551 + (20 - 100.0 / 60) / 2));
    QVERIFY(wordAt(words, "Kabrelo", 0, 601));
}

void TestChartPrint::flatRangePrintsAWholePage()
{
    frmChart *w = openChart("5555", 0);
    const QString pdf = pdfPath("flat");
    usePdf(pdf, QPageLayout::Landscape);
    w->PrintChart(false);
    QVERIFY(!PrinterCanvas::instance().started());
    QVERIFY(QFile::exists(pdf));
    // The page goes on past the price scale to the last panel.
    const QList<Word> words = pdfWords(pdf);
    QVERIFY(wordAt(words, "100", 0, 551));
    QVERIFY(wordAt(words, "80", 0, 551 + (20 - 100.0 / 60) / 2));
    // The scale lines of a range of no height: the flat price on the top edge.
    QCOMPARE(w->Chart.MaxPrice, 500);
    QVERIFY(wordAt(words, "500", 0, 0, 6));
}

void TestChartPrint::overflowEndsThePageAfterTheHeader()
{
    frmChart *w = openChart("7777", 0);
    const QString pdf = pdfPath("overflow");
    usePdf(pdf, QPageLayout::Landscape);
    w->PrintChart(false);
    // The page is ended where it stopped: the header is there, no panel.
    QVERIFY(!PrinterCanvas::instance().started());
    QVERIFY(QFile::exists(pdf));
    const QList<Word> words = pdfWords(pdf);
    QVERIFY(wordAt(words, "7777", 0, -50));
    QVERIFY(wordAt(words, "Kabrelo", 0, 601));
    QVERIFY(!wordAt(words, "80", 0, 551 + (20 - 100.0 / 60) / 2));
    QVERIFY(!wordAt(words, "100", 0, 551));
    // The next print starts on a page of its own.
    frmChart *other = openChart("1234", 0);
    const QString next = pdfPath("after-overflow");
    usePdf(next, QPageLayout::Landscape);
    other->PrintChart(false);
    QCOMPARE(pdfPages(next), 1);
    QVERIFY(pdfText(next).contains(norm("額面 50円")));
}

void TestChartPrint::pricePanelColoursStayInThePricePanel_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("subChart");
    QTest::newRow("daily, the 75-day average under the range") << 0 << QString();
    QTest::newRow("daily with OBV shown") << 0 << QStringLiteral("OBV");
    QTest::newRow("Ichimoku, the cloud and lines outside the range") << 2 << QStringLiteral("RSI");
}

// A rising stock printed at 30 bars: its 75-day average and, on the Ichimoku
// page, the cloud and lines lie outside the printed price range. On paper they
// end at the price panel's edge, as in the window's pane: none of their colour
// reaches the volume panel, an oscillator panel that does not use it, or the
// paper under the frame, whichever sub-chart the window shows. Inside the
// panel they are drawn.
void TestChartPrint::pricePanelColoursStayInThePricePanel()
{
    QFETCH(int, kind);
    QFETCH(QString, subChart);
    // Colours of their own for the Ichimoku lines, used nowhere else on the page.
    const ChartSettingType kept = ChartSetting;
    const auto restore = qScopeGuard([&] { ChartSetting = kept; });
    ChartSetting.Ktenkan = 0x00FFFF;
    ChartSetting.Kkizyun = 0xFFFF00;
    ChartSetting.Ksenkou1 = 0x0080FF;
    ChartSetting.Ksenkou2 = 0xFF0080;
    ChartSetting.KsenkouIn1 = 0x80FF80;
    ChartSetting.KsenkouIn2 = 0xFF80FF;
    ChartSetting.Kchikou = 0x004080;
    frmChart *w = openChart("1234", 0);
    w->cmbKind->setCurrentIndex(kind);
    if (!subChart.isEmpty()) {
        QVERIFY(w->cmbTec->findText(subChart) >= 0);
        w->cmbTec->setCurrentIndex(w->cmbTec->findText(subChart));
    }
    const QString pdf = pdfPath(QStringLiteral("outside%1%2").arg(kind).arg(subChart));
    usePdf(pdf, QPageLayout::Landscape);
    w->PrintChart(false);
    QVERIFY(QFile::exists(pdf));

    const int dpi = 150;
    const QImage page = pdfImage(pdf, dpi, false);
    QVERIFY(!page.isNull());
    PrinterCanvas &printer = PrinterCanvas::instance();
    const QRectF paint = printer.printer().pageLayout().paintRectPoints();
    auto px = [&](double x, double y) {
        return QPointF((paint.left() + (x - printer.scaleLeft()) / printer.scaleWidth() * paint.width()) * dpi / 72.0,
                       (paint.top() + (y - printer.scaleTop()) / printer.scaleHeight() * paint.height()) * dpi / 72.0);
    };
    // The bands in pixels, a pixel and a half wider for the lines on their edges.
    const int p = ChartPage::units(30, printer.paperWidth(), printer.paperHeight()).p;
    const double right = printer.scaleLeft() + printer.scaleWidth();
    auto band = [&](double top, double bottom) {
        return QRectF(px(p, top), px(right, bottom)).adjusted(-1.5, -1.5, 1.5, 1.5);
    };
    const QRectF price = band(0, 400), stochastics = band(500, 550), rsi = band(551, 601);
    // Each colour of the price panel with the other panels that use it too.
    struct Use
    {
        qint32 color;
        QList<QRectF> bands;
    };
    QList<Use> uses;
    if (kind == 0)
        uses = {{ChartPrint::Purple, {price, stochastics}}, {ChartPrint::Green, {price, stochastics, rsi}}};
    else
        for (qint32 c : {ChartSetting.Ktenkan, ChartSetting.Kkizyun, ChartSetting.Ksenkou1, ChartSetting.Ksenkou2,
                         ChartSetting.KsenkouIn1, ChartSetting.KsenkouIn2, ChartSetting.Kchikou})
            uses.append({c, {price}});
    int inside = 0;
    for (const Use &use : uses) {
        const QRgb rgb = VbColor::toQColor(use.color).rgb();
        int outside = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                if (page.pixel(x, y) != rgb)
                    continue;
                const QPointF at(x + 0.5, y + 0.5);
                if (price.contains(at))
                    ++inside;
                else if (std::none_of(use.bands.begin(), use.bands.end(),
                                      [&](const QRectF &b) { return b.contains(at); }))
                    ++outside;
            }
        QVERIFY2(outside == 0, qPrintable(QStringLiteral("%1 px of &H%2 outside its panels")
                                              .arg(outside)
                                              .arg(use.color, 6, 16, QLatin1Char('0'))));
    }
    QVERIFY2(inside > 100, qPrintable(QString::number(inside)));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    TestChartPrint test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_chartprint.moc"
