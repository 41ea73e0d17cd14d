// Reads a synthetic market of 4,000 stocks from batch quote pages of 31 stocks
// (EUC-JP, blocks out of request order) and stores every quote with
// Save_Zaraba, fundamentals included, on a copy of the delivered database in
// the build folder. Prints the time to decode, parse and store them all, once
// with every write committed on its own and once with a transaction around
// each batch page, as a batch loop may hold one.
#include "clock.h"
#include "clsyahoo.h"
#include "codepage932.h"
#include "kabudb.h"
#include "pagetext.h"
#include "savezaraba.h"
#include "vbruntime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kStocks = 4000;
constexpr int kPerPage = 31; // "DBuff" 30 + 1

QString block(const QString &code, int price, std::mt19937 &rng)
{
    std::uniform_int_distribution<int> move(-30, 30);
    const int prev = price + move(rng);
    const QString cells[][2] = {
        {QStringLiteral("取引値"), QStringLiteral("14:59<b>%1</b>").arg(withSeparators(price))},
        {QStringLiteral("前日終値"), withSeparators(prev)},
        {QStringLiteral("出来高"), withSeparators(qint64(price) * 37)},
        {QStringLiteral("始値"), withSeparators(prev + 2)},
        {QStringLiteral("高値"), withSeparators(qMax(price, prev) + 5)},
        {QStringLiteral("安値"), withSeparators(qMin(price, prev) - 5)},
        {QStringLiteral("買い気配"), withSeparators(price - 1) + (price % 7 == 0 ? QStringLiteral("(特別)") : QString())},
        {QStringLiteral("売り気配"), withSeparators(price + 1)},
        {QStringLiteral("発行済株式数"), QStringLiteral("123,456,789株")},
        {QStringLiteral("配当利回り"), QStringLiteral("1.25%")},
        {QStringLiteral("1株配当"), QStringLiteral("12.50円")},
        {QStringLiteral("株価収益率"), QStringLiteral("18.40倍")},
        {QStringLiteral("1株利益"), QStringLiteral("54.30円")},
        {QStringLiteral("純資産倍率"), QStringLiteral("1.20倍")},
        {QStringLiteral("1株株主資本"), QStringLiteral("830.10円")},
        {QStringLiteral("株主資本比率"), QStringLiteral("42.0%")},
        {QStringLiteral("株主資本利益率"), QStringLiteral("6.5%")},
        {QStringLiteral("総資産利益率"), QStringLiteral("2.7%")},
        {QStringLiteral("調整1株益"), QStringLiteral("54.3円")},
        {QStringLiteral("分割原資"), QStringLiteral("2,345百万円")},
        {QStringLiteral("株式額面"), QStringLiteral("50円")},
    };
    QString b = QStringLiteral("<tr><td nowrap colspan=6><b>銘柄%1</b> (東証: %1) <small><a href=\"/q?s=%1&amp;d=c\">"
                               "チャート</a></small></td></tr>\n<tr>\n")
                    .arg(code);
    int n = 0;
    for (const auto &cell : cells) {
        b += QStringLiteral("<td nowrap><small>%1</small><br>\n%2</td>\n").arg(cell[0], cell[1]);
        if (++n % 3 == 0)
            b += QStringLiteral("</tr><tr>\n");
    }
    return b + QStringLiteral("</tr>\n");
}

void fail(const char *what)
{
    std::fprintf(stderr, "bench_batchquotes: %s\n", what);
    std::exit(1);
}

struct Figures
{
    qint64 decodeNs = 0, parseNs = 0, storeNs = 0;
    int quotes = 0;
};

