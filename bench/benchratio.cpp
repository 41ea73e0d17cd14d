/*
 * Holds the timing and SQLite helpers the benchmarks share. A piece of work is timed in
 * nanoseconds; each piece in a list is run over several rounds and reduced to its median in
 * milliseconds; a figure's median is divided by its floor's and printed beside a target. Stmt and
 * exec wrap prepared statements and one-off SQL, and exit the process on any failure, so a floor
 * never reports a time for work that did not happen. TableRows keeps a table's rows as typed
 * values so a floor can write the same rows back. QuoteRows holds three such copies for the quote
 * tables, and weekBarsOneRead builds weekly bars from one date-ordered read.
 */
#include "benchratio.h"

#include "codepage932.h"
#include "database.h"
#include "netfetch.h"

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <unordered_map>

qint64 BenchRatio::timeNs(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed();
}

QList<double> BenchRatio::medians(const QList<Piece> &pieces, int rounds)
{
    QList<QList<double>> ms(pieces.size());
    // Each round runs every piece once, in list order, so the pieces take turns and any slow spell
    // is spread over all of them rather than falling on one. There must be at least one round,
    // because the median is read at index size/2.
    for (int r = 0; r < rounds; ++r)
        for (qsizetype p = 0; p < pieces.size(); ++p)
            ms[p] << pieces[p]() / 1e6;
    QList<double> out;
    for (QList<double> &m : ms) {
        std::sort(m.begin(), m.end());
        // For an even count this is the upper of the two middle values; with three rounds it is
        // the second-fastest time.
        out << m.at(m.size() / 2);
    }
    return out;
}

void BenchRatio::print(const char *path, double figureMs, double floorMs, double target)
{
    // A floor of zero gives a ratio of 0 rather than a division by zero. OVER needs the ratio to
    // be strictly above the target: 30 ms against 20 ms is 1.50, which is not over a target of
    // 1.5.
    const double ratio = floorMs > 0 ? figureMs / floorMs : 0;
    std::printf("%-46s figure %9.2f ms, floor %9.2f ms, ratio %5.2f  (target %.1f%s)\n", path, figureMs, floorMs,
                ratio, target, ratio > target ? ", OVER" : "");
    // Flushed so that each line shows as soon as it is measured, even when the output is piped.
    std::fflush(stdout);
}

double BenchRatio::compare(const char *path, const Piece &figure, const Piece &floor, double target)
{
    const QList<double> m = medians({figure, floor});
    print(path, m[0], m[1], target);
    // Uses the same zero rule as print, so the returned ratio matches the printed one.
    return m[1] > 0 ? m[0] / m[1] : 0;
}

sqlite3 *BenchRatio::handle(const QSqlDatabase &db)
{
    sqlite3 *h = Database::handle(db);
    if (!h) {
        std::fprintf(stderr, "no SQLite connection\n");
        std::exit(1);
    }
    return h;
}

BenchRatio::Stmt::Stmt(sqlite3 *db, const char *sql)
{
    // The length -1 makes SQLite read the SQL up to its terminating zero.
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor statement: %s\n  %s\n", sqlite3_errmsg(db), sql);
        std::exit(1);
    }
}

BenchRatio::Stmt::~Stmt()
{
    sqlite3_finalize(m_stmt);
}

void BenchRatio::exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "floor: %s\n  %s\n", error ? error : "?", sql);
        std::exit(1);
    }
}

BenchRatio::TableRows::TableRows(sqlite3 *db, const QByteArray &table, const QByteArray &where)
    : m_table(table)
{
    // Ordering by rowid keeps the rows in stored order, so insert replays them in that same order.
    // Values are kept flat, one row after another, so row r, column c sits at r * m_columns + c.
    const QByteArray sql = "SELECT * FROM \"" + table + "\" WHERE " + where + " ORDER BY rowid";
    const Stmt s(db, sql.constData());
    m_columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < m_columns; ++c) {
            Value v{sqlite3_column_type(s, c)};
            if (v.type == SQLITE_INTEGER)
                v.i = sqlite3_column_int64(s, c);
            else if (v.type == SQLITE_FLOAT)
                v.d = sqlite3_column_double(s, c);
            else if (v.type != SQLITE_NULL)
                v.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(s, c)), sqlite3_column_bytes(s, c));
            m_values << v;
        }
    }
}

