#include "frmchart.h"

#include "basfunctionui.h"
#include "chartdraw.h"
#include "clock.h"
#include "forms.h"
#include "frmaddavg.h"
#include "kabudb.h"
#include "mdiworkspace.h"
#include "menuenabled.h"
#include "picturebox.h"
#include "settingsvalues.h"
#include "twips.h"
#include "vbfont.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>

namespace {

// The window's frame around its client area, in twips: the designed sizes are
// those of the whole window.
constexpr qint32 kBorderWidth = 120;
constexpr qint32 kBorderHeight = 400;
constexpr qint32 kDesignWidth = 8475;
constexpr qint32 kDesignHeight = 7015;
// The strip under the toolbar, and the room between its labels and the hint.
constexpr qint32 kStripHeight = 255;
constexpr int kHintGap = 16;

struct Hourglass
{
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

const char *const kChartEntries[] = {"mnuCPrint", "mnuCShihyou", "mnuCp_stock", "mnuCwatch"};

void enableChartEntries(bool on)
{
    if (MdiWorkspace *frame = MdiWorkspace::existing())
        for (const char *name : kChartEntries)
            if (QAction *a = frame->menuEntry(QLatin1String(name)))
                a->setEnabled(on);
}

QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

frmChart::frmChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChart"));
    setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    Forms::load(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    struct Button
    {
        const char *key;
        const char *tip;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"Prev", "前の銘柄", QStyle::SP_ArrowLeft},
        {"Next", "次の銘柄", QStyle::SP_ArrowRight},
        {"Price_stock", "価格帯別出来高", QStyle::SP_FileDialogListView},
        {"Shihyou", "各種指標の表示", QStyle::SP_FileDialogDetailedView},
        {"Gwatch", "逆ウォッチ曲線", QStyle::SP_BrowserReload},
        {"Print", "テクニカルチャート印刷", QStyle::SP_DialogSaveButton},
        {"Addavg", "移動平均線追加", QStyle::SP_FileDialogNewFolder},
    };
    for (const Button &b : buttons) {
        QAction *a = Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.tip));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString key = QLatin1String(b.key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    // The lists stand on the toolbar after its buttons, or under them where
    // a narrow window has no room for them there (see fitTexts).
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto *row2 = new QHBoxLayout(Picture2);
    row2->setContentsMargins(2, 0, 0, 0);
    row2->setSpacing(2);
    chkChase = new QCheckBox(QStringLiteral("追跡銘柄"));
    chkChase->setObjectName(QStringLiteral("chkChase"));
    cmbKind = new QComboBox;
    cmbKind->setObjectName(QStringLiteral("cmbKind"));
    cmbKikan = new QComboBox;
    cmbKikan->setObjectName(QStringLiteral("cmbKikan"));
    cmbTec = new QComboBox;
    cmbTec->setObjectName(QStringLiteral("cmbTec"));
    for (QWidget *w : {static_cast<QWidget *>(chkChase), static_cast<QWidget *>(cmbKind),
                       static_cast<QWidget *>(cmbKikan), static_cast<QWidget *>(cmbTec)}) {
        w->setFocusPolicy(Qt::ClickFocus);
        row2->addWidget(w);
    }
    row2->addStretch();

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *row1 = new QHBoxLayout(Picture1);
    row1->setContentsMargins(4, 0, 4, 0);
    row1->setSpacing(8);
    lblMarket = label("lblMarket", QStringLiteral("市場"), Picture1);
    lblGyou = label("lblGyou", QStringLiteral("業種"), Picture1);
    lblSCode = label("lblSCode", QStringLiteral("コード"), Picture1);
    lblName = label("lblName", QStringLiteral("名前"), Picture1);
    lblFrom = label("lblFrom", QString(), Picture1);
    auto *tilde = label("Label1", QStringLiteral("～"), Picture1);
    lblTo = label("lblTo", QString(), Picture1);
    lblHint = label("lblHint", QStringLiteral("ﾏｳｽを移動すると値段を確認できます。ｸﾘｯｸするとﾗｲﾝが表示されます。"),
                    Picture1);
    for (QLabel *l : {lblMarket, lblGyou, lblSCode, lblName, lblFrom, tilde, lblTo})
        row1->addWidget(l);
    row1->addStretch(1);
    // The hint stands after the labels when the strip has room for it, else
    // on a line of its own under them (wrapped where even that is too
    // narrow); the strip grows to hold it. It keeps the window's size.
    lblHint->setWordWrap(true);
    // The period's dates take a date's room before they are first written, so
    // the strip is laid out once for the texts it will show.
    // The proportional face gives its digits different widths: the room is
    // that of the widest date.
    for (QLabel *l : {lblFrom, lblTo}) {
        int widest = 0;
        for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1)) {
            const QString date = QString(4, digit) + u'/' + QString(2, digit) + u'/' + QString(2, digit);
            widest = qMax(widest, l->fontMetrics().boundingRect(date).width());
        }
        l->setMinimumWidth(widest + l->contentsMargins().left() + l->contentsMargins().right() + 1);
    }

    using Mode = ChartCanvas::ScaleMode;
    pctMainChart = new PictureBox(QStringLiteral("pctMainChart"), Mode::Pixels, this);
    pctMainChartScale = new PictureBox(QStringLiteral("pctMainChartScale"), Mode::Twips, this);
    pctMade = new PictureBox(QStringLiteral("pctMade"), Mode::Twips, this);
    pctMadeScale = new PictureBox(QStringLiteral("pctMadeScale"), Mode::Twips, this);
    pctSubChart = new PictureBox(QStringLiteral("pctSubChart"), Mode::Twips, this);
    pctSubChartScale = new PictureBox(QStringLiteral("pctSubChartScale"), Mode::Twips, this);
    picData = new PictureBox(QStringLiteral("picData"), Mode::Pixels, pctMainChart);
    picData->setGeometry(TwipsRect::toPixels(120, 180, 2415, 3495));
    picScale = new QWidget(pctMainChart);
    picScale->setObjectName(QStringLiteral("picScale"));
    picScale->hide();
    picShihyou = new PictureBox(QStringLiteral("picShihyou"), Mode::Twips, this);
    picShihyou->hide();
    picG_Watch = new PictureBox(QStringLiteral("picG_Watch"), Mode::Twips, picShihyou);
    // The panes start in the chart's back colour, so a stock without rows
    // shows empty panes of that colour.
    for (PictureBox *p : {pctMainChart, pctMainChartScale, pctMade, pctMadeScale, pctSubChart, pctSubChartScale})
        p->canvas().setBackColor(ChartSetting.Cback);

    for (QWidget *c : {static_cast<QWidget *>(cmbKind), static_cast<QWidget *>(cmbKikan),
                       static_cast<QWidget *>(cmbTec), static_cast<QWidget *>(chkChase)})
        c->installEventFilter(this);
    // A list is as wide as the entry it shows, and opens as wide as its
    // longest entry: each shows whole without the bar taking room for the
    // longest of every list.
    for (QComboBox *c : {cmbKind, cmbKikan, cmbTec})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] {
            fitList(c);
            if (!Loaded)
                return;
            // A longer entry may move the lists under the buttons (or back):
            // the panes take the strip's new place once the change is drawn.
            const int strip = Picture1->geometry().bottom();
            fitTexts();
            if (Picture1->geometry().bottom() != strip)
                QTimer::singleShot(0, this, [this] { Form_Resize(); });
        });
    connect(cmbKikan, &QComboBox::currentIndexChanged, this, [this] { cmbKikan_Click(); });
    connect(cmbKind, &QComboBox::currentIndexChanged, this, [this] { cmbKind_Click(); });
    connect(cmbTec, &QComboBox::currentIndexChanged, this, [this] { cmbTec_Click(); });
    connect(chkChase, &QCheckBox::clicked, this, [this] {
        // The tracked flag belongs to navigation, which updates it.
    });

    resize(Twips::toPixels(kDesignWidth - kBorderWidth), Twips::toPixels(kDesignHeight - kBorderHeight));
    layoutPanes();
    setupLater();
}

