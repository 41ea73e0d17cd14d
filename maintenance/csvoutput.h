#pragma once
#include "pricetables.h"
#include "stockcode.h"
#include "stockfilenames.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The two CSV layouts Vesslor writes for Kabrelo's import: a day's prices
// (one line per stock) and one stock's year (one line per day). Lines are
// written the way the runtime's write-to-file statement writes them: texts in
// double quotes, numbers bare with "." as the decimal sign, no value as
// #NULL#, items joined by ",", every line ended by CR LF, code page 932.
namespace CsvOutput {

// The column switches of section "Excel" (a switch is on when its text reads
// as the number 1).
struct ColumnFlags
{
    bool name = true, stt = true, hi = true, low = true, end = true, yes = true, ritu = true, stock = true,
         yhi = true, yhmd = true, yli = true, ylmd = true, market = true, shell = true;
};
// Reads the switches from Vesslor's settings. False when "Market" or "Shell"
// is no whole number.
bool readFlags(ColumnFlags &flags);

// The market code as the import reads it: "1", "2" and "4" stay, "3" becomes
// "2"; anything else is no value.
QVariant mappedMarket(const QVariant &stored);

// One line each, CR LF included, not yet encoded.
QString dayLine(const PriceTables::CsvRow &row, const ColumnFlags &flags);
QString stockLine(const PriceTables::CsvRow &row, const ColumnFlags &flags);

// The whole file in code page 932; nothing when a line holds a character
// that code page 932 has no code for (*problem names the line and the
// character), or when there are no rows: an empty file is no output.
// A stock's rows may hold its code both ways ("4321 " and 4321), and hold a
// day twice so: the day goes out once when its two lines are the same, and
// is refused naming the day and both codes when they are not.
// A day's file writes a code as the import stores it, without the blanks an
// older register's rows hold around it ("4321 " as 4321), where those rows
// are the stock of the code without them (StockCode::RowStocks::stockOf);
// a code two stocks claim, and a code the import would not read back as so
// written (StockCode::readerCode with the register's held codes: N225 when
// the register lacks it, 130a beside no such stock, "1234 " beside 1234, a
// registered " 1２" written without its blank), is refused by its line.
std::optional<QByteArray> dayFile(const QList<PriceTables::CsvRow> &rows, const ColumnFlags &flags,
                                  const StockCode::RowStocks &stocks, QString *problem = nullptr);
// A stock's file is one year's: with `year`, a row dated another year (or
// undated), which the import would refuse, is refused here by its line.
std::optional<QByteArray> stockFile(const QList<PriceTables::CsvRow> &rows, const ColumnFlags &flags,
                                    QString *problem = nullptr, int year = 0);

// Why a stock's file may not bear `fileName` ("" when it may): the import
// takes a stock-year file's stock from its name (StockFileNames: the
// registered stock whose code and name are the text before "_" and the year,
// else the registered code it begins with, else its first four characters),
// so a stock whose code and name give the same text as another's (56 named
// 78同名 beside 5678 named 同名), one whose name the register no longer holds
// as the window shows it and that begins with two registered codes, or one
// that reads as another code (130a, when the register lacks it, reads as
// 130A) would go in under another stock or not at all. `code` is the
// window's, as its rows hold it: with blanks around it ("1234 ") or without,
// it is the stock the register holds in the other form, unless the register
// holds it as it stands. `names`: made from the register's stocks.
QString stockFileNameRefusal(const QString &fileName, const QString &code, const StockFileNames &names);

// The file for a detail window's caption in `folder`; "" when the caption
// cannot be a file name there (it holds "/" or is empty), so nothing is
// written outside the folder and nothing is renamed.
QString outputPath(const QString &folder, const QString &caption);

// Writes the bytes in place of any file of that name, whole or not at all:
// on a failure the file there stays as it was. False with the reason, which
// names the file.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace CsvOutput
