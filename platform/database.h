#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The database engine as the programs use it: one existing SQLite file opened
// read-write under a connection name, statements prepared with every value
// bound, the table/field/index walk, and short explicit transactions.
namespace Database {

// Opens `path` as connection `connection`. The file must already exist and be an
// SQLite 3 database: nothing is ever created, and a file that fails any check is
// left exactly as it was. WAL journal and a busy time-out let both programs hold
// the file at once.
bool openExisting(const QString &connection, const QString &path, QString *error);
void close(const QString &connection);

// Prepares `sql`, binds `values` in order, executes. On failure the driver's
// text goes to *error.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {},
          QString *error = nullptr);
bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
          QString *error = nullptr);
// First column of the first row, or an invalid QVariant.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                QString *error = nullptr);

// The schema walk: names as stored, in creation order.
QStringList tables(const QSqlDatabase &db);   // base tables, the engine's own left out
QStringList views(const QSqlDatabase &db);
QStringList fields(const QSqlDatabase &db, const QString &table);
QStringList indexes(const QSqlDatabase &db, const QString &table); // explicit indexes, keys included
bool hasTable(const QSqlDatabase &db, const QString &table);      // case-insensitive
bool hasView(const QSqlDatabase &db, const QString &view);        // case-insensitive

// An identifier in double quotes, inner quotes doubled.
QString quoteName(const QString &name);

// Transactions: one nesting-safe stack per connection. begin() opens a
// level, commit() and rollback() end the innermost one; a level inside
// another is kept or undone with it.
bool begin(const QSqlDatabase &db, QString *error = nullptr);
bool commit(const QSqlDatabase &db, QString *error = nullptr);
void rollback(const QSqlDatabase &db);
int transactionDepth(const QSqlDatabase &db);

// A short transaction (one level of the stack above): rolled back unless commit() succeeded.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    bool active() const { return m_active; }
    bool commit(QString *error = nullptr);
    void rollback();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

} // namespace Database
