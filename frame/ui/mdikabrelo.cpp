#include "mdikabrelo.h"
#include "stockmenu.h"
#include "stockwindowmenu.h"
#include "recordcommands.h"

#include "basreg.h"
#include "browserengine.h"
#include "chartmenu.h"
#include "childmenus.h"
#include "editmenu.h"
#include "filemenu.h"
#include "clock.h"
#include "forms.h"
#include "framegeometry.h"
#include "framehooks.h"
#include "framemenus.h"
#include "frmiemark.h"
#include "helpmenu.h"
#include "toolbarcustomize.h"
#include "framesettings.h"
#include "frmabout.h"
#include "frminfo.h"
#include "frmkabrelo.h"
#include "frmsplash.h"
#include "kabudb.h"
#include "menuenabled.h"
#include "minutetimers.h"
#include "msgbox.h"
#include "netfetch.h"
#include "priceboards.h"
#include "programfolder.h"
#include "settingsvalues.h"
#include "statuspanels.h"
#include "toolbars.h"
#include "twips.h"
#include "viewmenu.h"
#include "vbcolorui.h"
#include "vbruntime.h"
#include "windowarrangement.h"
#include "windowopeners.h"
#include "windowplacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>

namespace {

QPointer<mdiKabrelo> g_frame;

const QString frameName = QStringLiteral("mdiKabrelo");

// The program file's name without its extension, the title of the frame's
// own questions.
QString programFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

bool hasSlot(QObject *o, const char *signature)
{
    return o && o->metaObject()->indexOfMethod(signature) >= 0;
}

} // namespace

mdiKabrelo *mdiKabrelo::instance()
{
    if (!g_frame) {
        g_frame = new mdiKabrelo;
        g_frame->Form_Load();
    }
    return g_frame;
}

mdiKabrelo *mdiKabrelo::existing()
{
    return g_frame;
}

void mdiKabrelo::joinStartUp(std::function<void()> frameClosed)
{
    frmSplash::FrameSteps steps;
    steps.loadFrame = [frameClosed] {
        mdiKabrelo *frame = instance();
        if (frameClosed)
            QObject::connect(frame, &QObject::destroyed, frameClosed);
    };
    steps.showFrame = [] {
        if (mdiKabrelo *frame = existing()) {
            frame->show();
            frame->raise();
            frame->activateWindow();
        }
    };
    frmSplash::setFrameSteps(steps);
    setHomeTradeTitler([](int k, const QString &menuCaption, const QString &dropDownText) {
        if (mdiKabrelo *frame = existing())
            frame->titleHomeTrade(k, menuCaption, dropDownText);
    });
}

void mdiKabrelo::titleHomeTrade(int k, const QString &menuCaption, const QString &dropDownText)
{
    if (QAction *entry = menuEntry(QStringLiteral("mnuVHomeTrade%1").arg(k)))
        entry->setText(menuCaption);
    // The entries of the home-trade drop-down of Toolbar1, keyed "HomeTrade1" to "HomeTrade3".
    if (QAction *entry = Toolbar1->findChild<QAction *>(QStringLiteral("HomeTrade%1").arg(k)))
        entry->setText(dropDownText);
}

QString mdiKabrelo::commandLine()
{
    return Vb::Command();
}

