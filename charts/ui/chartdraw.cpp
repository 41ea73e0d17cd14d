/*
 * Draws the chart panes from a ChartModel onto ChartCanvas surfaces. Most routines take the
 * period's row count from GetKikan and the first visible row s from GetStartIndex. Each row gets a
 * five-unit column: row s starts at x 1, its bar spans b to b + 4 and its centre is b + 2. A value
 * v is drawn at y = top - v, so higher values stand higher. A ChartError from the canvas or the
 * model ends the routine at its catch, and whatever was already drawn stays.
 */
#include "chartdraw.h"

#include "chartcanvas.h"
#include "chartrows.h"
#include "settingsvalues.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace ChartDraw {

namespace {

bool noHeight(const ChartCanvas &c)
{
    return c.sizeTwips().height() <= 0;
}

// The month and year separators: a line at the left edge of the first bar of
// a new month or year over the pane's height; on the price pane its label.
class Separators
{
public:
    Separators(const ChartData &t, int s)
        : m_turns(t, s)
    {
    }
    void row(ChartCanvas &pane, const ChartData &t, int i, double b, bool labels)
    {
        QString label;
        // Only rows that MonthTurns reports as starting a new month or year draw anything, and
        // label receives that turn's text.
        if (!m_turns.turns(t, i, &label))
            return;
        pane.line(b, 0, b, pane.scaleHeight(), ChartSetting.Cscale);
        if (labels) {
            pane.setCurrentY(0);
            pane.setCurrentX(b + 3);
            pane.print(label);
        }
    }

private:
    ChartRows::MonthTurns m_turns;
};

void priceLines(ChartCanvas &pane, const ChartModel &m)
{
    // Three scale lines are drawn when MinPrice is at most 200, otherwise five, taken from
    // ScalePrice[1] onward.
    const int count = m.MinPrice <= 200 ? 3 : 5;
    for (int i = 1; i <= count; ++i) {
        const double y = double(m.MaxPrice) - m.ScalePrice[i];
        pane.line(0, y, pane.scaleWidth(), y, ChartSetting.Cscale);
    }
}

// A segment of a line indicator from the previous row's centre to this row's.
void segment(ChartCanvas &pane, double b, double top, double previous, double value, qint32 color)
{
    // The previous row's centre is (b - 5) + 2 = b - 3 and this row's is b + 2, so with b = 6 the
    // segment runs from x 3 to x 8.
    pane.line(b - 3, top - previous, b + 2, top - value, color);
}

} // namespace

double setPriceScale(ChartCanvas &pane, ChartModel &m, int kind, const QString &period)
{
    m.GetKikan(kind, period);
    // GetKikan sets m.Kikan, which is read here. A zero Kikan or PriceScaleHeight makes setScale
    // throw ChartError to the caller.
    pane.setScale(0, 0, double(m.Kikan) * 5, m.PriceScaleHeight());
    return pane.scaleWidth();
}

