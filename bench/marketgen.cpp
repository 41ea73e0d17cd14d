/*
 * Builds a reproducible synthetic market database for the benchmarks. make() copies the delivered
 * database onto a cleared path. Inside one transaction on its own "marketgen" connection, it
 * rewrites the stock master and URL rows, fills the year's price table with a random walk per
 * stock, runs the previous day's upkeep and adds intraday rows, then closes that connection.
 * makeAndOpen() opens the result as the program's database and runs the upkeep of spec.today.
 * openOrExit() does the same for "kabu.mdb" in a folder and ends the process when it fails.
 */
#include "marketgen.h"

#include "database.h"
#include "kabudb.h"
#include "storagetypes.h"
#include "tables.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>

namespace {
// Writes the failed step and its error to stderr and returns false, so a bool function can report
// and leave in one return.
bool fail(const QString &what, const QString &error)
{
    std::fprintf(stderr, "marketgen: %s: %s\n", qPrintable(what), qPrintable(error));
    return false;
}
}

bool MarketGen::makeAndOpen(const QString &path, const MarketSpec &spec, QString *error)
{
    // Cleared first because make() reports its failures on stderr, not in error: a false result
    // with an empty error means make() failed. Each later step runs only when the one before it
    // succeeded.
    error->clear();
    return make(path, spec) && KabuDatabase::open(path, error) && KabuDatabase::upkeep(KabuDB(), spec.today, error);
}

QString MarketGen::openOrExit(const QString &folder, MarketSpec spec)
{
    const QString path = folder + QStringLiteral("/kabu.mdb");
    // spec is taken by value, so only this database loses its stale intraday rows; todayZarabaRows
    // is kept as given.
    spec.staleZarabaRows = 0;
    QString error;
    if (!makeAndOpen(path, spec, &error)) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    return path;
}

QString MarketGen::stockCode(int i)
{
    // Example: i = 0 gives "1000" and i = 42 gives "1042". For any i of 0 or more the padding adds
    // nothing, and from i = 9000 the code has five digits.
    return QString::number(1000 + i).rightJustified(4, QLatin1Char('0'));
}

