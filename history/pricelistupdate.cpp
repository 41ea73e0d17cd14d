#include "pricelistupdate.h"

#include "clock.h"
#include "clsinfoseek.h"
#include "clslist.h"
#include "clsyahoo.h"
#include "database.h"
#include "kabudb.h"
#include "listedstocks.h"
#include "netsites.h"
#include "savezaraba.h"
#include "settingsvalues.h"
#include "storagetypes.h"
#include "tables.h"
#include "vbruntime.h"

#include <QSqlError>

#include <algorithm>
#include <cmath>
#include <optional>

namespace PriceListUpdate {

namespace {

// A text's whole number when it is numeric, else 0; nothing on overflow.
std::optional<qint32> wholeOrZero(const QString &text)
{
    if (!Vb::IsNumeric(text))
        return 0;
    return Vb::CLng(text);
}

// A cell's text trimmed as the table stores it: a cell the reader could not
// read is the empty text, never Null.
QString cellText(const QString &cell)
{
    const QString text = Vb::Trim(cell);
    return text.isNull() ? QString(QLatin1String("")) : text;
}

bool isDuplicate(const QString &error)
{
    return error.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

// Runs the prepared insert with `values` inside a transaction of its own,
// bound straight into the engine: a market day is thousands of rows.
RowResult insertRow(const QSqlDatabase &db, Database::Statement &insert, const QVariantList &values)
{
    Database::Transaction tx(db);
    if (!tx.active())
        return RowResult::Failed;
    for (int i = 0; i < values.size(); ++i)
        insert.bind(i + 1, values.at(i));
    if (!insert.run())
        return isDuplicate(insert.errorText()) ? RowResult::Duplicate : RowResult::Failed;
    return tx.commit() ? RowResult::Stored : RowResult::Failed;
}

// Runs the prepared insert with `values` inside the caller's open
// transaction. A row the table refuses (its key already there) is undone by
// the engine on its own, statement by statement: no level of our own is
// needed around it, and none is taken, for a savepoint per row inside a long
// transaction makes the engine keep a journal of every page it touches.
RowResult storeRow(Database::Statement &insert, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        insert.bind(i + 1, values.at(i));
    if (!insert.run())
        return isDuplicate(insert.errorText()) ? RowResult::Duplicate : RowResult::Failed;
    return RowResult::Stored;
}

// Rows written one by one, each in a transaction of its own, inside an outer
// one that is committed every few hundred rows: the file is written once per
// chunk, not once per row, and no transaction stays open for long.
class RowChunks
{
public:
    explicit RowChunks(const QSqlDatabase &db) : m_db(db) {}
    ~RowChunks() { flush(); }

    // Before a row.
    void begin()
    {
        if (!m_outer)
            m_outer.emplace(m_db);
    }
    // After a row; stored rows count toward the chunk.
    void end(RowResult r)
    {
        if (r == RowResult::Stored)
            ++m_pending;
        if (++m_rows % kRowsPerChunk == 0)
            flush();
    }
    // Commits the chunk; false when it could not be written (its rows are lost).
    bool flush()
    {
        if (!m_outer)
            return true;
        const bool ok = m_outer->commit();
        if (!ok)
            m_lost += m_pending;
        m_outer.reset();
        m_pending = 0;
        return ok;
    }
    // Rows that counted as stored but whose chunk could not be committed.
    int lost() const { return m_lost; }

private:
    static constexpr int kRowsPerChunk = 250;
    QSqlDatabase m_db;
    std::optional<Database::Transaction> m_outer;
    int m_rows = 0;
    int m_pending = 0;
    int m_lost = 0;
};

const char *const kCopyQuery =
    "SELECT ZARABA_NEW.SCODE, ZARABA_NEW.\"TIME\", ZARABA_NEW.WEB_TIME, ZARABA_NEW.S_PRICE, ZARABA_NEW.E_PRICE, "
    "ZARABA_NEW.MAKE_STOCK, ZARABA_NEW.\"DATE\", ZARABA_NEW.\"YES\", ZARABA_NEW.STOCK, ZARABA_NEW.STT, "
    "ZARABA_NEW.HI, ZARABA_NEW.LOW, ZARABA_NEW.KAI, ZARABA_NEW.YARI, ZARABA_NEW.RITU, Company.Name, "
    "Company.Tokyo, Company.Osaka, Company.Nagoya, Company.One, Company.Two, Company.NewTwo, Company.Tento, "
    "Company.GyouID FROM Company INNER JOIN ZARABA_NEW ON Company.SCODE = ZARABA_NEW.SCODE";

struct CopyGroup
{
    const char *condition;
    const char *code;
    const char *summary;
};
const CopyGroup kCopyGroups[] = {
    {" WHERE ONE=1 AND TOKYO=1", "1", "東証1部-成功(取込数："},
    {" WHERE TWO=1 AND TOKYO=1", "2", "東証2部-成功(取込数："},
    {" WHERE ONE=1 AND TOKYO=0 AND OSAKA=1", "12", "大証1部-成功(取込数："},
    {" WHERE TWO=1 AND TOKYO=0 AND OSAKA=1", "22", "大証2部-成功(取込数："},
    {" WHERE ONE=1 AND TOKYO=0 AND OSAKA=0 AND NAGOYA=1", "13", "名証1部-成功(取込数："},
    {" WHERE TWO=1 AND TOKYO=0 AND OSAKA=0 AND NAGOYA=1", "23", "名証2部-成功(取込数："},
    {" WHERE NEWTWO=1 AND OSAKA=1", "32", "ナスダック-成功(取込数："},
    {" WHERE TENTO=1", "4", "店頭-成功(取込数："},
};

const QString kDone = QStringLiteral("株価取込完了しました。");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString yearTable(const QSqlDatabase &db, const QDate &day)
{
    const QString table = Tables::priceListName(day.year());
    if (!db.isOpen())
        return QString();
    // The day's year's table may not be there yet (the first close of a new
    // year, or a day of a year the program never ran in): it is made here
    // rather than every row of the run failing.
    if (!Database::hasTable(db, table)) {
        Create_PriceList(db, table);
        if (!Database::hasTable(db, table))
            return QString();
    }
    return table;
}

bool prepareInsert(Database::Statement &insert, const QSqlDatabase &db, const QString &table)
{
    if (!Tables::isPriceListName(table))
        return false;
    return insert.prepare(db, QStringLiteral("INSERT INTO %1 (YMD, Scode, Name, Market, GyouID, Gakumen, Stt, Hi, Low, "
                                         "\"End\", Yes, Stock, Kenri, Yhi, Yhmd, Yli, Ylmd, Ritu) "
                                         "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                              .arg(Database::quoteName(table)));
}

float listChangeRate(const QString &change, const QString &close)
{
    const double c = Vb::IsNumeric(change) ? Vb::toNumber(change).value_or(0) : 0.0;
    if (!Vb::IsNumeric(close))
        return 0;
    const double previous = Vb::toNumber(close).value_or(0) - c;
    if (previous == 0)
        return 0;
    // A rate beyond a Single's range is no rate the list can keep.
    return Vb::CSng(QString::number(100.0 * c / previous, 'f', 2)).value_or(0);
}

RowResult AddListRecord(const QSqlDatabase &db, Database::Statement &insert, const QString &market, qint32 i,
                        const clsList &list, const QDate &ymd)
{
    // The opening rule: without an opening price (no trade) all four prices are 0.
    const auto open = wholeOrZero(list.pSttPrice(i));
    if (!open)
        return RowResult::Failed;
    qint32 stt = 0, hi = 0, low = 0, end = 0;
    if (*open != 0) {
        const auto h = wholeOrZero(list.pHiPrice(i)), l = wholeOrZero(list.pLowPrice(i)),
                   e = wholeOrZero(list.pEndPrice(i));
        if (!h || !l || !e)
            return RowResult::Failed;
        stt = *open;
        hi = *h;
        low = *l;
        end = *e;
    }
    const auto stock = wholeOrZero(list.pStock(i)), yhi = wholeOrZero(list.pYhi(i)), yli = wholeOrZero(list.pYli(i));
    if (!stock || !yhi || !yli)
        return RowResult::Failed;
    const QString change = list.pYesterday(i);
    const QVariantList values{Storage::fromDate(ymd),
                              cellText(list.pSCode(i)),
                              cellText(list.pName(i)),
                              market,
                              list.pGyouID(i),
                              cellText(list.pGakumen(i)),
                              stt,
                              hi,
                              low,
                              end,
                              change.isEmpty() ? QStringLiteral(" ") : Vb::Trim(change),
                              *stock,
                              cellText(list.pKenri(i)),
                              *yhi,
                              cellText(list.pYhmd(i)),
                              *yli,
                              cellText(list.pYlmd(i)),
                              Storage::fromSingle(listChangeRate(change, list.pEndPrice(i)))};
    return insertRow(db, insert, values);
}

ListSaveResult SaveListData(const QSqlDatabase &db, const clsList &list, const QString &market, const QDate &ymd)
{
    ListSaveResult result;
    const qint32 last = list.INDEX;
    const QString table = yearTable(db, ymd);
    Database::Statement insert;
    if (table.isEmpty() || !prepareInsert(insert, db, table)) {
        result.failed = last + 1;
        return result;
    }
    RowChunks chunks(db);
    Database::clearFailure(db);
    for (qint32 i = 0; i <= last; ++i) {
        chunks.begin();
        const RowResult r = AddListRecord(db, insert, market, i, list, ymd);
        chunks.end(r);
        switch (r) {
        case RowResult::Stored:
            ++result.stored;
            break;
        case RowResult::Duplicate:
            break;
        case RowResult::Failed:
            ++result.failed;
            // The database would not take the row: every later row would
            // only wait for it again.
            if (const Database::Failure why = Database::lastFailure(db); why.any() && !why.refused()) {
                result.failed += last - i;
                result.stopped = why;
                i = last;
            }
            Database::clearFailure(db);
            break;
        }
    }
    chunks.flush();
    result.stored -= chunks.lost();
    result.failed += chunks.lost();
    return result;
}

const QList<PublisherMarket> &publisherMarkets()
{
    static const QList<PublisherMarket> markets = {
        {"東証1部", "1", "東証1部の株価取得に失敗しました。東証2部の株価取込を実行しますか？"},
        {"東証2部", "2", "東証2部の株価取得に失敗しました。大阪1部の株価取込を実行しますか？"},
        {"大証1部", "12", "大証1部の株価取得に失敗しました。大阪2部の株価取込を実行しますか？"},
        {"大証2部", "22", "大証2部の株価取得に失敗しました。店頭の株価取込を実行しますか？"},
        {"店頭", "4", "店頭の株価取得に失敗しました。マザースの株価取込を実行しますか？"},
        {"マザース", "4", "マザースの株価取得に失敗しました。ナスダックの株価取込を実行しますか？"},
        {"ナスダック", "4", ""},
    };
    return markets;
}

QString publisherSummary(const QList<int> &counts)
{
    // Over the counter is fetched fifth but reported last.
    static const int order[] = {0, 1, 2, 3, 5, 6, 4};
    QStringList lines;
    for (int k : order) {
        const QString label = QString::fromUtf8(publisherMarkets().at(k).label);
        const int count = k < counts.size() ? counts.at(k) : -1;
        lines << (count < 0 ? label + QStringLiteral("-失敗")
                            : label + QStringLiteral("-成功(取込数：") + QString::number(count) + QLatin1Char(')'));
    }
    return kDone + kCrLf + lines.join(kCrLf);
}

// ---- The portal route --------------------------------------------------------

qint32 PortalImport::batchPosition = 0;
QHash<QString, PortalImport::ImportedQuote> PortalImport::s_imported;

PortalImport::ImportedQuote::ImportedQuote(const QDate &day, const QDateTime &from, const QDateTime &to)
    : registered(day)
{
    // The writer reads the clock once, between `from` and `to`.
    const QDateTime moments[2] = {from, to};
    for (int k = 0; k < 2; ++k) {
        days[k] = Storage::fromDate(moments[k].date()).toString();
        times[k] = moments[k].time().toString(QStringLiteral("HH:mm"));
    }
}

bool PortalImport::ImportedQuote::isRow(const QString &day, const QString &time) const
{
    return (day == days[0] && time == times[0]) || (day == days[1] && time == times[1]);
}

bool PortalImport::isCloseOfTheDay(const QString &code, const QString &day, const QString &time,
                                   const QString &fetchDay) const
{
    // A quote a closing import stored (and nothing has stored over since)
    // belongs to the day that run registered: the morning's run stores the
    // day before's closes, which are no closes of the evening's day.
    const auto it = s_imported.constFind(code);
    if (it != s_imported.constEnd() && it->isRow(day, time))
        return it->registered == registrationDate;
    // Any other quote belongs to the day it was stored on, once the market
    // has opened: one stored on the registered day before the opening (a
    // morning's closing import whose record went with the program, a board
    // opened early) still holds the day before's close.
    if (day == registrationDate.toString(Qt::ISODate) && time < QLatin1String("09:00"))
        return false;
    return day >= fetchDay;
}

QString PortalImport::batchAddress(Site site, const QStringList &codes)
{
    return site == Yahoo ? batchQuoteAddress(codes) : infoseekBatchAddress(codes);
}

bool PortalImport::LoadStockList(const QSqlDatabase &db)
{
    const bool ok = Load_ListedStocks(db, stocks);
    // What the day's table holds already is not asked for again. Should it
    // not be read, every stock is fetched: a close stored twice counts once.
    const QString table = Tables::priceListName(registrationDate.year());
    if (ok && registrationDate.isValid() && Database::hasTable(db, table)) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QSet<QString> stored;
        if (Database::exec(q, QStringLiteral("SELECT Scode FROM %1 WHERE YMD = ?").arg(Database::quoteName(table)),
                           {Storage::fromDate(registrationDate)}))
            while (q.next())
                stored.insert(Vb::Trim(q.value(0).toString()));
        if (!stored.isEmpty())
            stocks.erase(std::remove_if(stocks.begin() + 1, stocks.end(),
                                        [&](const StockValue &v) { return stored.contains(Vb::Trim(v.SCode)); }),
                         stocks.end());
    }
    stockCount = qint32(stocks.size());
    if (progressRange)
        progressRange(stockCount);
    return ok;
}

qint32 PortalImport::UpdateBuffer(const QSqlDatabase &db, ZarabaWriter &writer)
{
    if (batchPosition <= 0)
        batchPosition = 1;
    const qint32 p = batchPosition;
    const qint32 n = stockCount - 1;
    const Site which = site ? site() : Yahoo;
    const qint32 k = which == Yahoo ? qMax<qint32>(0, DBuff) : 5;

    QStringList codes;
    for (qint32 i = p; i <= qMin(p + k, n); ++i)
        codes << stocks.at(i).SCode;
    if (status)
        status(QStringLiteral("インターネットと通信中です"));
    bool fetched = false;
    QString page = fetchPage ? fetchPage(batchAddress(which, codes), &fetched) : QString();
    qint32 pagePosition = 1;
    // A page that could not be fetched tells nothing of its stocks: they are
    // missing from the day, not absent from the portal. The walk goes on
    // over them to the next batch.
    if (!fetched)
        for (const QString &code : std::as_const(codes))
            unfetched.insert(code);

    // The batch's quotes are written together once the page is in; no
    // transaction is open while the download waits. The database not taking
    // them (held by the other program past the wait, a full disk) stops the
    // run: the batch is undone, and the next run of the day asks for it again.
    const auto stop = [&] {
        writeFailure = Database::lastFailure(db);
        if (!writeFailure.any())
            writeFailure.code = 1;
        batchPosition = p;
        return 0;
    };
    Database::clearFailure(db);
    std::optional<Database::Transaction> batchWrites;
    if (fetched) {
        batchWrites.emplace(db);
        if (!batchWrites->active())
            return stop();
    }
    // The quotes stored, known as this run's once the batch is committed.
    QList<QPair<QString, ImportedQuote>> stored;
    clsYahoo yahoo; // fresh per batch: the previous price it hands back is the page's own
    clsInfoseek infoseek;
    qint32 result = 0;
    // The batch's stocks whose figures the page gives whole, stored or not
    // (a halted stock's quote has no price). A code alone is not enough.
    QSet<QString> held;
    for (qint32 i = p; i <= p + k; ++i) {
        if (batchPosition > n) {
            batchPosition = 1;
            result = 1;
            break;
        }
        ++batchPosition;
        if (status)
            status(stocks.at(i).SCode + QStringLiteral("を更新しています。"));
        if (!fetched)
            continue;

        qint32 index = -1;
        qint32 prevPrice = 0;
        float ritu = 0;
        std::optional<ShihyouValue> fundamentals;
        if (which == Yahoo) {
            const QString code = Vb::Trim(yahoo.GetScode(page, pagePosition));
            if (code.isEmpty())
                continue;
            for (qint32 j = p; j <= qMin(p + k, n); ++j) {
                if (stocks.at(j).SCode == code) {
                    index = j;
                    break;
                }
            }
            if (index < 0)
                continue;
            ShihyouValue shihyou;
            // Fundamentals are kept only from a block read to its end: a block
            // cut short leaves later figures 0, which must not overwrite the
            // stock's stored ones.
            if (yahoo.SetStockValues(page, code, pagePosition, index, stocks, prevPrice, ritu, shihyou))
                fundamentals = shihyou;
            // A block without its quote whole stores nothing: its open, high,
            // low or close would be 0.
            if (!yahoo.quoteRead())
                continue;
            held.insert(code);
        } else {
            infoseek.eSCode = stocks.at(i).SCode;
            if (!infoseek.GetAllValue(page)) {
                if (infoseek.halted())
                    held.insert(infoseek.eSCode);
                continue;
            }
            held.insert(infoseek.eSCode);
            index = i;
            StockValue &v = stocks[i];
            v.WebTime = infoseek.eTime;
            v.Stt = infoseek.eStt;
            v.Hi = infoseek.eHi;
            v.Low = infoseek.eLow;
            v.Price = Vb::CLng(infoseek.ePrice).value_or(0);
            v.Stock = QString::number(infoseek.eStock);
            if (infoseek.eStock != 0) {
                v.Yes = infoseek.eYes;
                v.YesPrice = infoseek.eYesPrice;
                // The page shows the rate with its percent sign.
                QString rate = Vb::Trim(infoseek.eYesPer);
                if (rate.endsWith(QLatin1Char('%')))
                    rate.chop(1);
                ritu = Vb::CSng(rate).value_or(0);
            } else {
                v.Yes = QStringLiteral("0");
                v.YesPrice = v.Price;
                ritu = 0;
            }
            v.Ritu = ritu;
            v.Kai = QStringLiteral("0");
            v.Yari = QStringLiteral("0");
            prevPrice = v.Price;
        }
        const StockValue &v = stocks.at(index);
        const qint32 volume = wholeOrZero(v.Stock).value_or(0);
        const QDateTime from = Clock::now();
        if (!writer.Save_Zaraba(v.SCode, v.WebTime, prevPrice, v.Price, v.YesPrice, volume, v.Stt, v.Hi, v.Low,
                                v.Kai, v.Yari, ritu, fundamentals, int(which))) {
            if (!Database::lastFailure(db).refused())
                return stop();
            unsaved.insert(v.SCode);
            Database::clearFailure(db);
        } else if (prevPrice != 0 && v.Price != 0) { // a price of 0 stores nothing
            stored.append({v.SCode, ImportedQuote{registrationDate, from, Clock::now()}});
        }
    }
    if (batchWrites && !batchWrites->commit())
        return stop();
    // A stock of the batch whose figures the page did not give whole (the
    // portal's "busy" page, no quote page at all, a page cut short or
    // holding half the batch) came without its quote: it is missing from
    // the day, and an earlier quote of it is no close.
    if (fetched)
        for (const QString &code : std::as_const(codes))
            if (!held.contains(code))
                unlisted.insert(code);
    for (const auto &[code, quote] : std::as_const(stored))
        s_imported.insert(code, quote);
    if (progressValue)
        progressValue(qMin(batchPosition, stockCount));
    return result;
}

void PortalImport::UpdateAll(const QSqlDatabase &db)
{
    unsaved.clear();
    unfetched.clear();
    unlisted.clear();
    writeFailure = {};
    // A register without a listed stock has nothing to fetch.
    if (stockCount > 1) {
        // The table is this run's own (what the day still lacks): it is
        // walked from its start.
        batchPosition = 1;
        ZarabaWriter writer(db);
        bool passedEnd = false;
        do
            passedEnd = UpdateBuffer(db, writer) != 0;
        while (!passedEnd && !cancel && !stopped());
        // Cancelled: the stocks not reached are missing from the day.
        if (!passedEnd && !stopped())
            for (qint32 i = qMax<qint32>(1, batchPosition); i < stockCount; ++i)
                unfetched.insert(stocks.at(i).SCode);
    }
    if (status)
        status(QString());
}

RowResult PortalImport::CopyPriceRecord(const QSqlDatabase &, const QSqlQuery &source, Database::Statement &insert,
                                        const QString &market)
{
    const qint32 stt = source.value(9).toInt();
    const qint32 price = source.value(4).toInt();
    const qint32 previous = source.value(7).toInt();
    QString yes = QStringLiteral("0");
    if (previous != 0) {
        const qint64 d = qint64(price) - previous;
        yes = d > 0 ? QLatin1Char('+') + QString::number(d) : QString::number(d);
    }
    const double volume = Storage::toCurrency(source.value(8)).toDouble();
    const auto stock = Vb::CLng(volume);
    if (!stock)
        return RowResult::Failed;
    const QVariant gyouId = source.value(23);
    const QVariantList values{Storage::fromDate(registrationDate),
                              source.value(0).toString(),
                              source.value(15).isNull() ? QVariant() : QVariant(source.value(15).toString()),
                              market,
                              gyouId.isNull() ? QVariant() : QVariant(gyouId.toString()),
                              QString(QLatin1String("")),
                              stt == 0 ? 0 : stt,
                              stt == 0 ? 0 : source.value(10).toInt(),
                              stt == 0 ? 0 : source.value(11).toInt(),
                              stt == 0 ? 0 : price,
                              yes,
                              *stock,
                              QString(QLatin1String("")),
                              0,
                              QString(QLatin1String("")),
                              0,
                              QString(QLatin1String("")),
                              Storage::fromSingle(source.value(14).toDouble())};
    return storeRow(insert, values);
}

QString PortalImport::stopMessage() const
{
    if (!stopped())
        return QString();
    return QStringLiteral("株価取込を中止しました。%1 の株価は取り込まれていません。\r\n")
               .arg(registrationDate.toString(QStringLiteral("yyyy/MM/dd")))
           + Database::failureText(writeFailure);
}

bool PortalImport::CopyPriceList(const QSqlDatabase &db, const QDate &fetchDay, QString *summary)
{
    copyFailure = {};
    missing.clear();
    const QString table = yearTable(db, registrationDate);
    Database::Statement insert;
    if (table.isEmpty() || !prepareInsert(insert, db, table)) {
        copyFailure = Database::lastFailure(db);
        return false;
    }
    // The whole copy is one transaction, holding the write lock from before
    // its first read: its rows are read while they are written, and a read
    // still going would keep the engine from waiting for the other program.
    Database::Transaction copy(db);
    if (!copy.active()) {
        copyFailure = Database::lastFailure(db);
        return false;
    }
    // The rows copied before a failure stay. The failure is taken before the
    // transaction ends: once the engine has undone the transaction (a full
    // disk), ending it fails too, with words of its own.
    const auto failed = [&] {
        copyFailure = Database::lastFailure(db);
        copy.commit();
        missing.clear();
        return false;
    };
    QSet<QString> notStored = unfetched;
    notStored.unite(unlisted);
    notStored.unite(unsaved);
    QSet<QString> missingCodes;
    const QString since = Storage::fromDate(fetchDay).toString();
    QStringList lines;
    for (const CopyGroup &group : kCopyGroups) {
        QSqlQuery source(db);
        source.setForwardOnly(true);
        if (!Database::exec(source, QString::fromUtf8(kCopyQuery) + QString::fromLatin1(group.condition)
                                        + QStringLiteral(" ORDER BY ZARABA_NEW.SCODE")))
            return failed();
        int count = 0;
        const QString code = QString::fromLatin1(group.code);
        while (source.next()) {
            const QString stock = source.value(0).toString();
            // A stock this run could not fetch or store has no close of the
            // day here, whatever an earlier quote of it says.
            if (notStored.contains(stock)
                || !isCloseOfTheDay(stock, source.value(6).toString(), source.value(1).toString(), since))
                continue;
            switch (CopyPriceRecord(db, source, insert, code)) {
            case RowResult::Stored:
                ++count;
                break;
            case RowResult::Duplicate:
                break;
            case RowResult::Failed:
                // A row that could not be stored for another reason than being
                // there already ends the copy: no summary claims it.
                return failed();
            }
        }
        const int absent = missingOf(db, group.condition, notStored, &missingCodes);
        if (absent < 0)
            return failed();
        if (absent == 0) {
            lines << QString::fromUtf8(group.summary) + QString::number(count) + QLatin1Char(')');
        } else {
            // A market with a stock missing is no success.
            QString label = QString::fromUtf8(group.summary);
            label.replace(QStringLiteral("-成功("), QStringLiteral("-失敗("));
            lines << label + QString::number(count) + QStringLiteral("、未保存：") + QString::number(absent)
                         + QLatin1Char(')');
        }
    }
    if (!copy.commit()) {
        copyFailure = Database::lastFailure(db);
        return false;
    }
    missing = QStringList(missingCodes.cbegin(), missingCodes.cend());
    missing.sort();
    if (summary)
        *summary = (missing.isEmpty() ? kDone : missingHeadline(missing)) + kCrLf + lines.join(kCrLf);
    return true;
}

int PortalImport::missingOf(const QSqlDatabase &db, const char *condition, const QSet<QString> &absent,
                            QSet<QString> *codes) const
{
    if (absent.isEmpty())
        return 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Database::exec(q, QStringLiteral("SELECT SCODE FROM Company") + QString::fromLatin1(condition)))
        return -1;
    int n = 0;
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (absent.contains(code)) {
            ++n;
            codes->insert(code);
        }
    }
    return n;
}

QString PortalImport::missingHeadline(const QStringList &codes) const
{
    QStringList notFetched, notListed, notSaved;
    for (const QString &code : codes)
        (unfetched.contains(code) ? notFetched : unlisted.contains(code) ? notListed : notSaved) << code;
    QStringList clauses;
    if (!notFetched.isEmpty())
        clauses << (cancel ? QStringLiteral("次の銘柄の株価は取り込まれていません：")
                           : QStringLiteral("次の銘柄の株価を取得できませんでした："))
                       + unsavedCodesText(notFetched);
    // The page came: what it lacked is said as it is, run after run for a
    // stock the portal no longer lists.
    if (!notListed.isEmpty())
        clauses << QStringLiteral("ポータルのページに次の銘柄の株価がありませんでした：") + unsavedCodesText(notListed);
    if (!notSaved.isEmpty())
        clauses << QStringLiteral("次の銘柄の株価は保存されていません：") + unsavedCodesText(notSaved);
    return (cancel ? QStringLiteral("株価取込を中止しました。") : QStringLiteral("株価取込を完了できませんでした。"))
           + clauses.join(kCrLf);
}

} // namespace PriceListUpdate
