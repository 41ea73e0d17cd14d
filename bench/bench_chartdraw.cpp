// Drawing the price and volume panes of a chart window: three years of
// generated daily rows, the longest period, on a window-sized and a
// screen-sized pane. Prints milliseconds per full redraw.
#include "chartdraw.h"
#include "chartmodel.h"
#include "imagecanvas.h"
#include "settingsvalues.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChartSetting.Cback = 0x00C0FFFF;
    ChartSetting.Cscale = 0x808080;
    ChartSetting.Cyousen = 0xFF;
    ChartSetting.Cinsen = 0xC00000;
    ChartModel m;
    const int rows = 735;
    m.chartData.resizeRows(rows);
    QDate d(2000, 1, 4);
    qint32 price = 1000;
    for (int i = 0; i < rows; ++i, d = d.addDays(d.dayOfWeek() == 5 ? 3 : 1)) {
        const qint32 open = price, close = price + ((i * 7919) % 41) - 20;
        price = std::max<qint32>(close, 100);
        auto &t = m.chartData;
        t.set(1, i, d.toString("yyyy/MM/dd"));
        t.set(2, i, QString::number(open));
        t.set(3, i, QString::number(std::max(open, close) + 8));
        t.set(4, i, QString::number(std::min(open, close) - 8));
        t.set(5, i, QString::number(close));
        t.set(7, i, QString::number(1000 + (i * 37) % 5000));
        t.set(16, i, QString::number(close));
    }
    Calc_MovingAverage(25, 9, m.chartData, AverageWithDeviation);
    Calc_MovingAverage(75, 10, m.chartData, AverageWithDeviation);
    Calc_Ichimoku(m.IchimokuData, m.chartData);
    for (const QSize size : {QSize(493, 269), QSize(1600, 800)}) {
        for (int kind : {0, 2}) {
            ImageCanvas pane(size), scale(QSize(65, size.height()), ChartCanvas::ScaleMode::Twips);
            ImageCanvas volume(QSize(size.width(), 65), ChartCanvas::ScaleMode::Twips);
            const int runs = 20;
            QElapsedTimer timer;
            timer.start();
            for (int r = 0; r < runs; ++r) {
                m.CalcMaxMin(false, kind, "500");
                ChartDraw::DrawCandleScale(scale, m);
                ChartDraw::DrawCandle(pane, m, kind, "500", true, kind != 2);
                if (kind == 2) {
                    ChartDraw::DrawKinkouhyou(pane, m, kind, "500");
                    ChartDraw::DrawCandle(pane, m, kind, "500", false, false);
                }
                ChartDraw::DrawStockScale(volume, m);
                ChartDraw::DrawStock(volume, m, kind, "500");
            }
            std::printf("kind %d, 500 bars, pane %dx%d: %.1f ms per redraw\n", kind, size.width(), size.height(),
                        double(timer.nsecsElapsed()) / 1e6 / runs);
        }
    }
    return 0;
}
