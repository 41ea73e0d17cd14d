#pragma once
#include "quotesource.h"

#include <QStringList>

// Infoseek's quote list: one row per stock behind a check box; in the cell
// after the box's, the stock's code; then cells opened by "<td nowrap>":
// price (time in brackets behind it), change, change in percent, volume,
// open, high, low. A stock is read only from its own row, and a row without
// these seven cells gives nothing. The batch routes read pages of several
// stocks with it.
class clsInfoseek : public QuoteSource
{
public:
    QString URL_F() const override;
    QString URL_B() const override;
    // Removes every blank from the caller's page first (the cells are then
    // opened by "<tdnowrap>").
    bool GetAllValue(QString &rHTML) override;
    // Whether the last GetAllValue found the stock's row whole but with no
    // price in it ("---": a stock not traded, its trading halted). The
    // result is then false, as for any row that gives no quote; a batch
    // knows by this that the stock is on its page, with nothing to store.
    bool halted() const { return m_halted; }

    QString eYesPer; // change in percent, as the page shows it
    QString eTime;
    QString eKai;    // declared, never filled
    QString eYari;   // declared, never filled

protected:
    void clearResults() override;

private:
    bool parse(const QString &page) override;
    // The end of the code cell of eSCode's row: the row whose `search` mark
    // (its check box), at or after `start`, is followed by a cell (not a quote
    // cell) whose text is the code; 0 when no row holds the code.
    qint32 FindSCode(const QString &page, qint32 start, const QString &search) const;
    // The next quote cell before `rowEnd` (see PortalText::cellValue).
    QString GetTdValue(const QString &page, qint32 &position, qint32 rowEnd, bool *found) const;

    bool m_halted = false;
};

// The Infoseek quote request for several codes joined with "+".
QString infoseekBatchAddress(const QStringList &codes);
