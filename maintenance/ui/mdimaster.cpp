/*
 * Builds and drives the main window: a left panel holding a year box and a list of either dates or
 * stocks, beside a workspace of detail windows, with menus and a toolbar that call the same
 * handlers. Form_Load opens the database and fills the years. Picking a year fills the list by
 * ListMode, and opening a line adds a frmDetail child. Commands that work on a detail window are
 * switched on and off by which child is active. Deletes, backup and import ask before they start,
 * then run under an hourglass with a status line and report failures in a message box.
 */
#include "mdimaster.h"

#include "basdir.h"
#include "basmaster.h"
#include "forms.h"
#include "frmabout.h"
#include "frmdetail.h"
#include "msgbox.h"
#include "pricetables.h"
#include "programfolder.h"
#include "quotedexcerpt.h"
#include "stockcode.h"
#include "tablebackup.h"
#include "twips.h"
#include "vbcolorui.h"
#include "vbruntime.h"
#include "wholefile.h"
#include "clock.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace Vesslor {

namespace {

// Names joined by "、", at most ten and as many as `limit` characters hold
// but at least one; "…ほか12件" says how many more there are. The box then lies on the screen
// whatever the number of tables.
QString joinedExcerpt(const QStringList &names, qsizetype limit)
{
    QString out;
    qsizetype shown = 0;
    for (const QString &name : names) {
        // Each name is quoted and shortened to 60 characters before it is measured, so one long
        // name cannot use up the whole limit.
        const QString item = quotedExcerpt(name, 60);
        // At most ten, as the box's other lists.
        if (shown >= 10 || (shown > 0 && out.size() + 1 + item.size() > limit))
            break;
        // The separator counts as the one character in the +1 above. With a limit of 20 and items
        // 10 characters long, the first item fits, but the second needs 10 + 1 + 10 = 21, so it
        // stops at one.
        if (shown > 0)
            out += QStringLiteral("、");
        out += item;
        ++shown;
    }
    // With 15 names and ten shown, this adds "…ほか5件". Nothing is added when every name fits.
    if (shown < names.size())
        out += QStringLiteral("…ほか%1件").arg(names.size() - shown);
    return out;
}

mdiMaster::UrlOpener &urlOpener()
{
    // A function-local static, so every caller and setUrlOpener reach the same opener. It starts
    // as the desktop's default handler.
    static mdiMaster::UrlOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

mdiMaster::FolderChooser &folderChooser()
{
    // Empty by default; chooseFolder then falls back to the folder browser.
    static mdiMaster::FolderChooser chooser;
    return chooser;
}

// The hourglass for the length of a command.
struct WaitCursor
{
    // The override cursor is a stack, so nested WaitCursors each push one level and pop it again
    // when they end.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

const QString kConfirm = QStringLiteral("確認");
// A stock line's codes as its rows hold them (PriceTables::StockItem::codes).
constexpr int kCodesRole = Qt::UserRole;
const QString kNoUndo = QStringLiteral("注意：削除されたデータを元に戻すことは出来ません。");

int px(int twips)
{
    // The layout sizes below are written in twips and turned into pixels here.
    return Twips::toPixels(twips);
}

// A column is widened to its longest text (never narrowed), so no date or
// name is cut off with the fonts here.
void fitColumns(QTreeWidget *list)
{
    for (int c = 0; c < list->columnCount(); ++c) {
        // Called through QAbstractItemView, whose sizeHintForColumn is public, while the tree
        // view's override of it is not. The virtual call still reaches the tree's own measurement.
        const int want = qMax(static_cast<QAbstractItemView *>(list)->sizeHintForColumn(c), list->header()->sectionSizeHint(c));
        if (want > list->columnWidth(c))
            list->setColumnWidth(c, want);
    }
}

} // namespace

void mdiMaster::setUrlOpener(UrlOpener opener)
{
    // An empty function brings back the default, so urlOpener never holds an empty callable.
    urlOpener() = opener ? std::move(opener) : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

void mdiMaster::setFolderChooser(FolderChooser chooser)
{
    // An empty chooser is accepted and sends chooseFolder back to the folder browser.
    folderChooser() = std::move(chooser);
}

QString mdiMaster::mailAddress()
{
    // The mailto target that picMail_Click opens.
    return QStringLiteral("vesslor@kabrelo.example");
}

mdiMaster::mdiMaster(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiMaster"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kabrelo Vesslor"));
    Forms::load(this);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // The workspace's background is given as a packed colour value that VbColor converts.
    mdiArea->setBackground(VbColor::toQColor(qint32(0x8000000Cu)));
    // A child larger than the area (a detail window beside the list) is
    // scrolled into view rather than cut off.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Each change of the active child switches the detail commands through detailActivated. It
    // also fires with null when the last child goes.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &mdiMaster::detailActivated);

    buildPanel();
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(picMaster);
    // The panel keeps a fixed width and the workspace takes the stretch, so resizing the frame
    // only widens the workspace.
    row->addWidget(mdiArea, 1);
    setCentralWidget(central);

    buildMenus();
    buildToolbar();
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(px(255) + 4);
    setStatusBar(StatusBar1);

    // The design client size, and never lower than 2000 twips.
    resize(px(11055), px(6345) + menuBar()->sizeHint().height());
    setMinimumHeight(px(2000));
    // Must follow buildToolbar: setDetailCommands finds the Excel and Detail buttons by name and
    // skips any it cannot find. Nothing is active yet, so these commands start off.
    setDetailCommands(false);
}

mdiMaster::~mdiMaster()
{
    // The detail windows go with the workspace after this body has run; the
    // frame, half gone by then, follows none of the activations that sets off.
    disconnect(mdiArea, nullptr, this, nullptr);
    Forms::unload(this);
}

void mdiMaster::buildPanel()
{
    picMaster = new QWidget(this);
    picMaster->setObjectName(QStringLiteral("picMaster"));
    picMaster->setAutoFillBackground(true);
    QPalette pal = picMaster->palette();
    pal.setColor(QPalette::Window, VbColor::toQColor(qint32(0x80000004u)));
    picMaster->setPalette(pal);
    picMaster->setFixedWidth(px(2910));
    // The panel's resizes reach eventFilter, which stretches the list, grip and bar to its height.
    picMaster->installEventFilter(this);

    cmbYear = new QComboBox(picMaster);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    cmbYear->setGeometry(0, 0, px(2835), px(300) + 2);
    connect(cmbYear, &QComboBox::activated, this, [this](int) { cmbYear_Click(); });

    lvwMaster = new QTreeWidget(picMaster);
    lvwMaster->setObjectName(QStringLiteral("lvwMaster"));
    lvwMaster->setRootIsDecorated(false);
    lvwMaster->setUniformRowHeights(true);
    lvwMaster->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwMaster->setColumnCount(2);
    lvwMaster->setHeaderLabels({QStringLiteral("年月日"), QStringLiteral("データ数")});
    lvwMaster->setColumnWidth(0, px(1000));
    // The list starts just below the year box and takes the panel's width less the grip.
    lvwMaster->setGeometry(0, cmbYear->height(), px(2835), px(4995));
    // A double-click runs the same command as "開く".
    connect(lvwMaster, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { mnuDopen_Click(); });

    picSep = new QWidget(picMaster);
    picSep->setObjectName(QStringLiteral("picSep"));
    picSep->setAutoFillBackground(true);
    QPalette bar = picSep->palette();
    bar.setColor(QPalette::Window, Qt::darkGray);
    picSep->setPalette(bar);
    // The dark bar is shown only while the grip is dragged, as the preview of the new edge.
    picSep->setGeometry(px(2820), 0, px(90), picMaster->height());
    picSep->hide();

    imgSep = new QLabel(picMaster);
    imgSep->setObjectName(QStringLiteral("imgSep"));
    imgSep->setCursor(Qt::SplitHCursor);
    // The grip lies over the right edge of the panel. raise() puts it above the list so it
    // receives the mouse there.
    imgSep->setGeometry(px(2820), 0, px(75), picMaster->height());
    imgSep->installEventFilter(this);
    imgSep->raise();
}

void mdiMaster::buildMenus()
{
    QMenu *mnuD = menuBar()->addMenu(QStringLiteral("データ(&D)"));
    mnuD->setObjectName(QStringLiteral("mnuD"));
    // Builds one menu entry. A null slot leaves the entry for the caller to connect, as "終了" and
    // the view and window entries do.
    const auto entry = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &key,
                              void (mdiMaster::*slot)()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    mnuDopen = entry(mnuD, "mnuDopen", QStringLiteral("開く(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O), &mdiMaster::mnuDopen_Click);
    mnuDdelete_line = entry(mnuD, "mnuDdelete_line", QStringLiteral("選択行削除(&D)"), QKeySequence(Qt::Key_Delete),
                            &mdiMaster::mnuDdelete_line_Click);
    mnuDelete_all = entry(mnuD, "mnuDelete_all", QStringLiteral("選択項目削除(&A)"),
                          QKeySequence(Qt::SHIFT | Qt::Key_Delete), &mdiMaster::mnuDelete_all_Click);
    mnuD->addSeparator()->setObjectName(QStringLiteral("mnuDsep2"));
    mnuDbackup = entry(mnuD, "mnuDbackup", QStringLiteral("Kabreloのバックアップ作成(&B)"), {}, &mdiMaster::mnuDbackup_Click);
    mnuDimport = entry(mnuD, "mnuDimport", QStringLiteral("Kabreloバックアップのインポート(&I)"), {},
                       &mdiMaster::mnuDimport_Click);
    mnuD->addSeparator()->setObjectName(QStringLiteral("mnuDsep1"));
    mnuDend = entry(mnuD, "mnuDend", QStringLiteral("Vesslorの終了(&X)"), {}, nullptr);
    // Closing goes through closeEvent, which asks before quitting.
    connect(mnuDend, &QAction::triggered, this, &QWidget::close);
    // Opening and deleting a whole item need a picked year; cmbYear_Click turns them on and
    // ChangeStype turns them off again.
    mnuDopen->setEnabled(false);
    mnuDelete_all->setEnabled(false);

    QMenu *mnuV = menuBar()->addMenu(QStringLiteral("表示(V)"));
    mnuV->setObjectName(QStringLiteral("mnuV"));
    mnuVymd = entry(mnuV, "mnuVymd", QStringLiteral("年月日リスト(&D)"), QKeySequence(Qt::CTRL | Qt::Key_D), nullptr);
    connect(mnuVymd, &QAction::triggered, this, [this] { ChangeStype(0); });
    mnuVscode = entry(mnuV, "mnuVscode", QStringLiteral("銘柄リスト(&C)"), QKeySequence(Qt::CTRL | Qt::Key_M), nullptr);
    connect(mnuVscode, &QAction::triggered, this, [this] { ChangeStype(1); });
    // The two list modes behave as a pair of check marks that ChangeStype keeps opposite.
    mnuVymd->setCheckable(true);
    mnuVscode->setCheckable(true);
    mnuVymd->setChecked(true);
    mnuV->addSeparator()->setObjectName(QStringLiteral("mnuVsep1"));
    mnuVout = entry(mnuV, "mnuVout", QStringLiteral("エクセル出力(&O)") + QString(12, QLatin1Char(' ')), {},
                    &mdiMaster::mnuVout_Click);
    mnuVdetail = entry(mnuV, "mnuVdetail", QStringLiteral("詳細情報表示(&D)"), QKeySequence(Qt::CTRL | Qt::Key_S),
                       &mdiMaster::mnuVdetail_Click);
    mnuV->addSeparator()->setObjectName(QStringLiteral("mnuVsep2"));
    mnuVtool = entry(mnuV, "mnuVtool", QStringLiteral("ツールバー(&T)"), {}, &mdiMaster::mnuVtool_Click);
    mnuVstatus = entry(mnuV, "mnuVstatus", QStringLiteral("ステータスバー(&S)"), {}, &mdiMaster::mnuVstatus_Click);

    mnuW = menuBar()->addMenu(QStringLiteral("ウインドウ(&W)"));
    mnuW->setObjectName(QStringLiteral("mnuW"));
    mnuWud = entry(mnuW, "mnuWud", QStringLiteral("上下に並べて表示(&I)"), {}, nullptr);
    mnuWlf = entry(mnuW, "mnuWlf", QStringLiteral("左右に並べて表示(&T)"), {}, nullptr);
    mnuWlap = entry(mnuW, "mnuWlap", QStringLiteral("重ねて表示(&C)"), {}, nullptr);
    mnuWicon = entry(mnuW, "mnuWicon", QStringLiteral("アイコンの整列(&A)"), {}, nullptr);
    // One above another, and side by side: each child takes a full-width
    // (full-height) strip of the area.
    const auto tile = [this](bool above) {
        // Minimised children keep their icons and are left out of the tiling.
        const QList<QMdiSubWindow *> subs = mdiArea->subWindowList();
        const QList<QMdiSubWindow *> shown = [&] {
            QList<QMdiSubWindow *> s;
            for (QMdiSubWindow *w : subs)
                if (!w->isMinimized())
                    s << w;
            return s;
        }();
        if (shown.isEmpty())
            return;
        const QSize area = mdiArea->viewport()->size();
        for (int i = 0; i < shown.size(); ++i) {
            QMdiSubWindow *w = shown.at(i);
            // showNormal comes first, so a maximised child also takes the strip given to it.
            w->showNormal();
            if (above) {
                // Integer division: three windows in a 601-pixel-high area each get 200 pixels, at
                // y 0, 200 and 400, and the last pixel stays empty.
                const int h = area.height() / int(shown.size());
                w->setGeometry(0, i * h, area.width(), h);
            } else {
                const int wd = area.width() / int(shown.size());
                w->setGeometry(i * wd, 0, wd, area.height());
            }
        }
    };
    connect(mnuWud, &QAction::triggered, this, [tile] { tile(true); });
    connect(mnuWlf, &QAction::triggered, this, [tile] { tile(false); });
    connect(mnuWlap, &QAction::triggered, mdiArea, &QMdiArea::cascadeSubWindows);
    connect(mnuWicon, &QAction::triggered, this, [this] {
        // The minimised children line up along the bottom of the area.
        int x = 0;
        // Each minimised child is placed right after the previous one, starting from x 0.
        for (QMdiSubWindow *w : mdiArea->subWindowList())
            if (w->isMinimized()) {
                w->move(x, mdiArea->viewport()->height() - w->height());
                x += w->width();
            }
    });
    // The window menu lists the open children under its four entries.
    auto windowList = std::make_shared<QList<QAction *>>();
    connect(mnuW, &QMenu::aboutToShow, this, [this, windowList] {
        // Last time's entries are removed and deleted first, so the list never grows with each
        // opening of the menu.
        for (QAction *a : *windowList) {
            mnuW->removeAction(a);
            delete a;
        }
        windowList->clear();
        const QList<QMdiSubWindow *> subs = mdiArea->subWindowList();
        if (!subs.isEmpty()) {
            QAction *sep = mnuW->addSeparator();
            windowList->append(sep);
        }
        int n = 0;
        for (QMdiSubWindow *w : subs) {
            // "&1", "&2" … give each window entry its number as a mnemonic; the active child is
            // shown checked.
            QAction *a = mnuW->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
            a->setCheckable(true);
            a->setChecked(w == mdiArea->activeSubWindow());
            windowList->append(a);
            connect(a, &QAction::triggered, this, [this, w] { mdiArea->setActiveSubWindow(w); });
        }
    });

    QMenu *mnuH = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuH->setObjectName(QStringLiteral("mnuH"));
    mnuHhelp = entry(mnuH, "mnuHhelp", QStringLiteral("ヘルプの表示(&H)"), {}, &mdiMaster::mnuHhelp_Click);
    mnuH->addSeparator()->setObjectName(QStringLiteral("mnuHsep1"));
    mnuHabout = entry(mnuH, "mnuHabout", QStringLiteral("バージョン情報(&A)"), {}, &mdiMaster::mnuHabout_Click);
}

void mdiMaster::buildToolbar()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(16, 16));
    // Hiding the toggle action and turning the frame's context menu off leaves "ツールバー(&T)" as the
    // only way to hide the toolbar.
    Toolbar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    struct Btn { const char *caption; const char *key; const char *tip; QStyle::StandardPixmap icon; };
    const Btn buttons[] = {
        {"開く", "Open", "一覧情報を開きます", QStyle::SP_DialogOpenButton},
        {"削除", "Delete", "選択項目を削除します", QStyle::SP_TrashIcon},
        {"年月日", "Ymd", "年月日一覧を表示します", QStyle::SP_FileDialogListView},
        {"銘柄", "Scode", "銘柄一覧を表示します", QStyle::SP_FileDialogDetailedView},
        {"ｴｸｾﾙ", "Excel", "エクセルに出力します", QStyle::SP_FileIcon},
        {"詳細", "Detail", "詳細情報を表示します", QStyle::SP_FileDialogContentsView},
        {"ﾊﾞｯｸｱｯﾌﾟ", "Backup", "バックアップを作成します", QStyle::SP_DialogSaveButton},
        {"ｲﾝﾎﾟｰﾄ", "Inport", "バックアップデータをインポートします", QStyle::SP_ArrowDown},
    };
    // Each button's key is its object name; toolButton looks buttons up by it, and
    // toolbarButtonClick dispatches on it.
    for (const Btn &b : buttons) {
        auto *tb = new QToolButton(Toolbar1);
        const QString key = QString::fromLatin1(b.key);
        tb->setObjectName(key);
        tb->setText(QString::fromUtf8(b.caption));
        tb->setToolTip(QString::fromUtf8(b.tip));
        tb->setIcon(style()->standardIcon(b.icon));
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Only the menu entries delete. A click on the button part passes "Delete" to
        // toolbarButtonClick, which has no branch for it.
        if (key == QLatin1String("Delete")) {
            auto *menu = new QMenu(tb);
            deleteLineEntry = menu->addAction(QStringLiteral("選択行削除"));
            deleteLineEntry->setObjectName(QStringLiteral("Delete_line"));
            deleteAllEntry = menu->addAction(QStringLiteral("選択項目削除"));
            deleteAllEntry->setObjectName(QStringLiteral("Delete_all"));
            connect(deleteLineEntry, &QAction::triggered, this, [this] { toolbarMenuClick(QStringLiteral("Delete_line")); });
            connect(deleteAllEntry, &QAction::triggered, this, [this] { toolbarMenuClick(QStringLiteral("Delete_all")); });
            tb->setMenu(menu);
            tb->setPopupMode(QToolButton::MenuButtonPopup);
        }
        // These two are checkable so they show the list mode; ChangeStype keeps them in step with
        // the view menu.
        if (key == QLatin1String("Ymd") || key == QLatin1String("Scode"))
            tb->setCheckable(true);
        connect(tb, &QToolButton::clicked, this, [this, key] { toolbarButtonClick(key); });
        Toolbar1->addWidget(tb);
        // Separators follow the delete, stock and detail buttons, which puts the buttons into
        // groups.
        if (key == QLatin1String("Delete") || key == QLatin1String("Scode") || key == QLatin1String("Detail"))
            Toolbar1->addSeparator();
    }
    // Kept as pointers so ChangeStype can check them without looking them up again.
    m_btnYmd = toolButton(QStringLiteral("Ymd"));
    m_btnScode = toolButton(QStringLiteral("Scode"));
    m_btnYmd->setChecked(true);

    // The mail picture keeps to the right end of the toolbar.
    auto *spacer = new QWidget(Toolbar1);
    // The expanding spacer pushes the mail picture against the right edge.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(spacer);
    picMail = new QLabel(Toolbar1);
    picMail->setObjectName(QStringLiteral("picMail"));
    picMail->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    picMail->setFixedSize(px(530), px(555));
    picMail->setAlignment(Qt::AlignCenter);
    picMail->setToolTip(QStringLiteral("作者へのメール"));
    picMail->setCursor(Qt::PointingHandCursor);
    picMail->installEventFilter(this);
    Toolbar1->addWidget(picMail);
}

QToolButton *mdiMaster::toolButton(const QString &key) const
{
    // Null before the toolbar is built or when no button has that key.
    return Toolbar1 ? Toolbar1->findChild<QToolButton *>(key) : nullptr;
}

void mdiMaster::toolbarButtonClick(const QString &key)
{
    if (key == QLatin1String("Open"))
        mnuDopen_Click();
    else if (key == QLatin1String("Ymd"))
        ChangeStype(0);
    else if (key == QLatin1String("Scode"))
        ChangeStype(1);
    else if (key == QLatin1String("Excel"))
        mnuVout_Click();
    else if (key == QLatin1String("Detail"))
        mnuVdetail_Click();
    else if (key == QLatin1String("Backup"))
        mnuDbackup_Click();
    else if (key == QLatin1String("Inport"))
        mnuDimport_Click();
}

void mdiMaster::toolbarMenuClick(const QString &key)
{
    // The two entries of the delete button's drop-down menu.
    if (key == QLatin1String("Delete_line"))
        mnuDdelete_line_Click();
    else if (key == QLatin1String("Delete_all"))
        mnuDelete_all_Click();
}

void mdiMaster::Form_Load()
{
    // The list starts as the date list.
    ListMode = 0;
    QString error, told;
    if (!openKabuDB(ProgramFolder::path(), &error, &told)) {
        // Not found only when there is no file: told so of a database that
        // is there, a user might put another over it. The engine's own words
        // go to the log only.
        qWarning().noquote() << "kabu.mdb:" << error;
        Vb::MsgBox(told, 16, QStringLiteral("Error"), this);
        return;
    }
    // Only a successful open sets this, and closeEvent closes the database only when it is set.
    DatabaseOpened = true;
    SetNen();
}

bool mdiMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == picMaster && event->type() == QEvent::Resize) {
        // The list, the grip and the bar follow the panel's height.
        const int h = picMaster->height();
        // qMax keeps the height at zero when the panel is shorter than the list's top.
        lvwMaster->resize(lvwMaster->width(), qMax(0, h - lvwMaster->y()));
        imgSep->resize(imgSep->width(), h);
        picSep->resize(picSep->width(), h);
    } else if (watched == imgSep
               && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
        // Only a mouse event is taken for one: the grip gets others too.
        auto *m = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton)) {
            splitterDrag(int(m->position().x()));
            // The move is consumed so the grip does nothing else with it while dragging.
            return true;
        }
        // A press and release without a move leaves m_dragging false, so a plain click on the grip
        // changes nothing.
        if (event->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton && m_dragging) {
            splitterRelease();
            return true;
        }
    } else if (watched == picMail && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            picMail_Click();
        // A release of any button is consumed, but only the left one opens the mail.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void mdiMaster::splitterDrag(int xInGrip)
{
    m_dragging = true;
    // xInGrip is relative to the grip, so the new edge is the grip's x plus that offset. It is
    // never placed left of 200 twips.
    const int left = qMax(px(200), imgSep->x() + xInGrip);
    picSep->move(left, 0);
    picSep->show();
    picSep->raise();
    const int w = left + picSep->width();
    // During the drag the panel, list and year box follow the bar at once, so the new width shows
    // live.
    picMaster->setFixedWidth(w);
    lvwMaster->resize(w, lvwMaster->height());
    cmbYear->resize(w, cmbYear->height());
}

void mdiMaster::splitterRelease()
{
    m_dragging = false;
    picSep->hide();
    const int left = picSep->x();
    // The list and year box stop at the bar's left edge, and the grip moves there, so the panel
    // ends one bar width further right.
    lvwMaster->resize(left, lvwMaster->height());
    cmbYear->resize(left, cmbYear->height());
    imgSep->move(left, 0);
    picMaster->setFixedWidth(left + picSep->width());
}

void mdiMaster::closeEvent(QCloseEvent *event)
{
    // m_closing makes the question come only once; a second close after a "yes" goes straight
    // through.
    if (!m_closing) {
        if (Vb::MsgBox(QStringLiteral("Vesslorを終了しますか？"), 4 + 32, kConfirm, this) != Vb::vbYes) {
            event->ignore();
            return;
        }
        m_closing = true;
    }
    // Children close before the database does, so no detail window outlives it.
    mdiArea->closeAllSubWindows();
    if (DatabaseOpened) {
        closeKabuDB();
        DatabaseOpened = false;
    }
    Forms::unload(this);
    event->accept();
}

void mdiMaster::setStatus(const QString &text)
{
    if (text.isEmpty())
        StatusBar1->clearMessage();
    else
        StatusBar1->showMessage(text);
    // Painted at once, because long commands run without returning to the event loop.
    StatusBar1->repaint();
}

void mdiMaster::systemError(const QString &procedure, const QString &error)
{
    // The report shows the normal pointer even in the middle of a long command.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // A database held by another program gets its own message with advice to retry; any other
    // error goes to the general system error report.
    if (isBusyError(error))
        Vb::MsgBox(procedure + QStringLiteral("\nデータベースが他のプログラムで使用中です。しばらくしてからもう一度実行してください。"), 16,
                   QStringLiteral("System Error"), this);
    else
        Vb::SystemError(procedure, this);
}

QString mdiMaster::chooseFolder(const QString &prompt)
{
    // Without a folder of its own the browser starts where the tool and its
    // database are.
    const QString initial = Vb::Trim(OutputFolder).isEmpty() ? ProgramFolder::path() : OutputFolder;
    // A chooser set by setFolderChooser takes precedence over the folder browser. Callers treat an
    // empty result as nothing chosen.
    if (folderChooser())
        return folderChooser()(prompt, initial);
    // The browser's title, owner, root and start folder are set first, before Browse_Folder uses
    // them.
    Set_DirTitle(prompt);
    Set_DirOwner(this);
    Set_DirRoot(0);
    Set_DirInit(initial);
    return Browse_Folder();
}

// ---- The left list ----

QString mdiMaster::selectedYear() const
{
    // After setCurrentIndex(-1) nothing is picked and this returns an empty string, which the
    // callers treat as no year.
    return cmbYear->currentIndex() >= 0 ? cmbYear->currentText() : QString();
}

bool mdiMaster::SetNen()
{
    // Cleared first, so a failed read leaves the box empty.
    cmbYear->clear();
    QString error;
    const QStringList ys = PriceTables::years(KabuDB(), &error);
    if (!error.isEmpty()) {
        systemError(QStringLiteral("SetNen"), error);
        return false;
    }
    cmbYear->addItems(ys);
    // No year is picked after a refill, so the list stays empty until the user picks one.
    cmbYear->setCurrentIndex(-1);
    return true;
}

void mdiMaster::SetDayData(const QString &year)
{
    QList<PriceTables::DayItem> items;
    QString error;
    // The list is cleared only after a successful read, so a failure keeps the lines already
    // shown.
    if (!PriceTables::dayList(KabuDB(), PriceTables::tableOfYear(year), items, &error)) {
        systemError(QStringLiteral("SetDayData"), error);
        return;
    }
    lvwMaster->clear();
    QList<QTreeWidgetItem *> rows;
    for (const auto &i : items)
        rows << new QTreeWidgetItem(QStringList{i.ymd, QString::number(i.count)});
    lvwMaster->addTopLevelItems(rows);
    fitColumns(lvwMaster);
}

void mdiMaster::SetSCodeData(const QString &year)
{
    WaitCursor wait;
    QList<PriceTables::StockItem> items;
    QString error;
    const bool ok = PriceTables::stockList(KabuDB(), PriceTables::tableOfYear(year), items, &error);
    // A partial read still fills the list: the read fails but returns rows, or only the
    // missing-name message is given. The error is reported after the list is filled. A failure
    // with no rows keeps the old list.
    if (!ok && items.isEmpty() && !error.contains(PriceTables::noNameMessage())) {
        systemError(QStringLiteral("SetSCodeData"), error);
        return;
    }
    lvwMaster->clear();
    QList<QTreeWidgetItem *> rows;
    for (const auto &i : items) {
        auto *row = new QTreeWidgetItem(QStringList{i.code, i.name});
        // The stock's codes as its rows hold them go with its line, never
        // read back out of its text.
        row->setData(0, kCodesRole, i.codes);
        rows << row;
    }
    lvwMaster->addTopLevelItems(rows);
    fitColumns(lvwMaster);
    if (!ok)
        systemError(QStringLiteral("SetSCodeData"), error);
}

void mdiMaster::cmbYear_Click()
{
    WaitCursor wait;
    const QString year = selectedYear();
    if (year.isEmpty())
        return;
    // ListMode 0 lists dates; any other value lists stocks.
    if (ListMode != 0)
        SetSCodeData(year);
    else
        SetDayData(year);
    // A picked year makes "開く" and "選択項目削除" usable; ChangeStype turns them off again.
    mnuDopen->setEnabled(true);
    mnuDelete_all->setEnabled(true);
}

void mdiMaster::ChangeStype(int mode)
{
    ListMode = mode;
    // Switching the mode empties the list and unpicks the year, so the user must pick a year again
    // for the new mode.
    lvwMaster->clear();
    if (mode == 0) {
        lvwMaster->setHeaderLabels({QStringLiteral("年月日"), QStringLiteral("登録数")});
        mnuVymd->setChecked(true);
        mnuVscode->setChecked(false);
    } else {
        lvwMaster->setHeaderLabels({QStringLiteral("コード"), QStringLiteral("銘柄名")});
        mnuVymd->setChecked(false);
        mnuVscode->setChecked(true);
    }
    // The designed widths are restored, then fitColumns widens any column whose header needs more
    // room.
    lvwMaster->setColumnWidth(0, px(1000));
    lvwMaster->setColumnWidth(1, px(1440));
    fitColumns(lvwMaster);
    m_btnYmd->setChecked(mode == 0);
    m_btnScode->setChecked(mode != 0);
    cmbYear->setCurrentIndex(-1);
    mnuDopen->setEnabled(false);
    mnuDelete_all->setEnabled(false);
}

// ---- Detail windows ----

frmDetail *mdiMaster::activeDetail() const
{
    // The child that is active in the area, also while a box of the frame's
    // own has the focus.
    QMdiSubWindow *sub = mdiArea->currentSubWindow();
    // Null when no child is open or the active child is not a detail window.
    return sub ? qobject_cast<frmDetail *>(sub->widget()) : nullptr;
}

void mdiMaster::setDetailCommands(bool on)
{
    // Deleting a row, showing detail and output all act on the active detail window, so they
    // follow whether one is active.
    mnuDdelete_line->setEnabled(on);
    mnuVdetail->setEnabled(on);
    mnuVout->setEnabled(on);
    if (QToolButton *b = toolButton(QStringLiteral("Excel")))
        b->setEnabled(on);
    if (QToolButton *b = toolButton(QStringLiteral("Detail")))
        b->setEnabled(on);
    if (deleteLineEntry)
        deleteLineEntry->setEnabled(on);
}

void mdiMaster::detailActivated(QMdiSubWindow *sub)
{
    // A null sub, sent when the last child closes, turns them off.
    setDetailCommands(sub && qobject_cast<frmDetail *>(sub->widget()));
}

void mdiMaster::mnuDopen_Click()
{
    WaitCursor wait;
    // With single selection this is the one selected line, or null when none is selected.
    QTreeWidgetItem *item = lvwMaster->selectedItems().value(0);
    if (!item) {
        Vb::MsgBox(QStringLiteral("表示するリストが選択されていません。"), 16, programName(), this);
        return;
    }
    setStatus(QStringLiteral("データ一覧を表示中です。"));
    const QString year = selectedYear();
    const QString table = PriceTables::tableOfYear(year);
    QList<PriceTables::GridRow> rows;
    QString error;
    // The window is made before the query and deleted if the query fails, so no empty window is
    // left behind.
    auto *w = new frmDetail;
    bool ok;
    if (ListMode == 0) {
        // In date mode the line's first column is the date. An unreadable date fails before any
        // query is made.
        const QDate day = parseDateText(item->text(0));
        ok = day.isValid() && PriceTables::rowsOfDate(KabuDB(), table, day, rows, &error);
        if (ok)
            w->setDateWindow(table, day);
    } else {
        // The window's rows and its output's are looked up by its codes.
        w->setStockWindow(table, item->data(0, kCodesRole).toStringList(), item->text(1), year);
        ok = PriceTables::rowsOfStock(KabuDB(), table, w->codes(), rows, &error);
    }
    if (!ok) {
        delete w;
        setStatus(QString());
        systemError(QStringLiteral("mnuDopen_Click"), error);
        return;
    }
    // Kept only once the window is sure to be shown.
    lastOpened = w;
    w->setRows(rows);
    QMdiSubWindow *sub = mdiArea->addSubWindow(w);
    // Closing the child frees it and its detail window.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The designed size, but never past the workspace: a window wider than
    // the room beside the list would hide its close box and last columns.
    const QSize room = mdiArea->viewport()->size();
    // Example: in a 500 × 300 viewport the designed size is cut down to 500 × 300. An empty
    // viewport leaves the designed size.
    QSize size(px(8475), px(5250));
    if (!room.isEmpty())
        size = size.boundedTo(room);
    sub->resize(size);
    w->show();
    if (!room.isEmpty()) {
        QRect placed = sub->geometry();
        // Pulls the window back inside the area: a 480-pixel-wide window placed at x 60 in a room
        // 500 wide moves to x 20.
        placed.moveLeft(std::clamp(placed.left(), 0, room.width() - placed.width()));
        placed.moveTop(std::clamp(placed.top(), 0, room.height() - placed.height()));
        sub->move(placed.topLeft());
    }
    mdiArea->setActiveSubWindow(sub);
    setStatus(QString());
}

void mdiMaster::mnuVdetail_Click()
{
    // Runs the same action as a double-click in the detail grid.
    if (frmDetail *d = activeDetail())
        d->fgrDetail_DblClick();
}

// ---- Deletes ----

void mdiMaster::mnuDdelete_line_Click()
{
    frmDetail *d = activeDetail();
    if (!d)
        return;
    const int r = d->currentDataRow();
    // A negative row means no data row is current, which is reported as a system error.
    if (r < 0) {
        Vb::SystemError(QStringLiteral("mnuDdelete_line_Click"), this);
        return;
    }
    if (Vb::MsgBox(QStringLiteral("選択された行のデータを削除しますか？\n") + kNoUndo, 4 + 32, kConfirm, this) != Vb::vbYes)
        return;
    WaitCursor wait;
    setStatus(QStringLiteral("選択行を削除しています。"));
    QTableWidgetItem *ymd = d->fgrDetail->item(r, 0);
    QTableWidgetItem *code = d->fgrDetail->item(r, 1);
    // The row's date and code cells turn red while the delete runs, and lose the colour again if
    // it fails.
    for (QTableWidgetItem *it : {ymd, code})
        if (it)
            it->setBackground(QColor(255, 0, 0));
    QString error;
    // The row is named by the window's tag, the date read from its first cell and the code from
    // its second.
    const int n = PriceTables::deleteRow(KabuDB(), Forms::tag(d), parseDateText(ymd ? ymd->text() : QString()),
                                         code ? code->text() : QString(), &error);
    // Only a negative count is a failure; a count of zero still removes the grid row.
    if (n < 0) {
        for (QTableWidgetItem *it : {ymd, code})
            if (it)
                it->setBackground(QBrush());
        setStatus(QString());
        systemError(QStringLiteral("mnuDdelete_line_Click"), error);
        return;
    }
    d->fgrDetail->removeRow(r);
    setStatus(QString());
}

void mdiMaster::closeWindowsOf(bool dateMode, const QDate &day, const QStringList &codes)
{
    // Walks a list taken before any window closes, from the last entry back to the first.
    const QList<QWidget *> forms = Forms::all();
    for (int i = int(forms.size()) - 1; i >= 0; --i) {
        auto *d = qobject_cast<frmDetail *>(forms.at(i));
        if (!d)
            continue;
        // Only the windows of what was deleted: a date window of that date,
        // or a stock window of rows deleted (a date window never counts as one).
        const QStringList shown = d->codes();
        const bool match = dateMode ? (d->isDateWindow() && d->day() == day)
                                    : (!d->isDateWindow()
                                       && std::any_of(shown.begin(), shown.end(),
                                                      [&codes](const QString &c) { return codes.contains(c); }));
        if (!match)
            continue;
        // A child is closed through its workspace frame, so the frame goes with it.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(d->parentWidget()))
            sub->close();
        else
            d->close();
    }
}

void mdiMaster::mnuDelete_all_Click()
{
    const QString year = selectedYear();
    if (year.isEmpty()) {
        Vb::MsgBox(QStringLiteral("削除する年を選択してください。"), 16, QStringLiteral("Error"), this);
        cmbYear->setFocus();
        return;
    }
    QTreeWidgetItem *item = lvwMaster->selectedItems().value(0);
    if (!item) {
        Vb::SystemError(QStringLiteral("mnuDelete_all_Click"), this);
        return;
    }
    // A stock goes with its rows whichever way they hold its code, and under
    // every name: the box names each name whose rows go, and each of their
    // lines leaves the list.
    const QStringList codes = item->data(0, kCodesRole).toStringList();
    QList<QTreeWidgetItem *> lines{item};
    QStringList names{quotedExcerpt(item->text(1))};
    if (ListMode != 0)
        for (int i = 0; i < lvwMaster->topLevelItemCount(); ++i) {
            QTreeWidgetItem *other = lvwMaster->topLevelItem(i);
            // Other stock lines are taken when their codes equal the picked line's exactly, in the
            // same order.
            if (other != item && other->data(0, kCodesRole).toStringList() == codes) {
                lines << other;
                names << quotedExcerpt(other->text(1));
            }
        }
    const QString ask = quotedExcerpt(item->text(0)) + QStringLiteral("   (") + names.join(QStringLiteral("、"))
                        + QStringLiteral(")\n") + QStringLiteral("選択データをすべて削除しますか？\n") + kNoUndo;
    if (Vb::MsgBox(ask, 4 + 32, kConfirm, this) != Vb::vbYes)
        return;
    WaitCursor wait;
    setStatus(QStringLiteral("選択項目を削除しています。"));
    const QString table = PriceTables::tableOfYear(year);
    // The date is read only in date mode; an invalid date selects the delete by codes.
    const QDate day = ListMode == 0 ? parseDateText(item->text(0)) : QDate();
    QString error;
    const int n = day.isValid() ? PriceTables::deleteDate(KabuDB(), table, day, &error)
                                : PriceTables::deleteStock(KabuDB(), table, codes, &error);
    if (n < 0) {
        setStatus(QString());
        systemError(QStringLiteral("mnuDelete_all_Click"), error);
        return;
    }
    // The deleted lines turn red before the windows showing them close and the lines are removed.
    for (QTreeWidgetItem *line : lines) {
        line->setForeground(0, QColor(255, 0, 0));
        line->setForeground(1, QColor(255, 0, 0));
    }
    // Open windows of the deleted data close before the list lines are deleted.
    closeWindowsOf(day.isValid(), day, codes);
    qDeleteAll(lines);
    setStatus(QString());
}

// ---- Backup and restore ----

void mdiMaster::mnuDbackup_Click()
{
    if (Vb::MsgBox(QStringLiteral("バックアップには時間がかかります。よろしいですか？"), 4 + 32, kConfirm, this) != Vb::vbYes)
        return;
    // Checked after the question, so the user hears of a closed database only when asking for a
    // backup.
    if (!KabuDBIsOpen()) {
        Vb::MsgBox(QStringLiteral("バックアップ・ファイルの作成に失敗しました。"), 16, QString(), this);
        return;
    }
    const QString folder = chooseFolder(QStringLiteral("バックアップ出力フォルダ選択"));
    if (folder.isEmpty())
        return;
    // Tables without a file of this backup, and tables whose file was
    // written whole but may not stay after a power cut (the folder could not
    // be flushed to the disk): two different things, each said as it is.
    QStringList failed;
    // The flush is the folder's, so its failure is said once, by its
    // reason, with the tables it leaves unconfirmed.
    QList<QPair<QString, QStringList>> unconfirmed;
    // So is a full disk or a folder that may not be written: said once, with
    // every table it kept from being written. Each table's own message is
    // kept for a cause that met one table only, which is then said as it is.
    QList<QPair<QString, QStringList>> notWritten;
    QHash<QString, QString> ownMessage;
    // Groups tables under a shared reason, keeping each reason once and in the order it was first
    // met.
    const auto addTo = [](QList<QPair<QString, QStringList>> &groups, const QString &why, const QString &table) {
        auto it = std::find_if(groups.begin(), groups.end(), [&why](const auto &g) { return g.first == why; });
        if (it == groups.end())
            it = groups.insert(groups.end(), {why, {}});
        it->second << table;
    };
    {
        WaitCursor wait;
        const QDate today = Clock::today();
        for (const QString &t : TableBackup::backupTables(KabuDB())) {
            setStatus(t + QStringLiteral("のバックアップデータ作成中です。"));
            QString error, cause;
            bool written = false;
            // Four outcomes: success; written but not confirmed on disk; kept out by a cause
            // shared with other tables; or failed for a reason of its own.
            if (TableBackup::saveTable(KabuDB(), t, folder, today, &error, &written, &cause)) {
            } else if (written) {
                addTo(unconfirmed, error, t);
            } else if (!cause.isEmpty()) {
                addTo(notWritten, cause, t);
                ownMessage.insert(t, error);
            } else {
                failed << t + QStringLiteral(": ") + error;
            }
            setStatus(QString());
        }
    }
    // Success is announced only when no table fell into any of the three lists.
    if (failed.isEmpty() && notWritten.isEmpty() && unconfirmed.isEmpty()) {
        Vb::MsgBox(QStringLiteral("バックアップ作成完了しました。"), 64, QString(), this);
        return;
    }
    // Both lists share the room of one.
    const qsizetype shown = (failed.isEmpty() && notWritten.isEmpty()) || unconfirmed.isEmpty() ? 10 : 5;
    // A cause said once comes first: it is what kept most tables out.
    QStringList shared;
    for (const auto &[why, tables] : notWritten)
        shared << (tables.size() == 1 ? tables.first() + QStringLiteral(": ") + ownMessage.value(tables.first())
                                      : why + QLatin1Char('\n') + joinedExcerpt(tables, shown * 30));
    failed = shared + failed;
    QStringList parts;
    if (!failed.isEmpty())
        parts << QStringLiteral("次のテーブルはバックアップできませんでした。\n") + listExcerpt(failed, shown, shown * 40);
    if (!unconfirmed.isEmpty()) {
        QString part = QStringLiteral("次のテーブルのバックアップ・ファイルは「%1」に書きましたが、ディスクへの記録を"
                                      "確かめられませんでした。停電などで失われることがあります。")
                           .arg(quotedPath(QDir::toNativeSeparators(folder), 120));
        for (const auto &[why, tables] : unconfirmed)
            part += QLatin1Char('\n') + why + QLatin1Char('\n') + joinedExcerpt(tables, shown * 60);
        parts << part;
    }
    // Uses style 48 when every table has its file and only the disk record is in doubt, and 16
    // when any table failed.
    Vb::MsgBox(parts.join(QLatin1Char('\n')), failed.isEmpty() ? 48 : 16, QString(), this);
}

void mdiMaster::mnuDimport_Click()
{
    if (Vb::MsgBox(QStringLiteral("バックアップのインポートには時間がかかります。よろしいですか？"), 4 + 32, kConfirm, this)
        != Vb::vbYes)
        return;
    if (!KabuDBIsOpen()) {
        Vb::MsgBox(QStringLiteral("バックアップ・インポートに失敗しました。"), 16, QString(), this);
        return;
    }
    const QString folder = chooseFolder(QStringLiteral("バックアップ・インポート・フォルダ選択"));
    if (folder.isEmpty())
        return;
    QStringList failed;
    // A reason that is not a line's (a full disk) is said once, with every
    // file it kept from being restored.
    QList<QPair<QString, QStringList>> byReason;
    QStringList restored;
    {
        WaitCursor wait;
        // Each file is restored on its own, so one failure does not stop the others.
        for (const QString &f : TableBackup::restoreFiles(folder)) {
            // A name holds at most 255 bytes, so it shows whole, with its
            // control characters as "?".
            const QString name = quotedExcerpt(f, 255);
            setStatus(name + QStringLiteral("をインポート中です。"));
            int line = 0;
            QString error;
            // The file and its line are named here, once; the reason names neither.
            if (TableBackup::restoreTable(KabuDB(), folder, f, &line, &error)) {
                // Restored tables are collected for forgetImportRecords below.
                restored << TableBackup::tableOfFile(f);
            } else if (line > 0) {
                // A failure at a line is named with its file and line number, one entry per file.
                failed << QStringLiteral("%1 (%2行目): %3").arg(name, QString::number(line), error);
            } else {
                auto it = std::find_if(byReason.begin(), byReason.end(),
                                       [&error](const auto &r) { return r.first == error; });
                if (it == byReason.end())
                    it = byReason.insert(byReason.end(), {error, {}});
                it->second << name;
            }
            setStatus(QString());
        }
    }
    // The import's records never outlive the rows they vouch for.
    QString forgetError;
    // Called even when nothing was restored, with an empty list.
    const bool forgot = TableBackup::forgetImportRecords(KabuDB(), restored, &forgetError);
    // A reason met by one file only is shown as "name: reason"; otherwise the reason heads a
    // joined list of up to 300 characters.
    for (const auto &[why, names] : byReason)
        failed << (names.size() == 1 ? QStringLiteral("%1: %2").arg(names.first(), why)
                                     : why + QLatin1Char('\n') + joinedExcerpt(names, 300));
    // Success needs every file restored and the import records cleared too.
    if (failed.isEmpty() && forgot) {
        Vb::MsgBox(QStringLiteral("バックアップ・インポート完了しました。"), 64, QString(), this);
        return;
    }
    QStringList parts;
    if (!failed.isEmpty())
        parts << QStringLiteral("次のファイルはインポートできませんでした。そのテーブルは元のままです。\n") + listExcerpt(failed);
    if (!forgot)
        parts << QStringLiteral("戻した株価テーブルの年について、CSVインポートの記録（IMPORT_FILE）を削除できませんでした。"
                                "CSVインポートの前に、もう一度バックアップ・インポートしてください。\n")
                     + forgetError;
    Vb::MsgBox(parts.join(QLatin1Char('\n')), 16, QString(), this);
}

// ---- CSV output ----

void mdiMaster::mnuVout_Click()
{
    frmDetail *d = activeDetail();
    if (!d)
        return;
    CsvOutput::ColumnFlags flags;
    if (!CsvOutput::readFlags(flags)) {
        Vb::SystemError(QStringLiteral("Output_Excel"), this);
        return;
    }
    // The flags read here are also stored in ColumnFlags for the rest of the program.
    ColumnFlags = flags;
    const QString dir = Get_Excel(QStringLiteral("Directory"));
    // A setting of "1" means no saved folder, so chooseFolder then starts in the program's folder.
    OutputFolder = dir == QLatin1String("1") ? QString() : dir;
    const QString folder = chooseFolder(QStringLiteral("エクセル出力フォルダ選択"));
    if (folder.isEmpty())
        return;
    WaitCursor wait;
    // The file is named after the window's title in the chosen folder. An empty path makes the
    // output below fail.
    const QString path = CsvOutput::outputPath(folder, d->windowTitle());
    QList<PriceTables::CsvRow> rows;
    QString error;
    // The stocks the import knows a file by, codes as the register holds them.
    const std::optional<QHash<QString, QString>> registered = StockCode::companyNames(KabuDB(), &error);
    if (!registered) {
        systemError(QStringLiteral("Output_Excel"), error);
        return;
    }
    // Which stock each code's rows are, in the table the window shows.
    const std::optional<StockCode::RowStocks> stocks = StockCode::rowStocks(KabuDB(), d->table(), &error);
    if (!stocks) {
        systemError(QStringLiteral("Output_Excel"), error);
        return;
    }
    // A stock's file whose name the import would read as another stock's,
    // or as no one stock's, is refused before anything is written: for any
    // of the codes its rows hold it by. So are rows two stocks claim, whose
    // file would be either's, in place of the other's file of that name.
    if (!path.isEmpty() && !d->isDateWindow()) {
        const StockFileNames names(*registered);
        QString why;
        // The first reason found wins: a code claimed by two stocks is checked before the
        // file-name refusal of any code.
        for (const QString &code : d->codes())
            if (why.isEmpty() && stocks->claimed(code))
                why = stocks->claimedText(code) + QStringLiteral("。");
        for (const QString &code : d->codes())
            if (why.isEmpty())
                why = CsvOutput::stockFileNameRefusal(QFileInfo(path).fileName(), code, names);
        if (!why.isEmpty()) {
            // The arrow replaces the hourglass for the message only, then the hourglass comes
            // back.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            Vb::MsgBox(QStringLiteral("Output_Excel\n") + WholeFile::refusal(path, why), 16,
                       QStringLiteral("System Error"), this);
            QApplication::restoreOverrideCursor();
            return;
        }
    }
    // The rows of the table the window shows, whatever year is picked now.
    bool ok = !path.isEmpty()
              && (d->isDateWindow() ? PriceTables::csvRowsOfDate(KabuDB(), d->table(), d->day(), rows, &error)
                                    : PriceTables::csvRowsOfStock(KabuDB(), d->table(), d->codes(), rows, &error));
    if (!ok) {
        systemError(QStringLiteral("Output_Excel"), error);
        return;
    }
    // A row the file cannot hold, or a file that cannot be written, is
    // told in words: the file there stays as it was.
    const std::optional<QByteArray> bytes =
        d->isDateWindow() ? CsvOutput::dayFile(rows, flags, *stocks, &error)
                          : CsvOutput::stockFile(rows, flags, &error, d->table().right(4).toInt());
    // A file that cannot be built is reported in the same refusal words as a refused name.
    if (!bytes)
        error = WholeFile::refusal(path, error);
    if (!bytes || !CsvOutput::writeFile(path, *bytes, &error)) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        Vb::MsgBox(QStringLiteral("Output_Excel\n") + error, 16, QStringLiteral("System Error"), this);
        QApplication::restoreOverrideCursor();
        return;
    }
    // With the shell flag set, the output folder is opened once the file is written.
    if (flags.shell)
        urlOpener()(QUrl::fromLocalFile(folder));
}

