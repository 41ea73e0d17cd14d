// The parts of the chart window that later work fills in: the sub-chart
// drawings, the read-out panel, navigation between stocks, the fundamentals
// panel, the inverse watch curve and printing. Until then each draws nothing.
#include "frmchart.h"

void frmChart::setupLater()
{
}

bool frmChart::DrawKairi(int)
{
    return true;
}

bool frmChart::DrawStokyas(int)
{
    return true;
}

bool frmChart::DrawRSI(int, int)
{
    return true;
}

bool frmChart::DrawSaikoro(int)
{
    return true;
}

bool frmChart::DrawOBV()
{
    return true;
}

bool frmChart::DrawRCI(int, int)
{
    return true;
}

bool frmChart::DrawRatio()
{
    return true;
}

void frmChart::Set_Guid()
{
}

void frmChart::Show_Guid(int)
{
}

void frmChart::GoSCode(bool)
{
}

void frmChart::ShowShihyou(bool)
{
}

void frmChart::CalcG_Watch()
{
}

void frmChart::DrawG_Watch()
{
}

void frmChart::PrintChart(bool)
{
}
