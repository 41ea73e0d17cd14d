#pragma once
#include <QFrame>
#include <QRect>
#include <array>

class QLabel;

// The chart-colour page's preview: a small drawn chart whose parts take the
// colours of the boxes. Its three captions are labels of their own.
class ChartPreview : public QFrame
{
public:
    explicit ChartPreview(QWidget *parent);

    std::array<QLabel *, 3> lblFont{};
    qint32 font = 0;   // captions and lines
    qint32 insen = 0;  // falling candles: filled
    qint32 yousen = 0; // rising candles: outlined
    qint32 stock = 0;  // volume bars
    qint32 sub = 0;    // sub-chart line
    qint32 back = 0;

    // Where the parts lie, in twips from the top left corner.
    static QRect insenRect(int i);
    static QRect yousenRect(int i);
    static QRect stockRect(int i);

    // Takes the colours above into the captions and the background and repaints.
    void recolour();

protected:
    void paintEvent(QPaintEvent *event) override;
};
