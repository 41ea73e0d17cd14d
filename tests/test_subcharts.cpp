/*
 * Checks the sub-chart drawers and the watch curve by recording what they draw instead of painting
 * it. Each test fills ChartData columns or model fields, then runs a drawer on two recording
 * canvases: the pane takes the lines and the scale takes the labels. It compares the scale that
 * was set, the reference lines, the segments and the labels. init gives the setting colours
 * distinct values so each drawn item's role shows in its colour; because the members are reused
 * across tests, init also resets the model and clears both recordings.
 */
#include "recordingcanvas.h"
#include "settingsvalues.h"
#include "subcharts.h"
#include "watchcurve.h"

#include <QtTest>

namespace {

using Op = RecordingCanvas::Op;
using Item = RecordingCanvas::Item;

// Distinct colours written into ChartSetting, so the of() filters can separate short and long
// lines, reference lines, labels and marks.
constexpr qint32 kBack = 0x111111, kFont = 0x222222, kScale = 0x333333, kAves = 0x444444, kAvel = 0x555555,
                 kSub = 0x666666, kUp = 0x777777, kDown = 0x888888;

// Rows dated from `first` on, one a day.
ChartData datedRows(int count, QDate first = QDate(2003, 1, 1))
{
    // Column 1 holds the date as yyyy/MM/dd; the psychological line reads it to place month
    // separators.
    ChartData t;
    t.resizeRows(count);
    for (int i = 0; i < count; ++i)
        t.set(1, i, first.addDays(i).toString(QStringLiteral("yyyy/MM/dd")));
    return t;
}

void fill(ChartData &t, int column, const QStringList &cells)
{
    for (int i = 0; i < cells.size(); ++i)
        t.set(column, i, cells[i]);
}

// Formats a line as x1,y1-x2,y2; for example "8,60-13,40" runs from x 8, y 60 to x 13, y 40.
QString seg(const Item &i)
{
    return QStringLiteral("%1,%2-%3,%4").arg(i.x1).arg(i.y1).arg(i.x2).arg(i.y2);
}

QStringList segs(const QList<Item> &items)
{
    QStringList out;
    for (const Item &i : items)
        out << seg(i);
    return out;
}

QStringList texts(const RecordingCanvas &c)
{
    QStringList out;
    for (const Item &i : c.of(Op::Text))
        out << i.text;
    return out;
}

// Horizontal lines across the whole pane: the reference lines.
QList<double> references(const RecordingCanvas &c)
{
    QList<double> ys;
    for (const Item &i : c.of(Op::Line, kScale))
        if (i.y1 == i.y2)
            ys << i.y1;
    return ys;
}

// Vertical scale-coloured lines: the month separators.
QList<double> separators(const RecordingCanvas &c)
{
    QList<double> xs;
    for (const Item &i : c.of(Op::Line, kScale))
        if (i.x1 == i.x2)
            xs << i.x1;
    return xs;
}

} // namespace

class TestSubCharts : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void rsiDrawsEachLineWhereItsOwnCellsAreFilled();
    void stochasticsFollowsTheSlowLineAndStopsOnAnEmptyFastCell();
    void psychologicalLineAndMonthSeparators();
    void deviationScaleIsSymmetricWithPercentLabels();
    void deviationFlatRangeAndUnknownColumn();
    void oneRowDrawsFrameAndLabelsOnly();
    void rciOnMinusHundredToHundred();
    void ratioDrawsEveryPairAndStopsWithoutRatioRows();
    void obvLineZeroLineLabelsAndMarks();
    void obvTroughMarkAndFlatRange();
    void watchCurvePathMarkAndStops();

private:
    ChartModel m;
    RecordingCanvas pane{QSize(493, 65)};
    RecordingCanvas scale{QSize(65, 65), ChartCanvas::ScaleMode::Twips};
    // The pane, the scale, 975, the model, 0 and "30" make up the drawers' context; each test
    // builds it after filling the model.
    SubCharts::Context context() { return SubCharts::Context{pane, scale, 975, m, 0, QStringLiteral("30")}; }
};