frmChart::~frmChart()
{
    Forms::unload(this);
}

int frmChart::kindIndex() const
{
    return cmbKind->currentIndex();
}

QString frmChart::periodText() const
{
    return cmbKikan->currentIndex() < 0 ? QString() : cmbKikan->currentText();
}

// --- Load, activation, keys, resize, unload ------------------------------

void frmChart::Form_Load()
{
    if (Loaded)
        return;
    Loaded = true;
    Hourglass wait;
    lblSCode->setText(SCODE);
    lblName->setText(SName);
    setWindowTitle(SCODE + SName);
    // The strip's texts are known now: lay out for them before the first drawing.
    layoutPanes();
    showStoredChase();
    CodeIndex = -1;
    Chart.AddAvgList.clear();
    Chart.AddAvgList.resize(1);
    Chart.AddAvgList[0].Values.resize(1);
    LastHeight = kDesignHeight;
    LastWidth = kDesignWidth;
    InitChart(1);
    CrystalPicture();
    Set_Guid();
}

void frmChart::showEvent(QShowEvent *event)
{
    if (!Loaded)
        Form_Load();
    QWidget::showEvent(event);
    // The toolbar is laid out once shown: its lists fit then.
    QTimer::singleShot(0, this, [this] {
        const int strip = Picture1->geometry().bottom();
        fitTexts();
        if (Picture1->geometry().bottom() != strip)
            Loaded ? Form_Resize() : layoutPanes();
    });
}

