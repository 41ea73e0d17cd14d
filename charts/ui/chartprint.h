#pragma once
#include "chartmodel.h"
#include "shihyoublock.h"

#include <QString>
#include <functional>

class ChartCanvas;

// The panels of the printed chart page on any surface: the chart window
// prints them on the printer, the tests on a recording. Positions are in the
// page units the page set-up leaves on the surface; p is the x at which the
// chart area begins, g 500 twips of paper height, R the right edge. Each panel
// cuts its lines, boxes and shading at its own band (x from p to R; y 0 to 400
// for the price panel, t to t + 100 for the volume, t to t + 50 for the
// oscillators), as the window's panes cut theirs; its texts are not cut.
namespace ChartPrint {

// Fixed colours of the page.
constexpr qint32 Black = 0x000000;
constexpr qint32 Grey = 0x808080;
constexpr qint32 Red = 0x0000FF;
constexpr qint32 DarkBlue = 0xC00000;
constexpr qint32 Green = 0x00C000;
constexpr qint32 Purple = 0xC000C0;

// The y of a price on the price panel: MaxPrice on its top edge 0, MinPrice on
// its bottom edge 400. A range of no height is taken as the screen takes it.
double priceY(const ChartModel &m, double price);

// A routine's name shown in the "System Error" box when it stops.
using Report = std::function<void(const QString &procedure)>;

// The candles, scale lines, separators, high and low marks and (rAverage) the
// two averages. `from` and `to` are the dates of the first printed row and of
// the last row reached; ok is false when an error stopped it.
struct CandleResult
{
    bool ok = false;
    QString from;
    QString to;
};
CandleResult PrintCandle(ChartCanvas &page, ChartModel &m, int n, int p, int s, int v, int g, bool rAverage,
                         const Report &report);
// The Ichimoku cloud and lines; false when an error stopped it.
bool PrintKinkouhyou(ChartCanvas &page, ChartModel &m, int n, int p, int s);
// The band lines. It has no handler of its own: an error (ChartError) ends
// the whole page.
void PrintPolynger(ChartCanvas &page, ChartModel &m, bool rSigma3, int n, int p, int s);
// The high and low marks of row i; false when an error stopped it.
bool PrintHiLow(ChartCanvas &page, const ChartModel &m, int i, int b, int o, int g);

// The volume panel at top t: its scale in the label column, then the panel.
bool PrintStockScale(ChartCanvas &page, ChartModel &m, int p, int t);
bool PrintStock(ChartCanvas &page, ChartModel &m, int kind, const QString &period, int p, int t);
// The stochastics (slow %D in column c, %K in c + 1) and RSI panels at top t.
bool PrintStokyas(ChartCanvas &page, ChartModel &m, int kind, const QString &period, int c, int p, int t);
bool PrintRSI(ChartCanvas &page, ChartModel &m, int kind, const QString &period, int c, int p, int t);

// The fundamentals block of the header; paperWidth is the paper's width in
// twips. A stock without a row prints nothing and leaves the font alone.
void PrintShihyou(ChartCanvas &page, const ShihyouBlock::Lookup &lookup, double paperWidth);

} // namespace ChartPrint
