#pragma once

class mdiKabrelo;

// The three submenus of the stock menu that open stock windows: a stock's
// page in a browser window, its price board, or its intraday chart, chosen by
// a typed code, from the list picker, or for every tracked (or registered)
// stock in code order.
namespace StockWindowMenu {
// Pages.
void mnuVnewLoad_Click(mdiKabrelo *frame);
void mnuVnewNew_Click(mdiKabrelo *frame);
void mnuVIChace_Click(mdiKabrelo *frame);
void mnuVIchiran_Click(mdiKabrelo *frame);
// Price boards.
void mnuVPCode_Click(mdiKabrelo *frame);
void mnuVPList_Click(mdiKabrelo *frame);
void mnuVPChace_Click(mdiKabrelo *frame);
void mnuVPrice_Click(mdiKabrelo *frame);
// Intraday charts.
void mnuVZcode_Click(mdiKabrelo *frame);
void mnuVZlist_Click(mdiKabrelo *frame);
// Wires the entries above to their commands.
void connect(mdiKabrelo *frame);
}