void frmChart::Form_Activate()
{
    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(false, 3);
    Set_MenuEnabled(false, 0);
    enableChartEntries(true);
}

void frmChart::Form_Deactivate()
{
    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(true, 3);
    Set_MenuEnabled(true, 0);
    enableChartEntries(false);
}

void frmChart::Form_KeyDown(int keyCode, int)
{
    if (keyCode == 39 || keyCode == 34)
        GoSCode(true);
    else if (keyCode == 37 || keyCode == 33)
        GoSCode(false);
}

namespace {
// The runtime's key code of a key press (0 for keys the window ignores).
int vbKeyCode(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Right: return 39;
    case Qt::Key_Left: return 37;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_PageUp: return 33;
    default: return 0;
    }
}
}

void frmChart::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(vbKeyCode(event), 0);
    event->accept();
}

bool frmChart::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees every key before its lists, and no key reaches them.
    if (event->type() == QEvent::KeyPress &&
        (watched == cmbKind || watched == cmbKikan || watched == cmbTec || watched == chkChase)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = vbKeyCode(key);
        // The tracked-stock button still takes the space bar.
        if (watched == chkChase && code == 0)
            return false;
        Form_KeyDown(code, 0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (Loaded)
        Form_Resize();
    else
        layoutPanes();
}

void frmChart::layoutPanes()
{
    const qint32 w = Twips::fromPixels(width()) + kBorderWidth;
    const qint32 h = Twips::fromPixels(height()) + kBorderHeight;
    // The open fundamentals panel stands right of the panes, in room of its own.
    const qint32 dw = w - kDesignWidth - ShihyouRoom, dh = h - kDesignHeight;
    fitTexts();
    // A strip moved down under the lists or grown for the hint pushes the
    // price pane's top down.
    const qint32 grown = Twips::fromPixels(
        std::max(0, Picture1->geometry().bottom() + 1 - Twips::toPixels(390 + kStripHeight)));
    auto place = [](PictureBox *c, qint32 left, qint32 top, qint32 cw, qint32 ch) {
        c->setGeometry(TwipsRect::toPixels(left, top, std::max(cw, 15), std::max(ch, 0)));
        // The picture takes the new size now, not when a resize event comes
        // (a hidden or just maximised window gets that later): the redraw
        // that follows draws at this size.
        c->canvas().resize(c->size());
    };
    place(pctMainChart, 960, 660 + grown, 7395 + dw, 4035 + dh - grown);
    place(pctMainChartScale, 0, 660 + grown, 975, 4035 + dh - grown);
    place(pctMade, 960, 4680 + dh, 7395 + dw, 975);
    place(pctMadeScale, 0, 4680 + dh, 975, 975);
    place(pctSubChart, 960, 5640 + dh, 7395 + dw, 975);
    place(pctSubChartScale, 0, 5640 + dh, 975, 975);
    place(picShihyou, 8400 + dw, 660 + grown, 2955, 5955 + dh - grown);
    fitReadOutPanel();
}

void frmChart::fitReadOutPanel()
{
    // The read-out panel floats over the price pane; what would reach below
    // the pane's bottom is cut by the pane, so the panel ends there (and
    // takes its designed height again where the pane has the room).
    if (!picData)
        return;
    const int designed = Twips::toPixels(3495);
    const int room = pctMainChart->height() - picData->y();
    const int height = std::clamp(room, std::min(designed, Twips::toPixels(255)), designed);
    if (height != picData->height()) {
        picData->resize(picData->width(), height);
        picData->canvas().resize(picData->size());
    }
    // The drag handle lies over the panel inside a margin of 60 twips.
    if (Image1)
        Image1->resize(picData->width() - Twips::toPixels(120), std::max(0, picData->height() - Twips::toPixels(120)));
}

void frmChart::fitList(QComboBox *list)
{
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(list->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(list);
    auto boxFor = [&](int text) {
        return list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, fm.height()), list).width();
    };
    list->setFixedWidth(boxFor(fm.horizontalAdvance(list->currentText()) + 4));
    list->view()->setMinimumWidth(boxFor(widest + 4));
}

