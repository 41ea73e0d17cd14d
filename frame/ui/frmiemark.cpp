/*
 * Shows the favorites folder as a single child window: a folder tree on the left, the shortcuts of
 * the chosen folder on the right, and a draggable bar between them. showWindow creates at most one
 * window, kept in g_window, and then runs Form_Load, which lays out the panels, adds the favorites
 * folder as tree node 1 and fills its first level of subfolders and its list. Tree nodes live in
 * m_nodes and m_nodeInfo under the same index, and each node's folder path is rebuilt from the
 * segments of its ancestors. Expanding a node fills its children's subfolders, clicking a node
 * relists its folder, and the toolbar or a double-click opens the selected shortcuts inside the
 * program or with the external browser at NetscapePath.
 */
#include "frmiemark.h"
#include "windowopeners.h"

#include "favorites.h"
#include "forms.h"
#include "frmkabrelo.h"
#include "mdikabrelo.h"
#include "basfunctionui.h"
#include "basgetdirectory.h"
#include "baspublic.h"
#include "menuenabled.h"
#include "settingsvalues.h"
#include "statusnote.h"
#include "statuspanels.h"
#include "twips.h"
#include "windowslots.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

// The pictures are compiled into this static library, whose resources the
// linker keeps only when something asks for them.
static void registerTreePictures()
{
    // The lambda runs once, on the first call, so the resource is registered only once however
    // many pictures are asked for.
    static const bool registered = [] {
        Q_INIT_RESOURCE(frmiemark);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// The one open window; the QPointer turns null once the window, deleted on close, is gone, so
// showWindow then builds a new one.
QPointer<frmIEmark> g_window;

const QString kRootText = QStringLiteral("ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗお気に入り");
// kPictureRole holds the picture name ("IE", "Open" or "Close") so a click can tell an open folder
// from a closed one; kIndexRole holds the node's index into m_nodes and m_nodeInfo.
constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kIndexRole = Qt::UserRole;

// Sizes are written in twips and converted through Twips at each use: tw gives pixels, twipsOf the
// reverse.
int tw(double twips) { return Twips::toPixels(twips); }
qint32 twipsOf(int pixels) { return Twips::fromPixels(pixels); }

// The tree's own three pictures, whatever the desktop's icon theme: without
// one, the style's folder pictures are one and the same folder.
QIcon folderPicture(const QString &picture)
{
    registerTreePictures();
    // Any name other than "IE" and "Open", "Close" included, gets the closed folder.
    if (picture == QLatin1String("IE"))
        return QIcon(QStringLiteral(":/frmiemark/pictures/favoritesroot.png"));
    if (picture == QLatin1String("Open"))
        return QIcon(QStringLiteral(":/frmiemark/pictures/folderopen.png"));
    return QIcon(QStringLiteral(":/frmiemark/pictures/folderclosed.png"));
}

QLabel *panelLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    // Only the height is fixed here, at 255 twips; the layout code later sets the width to the
    // panel's.
    label->resize(label->width(), tw(255));
    return label;
}

} // namespace

frmIEmark *frmIEmark::existing()
{
    return g_window;
}

frmIEmark *frmIEmark::showWindow()
{
    // A second call only brings the existing window forward and makes it the frame's active child
    // window; Form_Load does not run again.
    if (g_window) {
        if (QWidget *sub = g_window->parentWidget())
            sub->raise();
        if (mdiKabrelo *frame = mdiKabrelo::existing())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(g_window->parentWidget()))
                frame->mdiArea()->setActiveSubWindow(sub);
        return g_window;
    }
    mdiKabrelo *frame = mdiKabrelo::existing();
    auto *window = new frmIEmark;
    g_window = window;
    if (frame)
        frame->showChild(window);
    else
        window->show();
    // Form_Load runs last, once the window is placed in the frame, or shown on its own when there
    // is no frame.
    window->Form_Load();
    return window;
}

