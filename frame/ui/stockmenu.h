#pragma once

// The commands of the frame's stock menu "銘柄管理(&M)".

// "持ち株ﾁｪｯｸ": shows the holdings window beside the frame, modeless and
// without an owner; an open one only comes to the front.
void mnuMmystock_Click();

// "銘柄ｺｰﾄﾞ入力(&M)" of the board submenu: asks for a stock code and opens the
// registered stock's price board; an unregistered code is told, a blank answer
// (or Cancel) does nothing.
void mnuVPCode_Click();
