#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// How the program's own message box reads its style and sizes and places
// itself. Pixels unless a name says twips.
namespace MsgBoxLayout {
constexpr int IconSize = 32;        // each picture is 32 x 32
constexpr int StripWidth = 265;     // a caption strip
constexpr int StripHeight = 25;
constexpr QPoint MessageAt{64, 20}; // the message label's top left
constexpr int StripCount = 6;       // strips 0 to 5
constexpr int IconCount = 9;        // pictures 0 to 8

// The last hexadecimal digit: the caption strip. Negative for a negative style.
int stripOf(qint32 style);
// The second digit from the right for styles 16 to 4095, else 0.
int iconOf(qint32 style);

// The window for a message label of this size: the label plus room for the
// picture on the left and the strip below, at least as wide as a strip allows.
QSize windowSize(QSize label);

// The most room a message label can have on a screen of this size: the
// window, label plus picture room and strip, never outgrows the screen.
QSize labelRoom(QSize screen);

// `window` moved the least that puts it wholly on `screen` (its top left
// where it does not fit).
QRect onScreen(QRect window, QRect screen);

// Window placement in twips on a screen of `screenTwips`: a position of 0
// centres along that axis (half the free room, halves to even).
QPoint windowTwips(QSize windowTwips, QSize screenTwips, qint32 twipLeft, qint32 twipTop);

// The chosen strip inside a window of this size (twips): centred across,
// its top 1000 twips less 25 pixels above the window's bottom.
QPoint stripAt(QSize windowTwips);
}
