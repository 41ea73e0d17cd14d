/*
 * Paints each message-box picture on a transparent 32-pixel pixmap with antialiasing. One bus
 * drawing serves the three liveries, and one speech-bubble drawing serves the question and
 * information signs.
 */
#include "msgboxpictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// This is the side of the square pixmap. The shapes use fixed coordinates that assume this size,
// so changing it does not scale them.
constexpr int kSize = 32;

// Draws the bus face in fixed coordinates: body, windscreen, an outline-free stripe in the second
// colour, headlights and wheels. Only the body and stripe colours vary.
void drawBus(QPainter &p, QColor body, QColor stripe)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(5, 3, 22, 24), 4, 4);
    p.setBrush(QColor(170, 215, 245)); // windscreen
    p.drawRect(QRectF(8, 6, 16, 9));
    p.setBrush(stripe);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(6, 17, 20, 2));
    p.setBrush(QColor(255, 240, 150)); // headlights
    p.setPen(QPen(Qt::black, 0.5));
    p.drawEllipse(QRectF(8, 21, 4, 3));
    p.drawEllipse(QRectF(20, 21, 4, 3));
    p.setBrush(Qt::black); // wheels
    p.drawRect(QRectF(7, 27, 4, 3));
    p.drawRect(QRectF(21, 27, 4, 3));
}

// The ellipse and a triangular tail are joined with united(), so the outline runs round the whole
// shape and not across the seam. The sign is centred in the ellipse's rectangle, not in the whole
// pixmap.
void drawBubble(QPainter &p, QChar sign)
{
    QPainterPath bubble;
    bubble.addEllipse(QRectF(2, 2, 28, 22));
    QPainterPath tail;
    tail.moveTo(9, 20);
    tail.lineTo(6, 30);
    tail.lineTo(16, 22);
    tail.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(bubble.united(tail));
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 70, 200));
    p.drawText(QRectF(2, 2, 28, 22), Qt::AlignCenter, QString(sign));
}
}

QPixmap msgBoxPicture(int index)
{
    // An index outside 0 to 8 returns before any painting, so the caller gets a null pixmap it can
    // test with isNull().
    if (index < 0 || index > 8)
        return QPixmap();
    QPixmap pm(kSize, kSize);
    // Filled transparent first because a new QPixmap's contents are undefined, and the corners
    // around the round and triangular shapes must not show.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0:
        drawBus(p, QColor(240, 240, 235), QColor(0, 120, 60));
        break;
    case 1: { // white cross on a red disc
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(215, 20, 20));
        p.drawEllipse(QRectF(1, 1, 30, 30));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    }
    case 2:
        drawBubble(p, QLatin1Char('?'));
        break;
    case 3: { // black exclamation mark on a yellow triangle
        QPolygonF tri({QPointF(16, 1), QPointF(31, 29), QPointF(1, 29)});
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 210, 0));
        p.drawPolygon(tri);
        p.setPen(QPen(Qt::black, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 10), QPointF(16, 20));
        p.drawPoint(QPointF(16, 25));
        break;
    }
    case 4:
        drawBubble(p, QLatin1Char('i'));
        break;
    case 5: { // waste basket
        QPolygonF basket({QPointF(6, 8), QPointF(26, 8), QPointF(23, 30), QPointF(9, 30)});
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(160, 170, 180));
        p.drawPolygon(basket);
        p.drawRect(QRectF(4, 5, 24, 3));
        for (int x : {11, 16, 21})
            p.drawLine(QPointF(x, 11), QPointF(x + (x - 16) * 0.15, 27));
        break;
    }
    case 6: { // floppy disk
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(40, 60, 140));
        p.drawRect(QRectF(3, 3, 26, 26));
        p.setBrush(QColor(190, 190, 200)); // shutter
        p.drawRect(QRectF(9, 3, 13, 9));
        p.setBrush(QColor(40, 60, 140));
        p.drawRect(QRectF(17, 5, 3, 5));
        p.setBrush(Qt::white); // label
        p.drawRect(QRectF(7, 16, 18, 13));
        break;
    }
    case 7:
        drawBus(p, QColor(250, 200, 60), QColor(200, 40, 30));
        break;
    case 8:
        drawBus(p, QColor(120, 180, 240), QColor(250, 250, 250));
        break;
    }
    return pm;
}
