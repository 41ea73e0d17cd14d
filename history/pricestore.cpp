#include "pricestore.h"

#include "stocklookup.h"

#include "database.h"
#include "storagetypes.h"
#include "tables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A text for a column of `size` characters; an empty text where the column
// refuses it, or a text too long, leaves the column empty.
QVariant fitText(const QVariant &v, int size, bool allowEmpty = true)
{
    if (v.isNull())
        return QVariant();
    const QString s = v.toString();
    return Storage::textFits(s, size, allowEmpty) ? QVariant(s) : QVariant();
}

QVariant fitLong(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok && Storage::fitsLong(n) ? QVariant(n) : QVariant();
}

} // namespace

QString PriceStore::tableOfYear(const QString &fourDigits)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
    return re.match(fourDigits).hasMatch() ? QStringLiteral("PRICE_LIST") + fourDigits : QString();
}

QString PriceStore::tableOfYear(int year)
{
    return year >= 0 && year <= 9999 ? Tables::priceListName(year) : QString();
}

bool PriceStore::hasTableExactly(const QSqlDatabase &db, const QString &table)
{
    return Database::tables(db).contains(table, Qt::CaseSensitive);
}

std::optional<qint64> PriceStore::countDay(const QSqlDatabase &db, const QString &table, const QDate &day,
                                            QString *error)
{
    if (!Tables::isPriceListName(table))
        return std::nullopt;
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("SELECT COUNT(*) AS NUM FROM %1 WHERE YMD = ?").arg(Database::quoteName(table)),
                        {Storage::fromDate(day)}, error)
        || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

std::optional<int> PriceStore::appendRows(const QSqlDatabase &db, const QString &table, const QList<PriceRow> &rows,
                                           bool withDayColumns, QString *error)
{
    if (!Tables::isPriceListName(table)) {
        if (error)
            *error = QStringLiteral("no price table: ") + table;
        return std::nullopt;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, Stock")
                      .arg(Database::quoteName(table));
    sql += withDayColumns ? QStringLiteral(", Ritu, Yhi, Yhmd, Yli, Ylmd) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                          : QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?)");
    // Bound straight into the engine: a day file holds thousands of rows.
    Database::Statement q(db, sql);
    if (!q.isValid()) {
        if (error)
            *error = q.errorText();
        return std::nullopt;
    }
    // The rows of one file go in together: a row the table refuses fails
    // alone, the others stay.
    Database::Transaction tx(db);
    int stored = 0;
    QDate day;
    QVariant dayText; // a day file's rows share their day
    for (const PriceRow &r : rows) {
        if (!r.ymd.isValid() || r.scode.isEmpty() || !Storage::textFits(r.scode, 5))
            continue;
        if (r.ymd != day) {
            day = r.ymd;
            dayText = Storage::fromDate(day);
        }
        q.bind(1, dayText);
        q.bind(2, r.scode);
        q.bind(3, fitText(r.name, 50));
        q.bind(4, fitText(r.market, 2));
        q.bind(5, fitLong(r.stt));
        q.bind(6, fitLong(r.hi));
        q.bind(7, fitLong(r.low));
        q.bind(8, fitLong(r.end));
        q.bind(9, fitText(r.yes, 12, false));
        q.bind(10, fitLong(r.stock));
        if (withDayColumns) {
            q.bind(11, r.ritu.isNull() ? QVariant() : Storage::fromSingle(r.ritu.toDouble()));
            q.bind(12, fitLong(r.yhi));
            q.bind(13, fitText(r.yhmd, 10));
            q.bind(14, fitLong(r.yli));
            q.bind(15, fitText(r.ylmd, 10));
        }
        if (q.run())
            ++stored;
    }
    if (!tx.commit(error))
        return std::nullopt;
    return stored;
}

std::optional<PriceStore::Stock> PriceStore::findStock(const QSqlDatabase &db, const QString &code, QString *error)
{
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("SELECT NAME, ONE, TWO, NEWTWO, TENTO FROM VEWDATA WHERE SCODE = ?"), {code},
                        error)
        || !q.next())
        return std::nullopt;
    Stock s;
    s.name = q.value(0).toString();
    s.marketNo = GetMarket(q.record());
    return s;
}
