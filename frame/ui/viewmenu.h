#pragma once

class mdiKabrelo;

// The frame's view menu "表示(&V)": the tool area and status bar switches,
// the browser commands on the active child window, the favorites window, the
// three home-trade pages and the options dialog.
namespace ViewMenu {
void mnuVToll_Click(mdiKabrelo *frame);
void mnuVStatus_Click(mdiKabrelo *frame);
void mnuVHome_Click(mdiKabrelo *frame);
void mnuVModoru_Click(mdiKabrelo *frame);
void mnuVSusumu_Click(mdiKabrelo *frame);
// Stop: a browser window stops its page; a browser window or a price board
// asks the frame's long commands to stop (AbortFlag).
void mnuVCyuusi_Click(mdiKabrelo *frame);
// Reload: the tracked-stock editor's lists, a browser window's page, or a
// price board's quote, whichever is the active child window.
void mnuVKousin_Click(mdiKabrelo *frame);
void mnuVIEmark_Click(mdiKabrelo *frame);
// Home-trade page n (1 to 3), always in a new browser window.
void Show_HomeTrade(mdiKabrelo *frame, int n);
void mnuVOption_Click(mdiKabrelo *frame);
// Wires the entries above to their commands.
void connect(mdiKabrelo *frame);
}
