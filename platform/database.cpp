#include "database.h"

#include "quotedexcerpt.h"

#include <QFile>
#include <QHash>
#include <QSqlDriver>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <QMutex>

#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString errorText(const QSqlError &e)
{
    QString t = e.text().trimmed();
    return t.isEmpty() ? QStringLiteral("unknown database error") : t;
}

// A file that is no database, or cannot be read, is refused before the
// engine sees it (it would take an empty file for an empty database); the
// refusal is told in the engine's terms. No file at all is no failure.
bool looksLikeSqlite(const QString &path, QString *error, Database::Failure *failure)
{
    auto refuse = [&](int code, const QString &text) {
        setError(error, QStringLiteral("%1: %2").arg(path, text));
        if (failure && code != SQLITE_OK)
            *failure = {code, text};
        return false;
    };
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? refuse(SQLITE_OK, QStringLiteral("no such file"))
                                                   : refuse(SQLITE_CANTOPEN, QString::fromLocal8Bit(strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return refuse(SQLITE_NOTADB, QStringLiteral("not a file"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return refuse(SQLITE_CANTOPEN, f.errorString());
    const QByteArray head = f.read(16);
    // A read the disk fails is the disk's fault: the file may be sound.
    if (f.error() != QFileDevice::NoError) {
        const int readError = errno;
        refuse(SQLITE_IOERR, f.errorString());
        if (failure)
            failure->systemError = readError;
        return false;
    }
    if (head != QByteArray("SQLite format 3\0", 16))
        return refuse(SQLITE_NOTADB, QStringLiteral("not a database file"));
    return true;
}

// A file the engine could not write it opens for reading only, and then
// makes its log and shared-memory files beside it with the file's own
// rights: read-only ones, which would refuse every write still once the file
// is made writable. So a file this program may not write is refused before
// the engine touches it, in the engine's terms.
bool writable(const QString &path, QString *error, Database::Failure *failure)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return true;
    const int why = errno;
    const QString text = QString::fromLocal8Bit(strerror(why));
    setError(error, QStringLiteral("%1: %2").arg(path, text));
    if (failure)
        *failure = {SQLITE_READONLY, text, why};
    return false;
}

// The log and shared-memory files that a start on the read-only file left
// (the engine gave them the file's rights then) get the file's write rights
// back once the file has them: the engine would otherwise open a read-only
// shared-memory file for reading only, and every write of the writable
// database would be refused. Only rights are added, so a program that has
// them open goes on as before; a file of another user's stays as it is, and
// the refusal that follows names it.
void mendSideFiles(const QString &path)
{
    struct stat db{};
    if (::stat(QFile::encodeName(path).constData(), &db) != 0)
        return;
    for (const char *suffix : {"-wal", "-shm"}) {
        const QByteArray side = QFile::encodeName(path + QLatin1String(suffix));
        struct stat st{};
        if (::lstat(side.constData(), &st) != 0 || !S_ISREG(st.st_mode)
            || ::faccessat(AT_FDCWD, side.constData(), W_OK, AT_EACCESS) == 0 || errno != EACCES)
            continue;
        const mode_t mode = (st.st_mode & 07777) | (db.st_mode & 0222);
        if (mode != (st.st_mode & 07777))
            ::chmod(side.constData(), mode);
    }
}

// The system's error number behind a failure of the engine's that touched
// the disk; the engine keeps it only for those.
int systemErrorOf(sqlite3 *h, int code)
{
    return code == SQLITE_IOERR || code == SQLITE_CANTOPEN ? sqlite3_system_errno(h) : 0;
}

// A name in double quotes is always a name: without this SQLite would read a
// quoted name that is no column as a text literal, and a statement meant to
// fail (a purge on a table that lacks the field) would quietly do something else.
bool refuseQuotedStrings(const QSqlDatabase &db, QString *error)
{
    sqlite3 *h = Database::handle(db);
    if (!h) {
        setError(error, QStringLiteral("the database driver gives no SQLite connection"));
        return false;
    }
    int dml = 1, ddl = 1;
    if (sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, &dml) != SQLITE_OK
        || sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, &ddl) != SQLITE_OK || dml != 0 || ddl != 0) {
        setError(error, QStringLiteral("the database engine keeps reading quoted names as text"));
        return false;
    }
    return true;
}

// What this layer keeps per engine connection: its stack of open
// transactions and its last failure. The workspace's levels and the helper's
// share one stack, so either may open inside the other. The level that began
// the engine's transaction (BEGIN IMMEDIATE) ends it with COMMIT or ROLLBACK;
// every other level is a savepoint inside it.
//
// A full disk, an I/O error or an interrupt inside any level makes the engine
// undo the whole transaction and return to autocommit, while the levels are
// still open here. The unit is over then: every open level fails, and a
// write made meanwhile must not be committed on its own (its rows would be
// stored without the ones the engine undid before them). The engine's hooks
// refuse such a commit whatever path the write took, and the failure that
// undid the unit is the one kept until its outermost level is ended.
struct Connection
{
    int depth = 0;
    int began = 0;            // the level that began the engine's transaction; 0 for none
    bool undone = false;      // the engine undid the transaction under open levels
    bool reasonKept = false;  // `failure` is the failure that undid it
    bool ending = false;      // the stack's own COMMIT or ROLLBACK is running
    Database::Failure failure; // the last failure, kept past the rollback that follows it
};

QMutex &connectionsMutex()
{
    static QMutex m;
    return m;
}
// Node-based: an entry stays where it is while others come and go, so the
// connection's own thread may use it outside the lock.
std::unordered_map<sqlite3 *, Connection> &connections()
{
    static std::unordered_map<sqlite3 *, Connection> c;
    return c;
}

Connection &connectionOf(sqlite3 *h)
{
    QMutexLocker lock(&connectionsMutex());
    return connections()[h];
}

Connection *findConnection(sqlite3 *h)
{
    QMutexLocker lock(&connectionsMutex());
    const auto it = connections().find(h);
    return it == connections().end() ? nullptr : &it->second;
}

void forgetConnection(sqlite3 *h)
{
    QMutexLocker lock(&connectionsMutex());
    connections().erase(h);
}

// The engine ended the transaction under open levels (it undid it, or a
// statement past this layer did): nothing of the unit can be stored any more.
bool unitUndone(Connection &c, sqlite3 *h)
{
    if (c.depth > 0 && !c.undone && sqlite3_get_autocommit(h))
        c.undone = true;
    return c.undone;
}

void keepFailure(sqlite3 *h, Database::Failure f)
{
    if (!f.systemError)
        f.systemError = systemErrorOf(h, f.code);
    Connection &c = connectionOf(h);
    // Once the unit is undone, what fails after is its consequence: the
    // failure that undid it stays the one told.
    if (unitUndone(c, h)) {
        if (c.reasonKept)
            return;
        // The first failure seen after the engine's rollback is the one that
        // caused it, unless it is a later write refused for that rollback
        // (the failing statement then ran past this layer).
        if (sqlite3_extended_errcode(h) == SQLITE_CONSTRAINT_COMMITHOOK)
            f = {SQLITE_ABORT, QStringLiteral("the transaction was rolled back by an earlier error")};
        c.reasonKept = true;
    }
    QMutexLocker lock(&connectionsMutex());
    c.failure = std::move(f);
}

void keepFailure(sqlite3 *h, int rc)
{
    if (!h || rc == SQLITE_OK)
        return;
    keepFailure(h, Database::Failure{rc & 0xff, QString::fromUtf8(sqlite3_errmsg(h))});
}

// A query's failure: the driver keeps the engine's result code with its words.
void keepFailure(const QSqlQuery &query)
{
    const QSqlDriver *driver = query.driver();
    const QVariant v = driver ? driver->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.constData());
    if (!h)
        return;
    const QSqlError e = query.lastError();
    bool ok = false;
    const int rc = e.nativeErrorCode().toInt(&ok);
    Database::Failure f;
    f.code = (ok && rc != SQLITE_OK ? rc : sqlite3_errcode(h)) & 0xff;
    if (f.code == SQLITE_OK)
        return;
    f.text = e.databaseText().trimmed();
    if (f.text.isEmpty())
        f.text = QString::fromUtf8(sqlite3_errmsg(h));
    keepFailure(h, std::move(f));
}

