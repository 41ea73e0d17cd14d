#include "frmdaytrade2.h"

#include "basfunctionui.h"
#include "clock.h"
#include "clsformoperate.h"
#include "database.h"
#include "daytradelayout.h"
#include "forms.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "menuenabled.h"
#include "minutetimers.h"
#include "monitorfocus.h"
#include "monitorrows.h"
#include "msgbox.h"
#include "netfetch.h"
#include "pricegrid.h"
#include "savezaraba.h"
#include "settingsvalues.h"
#include "twips.h"
#include "vbcolorui.h"
#include "waiting.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlQuery>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace MonitorRows;

namespace {

QPointer<frmDayTrade2> g_monitor;

QRect twips(int left, int top, int width, int height)
{
    return TwipsRect::toPixels(left, top, width, height);
}

QColor colour(qint32 value)
{
    return VbColor::toQColor(value);
}

struct Hourglass
{
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// A pane: a borderless box of the given colour.
QWidget *pane(QWidget *parent, const char *name, const QRect &place, qint32 back)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(place);
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour(back));
    w->setPalette(p);
    return w;
}

// A pane's title strip with its white caption at 60,0.
QLabel *titleStrip(QWidget *strip, const char *labelName, const QString &caption)
{
    auto *l = new QLabel(caption, strip);
    l->setObjectName(QLatin1String(labelName));
    l->move(Twips::toPixels(60), 0);
    l->setFixedHeight(strip->height());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->adjustSize();
    l->setFixedHeight(strip->height());
    return l;
}

// A grid with its header from captions each followed by blanks that set the width.
void setGridHeader(PriceGrid *grid, const QList<QPair<const char *, int>> &columns)
{
    grid->setColumnCount(int(columns.size()));
    const QFontMetrics fm(grid->horizontalHeader()->font());
    for (int c = 0; c < columns.size(); ++c) {
        const QString caption = QString::fromUtf8(columns.at(c).first);
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(caption));
        grid->setColumnWidth(c, fm.horizontalAdvance(caption + QString(columns.at(c).second, QLatin1Char(' '))) + 8);
    }
}

QTreeWidget *rankingList(QWidget *parent, const char *name, const QRect &place,
                         const QList<QPair<const char *, int>> &columns)
{
    auto *v = new QTreeWidget(parent);
    v->setObjectName(QLatin1String(name));
    v->setGeometry(place);
    v->setRootIsDecorated(false);
    v->setUniformRowHeights(true);
    v->setColumnCount(int(columns.size()));
    QStringList labels;
    for (const auto &c : columns)
        labels << QString::fromUtf8(c.first);
    v->setHeaderLabels(labels);
    for (int i = 0; i < columns.size(); ++i)
        v->setColumnWidth(i, Twips::toPixels(columns.at(i).second));
    return v;
}

const QList<QPair<const char *, int>> kChaceColumns = {
    {"ｺｰﾄﾞ", 1}, {"会社名", 24}, {"現在値", 6}, {"前日比", 5}, {"騰落率", 5}, {"買気配", 10}, {"売気配", 10},
    {"始値", 7}, {"高値", 7}, {"安値", 6}, {"出来高", 10}, {"時間", 7}, {"目標高値", 3}, {"目標安値", 4}};
const QList<QPair<const char *, int>> kPriceColumns = {
    {"ｺｰﾄﾞ", 1}, {"会社名", 23}, {"現在値", 5}, {"前日比", 5}, {"騰落率", 5}, {"買気配", 8},
    {"売気配", 8}, {"始値", 7}, {"高値", 7}, {"安値", 6}, {"出来高", 9}, {"時間", 7}};

// A column whose text runs wider here than the width its header sets grows
// to show it whole.
void widenFor(PriceGrid *grid, int col, const QString &text)
{
    const int needed = grid->fontMetrics().horizontalAdvance(text) + 10;
    if (needed > grid->columnWidth(col))
        grid->setColumnWidth(col, needed);
}

