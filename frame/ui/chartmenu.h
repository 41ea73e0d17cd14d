#pragma once

class mdiKabrelo;

// The frame's chart menu ("ﾁｬｰﾄ(&C)"): one handler per entry.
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
// The active chart window's commands, called on it by name.
void mnuCPrint_Click(mdiKabrelo *frame);
void mnuCShihyou_Click(mdiKabrelo *frame);
void mnuCwatch_Click(mdiKabrelo *frame);
void mnuCp_stock_Click(mdiKabrelo *frame);
// A chart window for a typed stock code.
void mnuCCScode_Click(mdiKabrelo *frame);
// The chart-settings dialog, modal.
void mnuCcustomize_Click(mdiKabrelo *frame);
}
