#pragma once

class mdiKabrelo;

// The chart menu's commands, one function per entry.
namespace ChartMenu {
// 株価取込: the closing-price import dialog, modal over the frame.
void mnuCInport_Click(mdiKabrelo *frame);
}