// Writes one cell (rows counted from 1 below the heading), making it when
// missing and widening its column to the text; null outside the grid.
QTableWidgetItem *setText(PriceGrid *grid, int row, int col, const QString &text)
{
    if (row < 1 || row > grid->rowCount() || col < 0 || col >= grid->columnCount())
        return nullptr;
    QTableWidgetItem *it = grid->item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        grid->setItem(row - 1, col, it);
    }
    it->setText(text);
    widenFor(grid, col, text);
    return it;
}

void setCell(PriceGrid *grid, int row, int col, const QString &text, qint32 back, std::optional<qint32> fore = {})
{
    QTableWidgetItem *it = setText(grid, row, col, text);
    if (!it)
        return;
    it->setBackground(colour(back));
    if (fore)
        it->setForeground(colour(*fore));
}

void setFore(PriceGrid *grid, int row, int col, qint32 fore)
{
    if (QTableWidgetItem *it = grid->item(row - 1, col))
        it->setForeground(colour(fore));
}

} // namespace

frmDayTrade2 *frmDayTrade2::open()
{
    if (g_monitor) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(g_monitor->parentWidget())) {
            if (sub->mdiArea())
                sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            g_monitor->raise();
            g_monitor->activateWindow();
        }
        return g_monitor;
    }
    auto *monitor = new frmDayTrade2;
    g_monitor = monitor;
    if (MdiWorkspace *frame = MdiWorkspace::existing()) {
        // The workspace places a new child beside the open ones; where the
        // monitor would then stand past the workspace's edge, it opens at the
        // top left corner instead, whole in view.
        QMdiSubWindow *sub = frame->showChild(monitor);
        if (QMdiArea *area = sub->mdiArea()) {
            const QRect room = area->viewport()->rect();
            if (!room.contains(sub->geometry()))
                sub->move(0, 0);
        }
    } else
        monitor->show();
    return monitor;
}

frmDayTrade2 *frmDayTrade2::existing()
{
    return g_monitor;
}

bool frmDayTrade2::frameAsksToStop()
{
    const MdiWorkspace *frame = MdiWorkspace::existing();
    return frame && frame->AbortFlag;
}

frmDayTrade2::frmDayTrade2(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDayTrade2"));
    Forms::load(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A close during a run is taken by the window itself once the run has returned.
    setProperty("closesAfterWaits", true);
    setWindowTitle(QStringLiteral("デイトレード【手動モード】"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, &frmDayTrade2::Timer1_Timer);
    IntStock = new NetFetch(this);
    IntStock->setObjectName(QStringLiteral("IntStock"));

    buildToolbar();
    buildPanes();
    // The focus, pop-up menu and sorting of the grids and lists; the layout and splitters.
    new MonitorFocus(this);
    new DayTradeLayout(this);

    Batch.fetchPage = [this](const QString &address) { return fetch(address); };
    Batch.status = [this](const QString &text) { setStatus(text); };
    Batch.pumpEvents = [] { QCoreApplication::processEvents(); };
    Batch.UpdateChaceRow = [this](qint32 position) { UpdateChaceRow(position); };
    Batch.rebuildRankings = [this] {
        Hourglass wait;
        ShowRitu(true);
        ShowRitu(false);
        ShowStock();
    };
    Batch.stopRequested = [] {
        // The frame asks every long command to stop (表示→中止, its close);
        // the run takes the request.
        if (!frameAsksToStop())
            return false;
        MdiWorkspace::existing()->AbortFlag = false;
        return true;
    };
    Batch.pause = [this](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        // Cancel or a close ends the pause at once.
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (Batch.CancelFlag || m_closeAfterRun || frameAsksToStop())
                loop.quit();
        });
        poll.start(50);
        loop.exec();
    };

    Form_Load();
    Timer1->start();
}

frmDayTrade2::~frmDayTrade2()
{
    if (g_monitor == this)
        g_monitor = nullptr;
    if (!m_unloaded)
        Form_Unload();
}

