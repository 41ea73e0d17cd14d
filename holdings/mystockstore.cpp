/*
 * Reads and writes the trades of the MYSTOCK table on the KabuDB connection, each trade keyed by
 * stock code and ORDERCOUNT. It also reads the figures the trade window needs from the VewData
 * view and the yearly price tables. save either updates the row of the given number or inserts a
 * new one under the next ORDERCOUNT. load and list read rows back, and closingPrice gives one
 * day's End price. Field texts become numbers through the runtime's conversions; a text that is no
 * number throws Fault, which save catches and turns into a failure.
 */
#include "mystockstore.h"

#include "baspublic.h"
#include "database.h"
#include "holdingserror.h"
#include "kabudb.h"
#include "storagetypes.h"
#include "tables.h"
#include "vbruntime.h"

#include <QSqlQuery>
#include <QSqlRecord>

using HoldingsError::Fault;

const QStringList &MyStockStore::columns()
{
    // The statements rely on this order: SCODE and ORDERCOUNT come first, then the 19 trade
    // columns in the order tradeValues gives them. load also reads values back by this index.
    static const QStringList c = {
        QStringLiteral("SCODE"),      QStringLiteral("ORDERCOUNT"), QStringLiteral("KYMD"),
        QStringLiteral("UYMD"),       QStringLiteral("URIKAI"),     QStringLiteral("KAINE"),
        QStringLiteral("URINE"),      QStringLiteral("ORDER"),      QStringLiteral("SASHI"),
        QStringLiteral("MANY"),       QStringLiteral("KHIYOU"),     QStringLiteral("UHIYOU"),
        QStringLiteral("KTESUURYOU"), QStringLiteral("UTESUURYOU"), QStringLiteral("TAXSELECT"),
        QStringLiteral("TAXYUUKA"),   QStringLiteral("TAXMARKET"),  QStringLiteral("TARGET"),
        QStringLiteral("SONEKI"),     QStringLiteral("NENRI"),      QStringLiteral("RIEKIRITSU")};
    return c;
}

namespace {

enum class Blank { Spaces, Empty }; // what reads as 0: blank after trimming, or only the empty text

bool isZero(const QString &text, Blank blank)
{
    // With Blank::Empty, a text of only spaces is not 0 and goes on to the number conversion.
    return blank == Blank::Spaces ? IsSpace(text) : text.isEmpty();
}

QVariant longOf(const QString &text, Blank blank)
{
    if (isZero(text, blank))
        return 0;
    const auto v = Vb::CLng(text);
    if (!v)
        throw Fault{};
    return *v;
}

QVariant doubleOf(const QString &text, Blank blank)
{
    if (isZero(text, blank))
        return 0.0;
    const auto v = Vb::toNumber(text);
    if (!v)
        throw Fault{};
    return *v;
}

// The 19 values from KYMD to RIEKIRITSU.
QVariantList tradeValues(const MyStockTexts &f, Blank blank)
{
    // The text fields KYMD, UYMD, URIKAI, ORDER and TAXSELECT are bound as written; the others are
    // converted and may throw Fault.
    return {f.kymd,
            f.uymd,
            f.urikai,
            longOf(f.kaine, blank),
            longOf(f.urine, blank),
            f.order,
            longOf(f.sashi, blank),
            longOf(f.many, blank),
            longOf(f.khiyou, blank),
            longOf(f.uhiyou, blank),
            longOf(f.ktesuuryou, blank),
            longOf(f.utesuuryou, blank),
            f.taxselect,
            longOf(f.taxyuuka, blank),
            longOf(f.taxmarket, blank),
            longOf(f.target, blank),
            longOf(f.soneki, blank),
            doubleOf(f.nenri, blank),
            doubleOf(f.riekiritsu, blank)};
}

QString quotedColumns(const QStringList &names)
{
    QStringList q;
    for (const QString &n : names)
        q << Database::quoteName(n);
    return q.join(QLatin1Char(','));
}

} // namespace

