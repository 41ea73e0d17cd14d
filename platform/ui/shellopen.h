#pragma once
#include <QUrl>
#include <functional>

// The desktop's "open" for a document or address (a mail link opens the mail
// program). One place asks the desktop, so the desktop can be stood in for
// (a test records what would have been opened).
namespace ShellOpen {
// True when the desktop took the request.
bool open(const QUrl &url);
// Replaces the desktop; empty gives it back.
void setOpener(std::function<bool(const QUrl &)> opener);
}
