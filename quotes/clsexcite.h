#pragma once
#include "quotesource.h"

// Excite's stock search: a result table with one row per stock, cells opened
// by "<td nowrap>": code, name, price (with the time behind it), change with
// its percentage in brackets, volume, and the day's range "low-high".
class clsExcite : public QuoteSource
{
public:
    QString URL_F() const override;
    QString URL_B() const override;
    bool GetAllValue(QString &rHTML) override;

    QString eTime;

protected:
    void clearResults() override;

private:
    bool parse(const QString &page) override;
    // The start of the first "<td nowrap>" cell text equal to eSCode; 0 when none.
    qint32 FindSCode(const QString &page) const;
    QString GetTdValue(const QString &page, qint32 &position, bool *found = nullptr) const;
    QString GetNextText(const QString &page, qint32 &position) const;
};
