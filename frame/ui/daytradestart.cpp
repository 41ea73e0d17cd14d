#include "daytradestart.h"

#include "opendaytrade.h"

QWidget *openDayTradeMonitor(mdiKabrelo *frame)
{
    return Open_DayTrade(frame);
}
