/*
 * Turns a price and previous close into the change, its percentage rounded to one decimal, the
 * board caption and colour, and the caption's percentage read back as a float, so every figure
 * agrees with what is shown.
 */
#include "quotechange.h"

#include <cmath>

QString formatPercent(double value)
{
    const double rounded = std::round(value * 10.0) / 10.0;
    return QString::number(rounded, 'f', 1);
}

QuoteChange Calc_Change(qint32 price, qint32 prevClose)
{
    QuoteChange c;
    const qint64 d = qint64(price) - qint64(prevClose);
    c.change = qint32(d);
    if (prevClose != 0)
        c.percent = double(d < 0 ? -d : d) / double(prevClose) * 100.0;
    const QString pct = formatPercent(c.percent);
    if (d < 0) {
        c.colour = 0xFF8080;
        c.caption = QStringLiteral("%1(-%2%)").arg(d).arg(pct);
        // Taken from the one-decimal text, not from percent: a fall of 1.234 % gives -1.2.
        c.signedPercent = -pct.toFloat();
    } else if (d == 0) {
        c.colour = 0xC000;
        c.caption = QStringLiteral("0(%1%)").arg(formatPercent(0));
        c.signedPercent = 0;
    } else {
        c.colour = 0xFF;
        c.caption = QStringLiteral("%1(+%2%)").arg(d).arg(pct);
        c.signedPercent = pct.toFloat();
    }
    return c;
}
