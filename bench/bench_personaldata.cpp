// Times the personal-data file on a synthetic market of about 4,000 stocks:
// 5,000 trades and every tenth stock tracked, saved; the data started anew;
// the file loaded back (read and checked whole, then stored in one transaction).
// The save's floor reads the same rows through SQLite and writes the file's
// bytes, flushed to the disk with its folder as the save flushes them; the
// load's floor reads the file's bytes and writes the same rows with the same
// statements in one transaction.
#include "benchratio.h"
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
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace BenchRatio;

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
    const MarketSpec spec;
    MarketGen::openOrExit(dir.path(), spec);
    const int tracked = fill(spec);

    QString file = QDir(dir.path()).filePath(QStringLiteral("bench.kbr"));
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("floor.kbr"));
    sqlite3 *h = handle(KabuDB());
    struct Tracked
    {
        QByteArray code;
        double height, low;
    };
    QList<Tracked> tracks;
    {
        const Stmt s(h, "SELECT SCODE,HEIGHT,LOW FROM VewData WHERE CHACE=1");
        while (sqlite3_step(s) == SQLITE_ROW)
            tracks << Tracked{reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), sqlite3_column_double(s, 1),
                              sqlite3_column_double(s, 2)};
    }
    if (!clsProfile().SavePrivateProfile(file))
        return 1;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = f.readAll();
    f.close();
    const TableRows trades(h, "MYSTOCK");

    // Both write a file that is not there yet (an existing one asks first).
    const auto saveFigure = [&] {
        QFile::remove(file);
        return timeNs([&] {
            if (!clsProfile().SavePrivateProfile(file))
                std::exit(1);
        });
    };
    const auto saveFloor = [&] {
        QFile::remove(copy);
        return timeNs([&] {
            for (const char *sql : {"SELECT * FROM MYSTOCK", "SELECT SCODE,HEIGHT,LOW FROM VewData WHERE CHACE=1"}) {
                const Stmt s(h, sql);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(s); ++c)
                        sqlite3_column_text(s, c);
                }
            }
            QFile out(copy);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
                std::exit(1);
            // On the disk as the save puts it there: the file, then its folder.
            if (::fsync(out.handle()) != 0)
                std::exit(1);
            out.close();
            const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
            if (folder < 0 || ::fsync(folder) != 0)
                std::exit(1);
            ::close(folder);
        });
    };
    compare("personal-data file, save", saveFigure, saveFloor, 1.5);

    const auto loadFigure = [&] {
        PersonalData::startAnew();
        return timeNs([&] {
            if (!clsProfile().LoadPrivateProfile(file))
                std::exit(1);
        });
    };
    const auto loadFloor = [&] {
        PersonalData::startAnew();
        return timeNs([&] {
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly) || in.readAll().size() != bytes.size())
                std::exit(1);
            exec(h, "BEGIN");
            exec(h, "DELETE FROM MYSTOCK");
            trades.insert(h);
            exec(h, "UPDATE URL SET CHACE=0");
            exec(h, "UPDATE TARGET SET HEIGHT=0,LOW=0");
            const Stmt track(h, "UPDATE VewData SET CHACE=1,HEIGHT=?,LOW=? WHERE SCODE=?");
            for (const Tracked &t : std::as_const(tracks)) {
                sqlite3_bind_double(track, 1, t.height);
                sqlite3_bind_double(track, 2, t.low);
                sqlite3_bind_text(track, 3, t.code.constData(), int(t.code.size()), SQLITE_STATIC);
                sqlite3_step(track);
                sqlite3_reset(track);
            }
            exec(h, "COMMIT");
        });
    };
    compare("personal-data file, load", loadFigure, loadFloor, 1.5);
    std::printf("(5000 trades and %d tracked stocks, %lld bytes)\n", tracked, qlonglong(bytes.size()));
    KabuDatabase::close();
    return 0;
}
