#pragma once
#include "chartdata.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The chart module: the loader of one price table into the chart table and
// the indicator calculations over it. Every calculation returns False when a
// runtime error stopped it (a bad period, a period longer than the rows, an
// empty cell); what it wrote before the error stays, and rows it does not
// write keep their previous text.

// One row of the Ichimoku overlay, whole price units (0: no value).
struct IchimokuRow
{
    qint32 Tenkan = 0;  // conversion line
    qint32 Kizyun = 0;  // base line
    qint32 Senkou1 = 0; // leading span 1
    qint32 Senkou2 = 0; // leading span 2
    qint32 Chikou = 0;  // lagging span
};

// One row of the Bollinger bands (0: no value).
struct BandRow
{
    qint32 Plus3 = 0;
    qint32 Plus2 = 0;
    qint32 Plus1 = 0;
    qint32 Center = 0;
    qint32 Minus1 = 0;
    qint32 Minus2 = 0;
    qint32 Minus3 = 0;
};

// One row of the band ratio.
struct RatioRow
{
    qint32 Upper = 0;
    qint32 Center = 0;
    qint32 Lower = 0;
    float Ratio = 0;    // position of the price in the band, percent
    float RatioAve = 0; // mean of the last five ratios
};

// One row of an RCI window.
struct RCIEntry
{
    qint16 DateRank = 0;  // 1 for the newest row
    qint16 PriceRank = 0; // 1 for the highest price
    qint32 Price = 0;
};

// An extra moving average the user adds to the price pane.
struct AddAvgRow
{
    QVector<QString> Values; // one entry per chart row, empty where not computed
    qint32 Color = 0;        // runtime colour value
    qint16 Days = 0;
};

// Modes of Calc_MovingAverage.
constexpr int AveragePriceOnly = 0;        // the price average only
constexpr int AverageWithVolume = 2;       // price average, volume average in column + 1
constexpr int AverageWithDeviation = -1;   // (True) volume average in column + 10, deviation in column + 2

// The last non-zero close met by the current load; LoadPrice sets it to 0.
extern qint32 LastClose;

// Appends the rows of `code` in the price table `tableName` (a year table or
// the weekly table, kind 1) to `table` from row `rowCounter` on, advancing the
// counter per complete row. An error ends the table's load; the row being
// filled is dropped, so no half-filled row stays behind.
void Load_PriceData(const QSqlDatabase &db, const QString &code, const QString &tableName, qint16 &rowCounter,
                    int kind, ChartData &table);

bool Calc_MovingAverage(int n, int column, ChartData &table, int mode);
bool Calc_AddAverage(int n, AddAvgRow &entry, const ChartData &table);

bool Calc_Stochastics(int k, int d, ChartData &table);
bool Calc_RSI(int n, int column, ChartData &table);
bool Calc_Psychological(int n, int column, ChartData &table);
bool Calc_RCI(int n, int column, ChartData &table);
// Ranks entries 1 to n by price (index 0 unused): 1 + the number of strictly higher prices.
bool Set_RCIRank(int n, QVector<RCIEntry> &entries);

bool Calc_Ichimoku(QVector<IchimokuRow> &ichimoku, const ChartData &table);
bool Calc_Bollinger(int n, QVector<BandRow> &bands, ChartData &table);
bool Calc_BollingerFixed(int m, int n, QVector<BandRow> &bands, ChartData &table);
bool Calc_BandRatio(QVector<RatioRow> &ratios, ChartData &table);
// Where a bar stands in the band from lower to upper, in percent: 0 at or
// below the lower line, 100 at or above the upper one; in between the close
// when the bar touches the centre, else the high of a bar wholly above the
// centre or the low of one wholly below it (so it may leave 0 to 100).
float bandRatioValue(double close, double high, double low, qint32 upper, qint32 center, qint32 lower);
// Population deviation of the n rows ending at row e, in single precision;
// 0 when e is less than n. Raises ChartError (a period of 0, a bad row).
float Calc_StdDev(int n, const ChartData &table, int e);
// The one deviation of the fixed bands; 0 when an error stopped it.
float Calc_FixedStdDev(int m, const ChartData &table);
