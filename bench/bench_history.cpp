// Price history figures on a synthetic market of 4,000 stocks: importing a
// day file of 4,000 rows, building a year of weekly bars from about a million
// daily rows, and opening the price list of one day.
#include "clock.h"
#include "csvimport.h"
#include "database.h"
#include "frmpricelist.h"
#include "kabudb.h"
#include "marketgen.h"
#include "pricecsv.h"
#include "pricegrid.h"
#include "tables.h"
#include "weekbuilder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void figure(const char *what, qint64 ms, const char *target)
{
    std::printf("%-52s %8.3f s   (target %s)\n", what, ms / 1000.0, target);
    std::fflush(stdout);
}

bool freshCopy(const QString &path)
{
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(KABRELO_DELIVERED_DB), path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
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
            CsvImport import(conn, {});
            QElapsedTimer t;
            t.start();
            import.ImportFolder(folder);
            const qint64 ms = t.elapsed();
            if (import.storedRows() != 4000)
                std::fprintf(stderr, "imported %d rows\n", import.storedRows());
            figure("import a day file of 4,000 rows", ms, "< 0.3 s");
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
    const qint64 daily = Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003")).toLongLong();
    {
        // From an empty weekly table every time.
        Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST_WEEK"));
        WeekBuilder builder(KabuDB());
        builder.StartYmd = WeekBuilder::GetWeekStart(QDate(2003, 1, 1));
        builder.EndYmd = QDate(2003, 12, 31);
        QElapsedTimer t;
        t.start();
        builder.Set_MaxMin();
        const qint64 ms = t.elapsed();
        std::printf("(%lld daily rows, %d weekly bars written)\n", daily, builder.barsWritten());
        figure("build a year of weekly bars, 4,000 stocks", ms, "< 5 s");
        t.restart();
        builder.Set_MaxMin();
        figure("the same run again (complete weeks kept)", t.elapsed(), "-");
    }

    // 3. The price list of one day (the newest, 4,000 rows).
    {
        QElapsedTimer t;
        t.start();
        frmPriceList *list = frmPriceList::open();
        const qint64 ms = t.elapsed();
        std::printf("(%d rows listed)\n", list->fgrPriceList->Rows() - 1);
        figure("open the price list of one day", ms, "< 0.3 s");
        t.restart();
        list->SortStock();
        figure("sort it by volume", t.elapsed(), "-");
        list->close();
    }
    KabuDatabase::close();
    return 0;
}
