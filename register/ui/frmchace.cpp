/*
 * Runs the tracked-stock editor, a window with two lists: stocks not tracked on the left and
 * tracked stocks on the right. Each list is a ChaceList, a stack of a list view and a tree view
 * over one model and one selection model, so switching display mode keeps the rows and the
 * selection. showWindow builds the single editor and then calls Form_Load, which fills the market
 * and industry filters and then loads both lists from the stock master through Set_ListViews.
 * Toolbar buttons, menu entries and drops between the lists call moveRows, which changes the
 * database first and then moves the row, keeping ChaceCount in step. A grip between the panes
 * resizes them, and resizeEvent lays them out again only after the first layout has set LastWidth.
 */
#include "frmchace.h"

#include "basfunctionui.h"
#include "baspublic.h"
#include "clsformoperate.h"
#include "codepage932.h"
#include "forms.h"
#include "frmsaveurl.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "menuenabled.h"
#include "msgbox.h"
#include "registeropeners.h"
#include "registervalues.h"
#include "settingsvalues.h"
#include "stockmaster.h"
#include "twips.h"
#include "vbfont.h"
#include "usermsgbox.h"
#include "vbruntime.h"
#include "windowslots.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeView>

namespace {

// The one open editor. QPointer turns null when the window is deleted on close, so the next
// showWindow builds a new one.
QPointer<frmChace> g_editor;

// Text colours for the three row flags; Get_PlaseMarket reads the colour back to find a market
// number.
const QColor blue(0, 0, 255), green(0, 255, 0), red(255, 0, 0);

// The rows' icons: "Chace" for a stock without an industry, "Gyou1" to
// "Gyou31" by industry, each a coloured tile with the industry's number.
QIcon rowIcon(const QString &key)
{
    // Each key's icon is drawn once and kept for the rest of the program's run.
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(key);
    if (found != icons.constEnd())
        return *found;
    QIcon icon;
    // "Gyou12" gives 12; "Chace" or any key not starting with Gyou gives 0, which draws a grey
    // tile marked C.
    const int number = key.startsWith(QLatin1String("Gyou")) ? key.mid(4).toInt() : 0;
    // A 16 and a 32 pixel image go into one icon, for the small and big icon modes.
    for (int size : {16, 32}) {
        QPixmap p(size, size);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // Hues step 47 degrees per industry; industry 12 gets 12 * 47 = 564, and 564 mod 360 =
        // 204.
        const QColor tile = number ? QColor::fromHsv((number * 47) % 360, 150, 220) : QColor(200, 200, 200);
        g.setBrush(tile);
        g.setPen(tile.darker(150));
        g.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        QFont f = g.font();
        f.setPixelSize(size / 2);
        f.setBold(true);
        g.setFont(f);
        g.setPen(Qt::black);
        g.drawText(p.rect(), Qt::AlignCenter, number ? QString::number(number) : QStringLiteral("C"));
        g.end();
        icon.addPixmap(p);
    }
    icons.insert(key, icon);
    return icon;
}

// An id for which IsSpace holds, or one that converts to 0, gives "Chace"; id 5 gives "Gyou5".
QString iconKey(const QVariant &gyouId)
{
    if (IsSpace(gyouId) || gyouId.toLongLong() == 0)
        return QStringLiteral("Chace");
    return QStringLiteral("Gyou") + QString::number(gyouId.toLongLong());
}

// Headings in the order rowItems fills the cells: name, code, URL, exchange, industry, target
// high, target low.
const QStringList &headings()
{
    static const QStringList h = {QStringLiteral("銘柄名"), QStringLiteral("銘柄ｺｰﾄﾞ"), QStringLiteral("URL"),
                                  QStringLiteral("取引所"), QStringLiteral("業種"), QStringLiteral("目標高値"),
                                  QStringLiteral("目標安値")};
    return h;
}

// Widths in twips, one per heading, converted to pixels in the ChaceList constructor.
const int columnWidths[] = {1440, 1000, 1200, 1200, 1440, 1000, 1000};

// What a column sort compares: the cell's text with the two forms of the
// seven code page 932 characters folded, so that a name holding ～ and one
// holding 〜 sort side by side.
constexpr int sortKeyRole = Qt::UserRole + 1;

// A model that drags its rows as the name of its list.
class ChaceModel : public QStandardItemModel
{
public:
    // listName is the object name of the list that owns the model, and it is all that a drag
    // carries.
    ChaceModel(const QString &listName, QObject *parent)
        : QStandardItemModel(parent)
        , m_listName(listName)
    {
    }
    QStringList mimeTypes() const override { return {QString::fromLatin1(ChaceList::mimeType)}; }
    // Whatever rows are dragged, the data is only the list name in UTF-8; the drop side uses it to
    // choose which move to run.
    QMimeData *mimeData(const QModelIndexList &) const override
    {
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(ChaceList::mimeType), m_listName.toUtf8());
        return data;
    }
    // Copy only, so a finished drag never makes the view remove the source rows itself.
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

private:
    QString m_listName;
};

// Builds the seven cells of one row in heading order. Each cell is read-only, refuses drops and
// carries its folded sort key.
QList<QStandardItem *> rowItems(const TrackedRow &r)
{
    QList<QStandardItem *> items;
    for (const QString &text : {r.name, r.code, r.url, r.plaseName, r.gyouName, r.height, r.low}) {
        auto *item = new QStandardItem(text);
        item->setData(CodePage932::folded(text), sortKeyRole);
        item->setEditable(false);
        item->setDropEnabled(false);
        items << item;
    }
    const QString key = iconKey(r.gyouId);
    items.first()->setIcon(rowIcon(key));
    // The icon key also goes into Qt::UserRole of the first cell.
    items.first()->setData(key, Qt::UserRole);
    // A later flag wins.
    QColor colour;
    if (r.two)
        colour = blue;
    if (r.newTwo)
        colour = green;
    if (r.tento)
        colour = red;
    // With no flag set the colour stays invalid, and the cells keep the view's default text
    // colour; with two and tento both set the row is red.
    if (colour.isValid())
        for (QStandardItem *item : items)
            item->setForeground(colour);
    return items;
}

