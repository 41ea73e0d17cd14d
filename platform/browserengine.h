#pragma once
#include <QString>

// The engine behind every browser window. Once it has begun to start it
// cannot be stopped: when it fails it ends the whole program without a word.
// So the program asks here first, and makes no browser object when the answer
// is that the engine cannot start.
namespace BrowserEngine {
// Readies the engine's start; call it before the first browser object is
// made (later calls give the first answer again). The engine refuses a root
// process whose sandbox is on, so for root the sandbox is switched off.
// Returns why the engine cannot start, or an empty text when it can.
QString prepare();
// True when prepare() found nothing in the way.
bool available();
}
