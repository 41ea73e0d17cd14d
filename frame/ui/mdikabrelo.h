#pragma once
#include "windowslots.h"
#include "mdiworkspace.h"

#include <QPointer>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class ChildMenus;
class StatusPanels;
class frmKabrelo;

// The frame window: the program's one main window. Its child windows are the
// browser windows, price boards, charts and the other windows of the program;
// it carries the menu bar, the four toolbars, the status bar and the two
// minute timers, and holds the tables of open child windows. It is the
// program's MdiWorkspace: the child windows reach it through that alone.
class mdiKabrelo : public MdiWorkspace
{
    Q_OBJECT
public:
    // The frame, created and loaded on first use. The program ends when it closes.
    static mdiKabrelo *instance();
    // The frame when it exists, else nothing.
    static mdiKabrelo *existing();

    // Builds the frame into the start-up: the start-up's first use of the frame
    // creates and loads it, titles its home-trade entries, and shows it at its
    // end. `frameClosed` runs when the frame has gone.
    static void joinStartUp(std::function<void()> frameClosed = {});
    // Captions of home-trade entry k (1 to 3): the menu entry and the toolbar's drop-down entry.
    void titleHomeTrade(int k, const QString &menuCaption, const QString &dropDownText);

    // The command-line text the frame's load takes as the personal-data file's path.
    static QString commandLine();

    ~mdiKabrelo() override;

    StatusPanels *Status = nullptr;
    QWidget *CoolBar1 = nullptr;
    QToolBar *Toolbar = nullptr;
    QToolBar *Toolbar3 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;

    WindowSlots BrowserWindows;
    WindowSlots ZarabaWindows;
    qint32 ZarabaCount = 0;
    GrowingWindowSlots ChartWindows;

    QString HelpPath;
    qint32 LastWidth = 0;
    qint32 LastHeight = 0;
    qint32 MessagePanelWidth = 0;
    bool DowTitle = false;
    bool StatusVisible = false;
    bool ToolbarVisible = false;
    qint16 Timer1Count = 0;
    qint16 Timer2Count = 0;

    // A menu entry by its name, a menu by its name.
    QAction *menuEntry(const QString &name) const override;
    QMenu *menu(const QString &name) const override;

    QMdiArea *mdiArea() const override { return m_mdi; }
    // Shows a new child window in the frame and makes it the active one.
    QMdiSubWindow *showChild(QWidget *window) override;
    // A new browser window, shown in the frame; nothing, after telling the
    // user why, when the browser's engine cannot start.
    frmKabrelo *newBrowserWindow();
    // Whether browser windows can be made; when not, tells the user why.
    bool browserAvailable();
    // The active child window (the window inside the frame's child frame), or nothing.
    QWidget *activeChild() const;
    // How many times the active child has changed (another window activated,
    // or the last one gone): a command that remembered the message panel
    // tells by it whether the panel has since passed to another window.
    quint64 childSwitches() const { return m_childSwitches; }
    // The open child windows in the order they were opened.
    QList<QWidget *> childWindows() const;

    // The status panels' texts (Status), and the frame's openers for the child windows.
    QString panelText(int panel) const override;
    void setPanelText(int panel, const QString &text) override;
    void Show_HomePage(qint32 FormIndex, const QString &Name, const QString &SCODE, QString &URL) override;
    void Show_PriceBord(qint32 FormIndex, const QString &Name, const QString &SCODE, const QString &URL,
                        qint32 rHeight, qint32 rLow, qint16 Plase, qint16 Market) override;
    void Show_Zaraba(const QString &rCode, const QString &rName) override;
    void Show_Chart(const QString &rCode, const QString &rName) override;

    // Refreshes every price board loaded when the walk starts, in the order
    // of the loaded windows, with the event pump after each window; a stop
    // request (AbortFlag, cleared here) ends the walk. The walk holds only
    // the frame (its title and status bar) and the board whose page it
    // awaits: any other window closes at once, and a board closed meanwhile
    // is passed over.
    void refreshPriceBoards();

public slots:
    // The window menu.
    void mnuWSei_Click();
    void mnuWud_Click();
    void mnuWrl_Click();
    void mnuWRap_Click();
    void mnuWico_Click();
    // The frame's arrange operation: 0 cascade, 1 one above the other,
    // 2 side by side, 3 the icons of minimised windows.
    void Arrange(int arrangement) override;
    // The Help menu: the About box, and the tips window without its start-up switch.
    void mnuHVersion_Click();
    void mnuHOne_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    explicit mdiKabrelo(QWidget *parent = nullptr);
    void Form_Load();
    bool Form_QueryUnload();
    void Form_Unload();
    void Timer1_Timer();
    void Timer2_Timer();
    // A timer's tick: skipped while the same timer's previous tick still runs;
    // held back (once) while a wait holds timer runs.
    void tick(Waiting::TimerRun &run, void (mdiKabrelo::*handler)());
    void buildCoolBar();
    void connectCommands();
    void childActivated(QMdiSubWindow *window);
    void refreshWindowList();
    void cascade(const QSize &area);
    // Brings the frame in its normal state onto the available area of its
    // screen once the window manager's decorations are known.
    void keepPlacementOnScreen();

    QMdiArea *m_mdi = nullptr;
    ChildMenus *m_childMenus = nullptr;
    QPointer<QWidget> m_activeChild;
    quint64 m_childSwitches = 0;
    QList<QAction *> m_windowList;
    bool m_closeConfirmed = false;
    bool m_closePending = false;
    Waiting::TimerRun m_timer1Run;
    Waiting::TimerRun m_timer2Run;
    // The placement from the settings waits for the window manager's
    // decorations before it is brought wholly onto the screen.
    bool m_placementToSettle = false;
};
