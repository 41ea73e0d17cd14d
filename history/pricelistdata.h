#pragma once
#include "pricecsv.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// What the one-day price list reads and writes: the day's rows of a
// year's price table by market group, sort item and direction, the marks of
// its cells and the day file it writes.
namespace PriceListData {

// Market groups of the market selector: 0 all (and none selected), 1 first
// sections, 2 second sections and Mothers, 3 Nasdaq Japan, 4 over the counter.
// Sort items: 0 code, 1 name, 2 open, 3 high, 4 low, 5 close, 6 change,
// 7 rise rate, 8 volume. Directions: 0 ascending, 1 descending.
struct Selection
{
    int year = 0;
    QDate day;
    int market = 0;
    int item = 0;
    int direction = 0;
};

// The statement of a selection; the day is its one bound value. Empty for a
// year that names no table.
QString statement(const Selection &s);

// The stored days of a year's table, newest first; empty when the table has
// no row or cannot be read. Found one index step a day, however many rows
// each day holds.
QList<QDate> days(const QSqlDatabase &db, int year);

// The rows of a selection in its order; nothing when the statement fails.
std::optional<QList<PriceRow>> rows(const QSqlDatabase &db, const Selection &s, QString *error = nullptr);
// The same into `out`, whose rows are filled again and then added to or cut
// (a list shown day after day reads into the same memory); false when the
// statement fails, with what was read so far left in `out`.
bool readRows(const QSqlDatabase &db, const Selection &s, QList<PriceRow> &out, QString *error = nullptr);

// The grid's header, one text whose blanks after each caption set the
// column's width, and its 14 captions.
QString headerText();
QStringList headerCaptions();
// The market cell of a market code ("" for a code without a label).
QString marketLabel(const QString &code);
// The text of column `col` (0 to 13) of a row.
QString cellText(const PriceRow &row, int col);
// The text of a column that shows a number (3 to 6, 8 to 10, 12), written
// as Latin-1 into `buf` of at least 32 bytes: its length. -1 for a column of
// texts, whose text cellText() gives.
int numberCell(const PriceRow &row, int col, char *buf);

// A cell's colours as the runtime's colour values (&HBBGGRR); -1 keeps the
// grid's default.
struct Mark
{
    qint32 back = -1;
    qint32 fore = -1;
    bool operator==(const Mark &o) const { return back == o.back && fore == o.fore; }
};
// Open, high, low and close (price), against the year's high and low.
Mark priceMark(const QVariant &price, const QVariant &yhi, const QVariant &yli);
// The change text.
Mark changeMark(const QVariant &yes);
// The rise rate, in bands.
Mark rateMark(const QVariant &ritu);
// The mark of column `col` (0 to 13) of a row.
Mark mark(const PriceRow &row, int col);

// The day file's column switches from the output settings.
PriceCsv::DayColumns outputColumns();
// The output file's path: the output folder (the documents folder when none
// is set) and the day's file name.
QString outputFolder();
QString outputPath(const QDate &day);
// Writes the selection's rows as a day file at `path`, whole or not at all:
// a file there stays as it was until the new one is complete. False after a
// failed read (*error: the driver's text), or when the file cannot be
// written, a row holds a character that code page 932 has no code for, or
// a text the import would not read back as itself (a double quote)
// (*fileError says so in Japanese, naming the file, the stock and the value).
bool writeDayFile(const QSqlDatabase &db, const Selection &s, const QString &path, QString *error = nullptr,
                  QString *fileError = nullptr);

} // namespace PriceListData