void frmChart::fitTexts()
{
    // The toolbar's buttons, then its lists beside them when the window has
    // room for them there, else on a row of their own under the buttons.
    const int bar = Twips::toPixels(360) + 4;
    Toolbar1->setGeometry(0, 0, width(), bar);
    for (QComboBox *c : {cmbKind, cmbKikan, cmbTec})
        fitList(c);
    Picture2->layout()->activate();
    const int buttons = Toolbar1->sizeHint().width();
    const QSize lists = Picture2->sizeHint();
    int below = 0;
    if (buttons + lists.width() <= width()) {
        Picture2->setGeometry(buttons, (bar - lists.height()) / 2, width() - buttons, lists.height());
    } else {
        Picture2->setGeometry(0, bar, width(), lists.height());
        below = lists.height() + 2;
    }
    Picture2->raise();
    // The strip is at least a line of its labels high (kana and digits come
    // from different faces here, the taller one counts).
    const QFontMetrics fm(lblHint->font());
    const int line = fm.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignLeft, QStringLiteral("市場0")).height();
    const int strip = std::max(Twips::toPixels(kStripHeight), line);
    Picture1->setGeometry(0, Twips::toPixels(390) + below, width(), strip);
    QLayout *row = Picture1->layout();
    QMargins margins = row->contentsMargins();
    margins.setBottom(0);
    row->setContentsMargins(margins);
    row->activate();
    int labelsEnd = 0;
    for (QLabel *l : Picture1->findChildren<QLabel *>())
        if (l != lblHint)
            labelsEnd = std::max(labelsEnd, l->geometry().right() + 1);
    const int room = width() - margins.right() - (labelsEnd + kHintGap);
    if (fm.horizontalAdvance(lblHint->text()) <= room) {
        lblHint->setGeometry(labelsEnd + kHintGap, 0, room, strip);
        return;
    }
    // The labels keep the strip's first line; the hint takes the lines under it.
    const int wide = std::max(1, width() - margins.left() - margins.right());
    const int lines = fm.boundingRect(QRect(0, 0, wide, QWIDGETSIZE_MAX), Qt::TextWordWrap, lblHint->text()).height();
    lblHint->setGeometry(margins.left(), strip, wide, lines);
    margins.setBottom(lines);
    row->setContentsMargins(margins);
    Picture1->setGeometry(0, Twips::toPixels(390) + below, width(), strip + lines);
    row->activate();
}

