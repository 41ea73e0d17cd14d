#pragma once
#include <QString>
#include <Qt>

class QWidget;

// The buttons in a window's title bar: the minimise and maximise buttons and
// the control box (the close box with the window menu). The window manager,
// or the workspace for a child window, draws them from the window's flags;
// a window sets them once, as it was designed, through TitleBar::design.
struct TitleButtons
{
    bool minimise = false;
    bool maximise = false;
    bool close = false;

    friend constexpr bool operator==(TitleButtons, TitleButtons) = default;
};

namespace TitleBar {
// The usual designs: a dialog's close box only; a title bar without any
// button (no control box); a price board's maximise and close; all three.
inline constexpr TitleButtons closeOnly{false, false, true};
inline constexpr TitleButtons noControlBox{false, false, false};
inline constexpr TitleButtons maximiseAndClose{false, true, true};
inline constexpr TitleButtons all{true, true, true};

// Whether the window's border lets the user size it. A fixed border is also
// told to the window system, which then offers no sizing at the edges.
enum class Border { Fixed, Sizable };

// The flags of a window of `type` with a title bar and exactly `buttons`.
Qt::WindowFlags flags(Qt::WindowType type, TitleButtons buttons, Border border = Border::Fixed);

// Gives a window of its own (a dialog, a window beside the frame) exactly
// these buttons. A minimise or maximise that its design has no button for (a
// window manager may draw every button) is taken back, but for a window
// minimised with the window it belongs to. Call it before the window is
// first shown.
void design(QWidget *window, TitleButtons buttons, Border border = Border::Fixed);

// The same for a child window of the workspace: the child frame that the
// workspace puts around it takes the buttons when it takes the window in,
// and keeps them.
void designChild(QWidget *window, TitleButtons buttons);

// The buttons that `flags` show in a title bar (none without a title bar).
TitleButtons shown(Qt::WindowFlags flags);

// The room a window's title bar needs. The window manager draws the bar with
// its own font and buttons, which the program cannot ask for; the bar is
// taken as the title in the program's font, bold, beside the window's icon
// and the three buttons a bar carries at most, each as wide as the bar is
// high. A window at least this wide shows its title whole.
int widthFor(const QString &title);
}
