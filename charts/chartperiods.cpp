/*
 * Describes each page of the chart-settings periods as a list of fields, each tying a text box
 * name to its settings key, a pointer to the program-wide qint16 and the message shown when the
 * box is refused. savePage builds the page's list, checks every text before it touches anything,
 * then assigns the program-wide values, then writes them through Save_Option in list order.
 */
#include "chartperiods.h"

#include "basreg.h"
#include "settingsvalues.h"
#include "vbruntime.h"

namespace ChartPeriods {

namespace {
QString two(const char *first, const char *second)
{
    // The two parts of the message are joined by a CR LF, so the refusal shows on two lines.
    return QString::fromUtf8(first) + QStringLiteral("\r\n") + QString::fromUtf8(second);
}
}

QVector<Field> page(int index)
{
    switch (index) {
    case 0:
        return {{"txtIdou_Tan", "Idou_Tan", &Idou_Tan, two("移動平均線日足", "短に数値を入力してください。")},
                {"txtIdou_Cyou", "Idou_Cyou", &Idou_Cyou, two("移動平均線日足", "長に数値を入力してください。")},
                {"txtIdou_WTan", "Idou_WTan", &Idou_WTan, two("移動平均線週足", "短設定に数値を入力してください。")},
                {"txtIdou_WCyou", "Idou_WCyou", &Idou_WCyou, two("移動平均線週足", "長設定に数値を入力してください。")}};
    case 1:
        return {{"txtStc_K", "STC_K", &STC_K, two("ストキャスティクス日足", "%K設定に数値を入力してください。")},
                {"txtStc_D", "STC_D", &STC_D, two("ストキャスティクス日足", "%D設定に数値を入力してください。")},
                {"txtStc_WK", "STC_WK", &STC_WK, two("ストキャスティクス週足", "%K設定に数値を入力してください。")},
                {"txtStc_WD", "STC_WD", &STC_WD, two("ストキャスティクス週足", "%D設定に数値を入力してください。")}};
    case 2:
        return {{"txtRSI_Tan", "RSI_Tan", &RSI_Tan, two("RSI", "短設定に数値を入力してください。")},
                {"txtRSI_Cyou", "RSI_Cyou", &RSI_Cyou, two("RSI", "長設定に数値を入力してください。")}};
    case 3:
        return {{"txtSaikoro_D", "Saikoro_D", &Saikoro_D, QStringLiteral("サイコロ設定に数値を入力してください。")}};
    case 4:
        return {{"txtRCI_Tan", "RCI_Tan", &RCI_Tan, two("RCI", "短設定に数値を入力してください。")},
                {"txtRCI_Cyou", "RCI_Cyou", &RCI_Cyou, two("RCI", "長設定に数値を入力してください。")}};
    case 5:
        return {{"txtPolynger_D", "Polynger_D", &Polynger_D, two("ポリンジャーバンド", "設定に数値を入力してください。")}};
    case 6:
        return {{"txtPolynger_KD", "Polynger_KD", &Polynger_KD, two("ポリンジャーバンド固定偏差", "設定に数値を入力してください。")},
                {"txtPolynger_KAve", "Polynger_KDAve", &Polynger_KDAve,
                 two("ポリンジャーバンド固定偏差中心線", "設定に数値を入力してください。")}};
    // An index outside 0 to 6 gives an empty list, which savePage refuses without a message.
    default:
        return {};
    }
}

Result savePage(int index, const QStringList &texts)
{
    Result r;
    const QVector<Field> fields = page(index);
    // A missing page or a wrong count of texts returns saved false with an empty message.
    if (fields.isEmpty() || texts.size() != fields.size())
        return r;
    QVector<qint16> values;
    for (int i = 0; i < fields.size(); ++i) {
        // A number too large for a period is refused like any other non-number,
        // before anything of the page is assigned.
        const auto number = Vb::IsNumeric(texts[i]) ? Vb::toNumber(texts[i]) : std::nullopt;
        // A text that is numeric but too large for 16 bits fails CInt here, so "40000" is refused
        // just as "abc" is.
        const auto whole = number ? Vb::CInt(*number) : std::nullopt;
        if (!whole) {
            r.message = fields[i].message;
            return r;
        }
        values.append(*whole);
    }
    // Values are assigned before any write, so a write that fails still leaves the program-wide
    // values changed while saved stays false.
    for (int i = 0; i < fields.size(); ++i)
        *fields[i].value = values[i];
    for (int i = 0; i < fields.size(); ++i)
        if (!Save_Option(QLatin1String(fields[i].key), QString::number(values[i])))
            return r;
    r.saved = true;
    return r;
}

} // namespace ChartPeriods
