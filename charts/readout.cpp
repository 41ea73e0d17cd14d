/*
 * Builds the read-out panel's variable rows (caption plus Tag) from the chart kind and the
 * sub-chart index, with captions that carry the program-wide period values current at the call.
 * guidValue resolves a Tag to text: a numeric Tag is a column of the chart table, I1 to I4 are
 * members of the Ichimoku row, and P1 to P7 and K1 to K5 are members of the band row. fixedValues
 * gives the stored texts of the fixed rows, and rowAt maps a pointer x to a table row.
 */
#include "readout.h"

#include "settingsvalues.h"
#include "vbruntime.h"

namespace {

QString number(qint64 v)
{
    return QString::number(v);
}

// The rows that the chart kind adds to the panel.
QVector<ReadOut::GuidRow> kindRows(int kind)
{
    using R = ReadOut::GuidRow;
    switch (kind) {
    // The periods are read when this is called, so the captions follow the settings only if the
    // rows are built again after a change.
    case ChartModel::Daily:
        return {R{number(Idou_Tan) + QStringLiteral("日平均"), QStringLiteral("9")},
                R{number(Idou_Cyou) + QStringLiteral("日平均"), QStringLiteral("10")}};
    case ChartModel::Weekly:
        return {R{number(Idou_WTan) + QStringLiteral("週平均"), QStringLiteral("9")},
                R{number(Idou_WCyou) + QStringLiteral("週平均"), QStringLiteral("10")}};
    case ChartModel::Ichimoku:
        return {R{QStringLiteral("転換線"), QStringLiteral("I1")}, R{QStringLiteral("基準線"), QStringLiteral("I2")},
                R{QStringLiteral("先行ｽﾊﾟﾝ1"), QStringLiteral("I3")},
                R{QStringLiteral("先行ｽﾊﾟﾝ2"), QStringLiteral("I4")}};
    case ChartModel::Bollinger:
        return {R{QStringLiteral("+3σ"), QStringLiteral("P1")}, R{QStringLiteral("+2σ"), QStringLiteral("P2")},
                R{QStringLiteral("+1σ"), QStringLiteral("P3")}, R{QStringLiteral("中心線"), QStringLiteral("P4")},
                R{QStringLiteral("-1σ"), QStringLiteral("P5")}, R{QStringLiteral("-2σ"), QStringLiteral("P6")},
                R{QStringLiteral("-3σ"), QStringLiteral("P7")}};
    case ChartModel::BollingerFixed:
        return {R{QStringLiteral("+2σ"), QStringLiteral("K1")}, R{QStringLiteral("+1σ"), QStringLiteral("K2")},
                R{QStringLiteral("中心線"), QStringLiteral("K3")}, R{QStringLiteral("-1σ"), QStringLiteral("K4")},
                R{QStringLiteral("-2σ"), QStringLiteral("K5")}};
    default:
        return {};
    }
}

// The rows of the sub-chart; the deviation captions use the daily day counts
// whatever the kind, as the sub-chart list does.
QVector<ReadOut::GuidRow> subChartRows(int tec)
{
    using R = ReadOut::GuidRow;
    switch (tec) {
    case 0:
        return {R{number(Idou_Tan) + QLatin1Char('/') + number(Idou_Cyou) + QStringLiteral("乖離率"),
                  QStringLiteral("13")}};
    case 1:
        return {R{number(Idou_Tan) + QStringLiteral("乖離率"), QStringLiteral("11")}};
    case 2:
        return {R{number(Idou_Cyou) + QStringLiteral("乖離率"), QStringLiteral("12")}};
    case 3:
        return {R{QStringLiteral("ｽﾄｷｬｽ%K"), QStringLiteral("15")}, R{QStringLiteral("ｽﾄｷｬｽ%D"), QStringLiteral("14")}};
    case 4:
        return {R{QStringLiteral("RSI短"), QStringLiteral("17")}, R{QStringLiteral("RSI長"), QStringLiteral("22")}};
    case 5:
        return {R{QStringLiteral("ｻｲｺﾛｼﾞｶﾙﾗｲﾝ"), QStringLiteral("18")}};
    case 6:
        return {R{QStringLiteral("OBV"), QStringLiteral("21")}};
    case 7:
        return {R{QStringLiteral("RCI短"), QStringLiteral("24")}, R{QStringLiteral("RCI長"), QStringLiteral("25")}};
    default:
        return {};
    }
}

} // namespace

QVector<ReadOut::GuidRow> ReadOut::guidRows(int kind, int tec)
{
    // Kind rows come first. The longest case, Bollinger (7) with a two-row sub-chart, gives nine
    // rows.
    return kindRows(kind) + subChartRows(tec);
}

std::optional<QString> ReadOut::guidValue(const QString &tag, int row, const ChartModel &model)
{
    bool isColumn = false;
    // A Tag such as "9" converts to column 9; letter Tags fail the conversion and are tried as
    // overlay members below.
    const int column = tag.toInt(&isColumn);
    if (isColumn) {
        const ChartData &t = model.chartData;
        if (t.at(column, row).isEmpty())
            return QStringLiteral("0");
        // Cut toward zero; adding 0 turns a negative zero into 0.
        return ChartText::fromDouble(Vb::Fix(t.number(column, row)) + 0.0);
    }
    if (tag.size() != 2)
        return std::nullopt;
    const QChar group = tag.at(0);
    // A non-digit second character gives -1 from digitValue and fails every range check below,
    // which returns nullopt.
    const int member = tag.at(1).digitValue();
    if (group == QLatin1Char('I') && member >= 1 && member <= 4) {
        // Rows the overlay has not reached (too few rows for its periods) read 0.
        if (row < 0 || row >= model.IchimokuData.size())
            return QStringLiteral("0");
        const IchimokuRow &r = model.IchimokuData[row];
        const qint32 values[4] = {r.Tenkan, r.Kizyun, r.Senkou1, r.Senkou2};
        return number(values[member - 1]);
    }
    if ((group == QLatin1Char('P') && member >= 1 && member <= 7)
        || (group == QLatin1Char('K') && member >= 1 && member <= 5)) {
        if (row < 0 || row >= model.BandData.size())
            return QStringLiteral("0");
        const BandRow &b = model.BandData[row];
        const qint32 seven[7] = {b.Plus3, b.Plus2, b.Plus1, b.Center, b.Minus1, b.Minus2, b.Minus3};
        // The fixed-deviation bands have no 3-sigma lines: K1 is +2σ.
        return number(seven[group == QLatin1Char('K') ? member : member - 1]);
    }
    return std::nullopt;
}

QVector<QString> ReadOut::fixedValues(int row, const ChartData &table)
{
    QVector<QString> out;
    for (int c = 1; c <= 7; ++c)
        out << table.at(c, row);
    return out;
}

std::optional<int> ReadOut::rowAt(double x, int firstVisibleRow, const ChartData &table)
{
    // Example: x 23 with first visible row 10 gives Fix(4.6) = 4, so row 14. An x between -5 and 0
    // cuts to 0 and still gives the first visible row.
    const double n = firstVisibleRow + Vb::Fix(x / 5);
    if (n < 0 || n > table.last())
        return std::nullopt;
    return int(n);
}