Figures run(const QList<QByteArray> &pages, const QStringList &codes, bool transactionPerPage)
{
    QHash<QString, qint32> indexOf;
    QList<StockValue> values;
    for (const QString &code : codes) {
        indexOf.insert(code, qint32(values.size()));
        StockValue v;
        v.SCode = code;
        values << v;
    }
    Figures f;
    clsYahoo yahoo;
    ZarabaWriter writer(KabuDB());
    QElapsedTimer t;
    for (const QByteArray &bytes : pages) {
        t.start();
        const QString page = CodePage932::decode(bytes);
        f.decodeNs += t.nsecsElapsed();
        if (transactionPerPage && !KabuWS().BeginTrans())
            fail("no transaction");
        qint32 point = 1;
        for (QString code = yahoo.GetScode(page, point).trimmed(); !code.isEmpty();
             code = yahoo.GetScode(page, point).trimmed()) {
            t.start();
            const auto it = indexOf.constFind(code);
            if (it == indexOf.constEnd())
                continue;
            qint32 prev = 0;
            float ritu = 0;
            ShihyouValue shihyou;
            if (!yahoo.SetStockValues(page, code, point, *it, values, prev, ritu, shihyou))
                fail("a block was not read whole");
            const StockValue &v = values[*it];
            const qint32 volume = Vb::CLng(v.Stock).value_or(0);
            f.parseNs += t.nsecsElapsed();
            t.start();
            if (!writer.Save_Zaraba(v.SCode, v.WebTime, prev, v.Price, v.YesPrice, volume, v.Stt, v.Hi, v.Low,
                             v.Kai, v.Yari, ritu, shihyou, 0))
                fail("a quote was not stored");
            f.storeNs += t.nsecsElapsed();
            ++f.quotes;
        }
        if (transactionPerPage) {
            t.start();
            if (!KabuWS().CommitTrans())
                fail("commit failed");
            f.storeNs += t.nsecsElapsed();
        }
    }
    return f;
}

void print(const char *title, const Figures &f)
{
    const double total = double(f.decodeNs + f.parseNs + f.storeNs) / 1e9;
    std::printf("%s\n  quotes stored: %d\n  decode %.3f s, parse %.3f s, store %.3f s\n  total %.3f s (%.1f us a quote)\n",
                title, f.quotes, f.decodeNs / 1e9, f.parseNs / 1e9, f.storeNs / 1e9, total,
                total * 1e6 / qMax(1, f.quotes));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Clock::setFixed(QDateTime(QDate(2003, 3, 5), QTime(14, 59)));

    // The market and its batch pages, blocks shuffled within each page.
    std::mt19937 rng(20030305);
    std::uniform_int_distribution<int> priceOf(80, 90000);
    QStringList codes;
    for (int i = 0; i < kStocks; ++i)
        codes << QString::number(1300 + i);
    QList<QByteArray> pages;
    qint64 pageBytes = 0;
    for (int first = 0; first < kStocks; first += kPerPage) {
        QStringList batch = codes.mid(first, kPerPage);
        std::shuffle(batch.begin(), batch.end(), rng);
        QString html = QStringLiteral("<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                      "charset=EUC-JP\">\n</head>\n<body>\n<table>\n");
        for (const QString &code : batch)
            html += block(code, priceOf(rng), rng);
        html += QStringLiteral("</table>\n</body>\n</html>\n");
        pages << eucJp(html);
        pageBytes += pages.last().size();
    }
    std::printf("%d stocks, %lld batch pages of up to %d stocks, %.1f KB a page\n", kStocks,
                static_cast<long long>(pages.size()), kPerPage, pageBytes / 1024.0 / pages.size());

    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/bench-XXXXXX"));
    for (const bool perPage : {false, true}) {
        const QString file = dir.filePath(perPage ? QStringLiteral("kabu-tx.mdb") : QStringLiteral("kabu.mdb"));
        if (!QFile::copy(QStringLiteral(KABRELO_DELIVERED_DB), file))
            fail("cannot copy the delivered database");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QString error;
        if (!KabuDatabase::open(file, &error) || !KabuDatabase::upkeep(KabuDB(), QDate(2003, 3, 5), &error))
            fail(qPrintable(error));
        const Figures f = run(pages, codes, perPage);
        print(perPage ? "one transaction per batch page:" : "every write committed on its own:", f);
        KabuDatabase::close();
    }
    return 0;
}
