// Drawing the price and volume panes of a chart window: three years of
// generated daily rows, the longest period, on a window-sized and a
// screen-sized pane. There is no database work here; the floor is the same
// picture's primitives (fills, lines, points, boxes and texts at the same
// pixels, in the same colours and fonts) drawn with one QPainter a pane.
#include "benchratio.h"
#include "chartdraw.h"
#include "chartmodel.h"
#include "imagecanvas.h"
#include "settingsvalues.h"

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

using namespace BenchRatio;

namespace {

int pixel(double v)
{
    if (!std::isfinite(v))
        return v < 0 ? -1000000 : 1000000;
    return int(std::floor(std::clamp(v, -1.0e6, 1.0e6)));
}

// The picture's primitives in pixels, as the image canvas draws them.
struct Fill
{
    // Fills the whole image.
    QColor color;
};
struct Line
{
    QPoint a, b;
    QColor color;
};
struct Box
{
    QRect rect;
    QColor color;
    // Whether the box is filled or only outlined.
    bool filled;
};
struct Text
{
    // The text's baseline, the point QPainter::drawText draws from.
    QPointF baseline;
    QString text;
    QFont font;
    QColor color;
};
using Primitive = std::variant<Fill, Line, Box, Text>;

// An image canvas that notes every primitive it draws.
class RecordingCanvas : public ImageCanvas
{
public:
    using ImageCanvas::ImageCanvas;
    // The primitives in drawing order, replayed in that same order.
    QList<Primitive> drawn;

protected:
    // Each override notes the primitive in device pixels, then lets the image canvas draw it, so
    // the recorded picture and the drawn one come from the same calls.
    void doClear(qint32 back) override
    {
        drawn << Fill{color(back)};
        ImageCanvas::doClear(back);
    }
    void doLine(double x1, double y1, double x2, double y2, qint32 c) override
    {
        drawn << Line{QPoint(pixel(toDeviceX(x1)), pixel(toDeviceY(y1))),
                      QPoint(pixel(toDeviceX(x2)), pixel(toDeviceY(y2))), color(c)};
        ImageCanvas::doLine(x1, y1, x2, y2, c);
    }
    void doBox(double x1, double y1, double x2, double y2, qint32 c, bool filled) override
    {
        const int ax = pixel(toDeviceX(x1)), ay = pixel(toDeviceY(y1));
        const int bx = pixel(toDeviceX(x2)), by = pixel(toDeviceY(y2));
        // The corners are sorted, so the rectangle runs from the smaller to the larger coordinate
        // whichever order the box was given in.
        drawn << Box{QRect(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by))),
                     color(c), filled};
        ImageCanvas::doBox(x1, y1, x2, y2, c, filled);
    }
    void doText(double x, double y, const QString &text, const QFont &font, qint32 c) override
    {
        const QFontMetricsF fm(font, &image());
        // The font's em in pixels: 9 points at 96 dpi is 12 px.
        const double em = font.pointSizeF() * image().logicalDpiY() / 72.0;
        // The baseline comes out at y plus the smaller of the ascent and 0.86 em. With ascent 13
        // and em 12: top = y − (13 − 10.32) = y − 2.68, baseline = top + 13 = y + 10.32.
        const double top = pixel(toDeviceY(y)) - std::max(0.0, fm.ascent() - 0.86 * em);
        drawn << Text{QPointF(pixel(toDeviceX(x)), top + fm.ascent()), text, font, color(c)};
        ImageCanvas::doText(x, y, text, font, c);
    }
};

