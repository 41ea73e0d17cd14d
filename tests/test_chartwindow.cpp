// The chart window: what its price and volume panes draw for a known series,
// a rendered picture, the redraw chain as the lists and the size change, the
// extra average and the chart-settings dialog, used as a user uses them.
#include "chartbars.h"
#include "chartdraw.h"
#include "chartmodel.h"
#include "clock.h"
#include "database.h"
#include "frmaddavg.h"
#include "frmchart.h"
#include "frmchartcustomize.h"
#include "imagecanvas.h"
#include "kabudb.h"
#include "mdikabrelo.h"
#include "modalanswer.h"
#include "picturebox.h"
#include "recordingcanvas.h"
#include "settingsvalues.h"
#include "schema.h"
#include "tables.h"
#include "tabstrip.h"
#include <QAbstractButton>
#include "vbcolorui.h"
#include "vbfont.h"
#include "twips.h"
#include "chartinframe.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QInputDialog>
#include <QMouseEvent>
#include <QToolButton>
#include <QLineEdit>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QPointer>
#include <QtTest>

using Op = RecordingCanvas::Op;

namespace {

// Colours in the &HBBGGRR order the settings use. Each differs from the others, so a
// RecordingCanvas can pick out one kind of line by its colour alone. The image tests read kInsen
// back as QColor(0, 0, 0xC0) and kBack as QColor(0xFF, 0xFF, 0xC0).
constexpr qint32 kYousen = 0x000000FF, kInsen = 0x00C00000, kScale = 0x00808080, kAves = 0x0000C000,
                 kAvel = 0x00C000C0, kBack = 0x00C0FFFF, kStock = 0x00404040;

// Writes the fixed colours into the global ChartSetting, which every draw call and window reads.
// initTestCase calls it after resetSettingsValues and loadSettingsSecondHalf, so these are the
// values in force for every test.
void chartColours()
{
    ChartSetting.Cyousen = kYousen;
    ChartSetting.Cinsen = kInsen;
    ChartSetting.Cscale = kScale;
    ChartSetting.Caves = kAves;
    ChartSetting.Cavel = kAvel;
    ChartSetting.Cback = kBack;
    ChartSetting.Cfont = 0;
    ChartSetting.Cstock = kStock;
    // Ksenkou1 is also the colour of the band lines the band test counts, and Kakakutai that of
    // the volume-by-price lines the frame test counts.
    ChartSetting.Ksenkou1 = 0x008080FF;
    ChartSetting.Kakakutai = 0x00C000C0;
}

// 40 trading days from 2000/11/13: even rows rise by 20, odd rows fall by 20.
QVector<Bar> series()
{
    QVector<Bar> out;
    QDate d(2000, 11, 13);
    for (int i = 0; i < 40; ++i) {
        // Weekends are skipped but holidays are not. The 40 days therefore run from 2000/11/13 to
        // 2001/01/05 and cross both a month end and a year end.
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
        // Bar 10, the first shown at period 30, opens 1050 and closes 1070. Bar 39 opens 1195,
        // closes 1175 and has the largest volume, 40000.
        const qint32 open = 1000 + 5 * i;
        const qint32 close = i % 2 == 0 ? open + 20 : open - 20;
        // High and low lie 10 beyond the body on each side. For example, bar 0 has open 1000,
        // close 1020, high 1030, low 990 and volume 1000.
        out.append({d, open, std::max(open, close) + 10, std::min(open, close) - 10, close, 1000 * (i + 1)});
        d = d.addDays(1);
    }
    return out;
}

// Loads the series into the model's table and adds two moving-average columns with
// AverageWithDeviation. Every pane test starts from this state, then calls CalcMaxMin before
// drawing.
void fill(ChartModel &m)
{
    fillChartTable(m, series());
    Calc_MovingAverage(5, 9, m.chartData, AverageWithDeviation);
    Calc_MovingAverage(10, 10, m.chartData, AverageWithDeviation);
}

// The lowest price's label, printed a little above the price scale's foot,
// stands whole: a digit's height of it shows, as of the highest price's label
// at the top, and the pane's last rows under it are clear (no scale line
// runs there).
bool lowestPriceLabelWhole(const frmChart *w)
{
    const QImage scale = w->pctMainChartScale->canvas().image();
    // The pixel near the top-right corner is taken as the background. Any other colour in the left
    // half of a row counts that row as inked.
    const QColor back = scale.pixelColor(scale.width() - 2, 1);
    auto inkedRows = [&](int from, int to) {
        int rows = 0;
        for (int y = from; y < to; ++y) {
            bool ink = false;
            for (int x = 0; x < scale.width() / 2 && !ink; ++x)
                ink = scale.pixelColor(x, y) != back;
            rows += ink ? 1 : 0;
        }
        return rows;
    };
    // At least eight of the first 16 rows and eight of the last 16 must carry ink, so neither the
    // top label nor the bottom label is cut. The last two rows must carry none.
    return inkedRows(0, 16) >= 8 && inkedRows(scale.height() - 16, scale.height()) >= 8 &&
           inkedRows(scale.height() - 2, scale.height()) == 0;
}

} // namespace

// Each slot runs against the database and settings prepared in initTestCase. After each slot,
// cleanup deletes every top-level frmChart, so each window test opens its own.
class TestChartWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void candlesWicksAndAveragesOfAKnownSeries();
    void separatorsAndScaleLines();
    void volumePaneBarsAndScale();
    void renderedPicture();
    void bandsDrawNothingWithoutBandRows();
    void ichimokuCloudAndSpans();

    void windowOpensAndDrawsOnce();
    void stripTextsShowWholeAtTheDesignedSize();
    void periodAndKindChangesRedrawOnce();
    void resizeDrawsAgainWithoutRecalculating();
    void stockWithoutRowsClearsThePanes();
    void stockWithoutPricesShowsEmptyPanes();
    void textsWholeAtTheOpeningSize_data();
    void textsWholeAtTheOpeningSize();
    void keysMoveNotTheLists();
    void extraAverageIsDrawnOverThePane();
    void frameEntriesFollowTheActiveChart();

    void settingsDialogWritesThePeriods();
    void settingsDialogRefusesBadValues_data();
    void settingsDialogRefusesBadValues();

private:
    frmChart *openChart();
    // Owns the test environment, which gives the configuration home and the installed database
    // file, from initTestCase until cleanupTestCase.
    TestEnv *m_env = nullptr;
};

