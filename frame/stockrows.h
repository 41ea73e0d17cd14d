#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <optional>

// What the frame's stock commands read and write of the stock master: a stock
// by its typed code, the tracked or registered stocks in code order, the
// count of tracked stocks and the tracked flag. Every code is a bound value.
namespace StockRows {

// Where a lookup reads: URL alone (pages, intraday charts), or the stored
// query VewData with targets and exchange and market flags (boards).
enum class Source { Url, VewData };

enum class Lookup { Found, NotRegistered, Failed };

// The stock of `code` (blanks around it removed), or the stock the register
// holds under it in another case or width; `row` gets its record.
Lookup byCode(const QSqlDatabase &db, Source source, const QString &code, QSqlRecord *row);

// The stocks of a group command, in ascending code order: only the tracked
// ones, or every registered one. Nothing when the statement fails (*ok false).
QList<QSqlRecord> group(const QSqlDatabase &db, Source source, bool trackedOnly, bool *ok = nullptr);

// The number of tracked stocks; nothing when it cannot be read. A Null count is 0.
std::optional<qint32> trackedCount(const QSqlDatabase &db);

// Marks or unmarks the stock as tracked; false when the statement failed.
bool setTracked(const QSqlDatabase &db, const QString &code, bool tracked);

// A field of a record as whole yen; Null, missing or not a number is 0.
qint32 yen(const QSqlRecord &row, const QString &field);

} // namespace StockRows