// The unit undone by a statement that ran past this layer left no failure
// here: the engine's own last words are the nearest account of it.
void settleReason(Connection &c, sqlite3 *h)
{
    if (!c.undone || c.reasonKept)
        return;
    const int ext = sqlite3_extended_errcode(h);
    const int rc = ext & 0xff;
    Database::Failure f;
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE && ext != SQLITE_CONSTRAINT_COMMITHOOK)
        f = {rc, QString::fromUtf8(sqlite3_errmsg(h)), systemErrorOf(h, rc)};
    else
        f = {SQLITE_ABORT, QStringLiteral("the transaction was rolled back by an earlier error")};
    c.reasonKept = true;
    QMutexLocker lock(&connectionsMutex());
    c.failure = std::move(f);
}

// The engine asks before every commit: one made while levels of ours are
// open, other than our own COMMIT, is a write of an undone unit committing
// on its own (or someone ending our transaction under us). It is refused,
// and the engine rolls it back.
int refuseCommitOfOpenUnit(void *arg)
{
    Connection *c = findConnection(static_cast<sqlite3 *>(arg));
    if (!c || c->depth == 0 || c->ending)
        return 0;
    c->undone = true;
    return 1;
}

// The engine undid a transaction: under open levels of ours, the unit is over.
void noteRollback(void *arg)
{
    Connection *c = findConnection(static_cast<sqlite3 *>(arg));
    if (c && c->depth > 0 && !c->ending)
        c->undone = true;
}