mdiKabrelo::mdiKabrelo(QWidget *parent)
    : MdiWorkspace(parent)
{
    setObjectName(frameName);
    registerWorkspace(this);
    Forms::load(this);
    setWindowTitle(QStringLiteral("Kabrelo"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The frame asks its question first and then holds the close back itself.
    setProperty("closesAfterWaits", true);

    FrameMenus::build(menuBar());
    m_childMenus = new ChildMenus(menuBar());

    m_mdi = new QMdiArea;
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    // The system colour of the application workspace.
    m_mdi->setBackground(VbColor::toQColor(qint32(0x8000000C), palette()));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    buildCoolBar();
    FrameToolbars::fill(this);
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);

    Status = new StatusPanels(this);
    setStatusBar(Status);

    setMinimumSize(Twips::toPixels(FrameGeometry::minimumWidth), Twips::toPixels(FrameGeometry::minimumHeight));
    resize(TwipsRect::toPixels(QSize(FrameGeometry::designWidth, FrameGeometry::designHeight)));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this,
            [this] { tick(m_timer1Run, &mdiKabrelo::Timer1_Timer); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(60000);
    connect(Timer2, &QTimer::timeout, this,
            [this] { tick(m_timer2Run, &mdiKabrelo::Timer2_Timer); });

    connect(m_mdi, &QMdiArea::subWindowActivated, this, &mdiKabrelo::childActivated);
    connectCommands();

    // The boards' refresh and the Nikkei average of the minute timers.
    FrameHooks::updatePriceBoard = [](int index) { Update_PriceBord(index); };
    FrameHooks::getDow225 = [] { return Get_Dow225(); };
}

mdiKabrelo::~mdiKabrelo()
{
    // The child windows go with the frame: from here on they find no frame
    // to switch, and the frame follows no more activations.
    if (g_frame == this)
        g_frame = nullptr;
    if (MdiWorkspace::existing() == this)
        registerWorkspace(nullptr);
    Forms::unload(this);
    disconnect(m_mdi, nullptr, this, nullptr);
}

void mdiKabrelo::buildCoolBar()
{
    CoolBar1 = new QWidget;
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    auto *rows = new QVBoxLayout(CoolBar1);
    rows->setContentsMargins(0, 1, 0, 1);
    rows->setSpacing(1);
    auto band = [](const char *name, qint32 minimumWidth) {
        auto *bar = new QToolBar;
        bar->setObjectName(QString::fromLatin1(name));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setMinimumWidth(Twips::toPixels(minimumWidth));
        bar->setMinimumHeight(Twips::toPixels(330));
        return bar;
    };
    Toolbar = band("Toolbar", 2700);
    Toolbar1 = band("Toolbar1", 6795);
    Toolbar2 = band("Toolbar2", 4395);
    Toolbar3 = band("Toolbar3", 1950);
    Toolbar3->resize(Twips::toPixels(7005), Toolbar3->height());

    auto *first = new QHBoxLayout;
    first->setSpacing(2);
    first->addWidget(Toolbar);
    first->addWidget(Toolbar1, 1);
    auto *second = new QHBoxLayout;
    second->setSpacing(2);
    second->addWidget(Toolbar2);
    second->addWidget(Toolbar3, 1);
    rows->addLayout(first);
    rows->addLayout(second);
}

void mdiKabrelo::connectCommands()
{
    connect(menuEntry(QStringLiteral("mnuWSei")), &QAction::triggered, this, &mdiKabrelo::mnuWSei_Click);
    connect(menuEntry(QStringLiteral("mnuWud")), &QAction::triggered, this, &mdiKabrelo::mnuWud_Click);
    connect(menuEntry(QStringLiteral("mnuWrl")), &QAction::triggered, this, &mdiKabrelo::mnuWrl_Click);
    connect(menuEntry(QStringLiteral("mnuWRap")), &QAction::triggered, this, &mdiKabrelo::mnuWRap_Click);
    connect(menuEntry(QStringLiteral("mnuWico")), &QAction::triggered, this, &mdiKabrelo::mnuWico_Click);
    connect(menuEntry(QStringLiteral("mnuHVersion")), &QAction::triggered, this, &mdiKabrelo::mnuHVersion_Click);
    connect(menuEntry(QStringLiteral("mnuHOne")), &QAction::triggered, this, &mdiKabrelo::mnuHOne_Click);
    connect(menu(QStringLiteral("mnuW")), &QMenu::aboutToShow, this, &mdiKabrelo::refreshWindowList);
    HelpMenu::connect(this);
    ViewMenu::connect(this);
    connect(menuEntry(QStringLiteral("mnuETollCustom")), &QAction::triggered, this, [this] {
        frmToolbarCustomize dialog(Toolbar, this);
        dialog.exec();
    });

    ChartMenu::connect(this);
    FileMenu::connect(this);
    EditMenu::connect(this);
    StockMenu::connect(this);
    StockWindowMenu::connect(this);
    RecordCommands::connect(this);
}

QAction *mdiKabrelo::menuEntry(const QString &name) const
{
    return findChild<QAction *>(name);
}

QMenu *mdiKabrelo::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

QString mdiKabrelo::panelText(int panel) const
{
    return Status ? Status->panelText(panel) : QString();
}

void mdiKabrelo::setPanelText(int panel, const QString &text)
{
    if (Status)
        Status->setPanelText(panel, text);
}

void mdiKabrelo::Show_HomePage(qint32 FormIndex, const QString &Name, const QString &SCODE, QString &URL)
{
    ::Show_HomePage(FormIndex, Name, SCODE, URL);
}

void mdiKabrelo::Show_PriceBord(qint32 FormIndex, const QString &Name, const QString &SCODE, const QString &URL,
                                qint32 rHeight, qint32 rLow, qint16 Plase, qint16 Market)
{
    ::Show_PriceBord(FormIndex, Name, SCODE, URL, rHeight, rLow, Plase, Market);
}

void mdiKabrelo::Show_Zaraba(const QString &rCode, const QString &rName)
{
    ::Show_Zaraba(rCode, rName);
}

void mdiKabrelo::Show_Chart(const QString &rCode, const QString &rName)
{
    ::Show_Chart(rCode, rName);
}

void mdiKabrelo::Form_Load()
{
    // The minute timers run from the load on.
    Timer1->start();
    Timer2->start();

    const QString command = commandLine();
    if (!command.isEmpty()) {
        const QFileInfo file(QFileInfo(command).absoluteFilePath());
        if (file.isFile()) {
            if (FileMenu::loadAtStart(file.absoluteFilePath()))
                Status->setPanelText(4, file.fileName());
        }
    } else {
        Status->setPanelText(4, FrameSettings::profileName());
    }

    LastWidth = Twips::fromPixels(width());
    LastHeight = Twips::fromPixels(height());
    MessagePanelWidth = Status->messagePanelWidth();

    // A placement that cannot be read leaves the frame as designed.
    qint32 left = Twips::fromPixels(x()), top = Twips::fromPixels(y());
    qint32 width = LastWidth, height = LastHeight;
    quint8 windowState = 0;
    Load_RegValue(frameName, left, top, width, height, windowState);
    HelpPath = ProgramFolder::file(QStringLiteral("KabreloHelp.htm"));
    // A placement saved on a larger screen, or one that the saved frame's
    // decorations pushed past the edge, comes back on the screen: first as far
    // as the frame's own area goes, then, once the window manager has put its
    // title bar and borders around it, with those.
    const QRect saved(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
    const QScreen *placeScreen = QGuiApplication::screenAt(saved.center());
    if (!placeScreen)
        placeScreen = QGuiApplication::primaryScreen();
    const QRect placed =
        windowState == 1 || !placeScreen ? saved : FrameGeometry::onScreen(saved, placeScreen->availableGeometry());
    m_placementToSettle = windowState != 1;
    move(placed.topLeft());
    resize(placed.size());
    if (windowState == 1)
        setWindowState(Qt::WindowMinimized);
    else if (windowState == 2)
        setWindowState(Qt::WindowMaximized);

    BrowserCount = 0;
    FormCount = 0;

    // The first browser window makes the frame visible; it takes no slot.
    show();
    // Without the browser's engine the frame and every other window still work.
    if (frmKabrelo *first = newBrowserWindow()) {
        QString homeName;
        const QString home = Get_Home(homeName);
        first->Navigate(home);
        first->setWindowTitle(homeName);
    }

    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(true, 3);
    Set_MenuEnabled(true, 0);

    // The start-up tips, modal: the load, and the start-up with it, waits for them.
    if (!FrameSettings::truthValue(Get_Open(QStringLiteral("StartInfo")))) {
        // The frame is on screen and its timers run while the tips wait: the
        // start-up's second half of the settings is put in force first, as it
        // is by the time a start without the tips reaches the frame (a new
        // user, who has no settings file, always sees the tips).
        loadSettingsSecondHalf();
        frmInfo tips(this);
        tips.exec();
    }
}

bool mdiKabrelo::Form_QueryUnload()
{
    if (Vb::MsgBox(QStringLiteral("Kabreloを終了しますか？"), 36, programFileName(), this) != Vb::vbYes)
        return false;
    AbortFlag = true;
    FrameSettings::saveProfileName(Status->panelText(4));
    Save_RegValue(frameName);
    return true;
}

void mdiKabrelo::Form_Unload()
{
    Timer1->stop();
    Timer2->stop();
    m_timer1Run.drop();
    m_timer2Run.drop();
    Forms::unload(this);
    // The database stays open for the whole run and closes with the frame, last.
    KabuDatabase::close();
}

void mdiKabrelo::closeEvent(QCloseEvent *event)
{
    if (!m_closeConfirmed) {
        if (!Form_QueryUnload()) {
            event->ignore();
            return;
        }
        m_closeConfirmed = true;
    }
    // Code that waits (a page on the way, a command inside its own event
    // loop) still uses the frame: the page is given up, a command stops at its
    // next look at AbortFlag, and the frame unloads once the wait has returned.
    if (Waiting::active()) {
        NetFetch::cancelWaiting();
        if (!m_closePending) {
            m_closePending = true;
            Waiting::whenIdle(this, [this] {
                m_closePending = false;
                close();
            });
        }
        event->ignore();
        return;
    }
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        // A child window refused to close: the frame stays, and asks again next time.
        m_closeConfirmed = false;
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void mdiKabrelo::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    const qint32 presentWidth = Twips::fromPixels(width());
    const FrameGeometry::MessagePanel panel =
        FrameGeometry::followWidth(MessagePanelWidth, LastWidth, presentWidth);
    MessagePanelWidth = panel.runningWidth;
    if (panel.applied)
        Status->setMessagePanelWidth(*panel.applied);
    LastWidth = presentWidth;
    LastHeight = Twips::fromPixels(height());
    keepPlacementOnScreen();
}

void mdiKabrelo::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    keepPlacementOnScreen();
}

void mdiKabrelo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Where the window system knows the decorations at once, the placement
    // settles now, before anything else moves the frame; elsewhere the window
    // manager's framing brings the first move.
    keepPlacementOnScreen();
}

bool mdiKabrelo::event(QEvent *event)
{
    // The browser's page needs a window of another kind than the frame was
    // made with: the first page that opens has the window system's window
    // made anew, and the new one knows nothing of the frame's state. The
    // frame stays in the state it is in (maximised, above all).
    if (event->type() == QEvent::WinIdChange) {
        const Qt::WindowStates state = windowState() & ~Qt::WindowActive;
        if (QWindow *handle = windowHandle(); handle && handle->windowStates() != state)
            handle->setWindowStates(state);
    }
    return QMainWindow::event(event);
}

void mdiKabrelo::keepPlacementOnScreen()
{
    if (!m_placementToSettle || !isVisible()
        || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect outer = frameGeometry();
    // Until the window manager has framed the window its decorations are unknown.
    if (outer.size() == size())
        return;
    m_placementToSettle = false;
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect placed = FrameGeometry::onScreen(outer, where->availableGeometry());
    if (placed == outer)
        return;
    resize(size() - (outer.size() - placed.size()));
    move(placed.topLeft());
}

void mdiKabrelo::tick(Waiting::TimerRun &run, void (mdiKabrelo::*handler)())
{
    // A walk that pumps events can outlast the interval: the tick that comes
    // meanwhile is skipped, never run inside the walk. While anything waits
    // (a page on the way, another window's run, the other timer's walk) the
    // tick would run inside that wait, which could not return before it: it
    // waits, and runs as soon as nothing waits, or as soon as a box that waits
    // for the user comes up over those waits. Ticks that come meanwhile fold
    // into the one held back. The tick counts as a wait on the frame alone
    // (its title, its status bar, its Nikkei control): the frame stays until
    // it has returned, and every other window may close meanwhile.
    run.start(this, [this, handler] {
        Waiting::Scope wait(this);
        (this->*handler)();
    });
}

namespace {
QString nowHoursMinutes()
{
    return Clock::now().time().toString(QStringLiteral("hh:mm"));
}
}

void mdiKabrelo::Timer1_Timer()
{
    if (!MinuteTimers::boardsDue(Timer1Count, PriceUpdate, PriceTime, nowHoursMinutes(), UpdStt, UpdEnd))
        return;
    refreshPriceBoards();
}

void mdiKabrelo::refreshPriceBoards()
{
    // The walk uses the frame; each board's refresh holds that board through
    // its own page's wait. A board closed meanwhile leaves the loaded windows
    // and moves the ones behind it down: the walk goes by the windows loaded
    // when it began, and finds each one's position as it reaches it.
    Waiting::Scope wait(this);
    QList<QPointer<QWidget>> windows;
    for (QWidget *form : Forms::all())
        windows << form;
    for (const QPointer<QWidget> &form : std::as_const(windows)) {
        if (form && Forms::isLoaded(form) && Forms::name(form) == QLatin1String("frmPrice")
            && FrameHooks::updatePriceBoard)
            FrameHooks::updatePriceBoard(int(Forms::all().indexOf(form.data())));
        QCoreApplication::processEvents();
        if (AbortFlag) {
            AbortFlag = false;
            break;
        }
    }
}

void mdiKabrelo::Timer2_Timer()
{
    const bool shown = menuEntry(QStringLiteral("mnuMDow"))->isChecked();
    if (!MinuteTimers::nikkeiDue(Timer2Count, DowUpdate, shown, DowTime, nowHoursMinutes(), UpdStt, UpdEnd))
        return;
    const QString average = FrameHooks::getDow225 ? FrameHooks::getDow225() : QString();
    setWindowTitle(QStringLiteral("日経平均 ") + average);
}

QMdiSubWindow *mdiKabrelo::showChild(QWidget *window)
{
    const QSize designed = window->size();
    const int earlier = int(m_mdi->subWindowList().size());
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    sub->resize(designed);
    // A new window opens cascaded from the top left, inside the workspace;
    // a window with a place of its own moves there afterwards.
    const int spacing = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub)
                        + sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    sub->move(WindowArrangement::newWindowSpot(m_mdi->viewport()->size(), sub->size(), earlier, spacing));
    connect(sub, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, &mdiKabrelo::refreshWindowList);
    });
    connect(window, &QWidget::windowTitleChanged, this, &mdiKabrelo::refreshWindowList);
    window->show();
    sub->show();
    m_mdi->setActiveSubWindow(sub);
    refreshWindowList();
    return sub;
}

