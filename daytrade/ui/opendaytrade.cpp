/*
 * Hands the frame the day-trade monitor and new intraday chart windows, code and name set but not
 * yet shown.
 */
#include "opendaytrade.h"

#include "frmdaytrade2.h"
#include "frmzaraba.h"

QWidget *Open_DayTrade(MdiWorkspace *)
{
    return frmDayTrade2::open();
}

QWidget *New_Zaraba(const QString &code, const QString &name)
{
    auto *chart = new frmZaraba;
    chart->setSCODE(code);
    chart->setSName(name);
    return chart;
}
