// The chart window's read-out panel (the values of the bar under the
// pointer over a darkened copy of the chart), the cursor lines across the
// three panes, the dragging of the panel by its handle, and the building of
// the later controls: the panel's labels, the lines, the fundamentals panel.
#include "frmchart.h"

#include "msgbox.h"
#include "picturebox.h"
#include "readout.h"
#include "twips.h"
#include "vbcolorui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <cmath>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr qint32 kLineColor = 0x000080FF;    // the cursor lines
constexpr qint32 kCaptionColor = 0x00FFC0FF; // read-out captions
constexpr qint32 kValueColor = 0x00FFFFFF;   // read-out values

// The runtime's mouse-button value: 1 left, 2 right, 4 middle, summed.
int buttonValue(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

void setTextColor(QWidget *w, qint32 color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, VbColor::toQColor(color));
    w->setPalette(pal);
}

void setBackground(QWidget *w, qint32 color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, VbColor::toQColor(color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A transparent read-out label whose row starts at `top` twips, in the
// window's font: a line of it is as high as the closest rows are apart.
QLabel *readOutLabel(QWidget *panel, const QString &name, const QString &text, qint32 left, qint32 top,
                     qint32 width, qint32 color)
{
    auto *l = new QLabel(text, panel);
    l->setObjectName(name);
    l->setGeometry(TwipsRect::toPixels(left, top - 30, width, 240));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(l, color);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// Routes the mouse of the three panes, the panel's handle and the watch
// curve to the window's handlers, in each pane's own scale units.
class PaneMouse : public QObject
{
public:
    explicit PaneMouse(frmChart *w)
        : QObject(w)
        , m_w(w)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window is looked at for mouse events only: the panes also get
        // events (hiding) while the window is being destroyed.
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonDblClick) {
            if (watched != m_w->picG_Watch)
                return false;
            m_w->picG_Watch_DblClick();
            return true;
        }
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        const QPointF p = e->position();
        if (watched == m_w->Image1) {
            // The handle reports the pointer in pixels of the panel.
            if (t == QEvent::MouseButtonPress)
                m_w->Image1_MouseDown(buttonValue(e->button()), p.x(), p.y());
            else if (t == QEvent::MouseMove)
                m_w->Image1_MouseMove(buttonValue(e->buttons()), p.x(), p.y());
            else
                m_w->Image1_MouseUp(buttonValue(e->button()), p.x(), p.y());
            return true;
        }
        auto *pane = qobject_cast<PictureBox *>(watched);
        if (!pane || (pane != m_w->pctMainChart && pane != m_w->pctMade && pane != m_w->pctSubChart))
            return false;
        const ImageCanvas &c = pane->canvas();
        const double x = c.scaleLeft() + c.fromDeviceWidth(p.x());
        const double y = c.scaleTop() + c.fromDeviceHeight(p.y());
        if (t == QEvent::MouseButtonPress)
            m_w->ShowScaleLine(buttonValue(e->button()), x, y);
        else if (t == QEvent::MouseMove)
            m_w->MoveScaleLine(buttonValue(e->buttons()), x, y);
        else
            m_w->HideScaleLine(buttonValue(e->button()), x, y);
        return true;
    }

private:
    frmChart *m_w;
};

} // namespace

void frmChart::setupLater()
{
    // The read-out panel: seven fixed rows and ten variable ones.
    struct Fixed
    {
        const char *caption, *captionName, *valueName;
        qint32 top;
    };
    const Fixed fixed[] = {{"年月日", "Label7", "lblYMD", 120},  {"始値", "Label8", "lblStt", 360},
                           {"高値", "Label9", "lblHi", 540},     {"安値", "Label10", "lblLow", 720},
                           {"終値", "Label11", "lblEnd", 900},   {"前日比", "Label12", "lblYes", 1140},
                           {"出来高", "Label13", "lblStock", 1380}};
    for (const Fixed &f : fixed) {
        readOutLabel(picData, QLatin1String(f.captionName), QString::fromUtf8(f.caption), 120, f.top, 1155,
                     kCaptionColor);
        readOutLabel(picData, QLatin1String(f.valueName), QString(), 1260, f.top, 1095, kValueColor);
    }
    for (int i = 1; i <= ReadOut::VariableRows; ++i) {
        const qint32 top = 1620 + 180 * (i - 1);
        const QString caption = i == 1 ? QStringLiteral("25日平均") : QStringLiteral("75日平均");
        readOutLabel(picData, QStringLiteral("lblAdd%1_l").arg(i), caption, 120, top, 1155, kCaptionColor)->hide();
        readOutLabel(picData, QStringLiteral("lblAdd%1").arg(i), QString(), 1260, top, 1095, kValueColor)->hide();
    }
    Image1 = new QWidget(picData);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect::toPixels(60, 60, 2415 - 120, 3495 - 120));
    Image1->setCursor(Qt::SizeAllCursor);

    // The drag outline stands where the panel stands.
    auto *outline = new QFrame(pctMainChart);
    outline->setObjectName(QStringLiteral("shpMove"));
    outline->setStyleSheet(QStringLiteral("QFrame#shpMove { border: 1px dotted #800080; background: transparent; }"));
    outline->setGeometry(picData->geometry());
    outline->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline->hide();
    shpMove = outline;

    // The cursor lines: one pixel wide, across the whole height of each pane.
    setBackground(picScale, kLineColor);
    picScale->setAttribute(Qt::WA_TransparentForMouseEvents);
    PictureBox *lined[3] = {nullptr, pctMade, pctSubChart};
    for (int i = 1; i <= 2; ++i) {
        linScale[i] = new QWidget(lined[i]);
        linScale[i]->setObjectName(QStringLiteral("linScale%1").arg(i));
        setBackground(linScale[i], kLineColor);
        linScale[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        linScale[i]->hide();
    }

    auto *mouse = new PaneMouse(this);
    for (PictureBox *p : {pctMainChart, pctMade, pctSubChart}) {
        p->setMouseTracking(true);
        p->installEventFilter(mouse);
    }
    Image1->installEventFilter(mouse);

    buildShihyouPanel();
    picG_Watch->installEventFilter(mouse);

    connect(chkChase, &QCheckBox::clicked, this, &frmChart::chkChase_Click);
}

