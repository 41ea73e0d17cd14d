#include "savezaraba.h"

#include "clock.h"
#include "vbruntime.h"

#include <map>
#include <sqlite3.h>
#include <memory>

namespace {

const char *const kSql[] = {
    // InsertSnapshot
    "INSERT INTO ZARABA (SCODE, \"TIME\", WEB_TIME, S_PRICE, E_PRICE, MAKE_STOCK, \"DATE\", YES, STOCK, STT, HI, "
    "LOW, KAI, YARI, RITU) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
    // FindLatest: the stock's one row (its first, should there be more)
    "SELECT rowid FROM ZARABA_NEW WHERE SCODE=? ORDER BY rowid LIMIT 1",
    // UpdateLatest: that row
    "UPDATE ZARABA_NEW SET \"TIME\"=?1, WEB_TIME=?2, S_PRICE=?3, E_PRICE=?4, MAKE_STOCK=?5, \"DATE\"=?6, YES=?7, "
    "STOCK=?8, STT=?9, HI=?10, LOW=?11, KAI=?12, YARI=?13, RITU=?14 WHERE rowid=?16",
    // InsertLatest: only while the stock has no row
    "INSERT INTO ZARABA_NEW (\"TIME\", WEB_TIME, S_PRICE, E_PRICE, MAKE_STOCK, \"DATE\", YES, STOCK, STT, HI, LOW, "
    "KAI, YARI, RITU, SCODE) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)",
    // FindFundamentals
    "SELECT 1 FROM SHIHYOU WHERE SCODE=? LIMIT 1",
    // UpdateFundamentals
    "UPDATE SHIHYOU SET AEPS=?, BPS=?, EPS=?, GAK=?, HAI=?, HPP=?, HPY=?, PBR=?, PER=?, ROA=?, ROE=?, SEPS=?, "
    "STOCKS=?, TOTAL_PRICE=?, YRO=?, \"UPDATE\"=? WHERE SCODE=?",
    // InsertFundamentals: only while the stock has no row
    "INSERT INTO SHIHYOU (AEPS, BPS, EPS, GAK, HAI, HPP, HPY, PBR, PER, ROA, ROE, SEPS, STOCKS, TOTAL_PRICE, YRO, "
    "\"UPDATE\", SCODE) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
};

QString timeOfDay(const QTime &t)
{
    // "HH:mm", written digit by digit: a batch stores thousands of quotes.
    const char16_t text[5] = {char16_t(u'0' + t.hour() / 10), char16_t(u'0' + t.hour() % 10), u':',
                              char16_t(u'0' + t.minute() / 10), char16_t(u'0' + t.minute() % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 5);
}

// A time, bid or ask that the page lacked is stored as empty text like any
// other quote's, never as Null.
void bindText(Database::Statement &q, int i, const QString &s)
{
    if (s.isNull())
        q.bindText(i, "", 0);
    else
        q.bind(i, s);
}

} // namespace

ZarabaWriter::ZarabaWriter(const QSqlDatabase &db) : m_db(db), m_connection(db.connectionName())
{
}

void ZarabaWriter::reconnect()
{
    // The statements went with the old connection: they are invalid and are
    // prepared again on the new one.
    if (!m_db.isOpen())
        m_db = QSqlDatabase::database(m_connection, false);
}

Database::Statement *ZarabaWriter::statement(Statement which)
{
    Database::Statement &q = m_queries[which];
    if (!q.isValid() && !q.prepare(m_db, QString::fromUtf8(kSql[which])))
        return nullptr;
    return &q;
}

bool ZarabaWriter::find(Statement which, const QString &code, qint64 *rowid, bool *failed)
{
    Database::Statement *q = statement(which);
    if (!q) {
        *failed = true;
        return false;
    }
    q->bind(1, code);
    const bool found = q->next();
    *failed = !found && !q->done();
    if (found && rowid)
        *rowid = q->int64(0);
    q->reset();
    return found;
}

bool ZarabaWriter::Save_Zaraba(const QString &code, const QString &webTime, qint32 prevPrice, qint32 price,
                               qint32 prevClose, qint32 volume, qint32 open, qint32 high, qint32 low,
                               const QString &bid, const QString &ask, float changePercent,
                               const std::optional<ShihyouValue> &fundamentals, int daySite)
{
    if (prevPrice == 0 || price == 0)
        return true;
    if (!m_db.isOpen())
        return false;

    const QString trimmedTime = Vb::Trim(webTime);
    const double noStock = Currency().toDouble();
    const double stock = Currency::fromDouble(volume).toDouble();
    const double ritu = double(changePercent);
    // The clock is read once: both of the quote's rows carry the same moment.
    const QDateTime now = Clock::now();
    const QString time = timeOfDay(now.time());
    const QVariant today = Storage::fromDate(now.date());
    // The quote's figures, in the order both quote tables take them from TIME on.
    const auto bindQuote = [&](Database::Statement &q, int first) {
        q.bind(first, time);
        bindText(q, first + 1, trimmedTime);
        q.bind(first + 2, qint64(prevPrice));
        q.bind(first + 3, qint64(price));
        q.bind(first + 4, noStock);
        q.bind(first + 5, today);
        q.bind(first + 6, qint64(prevClose));
        q.bind(first + 7, stock);
        q.bind(first + 8, qint64(open));
        q.bind(first + 9, qint64(high));
        q.bind(first + 10, qint64(low));
        bindText(q, first + 11, bid);
        bindText(q, first + 12, ask);
        q.bind(first + 13, ritu);
    };

    // The day's snapshot row.
    Database::Statement *q = statement(InsertSnapshot);
    if (!q)
        return false;
    q->bind(1, code);
    bindQuote(*q, 2);
    if (!q->run())
        return false;

    // The stock's latest quote: its row is overwritten, or else added.
    qint64 rowid = 0;
    bool failed = false;
    const bool hasLatest = find(FindLatest, code, &rowid, &failed);
    if (failed || !(q = statement(hasLatest ? UpdateLatest : InsertLatest)))
        return false;
    bindQuote(*q, 1);
    q->bind(15, code);
    if (hasLatest)
        q->bind(16, rowid);
    if (!q->run())
        return false;

    if (daySite != 0 || !fundamentals)
        return true;

    // The stock's fundamentals, under the code argument (not the record's own code).
    const bool hasFundamentals = find(FindFundamentals, code, nullptr, &failed);
    if (failed || !(q = statement(hasFundamentals ? UpdateFundamentals : InsertFundamentals)))
        return false;
    const ShihyouValue &f = *fundamentals;
    const auto single = [](float v) { return double(v); };
    q->bind(1, f.AEPS);
    q->bind(2, f.BPS);
    q->bind(3, single(f.EPS));
    q->bind(4, qint64(f.GAK));
    q->bind(5, single(f.HAI));
    q->bind(6, single(f.HPP));
    q->bind(7, qint64(f.HPY));
    q->bind(8, single(f.PBR));
    q->bind(9, single(f.PER));
    q->bind(10, single(f.ROA));
    q->bind(11, single(f.ROE));
    q->bind(12, f.SEPS.toDouble());
    q->bind(13, f.STOCKS.toDouble());
    q->bind(14, f.TOTAL_PRICE.toDouble());
    q->bind(15, single(f.YRO));
    q->bind(16, today);
    q->bind(17, code);
    return q->run();
}

QString unsavedCodesText(QStringList codes)
{
    codes.sort();
    constexpr qsizetype kShown = 10;
    QString text = codes.mid(0, kShown).join(QStringLiteral("、"));
    if (codes.size() > kShown)
        text += QStringLiteral(" ほか%1銘柄").arg(codes.size() - kShown);
    return text;
}

namespace {

// A writer per connection for the quotes stored one at a time (a price board
// at each refresh), so that its statements are prepared once, not at every
// quote. It goes before its connection closes; a connection opened again
// under the same name gets a new one.
struct KeptWriter
{
    sqlite3 *handle = nullptr;
    std::unique_ptr<ZarabaWriter> writer;
    Database::Statement begin, commit, rollback;
};

std::map<QString, std::unique_ptr<KeptWriter>> &keptWriters()
{
    static std::map<QString, std::unique_ptr<KeptWriter>> writers;
    return writers;
}

KeptWriter &keptWriter(const QSqlDatabase &db)
{
    static const bool hooked = [] {
        Database::whenClosing([](const QString &connection) { keptWriters().erase(connection); });
        return true;
    }();
    Q_UNUSED(hooked);
    std::unique_ptr<KeptWriter> &kept = keptWriters()[db.connectionName()];
    sqlite3 *const h = Database::handle(db);
    if (!kept || kept->handle != h) {
        kept.reset();
        kept = std::make_unique<KeptWriter>();
        kept->writer = std::make_unique<ZarabaWriter>(db);
        kept->handle = h;
        if (h) {
            kept->begin.prepare(db, QStringLiteral("BEGIN IMMEDIATE"));
            kept->commit.prepare(db, QStringLiteral("COMMIT"));
            kept->rollback.prepare(db, QStringLiteral("ROLLBACK"));
        }
    }
    return *kept;
}

} // namespace

bool Save_Zaraba(const QSqlDatabase &db, const QString &code, const QString &webTime, qint32 prevPrice,
                 qint32 price, qint32 prevClose, qint32 volume, qint32 open, qint32 high, qint32 low,
                 const QString &bid, const QString &ask, float changePercent,
                 const std::optional<ShihyouValue> &fundamentals, int daySite)
{
    // A quote that stores nothing takes no lock.
    if (prevPrice == 0 || price == 0)
        return true;
    KeptWriter &kept = keptWriter(db);
    // The quote's rows go to the file in one commit, unless the caller has a
    // transaction open that takes them; a write that fails still keeps those
    // written before it. The commit's write lock is taken first, so that the
    // wait for the other program is made once, not by each of the rows; when
    // it runs out, nothing is stored.
    const bool own = kept.handle && sqlite3_get_autocommit(kept.handle);
    if (own && !kept.begin.run())
        return false;
    const bool ok = kept.writer->Save_Zaraba(code, webTime, prevPrice, price, prevClose, volume, open, high, low,
                                             bid, ask, changePercent, fundamentals, daySite);
    if (own && !sqlite3_get_autocommit(kept.handle) && !kept.commit.run()) {
        kept.rollback.run();
        return false;
    }
    return ok;
}
