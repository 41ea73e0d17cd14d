/*
 * Hands the frame to Open_DayTrade and returns whatever window it gives back.
 */
#include "daytradestart.h"

#include "mdikabrelo.h"
#include "opendaytrade.h"

QWidget *openDayTradeMonitor(mdiKabrelo *frame)
{
    return Open_DayTrade(frame);
}
