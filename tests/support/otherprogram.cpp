/*
 * Opens a second connection to an existing database file under a name no other instance uses, with
 * a busy timeout of zero so that a contested lock fails at once. hold begins an immediate write
 * transaction, release rolls it back, and the destructor closes the connection.
 */
#include "otherprogram.h"

#include "database.h"

#include <QAtomicInt>
#include <sqlite3.h>

namespace {
QString nextName()
{
    // Atomic, so two instances made on different threads still get different connection names.
    static QAtomicInt n;
    return QStringLiteral("other_program_%1").arg(n.fetchAndAddRelaxed(1));
}
} // namespace

OtherProgram::OtherProgram(const QString &file) : m_connection(nextName())
{
    QString error;
    if (!Database::openExisting(m_connection, file, &error))
        qWarning("OtherProgram: %s", qPrintable(error));
    else
        setBusyWait(db(), 0);
}

OtherProgram::~OtherProgram()
{
    Database::close(m_connection);
}

bool OtherProgram::isOpen() const
{
    return db().isOpen();
}

QSqlDatabase OtherProgram::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool OtherProgram::hold()
{
    return Database::exec(db(), QStringLiteral("BEGIN IMMEDIATE"));
}

void OtherProgram::release()
{
    // Autocommit is off only while a transaction is open, so there is nothing to roll back
    // otherwise.
    if (sqlite3 *h = Database::handle(db()); h && !sqlite3_get_autocommit(h))
        Database::exec(db(), QStringLiteral("ROLLBACK"));
}

bool OtherProgram::commitEdit(const QString &sql)
{
    return Database::exec(db(), sql);
}

void setBusyWait(const QSqlDatabase &db, int milliseconds)
{
    if (sqlite3 *h = Database::handle(db))
        sqlite3_busy_timeout(h, milliseconds);
}
