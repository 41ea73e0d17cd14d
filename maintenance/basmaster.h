#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Vesslor's program-wide pieces: its open database, its settings, its key
// filter and its small file and date helpers.
namespace Vesslor {

// The program's own name: the settings store and message titles use it.
QString programName();

// KabuDB: kabu.mdb in the program folder, opened under Vesslor's own
// connection name.
QString connectionName();
QSqlDatabase KabuDB();
bool KabuDBIsOpen();
// The database file in `folder`: "kabu.mdb" in whatever letter case the
// folder holds it; empty when there is none.
QString findDatabaseFile(const QString &folder);
// Opens the database of `folder` for reading and writing; false (nothing
// opened) when it is missing or cannot be used. *told, when asked for, gets
// what the user is told of it: that there is no database only when there is
// no file, else the cause in the words Kabrelo's start-up uses.
bool openKabuDB(const QString &folder, QString *error = nullptr, QString *told = nullptr);
void closeKabuDB();

// The key filter of the numeric boxes: digits, backspace, tab, line feed and
// carriage return pass as they are; every other key gives 0.
int Check_NumKey(int keyAscii);

// Section "Excel" of Vesslor's own settings, "1" when absent.
QString Get_Excel(const QString &key);

// Deletes the file; any failure is ignored.
void KillFile(const QString &path);

// Dates as the tool shows and writes them, whatever the system's locale.
QString dateText(const QDate &date);          // "yyyy/MM/dd"
QString dateCaption(const QDate &date);       // "yyyy年MM月dd日"
// "yyyy/M/d" or "yyyy-MM-dd"; invalid otherwise.
QDate parseDateText(const QString &text);
// A caption "yyyy年MM月dd日" read back; invalid when the caption is no date.
QDate parseDateCaption(const QString &caption);
// A stored date value ("YYYY-MM-DD[ HH:MM:SS]") as the tool shows it: the
// date, with the time after it when there is one; a value that is no date
// comes back as stored, Null as "".
QString storedDateText(const QVariant &stored);
// A stored value as the grids and editor show it: numbers with "." as the
// decimal sign, Null as "".
QString valueText(const QVariant &value);

// True when a database error reads as the file being held by the other program.
bool isBusyError(const QString &error);

} // namespace Vesslor