void frmDayTrade2::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Toolbar1->setMovable(false);
    Toolbar1->setGeometry(0, 0, Twips::toPixels(11010), Twips::toPixels(360));
    struct Button
    {
        const char *key;
        const char *caption;
        const char *tip;
    };
    const Button buttons[] = {
        {nullptr, nullptr, nullptr},
        {"Auto", "自動  ", "自動更新モードに設定します"},
        {"Cancel", "ｷｬﾝｾﾙ", "更新をキャンセルします"},
        {"Update", "更新  ", "手動で更新します"},
        {nullptr, nullptr, nullptr},
        {"Up", "値上  ", "値上がり率上位を更新します"},
        {"Down", "値下  ", "値下がり率上位を更新します"},
        {"Stock", "出来高", "出来高上位を更新します"},
        {nullptr, nullptr, nullptr},
    };
    for (const Button &b : buttons) {
        if (!b.key) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction *a = Toolbar1->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString key = QLatin1String(b.key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }

    // The ranking choosers stand on the toolbar, 6120 twips from its left edge.
    Picture1 = pane(Toolbar1, "Picture1", twips(6120, 0, 4455, 315), qint32(0x80000004));
    Label5 = new QLabel(QStringLiteral("順位表示"), Picture1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->move(Twips::toPixels(120), Twips::toPixels(75));
    Label5->adjustSize();
    cmbMarket = new QComboBox(Picture1);
    cmbMarket->setObjectName(QStringLiteral("cmbMarket"));
    cmbMarket->setGeometry(twips(900, 0, 1575, 315));
    cmbGyou = new QComboBox(Picture1);
    cmbGyou->setObjectName(QStringLiteral("cmbGyou"));
    cmbGyou->setGeometry(twips(2520, 0, 1335, 315));
}

void frmDayTrade2::buildPanes()
{
    // The tracked pane across the top.
    picChace = pane(this, "picChace", twips(0, 360, 10875, 1455), qint32(0x8000000B));
    picChaceIn = pane(picChace, "picChaceIn", twips(0, 0, 10875, 255), 0x008080);
    lblChace = titleStrip(picChaceIn, "lblChace", QStringLiteral("追跡銘柄"));
    fgrChace = new PriceGrid(picChace);
    fgrChace->setObjectName(QStringLiteral("fgrChace"));
    fgrChace->setGeometry(twips(0, 300, 10875, 1155));
    setGridHeader(fgrChace, kChaceColumns);
    fgrChace->setRowCount(1);

    // The market and industry tree on the left.
    picMarket = pane(this, "picMarket", twips(0, 1920, 2355, 5535), qint32(0x8000000A));
    picMarketIn = pane(picMarket, "picMarketIn", twips(0, 0, 2355, 255), qint32(0x8000000C));
    lblMarket = titleStrip(picMarketIn, "lblMarket", QStringLiteral("市場/業種"));
    treeMarket = new QTreeWidget(picMarket);
    treeMarket->setObjectName(QStringLiteral("treeMarket"));
    treeMarket->setGeometry(twips(0, 240, 2355, 5295));
    treeMarket->setHeaderHidden(true);
    // A long industry name scrolls sideways rather than being cut short.
    treeMarket->header()->setStretchLastSection(false);
    treeMarket->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(treeMarket, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *node, int) { treeMarket_NodeClick(node); });

    // The price grid of the chosen market or industry.
    picPrice = pane(this, "picPrice", twips(2460, 1920, 8415, 3015), qint32(0x8000000A));
    picPriceIn = pane(picPrice, "picPriceIn", twips(0, 0, 8415, 255), qint32(0x8000000C));
    lblPrice = titleStrip(picPriceIn, "lblPrice", QStringLiteral("取引価格"));
    fgrPrice = new PriceGrid(picPrice);
    fgrPrice->setObjectName(QStringLiteral("fgrPrice"));
    fgrPrice->setGeometry(twips(0, 240, 8415, 2775));
    setGridHeader(fgrPrice, kPriceColumns);
    fgrPrice->setRowCount(1);

    // The three rankings side by side.
    picSort = pane(this, "picSort", twips(2460, 5040, 8415, 2415), qint32(0x8000000A));
    picUp = pane(picSort, "picUp", twips(0, 0, 2775, 255), 0x0000C0);
    Label4 = titleStrip(picUp, "Label4", QStringLiteral("値上がり率"));
    vewUp = rankingList(picSort, "vewUp", twips(0, 240, 2775, 2175),
                        {{"順位", 550}, {"ｺｰﾄﾞ", 800}, {"会社名", 1200}, {"現在値", 1000}, {"前日比", 1000},
                         {"値上がり率", 1000}});
    picDown = pane(picSort, "picDown", twips(2820, 0, 2775, 255), 0x800000);
    picDown->setProperty("Index", 0);
    lblDown = titleStrip(picDown, "lblDown", QStringLiteral("値下がり率"));
    vewDown = rankingList(picSort, "vewDown", twips(2820, 240, 2775, 2175),
                          {{"順位", 550}, {"ｺｰﾄﾞ", 800}, {"会社名", 1200}, {"現在値", 1000}, {"前日比", 1000},
                           {"値下がり率", 1000}});
    picStockIn = pane(picSort, "picStockIn", twips(5640, 0, 2775, 255), 0x008000);
    picStockIn->setProperty("Index", 1);
    Label6 = titleStrip(picStockIn, "Label6", QStringLiteral("出来高上位"));
    vewStock = rankingList(picSort, "vewStock", twips(5640, 240, 2775, 2175),
                           {{"順位", 550}, {"ｺｰﾄﾞ", 800}, {"会社名", 1440}, {"出来高", 1440}});
}

