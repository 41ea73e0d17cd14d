#pragma once
#include "folderentries.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// What the CSV import has imported, kept in the database beside the prices,
// so that a run reads only the files that are new or changed, and the rows a
// user deleted stay deleted:
//   - IMPORT_FILE holds one row for each file imported whole: the file by
//     its name, a digest of its bytes, its size and stamps then (and when
//     they were taken), the days its rows are of, and the days it owes: days
//     the table or the log lost that another file logged again before this
//     one was read;
//   - the import log IMPORT_YMD holds one row for each day the import
//     completed. Vesslor deletes a date's rows of the log with the date's
//     prices, and only then: a day whose row is gone is one the user wants
//     imported again, while rows deleted by stock or by row leave the log
//     alone.
// A file is known by its name and its bytes, never by where or how the disk
// keeps it: the same bytes under the same name, in any folder, with any
// rights or links, on any mount, are the file recorded (a copy renews its
// record, never adds one beside it). Its stamps spare
// reading the bytes only where they move with them: on a disk that keeps a
// status-change time no program sets, and not when they were taken within
// two seconds of the file's last change, nor when they are of whole seconds
// (a coarse disk may hide a change within its second).
// A record vouches only for what its own file put in: which days a run must
// read again is decided from the log and the table before anything of the
// run is stored, and a day the run completes from some files stays owed by
// the recorded files it did not read. Older copies of either program read
// and write the table's first four fields as before; their rows are not
// this form's and are passed by.
class ImportLog
{
public:
    explicit ImportLog(QSqlDatabase db);

    // Reads the records and the log, once a run, and decides which recorded
    // days are lost (the log's row gone, or the table holds no row of the
    // day). A database that fails the read leaves nothing recorded: every
    // file is read. `diskFolder` is the folder's path as the disk holds it.
    void load(const QByteArray &diskFolder);
    // The days of a file of the folder that must be read again: nothing when
    // it is not recorded with these bytes (it is read whole), an empty set
    // when it is passed over; else the days lost or owed, whose rows are
    // read. `readDigest` gives the digest of the file's bytes, asked only
    // where the stamp cannot vouch for them (empty when it cannot read them).
    std::optional<QSet<QDate>> daysToRead(const QByteArray &name, const FolderEntries::Stamp &stamp,
                                          const std::function<QByteArray()> &readDigest);

    // A file read in this run: imported whole, its rows of `days` all in the
    // table with its figures; or not, so that the next run reads it again.
    // `readAt` is when its read began (now()).
    void imported(const QByteArray &name, const FolderEntries::Stamp &stamp, const QByteArray &digest, qint64 readAt,
                  const QSet<QDate> &days);
    void notImported(const QByteArray &name);
    // Writes what the run noted, in one transaction; false when the database
    // would not take it (*error says why).
    bool save(QString *error);

    // The digest kept of a file's bytes.
    static QByteArray digestOf(const QByteArray &bytes);
    // The system's time now, in nanoseconds.
    static qint64 now();
    static QString fileTable() { return QStringLiteral("IMPORT_FILE"); }

private:
    struct Record
    {
        QString state;       // size and stamps, FolderEntries::Stamp::state()
        QString seen;        // "device:inode:when the stamps were taken"
        QByteArray digest;
        QSet<QDate> days;
        QSet<QDate> owed;
    };
    struct Change
    {
        QString key;
        std::optional<Record> record; // nothing: forget the file
    };
    static QString keyOf(const QByteArray &name);
    static QString seenText(const FolderEntries::Stamp &stamp, qint64 readAt);
    bool stampVouches(const Record &record, const FolderEntries::Stamp &stamp) const;
    void decideLostDays();
    void note(const QString &key, std::optional<Record> record);
    bool writeRecord(const QString &key, const Record &record, QString *error);

    QSqlDatabase m_db;
    QHash<QString, Record> m_records; // by keyOf(name)
    bool m_olderRows = false;          // rows an older copy wrote, in no form of this one
    bool m_stampsMove = false;         // the folder's disk keeps a true status-change time
    quint64 m_folderDevice = 0;
    QSet<QDate> m_logged;
    QSet<QDate> m_lost;                // recorded days the log or the table lost, before the run
    QHash<QString, Change> m_changes;  // by key
};
