#include "chartcanvas.h"

#include "chartdata.h"
#include "vbcolorui.h"
#include "vbfont.h"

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

void ChartCanvas::line(double x1, double y1, double x2, double y2, qint32 color)
{
    doLine(x1, y1, x2, y2, color);
    m_currentX = x2;
    m_currentY = y2;
}

void ChartCanvas::box(double x1, double y1, double x2, double y2, qint32 color)
{
    doBox(x1, y1, x2, y2, color, false);
    m_currentX = x2;
    m_currentY = y2;
}

void ChartCanvas::fillBox(double x1, double y1, double x2, double y2, qint32 color)
{
    doBox(x1, y1, x2, y2, color, true);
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
    const QSizeF size = textSizeDevice(text.isEmpty() ? QStringLiteral("Ag") : text, font);
    if (endsLine) {
        m_currentX = m_left;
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
    return d == 0 ? 0 : w * m_width / d;
}

double ChartCanvas::fromDeviceHeight(double h) const
{
    const double d = deviceSize().height();
    return d == 0 ? 0 : h * m_height / d;
}