QLabel *frmChart::panelLabel(const QString &name) const
{
    return findChild<QLabel *>(name);
}

void frmChart::Set_Guid()
{
    const QVector<ReadOut::GuidRow> rows = ReadOut::guidRows(kindIndex(), cmbTec->currentIndex());
    for (int i = 1; i <= ReadOut::VariableRows; ++i) {
        QLabel *caption = panelLabel(QStringLiteral("lblAdd%1_l").arg(i));
        QLabel *value = panelLabel(QStringLiteral("lblAdd%1").arg(i));
        if (!caption || !value)
            continue;
        if (i <= rows.size()) {
            caption->setText(rows[i - 1].caption);
            caption->setProperty("Tag", rows[i - 1].tag);
            caption->show();
            value->show();
        } else {
            caption->hide();
            value->hide();
        }
    }
    // The rows just laid out show the newest bar's figures at once, not the
    // figures the former layout left under the new captions.
    if (ChartReady && !Chart.chartData.isEmpty())
        Show_Guid(Chart.chartData.last());
}

void frmChart::Show_Guid(int row)
{
    try {
        const QVector<QString> values = ReadOut::fixedValues(row, Chart.chartData);
        const char *const names[] = {"lblYMD", "lblStt", "lblHi", "lblLow", "lblEnd", "lblYes", "lblStock"};
        for (int c = 0; c < 7; ++c)
            if (QLabel *l = panelLabel(QLatin1String(names[c])))
                l->setText(values[c]);
        for (int i = 1; i <= ReadOut::VariableRows; ++i) {
            QLabel *caption = panelLabel(QStringLiteral("lblAdd%1_l").arg(i));
            QLabel *value = panelLabel(QStringLiteral("lblAdd%1").arg(i));
            if (!caption || !value || value->isHidden())
                continue;
            if (const auto text = ReadOut::guidValue(caption->property("Tag").toString(), row, Chart))
                value->setText(*text);
        }
    } catch (const ChartError &) {
        Vb::SystemError(QStringLiteral("Show_Guid"), this);
    }
}

// --- Cursor lines ----------------------------------------------------------

namespace {
// Puts a cursor line at x (the pane's scale units) across the pane's height.
void placeLine(QWidget *line, const PictureBox *pane, double x)
{
    if (!line || !pane)
        return;
    const int px = int(std::floor(pane->canvas().toDeviceX(x)));
    line->setGeometry(px, 0, 1, pane->height());
}
} // namespace

void frmChart::ShowScaleLine(int, double x, double)
{
    placeLine(picScale, pctMainChart, x);
    placeLine(linScale[1], pctMade, x);
    placeLine(linScale[2], pctSubChart, x);
    picScale->show();
    picScale->raise();
    linScale[1]->show();
    linScale[2]->show();
}

void frmChart::MoveScaleLine(int button, double x, double)
{
    if (ChartReady) {
        const int s = Chart.GetStartIndex(Chart.GetKikan(kindIndex(), periodText()));
        if (const auto row = ReadOut::rowAt(x, s, Chart.chartData))
            Show_Guid(*row);
    }
    if (button == 1) {
        placeLine(picScale, pctMainChart, x);
        placeLine(linScale[1], pctMade, x);
        placeLine(linScale[2], pctSubChart, x);
    }
}

void frmChart::HideScaleLine(int, double, double)
{
    picScale->hide();
    linScale[1]->hide();
    linScale[2]->hide();
}

// --- Dragging the read-out panel -----------------------------------------

void frmChart::Image1_MouseDown(int, double x, double y)
{
    ImageCanvas &pane = pctMainChart->canvas();
    MainScaleWidth = qint32(std::nearbyint(pane.scaleWidth()));
    SavedScaleMode = qint16(pane.scaleMode());
    pane.setScaleMode(ChartCanvas::ScaleMode::Twips);
    shpMove->show();
    shpMove->raise();
    DragStartX = x;
    DragStartY = y;
}

void frmChart::Image1_MouseMove(int button, double x, double y)
{
    if (button != 1)
        return;
    // The handle reads in pixels and so do the widgets' places: the outline
    // moves with the pointer, one to one.
    shpMove->move(picData->x() + int(std::lround(x - DragStartX)), picData->y() + int(std::lround(y - DragStartY)));
}

void frmChart::Image1_MouseUp(int, double, double)
{
    picData->move(shpMove->pos());
    fitReadOutPanel();
    shpMove->hide();
    CrystalPicture();
    Set_Guid();
    ImageCanvas &pane = pctMainChart->canvas();
    pane.setScaleMode(ChartCanvas::ScaleMode(SavedScaleMode));
    if (MainScaleWidth != 0)
        pane.setScaleWidth(MainScaleWidth);
}
