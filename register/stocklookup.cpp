/*
 * Turns a register row's exchange and market flags into numbers by testing fixed flag tables in
 * order and taking the first flag that is true. Each record reader first requires every field of
 * its table, so a record missing any one of them yields 0.
 */
#include "stocklookup.h"

#include "storagetypes.h"

#include <QVariant>

namespace {

// The flags in the order they are tested, and the names of the exchanges.
struct Flag
{
    const char *field;
    const char *name;
};

const Flag exchanges[] = {
    {"TOKYO", "東京"},   {"OSAKA", "大阪"},   {"NAGOYA", "名古屋"},  {"SAPPORO", "札幌"},
    {"NIIGATA", "新潟"}, {"KYOTO", "京都"},   {"HIROSHIMA", "広島"}, {"FUKUOKA", "福岡"},
};

const char *const markets[] = {"ONE", "TWO", "NEWTWO", "TENTO"};

} // namespace

qint16 GetPlase(const QSqlRecord &rRecordset, QString &rName)
{
    rName.clear();
    // All fields are checked before any is read, so a partial record never yields a number from
    // the flags it does have.
    for (const Flag &f : exchanges)
        if (!rRecordset.contains(QLatin1String(f.field)))
            return 0;
    qint16 number = 1;
    for (const Flag &f : exchanges) {
        if (Storage::toBool(rRecordset.value(QLatin1String(f.field)))) {
            rName = QString::fromUtf8(f.name);
            return number;
        }
        ++number;
    }
    // The record has every field but no flag is true.
    rName = QStringLiteral("不明");
    return 9;
}

qint16 GetMarket(const QSqlRecord &rRecordset)
{
    for (const char *field : markets)
        if (!rRecordset.contains(QLatin1String(field)))
            return 0;
    auto set = [&](int k) { return Storage::toBool(rRecordset.value(QLatin1String(markets[k]))); };
    return GetMarket(set(0), set(1), set(2), set(3));
}

qint16 GetMarket(bool one, bool two, bool newTwo, bool tento)
{
    // The first true flag wins: TWO and TENTO both set gives 2, and no flag set gives 5.
    return one ? 1 : two ? 2 : newTwo ? 3 : tento ? 4 : 5;
}

QString marketText(qint16 marketNo)
{
    switch (marketNo) {
    case 1:
        return QStringLiteral("1部");
    case 2:
        return QStringLiteral("2部/ﾏｻﾞｰｽ");
    case 3:
        return QStringLiteral("ﾅｽﾀﾞｯｸ");
    case 4:
        return QStringLiteral("店頭");
    default:
        return QString();
    }
}
