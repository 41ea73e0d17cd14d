#pragma once
#include "quotesource.h"

// Lycos's quote page: after the "始値" heading the price stands in the second
// PRICE parameter of the quote applet, between double quotes; then cells opened
// by "<td>": change, open, high, low, volume, bid, ask.
class clsLycos : public QuoteSource
{
public:
    QString URL_F() const override;
    QString URL_B() const override;
    bool GetAllValue(QString &rHTML) override;

    QString eTime;  // declared, never filled
    QString eKai;   // bid, as text
    QString eYari;  // ask, as text

protected:
    void clearResults() override;

private:
    bool parse(const QString &page) override;
    qint32 FindText(const QString &page, qint32 start, const QString &search) const;
    QString GetTdValue(const QString &page, qint32 &position, bool *found = nullptr) const;
    // The text between the first two double quotes of the 200 characters from
    // `position`; `position` moves one past the second. False when there are not two.
    bool GetQuoteValue(const QString &page, qint32 &position, QString *value) const;
};