std::optional<qint32> MyStockStore::nextOrderCount(QString *error)
{
    QString err;
    // MAX over an empty table is NULL, which gives number 1.
    const QVariant num =
        Database::scalar(KabuDB(), QStringLiteral("SELECT MAX(ORDERCOUNT) AS NUM FROM MYSTOCK"), {}, &err);
    if (!err.isEmpty()) {
        if (error)
            *error = err;
        return std::nullopt;
    }
    if (num.isNull())
        return 1;
    const qint64 next = num.toLongLong() + 1;
    // A next number that Storage::fitsLong turns down fails, with "ORDERCOUNT" as the error.
    if (!Storage::fitsLong(next)) {
        if (error)
            *error = QStringLiteral("ORDERCOUNT");
        return std::nullopt;
    }
    return qint32(next);
}

MyStockStore::Saved MyStockStore::save(const MyStockTexts &fields, const QString &numberText,
                                       const std::function<void(qint32)> &showNumber, QString *error)
{
    try {
        // A blank number box means number 0 for the lookup. A number text that does not convert
        // throws Fault and ends in the catch below.
        const qint32 number = IsSpace(numberText) ? 0 : longOf(numberText, Blank::Spaces).toInt();
        QString err;
        const QVariant found = Database::scalar(
            KabuDB(), QStringLiteral("SELECT COUNT(*) FROM MYSTOCK WHERE SCODE=? AND ORDERCOUNT=?"),
            {fields.scode, number}, &err);
        if (!err.isEmpty())
            throw Fault{};
        const QStringList cols = columns();
        // Only a count of exactly one updates. No match, or more than one row with the pair, goes
        // on to insert under a new number.
        if (found.toLongLong() == 1) {
            QStringList sets;
            for (int i = 2; i < cols.size(); ++i)
                sets << Database::quoteName(cols[i]) + QStringLiteral("=?");
            // The update takes a box of spaces as a value to convert, while the insert below takes
            // it as 0. The values are the 19 columns from index 2, then SCODE and the number for
            // the WHERE, matching the order of the placeholders.
            QVariantList values = tradeValues(fields, Blank::Empty);
            values << fields.scode << number;
            if (!Database::exec(KabuDB(),
                                QStringLiteral("UPDATE MYSTOCK SET %1 WHERE SCODE=? AND ORDERCOUNT=?")
                                    .arg(sets.join(QLatin1Char(','))),
                                values, error))
                return Saved::Failed;
            return Saved::Updated;
        }
        // A new row takes the current maximum ORDERCOUNT plus one, whatever number the box held.
        const auto next = nextOrderCount(error);
        if (!next)
            return Saved::Failed;
        // showNumber runs before the insert, so the window shows the number even when the insert
        // then fails.
        if (showNumber)
            showNumber(*next);
        QVariantList values{fields.scode, *next};
        values << tradeValues(fields, Blank::Spaces);
        QStringList marks;
        // One placeholder per column: SCODE, the number and the 19 trade values make 21.
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        if (!Database::exec(KabuDB(),
                            QStringLiteral("INSERT INTO MYSTOCK (%1) VALUES (%2)")
                                .arg(quotedColumns(cols), marks.join(QLatin1Char(','))),
                            values, error))
            return Saved::Failed;
        return Saved::Inserted;
    } catch (const Fault &) {
        if (error)
            *error = QStringLiteral("a field is no number");
        return Saved::Failed;
    }
}

bool MyStockStore::remove(const QString &scode, qint32 orderCount, QString *error)
{
    return Database::exec(KabuDB(), QStringLiteral("DELETE FROM MYSTOCK WHERE SCODE=? AND ORDERCOUNT=?"),
                          {scode, orderCount}, error);
}

