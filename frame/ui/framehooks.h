#pragma once
#include <QString>
#include <functional>

// What the frame hands over to windows and services that join it from other
// parts of the program. Each is empty until its part is present; the frame
// then simply goes on.
namespace FrameHooks {
// Loads the personal-data file named on the command line.
inline std::function<void(const QString &path)> loadPersonalData;
// The minute timers' rules: told the timer's minute counter, they answer
// whether the boards (Timer1) or the Nikkei average (Timer2) are due now, and
// set the counter back when they are. Without a rule nothing is due.
inline std::function<bool(qint16 &minutes)> boardRefreshDue;
inline std::function<bool(qint16 &minutes)> nikkeiDue;
// Fetches the quote of the price board at this position of the loaded windows again.
inline std::function<void(int index)> updatePriceBoard;
// The Nikkei 225 average as text ("" after a failure).
inline std::function<QString()> getDow225;
}
