#pragma once
#include "database.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <sqlite3.h>

// The disk full as the program meets it, on a real database file: the
// database may grow no further than it stands, every free page of it taken,
// so the first write that needs a new page fails with SQLITE_FULL.

namespace FullDisk {

inline qint64 pragma(const QSqlDatabase &db, const char *name)
{
    return Database::scalar(db, QStringLiteral("PRAGMA %1").arg(QLatin1String(name))).toLongLong();
}

// Takes every free page of the file (into a table `filler`) and stops the
// connection from growing it. The file's pages, or -1 when it could not be set.
inline qint64 fill(const QSqlDatabase &db)
{
    if (!Database::exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS filler (b BLOB)")))
        return -1;
    for (qint64 free; (free = pragma(db, "freelist_count")) > 0;)
        if (!Database::exec(db, QStringLiteral("INSERT INTO filler VALUES (zeroblob(?))"), {free * 3000}))
            return -1;
    const qint64 pages = pragma(db, "page_count");
    return Database::scalar(db, QStringLiteral("PRAGMA max_page_count = %1").arg(pages)).toLongLong() == pages
               ? pages
               : -1;
}

// Room again on that connection.
inline bool makeRoom(const QSqlDatabase &db)
{
    return Database::exec(db, QStringLiteral("PRAGMA max_page_count = 1073741823"));
}

// For connections the program opens itself (the start-up's): while one of
// these lives, every connection opened in this process finds the file
// `pages` long at most. taken() tells that a connection was opened so.
class ForEveryConnection
{
public:
    explicit ForEveryConnection(qint64 pages)
    {
        s_pages = pages;
        s_taken = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&cap));
    }
    ~ForEveryConnection() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&cap)); }
    int taken() const { return s_taken; }

    ForEveryConnection(const ForEveryConnection &) = delete;
    ForEveryConnection &operator=(const ForEveryConnection &) = delete;

private:
    static int cap(sqlite3 *db, char **, const sqlite3_api_routines *)
    {
        const QByteArray sql = "PRAGMA max_page_count = " + QByteArray::number(s_pages);
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            ++s_taken;
        return SQLITE_OK;
    }
    static inline qint64 s_pages = 0;
    static inline int s_taken = 0;
};

} // namespace FullDisk
