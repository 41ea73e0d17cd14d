#pragma once
#include "folderentries.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the CSV import has imported, kept in the database beside the prices,
// so that a run reads only the files that are new or changed, and the rows a
// user deleted stay deleted:
//   - IMPORT_FILE holds one row for each file imported whole: the file (its
//     device and number), its state then (its size, its write time and its
//     status-change time), and the days its rows are of;
//   - the import log IMPORT_YMD holds one row for each day the import
//     completed. Vesslor deletes a date's rows of the log with the date's
//     prices, and only then: a day whose row is gone is one the user wants
//     imported again, while rows deleted by stock or by row leave the log
//     alone.
// A file recorded, in the same state, whose every day the log and the table
// still hold, is passed over unread. Older copies of either program leave
// the rows alone (Vesslor backs the tables up and restores them as any other).
class ImportLog
{
public:
    explicit ImportLog(QSqlDatabase db);

    // Reads the records and the log, once a run. A database that fails the
    // read leaves nothing recorded: every file is read.
    void load();
    // The days of a file that must be read again: nothing when the file is
    // not recorded in this state (it is read whole), an empty set when it is
    // passed over; else the days the log lost (a date deleted) or the table
    // holds no row of (emptied by another program), whose rows are read.
    std::optional<QSet<QDate>> daysToRead(const FolderEntries::Stamp &stamp);

    // A file read in this run: imported whole, its rows of `days` all in the
    // table with its figures; or not, so that the next run reads it again.
    void imported(const FolderEntries::Stamp &stamp, const QSet<QDate> &days);
    void notImported(const FolderEntries::Stamp &stamp);
    // Writes what imported() and notImported() noted, in one transaction;
    // false when the database would not take it (*error says why).
    bool save(QString *error);

    static QString fileTable() { return QStringLiteral("IMPORT_FILE"); }

private:
    struct Record
    {
        QString state;
        QSet<QDate> days;
    };
    struct Change
    {
        QString file;
        std::optional<Record> record; // nothing: forget the file
    };
    bool heldByTable(const QDate &day);

    QSqlDatabase m_db;
    QHash<QString, Record> m_records; // by file
    QSet<QDate> m_logged;
    QHash<QDate, bool> m_held;
    QHash<int, QString> m_tables; // each year's table as the database names it, "" when none
    QList<Change> m_changes;
};
