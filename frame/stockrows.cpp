/*
 * Reads and writes stock rows in the URL table or the VEWDATA query. The only text spliced into
 * the SQL is the table name and a fixed CHACE condition; codes always go in as bound values.
 * byCode tries the code as typed, then asks StockCode::registeredCode for the register's spelling
 * and retries once under it. The other functions count, list or set the CHACE flag, and yen turns
 * a field into a whole number.
 */
#include "stockrows.h"

#include "database.h"
#include "stockcode.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

QString tableOf(StockRows::Source source)
{
    return source == StockRows::Source::VewData ? QStringLiteral("VEWDATA") : QStringLiteral("URL");
}

// Failed only when the statement fails, NotRegistered on an empty result. On Found only the first
// row is copied, and a null `row` just tests whether the code is there.
StockRows::Lookup rowOf(const QSqlDatabase &db, StockRows::Source source, const QString &code, QSqlRecord *row)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!Database::exec(query, QStringLiteral("SELECT * FROM %1 WHERE SCODE=?").arg(tableOf(source)), {code}))
        return StockRows::Lookup::Failed;
    if (!query.next())
        return StockRows::Lookup::NotRegistered;
    if (row)
        *row = query.record();
    return StockRows::Lookup::Found;
}

} // namespace

StockRows::Lookup StockRows::byCode(const QSqlDatabase &db, Source source, const QString &code, QSqlRecord *row)
{
    // Both lookups use the trimmed code, so " 1301 " is looked up as "1301".
    const QString typed = code.trimmed();
    const Lookup found = rowOf(db, source, typed, row);
    // Found and Failed end here, so an exact code costs one query; only a miss reaches the
    // register.
    if (found != Lookup::NotRegistered)
        return found;
    // A code typed in another case or width is the stock the register holds
    // under it (130a, １３３２, ９９９９０ for an older 99990).
    const std::optional<QString> held = StockCode::registeredCode(db, typed);
    // No answer means the register could not be read, which is reported as Failed, not as
    // unregistered.
    if (!held)
        return Lookup::Failed;
    // An empty answer, or the same code that has just missed, leaves no other spelling to try.
    if (held->isEmpty() || *held == typed)
        return Lookup::NotRegistered;
    return rowOf(db, source, *held, row);
}

QList<QSqlRecord> StockRows::group(const QSqlDatabase &db, Source source, bool trackedOnly, bool *ok)
{
    QList<QSqlRecord> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // For Url with trackedOnly this gives "SELECT * FROM URL WHERE CHACE=1 ORDER BY SCODE".
    const QString sql = QStringLiteral("SELECT * FROM %1%2 ORDER BY SCODE")
                            .arg(tableOf(source), trackedOnly ? QStringLiteral(" WHERE CHACE=1") : QString());
    const bool done = Database::exec(query, sql);
    if (done)
        while (query.next())
            rows << query.record();
    // `rows` stays empty on failure, so only *ok tells a failed read from an empty group.
    if (ok)
        *ok = done;
    return rows;
}

std::optional<qint32> StockRows::trackedCount(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!Database::exec(query, QStringLiteral("SELECT COUNT(*) AS NUM FROM URL WHERE CHACE=1")) || !query.next())
        return std::nullopt;
    const QVariant num = query.value(0);
    return num.isNull() ? 0 : qint32(num.toLongLong());
}

bool StockRows::setTracked(const QSqlDatabase &db, const QString &code, bool tracked)
{
    return Database::exec(db, QStringLiteral("UPDATE URL SET CHACE=? WHERE SCODE=?"), {tracked ? 1 : 0, code});
}

qint32 StockRows::yen(const QSqlRecord &row, const QString &field)
{
    const QVariant v = row.value(field);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // A text such as "abc" leaves ok false and gives 0, the same as Null.
    return v.isNull() || !ok ? 0 : qint32(n);
}
