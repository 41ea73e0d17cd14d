/*
 * Builds the intraday-chart child window and draws one stock's day on it. The constructor lays out
 * fixed-size labels and panes in twips; on the first show, Form_Load calls Draw_Zaraba, which
 * loads today's rows for m_code, sets the canvas scale and paints one box per row. ZarabaCanvas
 * keeps an off-screen image the size of the widget, maps chart coordinates to pixels through that
 * scale, and reports mouse moves back as chart X. readOut turns that X into a slot of SlotTable
 * and shows the slot's four strings, so setScale must run before either box or readOut has any
 * effect.
 */
#include "frmzaraba.h"

#include "clock.h"
#include "forms.h"
#include "kabudb.h"
#include "menuenabled.h"
#include "settingsvalues.h"
#include "titlebar.h"
#include "twips.h"
#include "vbcolorui.h"
#include "vbfont.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Every geometry below is written in twips; this converts it to pixels so the layout keeps the
// form's own units.
QRect twips(int left, int top, int width, int height)
{
    return TwipsRect::toPixels(left, top, width, height);
}

// Auto-fill is needed, or the palette's Window colour set here is never painted behind the widget.
void paintBack(QWidget *w, qint32 back)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, VbColor::toQColor(back));
    w->setPalette(p);
}

void paintText(QWidget *w, const QColor &fore)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, fore);
    w->setPalette(p);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &place,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setAlignment(align);
    return l;
}

} // namespace

// ---- ZarabaCanvas --------------------------------------------------------------

ZarabaCanvas::ZarabaCanvas(QWidget *parent)
    : QWidget(parent)
{
    // Tracking sends moves with no button held, which is what drives the readout.
    setMouseTracking(true);
    // The image always matches the widget size, so paintEvent covers every pixel and Qt need not
    // clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keeps drawn boxes across a resize by copying the old image into a fresh one filled with the
// background; parts beyond the new size are cut off. On the first resize the old image is empty,
// so only the fill remains.
void ZarabaCanvas::resizeEvent(QResizeEvent *)
{
    if (m_image.size() == size())
        return;
    QImage next(size(), QImage::Format_RGB32);
    next.fill(palette().color(QPalette::Window));
    QPainter p(&next);
    p.drawImage(0, 0, m_image);
    m_image = next;
}

// A zero width or height becomes 1, so px and py never divide by zero; m_scaled lets readOut know
// mapping is valid.
void ZarabaCanvas::setScale(double left, double width, double top, double height)
{
    m_left = left;
    m_width = width == 0 ? 1 : width;
    m_top = top;
    m_height = height == 0 ? 1 : height;
    m_scaled = true;
}

// Example: m_left 0, m_width 100, image width 200, x 25 gives floor(25*200/100) = 50. py works the
// same way, with m_top at pixel row 0.
int ZarabaCanvas::px(double x) const
{
    return int(std::floor((x - m_left) * m_image.width() / m_width));
}

int ZarabaCanvas::py(double y) const
{
    return int(std::floor((y - m_top) * m_image.height() / m_height));
}

void ZarabaCanvas::box(double x1, double y1, double x2, double y2, const QColor &colour)
{
    // Before the first resize there is no image, so nothing can be drawn.
    if (m_image.isNull())
        return;
    // Corners far outside stay outside; keep the numbers in range for the painter.
    const auto clampX = [this](int v) { return qBound(-10, v, m_image.width() + 10); };
    const auto clampY = [this](int v) { return qBound(-10, v, m_image.height() + 10); };
    // Corners are held to within 10 pixels outside the image, and the rectangle is built from min
    // and max, so either corner order gives the same box.
    const int ax = clampX(px(x1)), bx = clampX(px(x2)), ay = clampY(py(y1)), by = clampY(py(y2));
    const QRect r(QPoint(qMin(ax, bx), qMin(ay, by)), QPoint(qMax(ax, bx), qMax(ay, by)));
    QPainter p(&m_image);
    p.fillRect(r, colour);
    update();
}

// Inverse of px: with m_left 0, m_width 100 and width 200, pixel 50 gives 25. Falls back to the
// widget width, then to 1, when no image exists yet.
double ZarabaCanvas::chartX(double pixelX) const
{
    const double w = m_image.width() > 0 ? m_image.width() : width();
    return m_left + pixelX * m_width / (w > 0 ? w : 1);
}

void ZarabaCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void ZarabaCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // Widget pixels equal image pixels because resizeEvent keeps the image at the widget's size.
    emit mouseMovedTo(chartX(event->position().x()));
}

