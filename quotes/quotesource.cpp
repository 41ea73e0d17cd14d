/*
 * Empties the parsed results before and after a failed parse; eSCode, the input, is kept.
 */
#include "quotesource.h"

void QuoteSource::clearResults()
{
    eName.clear();
    ePrice.clear();
    eStt = eHi = eLow = eStock = eYesPrice = 0;
    eYes.clear();
}

bool QuoteSource::readPage(const QString &page)
{
    clearResults();
    if (parse(page))
        return true;
    clearResults();
    return false;
}
