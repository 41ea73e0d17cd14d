// Weekly bars over ten years, each figure beside its floor: the build from
// no bars, and the same span built again with its complete weeks kept; then
// each year's table of that second run on its own, as information. A year's
// table compares its weeks with its own year's stored bars, so ten years
// cost ten times one year, the second run about as much as the first, and no
// year more than another.
//
// The market: 1,000 stocks over every weekday of 2017 to 2026 (about 2.5
// million daily rows; one Friday in ten a holiday, so some weeks are built
// again on every run). The program's users keep some 4,000 stocks; a quarter
// of them keeps the generation to seconds and shows the same growth.
// An argument names a market file kept between runs (made when missing);
// the file ends with the bars of a build from none and a second run, for
// comparing with `sqlite3 <file> ".dump PRICE_LIST_WEEK"`.
#include "benchratio.h"
#include "clock.h"
#include "database.h"
#include "kabudb.h"
#include "marketgen.h"
#include "tables.h"
#include "weekbuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <unordered_map>

using namespace BenchRatio;

namespace {

constexpr int kStocks = 1000;
constexpr int kFirstYear = 2017;
constexpr int kLastYear = 2026;

bool makeMarket(const QString &path)
{
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(KABRELO_DELIVERED_DB), path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    const QString conn = QStringLiteral("weekmarket");
    QString error;
    if (!Database::openExisting(conn, path, &error)) {
        std::fprintf(stderr, "market: %s\n", qPrintable(error));
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(conn);
        sqlite3 *h = handle(db);
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            const QString table = Tables::priceListName(year);
            Create_PriceList(db, table);
            exec(h, "BEGIN");
            const QByteArray sql = QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Market, Stt, Hi, Low, \"End\", Yes, "
                                                  "Stock) VALUES (?,?,?,'1',?,?,?,?,'0',?)")
                                       .arg(table)
                                       .toUtf8();
            Stmt insert(h, sql.constData());
            int fridays = 0;
            for (QDate d(year, 1, 4); d.year() == year && d.month() * 100 + d.day() <= 1230; d = d.addDays(1)) {
                if (d.dayOfWeek() > 5 || (d.dayOfWeek() == 5 && ++fridays % 10 == 0))
                    continue;
                const QByteArray ymd = d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
                for (int i = 0; i < kStocks; ++i) {
                    const QByteArray code = MarketGen::stockCode(i).toLatin1();
                    const QByteArray name = QStringLiteral("銘柄%1").arg(MarketGen::stockCode(i)).toUtf8();
                    const int price = 100 + (i * 37 + d.dayOfYear() * 11) % 9000;
                    sqlite3_bind_text(insert, 1, ymd.constData(), int(ymd.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(insert, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int(insert, 4, price);
                    sqlite3_bind_int(insert, 5, price + 7);
                    sqlite3_bind_int(insert, 6, price - 5);
                    sqlite3_bind_int(insert, 7, price + (i + d.day()) % 9 - 4);
                    sqlite3_bind_int(insert, 8, 1000 * ((i + d.day()) % 500));
                    if (sqlite3_step(insert) != SQLITE_DONE) {
                        std::fprintf(stderr, "market: %s\n", sqlite3_errmsg(h));
                        return false;
                    }
                    sqlite3_reset(insert);
                }
            }
            exec(h, "COMMIT");
        }
    }
    Database::close(conn);
    return true;
}


} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    Clock::setFixed(QDateTime(QDate(kLastYear, 12, 31), QTime(18, 0)));
    const QString market = argc > 1 ? QString::fromLocal8Bit(argv[1]) : work.filePath(QStringLiteral("kabu.mdb"));
    QElapsedTimer gen;
    gen.start();
    if (argc > 1 && QFile::exists(market))
        std::printf("(market file kept from before)\n");
    else if (!makeMarket(market))
        return 1;
    else
        std::printf("(synthetic market of %d stocks over %d to %d made in %.1f s)\n", kStocks, kFirstYear, kLastYear,
                    gen.elapsed() / 1000.0);
    QString error;
    // The start-up upkeep makes the weekly table.
    if (!KabuDatabase::open(market, &error) || !KabuDatabase::upkeep(KabuDB(), Clock::today(), &error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 1;
    }
    sqlite3 *h = handle(KabuDB());
    qint64 daily = 0;
    for (int year = kFirstYear; year <= kLastYear; ++year)
        daily += Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(Tables::priceListName(year)))
                     .toLongLong();

    {
        WeekBuilder builder(KabuDB());
        builder.StartYmd = WeekBuilder::GetWeekStart(QDate(kFirstYear, 1, 1));
        builder.EndYmd = QDate(kLastYear, 12, 31);
        const QByteArray from = builder.StartYmd.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        const QByteArray to = builder.EndYmd.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        int fromNone = 0, again = 0;
        const Piece first = [&] {
            exec(h, "DELETE FROM PRICE_LIST_WEEK");
            const qint64 ns = timeNs([&] { builder.Set_MaxMin(); });
            fromNone = builder.barsWritten();
            return ns;
        };
        const Piece second = [&] {
            const qint64 ns = timeNs([&] { builder.Set_MaxMin(); });
            again = builder.barsWritten();
            return ns;
        };
        const Piece floor = [&] {
            exec(h, "DELETE FROM PRICE_LIST_WEEK");
            return timeNs([&] {
                exec(h, "BEGIN");
                for (int year = kFirstYear; year <= kLastYear; ++year)
                    weekBarsOneRead(h, Tables::priceListName(year).toUtf8(), from.constData(), to.constData());
                exec(h, "COMMIT");
            });
        };
        const QList<double> m = medians({first, second, floor}, 3);
        std::printf("(%lld daily rows; %d weekly bars from none, %d built again)\n", daily, fromNone, again);
        print("10 years of weekly bars from none vs one read", m[0], m[2], 1.5);
        print("the same 10 years again vs one read", m[1], m[2], 1.5);
        std::printf("(second run / first run: %.2f)\n", m[0] > 0 ? m[1] / m[0] : 0);

        // The second run table by table, as information: each year's table
        // reads its daily rows and that year's stored bars, so no year waits
        // on the others' bars before its walk begins.
        first();
        QList<double> years;
        QStringList shown;
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            const QString table = Tables::priceListName(year);
            years << medians({[&] { return timeNs([&] { builder.GetScode(table); }); }}, 3).first();
            shown << QStringLiteral("%1 %2").arg(year).arg(years.last(), 0, 'f', 0);
        }
        const auto [least, most] = std::minmax_element(years.cbegin(), years.cend());
        std::printf("(the second run's years, ms: %s; slowest / quickest %.2f)\n", qPrintable(shown.join(", ")),
                    *least > 0 ? *most / *least : 0);

        // The file ends with the builder's own bars: from none, then again.
        first();
        second();
    }
    KabuDatabase::close();
    return 0;
}
