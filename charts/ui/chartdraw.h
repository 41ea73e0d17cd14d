#pragma once
#include "chartmodel.h"

class ChartCanvas;

// The drawings of the price pane, its scale, the overlays and the volume pane
// on any surface: the chart window draws them on its panes, the tests on a
// recording. Each takes the window's selected kind index and period text,
// reads the chart colours at every call, and stops quietly at its first
// runtime error, keeping what it drew.
namespace ChartDraw {

// The price pane's coordinate system: x from 0 to Kikan * 5, y = MaxPrice - price.
// Returns the scale width.
double setPriceScale(ChartCanvas &pane, ChartModel &m, int kind, const QString &period);

// The scale-line prices and the price scale pane. False when an error stopped it.
bool DrawCandleScale(ChartCanvas &scale, ChartModel &m);

// What a candle drawing leaves for the window's labels.
struct CandleResult
{
    qint32 rows = -1;         // last row - first visible row; 0 without height; -1 on an error
    QString from;             // date of the first visible row
    QString to;               // date of the last row drawn
    qint32 mainScaleWidth = 0;
};
CandleResult DrawCandle(ChartCanvas &pane, ChartModel &m, int kind, const QString &period, bool rFull,
                        bool rAverage);

void DrawKinkouhyou(ChartCanvas &pane, ChartModel &m, int kind, const QString &period);
void DrawPolynger(ChartCanvas &pane, ChartModel &m, int kind, const QString &period, bool rSigma3);

bool DrawStockScale(ChartCanvas &scale, ChartModel &m);
bool DrawStock(ChartCanvas &pane, ChartModel &m, int kind, const QString &period);
// Volume by price over the price pane in its present scale.
void DrawPriceStock(ChartCanvas &pane, ChartModel &m, int rBands);

// One extra moving average over the present picture of the price pane.
void DrawAddAvgLine(ChartCanvas &pane, ChartModel &m, int kind, const QString &period, const AddAvgRow &entry);

} // namespace ChartDraw