bool mdiKabrelo::browserAvailable()
{
    const QString reason = BrowserEngine::prepare();
    if (reason.isEmpty())
        return true;
    Vb::MsgBox(QStringLiteral("ブラウザを起動できないため、ブラウザの画面は開けません。ほかの画面は使えます。\n\n")
                   + reason,
               48, programFileName(), this);
    return false;
}

frmKabrelo *mdiKabrelo::newBrowserWindow()
{
    if (!browserAvailable())
        return nullptr;
    auto *browser = new frmKabrelo;
    showChild(browser);
    return browser;
}

QWidget *mdiKabrelo::activeChild() const
{
    QMdiSubWindow *sub = m_mdi->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

QList<QWidget *> mdiKabrelo::childWindows() const
{
    QList<QWidget *> windows;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget())
            windows << sub->widget();
    return windows;
}

void mdiKabrelo::childActivated(QMdiSubWindow *window)
{
    if (g_frame != this)
        return;
    QWidget *now = window ? window->widget() : nullptr;
    m_childMenus->follow(now);
    if (now != m_activeChild) {
        if (hasSlot(m_activeChild, "Form_Deactivate()"))
            QMetaObject::invokeMethod(m_activeChild, "Form_Deactivate");
        m_activeChild = now;
        ++m_childSwitches;
        if (hasSlot(now, "Form_Activate()"))
            QMetaObject::invokeMethod(now, "Form_Activate");
    }
    refreshWindowList();
}