// In the small-icon and list modes an item takes no more room than its grid
// cell, so a long name is cut with an ellipsis instead of running over the
// next item of the row.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a ListMode view with a valid grid is bounded. In IconMode, and in the tree view, whose
    // parent is no QListView, the hint is unchanged.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const auto *view = qobject_cast<const QListView *>(parent());
        if (view && view->viewMode() == QListView::ListMode && view->gridSize().isValid())
            size = size.boundedTo(view->gridSize());
        return size;
    }
};

} // namespace

// Both lists accept drops only in this format, so drags from other programs are ignored.
const char *const ChaceList::mimeType = "application/x-kabrelo-stock-list";

// The list view is added to the stack first and the tree view second.
ChaceList::ChaceList(const QString &name, QWidget *parent)
    : QStackedWidget(parent)
    , m_model(new ChaceModel(name, this))
    , m_icons(new QListView)
    , m_report(new QTreeView)
{
    setObjectName(name);
    m_model->setHorizontalHeaderLabels(headings());
    // Sorting compares the folded keys, not the displayed text.
    m_model->setSortRole(sortKeyRole);
    m_icons->setModel(m_model);
    m_icons->setItemDelegate(new CellDelegate(m_icons));
    m_report->setModel(m_model);
    // The tree view shares the list view's selection model, so a selection stays when the display
    // mode changes.
    m_report->setSelectionModel(m_icons->selectionModel());
    m_report->setRootIsDecorated(false);
    m_report->setUniformRowHeights(true);
    // The header's own sorting is off. A click goes out as columnClicked, and the editor chooses
    // the order.
    m_report->setSortingEnabled(false);
    m_report->header()->setSectionsClickable(true);
    m_report->header()->setSortIndicatorShown(false);
    for (int c = 0; c < 7; ++c)
        m_report->setColumnWidth(c, Twips::toPixels(columnWidths[c]));
    // Both views get the same selection, drag and menu settings. This object filters both
    // viewports' events, and the drag and drop handling below runs there.
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_icons), static_cast<QAbstractItemView *>(m_report)}) {
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setDragEnabled(true);
        v->setAcceptDrops(true);
        v->setDragDropMode(QAbstractItemView::DragDrop);
        v->setDefaultDropAction(Qt::CopyAction);
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        v->viewport()->installEventFilter(this);
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v](const QPoint &pos) { emit popupRequested(v->viewport()->mapToGlobal(pos)); });
        addWidget(v);
    }
    setFocusProxy(m_report);
    connect(m_report->header(), &QHeaderView::sectionClicked, this, &ChaceList::columnClicked);
    // Lists start in the report view.
    setView(Report);
}

QItemSelectionModel *ChaceList::selection() const
{
    // This is the shared selection model, so it holds for whichever view is shown.
    return m_icons->selectionModel();
}

QAbstractItemView *ChaceList::shownView() const
{
    // Report shows the tree view; BigIcon, SmallIcon and List all use the one list view.
    return m_view == Report ? static_cast<QAbstractItemView *>(m_report) : static_cast<QAbstractItemView *>(m_icons);
}

// The three icon modes only reconfigure the list view; Report just brings the tree view to the
// front.
void ChaceList::setView(View view)
{
    m_view = view;
    switch (view) {
    case BigIcon:
        m_icons->setViewMode(QListView::IconMode);
        m_icons->setIconSize(QSize(32, 32));
        m_icons->setGridSize(QSize(Twips::toPixels(1200), Twips::toPixels(1000)));
        m_icons->setWordWrap(true);
        break;
    case SmallIcon:
        m_icons->setViewMode(QListView::ListMode);
        // SmallIcon runs items across in rows, while List below runs them down in columns; both
        // wrap.
        m_icons->setFlow(QListView::LeftToRight);
        m_icons->setWrapping(true);
        m_icons->setIconSize(QSize(16, 16));
        m_icons->setGridSize(QSize(Twips::toPixels(1800), Twips::toPixels(300)));
        break;
    case List:
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setFlow(QListView::TopToBottom);
        m_icons->setWrapping(true);
        m_icons->setIconSize(QSize(16, 16));
        m_icons->setGridSize(QSize(Twips::toPixels(1800), Twips::toPixels(300)));
        break;
    case Report:
        break;
    }
    // setViewMode can change a QListView's movement and drag settings, so these are set again
    // after every icon mode.
    if (view != Report) {
        m_icons->setMovement(QListView::Static);
        m_icons->setResizeMode(QListView::Adjust);
        m_icons->setDragEnabled(true);
        m_icons->setAcceptDrops(true);
        m_icons->setDragDropMode(QAbstractItemView::DragDrop);
    }
    // Focus moves to the newly shown view only when the view it replaces had it.
    const bool hadFocus = shownView() != nullptr && currentWidget() && currentWidget()->hasFocus();
    setCurrentWidget(shownView());
    setFocusProxy(shownView());
    if (hadFocus)
        shownView()->setFocus();
    shownView()->viewport()->update();
}

bool ChaceList::isRowSelected(int row) const
{
    // Selection is by whole rows, so a row counts as selected through its cells in the shared
    // model.
    return selection()->isRowSelected(row, QModelIndex());
}

void ChaceList::sortBy(int column, Qt::SortOrder order)
{
    // The column and order are kept so that keepSorted can sort again after a refill or a move.
    m_sortColumn = column;
    m_sortOrder = order;
    m_model->sort(column, order);
}