// ---- frmZaraba -------------------------------------------------------------------

frmZaraba::frmZaraba(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmZaraba"));
    Forms::load(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ザラバチャート"));
    // A fixed dialog border: no minimise or maximise button.
    TitleBar::designChild(this, TitleBar::closeOnly);
    setFixedSize(TwipsRect::toPixels(QSize(5535, 3615)));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Picture2"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    frame->setGeometry(twips(60, 60, 5415, 3495));
    paintBack(frame, qint32(0x80000005));
    Picture2 = frame;

    picChart = new ZarabaCanvas(Picture2);
    picChart->setObjectName(QStringLiteral("picChart"));
    picChart->setGeometry(twips(1680, 0, 3675, 2655));
    paintBack(picChart, 0xC0FFFF);
    connect(picChart, &ZarabaCanvas::mouseMovedTo, this, &frmZaraba::readOut);

    lblInfo = label(picChart, "lblInfo", QString(), twips(300, 1320, 3075, 195));
    paintText(lblInfo, VbColor::toQColor(0x0000FF));
    // The label lies on the canvas; letting mouse events pass through keeps moves over it reaching
    // the canvas and the readout.
    lblInfo->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblMax = label(Picture2, "lblMax", QString(), twips(60, 60, 1275, 195), Qt::AlignRight | Qt::AlignVCenter);
    Label7 = label(Picture2, "Label7", QStringLiteral("円"), twips(1320, 60, 315, 195));
    lblMin = label(Picture2, "lblMin", QString(), twips(60, 2460, 1275, 195), Qt::AlignRight | Qt::AlignVCenter);
    Label3 = label(Picture2, "Label3", QStringLiteral("円"), twips(1320, 2460, 315, 195));
    for (QLabel *l : {lblMax, Label7, lblMin, Label3})
        paintBack(l, 0xC0C0FF);

    Label1 = label(Picture2, "Label1", QStringLiteral("09      10      11      12      13      14      15"),
                   twips(1620, 2700, 3675, 195));

    Picture1 = new QWidget(Picture2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips(60, 360, 1575, 1215));
    paintBack(Picture1, 0xFF8080);
    const QColor captionColour = VbColor::toQColor(qint32(0x8000000E));
    const QColor valueColour = VbColor::toQColor(0x00FF00);
    Label4 = label(Picture1, "Label4", QStringLiteral("高値"), twips(60, 60, 360, 195));
    lblHi = label(Picture1, "lblHi", QString(), twips(420, 60, 1035, 195), Qt::AlignRight | Qt::AlignVCenter);
    Label6 = label(Picture1, "Label6", QStringLiteral("安値"), twips(60, 360, 360, 195));
    lblLow = label(Picture1, "lblLow", QString(), twips(420, 360, 1035, 195), Qt::AlignRight | Qt::AlignVCenter);
    Label2 = label(Picture1, "Label2", QStringLiteral("取得時間"), twips(60, 660, 780, 195));
    lblTime = label(Picture1, "lblTime", QString(), twips(840, 660, 615, 195), Qt::AlignRight | Qt::AlignVCenter);
    Label5 = label(Picture1, "Label5", QStringLiteral("取引時間"), twips(60, 960, 780, 195));
    lblWtime = label(Picture1, "lblWtime", QString(), twips(840, 960, 615, 195), Qt::AlignRight | Qt::AlignVCenter);
    // lblWtime stays hidden even though readOut still fills its text.
    Label5->hide();
    lblWtime->hide();
    for (QLabel *l : {Label4, Label6, Label2, Label5})
        paintText(l, captionColour);
    for (QLabel *l : {lblHi, lblLow, lblTime, lblWtime})
        paintText(l, valueColour);

    const QColor green = VbColor::toQColor(0x008000);
    Label8 = label(Picture2, "Label8", QStringLiteral("※ザラバチャートは２０分遅れで表示されます。ご注意ください。"),
                   twips(120, 3000, 4875, 195));
    Label9 = label(Picture2, "Label9", QStringLiteral("※マウスを移動すると、取引時間の値段を確認できます。"),
                   twips(120, 3240, 4875, 195));
    paintText(Label8, green);
    paintText(Label9, green);
}

frmZaraba::~frmZaraba()
{
    Forms::unload(this);
}

void frmZaraba::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // By the first show the canvas has had its resize, so its image exists and box can draw;
    // m_loaded stops later shows from drawing again.
    if (!m_loaded) {
        // The workspace frames the chart at its drawn size; the frame's title
        // and borders come on top, so the notes at the bottom stay in view.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->resize(sub->size().expandedTo(sub->minimumSizeHint()));
        m_loaded = true;
        Form_Load();
    }
}

