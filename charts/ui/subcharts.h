#pragma once
#include "chartcanvas.h"
#include "chartmodel.h"

#include <QSizeF>
#include <QString>

// The sub-chart drawers: one technical indicator of the visible bars in the
// sub-chart pane, its top and bottom values on the scale pane beside it. All
// share one frame: the pane's scale spans Kikan x 5 units across, reference
// lines, month separators, and each line a polyline through the bars'
// centres wherever both neighbouring values exist. Each returns False when a
// runtime error stopped it, keeping what it had drawn; the scale pane is
// labelled only at the end, so a drawer that stops keeps the former labels.
namespace SubCharts {

struct Context
{
    ChartCanvas &pane;          // pctSubChart
    ChartCanvas &scale;         // pctSubChartScale, in twips
    double scaleOuterHeight;    // the scale pane's outer height in twips
    ChartModel &model;
    int kind;                   // selected kind index, -1 for none
    QString periodText;         // the selected period's text
};

// One of the three deviation columns (11, 12, 13) on a scale symmetric
// about zero, the range of CalcKairiMaxMin.
bool DrawKairi(Context &c, int rCol);
// Stochastics: slow %D in column rCol, %K in rCol + 1, on 0 to 100.
bool DrawStokyas(Context &c, int rCol);
// Short and long RSI on 0 to 100.
bool DrawRSI(Context &c, int rShortCol, int rLongCol);
// The psychological line on 0 to 100.
bool DrawSaikoro(Context &c, int rCol);
// OBV from CalcOBV (column 21, MaxOBV/MinOBV widened to include 0), with the
// "U" and "D" turning marks printed on the price pane `main`, whose outer
// size in twips is `mainOuter`.
bool DrawOBV(Context &c, ChartCanvas &main, const QSizeF &mainOuter);
// Short and long RCI on -100 to 100.
bool DrawRCI(Context &c, int rShortCol, int rLongCol);
// The band ratio and its average on 0 to 100.
bool DrawRatio(Context &c);

// A number as the print statement writes it: a blank for the sign of a
// value that is not negative, then the shortest decimal form.
QString printedNumber(double v);

}