// The primitives drawn straight onto an image with one painter.
void replay(QImage &image, const QList<Primitive> &drawn)
{
    QPainter p(&image);
    for (const Primitive &d : drawn) {
        if (const auto *f = std::get_if<Fill>(&d)) {
            p.fillRect(image.rect(), f->color);
        } else if (const auto *l = std::get_if<Line>(&d)) {
            // Pen width 0 is Qt's one-pixel cosmetic pen; a line with equal ends is drawn as a
            // single point.
            p.setPen(QPen(l->color, 0));
            if (l->a == l->b)
                p.drawPoint(l->a);
            else
                p.drawLine(l->a, l->b);
        } else if (const auto *b = std::get_if<Box>(&d)) {
            if (b->filled) {
                p.fillRect(b->rect, b->color);
            } else {
                p.setPen(QPen(b->color, 0));
                p.drawRect(b->rect);
            }
        } else if (const auto *t = std::get_if<Text>(&d)) {
            p.setFont(t->font);
            p.setPen(t->color);
            p.drawText(t->baseline, t->text);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets fonts and painting work with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The background, scale and candle colours the drawing reads from the chart settings.
    ChartSetting.Cback = 0x00C0FFFF;
    ChartSetting.Cscale = 0x808080;
    ChartSetting.Cyousen = 0xFF;
    ChartSetting.Cinsen = 0xC00000;
    ChartModel m;
    // 735 weekdays, about three years of trading rows.
    const int rows = 735;
    m.chartData.resizeRows(rows);
    QDate d(2000, 1, 4);
    qint32 price = 1000;
    // Friday steps three days to Monday and any other day one, so every row is a weekday.
    for (int i = 0; i < rows; ++i, d = d.addDays(d.dayOfWeek() == 5 ? 3 : 1)) {
        // The close moves by (i × 7919 mod 41) − 20, between −20 and +20, and the next open is
        // floored at 100. At i = 1: 7919 mod 41 = 6, so the close is 1000 − 14 = 986.
        const qint32 open = price, close = price + ((i * 7919) % 41) - 20;
        price = std::max<qint32>(close, 100);
        auto &t = m.chartData;
        t.set(1, i, d.toString("yyyy/MM/dd"));
        t.set(2, i, QString::number(open));
        t.set(3, i, QString::number(std::max(open, close) + 8));
        t.set(4, i, QString::number(std::min(open, close) - 8));
        t.set(5, i, QString::number(close));
        // Volumes stay between 1,000 and 5,999.
        t.set(7, i, QString::number(1000 + (i * 37) % 5000));
        t.set(16, i, QString::number(close));
    }
    Calc_MovingAverage(25, 9, m.chartData, AverageWithDeviation);
    Calc_MovingAverage(75, 10, m.chartData, AverageWithDeviation);
    Calc_Ichimoku(m.IchimokuData, m.chartData);
    // A window-sized and a screen-sized pane, each drawn with kinds 0 and 2; kind 2 also draws the
    // Kinkouhyou lines and a second candle pass over them.
    for (const QSize size : {QSize(493, 269), QSize(1600, 800)}) {
        for (int kind : {0, 2}) {
            const int runs = 20;
            const auto redraw = [&](ImageCanvas &pane, ImageCanvas &scale, ImageCanvas &volume) {
                m.CalcMaxMin(false, kind, "500");
                ChartDraw::DrawCandleScale(scale, m);
                ChartDraw::DrawCandle(pane, m, kind, "500", true, kind != 2);
                if (kind == 2) {
                    ChartDraw::DrawKinkouhyou(pane, m, kind, "500");
                    ChartDraw::DrawCandle(pane, m, kind, "500", false, false);
                }
                ChartDraw::DrawStockScale(volume, m);
                ChartDraw::DrawStock(volume, m, kind, "500");
            };
            // The recording canvases draw once, only to capture the primitives; the timed figure
            // uses plain image canvases so the recording adds nothing to it.
            RecordingCanvas pane(size), scale(QSize(65, size.height()), ChartCanvas::ScaleMode::Twips);
            RecordingCanvas volume(QSize(size.width(), 65), ChartCanvas::ScaleMode::Twips);
            redraw(pane, scale, volume);
            const auto figure = [&] {
                ImageCanvas pane(size), scale(QSize(65, size.height()), ChartCanvas::ScaleMode::Twips);
                ImageCanvas volume(QSize(size.width(), 65), ChartCanvas::ScaleMode::Twips);
                return timeNs([&] {
                    for (int r = 0; r < runs; ++r)
                        redraw(pane, scale, volume);
                });
            };
            const auto floor = [&] {
                // The floor's images match the recorded panes' sizes and format.
                QImage p(pane.image().size(), QImage::Format_RGB32), s(scale.image().size(), QImage::Format_RGB32),
                    v(volume.image().size(), QImage::Format_RGB32);
                return timeNs([&] {
                    for (int r = 0; r < runs; ++r) {
                        // Replayed in the figure's order: scale, price pane, volume.
                        replay(s, scale.drawn);
                        replay(p, pane.drawn);
                        replay(v, volume.drawn);
                    }
                });
            };
            const QByteArray path = QStringLiteral("kind %1, 500 bars, pane %2x%3, %4 redraws")
                                        .arg(kind)
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(runs)
                                        .toLatin1();
            compare(path.constData(), figure, floor, 1.5);
        }
    }
    return 0;
}