QByteArray BenchRatio::TableRows::insertSql() const
{
    QByteArray sql = "INSERT INTO \"" + m_table + "\" VALUES (";
    // With three columns this builds INSERT INTO "T" VALUES (?,?,?). It relies on the table still
    // having the columns that SELECT * gave, in the same order.
    for (int c = 0; c < m_columns; ++c)
        sql += c ? ",?" : "?";
    return sql + ")";
}

void BenchRatio::TableRows::insertRow(sqlite3 *db, sqlite3_stmt *s, qsizetype row) const
{
    const qsizetype at = row * m_columns;
    for (int c = 0; c < m_columns; ++c) {
        const Value &v = m_values[at + c];
        if (v.type == SQLITE_INTEGER)
            sqlite3_bind_int64(s, c + 1, v.i);
        else if (v.type == SQLITE_FLOAT)
            sqlite3_bind_double(s, c + 1, v.d);
        else if (v.type == SQLITE_TEXT)
            sqlite3_bind_text(s, c + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
        else if (v.type == SQLITE_BLOB)
            sqlite3_bind_blob(s, c + 1, v.bytes.constData(), int(v.bytes.size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(s, c + 1);
    }
    if (sqlite3_step(s) != SQLITE_DONE) {
        std::fprintf(stderr, "floor insert into %s: %s\n", m_table.constData(), sqlite3_errmsg(db));
        std::exit(1);
    }
    // Reset so that the same statement can be stepped again for the next row.
    sqlite3_reset(s);
}

void BenchRatio::TableRows::insert(sqlite3 *db) const
{
    // One prepared statement serves every row. No transaction is opened here; callers wrap the
    // call in BEGIN and COMMIT.
    const Stmt s(db, insertSql().constData());
    for (qsizetype row = 0; row < count(); ++row)
        insertRow(db, s, row);
}

int BenchRatio::TableRows::column(sqlite3 *db, const char *name) const
{
    // LIMIT 0 yields the column names without reading any rows. Names are matched without regard
    // to case, and a missing name ends the process.
    const QByteArray sql = "SELECT * FROM \"" + m_table + "\" LIMIT 0";
    const Stmt s(db, sql.constData());
    for (int c = 0; c < sqlite3_column_count(s); ++c)
        if (qstricmp(sqlite3_column_name(s, c), name) == 0)
            return c;
    std::fprintf(stderr, "no column %s in %s\n", name, m_table.constData());
    std::exit(1);
}

void BenchRatio::QuoteRows::newDay(sqlite3 *db)
{
    exec(db, "DELETE FROM ZARABA");
    exec(db, "DELETE FROM ZARABA_NEW");
    exec(db, "DELETE FROM SHIHYOU");
    // The log is written back and emptied here, untimed: otherwise the run
    // that happens to fill it pays for the whole write-back.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
}

BenchRatio::QuoteRows::QuoteRows(sqlite3 *db)
    : m_snapshots(db, "ZARABA")
    , m_latest(db, "ZARABA_NEW")
    , m_fundamentals(db, "SHIHYOU")
{
}

void BenchRatio::QuoteRows::describe() const
{
    std::printf("(stored: %lld snapshots, %lld latest quotes, %lld fundamentals)\n",
                static_cast<long long>(m_snapshots.count()), static_cast<long long>(m_latest.count()),
                static_cast<long long>(m_fundamentals.count()));
}

void BenchRatio::QuoteRows::floor(sqlite3 *db, const QStringList &addresses, int quotesPerCommit) const
{
    NetFetch fetch;
    const auto fetchPage = [&](const QString &address) {
        const NetFetch::Result r = fetch.get(address);
        if (!r.ok()) {
            std::fprintf(stderr, "floor fetch of %s failed\n", qPrintable(address));
            std::exit(1);
        }
        CodePage932::decode(r.body);
    };
    const Stmt snapshot(db, m_snapshots.insertSql().constData());
    const Stmt latest(db, m_latest.insertSql().constData());
    const Stmt fundamentals(db, m_fundamentals.insertSql().constData());
    const Stmt findLatest(db, "SELECT 1 FROM ZARABA_NEW WHERE SCODE=? LIMIT 1");
    const Stmt findFundamentals(db, "SELECT 1 FROM SHIHYOU WHERE SCODE=? LIMIT 1");
    const int latestCode = m_latest.column(db, "SCODE"), fundamentalsCode = m_fundamentals.column(db, "SCODE");
    // Whether the table holds no row of the code.
    const auto absent = [](sqlite3_stmt *find, const QByteArray &code) {
        sqlite3_bind_text(find, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        const bool none = sqlite3_step(find) != SQLITE_ROW;
        sqlite3_reset(find);
        return none;
    };
    // The longest of the three copies sets how many quote indexes there are; a shorter table is
    // simply skipped once its own count is passed.
    const qsizetype quotes = std::max({m_snapshots.count(), m_latest.count(), m_fundamentals.count()});
    const auto store = [&](qsizetype first, qsizetype end) {
        exec(db, "BEGIN");
        // The end of the range is clamped to that count, so a range running past it stores only
        // what exists.
        for (qsizetype i = first; i < std::min(quotes, end); ++i) {
            if (i < m_snapshots.count())
                m_snapshots.insertRow(db, snapshot, i);
            if (i < m_latest.count()) {
                const QByteArray code = m_latest.text(i, latestCode);
                if (absent(findLatest, code))
                    m_latest.insertRow(db, latest, i);
            }
            if (i < m_fundamentals.count()) {
                const QByteArray code = m_fundamentals.text(i, fundamentalsCode);
                if (absent(findFundamentals, code))
                    m_fundamentals.insertRow(db, fundamentals, i);
            }
        }
        exec(db, "COMMIT");
    };
    // Zero or less means all pages are fetched first and every row is stored in a single commit.
    if (quotesPerCommit <= 0) {
        for (const QString &a : addresses)
            fetchPage(a);
        store(0, quotes);
        return;
    }
    // A page's quotes are stored as it comes in, before the next is asked for.
    for (qsizetype page = 0; page < addresses.size(); ++page) {
        fetchPage(addresses.at(page));
        // With a quotesPerCommit of q, page p stores indexes p*q up to (p+1)*q. With 50 pages, q =
        // 1 and 50 quotes, that is 50 commits of one index each.
        store(page * quotesPerCommit, (page + 1) * quotesPerCommit);
    }
    // Quotes beyond the pages' share, should there be any.
    if (addresses.size() * qsizetype(quotesPerCommit) < quotes)
        for (qsizetype first = addresses.size() * quotesPerCommit; first < quotes; first += quotesPerCommit)
            store(first, first + quotesPerCommit);
}

void BenchRatio::weekBarsOneRead(sqlite3 *db, const QByteArray &table, const char *from, const char *to)
{
    struct Week
    {
        bool open = false;
        qint64 weekEnd = 0, stt = 0, hi = 0, low = 0, end = 0;
        double volume = 0;
        // first and last hold a "yyyy-MM-dd" date of 10 bytes. code keeps at most 7 bytes, so its
        // zeroed last byte ends the string.
        char first[11] = {}, last[11] = {}, code[8] = {};
        QByteArray name;
    };
    const QByteArray sql = "SELECT YMD, Scode, Name, Stt, Hi, Low, \"End\", Stock FROM " + table
                           + " WHERE YMD >= ? AND YMD <= ? ORDER BY YMD";
    Stmt read(db, sql.constData());
    sqlite3_bind_text(read, 1, from, -1, SQLITE_STATIC);
    sqlite3_bind_text(read, 2, to, -1, SQLITE_STATIC);
    Stmt write(db, "INSERT INTO PRICE_LIST_WEEK (YMD_FROM, YMD_TO, Scode, Name, Stt, Hi, Low, \"End\", Stock) "
                   "VALUES (?,?,?,?,?,?,?,?,?)");
    std::unordered_map<quint64, Week> weeks;
    auto close = [&](Week &w) {
        sqlite3_bind_text(write, 1, w.first, 10, SQLITE_STATIC);
        sqlite3_bind_text(write, 2, w.last, 10, SQLITE_STATIC);
        sqlite3_bind_text(write, 3, w.code, -1, SQLITE_STATIC);
        sqlite3_bind_text(write, 4, w.name.constData(), int(w.name.size()), SQLITE_STATIC);
        sqlite3_bind_int64(write, 5, w.stt);
        sqlite3_bind_int64(write, 6, w.hi);
        sqlite3_bind_int64(write, 7, w.low);
        sqlite3_bind_int64(write, 8, w.end);
        sqlite3_bind_int64(write, 9, qint64(w.volume));
        sqlite3_step(write);
        sqlite3_reset(write);
        w.open = false;
    };
    while (sqlite3_step(read) == SQLITE_ROW) {
        const char *ymd = reinterpret_cast<const char *>(sqlite3_column_text(read, 0));
        const char *code = reinterpret_cast<const char *>(sqlite3_column_text(read, 1));
        const int codeBytes = sqlite3_column_bytes(read, 1);
        quint64 key = 0;
        // The first eight bytes of the code, zero-padded, form the map key.
        std::memcpy(&key, code, qMin(codeBytes, 8));
        Week &w = weeks[key];
        // The fixed offsets 0, 5 and 8 assume the stored date has the yyyy-MM-dd form.
        const QDate d(std::atoi(ymd), std::atoi(ymd + 5), std::atoi(ymd + 8));
        const qint64 day = d.toJulianDay();
        if (w.open && day > w.weekEnd)
            close(w);
        if (!w.open) {
            w.open = true;
            // The week ends on its Friday: a Wednesday row gives day + 2. A Saturday or Sunday row
            // gives max(0, negative) = 0, so the week ends on that same day.
            w.weekEnd = day + qMax(0, 5 - d.dayOfWeek());
            std::memcpy(w.first, ymd, 10);
            std::memcpy(w.code, code, qMin(codeBytes, 7));
            w.name = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(read, 2)),
                                sqlite3_column_bytes(read, 2));
            w.stt = w.hi = w.end = w.volume = 0;
            // This starting value is replaced by the first nonzero low. Zero values are also
            // skipped for the open and the close, so the open is the week's first nonzero price
            // and the close its last.
            w.low = 1000000000;
        }
        const qint64 stt = sqlite3_column_int64(read, 3), hi = sqlite3_column_int64(read, 4),
                     low = sqlite3_column_int64(read, 5), end = sqlite3_column_int64(read, 6);
        if (stt != 0 && w.stt == 0)
            w.stt = stt;
        if (hi > w.hi)
            w.hi = hi;
        if (low != 0 && low < w.low)
            w.low = low;
        if (end != 0)
            w.end = end;
        // Volume is summed in thousands and rounded at every step. For 1500 then 2400: 1.5 rounds
        // to 2, then 2 + 2.4 = 4.4 rounds to 4.
        w.volume = std::nearbyint(w.volume + sqlite3_column_double(read, 7) / 1000.0);
        std::memcpy(w.last, ymd, 10);
    }
    // Weeks still open at the end of the read are written here, in the map's own order, which is
    // unspecified.
    for (auto &[key, w] : weeks)
        if (w.open)
            close(w);
}