void ChaceList::keepSorted()
{
    // A negative column means no sort has been asked for yet, and then nothing is sorted.
    if (m_sortColumn >= 0)
        m_model->sort(m_sortColumn, m_sortOrder);
}

bool ChaceList::hasListFocus(const QWidget *focus) const
{
    // True for the list itself or for any of its child views and their viewports.
    return focus && (focus == this || isAncestorOf(focus));
}

bool ChaceList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Any press clears the start point. Only a left press on an item of the shown view records
        // a new one.
        m_dragFrom = QPoint(-1, -1);
        if (e->button() == Qt::LeftButton && shownView()->viewport() == watched
            && shownView()->indexAt(e->position().toPoint()).isValid())
            m_dragFrom = e->position().toPoint();
        return false;
    }
    case QEvent::MouseMove: {
        // A drag starts as soon as the pointer moves with the left button
        // held over an item, without the usual distance.
        auto *e = static_cast<QMouseEvent *>(event);
        if (!(e->buttons() & Qt::LeftButton) || m_dragFrom.x() < 0 || e->position().toPoint() == m_dragFrom)
            return false;
        // The start point is cleared before the drag, so one press starts at most one drag.
        m_dragFrom = QPoint(-1, -1);
        // Rows come from the shared selection, not from the item under the pointer.
        const QModelIndexList rows = selection()->selectedRows();
        if (rows.isEmpty())
            return false;
        auto *drag = new QDrag(shownView());
        drag->setMimeData(m_model->mimeData(rows));
        // exec returns when the drop has ended; returning true keeps the view from starting its
        // own drag for the same move.
        drag->exec(Qt::CopyAction);
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        // Only this program's list format is accepted, including a drag that comes from the same
        // list.
        if (e->mimeData()->hasFormat(QString::fromLatin1(mimeType))) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (!e->mimeData()->hasFormat(QString::fromLatin1(mimeType))) {
            e->ignore();
            return true;
        }
        const QString source = QString::fromUtf8(e->mimeData()->data(QString::fromLatin1(mimeType)));
        // The drag only tells where it came from; the rows move through the
        // editor's own commands, so the source view removes nothing itself.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // The signal is queued, so the editor moves rows after the drag's exec has returned rather
        // than inside the drop handler.
        QMetaObject::invokeMethod(this, [this, source] { emit droppedFrom(source); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

frmChace *frmChace::existing()
{
    // Null when no editor is open.
    return g_editor;
}

// The first call builds the editor: maximized inside the frame, or as a top-level window when
// there is no frame. Later calls only bring it to the front.
frmChace *frmChace::showWindow()
{
    MdiWorkspace *frame = MdiWorkspace::existing();
    if (!g_editor) {
        g_editor = new frmChace;
        if (frame) {
            QMdiSubWindow *sub = frame->showChild(g_editor);
            // Form_Load runs before showMaximized; its layout sets LastWidth, so the resize from
            // maximizing lays the panes out too.
            g_editor->Form_Load();
            sub->showMaximized();
        } else {
            g_editor->Form_Load();
            g_editor->show();
        }
    }
    if (frame) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(g_editor->parentWidget()))
            frame->mdiArea()->setActiveSubWindow(sub);
    }
    g_editor->raise();
    return g_editor;
}

frmChace::frmChace(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChace"));
    // The windows were laid out in the Japanese system font.
    setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    Forms::load(this);
    // Closing deletes the window, which also clears g_editor.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("追跡銘柄設定"));
    resize(Twips::toPixels(9000), Twips::toPixels(5000));

    buildMenus();
    buildToolbar();

    // Builds one pane, a framed heading above a ChaceList, and passes the list's popup requests
    // and header clicks to the editor.
    auto pane = [this](const char *name, const char *labelName, const QString &heading, ChaceList *&list,
                       const char *listName) {
        auto *p = new QWidget(this);
        p->setObjectName(QLatin1String(name));
        auto *l = new QLabel(heading, p);
        l->setObjectName(QLatin1String(labelName));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setFixedHeight(Twips::toPixels(255));
        list = new ChaceList(QLatin1String(listName), p);
        connect(list, &ChaceList::popupRequested, this, [this](const QPoint &at) { mnuPopup->popup(at); });
        connect(list, &ChaceList::columnClicked, this, [this, list](int column) { ColumnClick(list, column); });
        return std::make_pair(p, l);
    };
    std::tie(picNoChace, lblNoChace) = pane("picNoChace", "lblNoChace", QStringLiteral("未追跡銘柄"), vewNoChace, "vewNoChace");
    std::tie(picChace, lblChace) = pane("picChace", "lblChace", QStringLiteral("追跡銘柄"), vewChace, "vewChace");
    // A drop from the untracked list runs the same command as the Chace button. A drop from the
    // same list matches neither handler and does nothing.
    connect(vewChace, &ChaceList::droppedFrom, this, [this](const QString &source) {
        if (source == QLatin1String("vewNoChace"))
            Set_Chace();
    });
    connect(vewNoChace, &ChaceList::droppedFrom, this, [this](const QString &source) {
        if (source == QLatin1String("vewChace"))
            Set_NoChace();
    });

    // imgSep is the invisible grip between the panes; picSep is the grey bar shown only while the
    // grip is dragged.
    imgSep = new QWidget(this);
    imgSep->setObjectName(QStringLiteral("imgSep"));
    imgSep->setCursor(Qt::SplitHCursor);
    imgSep->resize(Twips::toPixels(75), 10);
    imgSep->installEventFilter(this);
    picSep = new QWidget(this);
    picSep->setObjectName(QStringLiteral("picSep"));
    picSep->setAutoFillBackground(true);
    QPalette grey = picSep->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    picSep->setPalette(grey);
    picSep->resize(imgSep->width(), 10);
    picSep->hide();
}

frmChace::~frmChace()
{
    Forms::unload(this);
    // The menu holder has no parent, so it is deleted here.
    delete m_menuHolder;
}

void frmChace::buildMenus()
{
    // The menus belong to no window: the frame shows them in its own menu bar.
    m_menuHolder = new QWidget;
    m_menuHolder->setObjectName(QStringLiteral("frmChaceMenus"));
    // Each action is connected with its menu as context, so the slot is dropped if the menu is
    // destroyed.
    auto entry = [](QMenu *menu, const char *name, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, menu, slot);
        return a;
    };
    auto newMenu = [this](const char *name, const QString &title) {
        auto *m = new QMenu(title, m_menuHolder);
        m->setObjectName(QLatin1String(name));
        // Each menu hangs on the holder as an action, which gives the holder the whole menu bar in
        // order.
        m_menuHolder->addAction(m->menuAction());
        return m;
    };
    mnuF = newMenu("mnuF", QStringLiteral("ﾌｧｲﾙ(&F)"));
    entry(mnuF, "mnuFUpdate", QStringLiteral("最新の情報に更新(&U)"), [this] { mnuFUpdate_Click(); });
    mnuF->addSeparator()->setObjectName(QStringLiteral("mnuFSep1"));
    entry(mnuF, "mnuFEnd", QStringLiteral("追跡銘柄設定の終了(&X)"), [this] { close(); });
    mnuE = newMenu("mnuE", QStringLiteral("編集(&E)"));
    entry(mnuE, "mnuEChace", QStringLiteral("追跡銘柄の設定(&C)"), [this] { Set_Chace(); });
    entry(mnuE, "mnuENoChace", QStringLiteral("追跡銘柄の解除(&N)"), [this] { Set_NoChace(); });
    entry(mnuE, "mnuEDelete", QStringLiteral("登録銘柄の削除(&D)"), [this] { Delete_Code(); });
    mnuPopup = newMenu("mnuPopup", QStringLiteral("表示(&V)"));
    entry(mnuPopup, "mnuPHP", QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞを開く"), [this] { mnuPHP_Click(); });
    entry(mnuPopup, "mnuPPrice", QStringLiteral("株価ﾎﾞｰﾄﾞを開く"), [this] { mnuPPrice_Click(); });
    entry(mnuPopup, "mnuPzaraba", QStringLiteral("ｻﾞﾗﾊﾞﾁｬｰﾄを開く"), [this] { mnuPzaraba_Click(); });
    entry(mnuPopup, "mnuVChart", QStringLiteral("ﾃｸﾆｶﾙﾁｬｰﾄを開く"), [this] { mnuVChart_Click(); });
    entry(mnuPopup, "mnuPload", QStringLiteral("登録情報を開く"), [this] { mnuPload_Click(); });
    mnuPopup->addSeparator()->setObjectName(QStringLiteral("mnuVSep1"));
    entry(mnuPopup, "mnuVNnavigator", QStringLiteral("ﾈｯﾄｽｹｰﾌﾟﾅﾋﾞｹﾞｰﾀｰで開く"), [this] { mnuVNnavigator_Click(); });
    mnuW = newMenu("mnuW", QStringLiteral("ｳｲﾝﾄﾞｳ(&W)"));
    // The frame's own window commands: the same arrangements as its window menu.
    auto frameCommand = [](int arrangement) {
        // Does nothing when there is no frame.
        return [arrangement] {
            if (MdiWorkspace *frame = MdiWorkspace::existing())
                frame->Arrange(arrangement);
        };
    };
    entry(mnuW, "mnuWud", QStringLiteral("上下に並べて表示(&H)"), frameCommand(1));
    entry(mnuW, "mnuWrl", QStringLiteral("左右に並べて表示(&V)"), frameCommand(2));
    entry(mnuW, "mnuWRap", QStringLiteral("重ねて表示(&C)"), frameCommand(0));
    entry(mnuW, "mnuWico", QStringLiteral("ｱｲｺﾝの整列(&A)"), frameCommand(3));
    // The window list is rebuilt each time the menu opens, so it shows the current windows and
    // titles.
    connect(mnuW, &QMenu::aboutToShow, this, &frmChace::fillWindowList);
    // The holder is marked as a menu bar, and the window carries a pointer to it under the same
    // property name.
    m_menuHolder->setProperty("childMenuBar", true);
    setProperty("childMenuBar", QVariant::fromValue<QObject *>(m_menuHolder));
}

void frmChace::fillWindowList()
{
    // Entries from the last opening are taken out of the menu first and deleted later by the event
    // loop.
    for (QAction *a : std::as_const(m_windowEntries)) {
        mnuW->removeAction(a);
        a->deleteLater();
    }
    m_windowEntries.clear();
    MdiWorkspace *frame = MdiWorkspace::existing();
    if (!frame)
        return;
    QMdiSubWindow *current = frame->mdiArea()->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        // Hidden sub-windows and ones without a widget are skipped and take no number.
        if (sub->isHidden() || !sub->widget())
            continue;
        // The separator is added only before the first window entry, and it is kept in the list so
        // it is removed with the entries.
        if (m_windowEntries.isEmpty())
            m_windowEntries << mnuW->addSeparator();
        // Entries are numbered from 1 with an accelerator, e.g. "&1 " followed by the window's
        // title.
        QAction *a = mnuW->addAction(QStringLiteral("&%1 %2").arg(++number).arg(sub->widget()->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == current);
        // A sub-window closed after the menu was built leaves a null pointer, and its entry then
        // does nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [target] {
            if (target && target->mdiArea())
                target->mdiArea()->setActiveSubWindow(target);
        });
        m_windowEntries << a;
    }
}

