// One market day of 4,000 stocks through the closing-price import, from a
// local server: the publisher route (50 list pages of 80 rows, Shift-JIS) and
// the portal route (batch quote pages of 31 stocks, EUC-JP, then the copy into
// the year's table). Prints pages/s and rows/s, and the time the storing takes
// beyond the downloads; the storing of the publisher's rows beside its floor.
#include "benchratio.h"
#include "clock.h"
#include "clslist.h"
#include "codepage932.h"
#include "database.h"
#include "importpage.h"
#include "itemreader.h"
#include "kabudb.h"
#include "marketgen.h"
#include "netfetch.h"
#include "pagetext.h"
#include "portalserver.h"
#include "pricelistupdate.h"
#include "settingsvalues.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <sqlite3.h>

using namespace BenchRatio;
using namespace PriceListUpdate;

namespace {

// The publisher pages hold 4000 / 50 = 80 rows each. The portal's 31-stock batches come to 129
// full pages plus a last page of one stock.
constexpr int kStocks = 4000;

// Every number in the row comes from price, so each stock's row differs. For example, price 137
// gives 134, 141, 131, 137, +1 (137 % 17), 274 and 68.
QString listRow(const QString &code, int price)
{
    return QStringLiteral("<TR>\r\n<TD align=\"right\"><A href=\"/c?%1\">%1</A></TD><TD>銘柄 %1</TD><TD>50</TD>"
                          "<TD>%2</TD><TD>%3</TD><TD>%4</TD><TD>%5</TD><TD>↑</TD><TD>+%6</TD><TD>%7</TD><TD></TD>"
                          "<TD>%8</TD><TD>03/01</TD><TD>%9</TD><TD>04/28</TD>\r\n</TR>\r\n")
        .arg(code)
        .arg(price - 3)
        .arg(price + 4)
        .arg(price - 6)
        .arg(price)
        .arg(price % 17)
        .arg(withSeparators(qint64(price) * 311))
        .arg(price * 2)
        .arg(price / 2);
}

// std::exit ends the run at once with status 1, after the message goes to stderr.
void fail(const QString &what)
{
    std::fprintf(stderr, "bench_closingimport: %s\n", qPrintable(what));
    std::exit(1);
}

// Turns the nanosecond counts from QElapsedTimer into seconds for the printed rates.
double secs(qint64 ns)
{
    return double(ns) / 1e9;
}

} // namespace

