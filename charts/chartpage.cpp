/*
 * Works out the printed chart page's coordinate units from the period length and paper size,
 * raises the price maximum to leave headroom, builds the header and footer texts, and decides
 * which bars carry high and low marks. The functions share no state: the g that units returns is
 * the value headroomMax expects, and periodLine formats its dates through formatDate.
 */
#include "chartpage.h"

#include "vbruntime.h"

#include <cmath>

namespace ChartPage {

Units units(qint16 kikan, double paperWidth, double paperHeight)
{
    // The two ratios and their products are Singles, as the page set-up
    // works them out; Fix then cuts them toward zero.
    const float widthRatio = 2000.0f / float(paperWidth);
    const float heightRatio = 500.0f / float(paperHeight);
    Units u;
    const float chartWidth = float(kikan) * 5.0f;
    // Example: kikan 100 on paper 12000 twips wide gives widthRatio 0.1667 and chartWidth 500, so
    // m = Fix(83.3) = 83, scaleWidth = 587 and scaleLeft = -41.5.
    u.m = qint32(Vb::Fix(double(chartWidth * widthRatio)));
    u.scaleWidth = double(chartWidth) + u.m + 4;
    u.g = qint32(Vb::Fix(double(682.0f * heightRatio)));
    u.scaleLeft = -(double(u.m) / 2);
    // Under the default rounding mode nearbyint rounds halves to even, so m 83 gives p = 42 and m
    // 85 gives 42 as well.
    u.p = qint32(std::nearbyint(double(u.m) / 2));
    return u;
}

qint32 headroomMax(qint32 maxPrice, qint32 minPrice, qint32 g)
{
    // Example: g 100 with prices 1000 to 1200 adds 200/400 of the 200 range, which gives 1300.
    const double raised = (2.0 * g) / 400.0 * (double(maxPrice) - double(minPrice)) + double(maxPrice);
    return ChartText::toLong(raised);
}

QString formatDate(const QString &dateText, const QString &picture)
{
    QDate d = QDate::fromString(dateText, QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        d = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    // The yyyy/MM/dd form is tried first and the dashed form second; text that neither reads is
    // returned as it came.
    return d.isValid() ? d.toString(picture) : dateText;
}

QString footer(const QDate &today)
{
    return QStringLiteral("Kabrelo         ") + today.toString(QStringLiteral("yyyy年MM月dd日"));
}

QString codeLine(const QString &code, const QString &market, const QString &industry)
{
    return code + QStringLiteral("  ") + market + QStringLiteral("  ") + industry;
}

QString nameLine(const QString &name)
{
    return name.left(8);
}

QString periodLine(const QString &from, const QString &to, int kind, const QString &kindText, qint16 shortDays,
                   qint16 longDays, qint16 shortWeeks, qint16 longWeeks)
{
    QString averages;
    // A kind outside 0 to 2 leaves averages empty, and the line then shows "()".
    if (kind == 0)
        averages = QStringLiteral("移動平均線%1日/%2日").arg(shortDays).arg(longDays);
    else if (kind == 1)
        averages = QStringLiteral("移動平均線%1週/%2週").arg(shortWeeks).arg(longWeeks);
    else if (kind == 2)
        averages = QStringLiteral("移動平均線無");
    const QString picture = QStringLiteral("yyyy年MM月dd日");
    return formatDate(from, picture) + QStringLiteral("～") + formatDate(to, picture) + QStringLiteral("     ") +
           kindText + QLatin1Char('(') + averages + QStringLiteral(") - 出来高 - ストキャスティックス - ＲＳＩ");
}

Marks hiLowMarks(const ChartData &t, int i)
{
    Marks marks;
    // Columns 3 and 4 hold the high and the low; a 0 in either returns all three flags false.
    if (t.number(3, i) == 0 || t.number(4, i) == 0)
        return marks;
    const qint32 high = t.whole(3, i), low = t.whole(4, i);
    marks.gate = true;
    marks.high = marks.low = true;
    // The window is clipped to rows 1 to last, so row 0 is never a neighbour, and bars near either
    // end compare with fewer rows.
    const int first = std::max(1, i - 10), last = std::min(t.last(), i + 10);
    for (int k = first; k <= last; ++k) {
        if (k == i)
            continue;
        if (t.number(3, k) != 0) {
            const qint32 h = t.whole(3, k);
            // An equal high earlier in the window cancels the mark, but an equal high later does
            // not, so among ties only the first is marked. With highs of 5 at rows 3 and 4, row 3
            // is marked and row 4 is not.
            if (k < i ? h >= high : h > high)
                marks.high = false;
        }
        if (t.number(4, k) != 0) {
            const qint32 l = t.whole(4, k);
            if (k < i ? l <= low : l < low)
                marks.low = false;
        }
    }
    return marks;
}

} // namespace ChartPage
