// A full update of the day-trade monitor over a synthetic market of 4,000
// listed stocks (40 of them tracked) from a local portal: batch quote pages of
// DBuff + 1 = 31 stocks (EUC-JP, blocks in reverse order), every quote stored
// as a snapshot and latest quote, the tracked rows refreshed and the three
// rankings rebuilt, all through the monitor window itself (offscreen).
// Its floor is the same pages fetched and decoded, the same snapshot, latest
// quote and fundamentals rows inserted through SQLite a page's quotes to a
// commit, and the first rows of the three ranking statements read.
#include "batchupdate.h"
#include "benchratio.h"
#include "clock.h"
#include "database.h"
#include "frmdaytrade2.h"
#include "kabudb.h"
#include "marketgen.h"
#include "monitorrows.h"
#include "pagetext.h"
#include "portalserver.h"
#include "settingsvalues.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdio>
#include <sqlite3.h>

using namespace BenchRatio;
using namespace MonitorRows;

namespace {

constexpr int kStocks = 4000;

void fail(const QString &what)
{
    std::fprintf(stderr, "bench_daytrade: %s\n", qPrintable(what));
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kabrelo"));
    const QDate today(2003, 12, 30);
    Clock::setFixed(QDateTime(today, QTime(10, 20)));
    Timeout = 30;
    DBuff = 30;
    DaySite = 0;
    DUp = DDown = DStock = 100;
    DayTail = 0xC0E0FF;

    PortalServer server;
    qputenv("KABRELO_NET_BASE", server.baseUrl().toLatin1());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kabu.mdb"));
    MarketSpec spec;
    spec.stocks = kStocks;
    spec.lastDay = QDate(2003, 12, 29);
    spec.staleZarabaRows = 0;
    spec.today = today;
    QString error;
    if (!MarketGen::makeAndOpen(file, spec, &error))
        fail(error.isEmpty() ? QStringLiteral("no market") : error);

    QStringList codes;
    for (int i = 0; i < kStocks; ++i)
        codes << MarketGen::stockCode(i);
    codes.sort();
    qint64 bytes = 0;
    int pages = 0;
    QStringList addresses;
    for (int first = 0; first < kStocks; first += DBuff + 1) {
        const QStringList batch = codes.mid(first, DBuff + 1);
        QString html = QStringLiteral("<html>\n<body>\n<table>\n");
        for (qsizetype k = batch.size() - 1; k >= 0; --k)
            html += yahooBatchBlock(batch.at(k), QStringLiteral("10:15"), 100 + (first * 7 + int(k) * 13) % 9000);
        const QByteArray page = eucJp(html + QStringLiteral("</table>\n</body>\n</html>\n"));
        bytes += page.size();
        ++pages;
        const QString address = DayTradeBatch::batchAddress(DayTradeBatch::DefaultPortal, batch);
        server.serve(address.mid(server.baseUrl().size()), page);
        addresses << address;
    }
    server.serve(QStringLiteral("/q?s=&d=3m"), QByteArray("<html></html>"));

    frmDayTrade2 *monitor = frmDayTrade2::open();
    if (monitor->Batch.N() != kStocks)
        fail(QStringLiteral("list of %1").arg(monitor->Batch.N()));
    QAction *update = monitor->Toolbar1->findChild<QAction *>(QStringLiteral("Update"));
    sqlite3 *h = handle(KabuDB());
    // Both start from a day with no quotes stored yet.
    const auto figure = [&] {
        QuoteRows::newDay(h);
        server.clearLog();
        return timeNs([&] { update->trigger(); });
    };
    figure();
    std::printf("%d stocks, %lld requests (%.1f KB a page); rankings %d/%d/%d rows\n", kStocks,
                static_cast<long long>(server.requests().size()), bytes / 1024.0 / pages,
                monitor->vewUp->topLevelItemCount(), monitor->vewDown->topLevelItemCount(),
                monitor->vewStock->topLevelItemCount());
    const QuoteRows stored(h);
    stored.describe();
    QList<QByteArray> rankings;
    for (Ranking which : {Ranking::Rise, Ranking::Fall, Ranking::Volume})
        rankings << rankingSql(which, QString()).toUtf8();
    // The monitor commits each page's quotes together and holds no
    // transaction while the next page is on its way; the floor commits a
    // page at a time too. One commit for the whole update is printed as
    // information.
    const auto floorWith = [&](int quotesPerCommit) {
        QuoteRows::newDay(h);
        return timeNs([&] {
            stored.floor(h, addresses, quotesPerCommit);
            for (int k = 0; k < rankings.size(); ++k) {
                const Stmt s(h, rankings[k].constData());
                for (int n = 0; n < (k == 0 ? DUp : k == 1 ? DDown : DStock) && sqlite3_step(s) == SQLITE_ROW; ++n) {
                }
            }
        });
    };
    const QList<double> m = medians({figure, [&] { return floorWith(DBuff + 1); }, [&] { return floorWith(0); }});
    print("day-trade monitor, full update", m[0], m[1], 1.5);
    std::printf("(against one commit for the whole update: floor %.2f ms, ratio %.2f)\n", m[2],
                m[2] > 0 ? m[0] / m[2] : 0);
    monitor->close();
    delete monitor;
    KabuDatabase::close();
    return 0;
}
