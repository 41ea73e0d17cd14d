/*
 * Builds the price board: 19 caption labels and value boxes laid out in twips, two alert labels
 * stacked in one spot, hidden labels carrying the code, name, address and conditions, and a
 * NetFetch that the refresh uses. One event filter on every direct child label sends right clicks
 * to the stock menu and left clicks and double clicks on the alert labels to their handlers. Alert
 * gradients are painted into an off-screen pixmap drawn under the children, with a record of the
 * last gradient so an unchanged one is skipped. Inside a QMdiSubWindow the maximise button is
 * taken over to toggle between the board size and a fixed large size with the chart view.
 */
#include "frmprice.h"

#include "boardquote.h"
#include "browserengine.h"
#include "forms.h"
#include "frmcheckprice.h"
#include "mdiworkspace.h"
#include "menuenabled.h"
#include "netfetch.h"
#include "settingsvalues.h"
#include "titlebar.h"
#include "twips.h"
#include "vbcolorui.h"
#include "vbfont.h"
#include "vbruntime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>
#include <QWebEngineView>

namespace {

QRect twips(int left, int top, int width, int height)
{
    return TwipsRect::toPixels(left, top, width, height);
}

// Only the caption colour changes; the background stays the parent's.
void setTextColour(QLabel *label, qint32 value)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, VbColor::toQColor(value, p));
    label->setPalette(p);
}

// Auto-fill is switched on, or the palette's Window colour would never be painted behind the
// widget.
void setBackColour(QWidget *w, qint32 value)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, VbColor::toQColor(value, p));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The caption labels: text, the box they name, and their place left of it.
struct Caption
{
    // Left, top and width in the board's layout units; every caption gets a height of 255 at
    // construction.
    const char *text;
    int left, top, width;
};
// The position in this table becomes the Label1 index, so Label1[0] is the first caption here.
const Caption captions[19] = {
    {"現在値", 60, 60, 570},          {"始値", 60, 360, 570},
    {"高値", 60, 660, 570},           {"安値", 60, 960, 570},
    {"前日", 60, 1320, 570},          {"発行済株式数", 2700, 60, 1470},
    {"時価総額", 5700, 60, 930},      {"1株配当", 2700, 360, 1470},
    {"配当利回り", 5700, 360, 1770},  {"1株利益(EPS)", 2700, 660, 1470},
    {"株価収益率(PER)", 5700, 660, 1770}, {"1株株主資本(BPS)", 2700, 960, 1470},
    {"純資産倍率(PBR)", 5700, 960, 1770}, {"株主資本比率", 2700, 1260, 1470},
    {"株主資本利益率(ROE)", 5700, 1260, 1770}, {"額面", 60, 1620, 570},
    {"分割原資", 4125, 1620, 825},    {"調整1株益", 6945, 1620, 885},
    {"純資産利益率(ROA)", 1680, 1620, 1590},
};

// Outer size of the large view, passed to setOuterSizeTwips when the view switches on.
constexpr int largeWidth = 8760, largeHeight = 7545;

} // namespace

