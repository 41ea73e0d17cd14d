#pragma once
#include <QString>

// The placement of a window in the settings store (basReg), in a section named
// after the window: "WindowState" (0 normal, 1 minimised, 2 maximised),
// "Left", "Top", "Width", "Height" in twips. Left and Top are the window's
// position (its outer corner, as QWidget::move takes it), Width and Height its
// size (as QWidget::resize takes it), so a placement written by Save_RegValue
// and applied with move() and resize() puts the window back where it was.
//
// Both report their own failures in the program's message box, titled
// "実行時エラー", and then return normally.

// Reads a placement. Absent keys give the maximised full screen: state 2,
// Left 0, Top 0, the screen's width and height. On a failure the outputs not
// yet read stay as the caller passed them.
void Load_RegValue(const QString &section, qint32 &Left, qint32 &Top, qint32 &Width, qint32 &Height,
                   quint8 &WindowState);

// Writes the placement of the first open window named `section`: nothing when
// it is minimised, its state alone when maximised, state and place when normal.
// No open window of that name is a failure.
void Save_RegValue(const QString &section);