void frmZaraba::closeEvent(QCloseEvent *event)
{
    Forms::unload(this);
    event->accept();
}

void frmZaraba::Form_Load()
{
    Draw_Zaraba();
    setWindowTitle(m_code + m_name + QStringLiteral("（ｻﾞﾗﾊﾞﾁｬｰﾄ）"));
    picChart->update();
}

void frmZaraba::Form_Activate()
{
    Set_MenuEnabled(false, 2);
    Set_MenuEnabled(false, 3);
    Set_MenuEnabled(false, 0);
}

void frmZaraba::Draw_Zaraba()
{
    // The same PriceTime value goes to load, boxOf and slotOf, so drawn positions and readout
    // slots line up.
    const qint32 width = PriceTime;
    const ZarabaChart::Day day = ZarabaChart::load(KabuDB(), m_code, Clock::today(), width);
    lblMax->setText(QString::number(day.high));
    lblMin->setText(QString::number(day.low));
    // One slot of four empty strings stands in when no rows come back; with no rows setScale is
    // never called either, so readOut returns at hasScale on a fresh window.
    SlotTable = {QStringList(4)};
    if (day.rows.isEmpty()) {
        lblInfo->setText(QStringLiteral("ザラバチャートは取得できませんでした｡"));
        VbFont::fitText(lblInfo);
        return;
    }
    SlotTable = day.readOut;
    // The span is high - low + 1 so a flat day is never zero high: low 500 and high 520 give 21,
    // leaving the high row inside the scale.
    picChart->setScale(ZarabaChart::kScaleLeft, ZarabaChart::kScaleWidth, day.low, double(day.high) - day.low + 1);
    for (const ZarabaChart::Snapshot &s : day.rows) {
        const ZarabaChart::Box b = ZarabaChart::boxOf(s, day, width);
        // Colour code 2 paints blue, 1 red and any other value black.
        const QColor c = b.colour == 2 ? QColor(0, 0, 255) : b.colour == 1 ? QColor(255, 0, 0) : QColor(0, 0, 0);
        picChart->box(b.x1, b.y1, b.x2, b.y2, c);
    }
}

void frmZaraba::readOut(double chartX)
{
    if (!picChart->hasScale())
        return;
    // Mouse X is floored and mapped to a slot; positions outside SlotTable leave the labels as
    // they were.
    const qint32 slot = ZarabaChart::slotOf(qint32(std::floor(chartX)), PriceTime, qint32(picChart->scaleLeft()));
    if (slot < 0 || slot >= SlotTable.size())
        return;
    const QStringList &column = SlotTable.at(slot);
    // value() gives an empty string for a missing index, so a short column blanks the remaining
    // labels.
    lblHi->setText(column.value(0));
    lblLow->setText(column.value(1));
    lblTime->setText(column.value(2));
    lblWtime->setText(column.value(3));
}
