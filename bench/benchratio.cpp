#include "benchratio.h"

#include "database.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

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
    for (int r = 0; r < rounds; ++r)
        for (qsizetype p = 0; p < pieces.size(); ++p)
            ms[p] << pieces[p]() / 1e6;
    QList<double> out;
    for (QList<double> &m : ms) {
        std::sort(m.begin(), m.end());
        out << m.at(m.size() / 2);
    }
    return out;
}

void BenchRatio::print(const char *path, double figureMs, double floorMs, double target)
{
    const double ratio = floorMs > 0 ? figureMs / floorMs : 0;
    std::printf("%-46s figure %9.2f ms, floor %9.2f ms, ratio %5.2f  (target %.1f%s)\n", path, figureMs, floorMs,
                ratio, target, ratio > target ? ", OVER" : "");
    std::fflush(stdout);
}

double BenchRatio::compare(const char *path, const Piece &figure, const Piece &floor, double target)
{
    const QList<double> m = medians({figure, floor});
    print(path, m[0], m[1], target);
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