void TestChartWindow::initTestCase()
{
    m_env = new TestEnv;
    // A fixed clock makes Clock::today() 2001/06/15 for the upkeep and for any date the windows
    // work out.
    Clock::setFixed(QDateTime(QDate(2001, 6, 15), QTime(12, 0)));
    resetSettingsValues();
    loadSettingsSecondHalf();
    chartColours();
    QString error;
    const QString path = m_env->installDeliveredDb();
    // The delivered database must open and pass upkeep before any table below is made or filled;
    // either failure stops the whole test case with the error text.
    QVERIFY2(KabuDatabase::open(path, &error), qPrintable(error));
    QVERIFY2(KabuDatabase::upkeep(KabuDB(), Clock::today(), &error), qPrintable(error));
    // The series spans 2000 and 2001, so both yearly price lists must exist before its rows go in.
    for (int year : {2000, 2001})
        Create_PriceList(KabuDB(), Tables::priceListName(year));
    // The weekly table is created only when absent, so one already in the delivered database is
    // reused.
    if (!Database::tables(KabuDB()).contains(QStringLiteral("PRICE_LIST_WEEK")))
        QVERIFY(Schema::createTable(KabuDB(), Tables::priceListWeek()));
    // Eight weekly rows for 1234, one per Monday from 2000/11/13, each with the same from and to
    // date and the same prices. These are the eight rows the weekly chart shows.
    for (int w = 0; w < 8; ++w) {
        const QString from = QDate(2000, 11, 13).addDays(7 * w).toString("yyyy-MM-dd");
        QVERIFY(Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO PRICE_LIST_WEEK (YMD_FROM, YMD_TO, Scode, Name, Stt, Hi, "
                                              "Low, \"End\", Stock) VALUES (?, ?, '1234', 'name', 1000, 1100, 900, "
                                              "1050, 50)"),
                               {from, from}, &error));
    }
    // Each day's row goes into the price list of its own year.
    for (const Bar &b : series()) {
        // 3456 is listed every day without a trade: its rows carry no price.
        QVERIFY(Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                              "VALUES (?, '3456', 'name', 0, 0, 0, 0, '0', 0)")
                                   .arg(Database::quoteName(Tables::priceListName(b.day.year()))),
                               {b.day.toString("yyyy-MM-dd")}, &error));
        // Stock 1234 gets the series' prices and volumes. These are the rows the window tests load
        // and expect to see.
        QVERIFY(Database::exec(KabuDB(),
                               QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Stt, Hi, Low, \"End\", Yes, Stock) "
                                              "VALUES (?, '1234', 'name', ?, ?, ?, ?, '+1', ?)")
                                   .arg(Database::quoteName(Tables::priceListName(b.day.year()))),
                               {b.day.toString("yyyy-MM-dd"), b.open, b.high, b.low, b.close, b.volume}, &error));
    }
}

void TestChartWindow::cleanupTestCase()
{
    // The frame is the shared instance made by the first frame test. It is deleted before the
    // database closes.
    delete mdiKabrelo::existing();
    KabuDatabase::close();
    delete m_env;
}

void TestChartWindow::cleanup()
{
    // Runs after every slot, so windows left open by one test never take part in the next.
    deleteTopLevels(QStringLiteral("frmChart"));
}

void TestChartWindow::candlesWicksAndAveragesOfAKnownSeries()
{
    ChartModel m;
    fill(m);
    // CalcMaxMin must run before DrawCandle, which scales the pane to MaxPrice - MinPrice.
    QVERIFY(m.CalcMaxMin(false, 0, "30"));
    RecordingCanvas pane(QSize(493, 269));
    // Period "30" shows the last 30 of the 40 rows, bars 10 to 39. Each bar takes 5 scale units,
    // so the scale is 30 × 5 = 150 wide.
    const auto r = ChartDraw::DrawCandle(pane, m, 0, "30", true, true);
    QCOMPARE(r.rows, 29);
    QCOMPARE(r.mainScaleWidth, 150);
    QCOMPARE(r.from, series()[10].day.toString("yyyy/MM/dd"));
    QCOMPARE(r.to, series()[39].day.toString("yyyy/MM/dd"));
    QCOMPARE(pane.scaleWidth(), 150.0);
    QCOMPARE(pane.scaleHeight(), double(m.MaxPrice - m.MinPrice));

    // Rows 10, 12, ... rise (outlined, Cyousen), the odd rows fall (filled, Cinsen).
    const auto rising = pane.of(Op::Box, kYousen);
    const auto falling = pane.of(Op::FillBox, kInsen);
    QCOMPARE(rising.size(), 15);
    QCOMPARE(falling.size(), 15);
    const double top = m.MaxPrice;
    const Bar b10 = series()[10], b11 = series()[11];
    // Visible bar k (k = row - 10) spans x from 1 + 5k to 5 + 5k, with its centre at 3 + 5k. y is
    // MaxPrice minus the price, so higher prices sit nearer the top.
    QCOMPARE(rising[0].x1, 1.0);
    QCOMPARE(rising[0].x2, 5.0);
    QCOMPARE(rising[0].y1, top - b10.open);
    QCOMPARE(rising[0].y2, top - b10.close);
    QCOMPARE(falling[0].x1, 6.0);
    QCOMPARE(falling[0].y2, top - b11.close);

    // Wicks: rising bar from close up to high and open down to low at its centre.
    const auto yousenLines = pane.of(Op::Line, kYousen);
    // There are two wicks for each of the 15 rising bars.
    QCOMPARE(yousenLines.size(), 30);
    QCOMPARE(yousenLines[0].x1, 3.0);
    QCOMPARE(yousenLines[0].y1, top - b10.close);
    QCOMPARE(yousenLines[0].y2, top - b10.high);
    QCOMPARE(yousenLines[1].y1, top - b10.open);
    QCOMPARE(yousenLines[1].y2, top - b10.low);
    const auto insenLines = pane.of(Op::Line, kInsen);
    QCOMPARE(insenLines[0].x1, 8.0);
    QCOMPARE(insenLines[0].y1, top - b11.open); // a falling bar's upper wick starts at the open
    QCOMPARE(insenLines[0].y2, top - b11.high);

    // Averages: a segment per row after the first, centre to centre.
    const auto shortAvg = pane.of(Op::Line, kAves);
    const auto longAvg = pane.of(Op::Line, kAvel);
    // The 30 visible centres give 29 segments for each average.
    QCOMPARE(shortAvg.size(), 29);
    QCOMPARE(longAvg.size(), 29);
    QCOMPARE(shortAvg[0].x1, 3.0);
    QCOMPARE(shortAvg[0].x2, 8.0);
    QCOMPARE(shortAvg[0].y1, top - m.chartData.number(9, 10));
    QCOMPARE(shortAvg[0].y2, top - m.chartData.number(9, 11));

    // An empty average cell breaks the line on both sides of its row.
    m.chartData.set(9, 20, QString());
    RecordingCanvas again(QSize(493, 269));
    ChartDraw::DrawCandle(again, m, 0, "30", true, true);
    // Blanking one cell removes the segments into and out of that row: 29 - 2 = 27.
    QCOMPARE(again.of(Op::Line, kAves).size(), 27);
}

