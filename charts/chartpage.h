#pragma once
#include "chartdata.h"

#include <QDate>
#include <QString>

class ChartModel;

// The printed chart page apart from the printer: its page units, the paper
// headroom of the price panel, the header texts and the high and low marks.
namespace ChartPage {

// The page's coordinate system for a period of `kikan` bars on paper of
// `paperWidth` by `paperHeight` twips. The printable area spans scaleLeft to
// right across and -70 to 612 down; the chart area begins at p; g is 500
// twips of paper height in page units.
struct Units
{
    qint32 m = 0;           // 2000 twips of paper width in page units
    double scaleWidth = 0;  // kikan * 5 + m + 4
    double scaleHeight = 682;
    double scaleLeft = 0;   // -(m / 2)
    double scaleTop = -70;
    qint32 p = 0;           // m / 2, halves to even
    qint32 g = 0;
    double right() const { return scaleLeft + scaleWidth; }
};
Units units(qint16 kikan, double paperWidth, double paperHeight);

// MaxPrice raised by the headroom of 2g page units over the price panel's
// 400, halves to even. An overflow of 32 bits is ChartError.
qint32 headroomMax(qint32 maxPrice, qint32 minPrice, qint32 g);

// The date of a cell "yyyy/mm/dd" in the picture given ("yyyy年MM月dd日",
// "yy/MM", "MM/dd"); a text that is no date comes back unchanged.
QString formatDate(const QString &dateText, const QString &picture);

// The footer: the product name, nine blanks and the date.
QString footer(const QDate &today);
// The header's first line: code, market and industry joined by two blanks.
QString codeLine(const QString &code, const QString &market, const QString &industry);
// The name, cut to its first eight characters.
QString nameLine(const QString &name);
// The line of dates and chart kind under the header.
QString periodLine(const QString &from, const QString &to, int kind, const QString &kindText, qint16 shortDays,
                   qint16 longDays, qint16 shortWeeks, qint16 longWeeks);

// Whether row i's high (and low) is the extreme of the ten rows before it
// (strictly) and the ten after it (or equal), neighbours of 0 skipped and
// row 0 never a neighbour. A bar whose high or low is 0 gets neither. A
// price that does not convert is ChartError.
struct Marks
{
    bool gate = false; // the bar has a high and a low to mark
    bool high = false;
    bool low = false;
};
Marks hiLowMarks(const ChartData &table, int i);

} // namespace ChartPage