void watchTransactions(sqlite3 *h)
{
    sqlite3_commit_hook(h, refuseCommitOfOpenUnit, h);
    sqlite3_rollback_hook(h, noteRollback, h);
}

std::vector<std::function<void(const QString &)>> &closingHooks()
{
    static std::vector<std::function<void(const QString &)>> hooks;
    return hooks;
}

// A transaction statement run on the engine directly: rows written one by
// one each take one, so it must cost little more than the write itself. The
// failure of a step that ends a level is kept only when asked (a rollback's
// is not: it would hide the failure that called for it).
bool savepointStatement(const QSqlDatabase &db, const char *sql, QString *error, bool keep = true)
{
    sqlite3 *h = Database::handle(db);
    if (!h)
        return Database::exec(db, QString::fromLatin1(sql), {}, error);
    const int rc = sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    if (keep)
        keepFailure(h, rc);
    setError(error, QString::fromUtf8(sqlite3_errmsg(h)));
    return false;
}

} // namespace

// Every live Statement, in one list per connection: closing a connection
// finalizes them all, so none can keep the engine's connection open after
// Qt has let go of it. The lists change only when a statement is prepared or
// finalized; a step never touches them.
struct Database::LiveStatements
{
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static std::unordered_map<sqlite3 *, Statement *> &heads()
    {
        static std::unordered_map<sqlite3 *, Statement *> h;
        return h;
    }

    static void link(Statement *s)
    {
        QMutexLocker lock(&mutex());
        Statement *&head = heads()[s->m_db];
        s->m_prev = nullptr;
        s->m_next = head;
        if (head)
            head->m_prev = s;
        head = s;
    }

    static void unlink(Statement *s)
    {
        QMutexLocker lock(&mutex());
        if (s->m_next)
            s->m_next->m_prev = s->m_prev;
        if (s->m_prev) {
            s->m_prev->m_next = s->m_next;
        } else {
            const auto it = heads().find(s->m_db);
            if (it != heads().end()) {
                if (s->m_next)
                    it->second = s->m_next;
                else
                    heads().erase(it);
            }
        }
        s->m_prev = s->m_next = nullptr;
    }

    // The statements of a connection about to close: finalized, and left
    // invalid for their owners.
    static void finalizeAll(sqlite3 *db)
    {
        QMutexLocker lock(&mutex());
        const auto it = heads().find(db);
        if (it == heads().end())
            return;
        Statement *s = it->second;
        heads().erase(it);
        while (s) {
            Statement *next = s->m_next;
            sqlite3_finalize(s->m_stmt);
            s->m_stmt = nullptr;
            s->m_db = nullptr;
            s->m_done = false;
            s->m_prev = s->m_next = nullptr;
            s = next;
        }
    }
};

