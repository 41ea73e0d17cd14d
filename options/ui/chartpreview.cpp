/*
 * Draws a small fixed chart for the chart-colour page, laid out in twips and converted to pixels
 * when painted. Its six colour fields are set from outside. recolour passes the background and
 * caption colours into palettes, and paintEvent reads the fields directly for the lines, candles,
 * volume bars and sub-chart line.
 */
#include "chartpreview.h"

#include "twips.h"
#include "vbcolorui.h"

#include <QLabel>
#include <QPainter>

ChartPreview::ChartPreview(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctChart"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    const char *captions[3] = {"メインチャート", "出来高", "サブチャート"};
    // Caption tops in twips, one in each band cut off by the lines that paintEvent draws at 840
    // and 1260.
    const int tops[3] = {120, 960, 1380};
    for (int i = 0; i < 3; ++i) {
        lblFont[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        lblFont[i]->setObjectName(QStringLiteral("lblFont_%1").arg(i));
        lblFont[i]->setAttribute(Qt::WA_TranslucentBackground);
        lblFont[i]->move(Twips::toPixels(60), Twips::toPixels(tops[i]));
        lblFont[i]->adjustSize();
    }
}

QRect ChartPreview::insenRect(int i)
{
    // Each rectangle is x, y, width, height in twips; i must lie in 0 to 2 (0 to 5 for stockRect).
    static const QRect r[3] = {{1200, 420, 135, 255}, {1440, 360, 195, 495}, {2040, 240, 135, 255}};
    return r[i];
}

QRect ChartPreview::yousenRect(int i)
{
    static const QRect r[3] = {{1740, 120, 195, 555}, {2220, 0, 195, 375}, {2460, 180, 195, 555}};
    return r[i];
}

QRect ChartPreview::stockRect(int i)
{
    static const QRect r[6] = {{1200, 1020, 135, 255}, {1500, 1020, 135, 255}, {1800, 840, 135, 435},
                               {2280, 960, 135, 315},  {2040, 1080, 135, 195}, {2520, 840, 135, 435}};
    return r[i];
}

void ChartPreview::recolour()
{
    QPalette p = palette();
    p.setColor(QPalette::Window, VbColor::toQColor(back));
    setPalette(p);
    for (QLabel *l : lblFont) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, VbColor::toQColor(font));
        l->setPalette(lp);
    }
    update();
}

void ChartPreview::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    auto px = [](const QRect &twips) { return TwipsRect::toPixels(twips); };
    auto pt = [](int x, int y) { return QPoint(Twips::toPixels(x), Twips::toPixels(y)); };
    p.setPen(VbColor::toQColor(font));
    // The line at 1140 twips splits the scale column from the plot; the two lines at 840 and 1260
    // divide the main chart, the volume band and the sub-chart.
    p.drawLine(pt(1140, 0), pt(1140, 1560));
    p.drawLine(pt(0, 840), pt(2700, 840));
    p.drawLine(pt(0, 1260), pt(2700, 1260));
    for (int i = 0; i < 3; ++i) {
        const QRect r = px(insenRect(i));
        p.fillRect(r, VbColor::toQColor(insen));
        p.setPen(VbColor::toQColor(insen));
        p.setBrush(Qt::NoBrush);
        // One pixel smaller so the outline stays inside the filled rectangle rather than one pixel
        // past its right and bottom edges.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(VbColor::toQColor(yousen));
        p.drawRect(px(yousenRect(i)).adjusted(0, 0, -1, -1));
    }
    for (int i = 0; i < 6; ++i)
        p.fillRect(px(stockRect(i)), VbColor::toQColor(stock));
    p.setPen(VbColor::toQColor(sub));
    p.drawLine(pt(1260, 1515), pt(2595, 1320));
}
