#include "quotesource.h"

void QuoteSource::clearResults()
{
    eName.clear();
    ePrice.clear();
    eStt = eHi = eLow = eStock = eYesPrice = 0;
    eYes.clear();
}
