#pragma once
#include "database.h"

#include <QSqlDatabase>
#include <QString>

// Why Kabrelo's database cannot be used, in the words both programs tell the
// user: Kabrelo's start-up, Vesslor's start-up and the restore of a table
// name one cause one way, so a user who meets it in either program knows it
// for the same.
namespace DatabaseCause {

// No file of that name, as against one that cannot be looked at (a folder
// on its way that may not be searched). Only then may a program call its
// database missing: told so, a user might copy a fresh one over the data
// that a full disk, a held file or a damaged page kept it from.
bool missing(const QString &file);

// The cause of `failure` on `file` (the database file, which is there), or
// "" when it is none of these: the other program holding the database past
// the wait, a full disk, a file that may not be read, a read-only file, disk
// or folder, a log or shared-memory file beside it that may not be written,
// any other refusal to write, a damaged file or one that is no database, a
// disk that fails to read or write. The file's and its folder's rights are
// looked at as the program runs now, so a refusal that the engine gives
// only as "cannot open" is named for what keeps it out.
QString text(const QString &file, const Database::Failure &failure);

// What kind of refusal a failure that text() names no cause for is, as a
// phrase for inside a program's own sentence: the engine's own words are
// English and never reach the user.
QString unnamed(const Database::Failure &failure);

// The file of an open connection; "" when there is none.
QString fileOf(const QSqlDatabase &db);

} // namespace DatabaseCause