void TestChartWindow::separatorsAndScaleLines()
{
    ChartModel m;
    fill(m);
    QVERIFY(m.CalcMaxMin(false, 0, "30"));
    // The scale pane is recorded in twips mode.
    RecordingCanvas scale(QSize(65, 269), ChartCanvas::ScaleMode::Twips);
    // DrawCandleScale fills ScalePrice, which the pane's horizontal lines use, so it runs before
    // DrawCandle.
    QVERIFY(ChartDraw::DrawCandleScale(scale, m));
    RecordingCanvas pane(QSize(493, 269));
    ChartDraw::DrawCandle(pane, m, 0, "30", true, false);

    // Scale lines: five (MinPrice above 200) across both panes at MaxPrice - ScalePrice.
    QList<double> ys;
    // Horizontal lines (y1 == y2) are the scale lines; the vertical ones are the month separators.
    for (const auto &l : pane.of(Op::Line, kScale))
        if (l.y1 == l.y2)
            ys << l.y1;
    QCOMPARE(ys.size(), 5);
    for (int i = 1; i <= 5; ++i) {
        // ScalePrice is read from index 1, and each step is a round multiple of 10.
        QCOMPARE(ys[i - 1], double(m.MaxPrice - m.ScalePrice[i]));
        QCOMPARE(m.ScalePrice[i] % 10, 0);
    }
    // The scale pane: five lines and seven labels, the top one MaxPrice with the sign blank.
    QCOMPARE(scale.of(Op::Line, kScale).size(), 5);
    const auto labels = scale.of(Op::Text);
    QCOMPARE(labels.size(), 7);
    // Labels 5 and 6 hold the extreme prices. The highest is printed at x 10, y 0, with a leading
    // space where a sign would go.
    QCOMPARE(labels[5].text.trimmed(), QString::number(m.MaxPrice));
    QVERIFY(labels[5].text.startsWith(' '));
    QCOMPARE(labels[5].x1, 10.0);
    QCOMPARE(labels[5].y1, 0.0);
    QCOMPARE(labels[6].text.trimmed(), QString::number(m.MinPrice));

    // Separators: a vertical line at the first bar of December and of January,
    // labelled "12" and "01/01" at its right, from the top.
    QList<RecordingCanvas::Item> verticals;
    for (const auto &l : pane.of(Op::Line, kScale))
        if (l.x1 == l.x2)
            verticals << l;
    const auto texts = pane.of(Op::Text);
    QCOMPARE(verticals.size(), texts.size());
    const QVector<Bar> bars = series();
    QStringList expected;
    QList<double> xs;
    // Walks the visible rows after the first, 11 to 39. A label is expected wherever the month or
    // year differs from the previous row. Row 14 (2000/12/01) gives "12" at x 21, and row 35
    // (2001/01/01) gives "01/01" at x 126.
    for (int i = 11; i < 40; ++i) {
        if (bars[i].day.year() != bars[i - 1].day.year())
            expected << bars[i].day.toString("yy/MM");
        else if (bars[i].day.month() != bars[i - 1].day.month())
            expected << bars[i].day.toString("MM");
        else
            continue;
        xs << 1 + 5.0 * (i - 10);
    }
    QCOMPARE(expected, QStringList({"12", "01/01"}));
    for (int k = 0; k < expected.size(); ++k) {
        QCOMPARE(texts[k].text, expected[k]);
        QCOMPARE(verticals[k].x1, xs[k]);
        QCOMPARE(verticals[k].y1, 0.0);
        QCOMPARE(verticals[k].y2, pane.scaleHeight());
        // Each label starts 3 units right of its line.
        QCOMPARE(texts[k].x1, xs[k] + 3);
        QCOMPARE(texts[k].y1, 0.0);
    }
}

void TestChartWindow::volumePaneBarsAndScale()
{
    ChartModel m;
    fill(m);
    QVERIFY(m.CalcMaxMin(false, 0, "30"));
    // Bar 39's volume, 40 × 1000, is the largest of the period.
    QCOMPARE(m.MaxStock, 40000);
    RecordingCanvas scale(QSize(65, 65), ChartCanvas::ScaleMode::Twips);
    QVERIFY(ChartDraw::DrawStockScale(scale, m));
    // The volume scale steps by a quarter of MaxStock: 10000 and 30000 are its first and third
    // steps.
    QCOMPARE(m.ScalePrice[1], 10000);
    QCOMPARE(m.ScalePrice[3], 30000);
    QCOMPARE(scale.of(Op::Text).last().text, QStringLiteral(" 40000 "));
    RecordingCanvas pane(QSize(493, 65), ChartCanvas::ScaleMode::Twips);
    QVERIFY(ChartDraw::DrawStock(pane, m, 0, "30"));
    const auto bars = pane.of(Op::FillBox, kStock);
    QCOMPARE(bars.size(), 30);
    // Volume bars are narrower than candles. Bar 10 spans x 2 to 4 and rises from the base at
    // 40000 up to 40000 - 11000, its volume being 11 × 1000.
    QCOMPARE(bars[0].x1, 2.0);
    QCOMPARE(bars[0].x2, 4.0);
    QCOMPARE(bars[0].y1, 40000.0 - 11000);
    QCOMPARE(bars[0].y2, 40000.0);
    // Volume averages from the second visible bar; separators without labels.
    QCOMPARE(pane.of(Op::Line, kAves).size(), 29);
    QCOMPARE(pane.of(Op::Text).size(), 0);
}