bool Database::openExisting(const QString &connection, const QString &path, QString *error, Failure *failure)
{
    if (failure)
        *failure = {};
    close(connection);
    if (!looksLikeSqlite(path, error, failure) || !writable(path, error, failure))
        return false;
    mendSideFiles(path);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // mode=rw: open read-write, and fail rather than create a missing file.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        setError(error, errorText(db.lastError()));
        bool known = false;
        const int rc = db.lastError().nativeErrorCode().toInt(&known) & 0xff;
        if (failure)
            *failure = {known && rc != SQLITE_OK ? rc : SQLITE_CANTOPEN, db.lastError().databaseText().trimmed()};
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        return false;
    }
    // A connection closed past this layer may have left its state under the
    // same engine address.
    sqlite3 *const h = handle(db);
    if (h) {
        forgetConnection(h);
        watchTransactions(h);
    }
    QString err;
    QSqlQuery q(db);
    // Rights that no look at the file shows (or that changed since the look)
    // can still leave the engine with the file for reading only.
    const bool readOnly = h && sqlite3_db_readonly(h, "main") == 1;
    if (readOnly) {
        err = QStringLiteral("the database file was opened for reading only");
        keepFailure(h, Database::Failure{SQLITE_READONLY, err});
    }
    bool ok = !readOnly && refuseQuotedStrings(db, &err)
              && exec(q, QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &err)
              && exec(q, QStringLiteral("PRAGMA journal_mode=WAL"), {}, &err)
              // In WAL mode this keeps every commit safe from a program crash
              // without a disk flush per commit.
              && exec(q, QStringLiteral("PRAGMA synchronous=NORMAL"), {}, &err)
              && exec(q, QStringLiteral("PRAGMA foreign_keys=OFF"), {}, &err);
    q = QSqlQuery();
    if (!ok) {
        setError(error, err);
        if (h) {
            if (failure)
                *failure = lastFailure(db);
            sqlite3_commit_hook(h, nullptr, nullptr);
            sqlite3_rollback_hook(h, nullptr, nullptr);
            forgetConnection(h);
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        return false;
    }
    return true;
}

void Database::whenClosing(std::function<void(const QString &connection)> hook)
{
    closingHooks().push_back(std::move(hook));
}

bool Database::close(const QString &connection, QString *error)
{
    for (const auto &hook : closingHooks())
        hook(connection);
    if (!QSqlDatabase::contains(connection))
        return true;
    bool closed = true;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen()) {
            sqlite3 *const h = handle(db);
            if (h) {
                LiveStatements::finalizeAll(h);
                sqlite3_commit_hook(h, nullptr, nullptr);
                sqlite3_rollback_hook(h, nullptr, nullptr);
                forgetConnection(h);
                // Rows of a transaction still open (a batch caught half-way)
                // go with the connection, and no lock outlives it.
                if (!sqlite3_get_autocommit(h))
                    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            // The driver forgets the engine's connection even when the engine
            // refuses to close it; its error then tells.
            const QSqlError before = db.lastError();
            db.close();
            const QSqlError after = db.lastError();
            if (h && after.isValid() && !(after == before)) {
                closed = false;
                setError(error, errorText(after));
                // Whatever still holds it (no statement of ours) ends it
                // when it goes.
                sqlite3_close_v2(h);
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return closed;
}

bool Database::exec(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    if (!query.prepare(sql)) {
        keepFailure(query);
        setError(error, errorText(query.lastError()));
        return false;
    }
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        keepFailure(query);
        setError(error, errorText(query.lastError()));
        return false;
    }
    return true;
}

bool Database::exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error)
{
    if (!db.isOpen()) {
        setError(error, QStringLiteral("database not open"));
        return false;
    }
    QSqlQuery q(db);
    return exec(q, sql, values, error);
}

