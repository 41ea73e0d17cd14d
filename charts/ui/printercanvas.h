#pragma once
#include "chartcanvas.h"

#include <QPrinter>
#include <memory>

class QPainter;

// The printer as the chart page prints on it: one for the whole run, so the
// orientation chosen last and the font that the last page left stay for the
// next print. The drawing area is the paper's printable rectangle; the page's
// user scale is laid onto it. The document begins with the first thing drawn
// and ends with endDoc(), which sends the page.
class PrinterCanvas : public ChartCanvas
{
public:
    PrinterCanvas();
    ~PrinterCanvas() override;

    // The program's printer.
    static PrinterCanvas &instance();

    QPrinter &printer() { return *m_printer; }
    // The paper's width and height in twips, in the present orientation.
    double paperWidth() const;
    double paperHeight() const;

    // Whether a document is under way (something was drawn since the last end).
    bool started() const { return m_painter != nullptr; }
    void endDoc() override;

protected:
    QSizeF deviceSize() const override;
    double deviceUnitsPerTwip() const override;
    QSizeF textSizeDevice(const QString &text, const QFont &font) const override;
    void doClear(qint32 backColor) override;
    void doLine(double x1, double y1, double x2, double y2, qint32 color) override;
    void doBox(double x1, double y1, double x2, double y2, qint32 color, bool filled) override;
    void doText(double x, double y, const QString &text, const QFont &font, qint32 color) override;

private:
    // The painter of the document, begun at the first drawing; a printer
    // that cannot start a document is the runtime's printer error (ChartError).
    QPainter &painter();
    // A printer that failed to start a document stays busy for good: a fresh
    // one with the same destination and page takes its place.
    void renewPrinter();

    std::unique_ptr<QPrinter> m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    std::unique_ptr<QPainter> m_painter;
};