void TestChartWindow::renderedPicture()
{
    ChartModel m;
    fill(m);
    QVERIFY(m.CalcMaxMin(false, 0, "30"));
    // ImageCanvas paints real pixels; toDevice and toDeviceX map chart units to image points.
    ImageCanvas pane(QSize(600, 300));
    RecordingCanvas scale;
    ChartDraw::DrawCandleScale(scale, m); // the scale lines' prices
    ChartDraw::DrawCandle(pane, m, 0, "30", true, false);
    const QImage &img = pane.image();
    // A falling body is filled in Cinsen (&HBBGGRR: blue).
    const Bar b11 = series()[11];
    // Bar 11, the first falling bar, spans x 6 to 10, so x 8 is its centre. y is the middle of its
    // body, between open 1055 and close 1035.
    const QPointF mid = pane.toDevice(6 + 2, m.MaxPrice - (b11.open + b11.close) / 2.0);
    QCOMPARE(img.pixelColor(mid.toPoint()), QColor(0, 0, 0xC0));
    // A rising body is outlined only: its inside shows the background.
    const Bar b12 = series()[12];
    // Bar 12 rises, with open 1060 and close 1080, and spans x 11 to 15. With 600 pixels for 150
    // units a bar is 16 pixels wide, so 4 pixels left of its centre is still inside the outline.
    const QPointF inside = pane.toDevice(11 + 2, m.MaxPrice - (b12.open + b12.close) / 2.0);
    QCOMPARE(img.pixelColor(int(inside.x()) - 4, int(inside.y())), QColor(0xFF, 0xFF, 0xC0));
    // The January separator is a grey column from the top down.
    int janRow = 0;
    const auto bars = series();
    // janRow ends as 35, the first 2001 row, so its separator sits at 1 + 5 × 25 = 126.
    for (int i = 11; i < 40; ++i)
        if (bars[i].day.year() == 2001 && bars[i - 1].day.year() == 2000)
            janRow = i;
    const int x = int(pane.toDeviceX(1 + 5.0 * (janRow - 10)));
    // The separator is grey both at row 1 and at row 150, so it runs down from the top.
    QCOMPARE(img.pixelColor(x, 1), QColor(0x80, 0x80, 0x80));
    QCOMPARE(img.pixelColor(x, 150), QColor(0x80, 0x80, 0x80));
}

void TestChartWindow::bandsDrawNothingWithoutBandRows()
{
    ChartModel m;
    fill(m);
    // CalcMaxMin and DrawCandle run for kind 3 while BandData is still empty.
    QVERIFY(m.CalcMaxMin(false, 3, "30"));
    RecordingCanvas pane(QSize(493, 269));
    ChartDraw::DrawCandle(pane, m, 3, "30", true, false);
    // Keeping the item count from before the band call shows that DrawPolynger adds nothing while
    // BandData is empty.
    const int before = pane.items.size();
    ChartDraw::DrawPolynger(pane, m, 3, "30", true);
    QCOMPARE(pane.items.size(), before);
    // With band rows: seven lines per bar after the first where the values exist.
    Calc_Bollinger(5, m.BandData, m.chartData);
    ChartDraw::DrawPolynger(pane, m, 3, "30", true);
    // There are 29 intervals between the 30 visible bars: one Ksenkou1 line and two kAves lines
    // each.
    QCOMPARE(pane.of(Op::Line, ChartSetting.Ksenkou1).size(), 29);
    QCOMPARE(pane.of(Op::Line, kAves).size(), 58);
    RecordingCanvas five(QSize(493, 269));
    // Kind 4, drawn on a pane scaled by hand with the last flag false, must add no kAves lines.
    five.setScale(0, 0, 150, 100);
    ChartDraw::DrawPolynger(five, m, 4, "30", false);
    QCOMPARE(five.of(Op::Line, kAves).size(), 0);
}

void TestChartWindow::ichimokuCloudAndSpans()
{
    ChartModel m;
    fill(m);
    // MaxPrice is set by hand because CalcMaxMin is not called here.
    m.MaxPrice = 2000;
    // 40 rows and 26 more: span 1 above span 2 up to row 50, below after it.
    m.IchimokuData.resize(66);
    for (int i = 0; i < 66; ++i) {
        IchimokuRow &r = m.IchimokuData[i];
        r.Senkou1 = i <= 50 ? 1100 : 1000;
        r.Senkou2 = 1050;
        r.Tenkan = 1080;
        r.Kizyun = 1070;
        r.Chikou = i < 14 ? 1090 : 0;
    }
    RecordingCanvas pane(QSize(493, 269));
    // 60 slots of 5 units each make the pane 300 wide.
    pane.setScale(0, 0, 300, 1000);
    m.GetKikan(2, "60"); // 34 bars from row 6 on, 26 free slots
    ChartDraw::DrawKinkouhyou(pane, m, 2, "60");
    const auto in1 = pane.of(Op::Line, ChartSetting.KsenkouIn1);
    const auto in2 = pane.of(Op::Line, ChartSetting.KsenkouIn2);
    // Each of the 59 intervals between the 60 slots is filled with five vertical lines, each in
    // one of the two cloud colours.
    QCOMPARE(in1.size() + in2.size(), 59 * 5);
    const auto span1 = pane.of(Op::Line, ChartSetting.Ksenkou1);
    QCOMPARE(span1.size(), 59);
    // Slot 59's centre is 1 + 5 × 59 + 2 = 298.
    QCOMPARE(span1.last().x2, 298.0); // 26 slots past the last candle, 2 short of the edge
    // The crossing interval (rows 50 to 51) changes colour from one fill line to the next.
    const double x0 = 1 + 5.0 * (51 - 6);
    QList<qint32> crossing;
    for (const auto &l : pane.items)
        if (l.op == Op::Line && l.x1 == l.x2 && l.x1 >= x0 - 3 && l.x1 <= x0 + 1 &&
            (l.color == ChartSetting.KsenkouIn1 || l.color == ChartSetting.KsenkouIn2))
            crossing << l.color;
    QCOMPARE(crossing.size(), 5);
    QCOMPARE(crossing.first(), ChartSetting.KsenkouIn2);
    QCOMPARE(crossing.last(), ChartSetting.KsenkouIn1);
    // Base and conversion lines stop at the last candle; the lagging span at its last value.
    QCOMPARE(pane.of(Op::Line, ChartSetting.Ktenkan).size(), 33);
    // 34 candles give 33 segments; the last ends at the centre of slot 33, x 168.
    QCOMPARE(pane.of(Op::Line, ChartSetting.Ktenkan).last().x2, 1 + 5.0 * 33 + 2);
    int lagging = 0;
    for (const auto &l : pane.of(Op::Line, ChartSetting.Kchikou))
        lagging += l.x1 != 0 && l.x1 != l.x2; // not the scale lines or separators, which may share the colour
    QCOMPARE(lagging, 7);
}

