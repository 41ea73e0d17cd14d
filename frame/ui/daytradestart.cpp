#include "daytradestart.h"

QWidget *openDayTradeMonitor(mdiKabrelo *)
{
    // The program has no day-trade monitor yet.
    return nullptr;
}
