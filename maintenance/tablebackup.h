#pragma once
#include <QDate>
#include <QList>
#include <limits>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Table backups: one text file per table, "YYYYMMDD_<table>.BAK", one line
// per row, the row's values joined by "," with no quoting, CR LF, code page
// 932. Dates are written "yyyy/MM/dd", numbers with "." as the decimal sign
// and every digit they need to read back as the same value (zero with its
// sign), Yes/No as True or False, no value as nothing between the commas. A
// number field that holds an infinity or NaN (an older database may) is
// written "inf", "-inf" or "nan", and restored as no value.
namespace TableBackup {

// Single: a number stored through float (the rate and ratio fields of the
// program's own tables), written by its float's shortest text. Date: a date
// field of the program's own tables, stored as text without a length.
enum class Kind { Text, Integer, Boolean, Real, Single, Date, Other };

struct Column
{
    QString name;
    // The field as Vesslor's windows name it (始値 for Stt of a price
    // table); its name where no window shows it.
    QString label;
    Kind kind = Kind::Other;
    bool allowZeroLength = true; // text only
    int size = 0;                // text only: at most this many characters, 0 without a limit
    // Whole numbers only: the range its definition allows (the whole range of
    // 64 bits when it names none).
    qint64 least = std::numeric_limits<qint64>::min();
    qint64 most = std::numeric_limits<qint64>::max();
};

// The table's columns in their defined order, with their kinds read from the
// table's own definition. A text without a length is a date only where the
// program's own tables keep a date; in a table another program added it is a
// text like any other.
QList<Column> columns(const QSqlDatabase &db, const QString &table, QString *error = nullptr);

// The tables a backup writes: the database's own tables, never the engine's.
QStringList backupTables(const QSqlDatabase &db);

// "YYYYMMDD_" + table + ".BAK"
QString backupFileName(const QDate &day, const QString &table);

// One value as the backup writes it.
QString valueText(const QVariant &value, Kind kind);

// Writes the table's file into `folder`, whole or not at all: on a failure
// a file of that name stays as it was, and no cut or empty file is left.
// False with the reason, in Japanese, without naming the table: a file that
// cannot be written (named, with why), or a value that would not read back
// as it was (its row, field and an excerpt of it named): one that holds ","
// or a line break or a character that code page 932 has no code for, one
// the restore refuses (a NUL, a text its field's kind cannot read), and a
// number its field cannot hold as it is (a fraction or a figure beyond the
// range of a whole-number field, a figure beyond a Single's range).
// `unconfirmed` is set when the file was written whole and stands in its
// place, but the folder could not be flushed to the disk (a power cut may
// still take it back); the call then returns false, *error saying why the
// flush failed and no more (the folder is the same for every table).
// `cause` is set when the file could not be written for a reason that is
// the folder's or its disk's, not the table's (a full disk, a disk that
// fails to write or may only be read, a folder that may not be written), to
// that reason naming the folder and no table: the same keeps every table out,
// and is said once. It is "" when the table's own value or file is at fault.
bool saveTable(const QSqlDatabase &db, const QString &table, const QString &folder, const QDate &day,
               QString *error = nullptr, bool *unconfirmed = nullptr, QString *cause = nullptr);

// The files of `folder` that a restore takes, in name order: ordinary files
// whose name ends in "BAK" in any letter case.
QStringList restoreFiles(const QString &folder);

// The table named by a backup file's name (from its 10th character, without
// the last 4); "" when the name is too short.
QString tableOfFile(const QString &fileName);

// Replaces the table's rows with the file's in one transaction: a line that
// cannot be stored rolls everything back and the table keeps its rows. A
// line sets the table's first fields, as many as it has values; a blank line
// stores nothing. What the backup never writes is refused: a value holding a
// NUL, and a last line without its line end, whatever it holds (a file cut
// short, maybe inside the value it ends with). A value the engine refuses is
// named by its field.
// `badLine` gets the 1-based number of that line (0 when the file or the
// table is at fault); *error says what is wrong with it, in Japanese, without
// naming the file or the line (the caller names them once), quoting at most
// an excerpt of the value.
bool restoreTable(const QSqlDatabase &db, const QString &folder, const QString &fileName, int *badLine = nullptr,
                  QString *error = nullptr);

// After a restore of `restored` tables: a price table brought back without
// the import's record of its files (a backup folder written before that
// record was kept, or whose record would not restore) takes with it the
// records of its year, which would vouch for rows the restored table may
// lack; the next import reads those files again. False with the database's
// words when the records could not be taken away.
bool forgetImportRecords(const QSqlDatabase &db, const QStringList &restored, QString *error = nullptr);

// The pieces of one line as the restore splits it, at its commas, each
// whole whatever its length; at most `limit` of them when limit is not
// negative.
QStringList splitLine(const QString &line, int limit = -1);

} // namespace TableBackup
