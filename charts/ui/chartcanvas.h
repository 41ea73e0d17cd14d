#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

// The drawing surface every chart pane, panel and printed page draws on, with
// the picture box's own model: a user scale (left, top, width, height in any
// units; a negative width or height turns the axis round; a zero one is the
// runtime's error), lines, outlined and filled boxes in a given colour, and
// stateful text: a current position, a fore colour and a font (face through the
// font substitution table, size, bold). Text stands with its top-left corner at
// the current position; a print that ends its line moves the current position
// to the left edge of the scale and one text height down, one that does not
// moves it right by the text's width.
//
// Colours are the runtime's colour values (&HBBGGRR, or a system colour).
// Coordinates are Singles in the current scale; a backend maps them to its
// device (pixels of an image, dots of a printer page). A device cuts only at
// its own edge (the image does, paper in effect does not), and a recording
// keeps the coordinates it is given. Where a drawing must stay inside a band
// of the surface (a panel of the printed page), a cut set here trims its lines
// and boxes before they reach the device, on every surface alike.
class ChartCanvas
{
public:
    enum class ScaleMode { User, Twips, Pixels };

    virtual ~ChartCanvas() = default;

    // --- Size and scale -------------------------------------------------
    // The drawing area in twips (a pane's inner size; a page's printable area).
    QSizeF sizeTwips() const;
    // Back to a built-in unit: the scale starts at 0, 0 and spans the area in
    // that unit. User keeps the present scale.
    void setScaleMode(ScaleMode mode);
    ScaleMode scaleMode() const { return m_mode; }
    // The user scale. A zero width or height raises ChartError before anything
    // changes. Setting one of them makes the scale a user scale and keeps the
    // other three.
    void setScale(double left, double top, double width, double height);
    void setScaleLeft(double left);
    void setScaleTop(double top);
    void setScaleWidth(double width);
    void setScaleHeight(double height);
    double scaleLeft() const { return m_left; }
    double scaleTop() const { return m_top; }
    double scaleWidth() const { return m_width; }
    double scaleHeight() const { return m_height; }

    // --- Drawing ---------------------------------------------------------
    // Clears to the back colour; the current position goes to the scale's origin.
    void clear();
    void setBackColor(qint32 color);
    qint32 backColor() const { return m_backColor; }
    void setForeColor(qint32 color);
    qint32 foreColor() const { return m_foreColor; }
    // A line from (x1, y1) to (x2, y2), both ends drawn; the current position
    // moves to the second end.
    void line(double x1, double y1, double x2, double y2, qint32 color);
    // The outline of the box with these two corners.
    void box(double x1, double y1, double x2, double y2, qint32 color);
    // The box with these two corners filled in the colour (outline included).
    void fillBox(double x1, double y1, double x2, double y2, qint32 color);

    // The cut: from setCut on, lines and boxes are cut at the rectangle with
    // these corners in the current scale, its edges included, until
    // clearCut. A line keeps its part inside, a filled box its overlap, an
    // outlined box the parts of its edges inside; what lies wholly inside
    // reaches the device exactly as given, what lies wholly outside not at
    // all. Texts are never cut. The current position still moves to the
    // second corner as given.
    void setCut(double x1, double y1, double x2, double y2);
    void clearCut();

    // --- Text ------------------------------------------------------------
    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }
    // The face as the program names it ("ＭＳ Ｐゴシック"); VbFont finds the face here.
    void setFontName(const QString &faceName);
    QString fontName() const { return m_fontName; }
    void setFontSize(double points);
    double fontSize() const { return m_fontSize; }
    void setFontBold(bool bold);
    bool fontBold() const { return m_fontBold; }
    // Prints `text` in the fore colour at the current position.
    void print(const QString &text, bool endsLine = true);
    // Prints a number as the print statement writes it: a blank for the sign
    // of a value that is not negative, the minus sign before a negative one.
    void printNumber(qint64 value, bool endsLine = true);
    static QString numberText(qint64 value);
    // Text measures in the current scale's units.
    double textWidth(const QString &text) const;
    double textHeight(const QString &text = QStringLiteral("Ag")) const;

    // Ends the document (a printer sends its page; other surfaces ignore it).
    virtual void endDoc() {}

    // The runtime's colour value as the colour this surface shows.
    virtual QColor color(qint32 value) const;
    // The font for the face, size and bold flag in force.
    QFont currentFont() const;

    // User coordinates to the device and back.
    QPointF toDevice(double x, double y) const;
    double toDeviceX(double x) const;
    double toDeviceY(double y) const;
    double fromDeviceWidth(double w) const;
    double fromDeviceHeight(double h) const;

protected:
    // The device: its size in device units and the device units to one twip.
    virtual QSizeF deviceSize() const = 0;
    virtual double deviceUnitsPerTwip() const = 0;
    // A text's extent in device units with the font.
    virtual QSizeF textSizeDevice(const QString &text, const QFont &font) const = 0;

    // The primitives, with the user coordinates as given; backends map them
    // through toDevice().
    virtual void doClear(qint32 backColor) = 0;
    virtual void doLine(double x1, double y1, double x2, double y2, qint32 color) = 0;
    virtual void doBox(double x1, double y1, double x2, double y2, qint32 color, bool filled) = 0;
    // Text with its top-left corner at (x, y) in user units.
    virtual void doText(double x, double y, const QString &text, const QFont &font, qint32 color) = 0;

    // A backend calls this when its device changes size: a built-in scale
    // follows the new size; a user scale keeps its numbers.
    void deviceResized();

    // The font's face, size and bold flag when a surface is created.
    void initFont(const QString &faceName, double points, bool bold);

private:
    void checkExtent(double extent) const;
    bool inside(double x, double y) const;
    // Cuts the line to the cut's rectangle; false when nothing of it is inside.
    bool cutLine(double &x1, double &y1, double &x2, double &y2) const;

    ScaleMode m_mode = ScaleMode::Pixels;
    double m_left = 0;
    double m_top = 0;
    double m_width = 1;
    double m_height = 1;
    double m_currentX = 0;
    double m_currentY = 0;
    qint32 m_backColor = 0x00FFFFFF;
    qint32 m_foreColor = 0;
    QString m_fontName = QStringLiteral("ＭＳ Ｐゴシック");
    double m_fontSize = 9;
    bool m_fontBold = false;
    bool m_cut = false;
    double m_cutLeft = 0;
    double m_cutTop = 0;
    double m_cutRight = 0;
    double m_cutBottom = 0;
};