void frmChace::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    struct Button
    {
        const char *key;
        const char *tip;
        const char *description;
        QStyle::StandardPixmap icon;
    };
    // Entries with a null key become separators.
    const Button buttons[] = {
        {"Chace", "追跡銘柄に指定する", "追跡銘柄に指定する", QStyle::SP_ArrowRight},
        {"NoChace", "追跡銘柄を解除する", "追跡銘柄を解除する", QStyle::SP_ArrowLeft},
        {"Delete", "登録銘柄を削除する", "登録銘柄を削除する", QStyle::SP_TrashIcon},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"BigIcon", "大きいアイコン", "大きいｱｲｺﾝ", QStyle::SP_FileDialogContentsView},
        {"Smallicon", "小さいアイコン", "小さいｱｲｺﾝ", QStyle::SP_FileDialogInfoView},
        {"IconList", "並べて表示", "並べて表示", QStyle::SP_FileDialogListView},
        {"Syousai", "詳細を表示", "詳細を表示", QStyle::SP_FileDialogDetailedView},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"HomePage", "ホームページを開く", "ﾎｰﾑﾍﾟｰｼﾞを開きます", QStyle::SP_DirHomeIcon},
        {"Price", "株価ボードを開く", "株価ﾎﾞｰﾄﾞを開きます", QStyle::SP_DesktopIcon},
        {"Zaraba", "ザラバチャートを開く", "ザラバチャートを開く", QStyle::SP_MediaPlay},
        {"Chart", "テクニカルチャートを開く", "テクニカルチャートを開く", QStyle::SP_ComputerIcon},
        {"Nnavigator", "ネットスケープで開く", "ﾈｯﾄｽｹｰﾌﾟﾅﾋﾞｹﾞｰﾀｰで開きます", QStyle::SP_DriveNetIcon},
    };
    for (const Button &b : buttons) {
        if (!b.key) {
            Toolbar1->addSeparator();
            continue;
        }
        // The tip is also the button text; the key becomes the object name that button() looks up.
        QAction *a = Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.tip));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        // The description is kept with the button; the frame's status bar is
        // all panels, and a hover text would be painted over them.
        a->setData(QString::fromUtf8(b.description));
    }
    // Buttons take no focus, so a click leaves the focus in a list and focusedList still finds it.
    for (QAction *a : Toolbar1->actions())
        if (QWidget *w = Toolbar1->widgetForAction(a))
            w->setFocusPolicy(Qt::NoFocus);
    connect(button(QStringLiteral("Chace")), &QAction::triggered, this, &frmChace::Set_Chace);
    connect(button(QStringLiteral("NoChace")), &QAction::triggered, this, &frmChace::Set_NoChace);
    connect(button(QStringLiteral("Delete")), &QAction::triggered, this, &frmChace::Delete_Code);
    connect(button(QStringLiteral("BigIcon")), &QAction::triggered, this, [this] { setViews(ChaceList::BigIcon); });
    connect(button(QStringLiteral("Smallicon")), &QAction::triggered, this, [this] { setViews(ChaceList::SmallIcon); });
    connect(button(QStringLiteral("IconList")), &QAction::triggered, this, [this] { setViews(ChaceList::List); });
    connect(button(QStringLiteral("Syousai")), &QAction::triggered, this, [this] { setViews(ChaceList::Report); });
    connect(button(QStringLiteral("HomePage")), &QAction::triggered, this, &frmChace::mnuPHP_Click);
    connect(button(QStringLiteral("Price")), &QAction::triggered, this, &frmChace::mnuPPrice_Click);
    connect(button(QStringLiteral("Zaraba")), &QAction::triggered, this, &frmChace::mnuPzaraba_Click);
    connect(button(QStringLiteral("Chart")), &QAction::triggered, this, &frmChace::mnuVChart_Click);
    connect(button(QStringLiteral("Nnavigator")), &QAction::triggered, this, &frmChace::mnuVNnavigator_Click);

    // The market and industry filters sit in the toolbar after the buttons.
    picCombo = new QWidget(Toolbar1);
    picCombo->setObjectName(QStringLiteral("picCombo"));
    auto *row = new QHBoxLayout(picCombo);
    row->setContentsMargins(8, 0, 0, 0);
    lblMarket = new QLabel(QStringLiteral("市場"), picCombo);
    lblMarket->setObjectName(QStringLiteral("lblMarket"));
    cmbMarket = new QComboBox(picCombo);
    cmbMarket->setObjectName(QStringLiteral("cmbMarket"));
    cmbMarket->setMinimumWidth(Twips::toPixels(1200));
    lblGyou = new QLabel(QStringLiteral("業種"), picCombo);
    lblGyou->setObjectName(QStringLiteral("lblGyou"));
    cmbGyou = new QComboBox(picCombo);
    cmbGyou->setObjectName(QStringLiteral("cmbGyou"));
    cmbGyou->setMinimumWidth(Twips::toPixels(2400));
    row->addWidget(lblMarket);
    row->addWidget(cmbMarket);
    row->addSpacing(6);
    row->addWidget(lblGyou);
    row->addWidget(cmbGyou);
    Toolbar1->addWidget(picCombo);
}