frmIEmark::frmIEmark(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmIEmark"));
    // Closing deletes the window, which clears g_window and, through the destructor, takes it off
    // Forms.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kRootText);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_DirLinkIcon));
    Forms::load(this);
    resize(tw(4680), tw(3195));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->addSeparator();
    // The key passed on a click matches the button's objectName: "HP" opens inside the program,
    // "NN" with the external browser.
    btnHP = Toolbar1->addAction(QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("ホームページを開く"));
    btnHP->setObjectName(QStringLiteral("HP"));
    btnHP->setProperty("description", QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞを開く"));
    btnNN = Toolbar1->addAction(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon), QStringLiteral("ネットスケープで開く"));
    btnNN->setObjectName(QStringLiteral("NN"));
    btnNN->setProperty("description", QStringLiteral("ﾈｯﾄｽｹｰﾌﾟﾅﾋﾞｹﾞｰﾀｰで開く"));
    connect(btnHP, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("HP")); });
    connect(btnNN, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("NN")); });
    // The toolbar takes no focus, so clicking its buttons leaves the focus record that decides
    // whether they act unchanged.
    Toolbar1->setFocusPolicy(Qt::NoFocus);

    picTree = new QWidget(this);
    picTree->setObjectName(QStringLiteral("picTree"));
    lblTree = panelLabel(QStringLiteral("lblTree"), QStringLiteral("お気に入りﾌｫﾙﾀﾞ"), picTree);
    TreeView1 = new QTreeWidget(picTree);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    // A name wider than the panel scrolls rather than being cut short.
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    picDet = new QWidget(this);
    picDet->setObjectName(QStringLiteral("picDet"));
    lblDet = panelLabel(QStringLiteral("lblDet"), QStringLiteral("お気に入り一覧"), picDet);
    vewDet = new QTreeWidget(picDet);
    vewDet->setObjectName(QStringLiteral("vewDet"));
    vewDet->setRootIsDecorated(false);
    vewDet->setColumnCount(2);
    vewDet->setHeaderLabels({QStringLiteral("お気に入り"), QStringLiteral("URL")});
    vewDet->setColumnWidth(0, tw(3000));
    vewDet->setColumnWidth(1, tw(1440));
    // Several shortcuts can be selected and opened in one go; header clicks sort through
    // vewDet_ColumnClick.
    vewDet->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vewDet->header()->setSectionsClickable(true);
    vewDet->header()->setSortIndicatorShown(false);

    imgSep = new QWidget(this);
    imgSep->setObjectName(QStringLiteral("imgSep"));
    imgSep->setCursor(Qt::SplitHCursor);
    // imgSep is the 75-twip grip that is dragged; picSep is the grey bar shown over it only while
    // dragging.
    imgSep->resize(tw(75), imgSep->height());
    picSep = new QWidget(this);
    picSep->setObjectName(QStringLiteral("picSep"));
    picSep->setCursor(Qt::SplitHCursor);
    picSep->setAutoFillBackground(true);
    QPalette grey = picSep->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    picSep->setPalette(grey);
    picSep->hide();
    // This window filters the grip's mouse events; see eventFilter.
    imgSep->installEventFilter(this);
    for (QWidget *panel : {picTree, picDet}) {
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Button));
        panel->setPalette(p);
    }

    connect(TreeView1, &QTreeWidget::itemExpanded, this, &frmIEmark::TreeView1_Expand);
    // A click and a change of current item both reach TreeView1_NodeClick; its check against
    // SelectedNode makes the second call do nothing.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeView1_NodeClick(item); });
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            TreeView1_NodeClick(item);
    });
    connect(vewDet, &QTreeWidget::itemDoubleClicked, this, [this] { vewDet_DblClick(); });
    connect(vewDet->header(), &QHeaderView::sectionClicked, this, &frmIEmark::vewDet_ColumnClick);
    // The toolbar's buttons act on the list when it was the last control used here.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus moving out of this window leaves the record as it was, so a later toolbar click
        // still acts on whichever panel was used last here.
        if (now && isAncestorOf(now))
            m_lastFocusList = (now == vewDet || vewDet->isAncestorOf(now));
    });
}

frmIEmark::~frmIEmark()
{
    Forms::unload(this);
}

QString frmIEmark::NodeInfo(int node, int column) const
{
    // Columns 0 to 3 hold the node's index, its path segment, its parent's index and a done mark;
    // anything outside the table gives an empty string, which toInt turns into 0.
    if (node < 0 || node >= maxNodes || column < 0 || column > 3)
        return {};
    return m_nodeInfo[size_t(node)][size_t(column)];
}

QTreeWidgetItem *frmIEmark::node(int index) const
{
    // Index 0 and out-of-range indices give no item.
    return index > 0 && index < m_nodes.size() ? m_nodes.at(index) : nullptr;
}

void frmIEmark::setPicture(QTreeWidgetItem *item, const QString &picture)
{
    item->setData(0, kPictureRole, picture);
    item->setIcon(0, folderPicture(picture));
}

