#include "frmpricelist.h"

#include "basfunction.h"
#include "basfunctionui.h"
#include "baspublic.h"
#include "forms.h"
#include "frmpsearch.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "menuenabled.h"
#include "msgbox.h"
#include "pricegrid.h"
#include "settingsvalues.h"
#include "twips.h"
#include "usermsgbox.h"
#include "vbcolorui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>


namespace {

QPointer<frmPriceList> g_list;

QRect twips(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QComboBox *selector(const char *name, QWidget *parent, const QRect &place)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    c->setGeometry(place);
    return c;
}

// The hourglass over the whole program while a command runs.
struct Hourglass
{
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

const char *const kListEntries[] = {"mnuCSortName", "mnuCSortRitu", "mnuCSortScode", "mnuCSortStock",
                                    "mnuCExcel",    "mnuCSave",     "mnuCFind"};

// The style's icons are read from their files once, not at every opening.
QIcon standardIcon(QStyle *style, QStyle::StandardPixmap which)
{
    static QHash<QStyle::StandardPixmap, QIcon> icons;
    auto it = icons.constFind(which);
    if (it == icons.constEnd())
        it = icons.insert(which, style->standardIcon(which));
    return *it;
}

void enableFrameEntry(const char *name, bool on)
{
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        if (QAction *a = frame->menuEntry(QLatin1String(name)))
            a->setEnabled(on);
}

// The value of a column that shows a whole number of yen or shares; none
// for the rate and the texts.
const QVariant *wholeNumberCell(const PriceRow &row, int col)
{
    // Columns 0 to 13: code, name, market, open, high, low, close, change,
    // rate, volume, year's high, its date, year's low, its date.
    static constexpr QVariant PriceRow::*const kColumns[14] = {
        nullptr, nullptr, nullptr, &PriceRow::stt, &PriceRow::hi, &PriceRow::low, &PriceRow::end,
        nullptr, nullptr, &PriceRow::stock, &PriceRow::yhi, nullptr, &PriceRow::yli, nullptr};
    return col >= 0 && col < 14 && kColumns[col] ? &(row.*kColumns[col]) : nullptr;
}

// The text of a text column as it is held in the row, without a copy; none
// where the shown text is made from the value (the market's label, a date
// without a value).
std::optional<QStringView> heldText(const PriceRow &row, int col)
{
    auto held = [](const QVariant &v) -> std::optional<QStringView> {
        if (v.isNull() || v.typeId() != QMetaType::QString)
            return std::nullopt;
        return QStringView(*static_cast<const QString *>(v.constData()));
    };
    switch (col) {
    case 0:
        return QStringView(row.scode);
    case 1:
        return held(row.name);
    case 7:
        return held(row.yes);
    case 11:
        return held(row.yhmd);
    case 13:
        return held(row.ylmd);
    default:
        return std::nullopt;
    }
}

} // namespace

frmPriceList *frmPriceList::open()
{
    Hourglass wait;
    if (g_list)
        return g_list;
    auto *list = new frmPriceList;
    g_list = list;
    if (MdiWorkspace *frame = MdiWorkspace::existing()) {
        frame->showChild(list);
    } else {
        list->show();
        list->Form_Activate();
    }
    return list;
}

frmPriceList *frmPriceList::existing()
{
    return g_list;
}

frmPriceList::frmPriceList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPriceList"));
    Forms::load(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("株価一覧"));