frmPrice::frmPrice(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrice"));
    Forms::load(this);
    // Closing deletes the board, which is why code that waits on a nested loop holds it in a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    // No minimise button; the maximise button switches the large view.
    TitleBar::designChild(this, TitleBar::maximiseAndClose);
    setAutoFillBackground(true);

    for (int i = 0; i < 19; ++i) {
        const Caption &c = captions[i];
        Label1[i] = new QLabel(QString::fromUtf8(c.text), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(twips(c.left, c.top, c.width, 255));
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Read by eventFilter: a right click on a label with this flag opens the stock menu.
        Label1[i]->setProperty("popsStockMenu", true);
    }
    // Bold is passed only for lblGen, lblPER and lblPBR; the other boxes keep the default font.
    lblGen = valueBox("lblGen", 660, 60, 975, 255, true);
    lblPluMai = valueBox("lblPluMai", 1680, 60, 975, 255);
    lblStt = valueBox("lblStt", 660, 360, 975, 255);
    lblDek = valueBox("lblDek", 1680, 360, 975, 255);
    lblHig = valueBox("lblHig", 660, 660, 975, 255);
    lblKai = valueBox("lblKai", 1680, 660, 975, 255);
    lblLow = valueBox("lblLow", 660, 960, 975, 255);
    lblYari = valueBox("lblYari", 1680, 960, 975, 255);
    lblYes = valueBox("lblYes", 660, 1320, 975, 255);
    lblSTOCKS = valueBox("lblSTOCKS", 4200, 60, 1455, 255);
    lblTOTAL_PRICE = valueBox("lblTOTAL_PRICE", 6660, 60, 1995, 255);
    lblHAI = valueBox("lblHAI", 4200, 360, 1455, 255);
    lblHPP = valueBox("lblHPP", 7500, 360, 1155, 255);
    lblEPS = valueBox("lblEPS", 4200, 660, 1455, 255);
    lblPER = valueBox("lblPER", 7500, 660, 1155, 255, true);
    lblBPS = valueBox("lblBPS", 4200, 960, 1455, 255);
    lblPBR = valueBox("lblPBR", 7500, 960, 1155, 255, true);
    lblYRO = valueBox("lblYRO", 4200, 1260, 1455, 255);
    lblROE = valueBox("lblROE", 7500, 1260, 1155, 255);
    lblGAK = valueBox("lblGAK", 660, 1620, 975, 255);
    lblSEPS = valueBox("lblSEPS", 4980, 1620, 1935, 255);
    lblAEPS = valueBox("lblAEPS", 7860, 1620, 795, 255);
    lblROA = valueBox("lblROA", 3300, 1620, 795, 255);
    // The price and change boxes take the board's right button; the
    // fundamentals and the alert labels do not.
    for (QLabel *l : {lblGen, lblPluMai, lblStt, lblDek, lblHig, lblKai, lblLow, lblYari, lblYes})
        l->setProperty("popsStockMenu", true);

    // Both alert labels share one rectangle and differ only in back colour; raising lblCheck[0]
    // puts it on top first, which matches m_alertFront starting false.
    const qint32 alertBack[2] = {0x00C0C0FF, 0x00FFFFC0};
    for (int i = 0; i < 2; ++i) {
        lblCheck[i] = new QLabel(this);
        lblCheck[i]->setObjectName(QStringLiteral("lblCheck_%1").arg(i));
        lblCheck[i]->setGeometry(twips(1680, 1320, 975, 255));
        lblCheck[i]->setFrameShape(QFrame::Box);
        lblCheck[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblCheck[i]->setToolTip(QStringLiteral("ダブルクリックすると株価監視画面を表示します"));
        setBackColour(lblCheck[i], alertBack[i]);
    }
    lblCheck[0]->raise();

    // These labels are never shown and only carry text. Form_Resize also reads lblCod's and
    // lblName's "Tag" properties.
    auto hidden = [this](const char *name, const QString &text = QString()) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->hide();
        return l;
    };
    lblCod = hidden("lblCod");
    lblName = hidden("lblName");
    lblURL = hidden("lblURL");
    // Both start with the text "lblUpDown" until lblCheck_DblClick writes a condition number into
    // them.
    lblUpDown[0] = hidden("lblUpDown_0", QStringLiteral("lblUpDown"));
    lblUpDown[1] = hidden("lblUpDown_1", QStringLiteral("lblUpDown"));
    lblEnd = hidden("lblEnd");
    // The box frame makes applyLook give lblEnd the box colours even though it is hidden.
    lblEnd->setFrameShape(QFrame::Box);

    // Runs after every label is made, so every direct child label, hidden ones included, passes
    // through eventFilter.
    for (QLabel *l : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        l->installEventFilter(this);

    IntStock = new NetFetch(this);
    IntStock->setObjectName(QStringLiteral("IntStock"));

    // Called last because it walks the finished set of child labels.
    applyLook();
}

frmPrice::~frmPrice()
{
    Forms::unload(this);
}

// Geometry goes through the twips helper; each value box gets a frame and right alignment, and
// only bold boxes get an explicit font.
QLabel *frmPrice::valueBox(const char *name, int left, int top, int width, int height, bool bold)
{
    auto *l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(twips(left, top, width, height));
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (bold)
        l->setFont(VbFont::font(QStringLiteral("ＭＳ Ｐゴシック"), 9, true));
    return l;
}

QString frmPrice::Tag() const
{
    return m_tag;
}

void frmPrice::setTag(const QString &tag)
{
    m_tag = tag;
    Forms::setTag(this, tag);
}

QLabel *frmPrice::box(const QString &name) const
{
    // The board's labels are all made with it and keep their names: a
    // refresh finds its boxes by name in a table made at the first.
    if (m_boxes.isEmpty()) {
        // Built on the first lookup only, so labels made later are never found. The first label of
        // a name is kept. Example: "lblCheck_0" gives lblCheck[0], and "webChart" gives null
        // because it is not a QLabel.
        for (QLabel *l : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (!m_boxes.contains(l->objectName()))
                m_boxes.insert(l->objectName(), l);
    }
    return m_boxes.value(name);
}

void frmPrice::applyLook()
{
    for (QLabel *l : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The alert labels keep their own back colours from the constructor.
        if (l->objectName().startsWith(QLatin1String("lblCheck")))
            continue;
        // Framed labels (the value boxes and lblEnd) take BordColorSet; unframed captions take
        // only BColorSet's text colour.
        if (l->frameShape() == QFrame::Box) {
            setTextColour(l, BordColorSet[1]);
            setBackColour(l, BordColorSet[0]);
        } else {
            setTextColour(l, BColorSet[1]);
        }
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, VbColor::toQColor(BColorSet[0], p));
    setPalette(p);
    // In the large view the large size is kept; otherwise the board takes the configured board
    // size.
    if (!m_largeView)
        setOuterSizeTwips(BordWidth, BordHeight);
    update();
}

QSize frmPrice::outerSizeTwips() const
{
    // Inside a sub-window the sub-window is measured, so the size includes its title bar and
    // border.
    const QWidget *outer = m_sub ? static_cast<const QWidget *>(m_sub) : this;
    return QSize(Twips::fromPixels(outer->width()), Twips::fromPixels(outer->height()));
}

void frmPrice::setOuterSizeTwips(int width, int height)
{
    const QSize size = TwipsRect::toPixels(QSize(width, height));
    if (m_sub) {
        // A fixed border: the user cannot drag the board to another size.
        m_sub->setMinimumSize(0, 0);
        m_sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_sub->resize(size);
        m_sub->setFixedSize(size);
    } else {
        resize(size);
    }
}

void frmPrice::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The parent is checked on each show, since the board may be placed in a sub-window after its
    // constructor has run.
    followSubWindow();
}

namespace {

// The font a box's last fit left it with, and the room it had then.
struct CaptionFit
{
    QFont font;
    QSize room;
};

// Every fitted box's last fit, for as long as the box lives. Never freed:
// a box may outlive the program's other statics.
QHash<const QLabel *, CaptionFit> &captionFits()
{
    // Allocated once and never deleted, so the destroyed handlers of late-dying labels still reach
    // a live table.
    static auto *fits = new QHash<const QLabel *, CaptionFit>;
    return *fits;
}

} // namespace

void frmPrice::setCaption(QLabel *label, const QString &caption)
{
    // A refresh writes most boxes with the caption they already show: the
    // same text in a box of the same size, with the font its last fit left,
    // is fitted already and stays as it is.
    if (label->text() == caption) {
        // Example: a refresh writes "1,200" into a box already showing "1,200", of unchanged size
        // and font, and returns here without fitting again.
        const auto fit = captionFits().constFind(label);
        if (fit != captionFits().cend() && fit->room == label->contentsRect().size() && fit->font == label->font())
            return;
    }
    // A text wider than its box is set a little smaller, never cut off.
    const QVariant base = label->property("baseFont");
    if (base.isValid())
        label->setFont(base.value<QFont>());
    else
        label->setProperty("baseFont", label->font());
    label->setText(caption);
    VbFont::fitText(label);
    auto fit = captionFits().find(label);
    if (fit == captionFits().end()) {
        fit = captionFits().insert(label, CaptionFit());
        // Connected only when the label is first entered, so each label has one handler, and it
        // drops the entry before a new label can reuse the address.
        QObject::connect(label, &QObject::destroyed, [label] { captionFits().remove(label); });
    }
    *fit = CaptionFit{label->font(), label->contentsRect().size()};
}

namespace {

// The board's value boxes reach the right edge of the room inside a border
// of 3 pixels, the width of the fixed border the board was laid out for; the
// workspace's own border of 4 would cut their box lines.
class BoardBorder : public QProxyStyle
{
public:
    // Only the sub-window frame width is changed; every other metric comes from the wrapped style.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_MdiSubWindowFrameWidth)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle *boardBorder()
{
    // One style is shared by every board and parented to the application; the QPointer makes a new
    // one if it has been deleted.
    static QPointer<QStyle> style;
    if (!style) {
        style = new BoardBorder;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void frmPrice::followSubWindow()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // A repeat show in the same sub-window returns here, so the state handler is never connected
    // twice.
    if (!sub || sub == m_sub)
        return;
    m_sub = sub;
    sub->setStyle(boardBorder());
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        // Form_Resize calls showNormal, which changes the state again; the flag keeps one switch
        // queued per maximise, and the deferral lets the maximise finish before it is undone.
        if ((now & Qt::WindowMaximized) && !m_switching) {
            m_switching = true;
            QTimer::singleShot(0, this, [this] {
                Form_Resize();
                m_switching = false;
            });
        }
    });
    // A sub-window newly adopted takes the size of whichever view is current.
    setOuterSizeTwips(m_largeView ? largeWidth : BordWidth, m_largeView ? largeHeight : BordHeight);
}

void frmPrice::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The surface only grows, and it keeps its drawing. Example: a 300x200 surface after a resize
    // to 250x400 becomes 300x400. The painted record is dropped so the next gradient paints again.
    if (!m_surface.isNull() && m_surface.size() != size()) {
        QPixmap grown(size().expandedTo(m_surface.size()));
        grown.fill(Qt::transparent);
        QPainter(&grown).drawPixmap(0, 0, m_surface);
        m_surface = grown;
        m_painted.reset();
    }
}

void frmPrice::Form_Resize()
{
    QWidget *outer = m_sub ? static_cast<QWidget *>(m_sub) : this;
    // Outside a maximise this does nothing, so an ordinary resize never switches the view.
    if (!(outer->windowState() & Qt::WindowMaximized))
        return;
    // The window is restored before sizing, so it is never left maximised; then the view is
    // toggled.
    outer->showNormal();
    if (m_largeView) {
        if (m_webChart)
            m_webChart->hide();
        setOuterSizeTwips(BordWidth, BordHeight);
    } else {
        setOuterSizeTwips(largeWidth, largeHeight);
        // The chart picture is shown by the browser's engine; without it the
        // large view shows the fundamentals alone.
        if (!m_webChart && BrowserEngine::available()) {
            m_webChart = new QWebEngineView(this);
            m_webChart->setObjectName(QStringLiteral("webChart"));
            m_webChart->setGeometry(twips(180, 1980, 8355, 5115));
        }
        // The address is set on every switch to the large view, so the picture follows the current
        // code and the Tag properties.
        if (m_webChart) {
            m_webChart->show();
            m_webChart->setUrl(QUrl(BoardQuote::chartImageAddress(lblCod->text(), lblCod->property("Tag").toString(),
                                                                   lblName->property("Tag").toString())));
        }
    }
    m_largeView = !m_largeView;
}

void frmPrice::paintAlertGradient(bool highLevel)
{
    // The outer size in twips is what the gradient is computed over; the pixmap itself is sized in
    // pixels.
    const QSize outer = outerSizeTwips();
    // The same gradient over the same surface covers every pixel with the
    // colour it has already: a refresh that finds the level still reached
    // leaves the board as it is.
    if (m_painted && m_painted->highLevel == highLevel && m_painted->outer == outer && m_surface.size() == size()
        && m_painted->surface == size())
        return;
    // A surface that differs from the widget size is remade at exactly that size, with the old
    // drawing copied to the top left and cropped where it is larger.
    if (m_surface.size() != size()) {
        QPixmap fresh(size());
        fresh.fill(Qt::transparent);
        if (!m_surface.isNull())
            QPainter(&fresh).drawPixmap(0, 0, m_surface);
        m_surface = fresh;
    }
    QPainter painter(&m_surface);
    const int width = Twips::toPixels(outer.width());
    const QVector<BoardQuote::GradientLine> lines = BoardQuote::alertGradient(outer.height(), highLevel);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // Line positions are in twips and are truncated to pixel rows, so neighbouring lines can
        // land on the same row.
        const int y = int(lines[k].y / Twips::PerPixel);
        // Many lines fall on one row of pixels near the top, each covering the
        // one before: the row takes the colour of the last.
        if (k + 1 < lines.size() && int(lines[k + 1].y / Twips::PerPixel) == y)
            continue;
        painter.fillRect(QRect(0, y, width, 1), VbColor::toQColor(qint32(lines[k].colour)));
    }
    // Recorded after painting so that an identical request next time returns early.
    m_painted = Painted{highLevel, outer, m_surface.size()};
    update();
}

void frmPrice::clearSurface()
{
    // With no pixmap, paintEvent draws only the background, and the next gradient is painted in
    // full.
    m_surface = QPixmap();
    m_painted.reset();
    update();
}

void frmPrice::paintEvent(QPaintEvent *event)
{
    // The base paint goes first and the surface over it; the child labels then paint over both.
    QWidget::paintEvent(event);
    if (m_surface.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_surface);
}

// This toggles which alert label is on top. With m_alertFront false, lblCheck[1] is raised and the
// flag turns true; the next click raises lblCheck[0].
void frmPrice::lblCheck_Click()
{
    lblCheck[m_alertFront ? 0 : 1]->raise();
    m_alertFront = !m_alertFront;
}

void frmPrice::lblCheck_DblClick()
{
    // The gradient is cleared before the dialog opens.
    clearSurface();
    // exec runs a nested loop during which the board may be closed and deleted; the guard stops
    // any use of it afterwards.
    QPointer<frmPrice> self(this);
    frmCheckPrice dialog(window());
    // The code is passed as the board holds it.
    dialog.SCODE = lblCod->text();
    setCaption(dialog.lblName, windowTitle());
    // A blank or non-numeric alert text prefills the current price. Otherwise the absolute value
    // is used: "+1200" gives 1200 and "-850" gives 850. The 64-bit negation keeps the lowest
    // qint32 from overflowing.
    auto levelOf = [this](QLabel *check) -> QString {
        const QString price = lblGen->text();
        if (Vb::Trim(check->text()).isEmpty() || !Vb::IsNumeric(check->text()))
            return price;
        const qint32 n = Vb::CLng(check->text()).value_or(0);
        return QString::number(n < 0 ? -qint64(n) : qint64(n));
    };
    dialog.txtPrice[0]->setText(levelOf(lblCheck[0]));
    dialog.txtPrice[1]->setText(levelOf(lblCheck[1]));
    dialog.exec();
    if (!self)
        return;
    // A blank result leaves the label and condition as they were, so Cancel, which clears the
    // globals, changes nothing. The high level is shown with "+" and the low with "-".
    if (!Vb::Trim(TargetPrice[0]).isEmpty()) {
        setCaption(lblCheck[0], QStringLiteral("+") + TargetPrice[0]);
        lblUpDown[0]->setText(QString::number(TargetUpDown[0]));
    }
    if (!Vb::Trim(TargetPrice[1]).isEmpty()) {
        setCaption(lblCheck[1], QStringLiteral("-") + TargetPrice[1]);
        lblUpDown[1]->setText(QString::number(TargetUpDown[1]));
    }
}

bool frmPrice::eventFilter(QObject *watched, QEvent *event)
{
    // Only the two alert labels handle left clicks; any filtered label can receive a right press.
    const bool alert = watched == lblCheck[0] || watched == lblCheck[1];
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            if (watched->property("popsStockMenu").toBool())
                popUpStockMenu();
            // The right press is consumed even without a menu; otherwise it would pass on to the
            // board's own mousePressEvent, which opens the menu for every label.
            return true;
        }
        if (mouse->button() == Qt::LeftButton && alert) {
            lblCheck_Click();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && alert) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            lblCheck_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPrice::mousePressEvent(QMouseEvent *event)
{
    // A right press on the board background always opens the stock menu.
    if (event->button() == Qt::RightButton) {
        popUpStockMenu();
        return;
    }
    QWidget::mousePressEvent(event);
}

void frmPrice::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Menu) {
        popUpStockMenu();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmPrice::popUpStockMenu()
{
    // The menu is borrowed from the frame by its name; with no frame or no such menu, nothing
    // opens.
    MdiWorkspace *frame = MdiWorkspace::existing();
    if (!frame)
        return;
    if (QMenu *menu = frame->menu(QStringLiteral("mnuM")))
        menu->popup(QCursor::pos());
}

void frmPrice::Form_Activate()
{
    // Activation enables menu group 2 and disables groups 3 and 0; closeEvent disables group 2
    // again.
    Set_MenuEnabled(true, 2);
    Set_MenuEnabled(false, 3);
    Set_MenuEnabled(false, 0);
}

void frmPrice::Form_Deactivate() {}

void frmPrice::closeEvent(QCloseEvent *event)
{
    Set_MenuEnabled(false, 2);
    Forms::unload(this);
    QWidget::closeEvent(event);
}
