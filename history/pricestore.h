#pragma once
#include "database.h"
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

// Whether a row is of the kind a price table holds (a date, a code of one
// to five characters); any other is passed over before the table is asked.
bool storable(const PriceRow &row);

// What became of the rows a call offered the table: how many it was asked to
// take, and, when it refused one for another reason than its key (a column
// added that refuses an empty value, a check, a trigger's veto), the last
// such refusal. A row the table let pass without keeping it (a trigger that
// ignores it) is offered and not stored, with no refusal.
struct Offered
{
    int rows = 0;
    Database::Failure refusal;
};

// Whether what the table takes stays as it was taken for the rest of a run:
// its key refuses a second row of a day and code (no key, or one that
// replaces the row there, does not) and no trigger acts on it. Then a row the
// engine reports stored is in the table with the figures it was given.
bool keepsWhatItTakes(const QSqlDatabase &db, const QString &table);

// Appends the rows one by one. A row the table refuses (its key already
// present, no valid date) is passed over; a value its column cannot hold (an
// empty change, a text longer than the column) leaves that column empty and
// the row is still stored. withDayColumns also writes Ritu, Yhi, Yhmd, Yli and
// Ylmd. Returns the number of rows the table now holds from the call, or
// nothing when the database would not take a row (held by the other program
// past the wait, a full disk): then no row of the call is stored, and *error
// tells why in the user's words. *offered, when given, tells the rest.
std::optional<int> appendRows(const QSqlDatabase &db, const QString &table, const QList<PriceRow> &rows,
                              bool withDayColumns, QString *error = nullptr, Offered *offered = nullptr);

// Appends the records of a day file (14 items, code page 932) as
// appendRows(dayRows(bytes, day, held), with the day columns) would, reading the
// file's bytes straight into the statement: a record of plain figures and
// short plain texts binds its items as they stand in the file; any other
// record goes through dayRow.
std::optional<int> appendDayFile(const QSqlDatabase &db, const QString &table, const QByteArray &bytes,
                                 const QDate &day, const QSet<QString> &held, QString *error = nullptr,
                                 Offered *offered = nullptr);

// A table's rows as it holds them, looked up by their day and code, to tell
// whether a file's row is there: the figures both kinds of file carry (Stt,
// Hi, Low, End, Yes, Stock) and its key.
class StoredRows
{
public:
    StoredRows(const QSqlDatabase &db, const QString &table);
    // The row of that day under exactly that code; nothing when the table
    // holds none. *failed is set when the database failed the read.
    std::optional<PriceRow> at(const QDate &day, const QString &code, bool *failed);
    // The table's rows of a day (every code), or under exactly that code
    // (every day), read as at() reads one: one read for a whole file's rows.
    std::optional<QList<PriceRow>> ofDay(const QDate &day);
    std::optional<QList<PriceRow>> ofCode(const QString &code);
    // The days of the table's rows under exactly that code.
    std::optional<QSet<QDate>> daysOf(const QString &code);
    // The codes (exactly as stored) of the table's rows of that day.
    std::optional<QSet<QString>> codesOf(const QDate &day);
    const QString &table() const { return m_table; }

private:
    QSqlDatabase m_db;
    QString m_table;
    Database::Statement m_at;
};

// Whether the table's row holds the figures of the file's row, as storing
// that row would have written them.
bool sameFigures(const PriceRow &stored, const PriceRow &row);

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