    // The toolbar's buttons with its two panels beside them. A toolbar folds
    // what does not fit behind its extension button, so the panels stand on a
    // strip of their own next to the buttons.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Toolbar1Strip"));
    strip->setFixedHeight(Twips::toPixels(360) + 4);
    Toolbar1 = new QToolBar(strip);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setFixedHeight(Twips::toPixels(360) + 4);
    struct Button
    {
        const char *key;
        const char *tip;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"SCode", "銘柄コード順に表示", QStyle::SP_FileDialogListView},
        {"Name", "銘柄名順に表示", QStyle::SP_FileDialogDetailedView},
        {"Yes", "前日比順に表示", QStyle::SP_ArrowUp},
        {"Stock", "出来高順に表示", QStyle::SP_ArrowDown},
        {"Ritu", "値上がり率順に表示", QStyle::SP_ArrowRight},
        {nullptr, nullptr, QStyle::SP_CustomBase},
        {"Excel", "エクセルに出力", QStyle::SP_DialogSaveButton},
        {"Find", "株価一覧の検索", QStyle::SP_FileDialogContentsView},
    };
    for (const Button &b : buttons) {
        if (!b.key) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction *a = Toolbar1->addAction(standardIcon(style(), b.icon), QString::fromUtf8(b.tip));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString key = QLatin1String(b.key);
        connect(a, &QAction::triggered, this, [this, key] { toolbarClick(key); });
    }

    // The selectors keep their order and places; where a text is wider here
    // than its place, the selector grows rather than cut it.
    Picture1 = new QWidget(strip);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setMinimumSize(Twips::toPixels(7515), Twips::toPixels(375));
    auto *row = new QHBoxLayout(Picture1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto addSelector = [this, row](const QString &text, const char *name, int width) {
        auto *l = new QLabel(text, Picture1);
        row->addWidget(l);
        QComboBox *c = selector(name, Picture1, twips(0, 0, width, 300));
        c->setMinimumWidth(Twips::toPixels(width));
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        row->addWidget(c);
        return c;
    };
    cmbYMD = addSelector(QStringLiteral("日付"), "cmbYMD", 1335);
    cmbMarket = addSelector(QStringLiteral("市場"), "cmbMarket", 1575);
    cmbItem = addSelector(QStringLiteral("項目"), "cmbItem", 1275);
    cmbSort = addSelector(QStringLiteral("並び順"), "cmbSort", 795);
    cmdRefresh = new QPushButton(QStringLiteral("再表示"), Picture1);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh->setMinimumWidth(Twips::toPixels(735));
    row->addWidget(cmdRefresh);

    Picture2 = new QWidget(strip);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFixedSize(Twips::toPixels(1275), Twips::toPixels(315));
    lblGyou = new QLabel(Picture2);
    lblGyou->setObjectName(QStringLiteral("lblGyou"));
    lblGyou->setGeometry(twips(60, 30, 1155, 255));

    fgrPriceList = new PriceGrid(this);
    fgrPriceList->setObjectName(QStringLiteral("fgrPriceList"));
    fgrPriceList->setMinimumHeight(Twips::toPixels(2000));
    fgrPriceList->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(fgrPriceList, 1);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        Hourglass wait;
        SetPriceList();
    });
    connect(fgrPriceList, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (row < 0 || col < 0)
            return;
        lblGyou->setText(QStringLiteral("%1行%2列").arg(row + 1).arg(col + 1));
    });
    connect(fgrPriceList, &QWidget::customContextMenuRequested, this, &frmPriceList::showContextMenu);

    resize(Twips::toPixels(9750), Twips::toPixels(6015));
    Form_Load();
}

frmPriceList::~frmPriceList()
{
    if (g_list == this)
        g_list = nullptr;
    Forms::unload(this);
}

void frmPriceList::Form_Load()
{
    Hourglass wait;
    m_lastWidth = 9870;
    m_lastHeight = 6420;
    SetComboList();
    placeToolbarPanels();
    if (Get_MaxPriceDate() == noPriceDate()) {
        userMsgBox(QStringLiteral("表示するデータがありません。株価取込を実行してください。"), 48);
        fgrPriceList->setColumnCount(14);
        fgrPriceList->setHorizontalHeaderLabels(PriceListData::headerText().split(QLatin1Char('|')));
    } else {
        SetPriceList();
    }
    // The caption keeps the day shown at load.
    setWindowTitle(windowTitle() + QLatin1Char('-') + cmbYMD->currentText());
    enableFrameEntry("mnuCList", false);
}

void frmPriceList::placeToolbarPanels()
{
    QWidget *strip = Toolbar1->parentWidget();
    Toolbar1->adjustSize();
    Toolbar1->move(0, 0);
    Picture1->resize(Picture1->sizeHint().expandedTo(Picture1->minimumSize()));
    Picture1->move(qMax(Toolbar1->width(), Twips::toPixels(2340)), (strip->height() - Picture1->height()) / 2);
    Picture2->move(Picture1->geometry().right() + 1, (strip->height() - Picture2->height()) / 2);
    // Wide enough that the selectors and the refresh button are seen whole
    // with the fonts here; the row position panel may lie beyond the edge.
    // The frame's child window takes this size as its outer one: its border
    // comes off it.
    const int need = Picture1->geometry().right() + 1 + Twips::toPixels(9870 - 9750);
    if (width() < need)
        resize(need, height());
}