// Runs two routes over one market and one local server. Both share the download lambda and its
// counters, and each route resets those counters before its import starts.
int main(int argc, char **argv)
{
    // The import runs in the program's widget application; here it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The clock is fixed at 18:00 on the 30th, and the generated market ends on the 29th. The
    // 30th's rows therefore exist only after an import has stored them.
    const QDate today(2003, 12, 30);
    Clock::setFixed(QDateTime(today, QTime(18, 0)));
    Timeout = 30;
    DBuff = 30;
    DaySite = 0;

    PortalServer server;
    // Must be set before any address is built: the portal addresses at the serve call below are
    // cut by the length of this base URL.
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

    // ---- Publisher route: Tokyo's 50 list pages, 80 stocks each.
    clsList list;
    const QStringList pages = list.pageList();
    int stock = 0;
    qint64 listBytes = 0;
    // stock runs on across pages, so codes 0 to 3999 each appear once. If fewer than 50 pages are
    // not "Nothing", the row check after Import_Stock fails.
    for (const QString &page : pages) {
        if (page == QLatin1String("Nothing"))
            continue;
        QString html = QStringLiteral("<HTML><BODY>\r\n<TABLE border=\"1\">\r\n<TR><TH>コード</TH><TH>銘柄名</TH></TR>\r\n");
        // Prices follow 100 + (stock * 37) % 9000, so stock 1 gets 137 and stock 243 gets 100 +
        // 8991 = 9091.
        for (int r = 0; r < kStocks / 50; ++r, ++stock)
            html += listRow(MarketGen::stockCode(stock), 100 + (stock * 37) % 9000);
        html += QStringLiteral("</TABLE>\r\n</BODY></HTML>\r\n");
        const QByteArray bytes = CodePage932::encode(html);
        listBytes += bytes.size();
        server.serve(QStringLiteral("/cgi-bin/stock/board.cgi?sj_code=11&type=%1&page=").arg(page), bytes);
    }
    NetFetch fetch;
    fetch.setRequestTimeout(Timeout);
    qint64 downloadNs = 0;
    int requests = 0;
    // The download alone, then the page read back item by item as the import reads it.
    const auto download = [&](const QString &address, bool *ok) {
        QElapsedTimer d;
        d.start();
        const NetFetch::Result r = fetch.get(address);
        downloadNs += d.nsecsElapsed();
        ++requests;
        if (ok)
            *ok = r.ok();
        return r.ok() ? ItemReader::joined(CodePage932::decode(r.body)) : QString();
    };
    list.fetchPage = download;
    QElapsedTimer t;
    t.start();
    // INDEX is the last row's index, so 4,000 rows read leave it at 3999.
    if (!list.Import_Stock() || list.INDEX + 1 != kStocks)
        fail(QStringLiteral("publisher pages read %1 rows").arg(list.INDEX + 1));
    const qint64 fetchNs = t.nsecsElapsed();
    ListSaveResult saved;
    // Cleared before every store so that each run inserts the day's rows into an empty day.
    const char *const dayRows = "DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-12-30'";
    sqlite3 *h = handle(KabuDB());
    exec(h, dayRows);
    // An untimed store first: it checks the count and leaves the rows that the floor will replay.
    saved = SaveListData(KabuDB(), list, QStringLiteral("1"), today);
    if (saved.stored != kStocks)
        fail(QStringLiteral("publisher rows stored: %1").arg(saved.stored));
    // The floor inserts the very rows the import stored.
    QList<QVariantList> stored;
    {
        // All 18 columns come back with their stored types, so the floor binds the same integers,
        // reals, texts and nulls.
        Database::Statement q(KabuDB(), QStringLiteral("SELECT YMD, Scode, Name, Market, GyouID, Gakumen, Stt, Hi, Low, "
                                                       "\"End\", Yes, Stock, Kenri, Yhi, Yhmd, Yli, Ylmd, Ritu FROM "
                                                       "PRICE_LIST2003 WHERE YMD = '2003-12-30'"));
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < 18; ++c)
                row << q.value(c);
            stored << row;
        }
    }
    compare(
        "store 4,000 closing rows",
        [&] {
            exec(h, dayRows);
            return timeNs([&] { saved = SaveListData(KabuDB(), list, QStringLiteral("1"), today); });
        },
        [&] {
            exec(h, dayRows);
            return timeNs([&] {
                // One transaction and one prepared statement, reset after each row, is the least
                // work that stores these rows.
                exec(h, "BEGIN");
                {
                    Stmt insert(h, "INSERT INTO PRICE_LIST2003 (YMD, Scode, Name, Market, GyouID, Gakumen, Stt, Hi, Low, "
                                   "\"End\", Yes, Stock, Kenri, Yhi, Yhmd, Yli, Ylmd, Ritu) "
                                   "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
                    for (const QVariantList &row : stored) {
                        for (int c = 0; c < 18; ++c) {
                            const QVariant &v = row[c];
                            if (v.isNull()) {
                                sqlite3_bind_null(insert, c + 1);
                            } else if (v.typeId() == QMetaType::LongLong) {
                                sqlite3_bind_int64(insert, c + 1, v.toLongLong());
                            } else if (v.typeId() == QMetaType::Double) {
                                sqlite3_bind_double(insert, c + 1, v.toDouble());
                            } else {
                                // t is destroyed at the end of each pass. SQLITE_TRANSIENT makes
                                // SQLite copy the text before that happens.
                                const QByteArray t = v.toString().toUtf8();
                                sqlite3_bind_text(insert, c + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                            }
                        }
                        sqlite3_step(insert);
                        sqlite3_reset(insert);
                    }
                }
                exec(h, "COMMIT");
            });
        },
        1.5);
    // saved now holds the last timed run, which must have stored every row too.
    if (saved.stored != kStocks)
        fail(QStringLiteral("publisher rows stored: %1").arg(saved.stored));
    std::printf("publisher route: %d list pages (%.1f KB each), %d rows\n", requests,
                listBytes / 1024.0 / requests, kStocks);
    // The pages/s figure divides by fetchNs, which includes the downloads.
    std::printf("  download %.3f s, read and parse %.3f s: %.1f pages/s\n", secs(downloadNs),
                secs(fetchNs - downloadNs), requests / secs(fetchNs));

    // ---- Portal route: every stock of the register in batches of DBuff + 1.
    QStringList codes;
    for (int i = 0; i < kStocks; ++i)
        codes << MarketGen::stockCode(i);
    // The served addresses are built from sorted slices of DBuff + 1 codes. The import finds them
    // only if it asks for the same slices.
    codes.sort();
    qint64 batchBytes = 0;
    for (int first = 0; first < kStocks; first += DBuff + 1) {
        const QStringList batch = codes.mid(first, DBuff + 1);
        QString html = QStringLiteral("<html>\n<body>\n<table>\n");
        // Blocks are written last to first, so the page order does not match the batch order.
        for (qsizetype k = batch.size() - 1; k >= 0; --k) // blocks in reverse order
            html += yahooBatchBlock(batch.at(k), QStringLiteral("15:00"), 100 + (first + int(k)) % 9000);
        const QByteArray bytes = eucJp(html + QStringLiteral("</table>\n</body>\n</html>\n"));
        batchBytes += bytes.size();
        // batchAddress gives a full address; the server is keyed by the part after the base URL.
        server.serve(PortalImport::batchAddress(PortalImport::Yahoo, batch).mid(server.baseUrl().size()), bytes);
    }
    server.serve(QStringLiteral("/q?s=&d=3m"), QByteArray("<html></html>"));
    // Drops the latest quotes and the day's rows left by the publisher route, so the portal route
    // starts from none.
    Database::exec(KabuDB(), QStringLiteral("DELETE FROM ZARABA_NEW"));
    Database::exec(KabuDB(), QStringLiteral("DELETE FROM PRICE_LIST2003 WHERE YMD = '2003-12-30'"));
    PortalImport portal;
    portal.registrationDate = today;
    portal.site = [] { return PortalImport::Yahoo; };
    // The lambda's counters start again, so requests and downloadNs count only portal pages.
    downloadNs = 0;
    requests = 0;
    portal.fetchPage = download;
    // The register counts one above the stocks, and the message takes that one off again.
    if (!portal.LoadStockList(KabuDB()) || portal.stockCount != kStocks + 1)
        fail(QStringLiteral("register of %1").arg(portal.stockCount - 1));
    t.restart();
    portal.UpdateAll(KabuDB());
    const qint64 updateNs = t.nsecsElapsed();
    t.restart();
    QString summary;
    if (!portal.CopyPriceList(KabuDB(), today, &summary))
        fail(QStringLiteral("copy failed"));
    const qint64 copyNs = t.nsecsElapsed();
    // Counted from the table rather than assumed, so the rates below use the rows the copy really
    // stored.
    const int copied = Database::scalar(KabuDB(), QStringLiteral("SELECT COUNT(*) FROM PRICE_LIST2003 WHERE YMD = '2003-12-30'")).toInt();
    // The copy again over the same latest quotes, beside its floor: the same
    // eight market queries read to their ends and the very rows the copy
    // stored inserted, in one transaction.
    const TableRows copiedRows(h, "PRICE_LIST2003", "YMD = '2003-12-30'");
    // Held in a QByteArray so that the name's constData stays valid for the whole compare.
    const QByteArray copyPath = QStringLiteral("copy %1 latest quotes into the year's table").arg(copied).toUtf8();
    compare(
        copyPath.constData(),
        [&] {
            exec(h, dayRows);
            return timeNs([&] {
                if (!portal.CopyPriceList(KabuDB(), today, &summary))
                    fail(QStringLiteral("copy failed"));
            });
        },
        [&] {
            exec(h, dayRows);
            return timeNs([&] {
                // BEGIN IMMEDIATE takes the write lock before the reads, as a transaction that
                // ends in inserts needs.
                exec(h, "BEGIN IMMEDIATE");
                for (const char *condition : {"ONE=1 AND TOKYO=1", "TWO=1 AND TOKYO=1", "ONE=1 AND TOKYO=0 AND OSAKA=1",
                                              "TWO=1 AND TOKYO=0 AND OSAKA=1",
                                              "ONE=1 AND TOKYO=0 AND OSAKA=0 AND NAGOYA=1",
                                              "TWO=1 AND TOKYO=0 AND OSAKA=0 AND NAGOYA=1", "NEWTWO=1 AND OSAKA=1",
                                              "TENTO=1"}) {
                    const QByteArray sql =
                        QByteArray("SELECT ZARABA_NEW.SCODE, ZARABA_NEW.\"TIME\", ZARABA_NEW.\"DATE\", ZARABA_NEW.E_PRICE, "
                                   "ZARABA_NEW.\"YES\", ZARABA_NEW.STOCK, ZARABA_NEW.STT, ZARABA_NEW.HI, ZARABA_NEW.LOW, "
                                   "ZARABA_NEW.RITU, Company.Name, Company.GyouID FROM Company INNER JOIN ZARABA_NEW "
                                   "ON Company.SCODE = ZARABA_NEW.SCODE WHERE ")
                        + condition + " ORDER BY ZARABA_NEW.SCODE";
                    Stmt read(h, sql.constData());
                    // Asking each column as text makes SQLite produce every value, so the reads
                    // are not cut short.
                    while (sqlite3_step(read) == SQLITE_ROW)
                        for (int c = 0; c < 12; ++c)
                            sqlite3_column_text(read, c);
                }
                copiedRows.insert(h);
                exec(h, "COMMIT");
            });
        },
        1.5);
    std::printf("portal route: %d batch pages (%.1f KB each), %d stocks\n", requests, batchBytes / 1024.0 / requests,
                kStocks);
    // Quotes/s uses the time beyond the downloads, while pages/s uses the whole update time.
    std::printf("  download %.3f s; read, parse and store the quotes %.3f s: %.1f pages/s, %.0f quotes/s\n",
                secs(downloadNs), secs(updateNs - downloadNs), requests / secs(updateNs),
                kStocks / secs(updateNs - downloadNs));
    std::printf("  copying %d rows into the year's table: %.3f s, %.0f rows/s\n", copied, secs(copyNs),
                copied / secs(copyNs));
    // The import's own time: the update minus its downloads, plus the copy.
    std::printf("  storing beyond the download: %.3f s\n", secs(updateNs - downloadNs + copyNs));
    // The database is closed before dir is destroyed and removes the file.
    KabuDatabase::close();
    return 0;
}
