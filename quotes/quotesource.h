#pragma once
#include <QString>

// The member set that the portal classes share. A caller sets eSCode, fetches
// URL_F() + code + URL_B(), and hands the page (read as code page 932) to
// GetAllValue. Every call starts from empty results, and a parse that fails
// leaves them empty again: a failed parse never leaves a price (this stock's or
// another's) that a caller could store as this stock's quote.
class QuoteSource
{
public:
    virtual ~QuoteSource() = default;

    virtual QString URL_F() const = 0;
    virtual QString URL_B() const = 0;
    // True when the page was read to its end.
    virtual bool GetAllValue(QString &rHTML) = 0;

    QString eMarket;     // no class fills it
    QString eSCode;      // input: the stock code to look for
    QString eName;
    QString ePrice;      // as the page shows it
    qint32 eStt = 0;
    qint32 eHi = 0;
    qint32 eLow = 0;
    qint32 eStock = 0;
    qint32 eYesPrice = 0; // price minus change
    QString eYes;         // change, whole number as text

protected:
    virtual void clearResults();
    // The portal's own reading of the page.
    virtual bool parse(const QString &page) = 0;
    // Empty results, the page read, and empty results again when it failed.
    bool readPage(const QString &page);
};
