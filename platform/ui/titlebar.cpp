#include "titlebar.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

namespace {

constexpr Qt::WindowFlags buttonHints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                                        | Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint
                                        | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint;

// Keeps a window to its design after the flags are set.
//
// A child window hands its flags to the child frame the workspace puts
// around it, which is made with a full set of buttons of its own.
//
// A window of its own is drawn by the window manager, and some managers draw
// every button whatever a window asks for. What the design does not offer
// does not happen: a minimise or maximise the design has no button for is
// taken back. A window that goes down with the window it belongs to (its
// owner minimised) goes down with it.
class DesignKeeper : public QObject
{
public:
    static constexpr const char *name = "titleBarDesign";

    static DesignKeeper *of(QWidget *window)
    {
        auto *keeper = static_cast<DesignKeeper *>(
            window->findChild<QObject *>(QLatin1String(name), Qt::FindDirectChildrenOnly));
        return keeper ? keeper : new DesignKeeper(window);
    }

    void set(TitleButtons buttons, Qt::WindowFlags childFrameFlags)
    {
        m_buttons = buttons;
        m_childFrameFlags = childFrameFlags;
        applyToChildFrame();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ParentChange)
            applyToChildFrame();
        else if (event->type() == QEvent::WindowStateChange && !m_childFrameFlags && offDesign())
            // After the state change has run its course, and then only if it stands.
            QTimer::singleShot(0, this, [this] {
                if (offDesign())
                    m_window->setWindowState(m_window->windowState() & ~undesigned());
            });
        return false;
    }

private:
    explicit DesignKeeper(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QLatin1String(name));
        window->installEventFilter(this);
    }

    Qt::WindowStates undesigned() const
    {
        Qt::WindowStates states;
        if (!m_buttons.minimise)
            states |= Qt::WindowMinimized;
        if (!m_buttons.maximise)
            states |= Qt::WindowMaximized;
        return states;
    }

    bool offDesign() const
    {
        const Qt::WindowStates off = m_window->windowState() & undesigned();
        if (!off)
            return false;
        const QWidget *owner = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
        return !(off == Qt::WindowMinimized && owner && owner->isMinimized());
    }

    void applyToChildFrame()
    {
        auto *frame = qobject_cast<QMdiSubWindow *>(m_window->parentWidget());
        if (!frame || !m_childFrameFlags || frame->windowFlags() == m_childFrameFlags)
            return;
        // New flags hide a shown frame; it comes back as it was.
        const bool shown = frame->isVisible();
        frame->setWindowFlags(m_childFrameFlags);
        if (shown)
            frame->show();
    }

    QWidget *m_window;
    TitleButtons m_buttons;
    Qt::WindowFlags m_childFrameFlags;
};

} // namespace

Qt::WindowFlags TitleBar::flags(Qt::WindowType type, TitleButtons buttons, Border border)
{
    // Customised, so that the window system adds no button of its own.
    Qt::WindowFlags f = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons.close)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons.minimise)
        f |= Qt::WindowMinimizeButtonHint;
    if (buttons.maximise)
        f |= Qt::WindowMaximizeButtonHint;
    if (border == Border::Fixed && type != Qt::SubWindow)
        f |= Qt::MSWindowsFixedSizeDialogHint;
    return f;
}

void TitleBar::design(QWidget *window, TitleButtons buttons, Border border)
{
    const auto type = Qt::WindowType(int(window->windowFlags() & Qt::WindowType_Mask));
    // Hints that do not concern the title bar (staying on top, for one) stay.
    window->setWindowFlags((window->windowFlags() & ~(buttonHints | Qt::WindowType_Mask)) | flags(type, buttons, border));
    DesignKeeper::of(window)->set(buttons, {});
}

void TitleBar::designChild(QWidget *window, TitleButtons buttons)
{
    const Qt::WindowFlags child = flags(Qt::SubWindow, buttons);
    window->setWindowFlags(child);
    DesignKeeper::of(window)->set(buttons, child);
}

TitleButtons TitleBar::shown(Qt::WindowFlags f)
{
    const auto type = Qt::WindowType(int(f & Qt::WindowType_Mask));
    const bool titled = !(f & Qt::FramelessWindowHint) && type != Qt::SplashScreen && type != Qt::Popup
                        && type != Qt::ToolTip && !((f & Qt::CustomizeWindowHint) && !(f & Qt::WindowTitleHint));
    if (!titled)
        return TitleBar::noControlBox;
    // A child frame of the workspace draws its close box with its window menu.
    const Qt::WindowFlags closeHint = type == Qt::SubWindow ? Qt::WindowSystemMenuHint : Qt::WindowCloseButtonHint;
    return {bool(f & Qt::WindowMinimizeButtonHint), bool(f & Qt::WindowMaximizeButtonHint), bool(f & closeHint)};
}

int TitleBar::widthFor(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics fm(font);
    // The bar is a little higher than its text; its icon and its buttons are
    // square in it, with a margin at either end and between the parts.
    const int bar = fm.height() + 10;
    constexpr int margin = 6;
    constexpr int buttons = 3;
    return margin + bar + margin + fm.horizontalAdvance(title) + margin + buttons * (bar + 2) + margin;
}
