#pragma once
#include "ordinaryrights.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

// Spoils a database file as a failing disk or another program leaves one:
// "damaged" keeps the header and overwrites the page that lists the tables,
// "text" puts a text that is no database in its place. Any other cause
// leaves the file alone. False when the file could not be written.
inline bool spoilDatabaseFile(const QString &path, const QString &cause)
{
    QFile f(path);
    if (cause == QLatin1String("damaged"))
        return f.open(QIODevice::ReadWrite) && f.seek(100) && f.write(QByteArray(3000, '\x55')) == 3000;
    if (cause == QLatin1String("text"))
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && f.write(QByteArray("this is not a database\r\n").repeated(200)) > 0;
    return true;
}

// The log and shared-memory files beside a database file, by name, that are there.
inline QStringList sideFiles(const QString &path)
{
    QStringList there;
    for (const char *suffix : {"-wal", "-shm", "-journal"})
        if (QFile::exists(path + QLatin1String(suffix)))
            there << QLatin1String(suffix);
    return there;
}

// Puts a database file in WAL mode, as either program leaves it after its
// first start. False when it could not.
inline bool putInWalMode(const QString &path)
{
    sqlite3 *h = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const bool done = sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                      && sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return done;
}

// Leaves beside a database file the log and shared-memory files that a
// start on it while it was read-only left, as an ordinary user's start left
// them: the engine opens such a file for reading only, makes them with the
// file's own rights (read-only ones) and cannot take them away as it
// closes. They are another user's when `owner` is one (this needs the right
// to give a file away). The file is left in WAL mode, as the programs leave
// it, and gets its own rights back. False when they could not be left so.
inline bool leaveReadOnlySideFiles(const QString &path, int owner = -1)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat st{};
    if (!putInWalMode(path) || ::stat(file.constData(), &st) != 0 || ::chmod(file.constData(), 0444) != 0)
        return false;
    {
        OrdinaryRights rights;
        sqlite3 *h = nullptr;
        if (sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    if (::chmod(file.constData(), st.st_mode & 07777) != 0)
        return false;
    for (const char *suffix : {"-wal", "-shm"}) {
        const QByteArray side = file + suffix;
        struct stat left{};
        if (::stat(side.constData(), &left) != 0 || (left.st_mode & 0777) != 0444)
            return false;
        if (owner >= 0 && ::chown(side.constData(), uid_t(owner), gid_t(owner)) != 0)
            return false;
    }
    return true;
}
