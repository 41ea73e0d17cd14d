#pragma once

class mdiKabrelo;

// The commands of the frame's stock menu "銘柄管理(&M)".

// "持ち株ﾁｪｯｸ": shows the holdings window beside the frame, modeless and
// without an owner; an open one only comes to the front.
void mnuMmystock_Click();

// "銘柄ｺｰﾄﾞ入力(&M)" of the board submenu: asks for a stock code and opens the
// registered stock's price board; an unregistered code is told, a blank answer
// (or Cancel) does nothing.
void mnuVPCode_Click();
// "追跡銘柄ｴﾃﾞｨﾀの表示(&E)": shows the tracked-stock editor and brings it to the front.
void mnuMChaceEdit_Click();
// "銘柄の検索(&S)": the stock search, modal.
void mnuMFind_Click();
// "銘柄ｺｰﾄﾞﾘｽﾄ選択(&L)" of the boards: a board for the stock picked in the list picker.
void mnuVPList_Click();

namespace StockMenu {
// Wires the stock register's entries of the menu.
void connectRegister(mdiKabrelo *frame);
}
