#pragma once
#include "shihyouvalue.h"
#include "stockvalue.h"

#include <QList>
#include <QString>
#include <QStringList>


// The default portal's batch quote page: one block per stock, each opened by
// "<td nowrap colspan=6>" with the symbol between ": " and ") <SMALL>", then
// the quote and fundamentals labels. A batch loop calls GetScode for the next
// block, finds the code in its own StockValue array and calls SetStockValues
// with that element's index. The object remembers the last price read for
// each index, so a caller that keeps it across batches learns each stock's
// previous price. The table of earlier prices grows with the caller's
// array, so a list of any length keeps every stock's price. Positions count
// from 1.
class clsYahoo
{
public:
    clsYahoo();

    // The next block's symbol (untrimmed), searching from lngPoint; lngPoint
    // moves to the ")" of ") <SMALL>". No further block: empty, lngPoint unchanged.
    QString GetScode(const QString &rHTML, qint32 &lngPoint) const;

    // Reads the block at lngPoint into stockValues[lngIndex] and shihyou. Every
    // lookup stays inside this block: a label the block lacks reads as missing,
    // never as the next stock's value. On return lngPoint lies in the block and
    // never before where it came in. False when the block could not be read
    // whole (what was filled before stays filled): its fundamentals are then
    // incomplete, and a caller stores the quote without them.
    bool SetStockValues(const QString &rHTML, const QString &strSCode, qint32 &lngPoint, qint32 lngIndex,
                        QList<StockValue> &stockValues, qint32 &lngPrevPrice, float &sngRitu,
                        ShihyouValue &shihyou);

    // Whether the last SetStockValues found the block's quote whole: its
    // price, open, high and low each shown (as a figure, or as "---" for a
    // stock not traded). A block cut before them, a block that names the
    // stock and gives no figures (the portal's error layout, a page in
    // another encoding than it declares) is not: its stock is not on the
    // page, and nothing of it may be stored.
    bool quoteRead() const { return m_quoteRead; }

    // The price last read for an index (0 when none yet), and putting one
    // back: a caller that discards what it read from a page (its rows never
    // stored) restores the prices the page replaced, so the page read again
    // hands back the same previous prices.
    qint32 lastPrice(qint32 index) const;
    void restoreLastPrice(qint32 index, qint32 price);

private:
    bool readBlock(const QString &page, const QString &code, qint32 &position, qint32 end, qint32 index,
                   QList<StockValue> &values, qint32 &prevPrice, float &ritu, ShihyouValue &shihyou);

    QList<qint32> m_prevPrice; // by the caller's index; an index not yet read holds 0
    bool m_quoteRead = false;
};

// The batch quote request of the default portal: the codes joined with "+".
QString batchQuoteAddress(const QStringList &codes);
