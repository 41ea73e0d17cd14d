// Times the start-up upkeep on a synthetic market: about 4,000 stocks, a
// year of daily rows, 200,000 stale intraday rows.
#include "clock.h"
#include "database.h"
#include "kabudb.h"
#include "marketgen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kabu.mdb"));
    MarketSpec spec;
    QElapsedTimer t;
    t.start();
    if (!MarketGen::make(path, spec))
        return 1;
    std::printf("generated %d stocks, a year of daily rows, %d stale intraday rows in %.1f s\n", spec.stocks,
                spec.staleZarabaRows, t.elapsed() / 1000.0);

    t.restart();
    QString err;
    if (!KabuDatabase::open(path, &err) || !KabuDatabase::upkeep(KabuDB(), spec.today, &err)) {
        std::fprintf(stderr, "upkeep failed: %s\n", qPrintable(err));
        return 1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    const int left = Database::scalar(KabuDB(), QStringLiteral("SELECT count(*) FROM ZARABA")).toInt();
    std::printf("Check_Database upkeep: %.1f ms (stale rows left: %d)\n", ms, left);
    KabuDatabase::close();
    return left == 0 ? 0 : 1;
}