void TestSubCharts::init()
{
    ChartSetting.Cback = kBack;
    ChartSetting.Cfont = kFont;
    ChartSetting.Cscale = kScale;
    ChartSetting.Caves = kAves;
    ChartSetting.Cavel = kAvel;
    ChartSetting.Csub = kSub;
    ChartSetting.Cyousen = kUp;
    ChartSetting.Cinsen = kDown;
    m = ChartModel();
    pane.items.clear();
    scale.items.clear();
}

// Rows sit 5 apart starting at x 3, and y is 100 minus the value, so 40 in row 1 becomes 8,60. The
// short line has no cell in row 0 and the long line none before row 2, so each starts at its own
// first filled pair.
void TestSubCharts::rsiDrawsEachLineWhereItsOwnCellsAreFilled()
{
    m.chartData = datedRows(4);
    fill(m.chartData, 17, {"", "40", "60", "70"});
    fill(m.chartData, 22, {"", "", "50", "55"});
    auto c = context();
    QVERIFY(SubCharts::DrawRSI(c, 17, 22));
    QCOMPARE(pane.scaleWidth(), 150.0);
    QCOMPARE(pane.scaleHeight(), 100.0);
    QCOMPARE(pane.scaleTop(), 0.0);
    QCOMPARE(references(pane), QList<double>({50, 20, 80}));
    QCOMPARE(segs(pane.of(Op::Line, kAves)), QStringList({"8,60-13,40", "13,40-18,30"}));
    QCOMPARE(segs(pane.of(Op::Line, kAvel)), QStringList({"13,50-18,45"}));
    // The long line of a row comes before the short one.
    QCOMPARE(pane.items.last().color, kAves);
    // The labels go on the scale canvas in the font colour, top first and then bottom.
    QCOMPARE(texts(scale), QStringList({" 100 ", " 0 "}));
    const auto labels = scale.of(Op::Text);
    QCOMPARE(labels[0].y1, 0.0);
    QCOMPARE(labels[1].y1, 775.0);
    QCOMPARE(labels[0].color, kFont);
}

// The slow line in column 14 starts at row 2, and %K is drawn only from there although it is
// filled from row 0; 30 in row 2 becomes y 70.
void TestSubCharts::stochasticsFollowsTheSlowLineAndStopsOnAnEmptyFastCell()
{
    m.chartData = datedRows(5);
    fill(m.chartData, 15, {"10", "20", "30", "40", "50"}); // %K filled from the start
    fill(m.chartData, 14, {"", "", "25", "35", "45"});
    auto c = context();
    QVERIFY(SubCharts::DrawStokyas(c, 14));
    QCOMPARE(references(pane), QList<double>({50, 25, 75}));
    QCOMPARE(segs(pane.of(Op::Line, kAvel)), QStringList({"13,75-18,65", "18,65-23,55"}));
    QCOMPARE(segs(pane.of(Op::Line, kAves)), QStringList({"13,70-18,60", "18,60-23,50"}));

    // An empty %K where %D is filled stops the drawer; the scale pane keeps its labels.
    scale.items.clear();
    // Clears %K in row 3 while %D in that row stays filled.
    m.chartData.set(15, 3, QString());
    QVERIFY(!SubCharts::DrawStokyas(c, 14));
    QCOMPARE(pane.of(Op::Line, kAvel).size(), 1); // the slow line of the row came first
    QCOMPARE(pane.of(Op::Line, kAves).size(), 0);
    QVERIFY(scale.items.isEmpty());
}

// The month changes at rows 1 and 3, so the separators sit at x 6 and 16, two left of those rows
// at 8 and 18.
void TestSubCharts::psychologicalLineAndMonthSeparators()
{
    m.chartData = datedRows(4, QDate(2002, 12, 31)); // a new year at the second row
    m.chartData.set(1, 3, QStringLiteral("2003/02/01"));
    fill(m.chartData, 18, {"50", "60", "", "40"});
    auto c = context();
    QVERIFY(SubCharts::DrawSaikoro(c, 18));
    QCOMPARE(separators(pane), QList<double>({6, 16}));
    // The fourth scale-coloured line, after the three references, is the first separator, and it
    // spans the full height from 0 to 100.
    const Item sep = pane.of(Op::Line, kScale).at(3);
    QCOMPARE(sep.y1, 0.0);
    QCOMPARE(sep.y2, 100.0);
    // Only the pair from row 0 to row 1 is drawn, because row 2 is empty and no segment touches
    // it, yet the drawer still returns true.
    QCOMPARE(segs(pane.of(Op::Line, kAvel)), QStringList({"3,50-8,40"}));
}