void frmChart::Form_Resize()
{
    Hourglass wait;
    MdiWorkspace *frame = MdiWorkspace::existing();
    QWidget *outer = parentWidget() && qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    if (outer->isMinimized() || (frame && frame->isMinimized()))
        return;
    const qint32 panel = ShihyouVisible ? Twips::fromPixels(picShihyou->width()) : 0;
    const qint32 frameMinW = ShihyouVisible ? panel + 4120 : 4100;
    const qint32 minW = ShihyouVisible ? panel + 4020 : 4000;
    if (frame && !frame->isMaximized() && !frame->isFullScreen()) {
        const QSize fs(std::max(frame->width(), Twips::toPixels(frameMinW)),
                       std::max(frame->height(), Twips::toPixels(5615)));
        if (fs != frame->size())
            frame->resize(fs);
    }
    const QSize least(Twips::toPixels(minW - kBorderWidth), Twips::toPixels(3000 - kBorderHeight));
    setMinimumSize(least);
    if (width() < least.width() || height() < least.height()) {
        // Snapped back; the resize that follows lays out and redraws.
        if (outer != this)
            outer->resize(outer->size() + (least.expandedTo(size()) - size()));
        else
            resize(least.expandedTo(size()));
        return;
    }
    layoutPanes();
    LastHeight = Twips::fromPixels(height()) + kBorderHeight;
    LastWidth = Twips::fromPixels(width()) + kBorderWidth;
    Resizing = true;
    cmbKikan_Click();
    Resizing = false;
}

void frmChart::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void frmChart::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (Is_PriceBoardOpen()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showNormal();
    }
    Form_Deactivate();
    Chart.chartData.erase();
    Chart.IchimokuData.clear();
    Chart.BandData.clear();
    Chart.PriceStockData.clear();
    Chart.AddAvgList.clear();
    CodeList.clear();
    Forms::unload(this);
}

void frmChart::Toolbar1_ButtonClick(const QString &key)
{
    Hourglass wait;
    if (key == QLatin1String("Prev")) {
        GoSCode(false);
    } else if (key == QLatin1String("Next")) {
        GoSCode(true);
    } else if (key == QLatin1String("Print")) {
        PrintChart(false);
    } else if (key == QLatin1String("Shihyou")) {
        ShowShihyou(false);
    } else if (key == QLatin1String("Price_stock")) {
        CalcPriceStock(100);
        DrawPriceStock(100);
        CrystalPicture();
        Set_Guid();
    } else if (key == QLatin1String("Addavg")) {
        auto *dialog = new frmAddAvg(this);
        dialog->setOwnerForm(this);
        QApplication::restoreOverrideCursor();
        dialog->exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        delete dialog;
    } else if (key == QLatin1String("Gwatch")) {
        CalcG_Watch();
        DrawG_Watch();
    }
}

void frmChart::ShowPriceStock()
{
    Toolbar1_ButtonClick(QStringLiteral("Price_stock"));
}

// --- Lists and the redraw chain ------------------------------------------

void frmChart::InitChart(qint16 fillPeriods)
{
    {
        // Filling the lists selects entries; that is no change of the user's,
        // so the handlers are kept out and the chart is drawn once below.
        const QSignalBlocker b1(cmbKind), b2(cmbKikan), b3(cmbTec);
        cmbKind->clear();
        cmbKind->addItems({QStringLiteral("日足"), QStringLiteral("週足"), QStringLiteral("一目均衡表"),
                           QStringLiteral("ﾎﾞﾘﾝｼﾞｬｰﾊﾞﾝﾄﾞ"), QStringLiteral("ﾎﾞﾘﾝｼﾞｬｰﾊﾞﾝﾄﾞ(固定偏差)")});
        cmbKind->setCurrentIndex(0);
        cmbKikan->clear();
        if (fillPeriods == 1)
            cmbKikan->addItems({QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90"),
                                QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("180"),
                                QStringLiteral("210"), QStringLiteral("240"), QStringLiteral("270"),
                                QStringLiteral("300"), QStringLiteral("400"), QStringLiteral("500")});
        cmbKikan->setCurrentIndex(ChartSetting.initKikan >= 0 && ChartSetting.initKikan < cmbKikan->count()
                                      ? ChartSetting.initKikan
                                      : 0);
        SetTecList(1);
        KindClickSeen = KikanClickSeen = TecClickSeen = true;
    }
    Chart.LoadPrice(KabuDB(), SCODE, kindIndex(), DayYear, Clock::today());
    CalcKind();
    cmbKikan_Click();
}

