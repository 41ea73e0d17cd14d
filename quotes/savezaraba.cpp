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
    // UpdateLatest: the stock's one row (its first, should there be more)
    "UPDATE ZARABA_NEW SET \"TIME\"=?, WEB_TIME=?, S_PRICE=?, E_PRICE=?, MAKE_STOCK=?, \"DATE\"=?, YES=?, STOCK=?, "
    "STT=?, HI=?, LOW=?, KAI=?, YARI=?, RITU=? "
    "WHERE rowid = (SELECT rowid FROM ZARABA_NEW WHERE SCODE=? ORDER BY rowid LIMIT 1)",
    // InsertLatest: only while the stock has no row
    "INSERT INTO ZARABA_NEW (\"TIME\", WEB_TIME, S_PRICE, E_PRICE, MAKE_STOCK, \"DATE\", YES, STOCK, STT, HI, LOW, "
    "KAI, YARI, RITU, SCODE) SELECT ?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15 "
    "WHERE NOT EXISTS (SELECT 1 FROM ZARABA_NEW WHERE SCODE=?15)",
    // UpdateFundamentals
    "UPDATE SHIHYOU SET AEPS=?, BPS=?, EPS=?, GAK=?, HAI=?, HPP=?, HPY=?, PBR=?, PER=?, ROA=?, ROE=?, SEPS=?, "
    "STOCKS=?, TOTAL_PRICE=?, YRO=?, \"UPDATE\"=? WHERE SCODE=?",
    // InsertFundamentals: only while the stock has no row
    "INSERT INTO SHIHYOU (AEPS, BPS, EPS, GAK, HAI, HPP, HPY, PBR, PER, ROA, ROE, SEPS, STOCKS, TOTAL_PRICE, YRO, "
    "\"UPDATE\", SCODE) SELECT ?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17 "
    "WHERE NOT EXISTS (SELECT 1 FROM SHIHYOU WHERE SCODE=?17)",
};

QString timeOfDay(const QTime &t = Clock::now().time())
{
    // "HH:mm", written digit by digit: a batch stores thousands of quotes.
    const char16_t text[5] = {char16_t(u'0' + t.hour() / 10), char16_t(u'0' + t.hour() % 10), u':',
                              char16_t(u'0' + t.minute() / 10), char16_t(u'0' + t.minute() % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 5);
}

// A time, bid or ask that the page lacked is stored as empty text like any
// other quote's, never as Null.
QVariant textValue(const QString &s)
{
    return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s);
}

} // namespace

ZarabaWriter::ZarabaWriter(const QSqlDatabase &db) : m_db(db)
{
}

bool ZarabaWriter::run(Statement which, const QVariantList &values, int *changed)
{
    Database::Statement &q = m_queries[which];
    if (!m_prepared[which]) {
        if (!q.prepare(m_db, QString::fromUtf8(kSql[which])))
            return false;
        m_prepared[which] = true;
    }
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values[i]);
    const bool ok = q.run();
    if (changed)
        *changed = ok ? q.changes() : 0;
    return ok;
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

    const QVariant trimmedTime = textValue(Vb::Trim(webTime));
    const QVariant kai = textValue(bid);
    const QVariant yari = textValue(ask);
    const QVariant noStock = Storage::fromCurrency(Currency());
    const QVariant stock = Storage::fromCurrency(Currency::fromDouble(volume));
    const QVariant ritu = Storage::fromSingle(changePercent);
    // The day and the snapshot's time from one reading of the clock.
    const QDateTime now = Clock::now();
    const QVariant today = Storage::fromDate(now.date());

    // The day's snapshot row.
    if (!run(InsertSnapshot, {code, timeOfDay(now.time()), trimmedTime, prevPrice, price, noStock, today, prevClose, stock,
                              open, high, low, kai, yari, ritu}))
        return false;

    // The stock's latest quote: its row is added, or else overwritten. On a
    // new day every stock is added, so the add is tried first. The time is
    // read again.
    const QVariantList latest{timeOfDay(), trimmedTime, prevPrice, price, noStock, today, prevClose, stock,
                              open, high, low, kai, yari, ritu, code};
    int changed = 0;
    if (!run(InsertLatest, latest, &changed))
        return false;
    if (changed < 1 && !run(UpdateLatest, latest))
        return false;

    if (daySite != 0 || !fundamentals)
        return true;

    // The stock's fundamentals, under the code argument (not the record's own code).
    const ShihyouValue &f = *fundamentals;
    const QVariantList values{f.AEPS,
                              f.BPS,
                              Storage::fromSingle(f.EPS),
                              f.GAK,
                              Storage::fromSingle(f.HAI),
                              Storage::fromSingle(f.HPP),
                              f.HPY,
                              Storage::fromSingle(f.PBR),
                              Storage::fromSingle(f.PER),
                              Storage::fromSingle(f.ROA),
                              Storage::fromSingle(f.ROE),
                              Storage::fromCurrency(f.SEPS),
                              Storage::fromCurrency(f.STOCKS),
                              Storage::fromCurrency(f.TOTAL_PRICE),
                              Storage::fromSingle(f.YRO),
                              today,
                              code};
    if (!run(InsertFundamentals, values, &changed))
        return false;
    if (changed < 1 && !run(UpdateFundamentals, values))
        return false;
    return true;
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
            kept->begin.prepare(db, QStringLiteral("BEGIN"));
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
    KeptWriter &kept = keptWriter(db);
    // The quote's rows go to the file in one commit, unless the caller has a
    // transaction open that takes them; a write that fails still keeps those
    // written before it.
    const bool own = kept.handle && sqlite3_get_autocommit(kept.handle) && kept.begin.run();
    const bool ok = kept.writer->Save_Zaraba(code, webTime, prevPrice, price, prevClose, volume, open, high, low,
                                             bid, ask, changePercent, fundamentals, daySite);
    if (own && !sqlite3_get_autocommit(kept.handle) && !kept.commit.run()) {
        kept.rollback.run();
        return false;
    }
    return ok;
}
