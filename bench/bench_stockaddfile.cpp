// Times the stock-addition file on a synthetic market of about 4,000 stocks:
// files of 1,000, 3,000 and 4,000 new stocks in code page 932 (four digits,
// every tenth of digits and a letter), each imported whole in one
// transaction, the register looked up for every record. A ratio that does
// not grow with the size shows the import linear in its records (the
// register's codes are read once a file: a larger share of a small file's
// time). The floor reads the file's bytes and writes the same COMPANY and
// URL rows with one prepared statement each in one transaction. A last line
// times another program's one-row write that starts while the import of
// 3,000 holds the database: how long it waits.
#include "benchratio.h"
#include "codepage932.h"
#include "database.h"
#include "kabudb.h"
#include "marketgen.h"
#include "stockaddfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <thread>

using namespace BenchRatio;

namespace {

// The file's codes sort after the market's (1000 to 4999): 5000 upwards,
// every tenth one of digits and a letter (500A, 501B, ...).
QString newCode(int i)
{
    if (i % 10 == 9)
        return QString::number(500 + i / 10) + QChar(u'A' + (i / 10) % 26);
    return QString::number(5000 + i);
}

QByteArray stockFile(int records)
{
    QString text;
    for (int i = 0; i < records; ++i) {
        const QString code = newCode(i);
        text += QStringLiteral("%1,新規上場%2工業,1,0,0,0,0,0,0,0,%3,%4,0,0,%5,%6,0,0,"
                               "https://finance.example.invalid/quote/%1.T,,%7\r\n")
                    .arg(code, QString::number(i), QString::number(i % 2), QString::number(1 - i % 2),
                         QString::number(1 + i % 30), QString::number(i % 7 == 0 ? 1 : 0), QString::number(i % 11 == 0 ? 1 : 0));
    }
    return CodePage932::encode(text);
}

void removeAdded(sqlite3 *h)
{
    exec(h, "DELETE FROM COMPANY WHERE SCODE >= '5000'");
    exec(h, "DELETE FROM URL WHERE SCODE >= '5000'");
}

void importOrExit(const QString &file, int records)
{
    const StockAddFile::Result r = StockAddFile::import(file);
    if (!r.ok || r.added != records) {
        std::fprintf(stderr, "import: ok %d, added %d: %s\n", int(r.ok), r.added, qPrintable(r.refusal));
        std::exit(1);
    }
}

// Another program writing one row while the import runs: it begins once the
// import has written its first row, and waits out the import's transaction
// with the programs' busy wait. Its wait in nanoseconds, or -1 when the
// write failed.
qint64 writeDuringImport(const QString &path, const QString &file, int records, sqlite3 *h)
{
    QSemaphore started;
    qint64 waited = -1;
    std::thread other([&] {
        sqlite3 *o = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &o, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(o);
            return;
        }
        sqlite3_busy_timeout(o, 5000);
        started.acquire();
        QElapsedTimer t;
        t.start();
        if (sqlite3_exec(o, "UPDATE URL SET CHACE = 1 - CHACE WHERE SCODE = '1000'", nullptr, nullptr, nullptr) == SQLITE_OK)
            waited = t.nsecsElapsed();
        sqlite3_close(o);
    });
    struct Start
    {
        bool first = true;
        QSemaphore *go;
    } start{true, &started};
    sqlite3_update_hook(
        h,
        [](void *arg, int, const char *, const char *, sqlite3_int64) {
            auto *s = static_cast<Start *>(arg);
            if (s->first) {
                s->first = false;
                s->go->release();
            }
        },
        &start);
    importOrExit(file, records);
    sqlite3_update_hook(h, nullptr, nullptr);
    if (start.first)
        started.release();
    other.join();
    return waited;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const MarketSpec spec;
    const QString path = MarketGen::openOrExit(dir.path(), spec);
    const QString file = QDir(dir.path()).filePath(StockAddFile::fileName);
    sqlite3 *h = handle(KabuDB());
    for (const int records : {1000, 3000, 4000}) {
        const QByteArray bytes = stockFile(records);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
            return 1;
        out.close();
        removeAdded(h);
        importOrExit(file, records);
        const TableRows company(h, "COMPANY", "SCODE >= '5000'");
        const TableRows url(h, "URL", "SCODE >= '5000'");
        if (company.count() != records || url.count() != records) {
            std::fprintf(stderr, "rows: %lld COMPANY, %lld URL\n", qlonglong(company.count()), qlonglong(url.count()));
            return 1;
        }
        const auto figure = [&] {
            removeAdded(h);
            return timeNs([&] { importOrExit(file, records); });
        };
        const auto floor = [&] {
            removeAdded(h);
            return timeNs([&] {
                QFile in(file);
                if (!in.open(QIODevice::ReadOnly) || in.readAll().size() != bytes.size())
                    std::exit(1);
                exec(h, "BEGIN IMMEDIATE");
                company.insert(h);
                url.insert(h);
                exec(h, "COMMIT");
            });
        };
        const QByteArray what = "stock-addition file, " + QByteArray::number(records) + " new stocks";
        compare(what.constData(), figure, floor, 3.0);
        if (records != 3000)
            continue;
        const QList<double> waits = medians({[&] {
                                                 removeAdded(h);
                                                 const qint64 ns = writeDuringImport(path, file, records, h);
                                                 if (ns < 0) {
                                                     std::fprintf(stderr, "the other program's write failed\n");
                                                     std::exit(1);
                                                 }
                                                 return ns;
                                             },
                                             figure});
        std::printf("  another program's write during it waited %.2f ms (the import alone %.2f ms; busy wait 5000 ms)\n",
                    waits[0], waits[1]);
    }
    std::printf("(%lld stocks registered before each file)\n", qlonglong(spec.stocks));
    KabuDatabase::close();
    return 0;
}
