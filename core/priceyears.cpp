/*
 * Works from the database's list of tables, read again on each call through definedTables. present
 * keeps the requested names that exist, ignoring letter case. tables picks price-table names in a
 * range of years, sorted by year. latestDay walks those tables from newest to oldest and asks each
 * for its largest YMD. When the list cannot be read, the result is nullopt or Failed.
 */
#include "priceyears.h"

#include "database.h"
#include "storagetypes.h"
#include "tables.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace {

std::optional<QStringList> definedTables(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return std::nullopt;
    const QStringList defined = Database::tables(db);
    // An empty list alone is a valid answer for a fresh file. Only an empty list together with a
    // recorded error counts as unreadable.
    if (defined.isEmpty() && db.lastError().isValid())
        return std::nullopt;
    return defined;
}

} // namespace

std::optional<QStringList> PriceYears::present(const QSqlDatabase &db, const QStringList &names)
{
    const std::optional<QStringList> defined = definedTables(db);
    if (!defined)
        return std::nullopt;
    QStringList out;
    for (const QString &name : names)
        for (const QString &table : *defined)
            if (table.compare(name, Qt::CaseInsensitive) == 0) {
                // Adds the database's spelling and stops at the first match, so each requested
                // name yields at most one entry. A name repeated in `names` is repeated in the
                // result.
                out << table;
                break;
            }
    return out;
}

std::optional<QStringList> PriceYears::tables(const QSqlDatabase &db, int first, int last)
{
    const std::optional<QStringList> defined = definedTables(db);
    if (!defined)
        return std::nullopt;
    QMap<int, QString> byYear;
    for (const QString &name : *defined) {
        if (!Tables::isPriceListName(name))
            continue;
        const int year = name.right(4).toInt();
        // QMap::insert replaces, so of two names for one year the one listed later wins. values()
        // then returns them in ascending year order.
        if (year >= first && year <= last)
            byYear.insert(year, name);
    }
    return byYear.values();
}

PriceYears::LatestDay PriceYears::latestDay(const QSqlDatabase &db, int year)
{
    LatestDay latest;
    // Starting from year 0 includes every earlier year, while later years stay excluded.
    const std::optional<QStringList> names = tables(db, 0, year);
    if (!names)
        return latest;
    // Newest first: on an ordinary day this year's table answers at once.
    for (auto it = names->crbegin(); it != names->crend(); ++it) {
        QSqlQuery q(db);
        // A query failure ends the search at once with Failed rather than falling back to an older
        // table.
        if (!Database::exec(q, QStringLiteral("SELECT MAX(YMD) AS M_DATE FROM %1").arg(Database::quoteName(*it))))
            return latest;
        // A table with no rows gives a NULL maximum, so the search moves on to the next older
        // table.
        if (!q.next() || q.value(0).isNull())
            continue;
        const QDate day = Storage::toDate(q.value(0));
        if (!day.isValid())
            return latest;
        latest.state = LatestDay::State::Found;
        latest.day = day;
        latest.year = it->right(4).toInt();
        return latest;
    }
    // Example for 2026: tables 2025 and 2026 both empty give Empty; only an empty 2025 gives
    // NoTable; no price tables at all also give NoTable.
    const bool thisYear =
        !names->isEmpty() && names->last().compare(Tables::priceListName(year), Qt::CaseInsensitive) == 0;
    latest.state = thisYear ? LatestDay::State::Empty : LatestDay::State::NoTable;
    return latest;
}
