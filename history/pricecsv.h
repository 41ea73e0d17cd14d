#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <span>

// The three layouts in which daily prices leave and enter the program, all
// code page 932 text, one record per CR LF line, items separated by commas,
// texts in double quotes, numbers bare, a missing value the bare word #NULL#:
//   day file         "2001年03月15日.csv"   14 items: the prices of many stocks on one day
//   day file of 9    "20010315.csv"        9 items: the same from an outside source
//   stock-year file  "1332ニッスイ_2001年.csv" 7 items: one stock over one year
// No layout has a header line.

// One row of a yearly price table as the files carry it. A null QVariant is a
// column without a value (read from #NULL#, or not carried by the layout).
struct PriceRow
{
    QDate ymd;
    QString scode;
    QVariant name;   // text
    QVariant market; // text, a market code
    QVariant stt, hi, low, end; // whole yen
    QVariant yes;    // text, the change as stored (+15, -20, 0)
    QVariant ritu;   // rate of change
    QVariant stock;  // volume in shares
    QVariant yhi;    // year-to-date high
    QVariant yhmd;   // text
    QVariant yli;    // year-to-date low
    QVariant ylmd;   // text
};
// Moved in memory as a whole when a list of rows grows.
Q_DECLARE_TYPEINFO(PriceRow, Q_RELOCATABLE_TYPE);

namespace PriceCsv {

// One item as the reader hands it out.
struct Item
{
    QString text;
    bool quoted = false;
    // The bare word #NULL#: a column without a value. It never reaches a
    // column as the literal text.
    bool isNull() const { return !quoted && text == QLatin1String("#NULL#"); }
};
// One record's items, valid while the call that hands it out runs.
using Record = std::span<const Item>;

// Hands out every complete record of n items in the file's bytes, in order,
// one at a time. A comma and a line end both separate items, so a record may
// stand on several lines; blank lines where a record begins hold none of its
// items; items left over at the end that make no whole record are dropped.
void forEachRecord(const QByteArray &bytes, int itemsPerRecord, const std::function<void(Record)> &take);
// The same over a file's text already decoded.
void forEachRecord(const QString &text, int itemsPerRecord, const std::function<void(Record)> &take);

// The date of a text such as "2001/03/15", "2001-3-15" or "2001年03月15日";
// invalid when the text is no date.
QDate parseDate(const QString &text);

// A number item as a 32-bit whole number, halves to even; null when the
// item is no number or out of range.
QVariant toLong(const Item &item);

// The records converted as the import stores them. A record's stock code is
// read by StockCode::readerCode with the register's `held` codes (130a is
// stored as 130A, N225 when the register holds it); records whose code is no
// code (a heading line) are dropped.
// Day file: the day comes from the file name.
QList<PriceRow> dayRows(const QByteArray &bytes, const QDate &day, const QSet<QString> &held);
QList<PriceRow> dayRows(const QString &text, const QDate &day, const QSet<QString> &held);
// One record of a day file as dayRows converts it; none for a heading.
std::optional<PriceRow> dayRow(Record r, const QDate &day, const QSet<QString> &held);
// Day file of 9 items: each record carries its own date; market numbers
// "1", "2", "3" become the market codes '1', '2', '4'.
QList<PriceRow> day9Rows(const QByteArray &bytes, const QSet<QString> &held);
QList<PriceRow> day9Rows(const QString &text, const QSet<QString> &held);
// Stock-year file: code, name and market come from the caller (file name and
// stock master).
QList<PriceRow> stockYearRows(const QByteArray &bytes, const QString &scode, const QString &name,
                              const QString &market);
QList<PriceRow> stockYearRows(const QString &text, const QString &scode, const QString &name, const QString &market);

// Which of the day file's items 2 to 14 are written; a switched-off item is an
// empty text in every record, so records keep their 14 items.
struct DayColumns
{
    bool name = true, stt = true, hi = true, low = true, end = true, yes = true, ritu = true,
         stock = true, yhi = true, yhmd = true, yli = true, ylmd = true, market = true;
};
struct StockYearColumns
{
    bool stt = true, hi = true, low = true, end = true, yes = true, stock = true;
};

// One line of each layout, CR LF included, as text (encode before writing).
QString dayLine(const PriceRow &row, const DayColumns &columns = {});
QString day9Line(const PriceRow &row);
QString stockYearLine(const PriceRow &row, const StockYearColumns &columns = {});

// Why the day file's line of a row cannot be written ("" when it can): a
// text it writes between quotes that the import would not read back as
// itself (a double quote ends the item there, which the layout cannot
// escape). Names the stock, the item as the user knows it and the value.
// A code the import would not read back as itself (StockCode::readerCode
// with the register's `held` codes) is named as well.
QString dayLineRefusal(const PriceRow &row, const DayColumns &columns, const QSet<QString> &held);

// Whole files, code page 932.
QByteArray dayFile(const QList<PriceRow> &rows, const DayColumns &columns = {});
QByteArray day9File(const QList<PriceRow> &rows);
QByteArray stockYearFile(const QList<PriceRow> &rows, const StockYearColumns &columns = {});

// Each item of a record by the name the user knows it by (the price list's
// headings and output switches), in order.
QStringList dayItems();       // 14 items
QStringList day9Items();      // 9 items
QStringList stockYearItems(); // 7 items

enum class Layout { Day, Day9, StockYear };
// Why a file of a layout is refused before any of its rows is stored, in
// Japanese, naming the line, the item and its value; "" when it may be read.
// Writers end every record with its line, write no NUL and no text that
// their quotes cannot hold, and write the records of one day or year only,
// so nothing of such a file is stored:
// - a record that ends inside a line (a record cut short, or a line of too
//   many items, shifts every later record), a file that ends inside a record
//   or without its last line end, a quote that does not close where its item
//   ends (ItemReader::findCut);
// - a record whose stock code is no code (StockCode::readerCode with the
//   register's `held` codes: Day, Day9), or whose date is not
//   the file's day (Day9) or of its year (StockYear): the record could not
//   be stored where its figures belong. Only the first record may be a
//   heading, a record of words where the code (the date of a stock-year
//   file) and the prices stand: it is passed over;
// - an item holding a NUL;
// - a day and code given twice with other figures (named by both lines):
//   the table keeps one day's row of a stock, and which would be a guess.
// `day` is the day of the file's name (for StockYear, any day of the year
// in its name). The bytes' form is taken first (FileText: a byte-order mark,
// text that is no code page 932).
QString refusal(const QString &text, Layout layout, const QDate &day, const QSet<QString> &held);
QString refusal(const QByteArray &bytes, Layout layout, const QDate &day, const QSet<QString> &held);

// The file names the writers give.
QString dayFileName(const QDate &day);                 // 2001年03月15日.csv
QString day9FileName(const QDate &day);                // 20010315.csv
QString stockYearFileName(const QString &scode, const QString &name, int year); // 1332ニッスイ_2001年.csv

} // namespace PriceCsv
