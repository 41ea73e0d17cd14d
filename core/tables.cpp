/*
 * Builds the table layouts as TableDef values: a table name, its ordered fields, and a primary
 * key's name and field list, both left empty for a table without a key. Two local helpers make
 * every field. Beside the layouts it gives the CREATE INDEX statements for the week and yearly
 * price tables, and the yearly naming that priceListName produces and isPriceListName recognises.
 */
#include "tables.h"

#include "database.h"

#include <QRegularExpression>

namespace {
// A Text field of at most size characters; allowEmpty false marks a field that refuses an empty
// string.
FieldDef text(const char *name, int size, bool allowEmpty = true)
{
    return FieldDef{QString::fromLatin1(name), JetType::Text, size, allowEmpty};
}
// Size 0, as the type fixes its own width; always allows empty.
FieldDef field(const char *name, JetType type)
{
    return FieldDef{QString::fromLatin1(name), type, 0, true};
}
}

TableDef Tables::zaraba(const QString &name)
{
    // No primary key: both key parts are empty, and the same fifteen fields serve whatever name is
    // passed in.
    return TableDef{name,
                    {text("SCODE", 5), text("TIME", 8), text("WEB_TIME", 8),
                     field("S_PRICE", JetType::Long), field("E_PRICE", JetType::Long),
                     field("MAKE_STOCK", JetType::Currency), field("DATE", JetType::Date),
                     field("YES", JetType::Long), field("STOCK", JetType::Currency),
                     field("STT", JetType::Long), field("HI", JetType::Long), field("LOW", JetType::Long),
                     text("KAI", 16), text("YARI", 16), field("RITU", JetType::Single)},
                    {},
                    {}};
}

TableDef Tables::importYmd()
{
    return TableDef{QStringLiteral("IMPORT_YMD"),
                    {field("YMD", JetType::Date), text("MARKET", 1), field("SUCCESS", JetType::Long)},
                    {},
                    {}};
}

TableDef Tables::importFile()
{
    // The later fields are appended after the first four, so a new table ends in the same order as
    // an older one that gets them added. STATE is the only field here refusing an empty string;
    // the key is FILE_ID alone.
    return TableDef{QStringLiteral("IMPORT_FILE"),
                    QList<FieldDef>{text("FILE_ID", 50), text("STATE", 100, false), field("YEAR", JetType::Long),
                                    text("DAYS", 92)}
                        + importFileLaterFields(),
                    QStringLiteral("IMPORT_FILE_PK"),
                    {QStringLiteral("FILE_ID")}};
}

QList<FieldDef> Tables::importFileLaterFields()
{
    // Kept apart so an older table can be given exactly these three, in this order, to match what
    // importFile() lists.
    return {text("DIGEST", 50), text("SEEN", 100), text("OWED", 92)};
}

TableDef Tables::priceList(const QString &name)
{
    // The key is named after the table (PRICE_LIST0123_PK for priceListName(123)) and spans YMD
    // and SCODE, so each stock has one row per day.
    return TableDef{name,
                    {field("YMD", JetType::Date), text("Scode", 5), text("Name", 50), text("Market", 2),
                     text("GyouID", 2), text("Gakumen", 10), field("Stt", JetType::Long),
                     field("Hi", JetType::Long), field("Low", JetType::Long), field("End", JetType::Long),
                     text("Yes", 12, false), field("Stock", JetType::Long), text("Kenri", 10),
                     field("Yhi", JetType::Long), text("Yhmd", 10), field("Yli", JetType::Long),
                     text("Ylmd", 10), field("Ritu", JetType::Single)},
                    name + QStringLiteral("_PK"),
                    {QStringLiteral("YMD"), QStringLiteral("SCODE")}};
}

TableDef Tables::priceListWeek()
{
    // One row per stock per week start: the key spans YMD_FROM and SCODE, with YMD_TO held beside
    // it.
    return TableDef{QStringLiteral("PRICE_LIST_WEEK"),
                    {field("YMD_FROM", JetType::Date), field("YMD_TO", JetType::Date), text("Scode", 5),
                     text("Name", 50), field("Stt", JetType::Long), field("Hi", JetType::Long),
                     field("Low", JetType::Long), field("End", JetType::Long), field("Stock", JetType::Long)},
                    QStringLiteral("PRICE_LIST_WEEK_PK"),
                    {QStringLiteral("YMD_FROM"), QStringLiteral("SCODE")}};
}