frmChart *TestChartWindow::openChart()
{
    // The code, name and sector are set before show, when the window loads and draws.
    auto *w = new frmChart;
    w->SCODE = QStringLiteral("1234");
    w->SName = QStringLiteral("サンプル");
    w->lblGyou->setText(QStringLiteral("電気機器"));
    w->show();
    return w;
}

void TestChartWindow::windowOpensAndDrawsOnce()
{
    auto *w = new frmChart;
    w->SCODE = QStringLiteral("1234");
    w->SName = QStringLiteral("サンプル");
    int full = 0, resized = 0;
    // Resizing tells a draw caused by a size change from a full redraw. Only one full draw may
    // happen while the window opens.
    connect(w, &frmChart::redrawn, w, [&] { (w->Resizing ? resized : full)++; });
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(full, 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("1234サンプル"));
    QCOMPARE(w->lblSCode->text(), QStringLiteral("1234"));
    // Five chart kinds, twelve periods and nine daily sub-charts are offered.
    QCOMPARE(w->cmbKind->count(), 5);
    QCOMPARE(w->cmbKikan->count(), 12);
    QCOMPARE(w->cmbTec->count(), 9);
    QCOMPARE(w->cmbTec->itemText(0), QStringLiteral("25日/75日-乖離率"));
    QCOMPARE(w->Chart.chartData.rowCount(), 40);
    // The opening period shows 30 bars, so the first date shown is bar 10's.
    QCOMPARE(w->lblFrom->text(), series()[10].day.toString("yyyy/MM/dd"));
    QCOMPARE(w->lblTo->text(), QStringLiteral("2001/01/15").left(0) + series()[39].day.toString("yyyy/MM/dd"));
    QVERIFY(w->ChartReady);
    // The price pane shows the chart: somewhere a falling body's colour.
    const QImage img = w->pctMainChart->canvas().image();
    bool found = false;
    // Every second row is scanned; kInsen's blue anywhere shows that the candles were painted.
    for (int y = 0; y < img.height() && !found; y += 2)
        for (int x = 0; x < img.width() && !found; ++x)
            found = img.pixelColor(x, y) == QColor(0, 0, 0xC0);
    QVERIFY(found);
    // The read-out panel holds the darkened copy of the pane under it.
    const QColor under = img.pixelColor(w->picData->geometry().topLeft() + QPoint(2, 2));
    const QColor panel = w->picData->canvas().image().pixelColor(2, 2);
    // Each channel of the read-out panel equals the pane's pixel masked with 0x73, which darkens
    // it.
    QCOMPARE(panel.red(), under.red() & 0x73);
    QCOMPARE(panel.blue(), under.blue() & 0x73);
}

void TestChartWindow::stripTextsShowWholeAtTheDesignedSize()
{
    auto *w = new frmChart;
    w->SCODE = QStringLiteral("1234");
    w->SName = QStringLiteral("日本水産");
    w->lblMarket->setText(QStringLiteral("1部"));
    w->lblGyou->setText(QStringLiteral("水産・農林業"));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The short wait lets queued layout events run after exposure.
    QTest::qWait(20);
    // At the designed size, and wide enough for the hint on one line.
    for (const int width : {0, 16000}) {
        // Width 0 keeps the designed size; 16000 twips is converted to pixels before the resize.
        if (width)
            w->resize(Twips::toPixels(width), w->height());
        const QRect strip = w->Picture1->geometry();
        // Every text of the strip stands whole inside it, none over another.
        const QList<QLabel *> labels = w->Picture1->findChildren<QLabel *>();
        // The strip holds eight labels, each checked for fit, bounds and overlap.
        QCOMPARE(labels.size(), 8);
        for (QLabel *l : labels) {
            QVERIFY2(VbFont::textFits(l), qPrintable(l->objectName()));
            const QRect r = l->geometry();
            QVERIFY2(r.left() >= 0 && r.right() < strip.width() && r.top() >= 0 && r.bottom() < strip.height(),
                     qPrintable(l->objectName()));
            for (QLabel *other : labels)
                QVERIFY2(other == l || !r.intersects(other->geometry()), qPrintable(l->objectName()));
        }
        QCOMPARE(w->lblHint->font(), w->font());
        // The panes start under the strip; the volume pane keeps its place.
        QVERIFY(w->pctMainChart->y() >= strip.bottom() + 1);
        // The y of the converted designed rectangle is the volume pane's top, which must stay put
        // whatever the width.
        QCOMPARE(w->pctMade->y(), TwipsRect::toPixels(960, 4680, 7395, 975).y());
    }
    QVERIFY(lowestPriceLabelWhole(w));
}

void TestChartWindow::periodAndKindChangesRedrawOnce()
{
    frmChart *w = openChart();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    int count = 0;
    connect(w, &frmChart::redrawn, w, [&] { ++count; });
    // The scale is 60 × 5 = 300 wide, and with only 40 rows the first date shown is bar 0's.
    w->cmbKikan->setCurrentIndex(1); // 60: every row visible
    QCOMPARE(count, 1);
    QCOMPARE(w->Chart.Kikan, 60);
    QCOMPARE(w->MainScaleWidth, 300);
    QCOMPARE(w->lblFrom->text(), series()[0].day.toString("yyyy/MM/dd"));

    count = 0;
    w->cmbKind->setCurrentIndex(2); // Ichimoku: reloaded, drawn once
    QCOMPARE(count, 1);
    QVERIFY(!w->Chart.IchimokuData.isEmpty());
    count = 0;
    // Choosing RCI first sets up the fallback checked below: the weekly list has no RCI, so its
    // index returns to 0.
    w->cmbTec->setCurrentIndex(7); // RCI has no weekly entry
    // The draws caused by the RCI change are not counted.
    count = 0;
    w->cmbKind->setCurrentIndex(1); // weekly bars, with the weekly list
    QCOMPARE(count, 1);
    QVERIFY(w->ChartReady);
    // The eight weekly rows come from PRICE_LIST_WEEK.
    QCOMPARE(w->Chart.chartData.rowCount(), 8);
    QCOMPARE(w->cmbTec->count(), 7);
    QCOMPARE(w->cmbTec->itemText(0), QStringLiteral("13週/26週-乖離率"));
    QCOMPARE(w->cmbTec->currentIndex(), 0);

    count = 0;
    w->cmbKind->setCurrentIndex(0);
    QCOMPARE(count, 1);
    QCOMPARE(w->cmbTec->count(), 9);
    w->cmbTec->setCurrentIndex(4);
    // Changing the sub-chart emits no further redrawn, so the count stays at the one from the kind
    // change.
    QCOMPARE(count, 1); // the sub-chart alone
}

