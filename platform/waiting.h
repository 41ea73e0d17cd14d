#pragma once
#include <QObject>
#include <functional>

// Whether the program is inside a wait: a fetch for its answer, or a long
// command pumping events while it walks. Code that waits still holds its
// windows and objects, so while anything waits no window may go: a close
// asked meanwhile is held back and taken when the last wait has returned.
namespace Waiting {

// Counts as a wait for as long as it lives.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

// True while any Scope lives in this thread.
bool active();

// Runs `action` once no wait is left (at once when none is), from the event
// loop; nothing when `context` has gone by then.
void whenIdle(QObject *context, std::function<void()> action);

} // namespace Waiting
