#pragma once
#include "database.h"
#include "stockcode.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The stock-addition file "追加銘柄ファイル.CSV" beside the program: new
// listings, 21 values a record in code page 932, read item by item as the
// runtime reads a file (commas or line ends between values, a value in double
// quotes may hold commas; records are counted by values, not lines):
//   1 code, 2 name, 3-10 exchange flags TOKYO ... FUKUOKA, 11-14 market flags
//   ONE TWO NEWTWO TENTO, 15 GYOUID, 16-18 index flags DOW225 DOW300 DOW500,
//   19 URL1, 20 URL2 (blank: one space), 21 CHACE.
// The whole file goes into COMPANY and URL in one transaction, or nothing of
// it: a record whose stock is registered already (its code in any case or
// width) or stands earlier in the file is skipped. A new stock's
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
std::optional<int> yesNo(QStringView text);

// The file's two inserts, prepared once for all its records.
struct Inserts
{
    explicit Inserts(const QSqlDatabase &db);
    Database::Statement company; // SCODE, NAME, the 12 exchange and market flags, GYOUID, the 3 index flags
    Database::Statement url;     // SCODE, NAME, URL1, URL2, CHACE
};
// Adds one COMPANY row from values 2 to 18, one URL row from values 2, 19,
// 20 and 21 of a record, under `code` (its value 1 as a new code); false
// when a value or the table refuses it.
bool Add_Company(Inserts &inserts, const QString &code, const QStringList &record);
bool Add_URL(Inserts &inserts, const QString &code, const QStringList &record);
// Both rows of a record, inside the file's transaction, which takes back the
// whole file when one fails: Skipped when `registered` (the register's
// codes, read once for the file) holds its stock in any case or width (130a
// for 130A or "１３０Ａ"), or when its code is no new code (a heading, a held
// code of an older form); Failed when either row fails. An added code joins
// `registered`, so that the file's next record of the same stock is skipped.
enum class Added { Added, Skipped, Failed };
Added addRecord(Inserts &inserts, const QStringList &record, StockCode::RegisteredCodes &registered,
                QString *error = nullptr);

} // namespace StockAddFile