void frmPriceList::SetComboList()
{
    cmbItem->clear();
    cmbItem->addItems({QStringLiteral("銘柄コード"), QStringLiteral("銘柄名"), QStringLiteral("始値"),
                       QStringLiteral("高値"), QStringLiteral("安値"), QStringLiteral("終値"),
                       QStringLiteral("前日比"), QStringLiteral("値上がり率"), QStringLiteral("出来高")});
    cmbItem->setCurrentIndex(0);
    cmbSort->clear();
    cmbSort->addItems({QStringLiteral("昇順"), QStringLiteral("降順")});
    cmbSort->setCurrentIndex(0);
    cmbMarket->clear();
    cmbMarket->addItems({QStringLiteral("全部"), QStringLiteral("1部"), QStringLiteral("2部/ﾏｻﾞｰｽ"),
                         QStringLiteral("ﾅｽﾀﾞｯｸ"), QStringLiteral("店頭")});
    // A market outside the list leaves none selected, which lists every market.
    cmbMarket->setCurrentIndex(PriceList >= 0 && PriceList <= 4 ? PriceList : -1);
    cmbYMD->clear();
    // The days of the table that holds the latest registered day: this
    // year's, or last year's until the new year's first close is imported.
    Get_MaxPriceDate(&m_year);
    for (const QDate &d : PriceListData::days(KabuDB(), m_year))
        cmbYMD->addItem(d.toString(QStringLiteral("yyyy/MM/dd")), d);
    if (cmbYMD->count() > 0)
        cmbYMD->setCurrentIndex(0);
}

PriceListData::Selection frmPriceList::selection() const
{
    PriceListData::Selection s;
    s.year = m_year;
    s.day = cmbYMD->currentData().toDate();
    s.market = cmbMarket->currentIndex();
    s.item = cmbItem->currentIndex();
    s.direction = cmbSort->currentIndex();
    return s;
}

QString frmPriceList::CreateSQL() const
{
    return PriceListData::statement(selection());
}