void frmDayTrade2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tool bar stands along the window's top edge, as wide as the room
    // inside the window's border, never wider.
    if (Toolbar1)
        Toolbar1->resize(width(), Toolbar1->height());
}

void frmDayTrade2::Form_Load()
{
    LoadingFlag = true;
    setFrameBoardCommands(false);
    resize(Twips::toPixels(11010), Twips::toPixels(7875));
    LastHeight = Twips::fromPixels(height());
    LastWidth = Twips::fromPixels(width());
    if (!KabuDBIsOpen()) {
        LoadingFlag = false;
        Vb::MsgBox(QStringLiteral("Error Initialize"), 16, QString(), this);
        return;
    }
    SetMarketTree();
    ShowChace();
    Batch.LoadStockList(KabuDB());
    clsFormOperate().Set_Gyou(cmbGyou);
    cmbGyou->addItem(QStringLiteral("全部"));
    cmbGyou->setCurrentIndex(cmbGyou->count() - 1);
    cmbMarket->addItems({QStringLiteral("全部"), QStringLiteral("1部"), QStringLiteral("2部/ﾏｻﾞｰｽ"),
                         QStringLiteral("ﾅｽﾀﾞｯｸ"), QStringLiteral("店頭")});
    cmbMarket->setCurrentIndex(0);
    fgrPrice->setRowCount(0);
    LoadingFlag = false;
}

void frmDayTrade2::Form_Unload()
{
    m_unloaded = true;
    Timer1->stop();
    m_tick.drop();
    if (MdiWorkspace::existing()) {
        if (Is_PriceBoardOpen())
            showNormal();
        Set_MenuEnabled(false, 2);
        setFrameBoardCommands(true);
    }
    Forms::unload(this);
}