QVariant Database::scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error)
{
    if (!db.isOpen()) {
        setError(error, QStringLiteral("database not open"));
        return {};
    }
    QSqlQuery q(db);
    if (!exec(q, sql, values, error) || !q.next())
        return {};
    return q.value(0);
}

namespace {
QStringList masterNames(const QSqlDatabase &db, const QString &type)
{
    QStringList names;
    if (!db.isOpen())
        return names;
    QSqlQuery q(db);
    if (!Database::exec(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? "
                                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"),
                        {type}))
        return names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}
}

QStringList Database::tables(const QSqlDatabase &db)
{
    return masterNames(db, QStringLiteral("table"));
}

QStringList Database::views(const QSqlDatabase &db)
{
    return masterNames(db, QStringLiteral("view"));
}

QStringList Database::fields(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    if (!db.isOpen())
        return names;
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        return names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList Database::indexes(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    if (!db.isOpen())
        return names;
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                "AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid"),
              {table}))
        return names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool Database::hasTable(const QSqlDatabase &db, const QString &table)
{
    return tables(db).contains(table, Qt::CaseInsensitive);
}

bool Database::hasView(const QSqlDatabase &db, const QString &view)
{
    return views(db).contains(view, Qt::CaseInsensitive);
}

QString Database::quoteName(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The outermost level takes the write lock at once (BEGIN IMMEDIATE), so the
// engine's busy wait applies to it whatever the other program committed
// meanwhile; the levels inside it are savepoints. A transaction that someone
// else began on the engine (a quote's own, a raw savepoint) is nested into
// with a savepoint too.
bool Database::begin(const QSqlDatabase &db, QString *error)
{
    sqlite3 *h = handle(db);
    if (!h) {
        setError(error, db.isOpen() ? QStringLiteral("the database driver gives no SQLite connection")
                                    : QStringLiteral("database not open"));
        return false;
    }
    Connection &c = connectionOf(h);
    // A level inside a unit the engine has undone would be a transaction of
    // its own, committed without the rows undone before it.
    if (unitUndone(c, h)) {
        settleReason(c, h);
        setError(error, c.failure.text);
        return false;
    }
    const bool outermost = c.depth == 0 && sqlite3_get_autocommit(h);
    if (c.depth == 0)
        watchTransactions(h);
    if (!savepointStatement(db, outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT kabrelo_tx", error))
        return false;
    ++c.depth;
    if (outermost)
        c.began = c.depth;
    return true;
}

namespace {
// A level ends: the stack is whole again once its outermost level is gone.
void popLevel(Connection &c)
{
    if (c.began == c.depth)
        c.began = 0;
    if (--c.depth == 0) {
        c.began = 0;
        c.undone = false;
        c.reasonKept = false;
    }
}
} // namespace

bool Database::commit(const QSqlDatabase &db, QString *error)
{
    sqlite3 *h = handle(db);
    Connection *c = h && db.isOpen() ? findConnection(h) : nullptr;
    if (!c || c->depth == 0) {
        setError(error, QStringLiteral("no transaction"));
        return false;
    }
    if (unitUndone(*c, h)) {
        settleReason(*c, h);
        setError(error, c->failure.text);
        popLevel(*c);
        return false;
    }
    const bool ends = c->began == c->depth;
    c->ending = ends;
    const bool ok = savepointStatement(db, ends ? "COMMIT" : "RELEASE SAVEPOINT kabrelo_tx", error);
    c->ending = false;
    if (!ok) {
        rollback(db);
        return false;
    }
    popLevel(*c);
    return true;
}

void Database::rollback(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    Connection *c = h && db.isOpen() ? findConnection(h) : nullptr;
    if (!c || c->depth == 0)
        return;
    // What the engine undid already needs no statement: one would only fail.
    if (unitUndone(*c, h)) {
        settleReason(*c, h);
    } else if (c->began == c->depth) {
        c->ending = true;
        savepointStatement(db, "ROLLBACK", nullptr, false);
        c->ending = false;
    } else {
        savepointStatement(db, "ROLLBACK TO SAVEPOINT kabrelo_tx", nullptr, false);
        savepointStatement(db, "RELEASE SAVEPOINT kabrelo_tx", nullptr, false);
    }
    popLevel(*c);
}

int Database::transactionDepth(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return 0;
    sqlite3 *h = handle(db);
    const Connection *c = h ? findConnection(h) : nullptr;
    return c ? c->depth : 0;
}

bool Database::Failure::refused() const
{
    return code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH || code == SQLITE_TOOBIG;
}

bool Database::Failure::held() const
{
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool Database::Failure::full() const
{
    return code == SQLITE_FULL
           || ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN) && (systemError == ENOSPC || systemError == EDQUOT));
}

bool Database::Failure::diskError() const
{
    return code == SQLITE_IOERR && !full() && !readOnly();
}

bool Database::Failure::readOnly() const
{
    return code == SQLITE_READONLY || code == SQLITE_PERM
           || (code == SQLITE_CANTOPEN && !full())
           || (code == SQLITE_IOERR && (systemError == EROFS || systemError == EACCES || systemError == EPERM));
}

bool Database::Failure::damaged() const
{
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

Database::Failure Database::lastFailure(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    if (!h)
        return {};
    QMutexLocker lock(&connectionsMutex());
    const auto it = connections().find(h);
    return it == connections().end() ? Failure() : it->second.failure;
}

void Database::clearFailure(const QSqlDatabase &db)
{
    sqlite3 *h = handle(db);
    Connection *c = h ? findConnection(h) : nullptr;
    // The failure that undid an open unit stays until the unit is ended: a
    // caller clearing it to watch its next write would otherwise take that
    // write's refusal for success.
    if (!c || unitUndone(*c, h))
        return;
    QMutexLocker lock(&connectionsMutex());
    c->failure = {};
}

QString Database::failureText(const Failure &f)
{
    if (f.held())
        return QStringLiteral("データベースが他のプログラムで使用中です。しばらくしてからもう一度実行してください。");
    if (f.full())
        return QStringLiteral("ディスクの空き容量が足りないため、データベースに書き込めません。");
    if (f.text.isEmpty())
        return QStringLiteral("データベースに書き込めませんでした。");
    return QStringLiteral("データベースに書き込めませんでした（%1）。").arg(quotedExcerpt(f.text, 200));
}

Database::Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    m_active = m_db.isOpen() && begin(m_db);
}

Database::Transaction::~Transaction()
{
    rollback();
}

bool Database::Transaction::commit(QString *error)
{
    if (!m_active) {
        setError(error, QStringLiteral("no transaction"));
        return false;
    }
    m_active = false;
    return Database::commit(m_db, error);
}

void Database::Transaction::rollback()
{
    if (m_active) {
        m_active = false;
        Database::rollback(m_db);
    }
}

sqlite3 *Database::handle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.constData());
    return nullptr;
}

