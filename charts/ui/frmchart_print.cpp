// The chart window's printed page: the page set-up, frame, header and footer,
// the paper price scale and the panels, on the program's printer.
#include "frmchart.h"

#include "chartpage.h"
#include "chartprint.h"
#include "clock.h"
#include "kabudb.h"
#include "msgbox.h"
#include "printercanvas.h"
#include "settingsvalues.h"
#include "shihyoublock.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintDialog>
#include <cmath>

namespace {

// The normal pointer while the printer dialog waits for the user.
struct NormalPointer
{
    int taken = 0;
    NormalPointer()
    {
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
            ++taken;
        }
    }
    ~NormalPointer()
    {
        for (int i = 0; i < taken; ++i)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
};

// The printer dialog over a copy of the printer. Cancel leaves the printer
// as it was; otherwise the printer takes the chosen destination and
// orientation (copies, page range and the like are not read).
bool choosePrinter(QPrinter &target, QWidget *parent)
{
    QPrinter choice(QPrinter::HighResolution);
    if (target.outputFormat() == QPrinter::PdfFormat)
        choice.setOutputFileName(target.outputFileName());
    else
        choice.setPrinterName(target.printerName());
    choice.setPageSize(target.pageLayout().pageSize());
    choice.setPageOrientation(target.pageLayout().orientation());
    QPrintDialog dialog(&choice, parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    int answer;
    {
        const NormalPointer pointer;
        answer = dialog.exec();
    }
    if (answer != QDialog::Accepted)
        return false;
    if (choice.outputFormat() == QPrinter::PdfFormat && !choice.outputFileName().isEmpty()) {
        target.setOutputFileName(choice.outputFileName());
    } else if (choice.outputFormat() == QPrinter::NativeFormat) {
        target.setOutputFileName(QString());
        target.setPrinterName(choice.printerName());
    }
    target.setPageOrientation(choice.pageLayout().orientation());
    return true;
}

// A text at a point of the page in a size of its own; the size in force is
// kept as a whole number and set back after it.
void printSized(ChartCanvas &page, double x, double y, double points, const QString &text)
{
    const double kept = std::nearbyint(page.fontSize());
    page.setFontSize(points);
    page.setCurrentX(x);
    page.setCurrentY(y);
    page.print(text);
    page.setFontSize(kept);
}

} // namespace

void frmChart::PrintChart(bool rDialog)
{
    PrinterCanvas &printer = PrinterCanvas::instance();
    if (rDialog && !choosePrinter(printer.printer(), this))
        return;
    const int kind = kindIndex();
    const QString period = periodText();
    // Nothing to print without rows, nor for a stock whose rows carry no price.
    if (!Chart.CalcMaxMin(false, kind, period) || !Chart.hasPrices())
        return;
    try {
        const qint16 v = Chart.GetKikan(kind, period);
        const qint16 s = qint16(Chart.GetStartIndex(v));

        // The page: the chart's bars plus a margin of 2000 twips across, 682
        // units down, the header above the chart frame at 0.
        const ChartPage::Units u = ChartPage::units(Chart.Kikan, printer.paperWidth(), printer.paperHeight());
        printer.setForeColor(ChartPrint::Black);
        printer.setScale(u.scaleLeft, u.scaleTop, u.scaleWidth, u.scaleHeight);
        const qint32 p = u.p, g = u.g;
        const double R = u.right();

        printer.box(-1, 0, R - 1, 601, ChartPrint::Black);
        printer.box(-1, 500, R - 1, 550, ChartPrint::Black);
        printer.box(-1, 550, R - 1, 601, ChartPrint::Black);
        printer.line(p - 1, 500, p - 1, 601, ChartPrint::Black);

        printSized(printer, 0, 601, 7, ChartPage::footer(Clock::today()));
        printer.setForeColor(ChartPrint::Black);
        printer.setCurrentX(0);
        printer.setCurrentY(-50);
        printer.print(ChartPage::codeLine(lblSCode->text(), lblMarket->text(), lblGyou->text()));
        printSized(printer, 0, -40, 14, ChartPage::nameLine(lblName->text()));
        PrintShihyou(lblSCode->text());
        printSized(printer, 0, -10, 7,
                   ChartPage::periodLine(lblFrom->text(), lblTo->text(), kind, cmbKind->currentText(), Idou_Tan,
                                         Idou_Cyou, Idou_WTan, Idou_WCyou));

        if (kind == ChartModel::Bollinger || kind == ChartModel::BollingerFixed)
            ChartReady = Chart.CalcMaxMin(true, kind, period);

        // Room above the highest bar for the month labels and the high marks.
        Chart.MaxPrice = ChartPage::headroomMax(Chart.MaxPrice, Chart.MinPrice, g);
        const int n = Chart.CalcCandleScale();
        const double range = double(Chart.MaxPrice) - double(Chart.MinPrice);
        printer.setForeColor(ChartPrint::Black);
        for (int i = 1; i <= n; ++i) {
            const double y = ChartPrint::priceY(Chart, Chart.ScalePrice[i]);
            printer.line(0, y, R, y, ChartPrint::Grey);
        }
        for (int i = 1; i <= n; ++i) {
            printer.setCurrentX(0);
            printer.setCurrentY(((double(Chart.MaxPrice) - Chart.ScalePrice[i]) - range / 60) /
                                double(Chart.PriceScaleHeight()) * 400);
            printer.printNumber(Chart.ScalePrice[i]);
        }

        switch (kind) {
        case ChartModel::Ichimoku:
            PrintKinkouhyou(n, p, s, v, g);
            PrintCandle(n, p, s, v, g, false);
            break;
        case ChartModel::Bollinger:
        case ChartModel::BollingerFixed:
            PrintPolynger(kind == ChartModel::Bollinger, n, p, s, v, g);
            PrintCandle(n, p, s, v, g, false);
            break;
        default:
            PrintCandle(n, p, s, v, g, true);
            break;
        }

        PrintStockScale(p, 400);
        PrintStock(p, 400);

        const bool weekly = kind == ChartModel::Weekly;
        Calc_Stochastics(weekly ? STC_WK : STC_K, weekly ? STC_WD : STC_D, Chart.chartData);
        PrintStokyas(14, p, 500);
        Calc_RSI(RSI_Tan, 17, Chart.chartData);
        Calc_RSI(RSI_Cyou, 22, Chart.chartData);
        PrintRSI(17, p, 551);
        printer.endDoc();
    } catch (const ChartError &) {
        // The page stops where the error came; what was drawn is sent as it
        // stands, so the next print starts on a page of its own.
        printer.endDoc();
    }
}

void frmChart::PrintCandle(qint32 n, qint32 p, qint16 s, qint16 v, qint32 g, bool rAverage)
{
    const ChartPrint::CandleResult r = ChartPrint::PrintCandle(
        PrinterCanvas::instance(), Chart, n, p, s, v, g, rAverage,
        [this](const QString &procedure) { Vb::SystemError(procedure, this); });
    if (!r.from.isNull())
        lblFrom->setText(r.from);
    if (!r.to.isNull())
        lblTo->setText(r.to);
    if (!r.ok) {
        Vb::SystemError(QStringLiteral("Error_PrintCandle"), this);
        return;
    }
    Show_Guid(Chart.chartData.last());
}

void frmChart::PrintKinkouhyou(qint32 n, qint32 p, qint16 s, qint16, qint32)
{
    if (!ChartPrint::PrintKinkouhyou(PrinterCanvas::instance(), Chart, n, p, s))
        Vb::SystemError(QStringLiteral("Error_PrintKinkouhyou"), this);
}

void frmChart::PrintPolynger(bool rSigma3, qint32 n, qint32 p, qint16 s, qint16, qint32)
{
    ChartPrint::PrintPolynger(PrinterCanvas::instance(), Chart, rSigma3, n, p, s);
}

void frmChart::PrintHiLow(qint32 i, qint32 b, qint32 o, qint32 g)
{
    if (!ChartPrint::PrintHiLow(PrinterCanvas::instance(), Chart, i, b, o, g))
        Vb::SystemError(QStringLiteral("PrintHiLow"), this);
}

void frmChart::PrintStockScale(qint32 p, qint32 t)
{
    if (!ChartPrint::PrintStockScale(PrinterCanvas::instance(), Chart, p, t))
        Vb::SystemError(QStringLiteral("PrintStockScale"), this);
}

void frmChart::PrintStock(qint32 p, qint32 t)
{
    if (!ChartPrint::PrintStock(PrinterCanvas::instance(), Chart, kindIndex(), periodText(), p, t))
        Vb::SystemError(QStringLiteral("PrintStock"), this);
}

void frmChart::PrintStokyas(qint32 c, qint32 p, qint32 t)
{
    if (!ChartPrint::PrintStokyas(PrinterCanvas::instance(), Chart, kindIndex(), periodText(), c, p, t))
        Vb::SystemError(QStringLiteral("PrintStokyas"), this);
}

void frmChart::PrintRSI(qint32 c, qint32 p, qint32 t)
{
    if (!ChartPrint::PrintRSI(PrinterCanvas::instance(), Chart, kindIndex(), periodText(), c, p, t))
        Vb::SystemError(QStringLiteral("PrintRSI"), this);
}

void frmChart::PrintShihyou(const QString &code)
{
    PrinterCanvas &printer = PrinterCanvas::instance();
    ChartPrint::PrintShihyou(printer, ShihyouBlock::read(KabuDB(), code), printer.paperWidth());
}