void frmChart::SetTecList(qint16 list)
{
    if (list != 1 && list != 2)
        return;
    // The list shows the weekly entries for the weekly kind and the daily ones
    // otherwise; it is filled again only when it changes from one to the other
    // (or when the periods in its labels changed), keeping the selection.
    const QSignalBlocker block(cmbTec);
    const int selected = cmbTec->currentIndex();
    if (list == 1) {
        Set_SubChartList(cmbTec);
        const int initSub = ChartSetting.initSub >= 0 && ChartSetting.initSub < cmbTec->count() ? ChartSetting.initSub : 0;
        cmbTec->setCurrentIndex(selected >= 0 ? selected : initSub);
    } else {
        const QString w1 = QString::number(Idou_WTan), w2 = QString::number(Idou_WCyou);
        QStringList entries;
        entries << w1 + QStringLiteral("週/") + w2 + QStringLiteral("週-乖離率") << w1 + QStringLiteral("週/終値-乖離率")
                << w2 + QStringLiteral("週/終値-乖離率") << QStringLiteral("ストキャスティックス") << QStringLiteral("RSI")
                << QStringLiteral("サイコロジカルライン") << QStringLiteral("OBV");
        cmbTec->clear();
        cmbTec->addItems(entries);
        // RCI and the ratio have no weekly entry: the weekly list starts at its first.
        cmbTec->setCurrentIndex(selected >= 0 && selected < entries.size() ? selected : 0);
    }
}

void frmChart::CalcKind()
{
    switch (kindIndex()) {
    case ChartModel::Ichimoku:
        Calc_Ichimoku(Chart.IchimokuData, Chart.chartData);
        break;
    case ChartModel::Bollinger:
        Calc_Bollinger(Polynger_D, Chart.BandData, Chart.chartData);
        break;
    case ChartModel::BollingerFixed:
        Calc_BollingerFixed(Polynger_KD, Polynger_KDAve, Chart.BandData, Chart.chartData);
        break;
    default:
        break;
    }
}

void frmChart::CalcIdou(qint16 a, qint16 b, qint16 c)
{
    Calc_MovingAverage(a, 9, Chart.chartData, AverageWithDeviation);
    Calc_MovingAverage(b, 10, Chart.chartData, AverageWithDeviation);
    Calc_MovingAverage(c, 13, Chart.chartData, AverageWithDeviation);
}

void frmChart::SetIdou()
{
    const int kind = kindIndex();
    if (kind < 0)
        return;
    if (kind == ChartModel::Weekly) {
        if (!Resizing)
            CalcIdou(Idou_WTan, Idou_WCyou, Idou_WCyou);
        SetTecList(2);
    } else {
        if (!Resizing)
            CalcIdou(Idou_Tan, Idou_Cyou, Idou_Cyou);
        SetTecList(1);
    }
}

void frmChart::DrawSubChart()
{
    const bool weekly = kindIndex() == ChartModel::Weekly;
    switch (cmbTec->currentIndex()) {
    case 0:
        DrawKairi(13);
        break;
    case 1:
        DrawKairi(11);
        break;
    case 2:
        DrawKairi(12);
        break;
    case 3:
        Calc_Stochastics(weekly ? STC_WK : STC_K, weekly ? STC_WD : STC_D, Chart.chartData);
        DrawStokyas(14);
        break;
    case 4:
        Calc_RSI(RSI_Tan, 17, Chart.chartData);
        Calc_RSI(RSI_Cyou, 22, Chart.chartData);
        DrawRSI(17, 22);
        break;
    case 5:
        Calc_Psychological(Saikoro_D, 18, Chart.chartData);
        DrawSaikoro(18);
        break;
    case 6:
        Chart.CalcOBV(kindIndex(), periodText());
        DrawOBV();
        break;
    case 7:
        Calc_RCI(RCI_Tan, 24, Chart.chartData);
        Calc_RCI(RCI_Cyou, 25, Chart.chartData);
        DrawRCI(24, 25);
        break;
    case 8:
        Calc_BandRatio(Chart.RatioData, Chart.chartData);
        DrawRatio();
        break;
    default:
        break;
    }
}