void mdiKabrelo::refreshWindowList()
{
    QMenu *windowMenu = menu(QStringLiteral("mnuW"));
    for (QAction *a : std::as_const(m_windowList)) {
        windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowList.clear();
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow *current = m_mdi->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow *sub : subs) {
        if (sub->isHidden() || !sub->widget())
            continue;
        if (m_windowList.isEmpty())
            m_windowList << windowMenu->addSeparator();
        ++number;
        QAction *entry = windowMenu->addAction(
            QStringLiteral("&%1 %2").arg(number).arg(sub->widget()->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(sub == current);
        QPointer<QMdiSubWindow> target(sub);
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdi->setActiveSubWindow(target);
        });
        m_windowList << entry;
    }
}

void mdiKabrelo::mnuWSei_Click()
{
    // Every loaded window but the frame and the minimised ones, whatever its
    // kind, takes the next cell; a child window is placed in the frame, any
    // other window on the screen.
    const QList<QWidget *> forms = Forms::all();
    QList<QWidget *> placed;
    QVector<bool> takesCell;
    for (QWidget *form : forms) {
        if (form == this)
            continue;
        QWidget *window = form;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
            window = sub;
        placed << window;
        takesCell << !window->isMinimized();
    }
    const QVector<std::optional<QRect>> cells = WindowArrangement::boardCells(
        takesCell, Twips::fromPixels(screen()->geometry().width()), BordWidth, BordHeight);
    for (int i = 0; i < placed.size(); ++i) {
        // A maximised window refuses a new place: it keeps it, and its cell stays empty.
        if (!cells.at(i) || placed.at(i)->isMaximized())
            continue;
        placed.at(i)->setGeometry(TwipsRect::toPixels(*cells.at(i)));
    }
}

