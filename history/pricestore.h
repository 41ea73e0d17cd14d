#pragma once
#include "pricecsv.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// Storage of the yearly price tables PRICE_LIST + four-digit year for the
// CSV import and the price list. A table name is only ever made from a year
// (four digits, checked); every value is bound.
namespace PriceStore {

// "PRICE_LIST" + the year, when the text is exactly four digits; empty otherwise.
QString tableOfYear(const QString &fourDigits);
QString tableOfYear(int year);

// The rows of one day in the table; nothing when the count fails.
std::optional<qint64> countDay(const QSqlDatabase &db, const QString &table, const QDate &day,
                               QString *error = nullptr);

// Appends the rows one by one. A row the table refuses (its key already
// present, no valid date) is passed over; a value its column cannot hold (an
// empty change, a text longer than the column) leaves that column empty and
// the row is still stored. withDayColumns also writes Ritu, Yhi, Yhmd, Yli and
// Ylmd. Returns the number of rows stored, or nothing when the database would
// not take a row (held by the other program past the wait, a full disk): then
// no row of the call is stored, and *error tells why in the user's words.
std::optional<int> appendRows(const QSqlDatabase &db, const QString &table, const QList<PriceRow> &rows,
                              bool withDayColumns, QString *error = nullptr);

// Appends the records of a day file (14 items, code page 932) as
// appendRows(dayRows(bytes, day, held), with the day columns) would, reading the
// file's bytes straight into the statement: a record of plain figures and
// short plain texts binds its items as they stand in the file; any other
// record goes through dayRow.
std::optional<int> appendDayFile(const QSqlDatabase &db, const QString &table, const QByteArray &bytes,
                                 const QDate &day, const QSet<QString> &held, QString *error = nullptr);

// A registered stock as the import needs it.
struct Stock
{
    QString name;
    qint16 marketNo = 5; // 1 first section ... 4 over the counter, 5 none
};
// The register's stocks (COMPANY) by their codes as it holds them, read once
// for a walk over many files; nothing when the read fails (*error says why).
std::optional<QHash<QString, Stock>> registeredStocks(const QSqlDatabase &db, QString *error = nullptr);

} // namespace PriceStore
