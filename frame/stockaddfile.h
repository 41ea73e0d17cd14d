#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The stock-addition file "追加銘柄ファイル.CSV" beside the program: new
// listings, 21 values a record in code page 932, read item by item as the
// runtime reads a file (commas or line ends between values, a value in double
// quotes may hold commas; records are counted by values, not lines):
//   1 code, 2 name, 3-10 exchange flags TOKYO ... FUKUOKA, 11-14 market flags
//   ONE TWO NEWTWO TENTO, 15 GYOUID, 16-18 index flags DOW225 DOW300 DOW500,
//   19 URL1, 20 URL2 (blank: one space), 21 CHACE.
// The whole file goes into COMPANY and URL in one transaction, or nothing of
// it: a record whose code is registered already is skipped. A new stock's
// code is one of the exchange's forms (StockCode::newCode), its name one the
// program's files carry (StockName).
namespace StockAddFile {

inline const QString fileName = QStringLiteral("追加銘柄ファイル.CSV");

// The file in the folder, its name in any letter case; empty when there is none.
QString find(const QString &folder);

struct Result
{
    bool ok = false; // false: the file could not be read, is damaged, holds a NUL, or the database did not take it
    int added = 0;
    int skipped = 0;
    QString refusal; // why the file was refused, in Japanese, when it names the place; else empty
};
// Reads the whole file and stores its records. A file in a form the
// program does not read (FileText: a byte-order mark is read as it says,
// text that is no code page 932 refused), a damaged file (a record that
// ends inside a line, which shifts every later record; a file that ends
// inside a record or without its last line end; a quote that does not close
// where its value ends), a record after the first whose code is neither
// registered nor a new code, whose name the program's files cannot carry or
// whose values its fields cannot take (only a heading may stand first; a
// code, flag or number typed in full-width characters is read as meant), or
// a value holding a NUL, which the file's writers never write, refuses the
// whole file before anything is stored: `refusal` names the file, the line,
// the value and its field as the user knows it. A record may stand on
// several lines; blank lines between records hold nothing; the end-of-file
// mark 0x1A after the last line end is the file's end. A database that does
// not take a record (the other program holding it past the wait, a full
// disk) adds nothing of the file: `refusal` names the stock and the cause.
Result import(const QString &path);

// A flag as the engine takes text: a number (not 0 is true) or True/False,
// typed in half-width or full-width characters.
std::optional<int> yesNo(const QString &text);

// Adds one COMPANY row from values 1 to 18, one URL row from values 1, 2, 19,
// 20 and 21 of a record; false when the value or the table refuses it.
bool Add_Company(const QSqlDatabase &db, const QStringList &record, QString *error = nullptr);
bool Add_URL(const QSqlDatabase &db, const QStringList &record, QString *error = nullptr);
// Both rows of a record in one transaction (a savepoint within the file's):
// Skipped when the code, as it stands or as the new code it reads as, is in
// either table already, or is no code (a heading); Failed, nothing of the
// record stored, when the register cannot be read or either row fails.
enum class Added { Added, Skipped, Failed };
Added addRecord(const QSqlDatabase &db, const QStringList &record, QString *error = nullptr);

} // namespace StockAddFile