void TestChartWindow::resizeDrawsAgainWithoutRecalculating()
{
    frmChart *w = openChart();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const int mainHeight = w->pctMainChart->height();
    const int madeHeight = w->pctMade->height();
    // A range the window did not compute survives the resize redraw.
    w->Chart.MaxPrice += 100;
    const qint32 kept = w->Chart.MaxPrice;
    // All 90 extra pixels of height go to the price pane; the volume pane keeps its height.
    w->resize(w->width() + 60, w->height() + 90);
    QApplication::processEvents();
    QCOMPARE(w->Chart.MaxPrice, kept);
    QCOMPARE(w->pctMainChart->height(), mainHeight + 90);
    QCOMPARE(w->pctMade->height(), madeHeight);
    // The volume pane starts on the price pane's last row.
    QCOMPARE(w->pctMade->y(), w->pctMainChart->geometry().bottom() + 1 - 1);
    // The scale pane was drawn again over the range kept from before the resize.
    QCOMPARE(w->pctMainChartScale->canvas().scaleHeight(), double(kept - w->Chart.MinPrice));
    // Too small snaps back to the least size.
    w->resize(50, 50);
    QApplication::processEvents();
    // The least size is 4000 by 3000 twips at 15 twips a pixel, less the allowances the test
    // grants.
    QVERIFY(w->width() >= 4000 / 15 - 8);
    QVERIFY(w->height() >= 3000 / 15 - 27);
}

void TestChartWindow::stockWithoutRowsClearsThePanes()
{
    auto *w = new frmChart;
    // No price list holds a row for 9999.
    w->SCODE = QStringLiteral("9999");
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Without rows the window is not ready, and each pane shows only the kBack background.
    QVERIFY(!w->ChartReady);
    for (PictureBox *p : {w->pctMainChart, w->pctMade, w->pctMainChartScale}) {
        const QImage img = p->canvas().image();
        QCOMPARE(img.pixelColor(img.width() / 2, img.height() / 2), QColor(0xFF, 0xFF, 0xC0));
    }
    int count = 0;
    connect(w, &frmChart::redrawn, w, [&] { ++count; });
    // Even with nothing to draw, a change of kind emits redrawn exactly once.
    w->cmbKind->setCurrentIndex(3);
    QCOMPARE(count, 1);
}

void TestChartWindow::stockWithoutPricesShowsEmptyPanes()
{
    // Opened from the frame, the window is laid out again once shown: the
    // redraw for its size draws no scale either.
    kabreloSettings().setValue("Open/StartInfo", "1");
    mdiKabrelo *frame = mdiKabrelo::instance();
    // 3456 has a row every day, with every price 0.
    frmChart *w = showChartInFrame(frame, QStringLiteral("3456"), QStringLiteral("売買無し"));
    // QTRY_VERIFY keeps waiting until the frame has finished loading the window.
    QTRY_VERIFY(w->Loaded);
    w->resize(w->width() + 30, w->height() + 30);
    QApplication::processEvents();
    QVERIFY(!w->ChartReady);
    w->cmbTec->setCurrentIndex(4); // RSI: its scale lines would show on a chart
    const QColor back(0xFF, 0xFF, 0xC0);
    // Every pixel of all six panes, the scales included, must be the background.
    for (PictureBox *p : {w->pctMainChartScale, w->pctMainChart, w->pctMadeScale, w->pctMade, w->pctSubChartScale,
                          w->pctSubChart}) {
        const QImage img = p->canvas().image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QVERIFY2(img.pixelColor(x, y) == back, qPrintable(p->objectName()));
    }
    QVERIFY(w->lblFrom->text().isEmpty());
    QVERIFY(w->lblTo->text().isEmpty());
    QVERIFY(w->panelLabel("lblYMD")->text().isEmpty());
    // The pointer over the pane reads out nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), w->pctMainChart->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->pctMainChart, &move);
    QVERIFY(w->panelLabel("lblYMD")->text().isEmpty());
    // Closing the frame's children leaves it empty for the later frame tests.
    frame->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
}

void TestChartWindow::textsWholeAtTheOpeningSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("chart window opened from the frame") << "frmChart";
    QTest::newRow("chart settings, every page") << "frmChartCustomize";
    QTest::newRow("extra average") << "frmAddAvg";
}

