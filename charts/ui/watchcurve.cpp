/*
 * Draws the picture in stages and keeps, in `reached`, the last stage completed, so a ChartError
 * returns how far drawing got instead of leaving the caller to guess.
 */
#include "watchcurve.h"

#include "vbcolor.h"

using ChartText::toLong;

namespace {
constexpr qint32 kGreen = 0x0000FF00;
constexpr qint32 kWhite = 0x00FFFFFF;

// A cell that is no number counts as 0.
double cellOrZero(const ChartData &t, int column, int row)
{
    return t.value(column, row).value_or(0.0);
}
} // namespace

WatchCurve::Reached WatchCurve::draw(ChartCanvas &pic, ChartModel &m, int kind, const QString &periodText)
{
    Reached reached = Reached::Background;
    try {
        const int s = m.GetStartIndex(m.GetKikan(kind, periodText));
        pic.clear();
        const QSizeF size = pic.sizeTwips();
        pic.setScale(0, 0, size.width(), size.height());
        const double w = size.width(), h = size.height();
        // 256 lines from top to bottom: red falls from 255 to 0 as blue rises from 0 to 255.
        for (int i = 0; i <= 255; ++i)
            pic.line(0, i * h / 255, w, i * h / 255, VbColor::rgb(255 - i, 0, i));

        // Width and height are differences taken in double.
        pic.setScale(m.WatchMinStock, m.WatchMinPrice, double(m.WatchMaxStock) - m.WatchMinStock,
                     double(m.WatchMaxPrice) - m.WatchMinPrice);
        reached = Reached::Shown;

        const ChartData &t = m.chartData;
        // flip minus a price mirrors it within the range: with prices 100 to 200, flip is 300, so
        // 120 lands at 180.
        const double flip = double(m.WatchMinPrice) + m.WatchMaxPrice;
        const int u = t.last();
        // Starts one past the first visible bar, so each segment joins a bar to the one before it.
        for (int i = s + 1; i <= u; ++i)
            pic.line(cellOrZero(t, 27, i - 1), flip - cellOrZero(t, 26, i - 1), cellOrZero(t, 27, i),
                     flip - cellOrZero(t, 26, i), kGreen);

        // The mark's half-size is a fortieth of the scale each way.
        const double e = toLong(pic.scaleWidth() / 40), f = toLong(pic.scaleHeight() / 40);
        const double x = t.number(27, u), y = flip - t.number(26, u);
        pic.fillBox(x - e, y - f, x + e, y + f, kWhite);
        return Reached::Done;
    } catch (const ChartError &) {
        return reached;
    }
}
