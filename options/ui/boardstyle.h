#pragma once

class QWidget;

// Gives a price board the style in force (BColorSet, BordColorSet) and the
// size BordWidth x BordHeight: the board's back and text colours, its value
// boxes (labels with a border) their colours, its captions (labels without)
// their text colour. The alert labels "lblCheck" keep their own colours.
void applyBoardStyle(QWidget *board);
// The same for every open board ("frmPrice" among the loaded windows), in load order.
void restyleOpenBoards();
