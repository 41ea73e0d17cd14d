// Reads a synthetic market of 4,000 stocks from batch quote pages of 31 stocks
// (EUC-JP, blocks out of request order) and stores every quote with
// Save_Zaraba, fundamentals included, on a copy of the delivered database in
// a temporary folder: with a transaction around each batch page, as a batch
// loop holds one, and with every write committed on its own. Each store is
// set beside its floor, the same rows inserted through SQLite directly (the
// latest quote and the fundamentals each added only where the stock has no
// row yet, as on any day they must be: a lookup by code, then the insert).
#include "benchratio.h"
#include "clock.h"
#include "clsyahoo.h"
#include "codepage932.h"
#include "database.h"
#include "kabudb.h"
#include "pagetext.h"
#include "savezaraba.h"
#include "storagetypes.h"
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
#include <sqlite3.h>

using namespace BenchRatio;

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

// One quote as the page gave it, ready for Save_Zaraba.
struct Quote
{
    StockValue v;
    qint32 prev = 0;
    float ritu = 0;
    ShihyouValue shihyou;
    qint32 volume = 0;
};

// A value as SQLite binds it, converted before the floor's clock runs.
struct Bound
{
    int type = SQLITE_NULL;
    qint64 i = 0;
    double d = 0;
    QByteArray t;
};

Bound bound(const QVariant &v)
{
    Bound b;
    if (v.isNull())
        return b;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        b.type = SQLITE_FLOAT;
        b.d = v.toDouble();
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        b.type = SQLITE_INTEGER;
        b.i = v.toLongLong();
        break;
    default:
        b.type = SQLITE_TEXT;
        b.t = v.toString().toUtf8();
    }
    return b;
}

void bind(sqlite3_stmt *s, const QList<Bound> &values)
{
    for (int k = 0; k < values.size(); ++k) {
        const Bound &b = values[k];
        if (b.type == SQLITE_INTEGER)
            sqlite3_bind_int64(s, k + 1, b.i);
        else if (b.type == SQLITE_FLOAT)
            sqlite3_bind_double(s, k + 1, b.d);
        else if (b.type == SQLITE_TEXT)
            sqlite3_bind_text(s, k + 1, b.t.constData(), int(b.t.size()), SQLITE_STATIC);
        else
            sqlite3_bind_null(s, k + 1);
    }
    sqlite3_step(s);
    sqlite3_reset(s);
}

// The three rows a quote leaves on a new day: its snapshot, its latest quote
// and its fundamentals.
struct FloorRows
{
    QList<Bound> snapshot, latest, fundamentals;
};

FloorRows floorRows(const Quote &q)
{
    const StockValue &v = q.v;
    const QString now = Clock::now().toString(QStringLiteral("HH:mm"));
    const QVariant today = Storage::fromDate(Clock::today());
    auto text = [](const QString &t) { return t.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(t); };
    const QVariantList common{now,     text(v.WebTime.trimmed()), q.prev, v.Price, Storage::fromCurrency(Currency()),
                              today,   v.YesPrice, Storage::fromCurrency(Currency::fromDouble(q.volume)), v.Stt, v.Hi,
                              v.Low,   text(v.Kai), text(v.Yari), Storage::fromSingle(q.ritu)};
    FloorRows r;
    r.snapshot << bound(v.SCode);
    for (const QVariant &x : common)
        r.snapshot << bound(x);
    for (const QVariant &x : common)
        r.latest << bound(x);
    r.latest << bound(v.SCode);
    const ShihyouValue &f = q.shihyou;
    for (const QVariant &x : QVariantList{f.AEPS, f.BPS, Storage::fromSingle(f.EPS), f.GAK, Storage::fromSingle(f.HAI),
                                          Storage::fromSingle(f.HPP), f.HPY, Storage::fromSingle(f.PBR),
                                          Storage::fromSingle(f.PER), Storage::fromSingle(f.ROA),
                                          Storage::fromSingle(f.ROE), Storage::fromCurrency(f.SEPS),
                                          Storage::fromCurrency(f.STOCKS), Storage::fromCurrency(f.TOTAL_PRICE),
                                          Storage::fromSingle(f.YRO), today, v.SCode})
        r.fundamentals << bound(x);
    return r;
}

// Decodes and reads every page once; prints the time it takes.
QList<QList<Quote>> readPages(const QList<QByteArray> &pages, const QStringList &codes)
{
    QHash<QString, qint32> indexOf;
    QList<StockValue> values;
    for (const QString &code : codes) {
        indexOf.insert(code, qint32(values.size()));
        StockValue v;
        v.SCode = code;
        values << v;
    }
    clsYahoo yahoo;
    QList<QList<Quote>> out;
    qint64 decodeNs = 0, parseNs = 0;
    QElapsedTimer t;
    for (const QByteArray &bytes : pages) {
        t.start();
        const QString page = CodePage932::decode(bytes);
        decodeNs += t.nsecsElapsed();
        t.start();
        QList<Quote> quotes;
        qint32 point = 1;
        for (QString code = yahoo.GetScode(page, point).trimmed(); !code.isEmpty();
             code = yahoo.GetScode(page, point).trimmed()) {
            const auto it = indexOf.constFind(code);
            if (it == indexOf.constEnd())
                continue;
            Quote q;
            if (!yahoo.SetStockValues(page, code, point, *it, values, q.prev, q.ritu, q.shihyou))
                fail("a block was not read whole");
            q.v = values[*it];
            q.volume = Vb::CLng(q.v.Stock).value_or(0);
            quotes << q;
        }
        parseNs += t.nsecsElapsed();
        out << quotes;
    }
    std::printf("(decode %.1f ms, parse %.1f ms)\n", decodeNs / 1e6, parseNs / 1e6);
    return out;
}