void mdiKabrelo::mnuWud_Click()
{
    Arrange(1);
}

void mdiKabrelo::mnuWrl_Click()
{
    Arrange(2);
}

void mdiKabrelo::mnuWRap_Click()
{
    Arrange(0);
}

void mdiKabrelo::mnuWico_Click()
{
    Arrange(3);
}

void mdiKabrelo::Arrange(int arrangement)
{
    const QSize area = m_mdi->viewport()->size();
    if (arrangement == 0) {
        cascade(area);
        return;
    }
    QList<QMdiSubWindow *> minimised;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (sub->isMinimized() && sub->isVisible())
            minimised << sub;
    if (arrangement == 3) {
        QVector<QSize> icons;
        for (QMdiSubWindow *sub : minimised)
            icons << sub->size();
        const QVector<QPoint> places = WindowArrangement::iconPositions(area, icons);
        for (int i = 0; i < minimised.size(); ++i)
            minimised.at(i)->move(places.at(i));
        return;
    }
    if (arrangement != 1 && arrangement != 2)
        return;
    // The most recently active window first.
    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> history = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized())
            windows << *it;
    const int iconBand = minimised.isEmpty() ? 0 : minimised.first()->height();
    const QVector<QRect> rects = WindowArrangement::tiled(
        area, int(windows.size()),
        arrangement == 1 ? WindowArrangement::Tile::OneAboveOther : WindowArrangement::Tile::SideBySide,
        iconBand);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows.at(i)->isMaximized())
            windows.at(i)->showNormal();
        windows.at(i)->setGeometry(rects.at(i));
    }
}

void mdiKabrelo::cascade(const QSize &area)
{
    // The least recently active window first, the active one last and on top.
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    QMdiSubWindow *first = windows.first();
    const int spacing = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first)
                        + first->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, first);
    const QVector<QRect> rects = WindowArrangement::cascaded(area, int(windows.size()), spacing);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows.at(i)->isMaximized())
            windows.at(i)->showNormal();
        windows.at(i)->setGeometry(rects.at(i));
        windows.at(i)->raise();
    }
}

void mdiKabrelo::mnuHVersion_Click()
{
    frmAbout about(this);
    about.exec();
}

void mdiKabrelo::mnuHOne_Click()
{
    frmInfo::showFromHelpMenu(this);
}
