#pragma once
#include "quotesource.h"

#include <QStringList>

// Infoseek's quote list: one row per stock behind a check box; after the
// stock's code, cells opened by "<td nowrap>": price (time in brackets behind
// it), change, change in percent, volume, open, high, low. The batch routes
// read pages of several stocks with it.
class clsInfoseek : public QuoteSource
{
public:
    QString URL_F() const override;
    QString URL_B() const override;
    // Removes every blank from the caller's page first (the cells are then
    // opened by "<tdnowrap>").
    bool GetAllValue(QString &rHTML) override;

    QString eYesPer; // change in percent, as the page shows it
    QString eTime;
    QString eKai;    // declared, never filled
    QString eYari;   // declared, never filled

protected:
    void clearResults() override;

private:
    bool parse(const QString &page) override;
    // The start of the code text of eSCode's row: the first text after one of
    // the `search` marks (the rows' check boxes) at or after `start`; 0 when
    // no row holds the code.
    qint32 FindSCode(const QString &page, qint32 start, const QString &search) const;
    QString GetTdValue(const QString &page, qint32 &position) const;
};

// The Infoseek quote request for several codes joined with "+".
QString infoseekBatchAddress(const QStringList &codes);
