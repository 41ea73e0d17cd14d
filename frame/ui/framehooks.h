#pragma once
#include <QString>
#include <functional>

// What the frame hands over to windows and services that join it from other
// parts of the program. Each is empty until its part is present; the frame
// then simply goes on.
namespace FrameHooks {
// Fetches the quote of the price board at this position of the loaded windows again.
inline std::function<void(int index)> updatePriceBoard;
// The Nikkei 225 average as text ("" after a failure).
inline std::function<QString()> getDow225;
}
