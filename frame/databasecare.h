#pragma once
#include <QString>
#include <QStringList>

// Compaction and repair of the program's database. Both close the program-wide
// database, work on the file, and open it again on the same file before they
// return, whatever happened.
namespace DatabaseCare {

struct Outcome
{
    bool ok = false;
    QString error;          // the engine's words when it failed
    QStringList problems;   // what the integrity check still reports (repair)
    bool reopened = false;  // the program-wide database is open again
};

// Rebuilds the file in place (SQLite's VACUUM, atomic: an interrupted
// compaction leaves the file as it was), then folds the log back into it so
// the file shrinks. Fails while another program holds a write lock on it.
Outcome compact();

// Checks the file's integrity; where the check finds faults, rebuilds the
// indexes and checks again. ok when the file is sound at the end.
Outcome repair();

} // namespace DatabaseCare
