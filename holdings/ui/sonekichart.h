#pragma once
#include <QPixmap>
#include <QWidget>
#include <functional>

// A picture box that keeps its drawing between repaints: what is drawn goes
// into a picture of the box's inner area and stays until it is cleared.
// Positions are in the box's own scale: `unitX` and `unitY` pixels per unit.
class DrawingBox : public QWidget
{
    Q_OBJECT
public:
    DrawingBox(QWidget *parent, qint32 backColour, double unitX, double unitY, bool border);

    void Cls();
    // A box filled in the colour from (x1, y1) to (x2, y2).
    void fillBox(double x1, double y1, double x2, double y2, qint32 colour);
    void line(double x1, double y1, double x2, double y2, qint32 colour);
    // Text with its top left corner at (x, y), in the window-text colour; a
    // text too wide for the room to the right edge is set smaller to fit.
    void print(double x, double y, const QString &text);
    // The height of the drawing area in the box's scale.
    double scaleHeight() const;
    double scaleWidth() const;
    // The drawing as it stands.
    const QPixmap &drawing() const { return m_canvas; }
    // The texts printed since the last clear, in order.
    QStringList printed() const { return m_printed; }

    std::function<void(double x, double y, Qt::MouseButtons buttons)> onMouseMove;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QPoint toPixels(double x, double y) const;
    QRect inner() const;
    qint32 m_back;
    double m_unitX;
    double m_unitY;
    bool m_border;
    bool m_pressed = false;
    QPixmap m_canvas;
    QStringList m_printed;
};