// Every quote stored with Save_Zaraba on a new day (the intraday and
// fundamentals tables empty).
qint64 storeFigure(const QList<QList<Quote>> &pages, bool transactionPerPage)
{
    Database::exec(KabuDB(), QStringLiteral("DELETE FROM ZARABA"));
    Database::exec(KabuDB(), QStringLiteral("DELETE FROM ZARABA_NEW"));
    Database::exec(KabuDB(), QStringLiteral("DELETE FROM SHIHYOU"));
    ZarabaWriter writer(KabuDB());
    return timeNs([&] {
        for (const QList<Quote> &quotes : pages) {
            if (transactionPerPage && !KabuWS().BeginTrans())
                fail("no transaction");
            for (const Quote &q : quotes) {
                const StockValue &v = q.v;
                if (!writer.Save_Zaraba(v.SCode, v.WebTime, q.prev, v.Price, v.YesPrice, q.volume, v.Stt, v.Hi, v.Low,
                                        v.Kai, v.Yari, q.ritu, q.shihyou, 0))
                    fail("a quote was not stored");
            }
            if (transactionPerPage && !KabuWS().CommitTrans())
                fail("commit failed");
        }
    });
}

qint64 storeFloor(const QList<QList<FloorRows>> &pages, bool transactionPerPage)
{
    sqlite3 *h = handle(KabuDB());
    exec(h, "DELETE FROM ZARABA");
    exec(h, "DELETE FROM ZARABA_NEW");
    exec(h, "DELETE FROM SHIHYOU");
    Stmt snapshot(h, "INSERT INTO ZARABA (SCODE, \"TIME\", WEB_TIME, S_PRICE, E_PRICE, MAKE_STOCK, \"DATE\", YES, STOCK, "
                     "STT, HI, LOW, KAI, YARI, RITU) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // A stock keeps one latest quote and one row of fundamentals, and neither
    // table has a unique key on the code: the same rows on any day need the
    // look for the stock's row, here in its least form, a lookup by code and
    // a plain insert where there is none.
    Stmt findLatest(h, "SELECT 1 FROM ZARABA_NEW WHERE SCODE=? LIMIT 1");
    Stmt latest(h, "INSERT INTO ZARABA_NEW (\"TIME\", WEB_TIME, S_PRICE, E_PRICE, MAKE_STOCK, \"DATE\", YES, STOCK, STT, "
                   "HI, LOW, KAI, YARI, RITU, SCODE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt findFundamentals(h, "SELECT 1 FROM SHIHYOU WHERE SCODE=? LIMIT 1");
    Stmt fundamentals(h, "INSERT INTO SHIHYOU (AEPS, BPS, EPS, GAK, HAI, HPP, HPY, PBR, PER, ROA, ROE, SEPS, STOCKS, "
                         "TOTAL_PRICE, YRO, \"UPDATE\", SCODE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Whether the table has no row of the code (the last value bound).
    const auto absent = [](sqlite3_stmt *find, const QList<Bound> &values) {
        const Bound &code = values.last();
        sqlite3_bind_text(find, 1, code.t.constData(), int(code.t.size()), SQLITE_STATIC);
        const bool none = sqlite3_step(find) != SQLITE_ROW;
        sqlite3_reset(find);
        return none;
    };
    return timeNs([&] {
        for (const QList<FloorRows> &rows : pages) {
            if (transactionPerPage)
                exec(h, "BEGIN");
            for (const FloorRows &r : rows) {
                bind(snapshot, r.snapshot);
                if (absent(findLatest, r.latest))
                    bind(latest, r.latest);
                if (absent(findFundamentals, r.fundamentals))
                    bind(fundamentals, r.fundamentals);
            }
            if (transactionPerPage)
                exec(h, "COMMIT");
        }
    });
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

    const QList<QList<Quote>> quotes = readPages(pages, codes);
    QList<QList<FloorRows>> rows;
    int count = 0;
    for (const QList<Quote> &page : quotes) {
        QList<FloorRows> r;
        for (const Quote &q : page)
            r << floorRows(q);
        rows << r;
        count += int(page.size());
    }
    std::printf("(%d quotes)\n", count);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kabu.mdb"));
    if (!QFile::copy(QStringLiteral(KABRELO_DELIVERED_DB), file))
        fail("cannot copy the delivered database");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    if (!KabuDatabase::open(file, &error) || !KabuDatabase::upkeep(KabuDB(), QDate(2003, 3, 5), &error))
        fail(qPrintable(error));
    compare("store the quotes, one transaction a page", [&] { return storeFigure(quotes, true); },
            [&] { return storeFloor(rows, true); }, 1.5);
    compare("store the quotes, every write on its own", [&] { return storeFigure(quotes, false); },
            [&] { return storeFloor(rows, false); }, 1.5);
    KabuDatabase::close();
    return 0;
}