// ---- View, help ----

void mdiMaster::mnuVtool_Click()
{
    // Both toggles flip the current visibility; the menu entries are not checkable and show no
    // state.
    Toolbar1->setVisible(!Toolbar1->isVisible());
}

void mdiMaster::mnuVstatus_Click()
{
    StatusBar1->setVisible(!StatusBar1->isVisible());
}

void mdiMaster::mnuHhelp_Click()
{
    const QString help = ProgramFolder::file(QStringLiteral("Back_help.htm"));
    // A missing page gets its own message before any program is tried.
    if (!QFileInfo(help).isFile()) {
        Vb::MsgBox(QStringLiteral("ヘルプファイルが見つかりません。"), 16, programName(), this);
        return;
    }
    // The page is there, but the desktop has no program that opens it (no
    // browser): the user is told so, and where the page is.
    if (!urlOpener()(QUrl::fromLocalFile(help)))
        Vb::MsgBox(QStringLiteral("ヘルプファイルを開くプログラム（ブラウザ）が見つかりません。\n")
                       + quotedPath(QDir::toNativeSeparators(help)),
                   16, programName(), this);
}

void mdiMaster::mnuHabout_Click()
{
    frmAbout about(this);
    // Modal: the frame waits until the box is closed.
    about.exec();
}

void mdiMaster::picMail_Click()
{
    // Opened through urlOpener, so a replaced opener also receives this mailto link.
    urlOpener()(QUrl(QStringLiteral("mailto:") + mailAddress()));
}

} // namespace Vesslor
