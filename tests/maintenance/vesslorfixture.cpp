/*
 * Makes a copy of the delivered database through TestEnv and adds Vesslor's tables to it: two
 * yearly price tables of the same layout, a weekly table and an import log. It then inserts six
 * price rows and two import days. Any failure in opening, creating or inserting ends the run
 * through qFatal, so install returns only a complete fixture. The connection is closed before the
 * file name is returned, and the test opens the file on its own.
 */
#include "vesslorfixture.h"

#include "database.h"
#include "schema.h"
#include "testenv.h"

#include <QSqlDatabase>
#include <QVariantList>

namespace {

// A text column of the given size; Yes is the only column built with allowEmpty false.
FieldDef text(const char *name, int size, bool allowEmpty = true)
{
    return FieldDef{QString::fromLatin1(name), JetType::Text, size, allowEmpty};
}
// Columns that are not text get size 0 and allow empty values.
FieldDef field(const char *name, JetType type)
{
    return FieldDef{QString::fromLatin1(name), type, 0, true};
}

// Eighteen columns with a key on YMD and SCODE together, named after the table, for example
// PRICE_LIST2003_PK.
TableDef priceList(const QString &name)
{
    return TableDef{name,
                    {field("YMD", JetType::Date), text("Scode", 5), text("Name", 50), text("Market", 2),
                     text("GyouID", 2), text("Gakumen", 10), field("Stt", JetType::Long), field("Hi", JetType::Long),
                     field("Low", JetType::Long), field("End", JetType::Long), text("Yes", 12, false),
                     field("Stock", JetType::Long), text("Kenri", 10), field("Yhi", JetType::Long), text("Yhmd", 10),
                     field("Yli", JetType::Long), text("Ylmd", 10), field("Ritu", JetType::Single)},
                    name + QStringLiteral("_PK"),
                    {QStringLiteral("YMD"), QStringLiteral("SCODE")}};
}

} // namespace

bool VesslorFixture::createPriceList(const QString &connection, const QString &name)
{
    // The table is created in the database already open under connection; the result says whether
    // that worked.
    return Schema::createTable(QSqlDatabase::database(connection), priceList(name));
}

QString VesslorFixture::install(const TestEnv &env)
{
    const QString file = env.installDeliveredDb();
    const QString conn = QStringLiteral("vesslor_fixture");
    QString error;
    if (!Database::openExisting(conn, file, &error))
        qFatal("fixture: %s", qPrintable(error));
    {
        QSqlDatabase db = QSqlDatabase::database(conn);
        // The && chain stops at the first table that fails, leaving its message in error for
        // qFatal.
        bool ok = Schema::createTable(db, priceList(QStringLiteral("PRICE_LIST2002")), &error)
                  && Schema::createTable(db, priceList(QStringLiteral("PRICE_LIST2003")), &error)
                  && Schema::createTable(db,
                                         TableDef{QStringLiteral("PRICE_LIST_WEEK"),
                                                  {field("YMD_FROM", JetType::Date), text("Scode", 5),
                                                   field("End", JetType::Long)},
                                                  {},
                                                  {}},
                                         &error)
                  && Schema::createTable(db,
                                         TableDef{QStringLiteral("IMPORT_YMD"),
                                                  {field("YMD", JetType::Date), text("MARKET", 1),
                                                   field("SUCCESS", JetType::Long)},
                                                  {},
                                                  {}},
                                         &error);
        // END is quoted because it is an SQL keyword; %1 takes each row's table name.
        const QString ins = QStringLiteral(
            "INSERT INTO %1 (YMD, SCODE, NAME, MARKET, GYOUID, GAKUMEN, STT, HI, LOW, \"END\", YES, STOCK, KENRI, "
            "YHI, YHMD, YLI, YLMD, RITU) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // N is a null QVariant and is stored as a null column; for 1332 on 2003-01-06 it leaves
        // out the year high, year low and rate.
        const QVariant N;
        const QList<QPair<QString, QVariantList>> rows = {
            {QStringLiteral("PRICE_LIST2003"),
             {"2003-01-06", "1301", QString::fromUtf8("極洋"), "1", "1", "50", 215, 220, 214, 218, "+3", 152000, N,
              230, "01/04", 200, "01/06", double(1.4f)}},
            {QStringLiteral("PRICE_LIST2003"),
             {"2003-01-06", "1332", QString::fromUtf8("日本水産"), "3", "1", "50", 180, 181, 175, 176, "-4", 2500000,
              QString::fromUtf8("権"), N, N, N, N, N}},
            {QStringLiteral("PRICE_LIST2003"),
             {"2003-01-06", "1377", QString::fromUtf8("ｻｶﾀ"), "12", "1", "50", N, 990, 980, 985, "0", 3000, N, 1000,
              "01/05", 950, "01/06", double(-0.5f)}},
            {QStringLiteral("PRICE_LIST2003"),
             {"2003-01-07", "1301", QString::fromUtf8("極洋"), "1", "1", "50", 218, 225, 217, 224, "+6", 201000, N,
              230, "01/04", 200, "01/06", double(2.75f)}},
            {QStringLiteral("PRICE_LIST2003"),
             {"2003-01-07", "1332", QString::fromUtf8("日本水産"), "3", "1", "50", 176, 178, 170, 171, "-5", 2600000,
              N, N, N, N, N, N}},
            {QStringLiteral("PRICE_LIST2002"),
             {"2002-12-30", "1301", QString::fromUtf8("極洋"), "1", "1", "50", 210, 216, 209, 215, "+5", 99000, N,
              400, "04/01", 190, "10/10", double(2.0f)}},
        };
        for (const auto &r : rows)
            ok = ok && Database::exec(db, ins.arg(r.first), r.second, &error);
        ok = ok
             && Database::exec(db, QStringLiteral("INSERT INTO IMPORT_YMD (YMD, MARKET, SUCCESS) VALUES (?, ?, ?), (?, ?, ?)"),
                               {"2003-01-06", "1", 1, "2003-01-07", "1", 1}, &error);
        if (!ok)
            qFatal("fixture: %s", qPrintable(error));
    }
    Database::close(conn);
    return file;
}
