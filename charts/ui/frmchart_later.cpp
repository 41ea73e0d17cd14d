// The part of the chart window that later work fills in: printing. Until
// then it prints nothing.
#include "frmchart.h"

void frmChart::PrintChart(bool)
{
}