Database::Statement::~Statement()
{
    release();
}

// A statement stays linked to its connection as long as it names one, also
// after a failed prepare (its error text is read from the connection).
void Database::Statement::release()
{
    if (m_db)
        LiveStatements::unlink(this);
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_db = nullptr;
    m_done = false;
}

bool Database::Statement::prepare(const QSqlDatabase &db, const QString &sql)
{
    release();
    m_db = handle(db);
    if (!m_db)
        return false;
    LiveStatements::link(this);
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        keepFailure(m_db, rc);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    return true;
}

QString Database::Statement::errorText() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("no SQLite connection");
}

void Database::Statement::bindNull(int i)
{
    if (!m_stmt)
        return;
    sqlite3_bind_null(m_stmt, i);
}

void Database::Statement::bind(int i, qint64 v)
{
    if (!m_stmt)
        return;
    sqlite3_bind_int64(m_stmt, i, v);
}

void Database::Statement::bind(int i, double v)
{
    if (!m_stmt)
        return;
    sqlite3_bind_double(m_stmt, i, v);
}

void Database::Statement::bind(int i, const QString &v)
{
    if (!m_stmt)
        return;
    if (v.isNull()) {
        sqlite3_bind_null(m_stmt, i);
        return;
    }
    // A short plain text (a code, a time, a date) is passed as the engine
    // stores it, sparing it a conversion of its own.
    const qsizetype n = v.size();
    if (n <= 64) {
        char ascii[64];
        const ushort *p = v.utf16();
        qsizetype k = 0;
        for (; k < n && p[k] < 0x80; ++k)
            ascii[k] = char(p[k]);
        if (k == n) {
            sqlite3_bind_text(m_stmt, i, ascii, int(n), SQLITE_TRANSIENT);
            return;
        }
    }
    sqlite3_bind_text16(m_stmt, i, v.utf16(), int(n * sizeof(QChar)), SQLITE_TRANSIENT);
}

