/*
 * Shows an ImageCanvas in a widget. The canvas's change callback schedules a repaint, painting
 * copies the whole stored image, and each resize of the widget resizes the canvas to match.
 */
#include "picturebox.h"

#include <QPainter>

PictureBox::PictureBox(const QString &name, ChartCanvas::ScaleMode mode, QWidget *parent)
    : QWidget(parent)
    , m_canvas(QSize(1, 1), mode)
{
    setObjectName(name);
    // The painted image covers the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_canvas.changed = [this] { update(); };
}

void PictureBox::Cls()
{
    m_canvas.clear();
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas.image());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    m_canvas.resize(size());
    QWidget::resizeEvent(event);
}
