/*
 * Keeps the canvas's scale, cut, colours, font and current position, and turns each drawing call
 * into the backend's primitives. A built-in scale mode derives its extents from the device size
 * and is recomputed by deviceResized, while a user scale keeps the numbers it was given. Lines and
 * boxes pass through the cut before doLine or doBox, and each call then moves the current position
 * to its uncut second corner. print draws through doText, measures the text in device units and
 * converts that measure back into the scale to advance the position.
 */
#include "chartcanvas.h"

#include "chartdata.h"
#include "vbcolorui.h"
#include "vbfont.h"

#include <algorithm>

QSizeF ChartCanvas::sizeTwips() const
{
    const double per = deviceUnitsPerTwip();
    const QSizeF d = deviceSize();
    return QSizeF(d.width() / per, d.height() / per);
}

void ChartCanvas::setScaleMode(ScaleMode mode)
{
    m_mode = mode;
    if (mode == ScaleMode::User)
        return;
    const QSizeF d = deviceSize();
    // Twips divide the device size by its units per twip, and Pixels take fifteen twips to a unit.
    // A device of 1/15 unit per twip and 600 units wide spans 9000 in Twips and 600 in Pixels.
    const double per = mode == ScaleMode::Twips ? 1.0 / deviceUnitsPerTwip() : 1.0 / (deviceUnitsPerTwip() * 15.0);
    m_left = 0;
    m_top = 0;
    m_width = d.width() * per;
    m_height = d.height() * per;
}

void ChartCanvas::checkExtent(double extent) const
{
    // The runtime refuses a scale of no extent: "invalid property value".
    if (extent == 0)
        throw ChartError();
}

