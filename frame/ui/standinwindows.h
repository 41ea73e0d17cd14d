#pragma once
#include <QString>

class QWidget;

// The windows the frame's chart openers make. The openers reach them only
// through these two functions and by control name.

// A new technical-chart window (frmChart) for the stock, its code and name
// handed over before anything else touches it. Not yet shown: it loads and
// draws as it is first shown.
QWidget *newChartWindow(const QString &code, const QString &name);
// A new intraday chart window (frmZaraba) for the stock. Not yet shown:
// showing it loads it, which draws the chart.
QWidget *newZarabaWindow(const QString &code, const QString &name);
