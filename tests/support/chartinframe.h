#pragma once
#include "frmchart.h"
#include "mdikabrelo.h"

// The chart window of a stock in the shown frame, as the chart command opens
// it; it loads on its own (wait for Loaded).
inline frmChart *showChartInFrame(mdiKabrelo *frame, const QString &code, const QString &name)
{
    frame->show();
    auto *w = new frmChart;
    w->setSCODE(code);
    w->setSName(name);
    frame->showChild(w);
    return w;
}
