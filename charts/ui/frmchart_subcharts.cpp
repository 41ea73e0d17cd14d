// The chart window's sub-chart drawers: each draws on the sub-chart pane and
// labels the scale pane beside it through the drawers of subcharts.h.
#include "frmchart.h"

#include "picturebox.h"
#include "subcharts.h"
#include "twips.h"

namespace {
// Each drawer gets a fresh context holding this window's sub-chart pane and scale pane. It also
// carries the scale pane's height converted from pixels to twips, the chart model, the selected
// kind and the period text.
SubCharts::Context context(frmChart &w)
{
    return SubCharts::Context{w.pctSubChart->canvas(), w.pctSubChartScale->canvas(),
                              double(Twips::fromPixels(w.pctSubChartScale->height())), w.Chart, w.kindIndex(),
                              w.periodText()};
}
} // namespace

// Each wrapper builds its context at call time, so the drawer sees the panes' present sizes.
bool frmChart::DrawKairi(int column)
{
    auto c = context(*this);
    return SubCharts::DrawKairi(c, column);
}

bool frmChart::DrawStokyas(int column)
{
    auto c = context(*this);
    return SubCharts::DrawStokyas(c, column);
}

bool frmChart::DrawRSI(int shortColumn, int longColumn)
{
    auto c = context(*this);
    return SubCharts::DrawRSI(c, shortColumn, longColumn);
}

bool frmChart::DrawSaikoro(int column)
{
    auto c = context(*this);
    return SubCharts::DrawSaikoro(c, column);
}

bool frmChart::DrawOBV()
{
    auto c = context(*this);
    // The main pane's outer size in twips lets the OBV drawer turn its twip offsets for the U and
    // D letters into the main chart's user scale.
    const QSizeF outer(Twips::fromPixels(pctMainChart->width()), Twips::fromPixels(pctMainChart->height()));
    return SubCharts::DrawOBV(c, pctMainChart->canvas(), outer);
}

bool frmChart::DrawRCI(int shortColumn, int longColumn)
{
    auto c = context(*this);
    return SubCharts::DrawRCI(c, shortColumn, longColumn);
}

bool frmChart::DrawRatio()
{
    auto c = context(*this);
    return SubCharts::DrawRatio(c);
}
