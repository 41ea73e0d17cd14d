// Times the personal-data file on a synthetic market of about 4,000 stocks:
// 5,000 trades and every tenth stock tracked, saved; the data started anew;
// the file loaded back (read and checked whole, then stored in one transaction).
#include "clsprofile.h"
#include "database.h"
#include "kabudb.h"
#include "marketgen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// 5,000 trades and every tenth stock tracked; returns the count of tracked stocks.
int fill(const MarketSpec &spec)
{
    const QSqlDatabase db = KabuDB();
    Database::begin(db);
    for (int i = 0; i < 5000; ++i)
        Database::exec(db,
                       QStringLiteral("INSERT INTO MYSTOCK VALUES (?,?,'2003/01/06','//',0,1500,0,0,0,1000,1500000,"
                                      "0,1200,0,0,0,0,0,0,0,12.5)"),
                       {MarketGen::stockCode(i % spec.stocks), i + 1});
    Database::exec(db, QStringLiteral("UPDATE URL SET CHACE=1 WHERE CAST(SCODE AS INTEGER) % 10 = 0"));
    Database::commit(db);
    return Database::scalar(db, QStringLiteral("SELECT COUNT(*) FROM URL WHERE CHACE=1")).toInt();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kabu.mdb"));
    MarketSpec spec;
    spec.staleZarabaRows = 0;
    QString err;
    if (!MarketGen::makeAndOpen(path, spec, &err)) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(err));
        return 1;
    }
    const int tracked = fill(spec);

    QString file = QDir(dir.path()).filePath(QStringLiteral("bench.kbr"));
    QElapsedTimer t;
    t.start();
    if (!clsProfile().SavePrivateProfile(file))
        return 1;
    const double saveMs = t.nsecsElapsed() / 1e6;
    PersonalData::startAnew();
    t.restart();
    if (!clsProfile().LoadPrivateProfile(file))
        return 1;
    const double loadMs = t.nsecsElapsed() / 1e6;
    std::printf("personal-data file, 5000 trades and %d tracked stocks (%lld bytes): save %.1f ms, load %.1f ms\n",
                tracked, qlonglong(QFileInfo(file).size()), saveMs, loadMs);
    KabuDatabase::close();
    return 0;
}
