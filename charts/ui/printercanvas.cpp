/*
 * Implements ChartCanvas on a QPrinter held for the program's run by a singleton, created on first
 * use and deleted by a Qt post routine. Twips map to printer dots at resolution/1440 per twip, and
 * paper sizes are read from the page layout in points and multiplied by 20. The first primitive
 * begins a document through painter(); if that fails, the printer is replaced by one with the same
 * destination and layout, and ChartError is thrown. endDoc ends the painter, so the next drawing
 * begins a new document.
 */
#include "printercanvas.h"

#include "chartdata.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <algorithm>

namespace {
// The font a fresh printer holds before any page has set one.
const char *const kStartFace = "ＭＳ Ｐゴシック";
constexpr double kStartSize = 9;

PrinterCanvas *g_printer = nullptr;
}

PrinterCanvas::PrinterCanvas()
{
    initFont(QString::fromUtf8(kStartFace), kStartSize, false);
    setScaleMode(ScaleMode::Twips);
}

PrinterCanvas::~PrinterCanvas()
{
    // A document still active when the printer goes is ended, which sends its page.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

PrinterCanvas &PrinterCanvas::instance()
{
    if (!g_printer) {
        g_printer = new PrinterCanvas;
        // Goes with the application, while the print system is still there.
        qAddPostRoutine([] {
            delete g_printer;
            g_printer = nullptr;
        });
    }
    return *g_printer;
}

double PrinterCanvas::paperWidth() const
{
    // Points times 20 gives twips: a width of about 595 points gives about 11900 twips.
    return m_printer->pageLayout().fullRectPoints().width() * 20.0;
}

double PrinterCanvas::paperHeight() const
{
    return m_printer->pageLayout().fullRectPoints().height() * 20.0;
}

QSizeF PrinterCanvas::deviceSize() const
{
    return QSizeF(m_printer->width(), m_printer->height());
}

double PrinterCanvas::deviceUnitsPerTwip() const
{
    // At 600 dots per inch a twip is 600/1440, about 0.42 dots.
    return m_printer->resolution() / 1440.0;
}

QSizeF PrinterCanvas::textSizeDevice(const QString &text, const QFont &font) const
{
    // Measured on the printer itself, so sizes in points come out in its dots.
    const QFontMetricsF fm(font, m_printer.get());
    return QSizeF(fm.horizontalAdvance(text), fm.height());
}

QPainter &PrinterCanvas::painter()
{
    if (!m_painter) {
        auto p = std::make_unique<QPainter>();
        if (!p->begin(m_printer.get())) {
            renewPrinter();
            // The fresh printer is already in place when the error leaves, so the next drawing
            // tries it.
            throw ChartError();
        }
        m_painter = std::move(p);
    }
    return *m_painter;
}

void PrinterCanvas::renewPrinter()
{
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A PDF target keeps its file name; any other keeps its printer name.
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        fresh->setOutputFileName(m_printer->outputFileName());
    else
        fresh->setPrinterName(m_printer->printerName());
    fresh->setPageLayout(m_printer->pageLayout());
    m_printer = std::move(fresh);
}

void PrinterCanvas::endDoc()
{
    // Nothing drawn since the last end leaves no document to finish, so no empty page is sent.
    if (!m_painter)
        return;
    if (m_painter->isActive())
        m_painter->end();
    m_painter.reset();
}

void PrinterCanvas::doClear(qint32)
{
    // Paper is not cleared.
}

void PrinterCanvas::doLine(double x1, double y1, double x2, double y2, qint32 value)
{
    QPainter &p = painter();
    p.setPen(QPen(color(value), 0));
    const QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
}

void PrinterCanvas::doBox(double x1, double y1, double x2, double y2, qint32 value, bool filled)
{
    QPainter &p = painter();
    const QPointF a = toDevice(x1, y1), b = toDevice(x2, y2);
    const QRectF r(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                   QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    p.setPen(QPen(color(value), 0));
    // The outline uses the same colour as the fill, with a hairline pen.
    p.setBrush(filled ? QBrush(color(value)) : Qt::NoBrush);
    p.drawRect(r);
}

void PrinterCanvas::doText(double x, double y, const QString &text, const QFont &font, qint32 value)
{
    if (text.isEmpty())
        return;
    QPainter &p = painter();
    // Text stands in the printer's own dots: its size is the font's, whatever
    // the page's user scale.
    p.setFont(font);
    p.setPen(color(value));
    p.drawText(QRectF(toDevice(x, y), QSizeF(1.0e6, 1.0e5)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}