void frmChart::clearPanes(bool watchToo)
{
    for (PictureBox *p : {pctMade, pctMadeScale, pctMainChart, pctMainChartScale, pctSubChart, pctSubChartScale})
        p->Cls();
    if (watchToo)
        picG_Watch->Cls();
    // A stock without rows has no period and no values: what the former
    // stock showed there goes with its chart.
    lblFrom->clear();
    lblTo->clear();
    for (const char *name : {"lblYMD", "lblStt", "lblHi", "lblLow", "lblEnd", "lblYes", "lblStock"})
        if (QLabel *l = panelLabel(QLatin1String(name)))
            l->clear();
    for (int i = 1; i <= 10; ++i)
        if (QLabel *l = panelLabel(QStringLiteral("lblAdd%1").arg(i)))
            l->clear();
}

void frmChart::cmbKikan_Click()
{
    if (!KikanClickSeen) {
        KikanClickSeen = true;
        return;
    }
    Hourglass wait;
    const int kind = kindIndex();
    // A stock whose rows carry no price has no chart: its panes stay empty,
    // also when the window is resized.
    if (!Resizing)
        ChartReady = Chart.CalcMaxMin(false, kind, periodText()) && Chart.hasPrices();
    if ((ChartReady || Resizing) && Chart.hasPrices()) {
        DrawCandleScale();
        SetIdou();
        if (!Resizing)
            Chart.CalcKairiMaxMin(kind, periodText());
        if (kind == ChartModel::Ichimoku) {
            DrawCandle(true, true);
            DrawKinkouhyou();
            DrawCandle(false, false);
        } else if (kind == ChartModel::Bollinger || kind == ChartModel::BollingerFixed) {
            ChartReady = Chart.CalcMaxMin(true, kind, periodText());
            DrawCandleScale();
            DrawCandle(true, false);
            DrawPolynger(kind == ChartModel::Bollinger);
        } else {
            DrawCandle(true, true);
        }
        DrawStockScale();
        DrawStock();
        DrawSubChart();
        CrystalPicture();
        Set_Guid();
        if (WatchVisible) {
            CalcG_Watch();
            DrawG_Watch();
        }
    } else {
        clearPanes(true);
        CrystalPicture();
        Set_Guid();
    }
    emit redrawn();
}

void frmChart::cmbKind_Click()
{
    if (!KindClickSeen) {
        KindClickSeen = true;
        return;
    }
    Hourglass wait;
    const int kind = kindIndex();
    Chart.LoadPrice(KabuDB(), SCODE, kind, DayYear, Clock::today());
    ChartReady = Chart.CalcMaxMin(false, kind, periodText()) && Chart.hasPrices();
    if (ChartReady) {
        DrawCandleScale();
        SetIdou();
        Chart.CalcKairiMaxMin(kind, periodText());
        if (kind == ChartModel::Ichimoku) {
            DrawCandle(true, true);
            Calc_Ichimoku(Chart.IchimokuData, Chart.chartData);
            DrawKinkouhyou();
            DrawCandle(false, false);
        } else if (kind == ChartModel::Bollinger || kind == ChartModel::BollingerFixed) {
            if (kind == ChartModel::Bollinger)
                Calc_Bollinger(Polynger_D, Chart.BandData, Chart.chartData);
            else
                Calc_BollingerFixed(Polynger_KD, Polynger_KDAve, Chart.BandData, Chart.chartData);
            if (Chart.CalcMaxMin(true, kind, periodText())) {
                DrawCandleScale();
                DrawCandle(true, false);
                DrawPolynger(kind == ChartModel::Bollinger);
            } else {
                // The bands could not widen the range: no picture of the
                // previous kind is left standing as if it were this one.
                pctMainChart->Cls();
                pctMainChartScale->Cls();
            }
        } else {
            DrawCandle(true, true);
        }
        DrawStockScale();
        DrawStock();
        DrawSubChart();
    } else {
        clearPanes(false);
    }
    CrystalPicture();
    Set_Guid();
    emit redrawn();
}

