#pragma once
#include "imagecanvas.h"

#include <QWidget>

// A picture box: a widget that shows its stored picture, an ImageCanvas the
// size of the widget, so what is drawn stays until the box is cleared. Other
// widgets may lie inside it (the read-out panel, the cursor lines) as overlays.
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(const QString &name, ChartCanvas::ScaleMode mode, QWidget *parent = nullptr);

    ImageCanvas &canvas() { return m_canvas; }
    const ImageCanvas &canvas() const { return m_canvas; }
    // Clears the picture to the back colour and shows it.
    void Cls();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageCanvas m_canvas;
};
