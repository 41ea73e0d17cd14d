#pragma once
#include <QString>
#include <QtGlobal>

// The frame's openers of stock windows. None reports a failure: a step that
// fails ends the opening quietly, and what was done before stays.

// A browser window in slot FormIndex (0 to 999) of the frame's browser table,
// captioned with the code followed by the name, on the address; an empty
// address is first taken from the stock's URL1 (and left in the caller's text).
void Show_HomePage(qint32 FormIndex, const QString &Name, const QString &SCODE, QString &URL);

// A price board in slot FormIndex (0 to 999) of the frame's board table,
// filled at once from its first page. rHeight and rLow are not used: the
// alert levels come from TARGET.
void Show_PriceBord(qint32 FormIndex, const QString &Name, const QString &SCODE, const QString &URL,
                    qint32 rHeight, qint32 rLow, qint16 Plase, qint16 Market);

// An intraday chart of the stock in the next slot of the frame's table (the
// 1001st of a run opens nothing).
void Show_Zaraba(const QString &rCode, const QString &rName);

// A technical chart of a registered stock, its name, industry and market
// section from VEWDATA (rName is not used). An unregistered code opens nothing.
void Show_Chart(const QString &rCode, const QString &rName);
