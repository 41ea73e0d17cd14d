#pragma once

// Brings every open window's picture on the screen up to date now. Work that
// runs to its end without handling window events (an import under the
// hourglass) calls it first: a box closed just before leaves its picture on
// the windows that were under it until they repaint, and the next box copies
// the screen under it as its background.
void repaintOpenWindows();