int frmIEmark::addNode(int parent, const QString &text, const QString &picture, const QString &segment)
{
    if (m_nodes.isEmpty())
        m_nodes.append(nullptr); // index 0 is no node
    const int index = int(m_nodes.size());
    // The tree holds nodes 1 to 999; folders past them are not shown.
    if (index >= maxNodes)
        return 0;
    // Parent 0 puts the item at the tree's top level.
    QTreeWidgetItem *item = parent == 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(node(parent));
    item->setText(0, text);
    item->setData(0, kIndexRole, index);
    setPicture(item, picture);
    m_nodes.append(item);
    auto &row = m_nodeInfo[size_t(index)];
    row[0] = QString::number(index);
    row[1] = segment;
    row[2] = QString::number(parent);
    return index;
}

// Concatenates segments from the root down: with root segment F, node 2 with segment "/a" under
// node 1 and node 5 with segment "/b" under node 2, node 5 gives F/a/b.
QString frmIEmark::Get_NodePath(int n) const
{
    QString path = NodeInfo(n, 1);
    int p = NodeInfo(n, 2).toInt();
    // Each step goes to a node added earlier, so the walk ends at the root.
    while (p > 0 && p < n) {
        path = NodeInfo(p, 1) + path;
        n = p;
        p = NodeInfo(p, 2).toInt();
    }
    return path;
}

void frmIEmark::Set_ListView(int n, const QString &folder)
{
    // The list is rebuilt from scratch: each file in the folder becomes a row with its name and
    // the address Read_Shortcut reads from it.
    const Favorites::NameList files = Favorites::Get_FileList(folder);
    vewDet->clear();
    QList<QTreeWidgetItem *> items;
    for (const QString &name : files.names) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, name);
        item->setText(1, Favorites::Read_Shortcut(folder + QLatin1Char('/') + name));
        item->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon));
        items.append(item);
    }
    vewDet->addTopLevelItems(items);
    // Once switched on, sorting stays on for every later listing.
    if (m_sortColumn >= 0)
        vewDet->sortItems(m_sortColumn, m_sortAscendingNow ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Marks node n in column 3, the same mark Add_SubFolders checks.
    if (n > 0 && n < maxNodes)
        m_nodeInfo[size_t(n)][3] = QStringLiteral("1");
}

void frmIEmark::Add_SubFolders(int n, const QString &folder)
{
    // Runs at most once per node: a non-blank column 3 means it is already done. Index 0 and
    // indices past the table are ignored.
    if (n <= 0 || n >= maxNodes || !NodeInfo(n, 3).trimmed().isEmpty())
        return;
    const Favorites::NameList dirs = Favorites::Get_DirList(folder);
    // A full tree (addNode giving 0) stops the loop, yet the node is still marked done, so its
    // remaining folders are not tried again.
    for (const QString &name : dirs.names)
        if (addNode(n, name, QStringLiteral("Close"), QLatin1Char('/') + name) == 0)
            break;
    m_nodeInfo[size_t(n)][3] = QStringLiteral("1");
}

void frmIEmark::Form_Load()
{
    mdiKabrelo *frame = mdiKabrelo::existing();
    // Status panel 3's text is kept and put back at the end, so the loading message shows only
    // while the favorites are read.
    const QString saved = frame ? frame->Status->panelText(3) : QString();
    if (frame) {
        frame->Status->setPanelText(3, QStringLiteral("ｲﾝﾀｰﾈｯﾄｴｸｽﾌﾟﾛｰﾗのお気に入りを開いています。"));
        frame->Status->repaint();
    }

    // The loading layout, then 500 twips wider.
    const int toolbarH = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), toolbarH);
    const int top = toolbarH;
    const int h = height() - toolbarH;
    // The two panels split the width beside the grip evenly; e.g. a width of 315 px with a 5 px
    // grip gives two panels of 155 px.
    const int half = (width() - imgSep->width()) / 2;
    picTree->setGeometry(0, top, half, h);
    imgSep->setGeometry(half, top, imgSep->width(), h);
    picSep->setGeometry(half, top, imgSep->width(), h);
    picDet->setGeometry(half + imgSep->width(), top, half, h);
    lblTree->setGeometry(0, 0, picTree->width(), lblTree->height());
    lblDet->setGeometry(0, 0, picDet->width(), lblDet->height());
    TreeView1->setGeometry(0, lblTree->height(), picTree->width(), h - lblTree->height());
    vewDet->setGeometry(0, lblDet->height(), picDet->width(), h - lblDet->height());
    // The widening goes to the child frame when there is one, so the whole window grows with it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->resize(sub->width() + tw(500), sub->height());
    else
        resize(width() + tw(500), height());
    picSep->hide();
    // Setting m_oldWidth lets Form_Resize work; it does nothing while that value is 0.
    m_oldWidth = twipsOf(width());
    m_oldHeight = twipsOf(height());
    Form_Resize();

    const QString favorites = Get_SpecialFolder(6);
    // The favorites folder becomes node 1, with the whole folder path as its segment, so
    // Get_NodePath of the root is the folder itself.
    const int root = addNode(0, kRootText, QStringLiteral("IE"), favorites);
    Add_SubFolders(root, favorites);
    Set_ListView(root, Get_NodePath(root));
    btnNN->setEnabled(!IsSpace(NetscapePath));
    // SelectedNode is set before the current item, so the resulting call into TreeView1_NodeClick
    // finds the root already selected and does not list it again.
    SelectedNode = qint16(root);
    TreeView1->setCurrentItem(node(root));

    if (frame)
        frame->Status->setPanelText(3, saved);
}