void TestChartWindow::textsWholeAtTheOpeningSize()
{
    QFETCH(QString, window);
    // Every label, button and check box that shows shows its text whole in
    // its control, at 8 points or more.
    auto walk = [](QWidget *top) {
        for (QWidget *c : top->findChildren<QWidget *>()) {
            // Only visible labels and buttons are checked; every other control is skipped.
            if (!c->isVisibleTo(top) || !(qobject_cast<QLabel *>(c) || qobject_cast<QAbstractButton *>(c)))
                continue;
            // The toolbar's buttons show their pictures alone (the text is the tip).
            if (auto *tool = qobject_cast<QToolButton *>(c); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            const QString what = top->objectName() + "/" + c->objectName() + " " +
                                 (qobject_cast<QLabel *>(c) ? qobject_cast<QLabel *>(c)->text()
                                                            : qobject_cast<QAbstractButton *>(c)->text());
            QVERIFY2(VbFont::textFits(c), qPrintable(what));
            QVERIFY2(c->font().pointSizeF() >= 8, qPrintable(what));
        }
    };
    // The two dialogs are checked on their own; the chart window is checked inside the frame.
    if (window == "frmChartCustomize") {
        frmChartCustomize d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Seven pages are shown in turn. showSelectedPage is called after each tab change so the
        // page's controls are visible to walk.
        for (int page = 0; page < 7; ++page) {
            d.TabStrip1->setCurrentIndex(page);
            d.showSelectedPage();
            walk(&d);
        }
        return;
    }
    if (window == "frmAddAvg") {
        frmAddAvg d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        walk(&d);
        return;
    }
    kabreloSettings().setValue("Open/StartInfo", "1");
    mdiKabrelo *frame = mdiKabrelo::instance();
    frmChart *w = showChartInFrame(frame, QStringLiteral("1234"), QStringLiteral("日本電信電話"));
    QTRY_VERIFY(w->Loaded);
    w->lblMarket->setText(QStringLiteral("東証1部"));
    w->lblGyou->setText(QStringLiteral("情報・通信業"));
    // Kinds 0, 3 and 4, each with sub-chart 3, so the texts and lists are checked in each layout.
    for (const int kind : {0, 3, 4}) {
        w->cmbKind->setCurrentIndex(kind);
        w->cmbTec->setCurrentIndex(3);
        QApplication::processEvents();
        walk(w);
        // The lists stand whole inside the window, over nothing of the strip.
        const QRect lists = w->Picture2->geometry();
        QVERIFY(lists.right() < w->width());
        QVERIFY(lists.bottom() < w->Picture1->y());
        for (QComboBox *c : {w->cmbKind, w->cmbKikan, w->cmbTec}) {
            QVERIFY(c->font().pointSizeF() >= 8);
            // A list must be at least as wide as its current text plus 16 pixels.
            QVERIFY2(c->width() >= c->fontMetrics().horizontalAdvance(c->currentText()) + 16, qPrintable(c->currentText()));
        }
    }
    QVERIFY(lowestPriceLabelWhole(w));
    // The fundamentals panel's captions and its box of the watch curve.
    w->Toolbar1_ButtonClick(QStringLiteral("Gwatch"));
    QVERIFY(w->picShihyou->isVisibleTo(w));
    walk(w);
    frame->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
}

void TestChartWindow::keysMoveNotTheLists()
{
    frmChart *w = openChart();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const int before = w->cmbKikan->currentIndex();
    w->cmbKikan->setFocus();
    // A Down and then an Up on the focused period list must leave it at the index it started from.
    QTest::keyClick(w->cmbKikan, Qt::Key_Down);
    QTest::keyClick(w->cmbKikan, Qt::Key_Up);
    QCOMPARE(w->cmbKikan->currentIndex(), before);
}

void TestChartWindow::extraAverageIsDrawnOverThePane()
{
    frmChart *w = openChart();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // chooseColor stands in for the colour dialog and answers green without showing one. It is
    // reset to nullptr at the end of the test.
    frmAddAvg::chooseColor = [](const QColor &, QWidget *) { return std::optional<QColor>(QColor(0, 0xFF, 0)); };
    auto addAverage = [w](const QString &days) {
        // ModalAnswer::act sets the handler for the next modal dialog, which the toolbar call
        // below opens.
        ModalAnswer::act([days](QWidget *dialog) {
            auto *d = qobject_cast<frmAddAvg *>(dialog);
            QVERIFY(d);
            QCOMPARE(d->txtDays->text(), QString()); // a fresh dialog each time
            d->txtDays->setText(days);
            d->cmdAddColor->click();
            d->cmdAdd->click();
        });
        w->Toolbar1_ButtonClick(QStringLiteral("Addavg"));
    };
    // Days are rounded half to even: 2.5 gives 2, and 3.5 gives 4.
    addAverage(QStringLiteral("2.5"));
    QCOMPARE(w->Chart.AddAvgList.size(), 1);
    QCOMPARE(w->Chart.AddAvgList[0].Days, qint16(2));
    // Green in &HBBGGRR is 0x0000FF00.
    QCOMPARE(w->Chart.AddAvgList[0].Color, 0x0000FF00);
    addAverage(QStringLiteral("3.5"));
    QCOMPARE(w->Chart.AddAvgList.size(), 2);
    QCOMPARE(w->Chart.AddAvgList[1].Days, qint16(4));
    // Drawn in its colour over the pane.
    const QImage img = w->pctMainChart->canvas().image();
    int green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            green += img.pixelColor(x, y) == QColor(0, 0xFF, 0);
    // More than 50 pure green pixels show that the extra averages were drawn over the pane.
    QVERIFY(green > 50);

    // A day count that is no number keeps the dialog open with the message.
    ModalAnswer::act([](QWidget *dialog) {
        auto *d = qobject_cast<frmAddAvg *>(dialog);
        d->txtDays->setText(QStringLiteral("abc"));
        // The OK answer is queued for the message box that cmdAdd raises.
        ModalAnswer::clickButton(QStringLiteral("OK"));
        d->cmdAdd->click();
        QVERIFY(d->isVisible());
        d->cmdCancel->click();
    });
    w->Toolbar1_ButtonClick(QStringLiteral("Addavg"));
    // takeSeen returns the messages shown since the last call; only the refusal's text is looked
    // for.
    QVERIFY(ModalAnswer::takeSeen().join('\n').contains(QStringLiteral("追加平均日数には、数値を入力してください。")));
    QCOMPARE(w->Chart.AddAvgList.size(), 2);
    frmAddAvg::chooseColor = nullptr;
}

void TestChartWindow::frameEntriesFollowTheActiveChart()
{
    kabreloSettings().setValue("Open/StartInfo", "1");
    mdiKabrelo *frame = mdiKabrelo::instance();
    frmChart *w = showChartInFrame(frame, QStringLiteral("1234"), QStringLiteral("サンプル"));
    QTRY_VERIFY(w->Loaded);
    // The chart entries are enabled only while a chart is active; QTRY waits for the frame to
    // update them.
    for (const char *entry : {"mnuCPrint", "mnuCShihyou", "mnuCp_stock", "mnuCwatch"})
        QTRY_VERIFY2(frame->menuEntry(entry)->isEnabled(), entry);
    // The volume-by-price entry draws what the toolbar's button draws.
    frame->menuEntry("mnuCp_stock")->trigger();
    // Column x 1 is scanned for rows in the Kakakutai colour.
    const QImage img = w->pctMainChart->canvas().image();
    int lines = 0;
    for (int y = 0; y < img.height(); ++y)
        lines += img.pixelColor(1, y) == VbColor::toQColor(ChartSetting.Kakakutai);
    QVERIFY(lines > 5);
    // The settings entry shows the dialog modally.
    ModalAnswer::act([](QWidget *d) {
        QCOMPARE(d->objectName(), QStringLiteral("frmChartCustomize"));
        ModalAnswer::click(d, QStringLiteral("キャンセル"));
    });
    frame->menuEntry("mnuCcustomize")->trigger();
    // The chart menu opens a chart for a typed code of a registered stock.
    ModalAnswer::act([](QWidget *d) {
        auto *input = qobject_cast<QInputDialog *>(d);
        QVERIFY(input);
        input->setTextValue(QStringLiteral(" ７２０３ ")); // full-width digits: the code the user meant
        input->accept();
    });
    frame->menuEntry("mnuCCScode")->trigger();
    auto *opened = qobject_cast<frmChart *>(frame->activeChild());
    QVERIFY(opened && opened != w);
    QVERIFY(opened->Loaded);
    QCOMPARE(opened->SCODE, QStringLiteral("7203"));
    QVERIFY(opened->windowTitle().startsWith(QStringLiteral("7203")));
    QVERIFY(!opened->lblGyou->text().isEmpty());
    // For an unregistered code the message box is answered OK, then the input is accepted.
    ModalAnswer::act([](QWidget *d) {
        qobject_cast<QInputDialog *>(d)->setTextValue(QStringLiteral("0000"));
        ModalAnswer::clickButton(QStringLiteral("OK"));
        qobject_cast<QInputDialog *>(d)->accept();
    });
    // Clears older messages so that only this entry's messages are read below.
    ModalAnswer::takeSeen();
    frame->menuEntry("mnuCCScode")->trigger();
    QVERIFY(ModalAnswer::takeSeen().join('\n').contains(QStringLiteral("入力コードは登録されていません。")));
    // No chart opens, so the active child is still the 7203 chart.
    QCOMPARE(frame->activeChild(), opened);
    // Closing the last chart leaves the entries off.
    frame->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    for (const char *entry : {"mnuCPrint", "mnuCShihyou", "mnuCp_stock", "mnuCwatch"})
        QTRY_VERIFY2(!frame->menuEntry(entry)->isEnabled(), entry);
}

void TestChartWindow::settingsDialogWritesThePeriods()
{
    // The ini file under the environment's configuration home, where the dialog writes its values.
    const QString ini = QDir(m_env->configHome()).filePath("Kabrelo/Kabrelo.ini");
    frmChartCustomize d;
    // The boxes open with the current global values.
    QCOMPARE(d.boxes.value("txtIdou_Tan")->text(), QString::number(Idou_Tan));
    QCOMPARE(d.pages->currentIndex(), 0);
    // The update button saves the page of the selected tab alone.
    d.boxes.value("txtIdou_Tan")->setText(QString());
    QTest::mouseClick(d.TabStrip1->tab(1), Qt::LeftButton);
    QCOMPARE(d.pages->currentIndex(), 1);
    QTest::keyClick(d.TabStrip1->tab(1), Qt::Key_Right); // the page follows the key's release
    QCOMPARE(d.TabStrip1->currentIndex(), 2);
    QCOMPARE(d.pages->currentIndex(), 2);
    d.boxes.value("txtRSI_Tan")->setText("9");
    d.cmdUpdate->click();
    // Update sets both the global and the ini entry.
    QCOMPARE(RSI_Tan, qint16(9));
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("Option/RSI_Tan").toString(), QStringLiteral("9"));
    QVERIFY(!QSettings(ini, QSettings::IniFormat).contains("Option/Idou_Tan"));

    d.boxes.value("txtIdou_Tan")->setText("025");
    // txtPolynger_KAve feeds the key Polynger_KDAve and the global of that name.
    d.boxes.value("txtPolynger_KAve")->setText("30");
    d.show();
    d.cmdOK->click();
    QVERIFY(!d.isVisible());
    QSettings s(ini, QSettings::IniFormat);
    // The leading zero is dropped, so 025 is saved as 25.
    QCOMPARE(s.value("Option/Idou_Tan").toString(), QStringLiteral("25"));
    QCOMPARE(s.value("Option/Polynger_KDAve").toString(), QStringLiteral("30"));
    QCOMPARE(Idou_Tan, qint16(25));
    QCOMPARE(Polynger_KDAve, qint16(30));
}

