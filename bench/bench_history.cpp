// Price history figures on a synthetic market of 4,000 stocks, each beside
// its floor: importing a day file of 4,000 rows, a folder of 18 such files
// and a folder of 2,000 stock-year files, building a year of weekly
// bars from about a million daily rows, and opening and sorting the price
// list of one day.
#include "benchratio.h"
#include "clock.h"
#include "csvimport.h"
#include "database.h"
#include "folderentries.h"
#include "frmpricelist.h"
#include "kabudb.h"
#include "marketgen.h"
#include "pricecsv.h"
#include "pricegrid.h"
#include "pricelistdata.h"
#include "storagetypes.h"
#include "tables.h"
#include "weekbuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <chrono>
#include <malloc.h>
#include <thread>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

using namespace BenchRatio;

namespace {

bool freshCopy(const QString &path)
{
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(KABRELO_DELIVERED_DB), path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void bindText(sqlite3_stmt *s, int i, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_bind_null(s, i);
        return;
    }
    const QByteArray b = v.toString().toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// A digest of a table's rows, every column in key order: the same rows
// stored give the same digest, whichever build stored them.
QByteArray tableDigest(sqlite3 *db, const char *table)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QByteArray sql = QByteArray("SELECT * FROM ") + table + " ORDER BY YMD, Scode";
    Stmt s(db, sql.constData());
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const int type = sqlite3_column_type(s, c);
            hash.addData(QByteArray::number(type));
            if (type != SQLITE_NULL)
                hash.addData(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c)));
            hash.addData("|");
        }
    }
    return hash.result().toHex().left(16);
}