QAction *frmChace::button(const QString &key) const
{
    // A linear search by object name; an unknown key gives null.
    for (QAction *a : Toolbar1->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

void frmChace::Form_Load()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MdiWorkspace *frame = MdiWorkspace::existing();
    QString kept;
    if (frame) {
        // Status panel 3 shows a loading message and gets its old text back once the lists are
        // filled.
        kept = frame->panelText(3);
        frame->setPanelText(3, QStringLiteral("追跡銘柄ｴﾃﾞｨﾀを開いています。"));
        // repaint rather than update, so the message is drawn before the load blocks the event
        // loop.
        frame->statusBar()->repaint();
    }
    cmbMarket->addItems({QStringLiteral("全部"), QStringLiteral("1部"), QStringLiteral("2部/ﾏｻﾞｰｽ"),
                         QStringLiteral("ﾅｽﾀﾞｯｸ"), QStringLiteral("店頭")});
    // Index 0, all markets, is the starting filter.
    cmbMarket->setCurrentIndex(0);
    clsFormOperate().Set_Gyou(cmbGyou);
    // "All" comes after the industries, so its index equals the industry count, and it is
    // selected.
    cmbGyou->addItem(QStringLiteral("全部"));
    cmbGyou->setCurrentIndex(cmbGyou->count() - 1);
    auto refill = [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mnuFUpdate_Click();
        QApplication::restoreOverrideCursor();
    };
    // activated fires only on the user's choice, so the selections set here refill nothing.
    connect(cmbMarket, &QComboBox::activated, this, refill);
    connect(cmbGyou, &QComboBox::activated, this, refill);
    // The load-time layout sets LastWidth; from then on resizeEvent lays the panes out as well.
    layoutPanes(true);
    setViews(ChaceList::Report);
    // Both lists are filled, with order 1, and ChaceCount starts at the number of tracked rows.
    ChaceCount = Set_ListViews(2, 1);
    if (frame)
        frame->setPanelText(3, kept);
    // The browser button and menu entry work only when a browser path is set.
    const bool browser = !IsSpace(NetscapePath);
    button(QStringLiteral("Nnavigator"))->setEnabled(browser);
    mnuPopup->findChild<QAction *>(QStringLiteral("mnuVNnavigator"))->setEnabled(browser);
    QApplication::restoreOverrideCursor();
}

// The toolbar goes on top and the rest splits evenly, with the grip between; the tracked list sits
// 100 twips narrower inside its pane. For an 800 pixel width and a 5 pixel grip, each pane is 397
// wide and the right pane starts at 402.
void frmChace::layoutPanes(bool atLoad)
{
    const int top = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), top);
    const int sepWidth = imgSep->width();
    const int height = std::max(0, this->height() - top);
    int leftWidth = (width() - sepWidth) / 2;
    // A resize before the load-time layout only places the toolbar.
    if (!atLoad && LastWidth == 0)
        return;
    imgSep->setGeometry(leftWidth, top, sepWidth, height);
    picSep->setGeometry(leftWidth, top, sepWidth, height);
    picNoChace->setGeometry(0, top, leftWidth, height);
    picChace->setGeometry(sepWidth + leftWidth, top, leftWidth, height);
    const int labelHeight = lblNoChace->height();
    lblNoChace->setGeometry(0, 0, leftWidth, labelHeight);
    vewNoChace->setGeometry(0, labelHeight, leftWidth, height - labelHeight);
    const int rightInner = std::max(0, leftWidth - Twips::toPixels(100));
    lblChace->setGeometry(0, 0, rightInner, labelHeight);
    vewChace->setGeometry(0, labelHeight, rightInner, height - labelHeight);
    // Any grip position is reset to the middle. Size is stored in twips, and a non-zero LastWidth
    // marks that the panes have been laid out.
    picSep->hide();
    LastWidth = Twips::fromPixels(width());
    LastHeight = Twips::fromPixels(this->height());
}

