#include "sonekichart.h"

#include "vbcolorui.h"
#include "vbfont.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

DrawingBox::DrawingBox(QWidget *parent, qint32 backColour, double unitX, double unitY, bool border)
    : QWidget(parent), m_back(backColour), m_unitX(unitX), m_unitY(unitY), m_border(border)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect DrawingBox::inner() const
{
    return m_border ? rect().adjusted(1, 1, -1, -1) : rect();
}

void DrawingBox::resizeEvent(QResizeEvent *)
{
    QPixmap fresh(inner().size().expandedTo(QSize(1, 1)));
    fresh.fill(VbColor::toQColor(m_back, palette()));
    if (!m_canvas.isNull()) {
        QPainter p(&fresh);
        p.drawPixmap(0, 0, m_canvas);
    }
    m_canvas = fresh;
}

void DrawingBox::Cls()
{
    if (m_canvas.isNull())
        m_canvas = QPixmap(inner().size().expandedTo(QSize(1, 1)));
    m_canvas.fill(VbColor::toQColor(m_back, palette()));
    m_printed.clear();
    update();
}

QPoint DrawingBox::toPixels(double x, double y) const
{
    // The far edge of the scale (the bar of the last row stands at x = the
    // scale width) lies one pixel past the drawing's last column or line;
    // what is drawn on it goes to that last column or line, so it is seen.
    const int px = int(std::floor(x * m_unitX));
    const int py = int(std::floor(y * m_unitY));
    return QPoint(px == m_canvas.width() ? px - 1 : px, py == m_canvas.height() ? py - 1 : py);
}

double DrawingBox::scaleHeight() const
{
    return inner().height() / m_unitY;
}

double DrawingBox::scaleWidth() const
{
    return inner().width() / m_unitX;
}

void DrawingBox::fillBox(double x1, double y1, double x2, double y2, qint32 colour)
{
    QPainter p(&m_canvas);
    const QColor c = VbColor::toQColor(colour, palette());
    p.fillRect(QRect(toPixels(x1, y1), toPixels(x2, y2)).normalized(), c);
    update();
}

void DrawingBox::line(double x1, double y1, double x2, double y2, qint32 colour)
{
    QPainter p(&m_canvas);
    p.setPen(VbColor::toQColor(colour, palette()));
    p.drawLine(toPixels(x1, y1), toPixels(x2, y2));
    update();
}

void DrawingBox::print(double x, double y, const QString &text)
{
    QPainter p(&m_canvas);
    const QPoint at = toPixels(x, y);
    // A text that would run past the right edge is set a little smaller
    // until it fits, but never below the smallest readable size.
    QFont f = font();
    const int room = m_canvas.width() - at.x();
    while (QFontMetrics(f).horizontalAdvance(text) > room && f.pointSizeF() - 0.5 >= VbFont::smallestPoints)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    // Still too wide: the text moves left until it ends inside the edge.
    const int overrun = p.fontMetrics().horizontalAdvance(text) - room;
    const int left = overrun > 0 ? qMax(0, at.x() - overrun - 1) : at.x();
    p.drawText(left, at.y() + p.fontMetrics().ascent(), text);
    m_printed << text;
    update();
}

void DrawingBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_border) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
    p.drawPixmap(inner().topLeft(), m_canvas);
}

void DrawingBox::mouseMoveEvent(QMouseEvent *e)
{
    if (onMouseMove) {
        const QPointF at = e->position() - QPointF(inner().topLeft());
        onMouseMove(at.x() / m_unitX, at.y() / m_unitY, e->buttons());
    }
}

void DrawingBox::mousePressEvent(QMouseEvent *e)
{
    m_pressed = e->button() == Qt::LeftButton;
}

void DrawingBox::mouseReleaseEvent(QMouseEvent *e)
{
    // A click: pressed and released over the box with the left button.
    if (m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
        onClick();
    m_pressed = false;
}
