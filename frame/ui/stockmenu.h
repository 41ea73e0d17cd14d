#pragma once

class mdiKabrelo;

// The commands of the frame's stock menu "銘柄管理(&M)".
namespace StockMenu {
// The Nikkei 225 average in the frame's title bar, on and off.
void mnuMDow_Click(mdiKabrelo *frame);
// The day-trade monitor, after the price boards have closed (with a question
// when one is open).
void mnuMTrade_Click(mdiKabrelo *frame);
// Tracking on and off for the stock of the active price board.
void mnuMOnChace_Click(mdiKabrelo *frame);
void mnuMOffChace_Click(mdiKabrelo *frame);
// "持ち株ﾁｪｯｸ": shows the holdings window beside the frame, modeless and
// without an owner; an open one only comes to the front.
void mnuMmystock_Click(mdiKabrelo *frame);
// Refreshes every open price board, the event pump running after each
// loaded window; a stop request ends the walk.
void mnuMPriceAllUpdate_Click(mdiKabrelo *frame);
// "追跡銘柄ｴﾃﾞｨﾀの表示(&E)": shows the tracked-stock editor and brings it to the front.
void mnuMChaceEdit_Click(mdiKabrelo *frame);
// "銘柄の検索(&S)": the stock search, modal.
void mnuMFind_Click(mdiKabrelo *frame);
// The stock selected in the active child window (a price board, the
// tracked-stock editor, the day-trade monitor's focused grid or list, the
// price list's grid): its page, its intraday chart, its technical chart, its
// record in the record editor. Any other window: nothing.
void mnuMPage_Click(mdiKabrelo *frame);
void mnuMzaraba_Click(mdiKabrelo *frame);
void mnuMchart_Click(mdiKabrelo *frame);
void mnuMsave_Click(mdiKabrelo *frame);
// The view menu's reload.
void mnuMUpdate_Click(mdiKabrelo *frame);
// Wires the entries above to their commands.
void connect(mdiKabrelo *frame);
}
