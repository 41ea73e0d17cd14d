#pragma once
#include "chartcanvas.h"
#include "chartmodel.h"

// The drawing of the inverse watch curve on its picture: the red-to-blue
// background, the path of the 5-bar average volume (across) against the
// 5-bar average close (upward) through the visible bars, and the white mark
// of the latest bar. The ranges and averages come from CalcG_Watch.
namespace WatchCurve {

enum class Reached {
    Background, // stopped after the background (no rows, or a range of zero)
    Shown,      // the scale is set: the picture is to be shown; stopped before the labels
    Done        // everything drawn: the range labels are to be written
};

Reached draw(ChartCanvas &picture, ChartModel &model, int kind, const QString &periodText);

}