void frmChace::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Until Form_Load has laid the panes out there is nothing to move.
    if (LastWidth == 0)
        return;
    MdiWorkspace *frame = MdiWorkspace::existing();
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Nothing is laid out while the frame or the sub-window is minimized.
    if ((frame && frame->isMinimized()) || (sub && sub->isMinimized()))
        return;
    if (frame) {
        // The frame keeps room for both lists.
        const int minHeight = Twips::toPixels(5000), minWidth = Twips::toPixels(3100);
        // The frame is grown to at least 3100 by 5000 twips, keeping any larger side.
        if (frame->height() < minHeight || frame->width() < minWidth)
            frame->resize(std::max(frame->width(), minWidth), std::max(frame->height(), minHeight));
    }
    // A normal sub-window below the minimum grows by the shortfall; if the minimum width is 200
    // pixels and the editor is 150 wide, it grows by 50. That resize comes back here and lays out
    // the panes then.
    if (sub && !sub->isMaximized()) {
        const int minHeight = Twips::toPixels(1650), minWidth = Twips::toPixels(3000);
        if (height() < minHeight || width() < minWidth) {
            sub->resize(sub->width() + std::max(0, minWidth - width()), sub->height() + std::max(0, minHeight - height()));
            return;
        }
    }
    layoutPanes(false);
}