void frmIEmark::Form_Activate()
{
    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(false, 3);
    Set_MenuEnabled(false, 0);
}

void frmIEmark::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmIEmark::Form_Resize()
{
    if (m_oldWidth == 0)
        return;
    mdiKabrelo *frame = mdiKabrelo::existing();
    QWidget *outer = parentWidget() ? parentWidget() : this;
    // A minimized window or frame is left untouched.
    if (outer->isMinimized() || (frame && frame->isMinimized()))
        return;
    if (frame) {
        // These limits act on the frame, not on this window.
        QSize f = frame->size();
        if (twipsOf(f.height()) < 4200)
            f.setHeight(tw(4200));
        if (twipsOf(f.width()) < 3100)
            f.setWidth(tw(3100));
        if (f != frame->size())
            frame->resize(f);
    }
    // The window itself keeps at least 3000 x 1300.
    setMinimumSize(tw(3000) - (outer->width() - width()), tw(1300) - (outer->height() - height()));

    const int toolbarH = Toolbar1->height();
    Toolbar1->setGeometry(0, 0, width(), toolbarH);
    const int h = qMax(0, height() - toolbarH);
    const int w = (width() - picSep->width()) / 2;
    picTree->setGeometry(0, toolbarH, w, h);
    picDet->setGeometry(w + imgSep->width(), toolbarH, w, h);
    imgSep->setGeometry(w, toolbarH, imgSep->width(), h);
    picSep->setGeometry(w, toolbarH, picSep->width(), h);
    lblTree->setGeometry(0, 0, picTree->width(), lblTree->height());
    TreeView1->setGeometry(0, lblTree->height(), picTree->width(), qMax(0, h - lblTree->height()));
    // The label and list on the right stay 100 twips narrower than their panel.
    lblDet->setGeometry(0, 0, qMax(0, picDet->width() - tw(100)), lblDet->height());
    vewDet->setGeometry(0, lblDet->height(), qMax(0, picDet->width() - tw(100)), qMax(0, h - lblDet->height()));
    m_oldWidth = twipsOf(width());
    m_oldHeight = twipsOf(height());
}

void frmIEmark::placeSplitter(int leftTwips)
{
    // The bar stays between 300 twips and 500 twips short of the window's width.
    const int limit = twipsOf(width()) - 500;
    // E.g. in a window 4000 twips wide, a drop at 3800 lands at 3500 and a drop at 100 lands at
    // 300.
    leftTwips = qMin(leftTwips, limit);
    leftTwips = qMax(leftTwips, 300);
    const int left = tw(leftTwips);
    // d is the bar's shift in pixels: the tree panel grows by d while the list panel moves right
    // by d and shrinks by d, so the two still meet at the bar.
    const int d = left - imgSep->x();
    imgSep->move(left, imgSep->y());
    picTree->resize(picTree->width() + d, picTree->height());
    picDet->setGeometry(picDet->x() + d, picDet->y(), picDet->width() - d, picDet->height());
    lblTree->resize(picTree->width(), lblTree->height());
    TreeView1->resize(picTree->width(), TreeView1->height());
    lblDet->resize(qMax(0, picDet->width() - tw(100)), lblDet->height());
    vewDet->resize(qMax(0, picDet->width() - tw(100)), vewDet->height());
}