// The day files' rows as the table keeps them, bound straight, a
// transaction a file as each file is stored whole.
qint64 importFloor(sqlite3 *db, const QList<PriceRow> &rows, const QStringList &days = {QStringLiteral("2003-12-30")})
{
    exec(db, "DELETE FROM PRICE_LIST2003");
    return timeNs([&] {
        for (const QString &day : days) {
        const QByteArray dayText = day.toLatin1();
        exec(db, "BEGIN");
        {
            Stmt s(db, "INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, Stock, Ritu, "
                       "Yhi, Yhmd, Yli, Ylmd) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            for (const PriceRow &r : rows) {
                sqlite3_bind_text(s, 1, dayText.constData(), int(dayText.size()), SQLITE_STATIC);
                bindText(s, 2, r.scode);
                bindText(s, 3, r.name);
                bindText(s, 4, r.market);
                sqlite3_bind_int64(s, 5, r.stt.toLongLong());
                sqlite3_bind_int64(s, 6, r.hi.toLongLong());
                sqlite3_bind_int64(s, 7, r.low.toLongLong());
                sqlite3_bind_int64(s, 8, r.end.toLongLong());
                bindText(s, 9, r.yes);
                sqlite3_bind_int64(s, 10, r.stock.toLongLong());
                sqlite3_bind_double(s, 11, double(float(r.ritu.toDouble())));
                sqlite3_bind_int64(s, 12, r.yhi.toLongLong());
                bindText(s, 13, r.yhmd);
                sqlite3_bind_int64(s, 14, r.yli.toLongLong());
                bindText(s, 15, r.ylmd);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
        exec(db, "COMMIT");
        }
    });
}

// A figure of the process's memory in kB, from /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// How far the memory the process holds of its own (its heap, not the
// database file's pages the engine maps) rose above where it stood during
// `work`, in kB: sampled every millisecond, what the heap holds free given
// back first.
long peakRiseKb(const std::function<void()> &work)
{
    malloc_trim(0);
    const long before = statusKb("RssAnon:");
    std::atomic<bool> done{false};
    std::atomic<long> peak{before};
    std::thread sampler([&] {
        while (!done.load()) {
            const long now = statusKb("RssAnon:");
            if (now > peak.load())
                peak.store(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done.store(true);
    sampler.join();
    return std::max(peak.load(), statusKb("RssAnon:")) - before;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// The weekly bars in one statement: a group per stock and week.
qint64 weekFloorGroupBy(sqlite3 *db)
{
    exec(db, "DELETE FROM PRICE_LIST_WEEK");
    return timeNs([&] {
        exec(db, "BEGIN");
        exec(db, "INSERT INTO PRICE_LIST_WEEK (YMD_FROM, YMD_TO, Scode, Name, Stt, Hi, Low, \"End\", Stock) "
                 "SELECT min(YMD), max(YMD), Scode, Name, Stt, max(Hi), min(Low), \"End\", "
                 "CAST(round(sum(Stock) / 1000.0) AS INTEGER) FROM PRICE_LIST2003 "
                 "WHERE YMD >= '2002-12-30' AND YMD <= '2003-12-31' GROUP BY Scode, date(YMD, 'weekday 5')");
        exec(db, "COMMIT");
    });
}

// The weekly bars from one read of the daily columns in date order, each
// stock's week written as it closes.
qint64 weekFloorOneRead(sqlite3 *db)
{
    exec(db, "DELETE FROM PRICE_LIST_WEEK");
    return timeNs([&] {
        exec(db, "BEGIN");
        weekBarsOneRead(db, "PRICE_LIST2003", "2002-12-30", "2003-12-31");
        exec(db, "COMMIT");
    });
}

// The price list's reads: the year's days newest first, one index step a
// day, then every column of the day's rows in the list's order.
qint64 listFloor(sqlite3 *db, const QString &rowsSql, const char *day, bool withDays)
{
    return timeNs([&] {
        exec(db, "BEGIN");
        int days = 0;
        {
            Stmt newest(db, "SELECT max(YMD) FROM PRICE_LIST2003");
            Stmt before(db, "SELECT max(YMD) FROM PRICE_LIST2003 WHERE YMD < ?");
            QByteArray last;
            if (sqlite3_step(newest) == SQLITE_ROW && sqlite3_column_type(newest, 0) != SQLITE_NULL)
                last = reinterpret_cast<const char *>(sqlite3_column_text(newest, 0));
            while (withDays && !last.isEmpty()) {
                ++days;
                sqlite3_bind_text(before, 1, last.constData(), int(last.size()), SQLITE_TRANSIENT);
                last = sqlite3_step(before) == SQLITE_ROW && sqlite3_column_type(before, 0) != SQLITE_NULL
                           ? QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(before, 0)))
                           : QByteArray();
                sqlite3_reset(before);
            }
            const QByteArray sql = rowsSql.toUtf8();
            Stmt rows(db, sql.constData());
            sqlite3_bind_text(rows, 1, day, -1, SQLITE_STATIC);
            volatile qint64 sink = 0;
            while (sqlite3_step(rows) == SQLITE_ROW)
                for (int c = 0; c < 15; ++c)
                    sink = sink + (sqlite3_column_type(rows, c) == SQLITE_TEXT ? sqlite3_column_bytes(rows, c)
                                                                               : sqlite3_column_int64(rows, c));
        }
        exec(db, "COMMIT");
        if (withDays && days == 0)
            std::fprintf(stderr, "no days\n");
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    Clock::setFixed(QDateTime(QDate(2003, 12, 31), QTime(18, 0)));

    // 1. A day file of 4,000 rows into an empty year table.
    {
        QList<PriceRow> rows;
        for (int i = 0; i < 4000; ++i) {
            PriceRow r;
            r.ymd = QDate(2003, 12, 30);
            r.scode = MarketGen::stockCode(i);
            r.name = QStringLiteral("銘柄%1").arg(r.scode);
            r.market = QString::number(1 + i % 4);
            r.stt = 100 + i;
            r.hi = 110 + i;
            r.low = 90 + i;
            r.end = 105 + i;
            r.yes = QStringLiteral("+5");
            r.ritu = 1.25;
            r.stock = 1000 * i;
            r.yhi = 200 + i;
            r.yhmd = QStringLiteral("06/01");
            r.yli = 50 + i;
            r.ylmd = QStringLiteral("02/01");
            rows << r;
        }
        const QString folder = work.filePath(QStringLiteral("import"));
        QDir().mkpath(folder);
        QFile f(QDir(folder).filePath(PriceCsv::dayFileName(QDate(2003, 12, 30))));
        f.open(QIODevice::WriteOnly);
        f.write(PriceCsv::dayFile(rows));
        f.close();
        const QString db = work.filePath(QStringLiteral("import.mdb"));
        QString error;
        if (!freshCopy(db) || !Database::openExisting(QStringLiteral("import"), db, &error)) {
            std::fprintf(stderr, "import database: %s\n", qPrintable(error));
            return 1;
        }
        {
            QSqlDatabase conn = QSqlDatabase::database(QStringLiteral("import"));
            Create_PriceList(conn, QStringLiteral("PRICE_LIST2003"));
            sqlite3 *h = handle(conn);
            // The register of such a market: the import reads its codes once a walk.
            exec(h, "BEGIN");
            {
                QSqlQuery company(conn);
                company.prepare(QStringLiteral("INSERT OR IGNORE INTO COMPANY VALUES (?, ?, 1, 1,0,0,0,0,0,0,0, 1,0,0,0, 0,0,0)"));
                for (const PriceRow &r : rows) {
                    company.addBindValue(r.scode);
                    company.addBindValue(r.name);
                    company.exec();
                }
            }
            exec(h, "COMMIT");
            std::printf("(%lld stocks in the register)\n",
                        Database::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM COMPANY")).toLongLong());
            compare(
                "import a day file of 4,000 rows",
                [&] {
                    exec(h, "DELETE FROM PRICE_LIST2003");
                    CsvImport import(conn, {});
                    const qint64 ns = timeNs([&] { import.ImportFolder(folder); });
                    if (import.storedRows() != 4000)
                        std::fprintf(stderr, "imported %d rows\n", import.storedRows());
                    return ns;
                },
                [&] { return importFloor(h, rows); }, 1.5);
            exec(h, "DELETE FROM PRICE_LIST2003");
            {
                CsvImport import(conn, {});
                import.ImportFolder(folder);
            }
            std::printf("(rows stored: %s)\n", tableDigest(h, "PRICE_LIST2003").constData());

            // 1a. A folder of 18 day files, 72,000 rows.
            const QString month = work.filePath(QStringLiteral("month"));
            QDir().mkpath(month);
            QStringList dayTexts;
            for (int d = 1; d <= 18; ++d) {
                const QDate day(2003, 11, d);
                dayTexts << Storage::fromDate(day).toString();
                QList<PriceRow> ofDay = rows;
                for (PriceRow &r : ofDay)
                    r.ymd = day;
                QFile m(QDir(month).filePath(PriceCsv::dayFileName(day)));
                m.open(QIODevice::WriteOnly);
                m.write(PriceCsv::dayFile(ofDay));
            }
            compare(
                "import a folder of 18 day files, 72,000 rows",
                [&] {
                    exec(h, "DELETE FROM PRICE_LIST2003");
                    CsvImport import(conn, {});
                    const qint64 ns = timeNs([&] { import.ImportFolder(month); });
                    if (import.storedRows() != 72000)
                        std::fprintf(stderr, "imported %d rows\n", import.storedRows());
                    return ns;
                },
                [&] { return importFloor(h, rows, dayTexts); }, 1.5);
            exec(h, "DELETE FROM PRICE_LIST2003");
            {
                CsvImport import(conn, {});
                import.ImportFolder(month);
            }
            std::printf("(rows stored: %s)\n", tableDigest(h, "PRICE_LIST2003").constData());
            {
                // Every row is there: the run again offers each to the table,
                // which refuses it by its key, and finds it there.
                CsvImport again(conn, {});
                const qint64 ns = timeNs([&] { again.ImportFolder(month); });
                std::printf("(the same folder again, every row there: %.1f ms)\n", ns / 1e6);
            }

            // 1b. A folder of 2,000 stock-year files against the same register,
            // which also holds codes of other lengths (88, 99990) as an older
            // one does: each name is matched with the register's codes read
            // once for the walk. The floor stores the same rows, one
            // transaction a file, as each file is stored whole.
            const int files = 2000, days = 20;
            exec(h, "INSERT OR IGNORE INTO COMPANY VALUES ('88', '短い', 1, 1,0,0,0,0,0,0,0, 1,0,0,0, 0,0,0)");
            exec(h, "INSERT OR IGNORE INTO COMPANY VALUES ('99990', '五桁', 1, 1,0,0,0,0,0,0,0, 1,0,0,0, 0,0,0)");
            const QString years = work.filePath(QStringLiteral("years"));
            QDir().mkpath(years);
            for (int i = 0; i < files; ++i) {
                QByteArray text;
                for (int d = 1; d <= days; ++d)
                    text += QStringLiteral("\"2003/02/%1\",%2,%3,%4,%5,\"+5\",1000\r\n")
                                .arg(d, 2, 10, QLatin1Char('0'))
                                .arg(100 + i)
                                .arg(110 + i)
                                .arg(90 + i)
                                .arg(105 + i)
                                .toLatin1();
                QFile y(QDir(years).filePath(rows.at(i).scode + rows.at(i).name.toString()
                                             + QStringLiteral("_2003年.csv")));
                y.open(QIODevice::WriteOnly);
                y.write(text);
            }
            exec(h, "DELETE FROM PRICE_LIST2003");
            {
                CsvImport first(conn, {});
                first.ImportFolder(years);
                if (first.storedRows() != files * days)
                    std::fprintf(stderr, "imported %d rows of stock-year files\n", first.storedRows());
            }
            const TableRows stored(h, "PRICE_LIST2003");
            compare(
                "import 2,000 stock-year files",
                [&] {
                    exec(h, "DELETE FROM PRICE_LIST2003");
                    CsvImport import(conn, {});
                    return timeNs([&] { import.ImportFolder(years); });
                },
                [&] {
                    exec(h, "DELETE FROM PRICE_LIST2003");
                    return timeNs([&] {
                        const Stmt s(h, stored.insertSql().constData());
                        for (qsizetype row = 0; row < stored.count(); ++row) {
                            if (row % days == 0)
                                exec(h, "BEGIN");
                            stored.insertRow(h, s, row);
                            if (row % days == days - 1)
                                exec(h, "COMMIT");
                        }
                    });
                },
                3.0);
            exec(h, "DELETE FROM PRICE_LIST2003");
            {
                CsvImport import(conn, {});
                import.ImportFolder(years);
            }
            std::printf("(rows stored: %s)\n", tableDigest(h, "PRICE_LIST2003").constData());

            // 1c. The daily import: a folder that keeps every day file ever
            // downloaded, N of them imported, and the new day's file. Beside
            // it, the new file imported alone from a folder of its own, plus
            // the listing of the whole folder: files imported whole and
            // unchanged are passed over unread.
            {
                const QString daily = work.filePath(QStringLiteral("daily"));
                const QString alone = work.filePath(QStringLiteral("alone"));
                QDir().mkpath(daily);
                QDir().mkpath(alone);
                const QDate newDay(2003, 12, 30);
                QList<PriceRow> ofNew = rows;
                for (PriceRow &r : ofNew)
                    r.ymd = newDay;
                const QByteArray newText = PriceCsv::dayFile(ofNew);
                const QString newName = PriceCsv::dayFileName(newDay);
                QDate last = newDay;
                int written = 0;
                // The new day's rows gone and its file written again: a new
                // file, as each day's download is.
                const auto freshDay = [&](const QString &folder) {
                    exec(h, "DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-12-30'");
                    writeBytes(QDir(folder).filePath(newName), newText);
                };
                exec(h, "DELETE FROM PRICE_LIST2003");
                for (const int n : {20, 245, 1225}) {
                    while (written < n) {
                        do
                            last = last.addDays(-1);
                        while (last.dayOfWeek() > 5);
                        QList<PriceRow> ofDay = rows;
                        for (PriceRow &r : ofDay)
                            r.ymd = last;
                        writeBytes(QDir(daily).filePath(PriceCsv::dayFileName(last)), PriceCsv::dayFile(ofDay));
                        ++written;
                    }
                    // The days before imported, as earlier runs did, their
                    // files downloaded a while before: stamps taken within
                    // two seconds of a file's change vouch for nothing.
                    QFile::remove(QDir(daily).filePath(newName));
                    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
                    {
                        CsvImport earlier(conn, {});
                        earlier.ImportFolder(daily);
                    }
                    qint64 listNs = 0;
                    int stored = 0;
                    const QString path = QStringLiteral("daily import, %1 day files imported + the new one, vs the new "
                                                        "file alone plus the listing")
                                             .arg(n);
                    compare(
                        path.toUtf8().constData(),
                        [&] {
                            freshDay(daily);
                            CsvImport import(conn, {});
                            const qint64 ns = timeNs([&] { import.ImportFolder(daily); });
                            stored = import.storedRows();
                            return ns;
                        },
                        [&] {
                            freshDay(alone);
                            CsvImport import(conn, {});
                            const qint64 ns = timeNs([&] { import.ImportFolder(alone); });
                            listNs = timeNs([&] { FolderEntries::list(daily, false); });
                            return ns + listNs;
                        },
                        1.5);
                    freshDay(daily);
                    const long rise = peakRiseKb([&] {
                        CsvImport import(conn, {});
                        import.ImportFolder(daily);
                    });
                    std::printf("(%d rows stored a run; the listing alone %.1f ms; memory risen by %ld kB at most)\n",
                                stored, listNs / 1e6, rise);
                    if (n == 20)
                        continue;
                    // The same folder after its files' rights changed, or after
                    // they were hard-linked into a snapshot folder: their
                    // status-change times moved, their bytes did not.
                    const QStringList names = QDir(daily).entryList(QDir::Files);
                    const QString links = work.filePath(QStringLiteral("links"));
                    int mode = 0;
                    for (const char *what : {"chmod", "hard links"}) {
                        const bool chmodded = std::strcmp(what, "chmod") == 0;
                        compare(
                            QStringLiteral("daily import, %1 day files imported + the new one, after a %2 of them, vs the "
                                           "new file alone plus the listing")
                                .arg(n)
                                .arg(QLatin1String(what))
                                .toUtf8()
                                .constData(),
                            [&] {
                                freshDay(daily);
                                if (chmodded) {
                                    mode = mode == 0600 ? 0644 : 0600;
                                    for (const QString &f : names)
                                        ::chmod(QFile::encodeName(QDir(daily).filePath(f)).constData(), mode_t(mode));
                                } else {
                                    QDir(links).removeRecursively();
                                    QDir().mkpath(links);
                                    for (const QString &f : names)
                                        ::link(QFile::encodeName(QDir(daily).filePath(f)).constData(),
                                               QFile::encodeName(QDir(links).filePath(f)).constData());
                                }
                                CsvImport import(conn, {});
                                return timeNs([&] { import.ImportFolder(daily); });
                            },
                            [&] {
                                freshDay(alone);
                                CsvImport import(conn, {});
                                const qint64 ns = timeNs([&] { import.ImportFolder(alone); });
                                return ns + timeNs([&] { FolderEntries::list(daily, false); });
                            },
                            1.5);
                    }
                    QDir(links).removeRecursively();
                    // A run that reads the folder whole: with no record of its
                    // files (every row there), and into an empty table.
                    for (const bool empty : {false, true}) {
                        freshDay(daily);
                        exec(h, "DELETE FROM IMPORT_FILE");
                        if (empty)
                            exec(h, "DELETE FROM PRICE_LIST2003");
                        qint64 ns = 0;
                        const long whole = peakRiseKb([&] {
                            CsvImport import(conn, {});
                            ns = timeNs([&] { import.ImportFolder(daily); });
                        });
                        std::printf("(%d + 1 day files read whole, %s: %.0f ms, memory risen by %ld kB at most)\n", n,
                                    empty ? "into an empty table" : "no records, every row there", ns / 1e6, whole);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
                }
            }

            // 1d. 2,000 stock-year files imported, one downloaded again with a
            // day more; beside it, that file alone from a folder of its own,
            // plus the listing.
            {
                exec(h, "DELETE FROM PRICE_LIST2003");
                {
                    CsvImport first(conn, {});
                    first.ImportFolder(years);
                }
                const QString one = work.filePath(QStringLiteral("one"));
                QDir().mkpath(one);
                const QString name = rows.at(7).scode + rows.at(7).name.toString() + QStringLiteral("_2003年.csv");
                QByteArray text;
                for (int d = 1; d <= days + 1; ++d)
                    text += QStringLiteral("\"2003/02/%1\",%2,%3,%4,%5,\"+5\",1000\r\n")
                                .arg(d, 2, 10, QLatin1Char('0'))
                                .arg(107)
                                .arg(117)
                                .arg(97)
                                .arg(112)
                                .toLatin1();
                const QByteArray code = rows.at(7).scode.toUtf8();
                const QByteArray dropNew = "DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-02-21' AND Scode = '" + code + "'";
                int stored = 0;
                qint64 listNs = 0;
                compare(
                    "2,000 stock-year files imported, one changed, vs that file alone plus the listing",
                    [&] {
                        exec(h, dropNew.constData());
                        writeBytes(QDir(years).filePath(name), text);
                        CsvImport import(conn, {});
                        const qint64 ns = timeNs([&] { import.ImportFolder(years); });
                        stored = import.storedRows();
                        return ns;
                    },
                    [&] {
                        exec(h, dropNew.constData());
                        writeBytes(QDir(one).filePath(name), text);
                        CsvImport import(conn, {});
                        const qint64 ns = timeNs([&] { import.ImportFolder(one); });
                        listNs = timeNs([&] { FolderEntries::list(years, false); });
                        return ns + listNs;
                    },
                    1.5);
                exec(h, dropNew.constData());
                writeBytes(QDir(years).filePath(name), text);
                const long rise = peakRiseKb([&] {
                    CsvImport import(conn, {});
                    import.ImportFolder(years);
                });
                std::printf("(%d row stored a run; the listing alone %.1f ms; memory risen by %ld kB at most)\n", stored,
                            listNs / 1e6, rise);
            }
        }
        Database::close(QStringLiteral("import"));
    }

    // 2. A year of weekly bars for 4,000 stocks.
    // An argument names a market file kept between runs (made when missing).
    const QString market = argc > 1 ? QString::fromLocal8Bit(argv[1]) : work.filePath(QStringLiteral("kabu.mdb"));
    MarketSpec spec;
    spec.staleZarabaRows = 0;
    QElapsedTimer gen;
    gen.start();
    if (argc > 1 && QFile::exists(market))
        std::printf("(market file kept from before)\n");
    else if (!MarketGen::make(market, spec))
        return 1;
    std::printf("(synthetic market of %d stocks made in %.1f s)\n", spec.stocks, gen.elapsed() / 1000.0);
    QString error;
    if (!KabuDatabase::open(market, &error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 1;
    }
    sqlite3 *h = handle(KabuDB());
    const qint64 daily = Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")).toLongLong();
    {
        WeekBuilder builder(KabuDB());
        builder.StartYmd = WeekBuilder::GetWeekStart(QDate(2003, 1, 1));
        builder.EndYmd = QDate(2003, 12, 31);
        // From an empty weekly table every time.
        const Piece figure = [&] {
            exec(h, "DELETE FROM PRICE_LIST_WEEK");
            return timeNs([&] { builder.Set_MaxMin(); });
        };
        const QList<double> m = medians({figure, [&] { return weekFloorGroupBy(h); }, [&] { return weekFloorOneRead(h); }});
        std::printf("(%lld daily rows, %d weekly bars written)\n", daily, builder.barsWritten());
        print("weekly bars vs one INSERT ... SELECT ... GROUP BY", m[0], m[1], 1.5);
        print("weekly bars vs one read of the daily columns", m[0], m[2], 1.5);
        QElapsedTimer t;
        t.start();
        builder.Set_MaxMin();
        std::printf("(the same run again, complete weeks kept: %.1f ms)\n", t.nsecsElapsed() / 1e6);
    }

    // 3. The price list of one day (4,000 rows), shown and sorted. The list
    // is one window for the whole program: it is opened once (its selectors,
    // its year's days, its grid), then shows day after day as the user picks
    // a day and refreshes, so showing a day in the open window is the path
    // compared; the opening is given beside it as information.
    {
        PriceListData::Selection s;
        s.year = 2003;
        s.day = QDate(2003, 12, 30);
        const QString byCode = PriceListData::statement(s);
        s.item = 8;
        s.direction = 1;
        const QString byVolume = PriceListData::statement(s);
        s.direction = 0;
        const QString byVolumeUp = PriceListData::statement(s);
        int listed = 0;
        const QList<double> opening = medians({[&] {
                                                   frmPriceList *list = nullptr;
                                                   const qint64 ns = timeNs([&] { list = frmPriceList::open(); });
                                                   listed = list->fgrPriceList->Rows() - 1;
                                                   list->close();
                                                   QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                                                   return ns;
                                               },
                                               [&] { return listFloor(h, byCode, "2003-12-30", true); }});
        std::printf("(opening the window on the newest day: figure %.2f ms, floor %.2f ms with the day list, "
                    "ratio %.2f; %d rows listed)\n",
                    opening[0], opening[1], opening[1] > 0 ? opening[0] / opening[1] : 0, listed);
        frmPriceList *list = frmPriceList::open();
        // The newest two days in turn, so each refresh shows another day.
        const char *const days[] = {"2003-12-30", "2003-12-29"};
        int shown = 0;
        compare(
            "show one day in the open price list",
            [&] {
                list->cmbYMD->setCurrentIndex(++shown % 2);
                return timeNs([&] { list->cmdRefresh->click(); });
            },
            [&] { return listFloor(h, byCode, days[shown % 2], false); }, 2.0);
        if (list->cmbYMD->itemData(1).toDate() != QDate(2003, 12, 29) || list->fgrPriceList->Rows() - 1 != listed)
            std::fprintf(stderr, "the days shown are not the ones read by the floor\n");
        list->cmbYMD->setCurrentIndex(0);
        compare(
            "sort it by volume",
            [&] {
                return timeNs([&] {
                    list->SortStock();
                    list->SortStock(); // descending, then back the other way
                }) / 2;
            },
            [&] {
                return (listFloor(h, byVolume, "2003-12-30", false) + listFloor(h, byVolumeUp, "2003-12-30", false)) / 2;
            },
            2.0);
        list->close();
    }
    KabuDatabase::close();
    return 0;
}