// Column 13 is scaled by MaxKairiSL and MinKairiSL: top -523 and height 1046, with y equal to
// minus the value, so -100 sits at 100. The labels show the bounds divided by 100.
void TestSubCharts::deviationScaleIsSymmetricWithPercentLabels()
{
    m.chartData = datedRows(3);
    fill(m.chartData, 13, {"", "523", "-100"});
    m.MaxKairiSL = 523;
    m.MinKairiSL = -523;
    auto c = context();
    QVERIFY(SubCharts::DrawKairi(c, 13));
    QCOMPARE(pane.scaleTop(), -523.0);
    QCOMPARE(pane.scaleHeight(), 1046.0);
    QCOMPARE(references(pane), QList<double>({0}));
    // Positive deviations above the middle: 523 touches the top edge.
    QCOMPARE(segs(pane.of(Op::Line, kSub)), QStringList({"8,-523-13,100"}));
    QCOMPARE(texts(scale), QStringList({" 5.23 ", "-5.23 "}));
}

// Column 11 uses MaxKairiS and MinKairiS; when both are 0 the height becomes 1 instead of 0.
// Column 14 is unknown to this drawer, so it returns false after clearing the pane.
void TestSubCharts::deviationFlatRangeAndUnknownColumn()
{
    m.chartData = datedRows(2);
    fill(m.chartData, 11, {"0", "0"});
    m.MaxKairiS = m.MinKairiS = 0;
    auto c = context();
    QVERIFY(SubCharts::DrawKairi(c, 11));
    QCOMPARE(pane.scaleTop(), 0.0);
    QCOMPARE(pane.scaleHeight(), 1.0);
    QCOMPARE(texts(scale), QStringList({" 0 ", " 0 "}));

    scale.items.clear();
    QVERIFY(!SubCharts::DrawKairi(c, 14));
    QCOMPARE(pane.items.size(), 1); // the cleared pane alone
    QVERIFY(scale.items.isEmpty());
}

// With one row there is no pair to join, so only the three reference lines and the labels are
// drawn.
void TestSubCharts::oneRowDrawsFrameAndLabelsOnly()
{
    m.chartData = datedRows(1);
    fill(m.chartData, 24, {"10"});
    fill(m.chartData, 25, {"20"});
    auto c = context();
    QVERIFY(SubCharts::DrawRCI(c, 24, 25));
    QCOMPARE(pane.of(Op::Line).size(), 3); // reference lines only
    QCOMPARE(texts(scale), QStringList({" 100 ", "-100 "}));

    // An empty table stops at the first date, after the reference lines.
    m.chartData.erase();
    scale.items.clear();
    QVERIFY(!SubCharts::DrawRCI(c, 24, 25));
    QCOMPARE(pane.of(Op::Line).size(), 3);
    QVERIFY(scale.items.isEmpty());
}

// RCI runs from -100 to 100 with y equal to minus the value; the short line in column 24 starts at
// row 0 and the long line in column 25 at row 1.
void TestSubCharts::rciOnMinusHundredToHundred()
{
    m.chartData = datedRows(3);
    fill(m.chartData, 24, {"100", "-100", "0"});
    fill(m.chartData, 25, {"", "50", "-50"});
    auto c = context();
    QVERIFY(SubCharts::DrawRCI(c, 24, 25));
    QCOMPARE(pane.scaleTop(), -100.0);
    QCOMPARE(pane.scaleHeight(), 200.0);
    QCOMPARE(references(pane), QList<double>({50, 0, -50}));
    QCOMPARE(segs(pane.of(Op::Line, kAves)), QStringList({"3,-100-8,100", "8,100-13,0"}));
    QCOMPARE(segs(pane.of(Op::Line, kAvel)), QStringList({"8,-50-13,50"}));
}