bool frmChace::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only a mouse event is taken for one: the grip gets others too.
    if (watched != imgSep
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    auto *e = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton) {
            // A left press shows the grey bar over the grip; the grip itself does not move until
            // release.
            m_sepDragging = true;
            picSep->move(imgSep->x(), imgSep->y());
            picSep->show();
            picSep->raise();
        }
        return true;
    case QEvent::MouseMove:
        if (m_sepDragging && (e->buttons() & Qt::LeftButton))
            picSep->move(imgSep->x() + int(e->position().x()), picSep->y());
        return true;
    case QEvent::MouseButtonRelease: {
        if (!m_sepDragging || e->button() != Qt::LeftButton)
            return true;
        m_sepDragging = false;
        picSep->hide();
        // The new position is held between 300 twips from the left and 500 twips from the right;
        // when the window is narrower than that, the left bound wins.
        const int left = std::clamp(picSep->x(), Twips::toPixels(300), std::max(Twips::toPixels(300), width() - Twips::toPixels(500)));
        // d is how far the grip moved. Moving it from 300 to 350 widens the left pane by 50 and
        // shifts the right pane 50 to the right, 50 narrower.
        const int d = left - imgSep->x();
        imgSep->move(left, imgSep->y());
        picSep->move(left, picSep->y());
        picNoChace->resize(picNoChace->width() + d, picNoChace->height());
        picChace->setGeometry(picChace->x() + d, picChace->y(), std::max(0, picChace->width() - d), picChace->height());
        lblNoChace->resize(picNoChace->width(), lblNoChace->height());
        vewNoChace->resize(picNoChace->width(), vewNoChace->height());
        // The tracked list keeps its 100 twip inset inside the right pane.
        const int rightInner = std::max(0, picChace->width() - Twips::toPixels(100));
        lblChace->resize(rightInner, lblChace->height());
        vewChace->resize(rightInner, vewChace->height());
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void frmChace::Form_Activate()
{
    Set_MenuEnabled(true, 2);
    Set_MenuEnabled(false, 3);
    Set_MenuEnabled(true, 0);
}

void frmChace::closeEvent(QCloseEvent *event)
{
    // With a price board open, the sub-window is restored from maximized before the editor closes.
    if (Is_PriceBoardOpen())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showNormal();
    Set_MenuEnabled(false, 2);
    Forms::unload(this);
    QWidget::closeEvent(event);
}

// which is 0 for the untracked list, 1 for the tracked list and 2 for both. The result counts
// tracked rows added, so it is 0 when which is 0.
qint16 frmChace::Set_ListViews(int which, int order)
{
    const QString condition = Make_MarketWhere(cmbMarket, cmbGyou);
    QVector<TrackedRow> rows;
    QString error;
    // The chosen lists are cleared and filled even when the query fails, with whatever rows it
    // gave; the error is reported afterwards.
    const bool ok = StockMaster::trackedRows(KabuDB(), condition, order, &rows, &error);
    if (which == 0 || which == 2)
        vewNoChace->model()->removeRows(0, vewNoChace->model()->rowCount());
    if (which == 1 || which == 2)
        vewChace->model()->removeRows(0, vewChace->model()->rowCount());
    qint16 tracked = 0;
    for (const TrackedRow &r : std::as_const(rows)) {
        // Each row's chace flag decides which list it belongs to.
        if (r.chace) {
            if (which == 1 || which == 2) {
                vewChace->model()->appendRow(rowItems(r));
                ++tracked;
            }
        } else if (which == 0 || which == 2) {
            vewNoChace->model()->appendRow(rowItems(r));
        }
    }
    // A sorted list stays sorted when it is filled again.
    vewNoChace->keepSorted();
    vewChace->keepSorted();
    if (!ok)
        Vb::SystemError(QStringLiteral("Set_ListViews"), this);
    return tracked;
}

void frmChace::moveRows(ChaceList *from, ChaceList *to, bool tracking)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Rows go from last to first, so taking one out does not shift the rows still to visit.
    for (int row = from->model()->rowCount() - 1; row >= 0; --row) {
        if (!from->isRowSelected(row))
            continue;
        // Only tracking has a limit. If MaxChace is 20 and ChaceCount is already 20, the first
        // selected row stops the loop with a message, and rows moved before it stay moved.
        if (tracking && ChaceCount + 1 > MaxChace) {
            userMsgBox(QStringLiteral("追跡銘柄は最大") + QString::number(MaxChace)
                           + QStringLiteral("までしか設定できません。\r\n"
                                            "最大銘柄数を変更する場合は、ﾒﾆｭｰ【表示】→【ｵﾌﾟｼｮﾝ】で変更します。"),
                       16, QCoreApplication::applicationName());
            break;
        }
        const QString code = from->model()->item(row, 1)->text();
        // The database changes first. If that fails, the row stays where it is and the rest of the
        // selection is left alone.
        if (!StockMaster::setTracked(KabuDB(), code, tracking)) {
            Vb::SystemError(tracking ? QStringLiteral("Set_Chace") : QStringLiteral("Set_NoChace"), this);
            break;
        }
        // The moved row keeps its icon and texts, in the list's own colour.
        QList<QStandardItem *> items = from->model()->takeRow(row);
        for (QStandardItem *item : items)
            item->setData(QVariant(), Qt::ForegroundRole);
        to->model()->appendRow(items);
        // Each move adds 1 to the count when tracking and takes 1 off when releasing.
        ChaceCount = qint16(ChaceCount + (tracking ? 1 : -1));
    }
    // Only the target is sorted again; taking rows out keeps the source in its order.
    to->keepSorted();
    QApplication::restoreOverrideCursor();
}

void frmChace::Set_Chace()
{
    moveRows(vewNoChace, vewChace, true);
}

void frmChace::Set_NoChace()
{
    moveRows(vewChace, vewNoChace, false);
}

void frmChace::Delete_Code()
{
    // Any answer from the box other than 6 stops the delete.
    if (userMsgBox(QStringLiteral("選択された銘柄を削除します。よろしいですか？"), 36, QString()) != 6)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Deletes from whichever list has focus. With neither focused nothing is deleted, but both
    // lists are still refilled.
    ChaceList *list = focusedList();
    if (list) {
        for (int row = list->model()->rowCount() - 1; row >= 0; --row) {
            if (!list->isRowSelected(row))
                continue;
            if (!StockMaster::deleteStock(KabuDB(), list->model()->item(row, 1)->text())) {
                // The wait cursor is lifted while the error shows and then set again, so the
                // restore after the loop stays balanced.
                QApplication::restoreOverrideCursor();
                Vb::SystemError(QStringLiteral("Delete_Code"), this);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                break;
            }
            list->model()->removeRow(row);
            if (list == vewChace)
                --ChaceCount;
        }
    }
    QApplication::restoreOverrideCursor();
    // The refill's count is not used; ChaceCount was kept up to date by the decrements above.
    Set_ListViews(2, 1);
}

