// The chart drawing surface: scales, primitives and text on the image and on
// a recording, and the read-out panel's darkened copy.
#include "chartdata.h"
#include "imagecanvas.h"
#include "recordingcanvas.h"

#include <QApplication>
#include <QtTest>

class TestChartCanvas : public QObject
{
    Q_OBJECT
private slots:
    void userScaleMapsBothAxesAndTurnsOnNegativeExtents()
    {
        ImageCanvas c(QSize(200, 100));
        c.setScale(0, 0, 400, 1000);
        QCOMPARE(c.toDevice(100, 500), QPointF(50, 50));
        c.setScale(0, 1000, 400, -1000); // y grows upwards
        QCOMPARE(c.toDevice(0, 0), QPointF(0, 100));
        QCOMPARE(c.toDevice(400, 1000), QPointF(200, 0));
    }

    void zeroExtentIsAnErrorAndChangesNothing()
    {
        ImageCanvas c(QSize(200, 100));
        c.setScale(0, 0, 400, 1000);
        QVERIFY_THROWS_EXCEPTION(ChartError, c.setScaleHeight(0));
        QVERIFY_THROWS_EXCEPTION(ChartError, c.setScale(0, 0, 0, 10));
        QCOMPARE(c.scaleHeight(), 1000.0);
        QCOMPARE(c.scaleWidth(), 400.0);
    }

    void builtInScalesFollowTheSize()
    {
        ImageCanvas c(QSize(200, 100), ChartCanvas::ScaleMode::Twips);
        QCOMPARE(c.scaleWidth(), 3000.0);
        QCOMPARE(c.sizeTwips(), QSizeF(3000, 1500));
        c.resize(QSize(100, 50));
        QCOMPARE(c.scaleHeight(), 750.0);
        c.setScaleHeight(10); // x stays in twips
        QCOMPARE(c.scaleWidth(), 1500.0);
        QCOMPARE(c.toDevice(1500, 5), QPointF(100, 25));
    }

    void filledBoxAndLineLandOnTheirPixels()
    {
        ImageCanvas c(QSize(100, 100));
        c.setBackColor(0x00FFFFFF);
        c.setScale(0, 0, 10, 10);
        c.fillBox(2, 2, 4, 4, 0x00C00000); // &HBBGGRR: blue
        QCOMPARE(c.image().pixelColor(30, 30), QColor(0, 0, 0xC0));
        QCOMPARE(c.image().pixelColor(50, 50), QColor(Qt::white));
        c.line(5, 0, 5, 10, 0x000000FF);
        QCOMPARE(c.image().pixelColor(50, 70), QColor(Qt::red));
    }

    void textEndsItsLineOrMovesRight()
    {
        RecordingCanvas c(QSize(200, 100), ChartCanvas::ScaleMode::Twips);
        c.setCurrentX(10);
        c.setCurrentY(100);
        const double h = c.textHeight();
        c.print(QStringLiteral("abc"), false);
        QVERIFY(c.currentX() > 10);
        QCOMPARE(c.currentY(), 100.0);
        c.printNumber(-5);
        QCOMPARE(c.currentX(), 0.0);
        QCOMPARE(c.currentY(), 100.0 + h);
        const auto texts = c.of(RecordingCanvas::Op::Text);
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0].x1, 10.0);
        QCOMPARE(texts[1].text, QStringLiteral("-5 "));
        QCOMPARE(ChartCanvas::numberText(42), QStringLiteral(" 42"));
    }

    void recordingKeepsUnclippedCoordinates()
    {
        RecordingCanvas c(QSize(10, 10));
        c.setScale(0, 0, 10, 10);
        c.line(-50, -5, 500, 20, 1);
        QCOMPARE(c.items.last().x1, -50.0);
        QCOMPARE(c.items.last().x2, 500.0);
    }

    void maskNotPenDarkensEachChannel()
    {
        ImageCanvas c(QSize(4, 4));
        c.setBackColor(0x00FFFFFF);
        c.fillBoxMaskNotPen(0, 0, 3, 3, 0x008C8C8C);
        QCOMPARE(c.image().pixelColor(1, 1), QColor(0x73, 0x73, 0x73));
        const QImage part = c.copyRegion(QRect(0, 0, 2, 2));
        QCOMPARE(part.size(), QSize(2, 2));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    TestChartCanvas test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_chartcanvas.moc"