void frmDayTrade2::closeEvent(QCloseEvent *event)
{
    // A run still uses the window: it is cancelled (the page on the way given
    // up), and the window closes once the run has returned.
    if (Batch.BusyFlag) {
        Batch.CancelFlag = true;
        m_closeAfterRun = true;
        IntStock->cancel();
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmDayTrade2::setFrameBoardCommands(bool enabled)
{
    MdiWorkspace *frame = MdiWorkspace::existing();
    if (!frame)
        return;
    if (frame->Toolbar1)
        if (QAction *board = frame->Toolbar1->findChild<QAction *>(QStringLiteral("bdKabuka")))
            board->setEnabled(enabled);
    if (QMenu *menu = frame->menu(QStringLiteral("mnuVP")))
        menu->menuAction()->setEnabled(enabled);
    else if (QAction *entry = frame->menuEntry(QStringLiteral("mnuVP")))
        entry->setEnabled(enabled);
}

void frmDayTrade2::setStatus(const QString &text)
{
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        frame->setPanelText(3, text);
}

DayTradeBatch::Page frmDayTrade2::fetch(const QString &address)
{
    DayTradeBatch::Page page;
    IntStock->setRequestTimeout(qMax<qint32>(0, Timeout));
    // The frame's stop gives up a page that hangs, as ｷｬﾝｾﾙ does; the run
    // takes the request once the page has returned.
    QTimer stop;
    connect(&stop, &QTimer::timeout, IntStock, [this] {
        if (frameAsksToStop())
            IntStock->cancel();
    });
    stop.start(50);
    const NetFetch::Result r = IntStock->get(address);
    stop.stop();
    page.ok = r.ok();
    page.bytes = r.body;
    switch (r.failure) {
    case NetFetch::Failure::None:
        break;
    case NetFetch::Failure::Cancelled:
        page.cancelled = true;
        break;
    case NetFetch::Failure::Refused:
    case NetFetch::Failure::Unreachable:
        page.error = QStringLiteral("接続できません");
        page.reach = DayTradeBatch::Reach::NotReached;
        break;
    case NetFetch::Failure::TimedOut:
        page.error = QStringLiteral("時間切れ");
        page.reach = DayTradeBatch::Reach::NoAnswer;
        break;
    case NetFetch::Failure::HttpStatus:
        page.error = QStringLiteral("HTTP ") + QString::number(r.status);
        break;
    default:
        page.error = QStringLiteral("通信エラー");
        break;
    }
    return page;
}

void frmDayTrade2::Timer1_Timer()
{
    const auto minute = [this] {
        const QString now = Clock::now().time().toString(QStringLiteral("hh:mm"));
        if (MinuteTimers::boardsDue(MinuteCount, PriceUpdate, PriceTime, now, UpdStt, UpdEnd) && AutoMode
            && !Batch.BusyFlag && !m_unloaded && !m_closeAfterRun)
            UpdateAll();
    };
    // A tick that comes while the monitor's own run pumps events counts the
    // minute and starts nothing.
    if (Batch.BusyFlag) {
        minute();
        return;
    }
    // Inside another window's wait (the closing import's page, a board's
    // refresh) the whole run would hold that wait until it had returned: the
    // tick waits, and runs as soon as nothing waits.
    m_tick.start(this, minute);
}

void frmDayTrade2::Toolbar1_ButtonClick(const QString &key)
{
    if (key == QLatin1String("Auto")) {
        QAction *button = Toolbar1->findChild<QAction *>(QStringLiteral("Auto"));
        AutoMode = !AutoMode;
        if (AutoMode) {
            button->setToolTip(QStringLiteral("手動更新モードに設定します"));
            button->setText(QStringLiteral("手動  "));
            setWindowTitle(QStringLiteral("デイトレード【自動モード】"));
        } else {
            button->setToolTip(QStringLiteral("自動更新モードに設定します"));
            button->setText(QStringLiteral("自動  "));
            setWindowTitle(QStringLiteral("デイトレード【手動モード】"));
        }
    } else if (key == QLatin1String("Cancel")) {
        Batch.CancelFlag = true;
        // A page that hangs is given up at once rather than at its time-out;
        // a page already in is kept, and its batch stored.
        if (Batch.BusyFlag)
            IntStock->cancel();
    } else if (key == QLatin1String("Update")) {
        // One run at a time: a press during a run is ignored.
        if (!Batch.BusyFlag)
            UpdateAll();
    } else if (key == QLatin1String("Up") || key == QLatin1String("Down") || key == QLatin1String("Stock")) {
        Hourglass wait;
        if (key == QLatin1String("Up"))
            ShowRitu(true);
        else if (key == QLatin1String("Down"))
            ShowRitu(false);
        else
            ShowStock();
    }
}

void frmDayTrade2::UpdateAll()
{
    if (Batch.BusyFlag || m_telling)
        return;
    QString failure;
    {
        // The run counts as a wait: the monitor stays until it returns. It
        // uses no other window, so those may close meanwhile.
        Waiting::Scope wait(this);
        // A failure is left in the status bar.
        failure = Batch.UpdateAll(KabuDB());
    }
    // A database that could not be opened again (after a compaction or a
    // repair) ends the run, and the user is told: a run would store nothing.
    // Quotes the database would not take (held by the other program, a
    // full disk): one box for the run; the next run asks for them again.
    if ((Batch.databaseLost() || Batch.writeStopped()) && !m_closeAfterRun) {
        m_telling = true;
        Vb::MsgBox(failure, Batch.databaseLost() ? 16 : 48, QString(), this);
        m_telling = false;
    }
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        QTimer::singleShot(0, this, [this] {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
                sub->close();
            else
                close();
        });
    }
}

void frmDayTrade2::ShowChace()
{
    QSqlQuery q(KabuDB());
    q.setForwardOnly(true);
    if (!Database::exec(q, QStringLiteral("SELECT * FROM DayTrade WHERE CHACE=1 ORDER BY SCODE")))
        return;
    int n = 0;
    while (q.next()) {
        ++n;
        fgrChace->setRowCount(n);
        SetGridRow(q.record(), fgrChace, true, rowBackColour(n, DayTail));
    }
}

void frmDayTrade2::SetGridRow(const QSqlRecord &record, PriceGrid *grid, bool trackedForm, qint32 backColour)
{
    const GridRow row = fromRecord(record, trackedForm);
    const int r = grid->rowCount();
    for (int c = 0; c < row.texts.size() && c < grid->columnCount(); ++c) {
        std::optional<qint32> fore;
        if (c <= 1)
            fore = row.codeColour;
        else if (c == 3 || c == 4)
            fore = row.changeColour;
        else
            fore = kWindowText;
        setCell(grid, r, c, row.texts.at(c), backColour, fore);
    }
}

qint32 frmDayTrade2::faIndex(qint32 row, qint32 col) const
{
    return row * fgrChace->columnCount() + col;
}

void frmDayTrade2::UpdateChaceRow(qint32 position)
{
    if (position < 1 || position >= Batch.DayStocks.size())
        return;
    const StockValue &e = Batch.DayStocks.at(position);
    int row = 0;
    for (int r = 1; r <= fgrChace->rowCount(); ++r) {
        if (fgrChace->TextMatrix(r, 0) == e.SCode) {
            row = r;
            break;
        }
    }
    // A stock without a row (tracked after the window opened) has nothing to refresh.
    if (row == 0)
        return;
    const QuoteRow q = fromQuote(e);
    for (int i = 0; i < q.texts.size(); ++i)
        setText(fgrChace, row, i + 2, q.texts.at(i));
    setFore(fgrChace, row, 3, q.changeColour);
    setFore(fgrChace, row, 4, q.changeColour);
    if (q.mark != 0) {
        setFore(fgrChace, row, 0, q.mark);
        setFore(fgrChace, row, 1, q.mark);
    }
}

void frmDayTrade2::ShowRitu(bool up)
{
    QTreeWidget *list = up ? vewUp : vewDown;
    list->clear();
    QList<RankingRow> rows;
    const bool ok = loadRanking(KabuDB(), up ? Ranking::Rise : Ranking::Fall, Make_MarketWhere(cmbMarket, cmbGyou),
                                up ? DUp : DDown, &rows);
    for (const RankingRow &r : rows) {
        auto *item = new QTreeWidgetItem(list, QStringList{r.rank, r.code, r.name} + r.values);
        item->setForeground(4, colour(r.valueColour));
        item->setForeground(5, colour(r.valueColour));
        if (r.tracked)
            for (int c = 0; c <= 2; ++c)
                item->setForeground(c, colour(kPurple));
    }
    if (!ok)
        Vb::MsgBox(QStringLiteral("ShowRitu"), 16, QStringLiteral("System Error"), this);
}

void frmDayTrade2::ShowStock()
{
    vewStock->clear();
    QList<RankingRow> rows;
    const bool ok = loadRanking(KabuDB(), Ranking::Volume, Make_MarketWhere(cmbMarket, cmbGyou), DStock, &rows);
    for (const RankingRow &r : rows) {
        auto *item = new QTreeWidgetItem(vewStock, QStringList{r.rank, r.code, r.name} + r.values);
        if (r.tracked)
            for (int c = 0; c <= 2; ++c)
                item->setForeground(c, colour(kPurple));
    }
    if (!ok)
        Vb::MsgBox(QStringLiteral("ShowStock"), 16, QStringLiteral("System Error"), this);
}

void frmDayTrade2::addTreeNode(QTreeWidgetItem *parent, const QString &text, const QString &picture,
                               const QString &parentIndex, const QString &key)
{
    auto *node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(treeMarket, {text});
    if (NodeTable.isEmpty())
        NodeTable << qMakePair(QString(), QString());
    NodeTable << qMakePair(parentIndex, key);
    node->setData(0, Qt::UserRole, qint32(NodeTable.size() - 1));
    node->setData(0, Qt::UserRole + 1, picture);
    // The image list's pictures: a market, and one per industry up to 31.
    const int industry = picture.startsWith(QLatin1String("Gyou")) ? picture.mid(4).toInt() : 0;
    if (picture == QLatin1String("Market"))
        node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    else if (industry >= 1 && industry <= 31)
        node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
}

void frmDayTrade2::SetMarketTree()
{
    for (const Market &m : markets()) {
        addTreeNode(nullptr, QString::fromUtf8(m.text), QStringLiteral("Market"), QStringLiteral("0"),
                    QString(QLatin1Char(m.key)));
        SetGyouNode(QString::number(NodeTable.size() - 1));
    }
}

void frmDayTrade2::SetGyouNode(const QString &parent)
{
    const int index = parent.toInt();
    QTreeWidgetItem *parentNode = nullptr;
    QTreeWidgetItemIterator it(treeMarket);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == index)
            parentNode = *it;
    if (!parentNode)
        return;
    for (const auto &industry : industries(KabuDB()))
        addTreeNode(parentNode, industry.second, QStringLiteral("Gyou") + QString::number(industry.first), parent,
                    QString::number(industry.first));
}

