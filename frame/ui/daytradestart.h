#pragma once

class QWidget;
class mdiKabrelo;

// Shows the day-trade monitor in the frame, or brings an open one to the
// front; the monitor, or nothing when the program has none.
QWidget *openDayTradeMonitor(mdiKabrelo *frame);
