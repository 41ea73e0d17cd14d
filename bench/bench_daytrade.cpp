// A full update of the day-trade monitor over a synthetic market of 4,000
// listed stocks (40 of them tracked) from a local portal: batch quote pages of
// DBuff + 1 = 31 stocks (EUC-JP, blocks in reverse order), every quote stored
// as a snapshot and latest quote, the tracked rows refreshed and the three
// rankings rebuilt, all through the monitor window itself (offscreen).
#include "batchupdate.h"
#include "clock.h"
#include "database.h"
#include "frmdaytrade2.h"
#include "kabudb.h"
#include "marketgen.h"
#include "pagetext.h"
#include "portalserver.h"
#include "settingsvalues.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdio>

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
    for (int first = 0; first < kStocks; first += DBuff + 1) {
        const QStringList batch = codes.mid(first, DBuff + 1);
        QString html = QStringLiteral("<html>\n<body>\n<table>\n");
        for (qsizetype k = batch.size() - 1; k >= 0; --k)
            html += yahooBatchBlock(batch.at(k), QStringLiteral("10:15"), 100 + (first * 7 + int(k) * 13) % 9000);
        const QByteArray page = eucJp(html + QStringLiteral("</table>\n</body>\n</html>\n"));
        bytes += page.size();
        ++pages;
        server.serve(DayTradeBatch::batchAddress(DayTradeBatch::DefaultPortal, batch).mid(server.baseUrl().size()), page);
    }
    server.serve(QStringLiteral("/q?s=&d=3m"), QByteArray("<html></html>"));

    frmDayTrade2 *monitor = frmDayTrade2::open();
    if (monitor->Batch.N() != kStocks)
        fail(QStringLiteral("list of %1").arg(monitor->Batch.N()));
    QAction *update = monitor->Toolbar1->findChild<QAction *>(QStringLiteral("Update"));
    for (int run = 1; run <= 2; ++run) {
        server.clearLog();
        QElapsedTimer t;
        t.start();
        update->trigger();
        const qint64 ns = t.nsecsElapsed();
        const int stored = Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM ZARABA")).toInt();
        std::printf("run %d: %d stocks, %lld requests (%.1f KB a page), %.3f s; snapshots stored so far %d; "
                    "rankings %d/%d/%d rows\n",
                    run, kStocks, static_cast<long long>(server.requests().size()), bytes / 1024.0 / pages, ns / 1e9,
                    stored, monitor->vewUp->topLevelItemCount(), monitor->vewDown->topLevelItemCount(),
                    monitor->vewStock->topLevelItemCount());
    }
    monitor->close();
    delete monitor;
    KabuDatabase::close();
    return 0;
}