void frmDayTrade2::treeMarket_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const int index = node->data(0, Qt::UserRole).toInt();
    if (index < 1 || index >= NodeTable.size())
        return;
    Hourglass wait;
    const auto &entry = NodeTable.at(index);
    QString sql;
    QVariantList values;
    if (entry.first == QLatin1String("0")) {
        sql = listingSql(entry.second.at(0).toLatin1(), false);
    } else {
        const int parent = entry.first.toInt();
        if (parent < 1 || parent >= NodeTable.size() || NodeTable.at(parent).second.isEmpty())
            return;
        sql = listingSql(NodeTable.at(parent).second.at(0).toLatin1(), true);
        values << entry.second.toInt();
    }
    QSqlQuery q(KabuDB());
    q.setForwardOnly(true);
    if (sql.isEmpty() || !Database::exec(q, sql, values)) {
        Vb::MsgBox(QStringLiteral("treeMarket_NodeClick"), 16, QStringLiteral("System Error"), this);
        return;
    }
    fgrPrice->setRedraw(false);
    fgrPrice->setRowCount(0);
    int n = 0;
    while (q.next()) {
        ++n;
        fgrPrice->setRowCount(n);
        SetGridRow(q.record(), fgrPrice, false, rowBackColour(n, DayTail));
    }
    if (n > 0)
        fgrPrice->setTopRow(1);
    fgrPrice->setRedraw(true);
}
