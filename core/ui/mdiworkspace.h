#pragma once
#include "waiting.h"
#include "windowslots.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The workspace the program's child windows live in: the main window with its
// menus, toolbars, status panels and the area of child windows. The windows of
// the quotes, register, history, charts and day-trade folders reach the main
// window only through this, so they build and run without it; the program's
// frame (mdiKabrelo) is the workspace and registers itself when it is made.
// A test may register a small workspace of its own.
class MdiWorkspace : public QMainWindow
{
    Q_OBJECT
public:
    // The registered workspace, or nothing (no frame yet, or closed).
    static MdiWorkspace *existing();
    // Makes `workspace` the one the windows find (nothing: none). A
    // workspace is forgotten when it is destroyed, before its child windows go.
    static void registerWorkspace(MdiWorkspace *workspace);

    // The text of status panel `panel` (numbered from 1; 3 is the message
    // panel) and setting it. Without a status bar: empty, nothing set.
    virtual QString panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const QString &text) = 0;

    // A menu entry by its name, a menu by its name; nothing when missing.
    virtual QAction *menuEntry(const QString &name) const = 0;
    virtual QMenu *menu(const QString &name) const = 0;

    // The area of the child windows, and a new child window shown in it and
    // made the active one.
    virtual QMdiArea *mdiArea() const = 0;
    virtual QMdiSubWindow *showChild(QWidget *window) = 0;

    // The window menu's arrangement: 0 cascade, 1 one above the other,
    // 2 side by side, 3 the icons of minimised windows.
    virtual void Arrange(int arrangement) = 0;

    // The stock windows a child window opens (the frame's openers): a browser
    // window, a price board, the intraday chart and the technical chart. See
    // the frame's openers for what each does; none reports a failure.
    virtual void Show_HomePage(qint32 FormIndex, const QString &Name, const QString &SCODE, QString &URL) = 0;
    virtual void Show_PriceBord(qint32 FormIndex, const QString &Name, const QString &SCODE, const QString &URL,
                                qint32 rHeight, qint32 rLow, qint16 Plase, qint16 Market) = 0;
    virtual void Show_Zaraba(const QString &rCode, const QString &rName) = 0;
    virtual void Show_Chart(const QString &rCode, const QString &rName) = 0;

    // The toolbar of the board and home-trade buttons, and the toolbar of the
    // buttons that act on the selected window; nothing until they are made.
    QToolBar *Toolbar1 = nullptr;
    QToolBar *Toolbar2 = nullptr;

    // A request to stop a long-running command.
    bool AbortFlag = false;

    // The open price boards by slot.
    WindowSlots PriceBoards;

    // The last readings of the Nikkei average, 1 to 10 in turn (DowCount the
    // latest): ten equal readings mean the quote has stopped.
    qint16 DowCount = 0;
    QString DowHistory[11];

    // Marks a long command that runs its own event loop as a wait that holds
    // every window (it may reach any): a close of the workspace confirmed
    // meanwhile sets AbortFlag and gives up a page on the way, and the
    // workspace closes once the last wait has returned.
    class RunningLoop
    {
    public:
        explicit RunningLoop(MdiWorkspace *workspace);
        RunningLoop(const RunningLoop &) = delete;
        RunningLoop &operator=(const RunningLoop &) = delete;

    private:
        Waiting::Scope m_wait;
    };

    ~MdiWorkspace() override;

protected:
    explicit MdiWorkspace(QWidget *parent = nullptr);
};
