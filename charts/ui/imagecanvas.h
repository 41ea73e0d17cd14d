#pragma once
#include "chartcanvas.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>

class QPainter;

// The screen's surface: a picture held in an image (the stored picture that
// repaints a pane), 15 twips to the pixel. Besides the common drawing it
// offers what the see-through read-out panel needs: a copy of a region of
// the picture and the filled box in the draw mode mask-not-pen.
class ImageCanvas : public ChartCanvas
{
public:
    // A picture of `pixels` in the back colour, its scale in `mode`.
    explicit ImageCanvas(const QSize &pixels = QSize(1, 1), ScaleMode mode = ScaleMode::Pixels);
    ~ImageCanvas() override;

    // The picture as drawn so far (the painter of the redraw in progress is
    // closed first, so a copy taken here never changes with later drawing).
    const QImage &image() const
    {
        endPainting();
        return m_image;
    }
    // Closes the painter a redraw keeps open across its primitives; the next
    // primitive opens a new one.
    void endPainting() const;
    // Called after every change of the picture (the widget showing it repaints).
    std::function<void()> changed;
    // A new size in pixels: what was drawn stays where it fits, the new part
    // takes the back colour; a built-in scale follows the new size.
    void resize(const QSize &pixels);

    // A copy of the picture under `pixels` (clipped to the picture).
    QImage copyRegion(const QRect &pixels) const;
    // Puts an image on the picture with its top-left corner at a pixel.
    void drawImage(const QPoint &pixel, const QImage &image);
    // The filled box in mask-not-pen: each pixel ANDed with the inverse of the colour.
    void fillBoxMaskNotPen(double x1, double y1, double x2, double y2, qint32 color);

protected:
    QSizeF deviceSize() const override;
    double deviceUnitsPerTwip() const override;
    QSizeF textSizeDevice(const QString &text, const QFont &font) const override;
    void doClear(qint32 backColor) override;
    void doLine(double x1, double y1, double x2, double y2, qint32 color) override;
    void doBox(double x1, double y1, double x2, double y2, qint32 color, bool filled) override;
    void doText(double x, double y, const QString &text, const QFont &font, qint32 color) override;

private:
    QRect deviceRect(double x1, double y1, double x2, double y2) const;
    // The painter on the picture, opened on first use: a redraw of a few
    // thousand primitives would spend most of its time opening one for each.
    QPainter &painter();
    // The hairline pen of lines and outlines, set only when its colour changes.
    void setLinePen(QPainter &p, const QColor &c);

    QImage m_image;
    mutable std::unique_ptr<QPainter> m_painter;
    bool m_hasLinePen = false;
    QColor m_linePen;
};