bool MarketGen::make(const QString &path, const MarketSpec &spec)
{
    // The database and its -wal and -shm files are removed first: QFile::copy does not overwrite
    // an existing file, and a leftover write-ahead log would be applied to the fresh copy.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (!QFile::copy(QStringLiteral(KABRELO_DELIVERED_DB), path))
        return fail(QStringLiteral("copy"), path);
    // Owner read and write, so the copy can be written even when the delivered file is read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    const QString conn = QStringLiteral("marketgen");
    QString err;
    if (!Database::openExisting(conn, path, &err))
        return fail(QStringLiteral("open"), err);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::database(conn, false);
        // A fixed seed, so every run of one spec draws the same prices, volumes and quantities.
        QRandomGenerator rng(20031231);
        Database::Transaction tx(db);
        Database::exec(db, QStringLiteral("DELETE FROM COMPANY"));
        // The URL row of code '0000' is kept; every other stock's row is written again below.
        Database::exec(db, QStringLiteral("DELETE FROM URL WHERE SCODE <> '0000'"));
        QSqlQuery company(db), url(db);
        company.prepare(QStringLiteral("INSERT INTO COMPANY VALUES (?, ?, ?, 1,0,0,0,0,0,0,0, ?,?,?,?, 0,0,0)"));
        url.prepare(QStringLiteral("INSERT INTO URL (SCODE, NAME, URL1, URL2, CHACE) VALUES (?, ?, ?, ' ', ?)"));
        for (int i = 0; i < spec.stocks && ok; ++i) {
            const QString code = stockCode(i);
            // Each stock has exactly one of the four market flags set: i = 5 gives market 1 and
            // flags 0, 1, 0, 0.
            const int market = i % 4;
            company.addBindValue(code);
            company.addBindValue(QStringLiteral("銘柄%1").arg(code));
            company.addBindValue(1 + i % 30);
            for (int m = 0; m < 4; ++m)
                company.addBindValue(m == market ? 1 : 0);
            url.addBindValue(code);
            url.addBindValue(QStringLiteral("銘柄%1").arg(code));
            url.addBindValue(QStringLiteral("http://127.0.0.1/q?s=%1").arg(code));
            // Only the first 40 stocks get 1 in CHACE.
            url.addBindValue(i < 40 ? 1 : 0);
            // A failed company insert skips the URL insert, and false ends the loop. The reported
            // error joins both queries' error texts.
            ok = company.exec() && url.exec();
        }
        if (!ok)
            return fail(QStringLiteral("stock master"), company.lastError().text() + url.lastError().text());

        const QString table = Tables::priceListName(spec.year);
        Create_PriceList(db, table);
        QSqlQuery price(db);
        price.prepare(QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Market, GyouID, Gakumen, Stt, Hi, Low, \"End\", "
                                     "Yes, Stock, Kenri, Yhi, Yhmd, Yli, Ylmd, Ritu) "
                                     "VALUES (?, ?, ?, '1', ?, '50', ?, ?, ?, ?, ?, ?, '', ?, '', ?, '', ?)")
                          .arg(Database::quoteName(table)));
        QVector<int> close(spec.stocks);
        // Starting closes lie in 100..9099.
        for (int i = 0; i < spec.stocks; ++i)
            close[i] = 100 + int(rng.bounded(9000));
        // Every weekday from 6 January of spec.year through lastDay. Only Saturdays and Sundays
        // (dayOfWeek 6 and 7) are skipped.
        for (QDate d(spec.year, 1, 6); d <= spec.lastDay && ok; d = d.addDays(1)) {
            if (d.dayOfWeek() > 5)
                continue;
            const QVariant ymd = Storage::fromDate(d);
            for (int i = 0; i < spec.stocks && ok; ++i) {
                const int prev = close[i];
                // Example: a previous close of 500 with draws of 3 and 30 gives an open of 493 and
                // a close of 503. Both are held at 1 or more.
                const int stt = qMax(1, prev + int(rng.bounded(21)) - 10);
                const int end = qMax(1, stt + int(rng.bounded(41)) - 20);
                close[i] = end;
                price.addBindValue(ymd);
                price.addBindValue(stockCode(i));
                price.addBindValue(QStringLiteral("銘柄%1").arg(stockCode(i)));
                price.addBindValue(QString::number(1 + i % 30));
                price.addBindValue(stt);
                // The high is the larger of open and close plus 0..9; the low is the smaller minus
                // 0..9, held at 1. Values are bound in the order of the insert's placeholders.
                price.addBindValue(qMax(stt, end) + int(rng.bounded(10)));
                price.addBindValue(qMax(1, qMin(stt, end) - int(rng.bounded(10))));
                price.addBindValue(end);
                price.addBindValue(QString::number(end - prev));
                price.addBindValue(int(rng.bounded(1000000)));
                price.addBindValue(end + 500);
                price.addBindValue(qMax(1, end - 500));
                price.addBindValue(Storage::fromSingle(prev ? 100.0 * (end - prev) / prev : 0.0));
                ok = price.exec();
            }
        }
        if (!ok)
            return fail(QStringLiteral("price rows"), price.lastError().text());

        // The intraday tables as a previous day left them.
        if (!KabuDatabase::upkeep(db, spec.today.addDays(-1), &err))
            return fail(QStringLiteral("upkeep"), err);
        QSqlQuery z(db);
        z.prepare(QStringLiteral("INSERT INTO ZARABA (SCODE, TIME, WEB_TIME, S_PRICE, E_PRICE, MAKE_STOCK, \"DATE\", YES, "
                                 "STOCK, STT, HI, LOW, KAI, YARI, RITU) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The first staleZarabaRows rows are dated one to five days before today (r = 7 gives
        // today minus 3 days), the rest today. Stocks repeat every spec.stocks rows and use their
        // last generated close.
        const int rows = spec.staleZarabaRows + spec.todayZarabaRows;
        for (int r = 0; r < rows && ok; ++r) {
            const bool stale = r < spec.staleZarabaRows;
            const int i = r % spec.stocks;
            z.addBindValue(stockCode(i));
            // "HH:MM" with hour 9 + r % 6 and minute r % 60: r = 61 gives "10:01".
            z.addBindValue(QStringLiteral("%1:%2").arg(9 + r % 6, 2, 10, QLatin1Char('0')).arg(r % 60, 2, 10, QLatin1Char('0')));
            z.addBindValue(QStringLiteral("10:00"));
            z.addBindValue(close[i]);
            z.addBindValue(close[i] + 5);
            z.addBindValue(Storage::fromDate(stale ? spec.today.addDays(-1 - r % 5) : spec.today));
            z.addBindValue(close[i]);
            z.addBindValue(double(rng.bounded(100000)));
            z.addBindValue(close[i]);
            z.addBindValue(close[i] + 10);
            z.addBindValue(close[i] - 10);
            z.addBindValue(QStringLiteral("1,000"));
            z.addBindValue(QStringLiteral("1,010"));
            z.addBindValue(Storage::fromSingle(0.5));
            ok = z.exec();
        }
        if (!ok)
            return fail(QStringLiteral("intraday rows"), z.lastError().text());
        if (!tx.commit(&err))
            return fail(QStringLiteral("commit"), err);
    }
    // The "marketgen" connection is closed only after the commit; makeAndOpen() then opens the
    // file through KabuDatabase::open.
    Database::close(conn);
    return true;
}
