/*
 * Converts a twips measure to whole pixels by dividing by the per-pixel count and rounding to the
 * nearest.
 */
#include "twips.h"

#include <cmath>

int Twips::toPixels(double twips)
{
    return int(std::nearbyint(twips / perPixel));
}
