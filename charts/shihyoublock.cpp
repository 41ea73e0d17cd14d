/*
 * Reads a stock's SHIHYOU row by code into optional numbers, then lays out the fundamentals block
 * of the printed page. The block has four lines (y -50, -40, -30, -20) of caption and value texts
 * at fixed twip columns. read separates a failed query from a stock with no row; texts always
 * emits the captions and adds value texts only when a row is given.
 */
#include "shihyoublock.h"

#include "shihyoutexts.h"
#include "database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace ShihyouBlock {

namespace {

std::optional<double> field(const QSqlQuery &q, const char *name)
{
    const QVariant v = q.value(QLatin1String(name));
    // A null, invalid or non-numeric column becomes nullopt, so its value prints as the unit
    // alone.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

enum class Picture { Grouped, GroupedTwo, Two };

// A field in its picture; a Null field is no text at all.
QString format(const std::optional<double> &v, Picture picture)
{
    if (!v)
        return QString();
    switch (picture) {
    case Picture::Grouped:
        // Grouped is a whole number with thousands commas, as in 1234567 → "1,234,567"; GroupedTwo
        // adds two decimals; Two keeps two decimals without commas.
        return ShihyouTexts::formatNumber(*v, 0, true);
    case Picture::GroupedTwo:
        return ShihyouTexts::formatNumber(*v, 2, true);
    case Picture::Two:
        return ShihyouTexts::formatNumber(*v, 2, false);
    }
    return QString();
}

} // namespace

Lookup read(const QSqlDatabase &db, const QString &code)
{
    Lookup r;
    QSqlQuery q(db);
    // The error text is not collected; only the flag tells the caller that the query failed.
    if (!Database::exec(q, QStringLiteral("SELECT * FROM SHIHYOU WHERE SCODE = ?"), {code})) {
        r.queryFailed = true;
        return r;
    }
    // A missing row leaves queryFailed false and row empty.
    if (!q.next())
        return r;
    Row row;
    row.STOCKS = field(q, "STOCKS");
    row.TOTAL_PRICE = field(q, "TOTAL_PRICE");
    row.HAI = field(q, "HAI");
    row.HPP = field(q, "HPP");
    row.EPS = field(q, "EPS");
    row.PER = field(q, "PER");
    row.ROE = field(q, "ROE");
    row.BPS = field(q, "BPS");
    row.PBR = field(q, "PBR");
    row.YRO = field(q, "YRO");
    row.GAK = field(q, "GAK");
    row.ROA = field(q, "ROA");
    row.SEPS = field(q, "SEPS");
    row.AEPS = field(q, "AEPS");
    r.row = row;
    return r;
}

QList<Text> texts(const Row *row)
{
    QList<Text> out;
    auto caption = [&out](double y, int twips, const char *text) {
        out.append(Text{y, twips, false, false, QString::fromUtf8(text)});
    };
    // The builder runs only when a row exists, so without a row each caption stands with no value
    // beside it.
    auto value = [&out, row](double y, int twips, auto build) {
        if (row)
            out.append(Text{y, twips, false, true, build(*row)});
    };
    using P = Picture;
    caption(-50, 2400, "発行済株式数  ");
    value(-50, 3900, [](const Row &r) { return format(r.STOCKS, P::Grouped) + QStringLiteral("株"); });
    caption(-50, 5200, "時価総額  ");
    value(-50, 6500, [](const Row &r) { return format(r.TOTAL_PRICE, P::Grouped) + QStringLiteral("百万円"); });
    caption(-50, 7800, "1株配当  ");
    // The dividend and its yield share one text, such as "12.50円(配当利回り:1.25%)".
    value(-50, 8500, [](const Row &r) {
        return format(r.HAI, P::GroupedTwo) + QStringLiteral("円(配当利回り:") + format(r.HPP, P::Two) +
               QStringLiteral("%)");
    });
    caption(-40, 2400, "1株利益(EPS)");
    value(-40, 3900, [](const Row &r) { return format(r.EPS, P::GroupedTwo) + QStringLiteral("円"); });
    caption(-40, 5200, "株価収益率(PER)");
    value(-40, 6500, [](const Row &r) { return format(r.PER, P::GroupedTwo) + QStringLiteral("倍"); });
    caption(-40, 7800, "株主資本利益率(ROE)");
    value(-40, 9450, [](const Row &r) { return format(r.ROE, P::GroupedTwo) + QStringLiteral("%"); });
    caption(-30, 2400, "1株株主資本(BPS)");
    value(-30, 3900, [](const Row &r) { return format(r.BPS, P::GroupedTwo) + QStringLiteral("円"); });
    caption(-30, 5200, "純資産倍率(PBR)");
    value(-30, 6500, [](const Row &r) { return format(r.PBR, P::Two) + QStringLiteral("倍"); });
    caption(-30, 7800, "株主資本比率  ");
    value(-30, 9450, [](const Row &r) { return format(r.YRO, P::GroupedTwo) + QStringLiteral("%"); });
    // The face value stands under the name, in the caption font.
    if (row)
        out.append(Text{-20, 0, true, false,
                        QStringLiteral("額面  ") + format(row->GAK, P::Grouped) + QStringLiteral("円")});
    caption(-20, 2400, "純資産利益率(ROA)");
    value(-20, 3900, [](const Row &r) { return format(r.ROA, P::GroupedTwo) + QStringLiteral("%"); });
    caption(-20, 5200, "分割原資  ");
    value(-20, 6500, [](const Row &r) { return format(r.SEPS, P::Grouped) + QStringLiteral("百万円"); });
    caption(-20, 7800, "調整1株益  ");
    value(-20, 9450, [](const Row &r) { return format(r.AEPS, P::Grouped) + QStringLiteral("円"); });
    return out;
}

} // namespace ShihyouBlock
