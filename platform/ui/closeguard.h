#pragma once

// Holds back the close of a loaded window (or of the child frame around one)
// while a wait that holds it runs (see Waiting): the window is closed as asked
// once those waits have returned. A window no wait holds closes at once. A
// page that the window itself still awaits is given up at once, so its wait
// returns now. Modal boxes close as usual. A
// window that takes care of a close during a wait itself sets the property
// "closesAfterWaits".
// Forms::load installs it; installing it again does nothing.
namespace CloseGuard {
void install();
}
