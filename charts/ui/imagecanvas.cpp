/*
 * Implements ChartCanvas on an RGB32 image, converting user coordinates to pixels and drawing
 * through one QPainter that stays open across primitives until endPainting closes it. Every
 * primitive calls the changed callback through a Notify guard when it returns, including early
 * returns, so the owning widget repaints. Image, copyRegion, fillBoxMaskNotPen, resize and clear
 * close the painter first, so the pixels they read or replace include everything painted so far.
 * The cached hairline pen is forgotten whenever a painter is opened or text sets its own pen, so
 * setLinePen only skips pen changes that would repeat the current one.
 */
#include "imagecanvas.h"

#include "twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Tells the picture's owner of a change when the drawing step ends.
struct Notify
{
    // Only a reference is held, so the callback must outlive the guard; it runs on every exit from
    // the drawing step.
    const std::function<void()> &f;
    ~Notify()
    {
        if (f)
            f();
    }
};

// Rounds down, so 2.7 gives 2 and -0.3 gives -1. Infinities go to plus or minus 1000000, and NaN
// goes to 1000000 because it does not compare below zero.
int pixel(double v)
{
    // Pixels far outside the picture are kept within what the painter takes.
    if (!std::isfinite(v))
        return v < 0 ? -1000000 : 1000000;
    return int(std::floor(std::clamp(v, -1.0e6, 1.0e6)));
}
}

ImageCanvas::ImageCanvas(const QSize &pixels, ScaleMode mode)
    : m_image(pixels.expandedTo(QSize(0, 0)), QImage::Format_RGB32)
{
    m_image.fill(color(backColor()));
    setScaleMode(mode);
}

ImageCanvas::~ImageCanvas() = default;

QPainter &ImageCanvas::painter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        // A new painter starts with its default pen, so the cached line pen no longer applies.
        m_hasLinePen = false;
    }
    return *m_painter;
}

void ImageCanvas::setLinePen(QPainter &p, const QColor &c)
{
    if (m_hasLinePen && m_linePen == c)
        return;
    // Width 0 is Qt's cosmetic hairline, one pixel wide whatever the transform.
    p.setPen(QPen(c, 0));
    m_hasLinePen = true;
    m_linePen = c;
}

void ImageCanvas::endPainting() const
{
    m_painter.reset();
}

void ImageCanvas::resize(const QSize &pixels)
{
    // Negative sizes become zero; an unchanged size returns without closing the painter or
    // rescaling.
    const QSize size = pixels.expandedTo(QSize(0, 0));
    if (size == m_image.size())
        return;
    // The painter draws on m_image, so it must end before that image is replaced.
    endPainting();
    QImage next(size, QImage::Format_RGB32);
    next.fill(color(backColor()));
    // A zero-sized image is null and has nothing to copy or to receive.
    if (!m_image.isNull() && !next.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, m_image);
    }
    m_image = next;
    deviceResized();
}

QSizeF ImageCanvas::deviceSize() const
{
    return QSizeF(m_image.size());
}

double ImageCanvas::deviceUnitsPerTwip() const
{
    return 1.0 / Twips::PerPixel;
}

QSizeF ImageCanvas::textSizeDevice(const QString &text, const QFont &font) const
{
    // When the picture is null, text is measured against this shared one-pixel image instead.
    static const QImage ruler(1, 1, QImage::Format_RGB32);
    const QFontMetricsF fm(font, m_image.isNull() ? &ruler : &m_image);
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

void ImageCanvas::doClear(qint32 backColor)
{
    const Notify notify(changed);
    // A clear starts a redraw: its drawing gets a fresh painter.
    endPainting();
    m_image.fill(color(backColor));
}

void ImageCanvas::doLine(double x1, double y1, double x2, double y2, qint32 value)
{
    const Notify notify(changed);
    // A null picture draws nothing, but the guard still notifies.
    if (m_image.isNull())
        return;
    QPainter &p = painter();
    setLinePen(p, color(value));
    const QPoint a(pixel(toDeviceX(x1)), pixel(toDeviceY(y1)));
    const QPoint b(pixel(toDeviceX(x2)), pixel(toDeviceY(y2)));
    // Equal endpoints are drawn as a single point, so a zero-length line still marks its pixel.
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
}

QRect ImageCanvas::deviceRect(double x1, double y1, double x2, double y2) const
{
    const int ax = pixel(toDeviceX(x1)), ay = pixel(toDeviceY(y1));
    const int bx = pixel(toDeviceX(x2)), by = pixel(toDeviceY(y2));
    return QRect(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by)));
}

void ImageCanvas::doBox(double x1, double y1, double x2, double y2, qint32 value, bool filled)
{
    const Notify notify(changed);
    if (m_image.isNull())
        return;
    const QRect r = deviceRect(x1, y1, x2, y2);
    QPainter &p = painter();
    if (filled) {
        // The rectangle includes both corner pixels: corners (2,3) and (5,7) fill a 4-by-5 block.
        p.fillRect(r, color(value));
    } else {
        setLinePen(p, color(value));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomRight(), r.bottomLeft());
        p.drawLine(r.bottomLeft(), r.topLeft());
    }
}

void ImageCanvas::doText(double x, double y, const QString &text, const QFont &font, qint32 value)
{
    const Notify notify(changed);
    if (m_image.isNull() || text.isEmpty())
        return;
    QPainter &p = painter();
    p.setFont(font);
    p.setPen(color(value));
    // Text set a pen of its own, so the next line or outline must set its pen again.
    m_hasLinePen = false;
    // The pictures were laid out for faces whose letters stand at the top of
    // their line (ascent 0.86 em); the faces here carry more room above them.
    // The baseline goes where those faces put it, so a label near a pane's
    // foot stays whole as it was meant to.
    const QFontMetricsF fm(font, &m_image);
    // The em in pixels: 9 points at 96 dpi gives 12 pixels, so a face with an ascent of 13 is
    // raised by 13 - 10.32 = 2.68 pixels.
    const double em = font.pointSizeF() > 0 ? font.pointSizeF() * m_image.logicalDpiY() / 72.0 : font.pixelSize();
    const double raise = std::max(0.0, fm.ascent() - 0.86 * em);
    const QPointF at(pixel(toDeviceX(x)), pixel(toDeviceY(y)) - raise);
    // A large rectangle with no clipping lets the text run from its top-left point as far as it
    // needs.
    p.drawText(QRectF(at, QSizeF(1.0e5, 1.0e4)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

QImage ImageCanvas::copyRegion(const QRect &pixels) const
{
    endPainting();
    // The painter is closed first, so the copy holds everything drawn so far.
    return m_image.copy(pixels);
}

void ImageCanvas::drawImage(const QPoint &pixelAt, const QImage &image)
{
    const Notify notify(changed);
    if (m_image.isNull())
        return;
    painter().drawImage(pixelAt, image);
}

void ImageCanvas::fillBoxMaskNotPen(double x1, double y1, double x2, double y2, qint32 value)
{
    const Notify notify(changed);
    // Writes the pixels itself, after what the painter has drawn.
    endPainting();
    // Clipped to the picture, so every scan line and column indexed below exists.
    const QRect r = deviceRect(x1, y1, x2, y2).intersected(m_image.rect());
    const QColor c = color(value);
    // The mask is the colour's inverse with opaque alpha. Red 0xFFFF0000 gives 0xFF00FFFF, which
    // clears each pixel's red channel.
    const QRgb keep = ~c.rgb() | 0xFF000000;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            line[x] = (line[x] & keep) | 0xFF000000;
    }
}