bool frmIEmark::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only a mouse event is taken for one: the grip gets others too.
    if (watched == imgSep
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        // Each of these three events is consumed, whatever the button.
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->buttons() == Qt::LeftButton) {
                // A left press lays the grey bar over the grip; only a drag shows it.
                picSep->setGeometry(imgSep->geometry());
                picSep->show();
                picSep->raise();
            }
            return true;
        case QEvent::MouseMove:
            if (mouse->buttons() == Qt::LeftButton)
                picSep->move(imgSep->x() + int(mouse->position().x()), picSep->y());
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse->button() == Qt::LeftButton && picSep->isVisible()) {
                picSep->hide();
                // The drop position becomes the new split; a release with no left press before it
                // leaves the layout alone.
                placeSplitter(twipsOf(picSep->x()));
            }
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmIEmark::TreeView1_Expand(QTreeWidgetItem *item)
{
    // The index is compared as text with each node's parent column; children already filled are
    // skipped by Add_SubFolders' done mark.
    const QString index = QString::number(item->data(0, kIndexRole).toInt());
    // One level ahead: every child of the expanded node gets its own children,
    // so the tree marks exactly the folders that have subfolders.
    for (int i = 1; i < m_nodes.size(); ++i)
        if (NodeInfo(i, 2) == index)
            Add_SubFolders(i, Get_NodePath(i));
}

void frmIEmark::TreeView1_NodeClick(QTreeWidgetItem *item)
{
    const int index = item->data(0, kIndexRole).toInt();
    // Choosing the node already listed does nothing.
    if (index == SelectedNode)
        return;
    // The chosen folder shows open and the previous one closed again; the root's "IE" picture
    // never changes.
    if (item->data(0, kPictureRole).toString() == QLatin1String("Close"))
        setPicture(item, QStringLiteral("Open"));
    if (QTreeWidgetItem *previous = node(SelectedNode))
        if (previous->data(0, kPictureRole).toString() == QLatin1String("Open"))
            setPicture(previous, QStringLiteral("Close"));
    SelectedNode = qint16(index);
    Set_ListView(index, Get_NodePath(index));
}

void frmIEmark::vewDet_ColumnClick(int column)
{
    const int c = column + 1; // the list's columns count from 1
    m_sortColumn = column;
    // Each column keeps its own direction and flips it after each click, so clicking the same
    // column twice sorts one way, then the other; Set_ListView reuses the direction of the last
    // click.
    m_sortAscendingNow = m_sortAscending[size_t(c)];
    vewDet->sortItems(column, m_sortAscendingNow ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_sortAscending[size_t(c)] = !m_sortAscending[size_t(c)];
}

bool frmIEmark::listHasFocus() const
{
    return m_lastFocusList;
}

void frmIEmark::openSelected(bool outside)
{
    // The buttons act only when the list, not the tree, was the last control used in this window.
    if (!listHasFocus())
        return;
    mdiKabrelo *frame = mdiKabrelo::existing();
    // Every selected row opens, in list order.
    for (int i = 0; i < vewDet->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = vewDet->topLevelItem(i);
        if (!item || !item->isSelected())
            continue;
        const QString name = item->text(0);
        const QString line = item->text(1);
        StatusNote note(frame, line + name + QStringLiteral("を読み込んでいます"));
        const QString address = Favorites::addressOf(line);
        if (outside) {
            // Outside the program, the browser at NetscapePath starts detached with the address.
            QProcess::startDetached(NetscapePath, {address});
        } else {
            // Inside the program, FormCount rises for each page and goes to Show_HomePage with the
            // shortcut's name.
            ++FormCount;
            QString page = address;
            Show_HomePage(FormCount, name, QString(), page);
        }
    }
}

void frmIEmark::Toolbar1_ButtonClick(const QString &key)
{
    if (key == QLatin1String("HP"))
        openSelected(false);
    else if (key == QLatin1String("NN"))
        openSelected(true);
}

void frmIEmark::vewDet_DblClick()
{
    // Set first, so the check in openSelected passes.
    m_lastFocusList = true;
    openSelected(false);
}

void frmIEmark::closeEvent(QCloseEvent *event)
{
    // While a price board is open, the child frame is restored to its normal size before the
    // window closes.
    if (Is_PriceBoardOpen())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showNormal();
    QWidget::closeEvent(event);
}