void frmPriceList::SetPriceList()
{
    PriceGrid *g = fgrPriceList;
    g->setRedraw(false);
    g->clearCellSource();
    // Another day lists the same stocks: the grid keeps its rows when their
    // count is unchanged, and only its cells go.
    const int before = g->rowCount();
    g->clearContents();
    g->setColumnCount(14);
    const QStringList header = PriceListData::headerText().split(QLatin1Char('|'));
    g->setHorizontalHeaderLabels(header);
    const QFontMetrics fm(g->horizontalHeader()->font());
    QList<int> widths;
    for (int c = 0; c < header.size(); ++c) {
        widths << fm.horizontalAdvance(header.at(c)) + 12;
        g->setColumnWidth(c, widths.last());
    }
    // Day after day into the same memory.
    if (!PriceListData::readRows(KabuDB(), selection(), m_rows)) {
        m_rows.clear();
        g->setRowCount(0);
        g->setRedraw(true);
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        Vb::SystemError(QStringLiteral("SetPriceList"), this);
        QApplication::restoreOverrideCursor();
        return;
    }
    const int count = int(m_rows.size());
    if (count != before) {
        g->setRowCount(0);
        g->setRowCount(count);
    }
    // The cells are made as they are shown, from the rows kept here.
    const QPalette pal = g->palette();
    g->setCellSource(
        count,
        [this, pal](int r, int c) {
            const PriceRow &row = m_rows.at(r);
            auto *item = new QTableWidgetItem(PriceListData::cellText(row, c));
            if (c >= 3 && c != 11 && c != 13)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const PriceListData::Mark m = PriceListData::mark(row, c);
            if (m.back >= 0)
                item->setBackground(VbColor::toQColor(m.back, pal));
            if (m.fore >= 0)
                item->setForeground(VbColor::toQColor(m.fore, pal));
            return item;
        },
        [this](int r, int c) { return PriceListData::cellText(m_rows.at(r), c); });

    // A column is as wide as its header says, or wider where a cell would be
    // cut. A text is no wider than as many of its widest characters: only a
    // text that might pass the width so far is laid out, each text once.
    const QFontMetrics cells(g->font());
    const int widestChar = cells.horizontalAdvance(QChar(0x3000)) + 1;
    // Numbers, signs and separators at their own advances (they do not
    // grow when set together); any other character as a full-width one.
    int advance[128] = {};
    for (char ch : QByteArrayView("0123456789+-./,"))
        advance[int(ch)] = cells.horizontalAdvance(QLatin1Char(ch));
    auto most = [&](auto text) {
        int sum = 0;
        for (auto ch : text) {
            const char16_t u = QChar(ch).unicode();
            if (u >= 128 || advance[u] == 0)
                return int(text.size()) * widestChar;
            sum += advance[u];
        }
        return sum;
    };
    // The widths laid out stay known from one day to the next while the
    // grid's font is the same.
    if (m_laidOutFont != g->font() || m_laidOut.size() > 100000) {
        m_laidOut.clear();
        m_laidOutFont = g->font();
    }
    auto fit = [&](int c, int bound, auto text) {
        if (bound + 12 <= widths[c])
            return;
        const QString t = QAnyStringView(text).toString();
        auto it = m_laidOut.constFind(t);
        if (it == m_laidOut.constEnd())
            it = m_laidOut.insert(t, cells.horizontalAdvance(t) + 12);
        widths[c] = qMax(widths[c], *it);
    };
    // A whole number of as many digits as a column holds, with a minus, fits
    // without its text being written: below the column's limit it is passed.
    int digit = 0;
    for (char ch : QByteArrayView("0123456789"))
        digit = qMax(digit, advance[int(ch)]);
    qint64 limit[14] = {};
    auto setLimit = [&](int c) {
        const int digits = (widths[c] - 12 - advance[int('-')]) / qMax(1, digit);
        limit[c] = 0;
        if (digits >= 1) {
            limit[c] = 1;
            for (int i = 0; i < qMin(digits, 18); ++i)
                limit[c] *= 10;
        }
    };
    for (int c = 0; c < 14; ++c)
        setLimit(c);
    auto fits = [&](const QVariant &v, int c) {
        if (v.typeId() == QMetaType::LongLong) {
            const qint64 x = *static_cast<const qlonglong *>(v.constData());
            return x > -limit[c] && x < limit[c];
        }
        return v.isNull() && limit[c] > 1;
    };
    char buf[32];
    for (const PriceRow &row : std::as_const(m_rows)) {
        for (int c = 0; c < 14; ++c) {
            if (const QVariant *v = wholeNumberCell(row, c); v && fits(*v, c))
                continue;
            const int before = widths[c];
            const int n = PriceListData::numberCell(row, c, buf);
            if (n < 0) {
                if (const std::optional<QStringView> held = heldText(row, c)) {
                    fit(c, most(*held), *held);
                    if (widths[c] != before)
                        setLimit(c);
                    continue;
                }
                const QString text = PriceListData::cellText(row, c);
                fit(c, most(QStringView(text)), text);
            } else {
                const QLatin1StringView text(buf, n);
                fit(c, most(text), text);
            }
            if (widths[c] != before)
                setLimit(c);
        }
    }
    for (int c = 0; c < 14; ++c)
        g->setColumnWidth(c, widths[c]);
    if (count > 0) {
        g->setTopRow(1);
        g->setCell(1, 0);
    }
    g->setRedraw(true);
}

void frmPriceList::KillFile(const QString &path)
{
    QFile::remove(path);
}

void frmPriceList::setCaptions(const char *entry, const QString &key, const QString &text)
{
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        if (QAction *a = frame->menuEntry(QLatin1String(entry)))
            a->setText(text);
    if (QAction *button = Toolbar1->findChild<QAction *>(key))
        button->setToolTip(text);
}

void frmPriceList::sortBy(int item, int &toggle, bool flipFirst, const char *entry, const QString &key,
                          const QString &captionNowOne, const QString &captionNowZero, bool captions)
{
    std::optional<Hourglass> wait;
    if (captions)
        wait.emplace();
    cmbItem->setCurrentIndex(item);
    if (flipFirst) {
        toggle = toggle == 0 ? 1 : 0;
        cmbSort->setCurrentIndex(toggle);
    } else {
        cmbSort->setCurrentIndex(toggle);
        toggle = toggle == 0 ? 1 : 0;
    }
    SetPriceList();
    if (captions)
        setCaptions(entry, key, toggle == 1 ? captionNowOne : captionNowZero);
}

