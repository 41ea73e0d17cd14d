#pragma once
#include "chartcanvas.h"

#include <QList>
#include <QSize>

// A surface that keeps what is drawn on it as a list of primitives, in the
// user coordinates that reach it (those given, or what a cut left of them),
// for the tests to read; its device is a screen-like area of the given pixels
// at 96 dots per inch.
class RecordingCanvas : public ChartCanvas
{
public:
    enum class Op { Clear, Line, Box, FillBox, Text };
    struct Item
    {
        Op op = Op::Clear;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        qint32 color = 0;
        QString text;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
    };

    explicit RecordingCanvas(const QSize &pixels = QSize(493, 269), ScaleMode mode = ScaleMode::Pixels);

    QList<Item> items;
    // The items of one kind, optionally only those of one colour.
    QList<Item> of(Op op) const;
    QList<Item> of(Op op, qint32 color) const;
    void resize(const QSize &pixels);
    bool ended() const { return m_ended; }
    void endDoc() override { m_ended = true; }

protected:
    QSizeF deviceSize() const override { return QSizeF(m_size); }
    double deviceUnitsPerTwip() const override { return 1.0 / 15.0; }
    QSizeF textSizeDevice(const QString &text, const QFont &font) const override;
    void doClear(qint32 backColor) override;
    void doLine(double x1, double y1, double x2, double y2, qint32 color) override;
    void doBox(double x1, double y1, double x2, double y2, qint32 color, bool filled) override;
    void doText(double x, double y, const QString &text, const QFont &font, qint32 color) override;

private:
    QSize m_size;
    bool m_ended = false;
};
