// The chart drawing surface: scales, primitives and text on the image and on
// a recording, the cut that keeps drawings to a band, and the read-out
// panel's darkened copy.
#include "chartdata.h"
#include "imagecanvas.h"
#include "recordingcanvas.h"

#include <QApplication>
#include <QLineF>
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

    // A cut keeps lines and boxes to its rectangle, edges included: what lies
    // inside comes through as given, what crosses an edge ends on it, what
    // lies outside is dropped; texts stand where printed.
    void cutTrimsLinesAndBoxesNotTexts()
    {
        using Op = RecordingCanvas::Op;
        RecordingCanvas c(QSize(100, 100));
        c.setScale(0, 0, 100, 100);
        c.setCut(90, 60, 10, 20); // the corners in any order
        struct Case
        {
            const char *name;
            QLineF given;
            QLineF drawn; // null when nothing is drawn
        };
        const Case lines[] = {
            {"inside", {20, 30, 80, 50}, {20, 30, 80, 50}},
            {"corner to corner", {10, 20, 90, 60}, {10, 20, 90, 60}},
            {"out through the foot", {20, 40, 40, 80}, {20, 40, 30, 60}},
            {"in from the foot", {40, 80, 20, 40}, {30, 60, 20, 40}},
            {"across both sides", {0, 40, 100, 40}, {10, 40, 90, 40}},
            {"along the top edge, beyond it", {0, 20, 100, 20}, {10, 20, 90, 20}},
            {"under the foot", {20, 70, 80, 90}, {}},
            {"past a corner", {0, 25, 5, 0}, {}},
        };
        for (const Case &l : lines) {
            c.items.clear();
            c.line(l.given.x1(), l.given.y1(), l.given.x2(), l.given.y2(), 1);
            // The position moves to the given end, drawn or not.
            QCOMPARE(c.currentX(), l.given.x2());
            QCOMPARE(c.currentY(), l.given.y2());
            if (l.drawn.isNull()) {
                QVERIFY2(c.items.isEmpty(), l.name);
                continue;
            }
            QVERIFY2(c.items.size() == 1, l.name);
            const auto &i = c.items.first();
            QVERIFY2(QLineF(i.x1, i.y1, i.x2, i.y2) == l.drawn,
                     qPrintable(QStringLiteral("%1: %2,%3 %4,%5").arg(l.name).arg(i.x1).arg(i.y1).arg(i.x2).arg(i.y2)));
        }

        c.items.clear();
        c.box(20, 30, 80, 50, 2);     // inside: the box itself
        c.box(20, 40, 80, 80, 3);     // across the foot: what is left of its edges
        c.fillBox(20, 80, 80, 40, 4); // across the foot: the overlap, corners in their order
        c.fillBox(0, 70, 100, 90, 5); // under the foot: nothing
        c.setCurrentX(95);
        c.setCurrentY(95);
        c.print(QStringLiteral("label"));
        QCOMPARE(c.of(Op::Box).size(), 1);
        QCOMPARE(c.of(Op::Box).first().y2, 50.0);
        QList<QLineF> edges;
        for (const auto &i : c.of(Op::Line, 3))
            edges << QLineF(i.x1, i.y1, i.x2, i.y2);
        QCOMPARE(edges, (QList<QLineF>{{20, 40, 80, 40}, {80, 40, 80, 60}, {20, 60, 20, 40}}));
        const auto filled = c.of(Op::FillBox);
        QCOMPARE(filled.size(), 1);
        QCOMPARE(QLineF(filled[0].x1, filled[0].y1, filled[0].x2, filled[0].y2), QLineF(20, 60, 80, 40));
        QCOMPARE(c.of(Op::Text).size(), 1);
        QCOMPARE(c.of(Op::Text).first().x1, 95.0);

        c.clearCut();
        c.items.clear();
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
