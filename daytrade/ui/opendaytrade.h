#pragma once
#include <QString>

class QWidget;
class MdiWorkspace;

// The frame's ways into the day-trade monitor and the intraday chart.

// Shows the day-trade monitor in the frame, or brings the open one forward.
// The question about open price boards and their closing are the frame's.
QWidget *Open_DayTrade(MdiWorkspace *frame);

// A new intraday chart window of a stock, its code and name set, not yet
// shown: showing it loads it, which draws the chart.
QWidget *New_Zaraba(const QString &code, const QString &name);