void TestChartWindow::settingsDialogRefusesBadValues_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("key");
    // Each row gives the box to spoil, its text, the expected message, and the key of another box
    // on the same page that is set to 77 and must not be saved.
    QTest::newRow("blank first box") << "txtIdou_Tan" << "" << "移動平均線日足\r\n短に数値を入力してください。"
                                     << "Idou_Cyou";
    QTest::newRow("letters in the centre average") << "txtPolynger_KAve" << "ab"
                                                   << "ポリンジャーバンド固定偏差中心線\r\n設定に数値を入力してください。"
                                                   << "Polynger_KD";
    // 1e5 reads as 100000, more than a qint16 period holds.
    QTest::newRow("number beyond a period") << "txtIdou_WCyou" << "1e5"
                                            << "移動平均線週足\r\n長設定に数値を入力してください。" << "Idou_WTan";
}

void TestChartWindow::settingsDialogRefusesBadValues()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, key);
    const QString ini = QDir(m_env->configHome()).filePath("Kabrelo/Kabrelo.ini");
    // With the ini removed, any key found afterwards was written by this run.
    QFile::remove(ini);
    // The global behind key is read before the dialog opens, to compare with afterwards.
    const qint16 before = key == "Polynger_KD" ? Polynger_KD : key == "Idou_WTan" ? Idou_WTan : Idou_Cyou;
    ModalAnswer::takeSeen();
    frmChartCustomize d;
    // The page's other boxes change, the bad one refuses the page.
    for (const char *other : {"txtIdou_Cyou", "txtIdou_WTan", "txtPolynger_KD"})
        d.boxes.value(other)->setText("77");
    d.boxes.value(box)->setText(text);
    d.show();
    // The OK answer is queued for the message box that the refusal raises.
    ModalAnswer::clickButton(QStringLiteral("OK"));
    d.cmdOK->click();
    // A refused page keeps the dialog open.
    QVERIFY(d.isVisible());
    const QStringList seen = ModalAnswer::takeSeen();
    // Exactly one message appears, and each of its two lines is looked for in it separately.
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].contains(message.section("\r\n", 0, 0)) && seen[0].contains(message.section("\r\n", 1)),
             qPrintable(seen[0]));
    QSettings s(ini, QSettings::IniFormat);
    QVERIFY(!s.contains("Option/" + key));
    const qint16 after = key == "Polynger_KD" ? Polynger_KD : key == "Idou_WTan" ? Idou_WTan : Idou_Cyou;
    QCOMPARE(after, before);
}

int main(int argc, char *argv[])
{
    // Qt takes this attribute only when it is set before the QApplication is built.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    // Network requests are pointed at a local address, so the tests reach no outside service.
    qputenv("KABRELO_NET_BASE", "http://127.0.0.1:9");
    TestChartWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_chartwindow.moc"
