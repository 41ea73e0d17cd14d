// Times the start-up upkeep on a synthetic market: about 4,000 stocks, a
// year of daily rows, 200,000 stale intraday rows; beside its floor, the
// stale rows deleted through SQLite directly on a connection opened the same way.
#include "benchratio.h"
#include "clock.h"
#include "database.h"
#include "kabudb.h"
#include "marketgen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace BenchRatio;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString market = QDir(dir.path()).filePath(QStringLiteral("market.mdb"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kabu.mdb"));
    MarketSpec spec;
    QElapsedTimer t;
    t.start();
    if (!MarketGen::make(market, spec))
        return 1;
    std::printf("(generated %d stocks, a year of daily rows, %d stale intraday rows in %.1f s)\n", spec.stocks,
                spec.staleZarabaRows, t.elapsed() / 1000.0);
    // Every round on a fresh copy of the market.
    auto fresh = [&] {
        // The old -wal and -shm files are removed with the database, so the last round's journal
        // is not applied to the fresh copy.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        if (!QFile::copy(market, path)) {
            std::fprintf(stderr, "copy failed\n");
            std::exit(1);
        }
    };
    int left = -1;
    compare(
        "start-up upkeep",
        [&] {
            fresh();
            QString err;
            const qint64 ns = timeNs([&] {
                // The figure's time covers both the open and the upkeep as of the market's day.
                if (!KabuDatabase::open(path, &err) || !KabuDatabase::upkeep(KabuDB(), spec.today, &err)) {
                    std::fprintf(stderr, "upkeep failed: %s\n", qPrintable(err));
                    std::exit(1);
                }
            });
            // The count is taken outside the timing; the last round's count becomes the exit
            // status.
            left = Database::scalar(KabuDB(), QStringLiteral("SELECT count(*) FROM ZARABA")).toInt();
            KabuDatabase::close();
            return ns;
        },
        [&] {
            fresh();
            const QByteArray file = QFile::encodeName(path);
            return timeNs([&] {
                sqlite3 *h = nullptr;
                if (sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                    std::fprintf(stderr, "open failed\n");
                    std::exit(1);
                }
                // Opened as the floor's header describes, in WAL mode with synchronous NORMAL, and
                // both deletes share one transaction.
                exec(h, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN");
                // Only rows dated the one literal day are kept.
                exec(h, "DELETE FROM ZARABA WHERE NOT \"DATE\" = '2003-12-31'");
                exec(h, "DELETE FROM ZARABA_NEW WHERE NOT \"DATE\" = '2003-12-31'");
                exec(h, "COMMIT");
                sqlite3_close(h);
            });
        },
        1.5);
    std::printf("(stale rows left: %d)\n", left);
    // Exits 1 when the upkeep left any intraday row.
    return left == 0 ? 0 : 1;
}