TableDef Tables::shihyou()
{
    return TableDef{QStringLiteral("SHIHYOU"),
                    {text("SCODE", 5), field("STOCKS", JetType::Currency), field("TOTAL_PRICE", JetType::Currency),
                     field("HPY", JetType::Long), field("HAI", JetType::Single), field("HPP", JetType::Single),
                     field("PER", JetType::Single), field("EPS", JetType::Single), field("PBR", JetType::Single),
                     field("BPS", JetType::Double), field("YRO", JetType::Single), field("ROE", JetType::Single),
                     field("ROA", JetType::Single), field("AEPS", JetType::Double), field("SEPS", JetType::Currency),
                     field("GAK", JetType::Long), field("UPDATE", JetType::Date)},
                    QStringLiteral("SHIHYOU_PK"),
                    {QStringLiteral("SCODE")}};
}

TableDef Tables::brainKind()
{
    return TableDef{QStringLiteral("BRAIN_KIND"),
                    {field("BRAIN_INDEX", JetType::Long), field("ROW_INDEX", JetType::Integer), text("NAME", 50),
                     field("PC_KBN", JetType::Integer), field("PARENT", JetType::Long), field("CHANGE", JetType::Boolean),
                     field("V_STYLE", JetType::Integer), text("V_FROM", 10), text("V_TO", 10), text("VALUE", 10),
                     field("UD", JetType::Integer), field("URIKAI", JetType::Integer), text("VALUE_U", 10, false),
                     field("UD_U", JetType::Integer), field("URIKAI_U", JetType::Integer)},
                    QStringLiteral("BRAIN_KIND_PK"),
                    {QStringLiteral("BRAIN_INDEX")}};
}

TableDef Tables::brainData()
{
    TableDef t{QStringLiteral("BRAIN_DATA"),
               {field("YMD", JetType::Date), text("SCODE", 5), field("GYOUID", JetType::Long),
                field("STT", JetType::Long), field("HI", JetType::Long), field("LOW", JetType::Long),
                field("END", JetType::Long)},
               {},
               {}};
    // Appends VALUE0 to VALUE30, 31 text fields of 12 characters, after the seven fixed ones: 38
    // fields in all, with no key.
    for (int i = 0; i <= 30; ++i)
        t.fields << FieldDef{QStringLiteral("VALUE%1").arg(i), JetType::Text, 12, true};
    return t;
}

QStringList Tables::priceListWeekIndexSql()
{
    // These table and index names are fixed, so they go into the statements unquoted.
    return {QStringLiteral("CREATE INDEX IDX_YMD_F_PRICE_LIST_WEEK ON PRICE_LIST_WEEK (YMD_FROM)"),
            QStringLiteral("CREATE INDEX IDX_YMD_T_PRICE_LIST_WEEK ON PRICE_LIST_WEEK (YMD_TO)"),
            QStringLiteral("CREATE INDEX IDX_SCODE_PRICE_LIST_WEEK ON PRICE_LIST_WEEK (SCODE)")};
}

QStringList Tables::priceListIndexSql(const QString &name)
{
    // The table name comes from the caller, so it and both index names built from it pass through
    // Database::quoteName; PRICE_LIST0123 gets IDX_YMD_PRICE_LIST0123 and
    // IDX_SCODE_PRICE_LIST0123.
    const QString t = Database::quoteName(name);
    return {QStringLiteral("CREATE INDEX %1 ON %2 (YMD)").arg(Database::quoteName(QStringLiteral("IDX_YMD_") + name), t),
            QStringLiteral("CREATE INDEX %1 ON %2 (SCODE)").arg(Database::quoteName(QStringLiteral("IDX_SCODE_") + name), t)};
}

bool Tables::isPriceListName(const QString &name)
{
    // Compiled once, on the first call. The anchors reject any extra text: PRICE_LIST01234 and
    // PRICE_LIST0123_PK fail, price_list0123 matches.
    static const QRegularExpression re(QStringLiteral("^PRICE_LIST[0-9]{4}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

QString Tables::priceListName(int year)
{
    // Pads to at least four digits: 123 gives PRICE_LIST0123, while a five-digit year comes out
    // longer and isPriceListName then rejects it.
    return QStringLiteral("PRICE_LIST%1").arg(year, 4, 10, QLatin1Char('0'));
}
