#pragma once
#include <QString>

// The change of a price against the previous close, as the boards show it:
// "-12(-1.2%)" in light blue for a fall, "0(0.0%)" in green, "12(+1.2%)" in red
// for a rise. A previous close of 0 gives 0 % (the board still shows the change).
struct QuoteChange
{
    qint32 change = 0;
    double percent = 0;      // |change| / previous close * 100, 0 without a previous close
    QString caption;
    quint32 colour = 0;      // &HBBGGRR
    float signedPercent = 0; // the caption's percentage read back, negative for a fall
};

QuoteChange Calc_Change(qint32 price, qint32 prevClose);

// "##0.0": at least one digit before the point, one after it, halves away from zero.
QString formatPercent(double value);
