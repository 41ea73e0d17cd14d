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
// Each record goes into COMPANY and URL together in one transaction, or into
// neither: a record whose code is registered already is skipped.
namespace StockAddFile {

inline const QString fileName = QStringLiteral("追加銘柄ファイル.CSV");

// The file in the folder, its name in any letter case; empty when there is none.
QString find(const QString &folder);

struct Result
{
    bool ok = false; // false: the file could not be read, is damaged or holds a NUL
    int added = 0;
    int skipped = 0;
    QString refusal; // why the file was refused, in Japanese, when it names the place; else empty
};
// Reads the whole file and stores its records. A file in a form the
// program does not read (FileText: a byte-order mark is read as it says,
// text that is no code page 932 refused), a damaged file (a record that
// ends inside a line, which shifts every later record; a file that ends
// inside a record or without its last line end; a quote that does not close
// where its value ends), a record after the first whose code is no code or
// whose values its fields cannot take (only a heading may stand first; a
// flag or number typed in full-width digits is read as meant), or a value
// holding a NUL, which the
// file's writers never write, refuses the whole file before anything is
// stored: `refusal` names the file, the line, the value and its field as
// the user knows it. A record may stand on several lines; blank lines
// between records hold nothing; the end-of-file mark 0x1A after the last
// line end is the file's end.
Result import(const QString &path);

// A flag as the engine takes text: a number (not 0 is true) or True/False,
// typed in half-width or full-width characters.
std::optional<int> yesNo(const QString &text);

// Adds one COMPANY row from values 1 to 18, one URL row from values 1, 2, 19,
// 20 and 21 of a record; false when the value or the table refuses it.
bool Add_Company(const QSqlDatabase &db, const QStringList &record, QString *error = nullptr);
bool Add_URL(const QSqlDatabase &db, const QStringList &record, QString *error = nullptr);
// Both rows of a record in one transaction; false (nothing stored) when the
// code is in either table already or either row fails.
bool addRecord(const QSqlDatabase &db, const QStringList &record, QString *error = nullptr);

} // namespace StockAddFile