void Database::Statement::bindText(int i, const char *utf8, int bytes)
{
    if (!m_stmt)
        return;
    sqlite3_bind_text(m_stmt, i, utf8, bytes, SQLITE_TRANSIENT);
}

void Database::Statement::bind(int i, const QVariant &v)
{
    if (!m_stmt)
        return;
    if (v.isNull()) {
        sqlite3_bind_null(m_stmt, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        sqlite3_bind_int64(m_stmt, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, i, v.toDouble());
        break;
    default:
        bind(i, v.toString());
        break;
    }
}

bool Database::Statement::next()
{
    if (!m_stmt || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = rc == SQLITE_DONE;
    if (!m_done) {
        keepFailure(m_db, rc);
        sqlite3_reset(m_stmt);
    }
    return false;
}

bool Database::Statement::run()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    sqlite3_reset(m_stmt);
    m_done = false;
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    keepFailure(m_db, rc);
    return false;
}

void Database::Statement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_done = false;
}

int Database::Statement::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

static_assert(int(Database::Statement::Type::Integer) == SQLITE_INTEGER
              && int(Database::Statement::Type::Real) == SQLITE_FLOAT
              && int(Database::Statement::Type::Text) == SQLITE_TEXT
              && int(Database::Statement::Type::Blob) == SQLITE_BLOB
              && int(Database::Statement::Type::Null) == SQLITE_NULL);

Database::Statement::Column Database::Statement::column(int c) const
{
    Column out;
    if (!m_stmt)
        return out;
    sqlite3_value *v = sqlite3_column_value(m_stmt, c);
    out.type = Type(sqlite3_value_type(v));
    switch (out.type) {
    case Type::Null:
        break;
    case Type::Integer:
        out.integer = sqlite3_value_int64(v);
        break;
    case Type::Real:
        out.real = sqlite3_value_double(v);
        break;
    case Type::Text:
    case Type::Blob:
        out.utf8 = reinterpret_cast<const char *>(sqlite3_value_text(v));
        out.bytes = sqlite3_value_bytes(v);
        break;
    }
    return out;
}

bool Database::Statement::isNull(int c) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, c) == SQLITE_NULL;
}

bool Database::Statement::isText(int c) const
{
    return m_stmt && sqlite3_column_type(m_stmt, c) == SQLITE_TEXT;
}

qint64 Database::Statement::int64(int c) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, c) : 0;
}

double Database::Statement::real(int c) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, c) : 0;
}

QString Database::Statement::text(int c) const
{
    int bytes = 0;
    const char *p = utf8(c, &bytes);
    return p ? QString::fromUtf8(p, bytes) : QString();
}

const char *Database::Statement::utf8(int c, int *bytes) const
{
    if (!m_stmt) {
        *bytes = 0;
        return nullptr;
    }
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
    *bytes = sqlite3_column_bytes(m_stmt, c);
    return p;
}

QVariant Database::Statement::value(const Column &v)
{
    switch (v.type) {
    case Type::Integer:
        return QVariant(qlonglong(v.integer));
    case Type::Real:
        return QVariant(v.real);
    case Type::Null:
        return QVariant();
    default:
        return QVariant(v.utf8 ? QString::fromUtf8(v.utf8, v.bytes) : QString());
    }
}

int Database::Statement::columnIndex(const char *name) const
{
    const int n = m_stmt ? sqlite3_column_count(m_stmt) : 0;
    for (int c = 0; c < n; ++c)
        if (sqlite3_stricmp(sqlite3_column_name(m_stmt, c), name) == 0)
            return c;
    return -1;
}