std::optional<QVariantMap> MyStockStore::load(const QString &scode, qint32 orderCount, bool *failed)
{
    // failed tells a query that failed apart from a trade that is not there; both give nothing.
    if (failed)
        *failed = false;
    QSqlQuery q(KabuDB());
    if (!Database::exec(q,
                        QStringLiteral("SELECT %1 FROM MYSTOCK WHERE SCODE=? AND ORDERCOUNT=?")
                            .arg(quotedColumns(columns())),
                        {scode, orderCount})) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    QVariantMap row;
    // The keys are the column names, paired with values in columns() order.
    for (int i = 0; i < columns().size(); ++i)
        row.insert(columns()[i], q.value(i));
    return row;
}

QList<MyStockListRow> MyStockStore::list(bool *ok)
{
    QList<MyStockListRow> rows;
    QSqlQuery q(KabuDB());
    // The INNER JOIN leaves out trades whose code has no COMPANY row; rows come in ORDERCOUNT
    // order.
    const bool done = Database::exec(
        q, QStringLiteral("SELECT MYSTOCK.SCODE,MYSTOCK.ORDERCOUNT,COMPANY.NAME,MYSTOCK.KYMD,MYSTOCK.UYMD,"
                          "MYSTOCK.URIKAI,MYSTOCK.KAINE,MYSTOCK.URINE,MYSTOCK.SONEKI,MYSTOCK.MANY,"
                          "MYSTOCK.KTESUURYOU,MYSTOCK.UTESUURYOU,MYSTOCK.TAXSELECT "
                          "FROM MYSTOCK INNER JOIN COMPANY ON COMPANY.SCODE=MYSTOCK.SCODE "
                          "ORDER BY MYSTOCK.ORDERCOUNT"));
    if (ok)
        *ok = done;
    // On failure the list is empty and ok is false; an empty table gives an empty list with ok
    // true.
    if (!done)
        return rows;
    while (q.next()) {
        MyStockListRow r;
        r.scode = q.value(0).toString();
        r.orderCount = q.value(1).toInt();
        r.name = q.value(2).toString();
        r.kymd = q.value(3);
        r.uymd = q.value(4);
        r.urikai = q.value(5);
        r.kaine = q.value(6);
        r.urine = q.value(7);
        r.soneki = q.value(8);
        r.many = q.value(9);
        r.ktesuuryou = q.value(10);
        r.utesuuryou = q.value(11);
        r.taxselect = q.value(12);
        rows << r;
    }
    return rows;
}

std::optional<qint32> MyStockStore::closingPrice(int year, const QDate &date, const QString &scode, bool *failed)
{
    if (failed)
        *failed = false;
    const QString table = Tables::priceListName(year);
    // A table name cannot be bound, so it goes into the text only after Tables::isPriceListName
    // accepts it. A rejected name counts as a failure.
    if (!Tables::isPriceListName(table)) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    QSqlQuery q(KabuDB());
    if (!Database::exec(q,
                        QStringLiteral("SELECT \"End\" FROM %1 WHERE YMD=? AND SCODE=?").arg(Database::quoteName(table)),
                        {Storage::fromDate(date), scode})) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    // No row for the stock on that day is no failure: the result is nothing, and failed stays
    // false.
    if (!q.next())
        return std::nullopt;
    // A row whose End is NULL gives 0 rather than nothing.
    if (q.value(0).isNull())
        return 0;
    return q.value(0).toInt();
}

std::optional<MyStockStore::StockLookup> MyStockStore::lookupStock(const QString &scode)
{
    QSqlQuery q(KabuDB());
    // A failed query and an unknown code both give nothing. URL1 is returned as read, NULL
    // included.
    if (!Database::exec(q, QStringLiteral("SELECT NAME,URL1 FROM VewData WHERE SCODE=?"), {scode}))
        return std::nullopt;
    if (!q.next())
        return std::nullopt;
    return StockLookup{q.value(0).toString(), q.value(1)};
}
