#pragma once

class mdiKabrelo;

// The frame's chart menu ("ﾁｬｰﾄ(&C)") and the hidden day-trade pop-up menu
// "ﾃﾞｲﾄﾚｰﾄﾞ": one handler per entry.
namespace ChartMenu {
// The CSV import dialog, modal.
void mnuCImport_Click(mdiKabrelo *frame);
// The one-day price list, without blocking.
void mnuCList_Click(mdiKabrelo *frame);
// The price list's find dialog, without blocking.
void mnuCFind_Click(mdiKabrelo *frame);
// The weekly-bar builder, modal.
void mnuCCreateWeek_Click(mdiKabrelo *frame);
// The price list's own commands, while it is the active child window.
void mnuCSortScode_Click(mdiKabrelo *frame);
void mnuCSortName_Click(mdiKabrelo *frame);
void mnuCSortStock_Click(mdiKabrelo *frame);
void mnuCSortRitu_Click(mdiKabrelo *frame);
void mnuCExcel_Click(mdiKabrelo *frame);
void mnuCSave_Click(mdiKabrelo *frame);
// The closing-price import of whole markets, modal.
void mnuCInport_Click(mdiKabrelo *frame);
// The page for downloading old price data, in a new browser window.
void mnuCOld_Click(mdiKabrelo *frame);
// A technical chart by typed code, or chosen from the stock list.
void mnuCCScode_Click(mdiKabrelo *frame);
void mnuCCSelect_Click(mdiKabrelo *frame);
// The commands on the active chart window, called on it by member name.
void mnuCp_stock_Click(mdiKabrelo *frame);
void mnuCwatch_Click(mdiKabrelo *frame);
void mnuCPrint_Click(mdiKabrelo *frame);
void mnuCShihyou_Click(mdiKabrelo *frame);
// The chart settings dialog, modal.
void mnuCcustomize_Click(mdiKabrelo *frame);
// The day-trade pop-up's entries: the stock menu's selected-stock commands.
void mnuDayPage_Click(mdiKabrelo *frame);
void mnuDayChart_Click(mdiKabrelo *frame);
void mnuDayZaraba_Click(mdiKabrelo *frame);
void mnuDaySave_Click(mdiKabrelo *frame);

// Wires every entry of the chart menu and of the pop-up to its command.
void connect(mdiKabrelo *frame);
}