void frmChace::Get_PlaseMarket(const ChaceList *list, int row, qint16 &plase, qint16 &market) const
{
    // plase is the 1-based place of the row's exchange name in exchangeNames, or 0 when the name
    // is not found.
    const int at = int(StockMaster::exchangeNames().indexOf(cell(list, row, 3)));
    plase = qint16(at >= 0 ? at + 1 : 0);
    const QVariant fore = list->model()->item(row, 0)->data(Qt::ForegroundRole);
    const QColor colour = fore.isValid() ? fore.value<QBrush>().color() : QColor();
    // The market comes from the row colour: red 4, green 3, blue 2, anything else 1. A row moved
    // in this session has lost its colour and so gets 1.
    market = colour == red ? 4 : colour == green ? 3 : colour == blue ? 2 : 1;
}

ChaceList *frmChace::focusedList() const
{
    // focusWidget is the child that last had focus in this window, so the list stays found while a
    // toolbar button is used.
    const QWidget *focus = focusWidget();
    if (vewNoChace->hasListFocus(focus))
        return vewNoChace;
    if (vewChace->hasListFocus(focus))
        return vewChace;
    return nullptr;
}

QList<int> frmChace::selectedRows(const ChaceList *list) const
{
    // Rows come in ascending order; a null list gives none.
    QList<int> rows;
    if (!list)
        return rows;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->isRowSelected(row))
            rows << row;
    return rows;
}

QString frmChace::cell(const ChaceList *list, int row, int column) const
{
    const QStandardItem *item = list->model()->item(row, column);
    // A missing cell gives an empty string.
    return item ? item->text() : QString();
}

// Panel 3 shows the code and name while act runs, then gets back the text it had before.
void frmChace::withStatus(const QString &code, const QString &name, const std::function<void()> &act)
{
    MdiWorkspace *frame = MdiWorkspace::existing();
    const QString kept = frame ? frame->panelText(3) : QString();
    if (frame)
        frame->setPanelText(3, code + name + QStringLiteral("を読み込んでいます"));
    act();
    if (frame)
        frame->setPanelText(3, kept);
}

void frmChace::mnuFUpdate_Click()
{
    Set_ListViews(2, 1);
}

void frmChace::mnuPHP_Click()
{
    // Opens one home page per selected row. FormCount goes up before each, so every form opened
    // gets a new number.
    const ChaceList *list = focusedList();
    for (int row : selectedRows(list)) {
        const QString code = cell(list, row, 1), name = cell(list, row, 0), address = cell(list, row, 2);
        withStatus(code, name, [&] {
            FormCount += 1;
            RegisterOpeners::homePage(FormCount, name, code, address);
        });
    }
}

void frmChace::mnuPPrice_Click()
{
    const ChaceList *list = focusedList();
    for (int row : selectedRows(list)) {
        const QString code = cell(list, row, 1), name = cell(list, row, 0), address = cell(list, row, 2);
        withStatus(code, name, [&] {
            qint16 plase = 0, market = 0;
            Get_PlaseMarket(list, row, plase, market);
            FormCount += 1;
            // A target high or low cell that does not convert to a number gives 0.
            RegisterOpeners::priceBoard(FormCount, name, code, address, Vb::CLng(cell(list, row, 5)).value_or(0),
                                        Vb::CLng(cell(list, row, 6)).value_or(0), plase, market);
        });
    }
}

void frmChace::mnuPzaraba_Click()
{
    const ChaceList *list = focusedList();
    for (int row : selectedRows(list))
        RegisterOpeners::zaraba(cell(list, row, 1), cell(list, row, 0));
}

void frmChace::mnuVChart_Click()
{
    const ChaceList *list = focusedList();
    for (int row : selectedRows(list))
        RegisterOpeners::chart(cell(list, row, 1), cell(list, row, 0));
}

// Stops at the first row whose browser fails to start, with one message; pages for the rows before
// it are already open.
void frmChace::mnuVNnavigator_Click()
{
    const ChaceList *list = focusedList();
    for (int row : selectedRows(list)) {
        bool started = false;
        withStatus(cell(list, row, 1), cell(list, row, 0), [&] {
            // The address goes to the browser as one argument, never through a shell.
            started = !IsSpace(NetscapePath) && QProcess::startDetached(NetscapePath, {cell(list, row, 2)});
        });
        if (!started) {
            userMsgBox(QStringLiteral("ネットスケープでの表示に失敗しました。"), 48, QStringLiteral("エラー"));
            return;
        }
    }
}

void frmChace::mnuPload_Click()
{
    const ChaceList *list = focusedList();
    const QList<int> rows = selectedRows(list);
    // Only the first selected row is used; its code goes to the form through EditSCode before the
    // form is shown.
    if (rows.isEmpty())
        return;
    EditSCode = cell(list, rows.first(), 1);
    frmSaveURL::showModal();
}

void frmChace::ColumnClick(ChaceList *list, int column)
{
    // Each list keeps its own flags, indexed by column + 1, so columns 0 to 6 use entries 1 to 7.
    bool *flags = list == vewChace ? ChaceSortDesc : NoChaceSortDesc;
    const int header = column + 1;
    if (header < 0 || header > 7)
        return;
    // A false flag sorts descending and then flips to true, so repeated clicks on a column
    // alternate the order.
    list->sortBy(column, flags[header] ? Qt::AscendingOrder : Qt::DescendingOrder);
    flags[header] = !flags[header];
}

void frmChace::setViews(ChaceList::View view)
{
    // Both lists always show the same display mode.
    vewNoChace->setView(view);
    vewChace->setView(view);
}