void frmChart::cmbTec_Click()
{
    if (!TecClickSeen) {
        TecClickSeen = true;
        return;
    }
    // Without a chart the sub-chart pane stays as empty as the others.
    if (ChartReady)
        DrawSubChart();
    Set_Guid();
}

// --- Price and volume panes ------------------------------------------------

bool frmChart::DrawCandleScale()
{
    return ChartDraw::DrawCandleScale(pctMainChartScale->canvas(), Chart);
}

qint32 frmChart::DrawCandle(bool rFull, bool rAverage)
{
    const ChartDraw::CandleResult r =
        ChartDraw::DrawCandle(pctMainChart->canvas(), Chart, kindIndex(), periodText(), rFull, rAverage);
    if (r.rows > 0 || r.mainScaleWidth != 0)
        MainScaleWidth = r.mainScaleWidth;
    if (!r.from.isNull())
        lblFrom->setText(r.from);
    if (!r.to.isNull())
        lblTo->setText(r.to);
    if (r.rows >= 0 && !Chart.chartData.isEmpty())
        Show_Guid(Chart.chartData.last());
    return r.rows;
}

void frmChart::DrawKinkouhyou()
{
    ChartDraw::DrawKinkouhyou(pctMainChart->canvas(), Chart, kindIndex(), periodText());
}

void frmChart::DrawPolynger(bool rSigma3)
{
    ChartDraw::DrawPolynger(pctMainChart->canvas(), Chart, kindIndex(), periodText(), rSigma3);
}

bool frmChart::DrawStockScale()
{
    return ChartDraw::DrawStockScale(pctMadeScale->canvas(), Chart);
}

bool frmChart::DrawStock()
{
    return ChartDraw::DrawStock(pctMade->canvas(), Chart, kindIndex(), periodText());
}

void frmChart::CalcPriceStock(qint16 rBands)
{
    Chart.CalcPriceStock(rBands, kindIndex(), periodText());
}

void frmChart::DrawPriceStock(qint16 rBands)
{
    ChartDraw::DrawPriceStock(pctMainChart->canvas(), Chart, rBands);
}

void frmChart::CrystalPicture()
{
    // The panel hides, takes the price pane's picture under it darkened by
    // the mask-not-pen grey box, and shows again. The pane is left in pixels
    // down and its former width across, as the copy leaves it.
    ImageCanvas &pane = pctMainChart->canvas();
    ImageCanvas &panel = picData->canvas();
    picData->hide();
    const double width = std::nearbyint(pane.scaleWidth());
    const ChartCanvas::ScaleMode mode = pane.scaleMode();
    pane.setScaleMode(ChartCanvas::ScaleMode::Pixels);
    panel.setScaleMode(ChartCanvas::ScaleMode::Pixels);
    panel.drawImage(QPoint(0, 0), pane.copyRegion(picData->geometry()));
    panel.fillBoxMaskNotPen(0, 0, panel.scaleWidth(), panel.scaleHeight(), 0x008C8C8C);
    picData->show();
    if (mode == ChartCanvas::ScaleMode::User) {
        if (width != 0)
            pane.setScaleWidth(width);
    } else {
        pane.setScaleMode(mode);
    }
}

void frmChart::DrawAddAvg()
{
    auto *dialog = findChild<frmAddAvg *>();
    if (!dialog)
        return;
    QVector<AddAvgRow> &list = Chart.AddAvgList;
    if (list.isEmpty())
        list.resize(1);
    int index;
    if (list.size() == 1 && list[0].Values.size() <= 1) {
        index = 0;
    } else {
        list.resize(list.size() + 1);
        index = int(list.size()) - 1;
    }
    AddAvgRow &entry = list[index];
    entry.Days = dialog->days();
    entry.Color = dialog->color();
    Calc_AddAverage(entry.Days, entry, Chart.chartData);
    // The extra average follows the range the price pane was drawn with
    // (widened by the outer band on the band kinds).
    const int kind = kindIndex();
    Chart.CalcMaxMin(kind == ChartModel::Bollinger || kind == ChartModel::BollingerFixed, kind, periodText());
    if (!Chart.hasPrices())
        return;
    ChartDraw::DrawAddAvgLine(pctMainChart->canvas(), Chart, kind, periodText(), entry);
}
