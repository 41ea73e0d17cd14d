#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// The database engine as the programs use it: one existing SQLite file opened
// read-write under a connection name, statements prepared with every value
// bound, the table/field/index walk, and short explicit transactions.
namespace Database {

struct Failure;

// Opens `path` as connection `connection`. The file must already exist and be an
// SQLite 3 database: nothing is ever created, and a file that fails any check is
// left exactly as it was. WAL journal and a busy time-out let both programs hold
// the file at once. *failure, when asked for, gets what made the opening fail:
// the engine's refusal (the other program holding the file past the wait, a
// full disk, a damaged file), SQLITE_NOTADB for a file that is no database,
// SQLITE_CANTOPEN for one that cannot be opened, SQLITE_READONLY for one
// this program may not write (refused before the engine makes anything
// beside it), SQLITE_IOERR for one whose first bytes the disk fails to read,
// or none when there is no file. A log or shared-memory file left read-only
// beside a file that is writable again gets the file's write rights back.
bool openExisting(const QString &connection, const QString &path, QString *error, Failure *failure = nullptr);
// Closes the connection for good: an open transaction is rolled back, every
// Statement prepared on it is finalized and left invalid (its calls do
// nothing), and the engine lets go of the file, so that a compaction or
// another program finds it free and its log goes with the last connection.
// False (with the engine's words in *error) when the engine still could not
// close it; the connection then goes as soon as whatever holds it lets go.
// Copies of the QSqlDatabase kept elsewhere stay closed, also once a
// connection of the same name is opened again.
bool close(const QString &connection, QString *error = nullptr);
// Work that close() runs first, with the connection's name: what keeps
// statements on a connection lets them go here, before it goes.
void whenClosing(std::function<void(const QString &connection)> hook);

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
// another is kept or undone with it. The outermost level takes the write
// lock as it begins, waiting out the busy time-out for the other program:
// every transaction of ours writes, and in WAL mode a transaction that read
// first could no longer wait for the lock once the other program has
// committed since. Begin a level before its first read; a read of the
// connection still going (a statement stepped but not finished) makes the
// engine refuse the wait all the same.
// When the engine undoes the whole transaction under open levels (a full
// disk, an I/O error, an interrupt in any level), the unit is over: every
// open level's commit() fails, a begin() inside it fails, rollback() only
// ends the level, and no write made on the connection before its outermost
// level is ended is stored, whichever path it takes. lastFailure() keeps the
// failure that undid it until then. Once the outermost level is ended, the
// next unit starts afresh.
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

// A call the engine refused, in its own terms: its result code and words.
struct Failure
{
    int code = 0; // the engine's primary result code; 0 when none was kept
    QString text;
    // The system's error number behind an I/O failure or a file the engine
    // could not open (ENOSPC, EROFS...); 0 when none.
    int systemError = 0;

    bool any() const { return code != 0; }
    // The row itself was refused (its key already there, a value that its
    // column cannot hold, a trigger's veto): other rows may still go in.
    bool refused() const;
    // The other program held the database longer than the busy wait.
    bool held() const;
    // The disk, or the database's own size limit, is full: also when the
    // engine calls it an I/O error because the disk had no room for its
    // log or its shared-memory file.
    bool full() const;
    // Reading or writing the disk failed for another reason.
    bool diskError() const;
    // The file or its folder may not be written (or the file not read).
    bool readOnly() const;
    // The file is no database, or its content is damaged.
    bool damaged() const;
};
// The last failure of a statement, transaction step or exec() through this
// layer on the connection, kept until the next one or clearFailure(): the
// rollback that follows a failure does not hide it. Inside a unit the engine
// has undone, it is the failure that undid it: neither a later failure nor
// clearFailure() replaces it before the unit's outermost level is ended.
Failure lastFailure(const QSqlDatabase &db);
void clearFailure(const QSqlDatabase &db);
// A failure as the user is told it, one Japanese sentence: the database in
// use by the other program, a full disk, or the engine's own words.
QString failureText(const Failure &failure);

// The SQLite connection under a connection, or nothing when the driver is
// not SQLite's. For the loops over many rows where converting every value to
// a QVariant would cost more than the work itself.
sqlite3 *handle(const QSqlDatabase &db);

struct LiveStatements;

// One prepared statement on that connection, read and bound in SQLite's own
// types. Finalized with the object, or when its connection is closed: it is
// then invalid, and every call on it does nothing (a step gives no row, a run
// fails) until it is prepared again.
class Statement
{
public:
    Statement() = default;
    Statement(const QSqlDatabase &db, const QString &sql) { prepare(db, sql); }
    ~Statement();
    bool prepare(const QSqlDatabase &db, const QString &sql);
    bool isValid() const { return m_stmt != nullptr; }
    // The connection's last error text.
    QString errorText() const;

    // Parameters count from 1, as SQLite counts them.
    void bindNull(int i);
    void bind(int i, qint64 v);
    void bind(int i, double v);
    void bind(int i, const QString &v);        // Null for a null QString
    void bindText(int i, const char *utf8, int bytes); // copied
    void bind(int i, const QVariant &v);       // as the Qt driver binds it

    // One step: true while a row is there; done() tells a finished statement
    // from a failed one afterwards.
    bool next();
    bool done() const { return m_done; }
    // Runs a statement without rows to its end and resets it; false on failure.
    bool run();
    void reset();
    int changes() const;

    // Columns count from 0.
    // A column's value in SQLite's own terms, read with one call to the
    // engine where a loop would otherwise ask isNull(), isText() and the value
    // of every column: its storage class, and the member of its type set (text
    // and blob as UTF-8 bytes without a copy, valid until the next step), the
    // others left as they are. Read on the connection's own thread, as every
    // statement is: the engine's lock is taken once, for the column.
    enum class Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };
    struct Column
    {
        Type type = Type::Null;
        qint64 integer = 0;
        double real = 0;
        const char *utf8 = nullptr;
        int bytes = 0;
    };
    Column column(int c) const;
    bool isNull(int c) const;
    bool isText(int c) const;
    qint64 int64(int c) const;
    double real(int c) const;
    QString text(int c) const;
    // The column as UTF-8 bytes without a copy; valid until the next step.
    const char *utf8(int c, int *bytes) const;
    // As the Qt driver gives it: integer, real, text or Null.
    QVariant value(int c) const { return value(column(c)); }
    static QVariant value(const Column &v);
    // The column of a result name, compared without regard to case as the
    // driver's records compare it; -1 when the statement has none.
    int columnIndex(const char *name) const;

    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

private:
    friend struct LiveStatements;
    void release();

    sqlite3_stmt *m_stmt = nullptr;
    sqlite3 *m_db = nullptr;
    bool m_done = false;
    // The other live statements of the same connection, so that closing it
    // finds them without a search: linked at prepare, unlinked at finalize.
    Statement *m_prev = nullptr;
    Statement *m_next = nullptr;
};

} // namespace Database
