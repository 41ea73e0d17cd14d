#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// Every figure beside its floor: the least SQLite work that gives the same
// rows (same tables, indexes, pragmas and row order, one transaction),
// written with SQLite's own interface and measured in the same run on the
// same data. Machines here are shared and busy; the ratio of the two is what
// a reader compares, the times are information.
namespace BenchRatio {

// One measured piece: does its untimed preparation, then returns the
// nanoseconds of the work timed.
using Piece = std::function<qint64()>;

// The nanoseconds `work` takes.
qint64 timeNs(const std::function<void()> &work);

// Runs the pieces in turn, `rounds` times over (so each sees the machine as
// the others do), and gives the median milliseconds of each.
QList<double> medians(const QList<Piece> &pieces, int rounds = 5);

// One line: the path, its figure, its floor, their ratio and the target.
void print(const char *path, double figureMs, double floorMs, double target);

// medians() of the figure and the floor, then print(); returns the ratio.
double compare(const char *path, const Piece &figure, const Piece &floor, double target);

// The connection's SQLite handle; exits when there is none.
sqlite3 *handle(const QSqlDatabase &db);

// A statement of a floor, finalized with the object; exits when it does not prepare.
class Stmt
{
public:
    Stmt(sqlite3 *db, const char *sql);
    ~Stmt();
    operator sqlite3_stmt *() const { return m_stmt; }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Runs SQL without rows on the handle; exits on failure.
void exec(sqlite3 *db, const char *sql);

// The least work that gives a year table's weekly bars from none, inside the
// caller's transaction: one read of the daily columns of `table` from `from`
// to `to` in date order, each stock's week written as it closes.
void weekBarsOneRead(sqlite3 *db, const QByteArray &table, const char *from, const char *to);

// The rows of a table as SQLite holds them (values in column order, types
// kept), taken after a figure's run so that a floor writes the same rows.
class TableRows
{
public:
    TableRows(sqlite3 *db, const QByteArray &table, const QByteArray &where = "1");
    // Every row inserted as it was taken, with one prepared statement, inside
    // whatever transaction the caller holds.
    void insert(sqlite3 *db) const;
    qsizetype count() const { return m_columns ? m_values.size() / m_columns : 0; }
    // The insert that takes a row's values, and one row put through it.
    QByteArray insertSql() const;
    void insertRow(sqlite3 *db, sqlite3_stmt *s, qsizetype row) const;
    // A row's value of a text column, as stored.
    QByteArray text(qsizetype row, int column) const { return m_values[row * m_columns + column].bytes; }
    // A column's position by its name (any letter case); exits when there is none.
    int column(sqlite3 *db, const char *name) const;

private:
    struct Value
    {
        int type;
        qint64 i = 0;
        double d = 0;
        QByteArray bytes;
    };
    QByteArray m_table;
    int m_columns = 0;
    QList<Value> m_values;
};

// The quote tables a refresh writes (snapshots, latest quotes, fundamentals).
class QuoteRows
{
public:
    // Empties them: a day with no quotes stored yet, the log written back.
    static void newDay(sqlite3 *db);
    // Their rows as a figure left them.
    explicit QuoteRows(sqlite3 *db);
    // Prints how many rows each holds.
    void describe() const;
    // Fetches and decodes every page from its address as the program does
    // (exits when one fails), and inserts the rows: every quote's snapshot,
    // and its latest quote and fundamentals where the stock has none yet (a
    // lookup by code, then the insert). With `quotesPerCommit` above 0, each
    // page is followed by its own quotes, that many, in a transaction of
    // their own, before the next page is fetched; with 0, all pages are
    // fetched first and every quote is inserted in one transaction.
    void floor(sqlite3 *db, const QStringList &addresses, int quotesPerCommit = 0) const;

private:
    TableRows m_snapshots, m_latest, m_fundamentals;
};

} // namespace BenchRatio