// Ratio lines come from RatioData instead of columns: Ratio 0, 40, 110 gives y 100, 60, -10, so
// 110 goes past the top, while RatioAve 0, 0, 30 gives 100, 100, 70.
void TestSubCharts::ratioDrawsEveryPairAndStopsWithoutRatioRows()
{
    m.chartData = datedRows(3);
    m.RatioData.resize(3);
    m.RatioData[1].Ratio = 40;
    m.RatioData[2].Ratio = 110;
    m.RatioData[2].RatioAve = 30;
    auto c = context();
    QVERIFY(SubCharts::DrawRatio(c));
    QCOMPARE(references(pane), QList<double>({50, 25, 75}));
    QCOMPARE(segs(pane.of(Op::Line, kAves)), QStringList({"3,100-8,60", "8,60-13,-10"}));
    QCOMPARE(segs(pane.of(Op::Line, kAvel)), QStringList({"3,100-8,100", "8,100-13,70"}));
    QCOMPARE(texts(scale), QStringList({" 100 ", " 0 "}));

    m.RatioData.clear(); // fewer than ten rows: no ratio rows
    scale.items.clear();
    QVERIFY(!SubCharts::DrawRatio(c));
    QVERIFY(scale.items.isEmpty());
}

// OBV in column 21 is drawn on the pane with y equal to MaxOBV minus the value, so 0 lands at 9
// and 5 at 4. MinOBV is widened to 0, and the zero line is the only reference. Marks go on the
// price canvas, whose height is set to MaxPrice minus MinPrice.
void TestSubCharts::obvLineZeroLineLabelsAndMarks()
{
    m.chartData = datedRows(7);
    fill(m.chartData, 3, {"0", "120", "0", "130", "0", "0", "0"});
    fill(m.chartData, 21, {"0", "5", "3", "8", "6", "7", "9"});
    m.MaxOBV = 9;
    m.MinOBV = 1; // widened to 0
    m.MaxPrice = 200;
    m.MinPrice = 100;
    RecordingCanvas main(QSize(493, 269));
    main.setScale(0, 0, 150, 77); // the price pane's drawing left its own height
    auto c = context();
    QVERIFY(SubCharts::DrawOBV(c, main, QSizeF(7395, 4035)));
    QCOMPARE(m.MinOBV, 0);
    QCOMPARE(pane.scaleHeight(), 9.0);
    QCOMPARE(references(pane), QList<double>({9}));
    QCOMPARE(segs(pane.of(Op::Line, kAvel)).first(), QStringLiteral("3,9-8,4"));
    QCOMPARE(main.scaleHeight(), 100.0);
    // "U" where OBV turns down from a new peak: the rows with 5 and 8.
    const auto marks = main.of(Op::Text);
    QCOMPARE(marks.size(), 2);
    QCOMPARE(marks[0].text, QStringLiteral("U"));
    QCOMPARE(marks[0].color, kUp);
    QVERIFY(marks[0].bold);
    // The mark sits 50 units of the given size left of its row's x, scaled by 150 over 7395; its y
    // is 200 units above the column 3 value of 120, scaled by 100 over 4035.
    QCOMPARE(marks[0].x1, 8 - 50 * 150 / 7395.0);
    QCOMPARE(marks[0].y1, (200 - 120) - 200 * 100 / 4035.0);
    QCOMPARE(marks[1].x1, 18 - 50 * 150 / 7395.0);
    QVERIFY(!main.fontBold());
    QCOMPARE(texts(scale), QStringList({"9.00", "0.00"}));

    // 0, 5, 3, 4, 6: only the row with 5.
    fill(m.chartData, 21, {"0", "5", "3", "4", "6", "7", "9"});
    QVERIFY(SubCharts::DrawOBV(c, main, QSizeF(7395, 4035)));
    QCOMPARE(main.of(Op::Text).size(), 3);
}

