/*
 * Implements ChartCanvas by appending each primitive to the public items list, in the user
 * coordinates it receives, for tests to read; the of() overloads filter by operation and colour. A
 * clear empties the list and records one Clear item, so the list holds only what was drawn since
 * then. Text items record the canvas's current font name, size and bold flag rather than the QFont
 * passed in.
 */
#include "recordingcanvas.h"

#include <QFontMetricsF>
#include <QImage>

RecordingCanvas::RecordingCanvas(const QSize &pixels, ScaleMode mode)
    : m_size(pixels)
{
    setScaleMode(mode);
}

void RecordingCanvas::resize(const QSize &pixels)
{
    m_size = pixels;
    deviceResized();
}

QList<RecordingCanvas::Item> RecordingCanvas::of(Op op) const
{
    QList<Item> out;
    for (const Item &i : items)
        if (i.op == op)
            out.append(i);
    return out;
}

QList<RecordingCanvas::Item> RecordingCanvas::of(Op op, qint32 color) const
{
    QList<Item> out;
    for (const Item &i : items)
        if (i.op == op && i.color == color)
            out.append(i);
    return out;
}

QSizeF RecordingCanvas::textSizeDevice(const QString &text, const QFont &font) const
{
    static const QImage ruler(1, 1, QImage::Format_RGB32);
    // Sizes come from this one-pixel image's metrics, not from the canvas's own device.
    const QFontMetricsF fm(font, &ruler);
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

void RecordingCanvas::doClear(qint32 backColor)
{
    items.clear();
    Item i;
    i.op = Op::Clear;
    i.color = backColor;
    items.append(i);
}

void RecordingCanvas::doLine(double x1, double y1, double x2, double y2, qint32 color)
{
    items.append(Item{Op::Line, x1, y1, x2, y2, color, {}, {}, 0, false});
}

void RecordingCanvas::doBox(double x1, double y1, double x2, double y2, qint32 color, bool filled)
{
    items.append(Item{filled ? Op::FillBox : Op::Box, x1, y1, x2, y2, color, {}, {}, 0, false});
}

void RecordingCanvas::doText(double x, double y, const QString &text, const QFont &, qint32 color)
{
    // Text has a single point, so x2 and y2 repeat x and y.
    items.append(Item{Op::Text, x, y, x, y, color, text, fontName(), fontSize(), fontBold()});
}
