/*
 * Formats a stock's SHIHYOU row into texts for the on-screen fundamentals labels. The kFields
 * table drives the label order, each field's decimals, grouping and unit; labelNames lists the
 * same labels plus the last-update label. read fills texts in that order and stops with Failed at
 * the first value it cannot format.
 */
#include "shihyoutexts.h"

#include "database.h"
#include "storagetypes.h"

#include <QSqlQuery>
#include <cmath>

namespace {

// One panel label: its SHIHYOU column, its label name, its decimal places, whether it has
// thousands commas, and the unit appended after the number.
struct Field
{
    const char *field;
    const char *label;
    int decimals;
    bool grouped;
    const char *unit;
};

// In the order the panel is filled.
const Field kFields[] = {
    {"STOCKS", "lblSTOCKS", 0, true, "株"},
    {"TOTAL_PRICE", "lblTOTAL_PRICE", 0, true, "百万円"},
    {"HAI", "lblHAI", 2, true, "円"},
    {"HPP", "lblHPP", 2, false, "%"},
    {"EPS", "lblEPS", 2, true, "円"},
    {"PER", "lblPER", 2, true, "倍"},
    {"ROE", "lblROE", 2, true, "%"},
    {"BPS", "lblBPS", 2, true, "円"},
    {"PBR", "lblPBR", 2, false, "倍"},
    {"YRO", "lblYRO", 2, true, "%"},
    {"GAK", "lblGAK", 0, true, "円"},
    {"ROA", "lblROA", 2, true, "%"},
    {"SEPS", "lblSEPS", 0, true, "百万円"},
    {"AEPS", "lblAEPS", 0, true, "円"},
};

} // namespace

QString ShihyouTexts::formatNumber(double v, int decimals, bool grouped)
{
    const double scale = std::pow(10.0, decimals);
    // Example: -1234.567 with 2 decimals scales to 123456.7, which rounds to 123457; whole is 1234
    // and frac 57, giving "-1,234.57".
    const double scaled = std::round(std::abs(v) * scale); // halves away from zero
    const qint64 whole = qint64(scaled / scale);
    const qint64 frac = qint64(scaled - double(whole) * scale);
    QString digits = QString::number(whole);
    if (grouped)
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    if (decimals > 0)
        digits += QLatin1Char('.') + QStringLiteral("%1").arg(frac, decimals, 10, QLatin1Char('0'));
    // A value that rounds to zero gets no minus sign, so -0.004 with two decimals reads "0.00".
    return v < 0 && scaled != 0 ? QLatin1Char('-') + digits : digits;
}

QVector<QString> ShihyouTexts::labelNames()
{
    QVector<QString> names;
    for (const Field &f : kFields)
        names << QString::fromLatin1(f.label);
    names << QStringLiteral("lblLastUpdate");
    return names;
}

ShihyouTexts::Result ShihyouTexts::read(const QSqlDatabase &db, const QString &code, QVector<LabelText> &texts,
                                        QString *error)
{
    texts.clear();
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("SELECT * FROM SHIHYOU WHERE SCODE=?"), {code}, error))
        return Result::Failed;
    if (!q.next())
        return Result::NoRow;
    for (const Field &f : kFields) {
        const QVariant v = q.value(QString::fromLatin1(f.field));
        QString text;
        if (!v.isNull()) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            // Values of 1e18 or more are refused, which keeps the whole part inside qint64.
            if (!ok || !std::isfinite(d) || std::abs(d) >= 1e18)
                return Result::Failed;
            text = formatNumber(d, f.decimals, f.grouped);
        }
        // A null field gives the unit alone, such as "株".
        texts.append({QString::fromLatin1(f.label), text + QString::fromUtf8(f.unit)});
    }
    const QVariant update = q.value(QStringLiteral("UPDATE"));
    QString date;
    if (!update.isNull()) {
        const QDate d = Storage::toDate(update);
        if (!d.isValid())
            return Result::Failed;
        date = d.toString(QStringLiteral("yyyy年MM月dd日"));
    }
    // A null UPDATE leaves the caption "最終更新日:" with no date after it.
    texts.append({QStringLiteral("lblLastUpdate"), QStringLiteral("最終更新日:") + date});
    return Result::Row;
}
