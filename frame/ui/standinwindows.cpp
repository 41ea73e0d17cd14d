/*
 * Creates the two chart windows the frame opens: a frmChart given its code and name before it is
 * returned, and the window that New_Zaraba makes.
 */
#include "standinwindows.h"

#include "frmchart.h"
#include "opendaytrade.h"

QWidget *newChartWindow(const QString &code, const QString &name)
{
    auto *w = new frmChart;
    w->setSCODE(code);
    w->setSName(name);
    return w;
}

QWidget *newZarabaWindow(const QString &code, const QString &name)
{
    return New_Zaraba(code, name);
}