void frmPriceList::SortSCode()
{
    sortBy(0, m_sortSCode, false, "mnuCSortScode", QStringLiteral("SCode"), QStringLiteral("銘柄コード降順に表示"),
           QStringLiteral("銘柄コード順に表示"), true);
}

void frmPriceList::SortName()
{
    sortBy(1, m_sortName, false, "mnuCSortName", QStringLiteral("Name"), QStringLiteral("銘柄名降順に表示"),
           QStringLiteral("銘柄名順に表示"), true);
}

void frmPriceList::SortStock()
{
    sortBy(8, m_sortStock, true, "mnuCSortStock", QStringLiteral("Stock"), QStringLiteral("出来高降順に表示"),
           QStringLiteral("出来高順に表示"), true);
}

void frmPriceList::SortRitu()
{
    sortBy(7, m_sortRitu, true, "mnuCSortRitu", QStringLiteral("Ritu"), QStringLiteral("値下がり率順に表示"),
           QStringLiteral("値上がり率順に表示"), true);
}

void frmPriceList::SortYes()
{
    sortBy(6, m_sortYes, true, nullptr, QString(), QString(), QString(), false);
}

void frmPriceList::OpenSaveData()
{
    if (fgrPriceList->Row() <= 0 || fgrPriceList->rowCount() == 0)
        return;
    fgrPriceList->setCol(0);
    EditSCode = fgrPriceList->Text();
    if (recordEditor)
        recordEditor(EditSCode);
}

void frmPriceList::Output_Excel()
{
    std::optional<Hourglass> wait(std::in_place);
    const PriceListData::Selection s = selection();
    QString error, fileError;
    // The documents folder stands in for the root of a drive, which always
    // exists: the user may not have made it yet.
    if (IsSpace(ExcelSetting.Directory))
        QDir().mkpath(PriceListData::outputFolder());
    if (!s.day.isValid()
        || !PriceListData::writeDayFile(KabuDB(), s, PriceListData::outputPath(s.day), &error, &fileError)) {
        // The pointer is normal again for the report. A file that could not
        // be written is named, with why; the file there stays as it was.
        wait.reset();
        if (fileError.isEmpty())
            Vb::SystemError(QStringLiteral("Output_Excel"), this);
        else
            Vb::MsgBox(QStringLiteral("Output_Excel\n") + fileError, 16, QStringLiteral("System Error"), this);
        return;
    }
    // The folder is shown in the desktop's file manager, never through a shell command.
    if (ExcelSetting.Shell == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(PriceListData::outputFolder()));
}

void frmPriceList::toolbarClick(const QString &key)
{
    if (key == QLatin1String("SCode"))
        SortSCode();
    else if (key == QLatin1String("Name"))
        SortName();
    else if (key == QLatin1String("Yes"))
        SortYes();
    else if (key == QLatin1String("Stock"))
        SortStock();
    else if (key == QLatin1String("Ritu"))
        SortRitu();
    else if (key == QLatin1String("Excel"))
        Output_Excel();
    else if (key == QLatin1String("Find"))
        frmPSearch::showModal(this);
}

void frmPriceList::showContextMenu()
{
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        if (QMenu *m = frame->menu(QStringLiteral("mnuC")))
            m->popup(QCursor::pos());
}

void frmPriceList::Form_Activate()
{
    Set_MenuEnabled(true, 2);
    Set_MenuEnabled(false, 3);
    Set_MenuEnabled(false, 0);
    for (const char *e : kListEntries)
        enableFrameEntry(e, true);
}

void frmPriceList::Form_Deactivate()
{
    Set_MenuEnabled(false, 2);
    for (const char *e : kListEntries)
        enableFrameEntry(e, false);
}

void frmPriceList::closeEvent(QCloseEvent *event)
{
    if (Is_PriceBoardOpen()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showNormal();
        else
            showNormal();
    }
    Form_Deactivate();
    enableFrameEntry("mnuCList", true);
    if (g_list == this)
        g_list = nullptr;
    Forms::unload(this);
    event->accept();
}

void frmPriceList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grid follows the window through the layout, never below 2000 twips high.
    const QWidget *outer = parentWidget() ? parentWidget() : this;
    m_lastWidth = Twips::fromPixels(outer->width());
    m_lastHeight = Twips::fromPixels(outer->height());
}
