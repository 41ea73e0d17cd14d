#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Vesslor's reading and writing of the yearly price tables (PRICE_LIST and a
// four-digit year). A table name is only ever one of the database's own
// tables of that form; every value is bound.
namespace PriceTables {

// "PRICE_LIST" + exactly four digits (case counts).
bool isPriceListName(const QString &name);
// The years of the database's price tables, in the order the tables were made.
QStringList years(const QSqlDatabase &db, QString *error = nullptr);
// "PRICE_LIST" + the trimmed year when that is four digits; "" otherwise.
QString tableOfYear(const QString &year);
// The table as the database spells it when it is a price table there; "".
QString existingTable(const QSqlDatabase &db, const QString &name);

struct DayItem
{
    QString ymd;   // "yyyy/MM/dd"
    qint64 count = 0;
};
bool dayList(const QSqlDatabase &db, const QString &table, QList<DayItem> &items, QString *error = nullptr);

struct StockItem
{
    QString code;      // as the list shows it
    QString name;
    QStringList codes; // the codes the stock's rows hold it by, under any name ("4321 " and 4321)
};
// One item per stock (StockCode::RowStocks::stockOf) and name, in code
// order: a stock whose rows hold its code both ways is listed once per name,
// its code without the blanks; a code two stocks claim is listed as it
// stands, in brackets (「4321 」), which show its blanks. A Null name stops the walk with an error that holds
// noNameMessage(); the items read before it are kept.
QString noNameMessage();
bool stockList(const QSqlDatabase &db, const QString &table, QList<StockItem> &items, QString *error = nullptr);

// The nine shown fields of one row, as text.
using GridRow = QStringList; // YMD, SCODE, NAME, STT, HI, LOW, END, YES, STOCK
bool rowsOfDate(const QSqlDatabase &db, const QString &table, const QDate &day, QList<GridRow> &rows,
                QString *error = nullptr);
// A stock's rows by the codes they hold it by (StockItem::codes), in date order.
bool rowsOfStock(const QSqlDatabase &db, const QString &table, const QStringList &codes, QList<GridRow> &rows,
                 QString *error = nullptr);

// One row as the record editor shows it, every field as text ("" for Null).
struct Record
{
    QString ymd, scode, name, stt, hi, low, end, stock, kenri, yhmd, yhi, ylmd, yli;
    // The text fields that held no value, which their boxes show as "".
    bool kenriNull = false, yhmdNull = false, ylmdNull = false;
};
// The number of rows found (the key allows at most one); -1 on a failure.
int loadRecord(const QSqlDatabase &db, const QString &table, const QDate &day, const QString &code,
               Record &record, QString *error = nullptr);

// What the editor writes back.
struct RecordEdit
{
    QString stt, hi, low, end, stock, kenri, yhmd, yhi, ylmd, yli;
};
// A box's number: its text when that reads as a number (rounded to whole,
// halves to even), 0 otherwise; nothing when it does not fit a Long.
std::optional<qint32> boxNumber(const QString &text);
// "mm/dd" in year 2000 (so 02/29 passes); empty text passes too.
bool validMonthDay(const QString &text);
// Writes the row; the number of rows changed, -1 on a failure. A text field
// takes its box's text as it stands, a number its box's number (0 when the
// box is empty). With the row as it was loaded, a field that came up without
// a value and whose box is still empty keeps it so: a price or the volume
// instead of 0, a text instead of "".
int updateRecord(const QSqlDatabase &db, const QString &table, const QDate &day, const QString &code,
                 const RecordEdit &edit, QString *error = nullptr, const Record *loaded = nullptr);

// Deletes. Each returns the number of price rows deleted, -1 on a failure.
int deleteRow(const QSqlDatabase &db, const QString &table, const QDate &day, const QString &code,
              QString *error = nullptr);
// The date's rows and its import-log rows, in one transaction.
int deleteDate(const QSqlDatabase &db, const QString &table, const QDate &day, QString *error = nullptr);
int deleteStock(const QSqlDatabase &db, const QString &table, const QStringList &codes, QString *error = nullptr);

// The rows a CSV output writes, every field by name (as stored).
struct CsvRow
{
    QVariant ymd, scode, name, stt, hi, low, end, yes, ritu, stock, yhi, yhmd, yli, ylmd, market;
};
bool csvRowsOfDate(const QSqlDatabase &db, const QString &table, const QDate &day, QList<CsvRow> &rows,
                   QString *error = nullptr);
bool csvRowsOfStock(const QSqlDatabase &db, const QString &table, const QStringList &codes, QList<CsvRow> &rows,
                    QString *error = nullptr);

} // namespace PriceTables
