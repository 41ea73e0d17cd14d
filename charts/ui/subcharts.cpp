/*
 * Draws the indicator sub-charts. Each public drawer fills a Frame with its vertical scale,
 * reference lines, per-row segment drawer and scale labels, and drawFrame does the shared work.
 * drawFrame clears and scales the pane, giving each data row 5 user units across, and draws the
 * reference lines. It then walks the rows from the model's start index to the last, drawing a
 * vertical line at each change of month and calling the segment drawer for each row after the
 * first. A ChartError on the way, such as a bad date cell or an index outside RatioData, makes the
 * drawer return false; otherwise the scale pane is labelled at top and bottom.
 */
#include "subcharts.h"

#include "settingsvalues.h"
#include "shihyoutexts.h"
#include "vbruntime.h"

#include <functional>
#include <QVector>

using ChartText::toLong;

namespace {

// Year and month of a date cell ("yyyy/mm/dd"); a cell that is no date stops the drawer.
std::pair<int, int> yearMonth(const ChartData &t, int row)
{
    // The date is read from column 1 of the row.
    const QDate d = QDate::fromString(t.at(1, row), QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        throw ChartError{};
    return {d.year(), d.month()};
}

template <typename T>
const T &entry(const QVector<T> &v, int i)
{
    // An index outside the vector throws, and drawFrame turns that into a false return.
    if (i < 0 || i >= v.size())
        throw ChartError{};
    return v[i];
}

bool filled(const ChartData &t, int column, int row)
{
    // An empty cell holds no value; the drawers join two rows only when both cells are filled.
    return !t.at(column, row).isEmpty();
}

struct Frame
{
    // The pane's y range runs from scaleTop over scaleHeight units; values are drawn as an offset
    // minus the value, so larger values sit higher.
    double scaleHeight;
    double scaleTop;
    QVector<double> references;
    // Draws the segments into row i, whose bar starts at b.
    std::function<void(int i, double b)> segments;
    QString topLabel;
    QString bottomLabel;
    // Runs once the scale is set, before the rows (the OBV's own start).
    std::function<void(int s)> beforeRows = nullptr;
};

void labelScale(SubCharts::Context &c, const QString &top, const QString &bottom)
{
    ChartCanvas &sc = c.scale;
    sc.clear();
    sc.setBackColor(ChartSetting.Cback);
    sc.setForeColor(ChartSetting.Cfont);
    sc.setCurrentX(0);
    sc.setCurrentY(0);
    sc.print(top);
    // The bottom label sits 200 twips above the foot of the scale pane.
    sc.setCurrentY(c.scaleOuterHeight - 200);
    sc.print(bottom);
}

bool drawFrame(SubCharts::Context &c, const Frame &f)
{
    try {
        ChartModel &m = c.model;
        const int n = m.GetKikan(c.kind, c.periodText);
        const int s = m.GetStartIndex(n);
        ChartCanvas &p = c.pane;
        p.clear();
        p.setBackColor(ChartSetting.Cback);
        p.setForeColor(ChartSetting.Cfont);
        // Rows s, s+1 and s+2 start at 1, 6 and 11, and the segment into row s+1 runs from x=3 to
        // x=8.
        p.setScaleWidth(m.Kikan * 5.0);
        p.setScaleHeight(f.scaleHeight);
        p.setScaleLeft(0);
        p.setScaleTop(f.scaleTop);
        for (double y : f.references)
            p.line(0, y, p.scaleWidth(), y, ChartSetting.Cscale);
        if (f.beforeRows)
            f.beforeRows(s);

        const ChartData &t = m.chartData;
        // The month starts from row s, so no month line is drawn at the first row.
        auto [year, month] = yearMonth(t, s);
        double b = 1;
        for (int i = s; i <= t.last(); ++i, b += 5) {
            const auto [y, mo] = yearMonth(t, i);
            // Year and month are compared together, so the same month in a later year still counts
            // as a change.
            if (y != year || mo != month) {
                year = y;
                month = mo;
                p.line(b, p.scaleTop(), b, p.scaleHeight(), ChartSetting.Cscale);
            }
            // Row s has no earlier row to join.
            if (i != s)
                f.segments(i, b);
        }
        // The scale is labelled only after every row has drawn without error.
        labelScale(c, f.topLabel, f.bottomLabel);
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

// A column drawn as y = offset - v wherever both cells are filled.
void columnSegment(SubCharts::Context &c, int column, int i, double b, double offset, qint32 color)
{
    const ChartData &t = c.model.chartData;
    // With offset 100, an RSI of 70 lands at y=30, 30 units below the top of a 0-to-100 pane.
    if (filled(t, column, i - 1) && filled(t, column, i))
        c.pane.line(b - 3, offset - t.number(column, i - 1), b + 2, offset - t.number(column, i), color);
}

QString numberLabel(qint64 v)
{
    return ChartCanvas::numberText(v) + QLatin1Char(' ');
}

} // namespace

QString SubCharts::printedNumber(double v)
{
    // Adding 0.0 turns a negative zero into zero. Non-negative values get a leading space in place
    // of a minus sign, and every value gets a trailing space.
    const QString text = ChartText::fromDouble(v + 0.0);
    return (v < 0 ? text : QLatin1Char(' ') + text) + QLatin1Char(' ');
}

bool SubCharts::DrawKairi(Context &c, int rCol)
{
    const ChartModel &m = c.model;
    qint32 max = 0, min = 0;
    bool known = true;
    switch (rCol) {
    // Each known column reads its range from the model; the labels below divide it by 100.
    case 11: max = m.MaxKairiS; min = m.MinKairiS; break;
    case 12: max = m.MaxKairiL; min = m.MinKairiL; break;
    case 13: max = m.MaxKairiSL; min = m.MinKairiSL; break;
    default: known = false;
    }
    if (!known) {
        // No range for the column: only the cleared pane remains.
        c.pane.clear();
        c.pane.setBackColor(ChartSetting.Cback);
        return false;
    }
    // A flat range uses min+1 as its height, so a range of 0 to 0 gets a height of 1.
    const double height = max == min ? double(min) + 1 : double(max) - double(min);
    Frame f{height, double(min), {0.0},
            [&](int i, double b) { columnSegment(c, rCol, i, b, 0, ChartSetting.Csub); },
            printedNumber(max / 100.0), printedNumber(min / 100.0)};
    return drawFrame(c, f);
}

bool SubCharts::DrawStokyas(Context &c, int rCol)
{
    const ChartData &t = c.model.chartData;
    // Stochastics span 0 to 100, with reference lines at 25, 50 and 75.
    Frame f{100, 0, {50.0, 25.0, 75.0},
            [&](int i, double b) {
                // Both lines follow the %D cells; %K is read as it stands.
                if (filled(t, rCol, i - 1) && filled(t, rCol, i)) {
                    c.pane.line(b - 3, 100 - t.number(rCol, i - 1), b + 2, 100 - t.number(rCol, i),
                                ChartSetting.Cavel);
                    c.pane.line(b - 3, 100 - t.number(rCol + 1, i - 1), b + 2, 100 - t.number(rCol + 1, i),
                                ChartSetting.Caves);
                }
            },
            numberLabel(100), numberLabel(0)};
    return drawFrame(c, f);
}

bool SubCharts::DrawRSI(Context &c, int rShortCol, int rLongCol)
{
    // The long column is drawn in Cavel and the short one in Caves, over reference lines at 20, 50
    // and 80.
    Frame f{100, 0, {50.0, 20.0, 80.0},
            [&](int i, double b) {
                columnSegment(c, rLongCol, i, b, 100, ChartSetting.Cavel);
                columnSegment(c, rShortCol, i, b, 100, ChartSetting.Caves);
            },
            numberLabel(100), numberLabel(0)};
    return drawFrame(c, f);
}

bool SubCharts::DrawSaikoro(Context &c, int rCol)
{
    Frame f{100, 0, {50.0, 20.0, 80.0},
            [&](int i, double b) { columnSegment(c, rCol, i, b, 100, ChartSetting.Cavel); }, numberLabel(100),
            numberLabel(0)};
    return drawFrame(c, f);
}

bool SubCharts::DrawRCI(Context &c, int rShortCol, int rLongCol)
{
    // With top -100, height 200 and offset 0, a value of 100 lands at y=-100 (the top) and -100
    // lands at y=100 (the foot).
    Frame f{200, -100, {50.0, 0.0, -50.0},
            [&](int i, double b) {
                columnSegment(c, rLongCol, i, b, 0, ChartSetting.Cavel);
                columnSegment(c, rShortCol, i, b, 0, ChartSetting.Caves);
            },
            numberLabel(100), numberLabel(-100)};
    return drawFrame(c, f);
}

bool SubCharts::DrawRatio(Context &c)
{
    // Ratio rows are found by the data row number through entry(), so a row outside RatioData ends
    // the drawing with false.
    const QVector<RatioRow> &r = c.model.RatioData;
    Frame f{100, 0, {50.0, 25.0, 75.0},
            [&](int i, double b) {
                c.pane.line(b - 3, 100 - double(entry(r, i - 1).Ratio), b + 2, 100 - double(entry(r, i).Ratio),
                            ChartSetting.Caves);
                c.pane.line(b - 3, 100 - double(entry(r, i - 1).RatioAve), b + 2,
                            100 - double(entry(r, i).RatioAve), ChartSetting.Cavel);
            },
            numberLabel(100), numberLabel(0)};
    return drawFrame(c, f);
}

bool SubCharts::DrawOBV(Context &c, ChartCanvas &main, const QSizeF &mainOuter)
{
    ChartModel &m = c.model;
    const ChartData &t = m.chartData;
    // The OBV range is widened in the model to include zero: a maximum of -30 becomes 0, and a
    // minimum of 40 becomes 0.
    if (m.MaxOBV < 0)
        m.MaxOBV = 0;
    if (m.MinOBV > 0)
        m.MinOBV = 0;
    // Values are drawn as top minus the value, so the maximum lands at y=0, the minimum at the
    // foot and zero on the reference line at top.
    const double top = m.MaxOBV;
    qint32 peak = 0, trough = 0;

    // A bold U goes 200 twips above the column 3 value, and a D goes 50 twips below the column 4
    // value, both on the main chart's price scale.
    auto mark = [&](const QString &letter, int i, double b) {
        const bool up = letter == QLatin1String("U");
        main.setForeColor(up ? ChartSetting.Cyousen : ChartSetting.Cinsen);
        main.setFontBold(true);
        // The ratio of the main pane's user width to its outer width turns the 50-twip shift into
        // user units.
        main.setCurrentX((b + 2) - 50 * main.scaleWidth() / mainOuter.width());
        const double ratio = main.scaleHeight() / mainOuter.height();
        if (up)
            main.setCurrentY((m.MaxPrice - t.number(3, i)) - 200 * ratio);
        else
            main.setCurrentY((m.MaxPrice - t.number(4, i)) + 50 * ratio);
        main.print(letter);
        main.setFontBold(false);
    };

    Frame f{m.MaxOBV == m.MinOBV ? 1.0 : double(m.MaxOBV) - double(m.MinOBV), 0, {top},
            [&](int i, double b) {
                if (!filled(t, 21, i - 1) || !filled(t, 21, i))
                    return;
                c.pane.line(b - 3, top - t.number(21, i - 1), b + 2, top - t.number(21, i), ChartSetting.Cavel);
                // The last row has no next row to compare with.
                if (i == t.last())
                    return;
                const qint32 cur = t.whole(21, i), next = t.whole(21, i + 1);
                // A row above the next one and above the running peak gets a U. The trough then
                // restarts from the previous row, so a D needs a value lower than that.
                if (cur > next && cur > peak) {
                    peak = cur;
                    trough = t.whole(21, i - 1);
                    mark(QStringLiteral("U"), i, b);
                }
                if (cur < next && cur < trough) {
                    trough = cur;
                    peak = t.whole(21, i - 1);
                    mark(QStringLiteral("D"), i, b);
                }
            },
            ShihyouTexts::formatNumber(m.MaxOBV, 2, true), ShihyouTexts::formatNumber(m.MinOBV, 2, true),
            [&](int s) {
                // Peak and trough both start at the first row's value, and the main pane's height
                // is set to the price scale before any letter is placed.
                peak = trough = t.whole(21, s);
                main.setScaleHeight(m.PriceScaleHeight());
            }};
    return drawFrame(c, f);
}
