#pragma once
#include "baschart.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <array>

// What a chart window computes, apart from its drawing: the chart table and
// the overlay arrays it owns, the visible window and the value ranges the
// panes scale to, and the calculation halves of the scale, volume-by-price,
// OBV and watch-curve drawings. The window reads its kind list and period
// list and passes the selected kind index (-1: none) and the period text.
class ChartModel
{
public:
    enum Kind { Daily = 0, Weekly = 1, Ichimoku = 2, Bollinger = 3, BollingerFixed = 4 };

    ChartData chartData;
    QVector<IchimokuRow> IchimokuData;
    QVector<BandRow> BandData;
    QVector<RatioRow> RatioData;
    QVector<AddAvgRow> AddAvgList;

    // The visible window and the ranges.
    qint16 Kikan = 0;
    qint32 MaxPrice = 0;
    qint32 MinPrice = 0;
    qint32 MaxStock = 0;
    qint32 MaxKairiS = 0, MinKairiS = 0;
    qint32 MaxKairiL = 0, MinKairiL = 0;
    qint32 MaxKairiSL = 0, MinKairiSL = 0;
    // Scale-line values: prices after CalcCandleScale, volumes after CalcStockScale.
    std::array<qint32, 13> ScalePrice{};
    // Volume by price.
    QVector<Currency> PriceStockData;
    qint32 MaxPriceStock = 0;
    // OBV range.
    qint32 MaxOBV = 0, MinOBV = 0;
    // Inverse watch curve ranges.
    qint32 WatchMaxPrice = 0, WatchMinPrice = 0, WatchMaxStock = 0, WatchMinStock = 0;

    // Loads the rows of `code` for the kind: the weekly table, or the year
    // tables of the last two years (three when dayYear is 1) up to `today`'s
    // year. A year table counts whatever the letter case of its name, as it
    // does to the engine that stores its rows. False when the table list
    // could not be read.
    bool LoadPrice(const QSqlDatabase &db, const QString &code, int kind, qint16 dayYear, const QDate &today);

    // Sets Kikan from the period text (30 when it is no number) and returns
    // the visible count: 26 bars fewer for the Ichimoku kind.
    qint16 GetKikan(int kind, const QString &periodText);
    // First visible row for a visible count.
    int GetStartIndex(int visibleCount) const;
    // Highest high, lowest non-zero low and highest volume of the visible
    // rows; with bands, the outer band lines of the band kinds widen the price
    // range where the band rows exist.
    bool CalcMaxMin(bool useBands, int kind, const QString &periodText);
    // Whether the ranges CalcMaxMin left hold a price: a stock whose visible
    // rows carry no trade leaves MinPrice above MaxPrice and has no scale.
    bool hasPrices() const { return MaxPrice > 0 && MinPrice <= MaxPrice; }
    // The symmetric ranges of the three deviation columns.
    bool CalcKairiMaxMin(int kind, const QString &periodText);

    // Height of the price scale: the range, or MinPrice + 1 for a flat one.
    qint32 PriceScaleHeight() const;
    // The price scale lines (first step of the price-scale drawing): fills
    // ScalePrice(1 ...) and returns the line count, 3 or 5.
    int CalcCandleScale();
    // The three volume scale lines (first step of the volume-scale drawing).
    void CalcStockScale();
    // Volume totals of the visible rows in rBands + 1 price bands between
    // MinPrice and MaxPrice. A row whose price lies outside the range is left out.
    void CalcPriceStock(int rBands, int kind, const QString &periodText);
    // On-balance volume of the visible rows into column 21 and its range.
    bool CalcOBV(int kind, const QString &periodText);
    // The 5-bar averages of close and volume and their ranges over the visible rows.
    void CalcG_Watch(int kind, const QString &periodText);
};
