#pragma once

// Gives every open price board ("frmPrice" among the loaded windows, in load
// order) the board style in force at once: the colours of its value boxes,
// captions and window, and its size. Its alert labels keep their colours.
void restyleOpenBoards();
