#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

// Whether the program is inside a wait: a fetch for its answer, or a long
// command pumping events while it walks. Code that waits still holds the
// windows it uses, so none of them may go meanwhile: a close asked during the
// wait is held back and taken when the waits holding that window have
// returned. A wait that names its window holds that window only; one that
// names none (a walk over the windows, a command that may touch any of them)
// holds every window.
//
// A box or dialog that waits for the user is no wait: the code under it goes
// on only once the user has answered, however long that takes, so the waits
// it was opened in hold no timer run while it is up (the runs they held go as
// it opens). Those waits still hold their windows: the code around the box
// uses them once it returns. A wait opened under the box (a page that a timer
// run awaits there) holds the timer runs as any other. A page's own wait is
// never released by a box: the page's code goes on as soon as the box is
// answered, and a run started under the box would keep it from doing so.
namespace Waiting {

// Counts as a wait for as long as it lives. With `user`, it holds only the
// windows that `user` lies in (user itself and its parents): the code that
// waits uses nothing but that window and what the whole program shares.
class Scope
{
public:
    enum class Kind {
        Run,  // a run or command: a box that waits for the user lets timer runs go
        Page, // a page on its way: holds timer runs under any box
    };
    explicit Scope(QObject *user = nullptr, Kind kind = Kind::Run);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    bool holds(const QObject *window) const;
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
    bool m_everyWindow;
    QPointer<QObject> m_user;
};

// True while any Scope lives in this thread.
bool active();

// True while a Scope that holds `window` lives in this thread.
bool holds(const QObject *window);

// True while a Scope lives that opened after the last box still up (or any
// Scope, with no box up): a timer run started now would run inside it.
bool holdsTimerRuns();

// A modal box or dialog that waits for the user (keyed by its address) has
// come up, or has gone. platform/ui's box watch tells these for every modal
// window of the program.
void userBoxOpened(const void *box);
void userBoxClosed(const void *box);

// Runs `action` once no wait is left (at once when none is), from the event
// loop; nothing when `context` has gone by then.
void whenIdle(QObject *context, std::function<void()> action);

// Runs `action` once no wait holds `window` (at once when none does), from
// the event loop; nothing when `context` has gone by then.
void whenFree(const QObject *window, QObject *context, std::function<void()> action);

// A timer's whole run (the board walk, the Nikkei reading, the monitor's
// batch run). Started inside a wait it would hold that wait until it had
// returned, and a cancel there could not act meanwhile: it is held instead
// and starts as soon as no wait holds timer runs (the last wait has
// returned, or a box that waits for the user has come up over them). Ticks that come while the
// run is held or running fold into it. The run marks its own waits (Scope).
class TimerRun
{
public:
    // Runs `run` now when no wait holds timer runs, else once none does
    // (from the event loop); nothing when `context` has gone by then or drop() came
    // first. `context` holds this object (it is one of its members).
    void start(QObject *context, std::function<void()> run);
    // Forgets a held run: its window is unloading.
    void drop();
    bool running() const { return m_running; }
    bool held() const { return m_held; }

private:
    bool m_running = false;
    bool m_held = false;
    unsigned m_generation = 0;
};

} // namespace Waiting