void ChartCanvas::setScale(double left, double top, double width, double height)
{
    // Both extents are checked before any field changes, so a refused call keeps the whole
    // previous scale. A negative extent passes.
    checkExtent(width);
    checkExtent(height);
    m_mode = ScaleMode::User;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

void ChartCanvas::setScaleLeft(double left)
{
    m_mode = ScaleMode::User;
    m_left = left;
}

void ChartCanvas::setScaleTop(double top)
{
    m_mode = ScaleMode::User;
    m_top = top;
}

void ChartCanvas::setScaleWidth(double width)
{
    checkExtent(width);
    m_mode = ScaleMode::User;
    m_width = width;
}

void ChartCanvas::setScaleHeight(double height)
{
    checkExtent(height);
    m_mode = ScaleMode::User;
    m_height = height;
}

void ChartCanvas::deviceResized()
{
    if (m_mode != ScaleMode::User)
        setScaleMode(m_mode);
}

void ChartCanvas::clear()
{
    doClear(m_backColor);
    m_currentX = m_left;
    m_currentY = m_top;
}

void ChartCanvas::setBackColor(qint32 color)
{
    // As on the picture box, a new back colour clears the picture.
    m_backColor = color;
    clear();
}

void ChartCanvas::setForeColor(qint32 color)
{
    m_foreColor = color;
}

void ChartCanvas::setCut(double x1, double y1, double x2, double y2)
{
    // The corners are sorted, so inside and cutLine can rely on left ≤ right and top ≤ bottom
    // whatever order the caller used.
    m_cut = true;
    m_cutLeft = std::min(x1, x2);
    m_cutRight = std::max(x1, x2);
    m_cutTop = std::min(y1, y2);
    m_cutBottom = std::max(y1, y2);
}

void ChartCanvas::clearCut()
{
    m_cut = false;
}

bool ChartCanvas::inside(double x, double y) const
{
    return x >= m_cutLeft && x <= m_cutRight && y >= m_cutTop && y <= m_cutBottom;
}

bool ChartCanvas::cutLine(double &x1, double &y1, double &x2, double &y2) const
{
    // A line with both ends inside, edges included, is never recomputed, so its ends reach the
    // device unrounded.
    if (!m_cut || (inside(x1, y1) && inside(x2, y2)))
        return true;
    // The part of the line x1 + t dx, y1 + t dy (t from 0 to 1) that lies on
    // the inner side of each of the four edges.
    const double dx = x2 - x1, dy = y2 - y1;
    // For each edge, room is how far the first end lies inside it and towards is how the line
    // moves across it, so t = room / towards is where the line meets that edge. Entering edges
    // (towards < 0) raise from, and leaving edges lower to.
    const double towards[4] = {-dx, dx, -dy, dy};
    const double room[4] = {x1 - m_cutLeft, m_cutRight - x1, y1 - m_cutTop, m_cutBottom - y1};
    double from = 0, to = 1;
    for (int i = 0; i < 4; ++i) {
        if (towards[i] == 0) {
            if (room[i] < 0)
                return false;
            continue;
        }
        const double t = room[i] / towards[i];
        if (towards[i] < 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
    }
    // Take a cut of 0 to 10 on both axes and a line from (-5, 5) to (5, 5). The left edge gives t
    // = -5 / -10 = 0.5 for from, and the right edge gives 15 / 10 = 1.5, which leaves to at 1, so
    // (0, 5) to (5, 5) is drawn. When from > to, the line passes beside the rectangle.
    if (from > to)
        return false;
    // The ends land on the edges they were cut at, whatever the rounding.
    auto keepX = [this](double x) { return std::clamp(x, m_cutLeft, m_cutRight); };
    auto keepY = [this](double y) { return std::clamp(y, m_cutTop, m_cutBottom); };
    const double ax = x1, ay = y1;
    x1 = keepX(ax + from * dx);
    y1 = keepY(ay + from * dy);
    x2 = keepX(ax + to * dx);
    y2 = keepY(ay + to * dy);
    return true;
}

void ChartCanvas::line(double x1, double y1, double x2, double y2, qint32 color)
{
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (cutLine(ax, ay, bx, by))
        doLine(ax, ay, bx, by, color);
    m_currentX = x2;
    m_currentY = y2;
}

void ChartCanvas::box(double x1, double y1, double x2, double y2, qint32 color)
{
    // A box partly outside is split into its four edges and each is cut as a line, so a box that
    // encloses the cut rectangle draws nothing.
    if (!m_cut || (inside(x1, y1) && inside(x2, y2))) {
        doBox(x1, y1, x2, y2, color, false);
    } else {
        // What the cut leaves of the outline: the inner parts of its four edges.
        const double edges[4][4] = {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}};
        for (const auto &e : edges) {
            double ax = e[0], ay = e[1], bx = e[2], by = e[3];
            if (cutLine(ax, ay, bx, by))
                doLine(ax, ay, bx, by, color);
        }
    }
    m_currentX = x2;
    m_currentY = y2;
}

void ChartCanvas::fillBox(double x1, double y1, double x2, double y2, qint32 color)
{
    // A box that only touches the cut along an edge passes the overlap test and becomes a
    // zero-width box on that edge. For example, with a cut of 0 to 10, a box from (15, 2) to (5,
    // 8) is drawn from (10, 2) to (5, 8).
    if (!m_cut) {
        doBox(x1, y1, x2, y2, color, true);
    } else if (std::max(x1, x2) >= m_cutLeft && std::min(x1, x2) <= m_cutRight && std::max(y1, y2) >= m_cutTop &&
               std::min(y1, y2) <= m_cutBottom) {
        // The overlap, its corners in the order given.
        doBox(std::clamp(x1, m_cutLeft, m_cutRight), std::clamp(y1, m_cutTop, m_cutBottom),
              std::clamp(x2, m_cutLeft, m_cutRight), std::clamp(y2, m_cutTop, m_cutBottom), color, true);
    }
    m_currentX = x2;
    m_currentY = y2;
}

void ChartCanvas::setFontName(const QString &faceName)
{
    m_fontName = faceName;
}

void ChartCanvas::setFontSize(double points)
{
    m_fontSize = points;
}

void ChartCanvas::setFontBold(bool bold)
{
    m_fontBold = bold;
}

void ChartCanvas::initFont(const QString &faceName, double points, bool bold)
{
    m_fontName = faceName;
    m_fontSize = points;
    m_fontBold = bold;
}

QFont ChartCanvas::currentFont() const
{
    return VbFont::font(m_fontName, m_fontSize, m_fontBold);
}

void ChartCanvas::print(const QString &text, bool endsLine)
{
    const QFont font = currentFont();
    doText(m_currentX, m_currentY, text, font, m_foreColor);
    // Empty text is measured as "Ag", so an empty print that ends its line still moves down one
    // line's height.
    const QSizeF size = textSizeDevice(text.isEmpty() ? QStringLiteral("Ag") : text, font);
    if (endsLine) {
        m_currentX = m_left;
        // The step is in user units and is negative under a negative scale height, yet on the
        // device it still moves down.
        m_currentY += fromDeviceHeight(size.height());
    } else {
        m_currentX += text.isEmpty() ? 0 : fromDeviceWidth(size.width());
    }
}

QString ChartCanvas::numberText(qint64 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

void ChartCanvas::printNumber(qint64 value, bool endsLine)
{
    // The print statement also leaves one blank after a number.
    print(numberText(value) + QLatin1Char(' '), endsLine);
}

double ChartCanvas::textWidth(const QString &text) const
{
    return fromDeviceWidth(textSizeDevice(text, currentFont()).width());
}

double ChartCanvas::textHeight(const QString &text) const
{
    return fromDeviceHeight(textSizeDevice(text, currentFont()).height());
}

QColor ChartCanvas::color(qint32 value) const
{
    return VbColor::toQColor(value);
}

double ChartCanvas::toDeviceX(double x) const
{
    // The scale's left edge maps to device 0 and left + width maps to the full width. With left 0,
    // width 100 and a 400-unit device, x 25 maps to 100.
    return (x - m_left) * deviceSize().width() / m_width;
}

double ChartCanvas::toDeviceY(double y) const
{
    return (y - m_top) * deviceSize().height() / m_height;
}

QPointF ChartCanvas::toDevice(double x, double y) const
{
    return QPointF(toDeviceX(x), toDeviceY(y));
}

double ChartCanvas::fromDeviceWidth(double w) const
{
    const double d = deviceSize().width();
    // A zero device extent gives 0 rather than dividing by zero.
    return d == 0 ? 0 : w * m_width / d;
}

double ChartCanvas::fromDeviceHeight(double h) const
{
    const double d = deviceSize().height();
    return d == 0 ? 0 : h * m_height / d;
}
