#pragma once

// Tells Waiting of every modal box or dialog of the program as it comes up
// and as it goes (see Waiting::userBoxOpened): a box that waits for the user
// is no wait, so the timer runs go on while it is up, whatever waits it was
// opened in. Forms::load and the message box install it; installing it again
// does nothing.
namespace BoxWatch {
void install();
}
