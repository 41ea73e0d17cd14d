#pragma once
#include <QString>
#include <QStringView>

// The one rule for a stock's name where it comes in (the record editor, the
// registration wizard, the stock-addition file).
//
// A name goes out again in the program's own files: the day's CSV files
// (the price list's and Vesslor's) write it between double quotes, Vesslor's
// table backup writes it bare between commas, Vesslor names a stock's year
// file after it, and all of them are code page 932. A name holding what one
// of them cannot carry would stop that file for every stock on it, so such
// a name is refused where it comes in, naming the character.
namespace StockName {

// The name as stored: the blanks around it are no part of it, as the
// readers of the program's files drop them, and each character the files
// give back in another form is stored in that form (〜 — − ‖ ¢ £ ¬, as a
// Linux input method types them, as ～ ― － ∥ ￠ ￡ ￢): the register then
// holds the name its files, backups and their imports give back.
QString stored(QStringView text);

// Why the program's files cannot carry `name` (as stored), as the end of a
// sentence that quotes it ("「,」を含むため、…。"); "" when they can. The first
// such character is named: a comma or a line break (the backup has no
// quoting), a double quote (the CSV files have no escape for it), "/" (no
// file name holds it), or a character that code page 932 lacks. A NUL,
// which no box takes, is the stock-addition file's own refusal.
QString refusal(QStringView name);

} // namespace StockName