// A trough in OBV draws a D in the down colour, 50 units below the column 4 value: (200 - 90) plus
// 50 * 201 / 4035. MaxOBV -1 is widened to 0, and the labels use group separators.
void TestSubCharts::obvTroughMarkAndFlatRange()
{
    m.chartData = datedRows(4);
    fill(m.chartData, 4, {"0", "90", "0", "0"});
    fill(m.chartData, 21, {"0", "-4", "-2", "-1"});
    m.MaxOBV = -1;
    m.MinOBV = -1234;
    m.MaxPrice = 200;
    m.MinPrice = 200; // flat: the price pane's height is MinPrice + 1
    RecordingCanvas main(QSize(493, 269));
    auto c = context();
    QVERIFY(SubCharts::DrawOBV(c, main, QSizeF(7395, 4035)));
    QCOMPARE(m.MaxOBV, 0);
    QCOMPARE(main.scaleHeight(), 201.0);
    const auto marks = main.of(Op::Text);
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].text, QStringLiteral("D"));
    QCOMPARE(marks[0].color, kDown);
    QCOMPARE(marks[0].y1, (200 - 90) + 50 * 201 / 4035.0);
    QCOMPARE(texts(scale), QStringList({"0.00", "-1,234.00"}));

    // A single row with MaxOBV and MinOBV both at 0 still draws: the pane height becomes 1 and the
    // zero line sits at 0.
    m.chartData = datedRows(1);
    fill(m.chartData, 21, {"0"});
    m.MaxOBV = m.MinOBV = 0;
    QVERIFY(SubCharts::DrawOBV(c, main, QSizeF(7395, 4035)));
    QCOMPARE(pane.scaleHeight(), 1.0);
    QCOMPARE(references(pane), QList<double>({0}));
}

// CalcG_Watch fills column 26 and the watch price range from columns 5 and 7; here row 4 gets 104
// and the range runs from 104 to 110.
void TestSubCharts::watchCurvePathMarkAndStops()
{
    m.chartData = datedRows(8);
    fill(m.chartData, 5, {"100", "102", "104", "106", "108", "110", "112", "114"});
    fill(m.chartData, 7, {"10", "20", "30", "40", "50", "60", "70", "80"});
    for (int i = 0; i < 8; ++i)
        m.chartData.set(16, i, "0");
    m.CalcG_Watch(0, "30");
    QCOMPARE(m.chartData.at(26, 4), QStringLiteral("104"));
    QCOMPARE(m.WatchMinPrice, 104);
    QCOMPARE(m.WatchMaxPrice, 110);
    RecordingCanvas pic(QSize(133, 137), ChartCanvas::ScaleMode::Twips);
    QCOMPARE(WatchCurve::draw(pic, m, 0, "30"), WatchCurve::Reached::Done);
    const auto lines = pic.of(Op::Line);
    QCOMPARE(lines.first().color, 0x000000FF); // red at the top
    QCOMPARE(lines.at(255).color, 0x00FF0000); // blue at the bottom
    QCOMPARE(lines.at(255).y1, 137 * 15.0);
    QCOMPARE(pic.scaleLeft(), double(m.WatchMinStock));
    QCOMPARE(pic.scaleTop(), 104.0);
    QCOMPARE(pic.scaleHeight(), 6.0);
    // The path is green, with one segment for each pair of the 8 rows, and a single white box
    // marks a point on it.
    const auto path = pic.of(Op::Line, 0x0000FF00);
    QCOMPARE(path.size(), 7);
    // The averages' highest close is at the top edge.
    QCOMPARE(path.last().y2, 104.0 + 110 - 110);
    const auto mark = pic.of(Op::FillBox, 0x00FFFFFF);
    QCOMPARE(mark.size(), 1);

    // A flat average: no scale, so the drawing stops after the background.
    m.WatchMaxPrice = m.WatchMinPrice;
    QCOMPARE(WatchCurve::draw(pic, m, 0, "30"), WatchCurve::Reached::Background);
    // No rows: the picture is shown but the path and labels are not reached.
    ChartModel empty;
    empty.CalcG_Watch(0, "30");
    QCOMPARE(WatchCurve::draw(pic, empty, 0, "30"), WatchCurve::Reached::Shown);
}

QTEST_MAIN(TestSubCharts)
#include "test_subcharts.moc"