bool DrawCandleScale(ChartCanvas &scale, ChartModel &m)
{
    try {
        const int count = m.CalcCandleScale();
        scale.setBackColor(ChartSetting.Cback);
        scale.setForeColor(ChartSetting.Cfont);
        if (noHeight(scale))
            return true;
        scale.setScaleMode(ChartCanvas::ScaleMode::Twips);
        scale.setScaleHeight(m.PriceScaleHeight());
        const double range = double(m.MaxPrice) - double(m.MinPrice);
        for (int i = 1; i <= count; ++i) {
            const double y = double(m.MaxPrice) - m.ScalePrice[i];
            scale.line(0, y, scale.scaleWidth(), y, ChartSetting.Cscale);
        }
        for (int i = 1; i <= count; ++i) {
            scale.setCurrentX(10);
            // Each label is lifted by a sixtieth of the price range, so it sits against its line
            // rather than wholly below it.
            scale.setCurrentY((double(m.MaxPrice) - m.ScalePrice[i]) - range / 60);
            scale.printNumber(m.ScalePrice[i]);
        }
        scale.setCurrentX(10);
        scale.setCurrentY(0);
        scale.printNumber(m.MaxPrice);
        // The lowest price stands a little above the scale's foot, and never
        // so low that the volume pane under it hides part of it.
        scale.setCurrentX(10);
        // The smaller y, which is the higher position, wins. With a scale height of 1000, a range
        // of 600 (giving 976) and a text height of 50 (giving 950), the label starts at 950.
        scale.setCurrentY(std::min(scale.scaleHeight() - range / 25, scale.scaleHeight() - scale.textHeight()));
        scale.printNumber(m.MinPrice);
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

CandleResult DrawCandle(ChartCanvas &pane, ChartModel &m, int kind, const QString &period, bool rFull,
                        bool rAverage)
{
    CandleResult r;
    try {
        const int n = m.GetKikan(kind, period);
        const int s = m.GetStartIndex(n);
        // Without rFull the pane is not cleared and gets no price lines or labelled separators, so
        // candles and averages draw over the present picture.
        if (rFull) {
            pane.setBackColor(ChartSetting.Cback);
            pane.setForeColor(ChartSetting.Cfont);
        }
        if (noHeight(pane)) {
            r.rows = 0;
            return r;
        }
        const double top = m.MaxPrice;
        r.mainScaleWidth = ChartText::toLong(setPriceScale(pane, m, kind, period));
        if (rFull)
            priceLines(pane, m);
        const ChartData &t = m.chartData;
        Separators separators(t, s);
        r.from = t.at(1, s);
        double b = 1;
        for (int i = s; i <= t.last(); ++i, b += 5) {
            r.to = t.at(1, i);
            if (rFull && i != s)
                separators.row(pane, t, i, b, true);
            const qint32 close = t.whole(5, i);
            if (close == 0) {
                // A row with a zero close and a non-zero column 16 gets a vertical stroke four
                // price units tall at the bar's centre.
                const qint32 c = t.whole(16, i);
                if (c != 0)
                    pane.line(b + 2, top - (c - 2), b + 2, top - (c + 2), ChartSetting.Cyousen);
            } else {
                const qint32 open = t.whole(2, i);
                const double o = t.number(2, i), h = t.number(3, i), l = t.number(4, i), c = t.number(5, i);
                // Close above open, compared as whole values, gives an outlined Cyousen body with
                // wicks from the close to the high and the open to the low. Any other row, equal
                // ones included, gets a filled Cinsen body with wicks from the open to the high
                // and the close to the low.
                if (close > open) {
                    pane.box(b, top - o, b + 4, top - c, ChartSetting.Cyousen);
                    pane.line(b + 2, top - c, b + 2, top - h, ChartSetting.Cyousen);
                    pane.line(b + 2, top - o, b + 2, top - l, ChartSetting.Cyousen);
                } else {
                    pane.fillBox(b, top - o, b + 4, top - c, ChartSetting.Cinsen);
                    pane.line(b + 2, top - o, b + 2, top - h, ChartSetting.Cinsen);
                    pane.line(b + 2, top - c, b + 2, top - l, ChartSetting.Cinsen);
                }
            }
            if (rAverage && i != s) {
                if (!t.at(9, i - 1).isEmpty() && !t.at(9, i).isEmpty())
                    segment(pane, b, top, t.number(9, i - 1), t.number(9, i), ChartSetting.Caves);
                if (!t.at(10, i - 1).isEmpty() && !t.at(10, i).isEmpty())
                    segment(pane, b, top, t.number(10, i - 1), t.number(10, i), ChartSetting.Cavel);
            }
        }
        r.rows = t.last() - s;
    } catch (const ChartError &) {
        r.rows = -1;
    }
    return r;
}

void DrawKinkouhyou(ChartCanvas &pane, ChartModel &m, int kind, const QString &period)
{
    try {
        const int n = m.GetKikan(kind, period);
        const int s = m.GetStartIndex(n);
        // No scale is set here, so the cloud is drawn in whatever scale the pane already has.
        pane.clear();
        priceLines(pane, m);
        const ChartData &t = m.chartData;
        const auto &k = m.IchimokuData;
        const double top = m.MaxPrice;
        auto row = [&k](int i) -> const IchimokuRow & { return ChartRows::ichimokuAt(k, i); };
        Separators separators(t, s);
        const int lastK = int(k.size()) - 1;
        for (int i = s; i <= lastK; ++i) {
            const double x0 = 1 + 5.0 * (i - s);
            if (i == s)
                continue;
            if (i <= t.last())
                separators.row(pane, t, i, x0, true);
            const IchimokuRow &p = row(i - 1), &c = row(i);
            // The cloud fills the gap from the previous centre with five vertical strokes at x0 -
            // 3 to x0 + 1, each span moving a fifth of its change per stroke. Senkou1 going from
            // 100 to 110 gives step1 = -2, so stroke j = 2 sits at top - 104. The colour depends
            // on which span is the lower price at that stroke.
            if (c.Senkou1 != 0 && c.Senkou2 != 0 && p.Senkou1 != 0 && p.Senkou2 != 0) {
                const float step1 = float(p.Senkou1 - c.Senkou1) / 5.0f;
                const float step2 = float(p.Senkou2 - c.Senkou2) / 5.0f;
                for (int j = 0; j <= 4; ++j) {
                    const double x = x0 - 3 + j;
                    const double y1 = (top - p.Senkou1) + j * double(step1);
                    const double y2 = (top - p.Senkou2) + j * double(step2);
                    pane.line(x, y1, x, y2, y2 > y1 ? ChartSetting.KsenkouIn2 : ChartSetting.KsenkouIn1);
                }
            }
            if (p.Senkou1 != 0)
                segment(pane, x0, top, p.Senkou1, c.Senkou1, ChartSetting.Ksenkou1);
            if (p.Senkou2 != 0)
                segment(pane, x0, top, p.Senkou2, c.Senkou2, ChartSetting.Ksenkou2);
            if (c.Chikou != 0)
                segment(pane, x0, top, p.Chikou, c.Chikou, ChartSetting.Kchikou);
        }
        // The base and turning lines stop 26 rows before the end of IchimokuData, while the spans
        // above run to its end.
        for (int j = s; j <= lastK - 26; ++j) {
            if (j == s)
                continue;
            const double x0 = 1 + 5.0 * (j - s);
            const IchimokuRow &p = row(j - 1), &c = row(j);
            if (p.Kizyun != 0)
                segment(pane, x0, top, p.Kizyun, c.Kizyun, ChartSetting.Kkizyun);
            if (p.Tenkan != 0)
                segment(pane, x0, top, p.Tenkan, c.Tenkan, ChartSetting.Ktenkan);
        }
    } catch (const ChartError &) {
    }
}

void DrawPolynger(ChartCanvas &pane, ChartModel &m, int kind, const QString &period, bool rSigma3)
{
    try {
        const int s = m.GetStartIndex(m.GetKikan(kind, period));
        const auto &bands = m.BandData;
        const double top = m.MaxPrice;
        for (int i = s + 1; i < bands.size(); ++i) {
            if (i - 1 < 0)
                continue;
            const double x0 = 1 + 5.0 * (i - s);
            // bandLines calls back once for each band line with its previous and current values
            // and its colour.
            ChartRows::bandLines(bands[i - 1], bands[i], rSigma3, [&](qint32 prev, qint32 now, qint32 color) {
                segment(pane, x0, top, prev, now, color);
            });
        }
    } catch (const ChartError &) {
    }
}

bool DrawStockScale(ChartCanvas &scale, ChartModel &m)
{
    try {
        m.CalcStockScale();
        scale.setBackColor(ChartSetting.Cback);
        scale.setForeColor(ChartSetting.Cfont);
        if (noHeight(scale))
            return true;
        scale.setScaleMode(ChartCanvas::ScaleMode::Twips);
        // A zero MaxStock would be a zero extent and throw ChartError, so 1 stands in.
        scale.setScaleHeight(m.MaxStock == 0 ? 1 : m.MaxStock);
        for (int i = 1; i <= 3; ++i) {
            const double y = double(m.MaxStock) - m.ScalePrice[i];
            scale.line(0, y, scale.scaleWidth(), y, ChartSetting.Cscale);
        }
        for (int i = 1; i <= 3; ++i) {
            scale.setCurrentX(10);
            scale.setCurrentY((double(m.MaxStock) - m.ScalePrice[i]) - double(m.MaxStock) / 60);
            scale.printNumber(m.ScalePrice[i]);
        }
        scale.setCurrentX(10);
        scale.setCurrentY(0);
        scale.printNumber(m.MaxStock);
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

bool DrawStock(ChartCanvas &pane, ChartModel &m, int kind, const QString &period)
{
    try {
        const int s = m.GetStartIndex(m.GetKikan(kind, period));
        pane.setBackColor(ChartSetting.Cback);
        pane.setForeColor(ChartSetting.Cfont);
        if (noHeight(pane))
            return true;
        const double top = m.MaxStock;
        pane.setScale(0, 0, double(m.Kikan) * 5, m.MaxStock == 0 ? 1 : m.MaxStock);
        for (int i = 1; i <= 3; ++i) {
            const double y = top - m.ScalePrice[i];
            pane.line(0, y, pane.scaleWidth(), y, ChartSetting.Cscale);
        }
        const ChartData &t = m.chartData;
        Separators separators(t, s);
        double b = 1;
        for (int i = s; i <= t.last(); ++i, b += 5) {
            if (i != s)
                separators.row(pane, t, i, b, false);
            // Each volume bar is filled between b + 1 and b + 3, from y = top, where a zero volume
            // sits at the pane's foot, up to column 7's value.
            pane.fillBox(b + 1, top - t.number(7, i), b + 3, top, ChartSetting.Cstock);
            if (i != s) {
                if (!t.at(19, i - 1).isEmpty() && !t.at(19, i).isEmpty())
                    segment(pane, b, top, t.number(19, i - 1), t.number(19, i), ChartSetting.Caves);
                if (!t.at(20, i - 1).isEmpty() && !t.at(20, i).isEmpty())
                    segment(pane, b, top, t.number(20, i - 1), t.number(20, i), ChartSetting.Cavel);
            }
        }
        return true;
    } catch (const ChartError &) {
        return false;
    }
}

void DrawPriceStock(ChartCanvas &pane, ChartModel &m, int rBands)
{
    try {
        if (m.MaxPriceStock == 0 || rBands == 0)
            return;
        const double h = pane.scaleHeight();
        // Bands 0 through rBands give rBands + 1 lines, from the foot up. With a height of 1000
        // and rBands 4, they stand at y 1000, 750, 500, 250 and 0.
        for (int i = 0; i <= rBands && i < m.PriceStockData.size(); ++i) {
            // A band's length is its share of MaxPriceStock across half the width: 50 of 100 on a
            // 600-wide scale gives 150. Both measures are rounded, and a band of zero length is
            // skipped.
            const double w = std::nearbyint(m.PriceStockData[i].toDouble() / m.MaxPriceStock * pane.scaleWidth() / 2);
            const double y = std::nearbyint(h - h / rBands * i);
            if (w != 0)
                pane.line(0, y, w, y, ChartSetting.Kakakutai);
        }
    } catch (const ChartError &) {
    }
}

void DrawAddAvgLine(ChartCanvas &pane, ChartModel &m, int kind, const QString &period, const AddAvgRow &entry)
{
    try {
        const int s = m.GetStartIndex(m.GetKikan(kind, period));
        setPriceScale(pane, m, kind, period);
        const double top = m.MaxPrice;
        double b = 1;
        // Values share the chart rows' indexing, and b advances on every row, skipped ones
        // included, so each segment lands in its row's column.
        for (int i = s; i < entry.Values.size(); ++i, b += 5) {
            if (i == s || i - 1 < 0)
                continue;
            const QString &p = entry.Values[i - 1], &c = entry.Values[i];
            if (!p.isEmpty() && !c.isEmpty())
                segment(pane, b, top, ChartText::toDouble(p), ChartText::toDouble(c), entry.Color);
        }
    } catch (const ChartError &) {
    }
}

} // namespace ChartDraw
